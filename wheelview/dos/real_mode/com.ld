/* The tiny model: one 64 KiB segment holding code, data and stack, loaded at offset 100h. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)
SECTIONS
{
    . = 0x100;
    .text : { *(.startup) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .init_array : {
        __init_array_start = .;
        KEEP(*(SORT(.init_array.*))) KEEP(*(.init_array))
        __init_array_end = .;
    }
    .data : { *(.data .data.*) }
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*) *(COMMON)
        __bss_end = .;
    }
    /* The stack grows down from FFFCh; this much is kept free for it. */
    ASSERT(__bss_end <= 0xF000, "the program leaves too little room for its stack")
    /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) }
}
