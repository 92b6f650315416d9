// Entry of the .COM program. DOS loads it at CS:0100h with CS = DS = ES = SS = the program
// segment prefix and the stack at the top of the 64 KiB segment. The code of the rest of the
// program is 32-bit code run in real mode (g++ -m16), which addresses the stack through ESP
// and calls with 32-bit return addresses.
    .code16
    .section .startup, "ax"
    .globl _start
_start:
    cld
    movl    $0xFFFC, %esp          // ESP's upper half must be 0; keep the stack dword aligned
    // Zero the program's uninitialised data.
    movw    $__bss_start, %di
    movw    $__bss_end, %cx
    subw    %di, %cx
    xorb    %al, %al
    rep stosb
    // Give DOS back all memory past the program's 64 KiB (ES = the program segment prefix),
    // so that DosAllocate can have it.
    movw    $0x4A00, %ax
    movw    $0x1000, %bx
    int     $0x21
    // The coprocessor: initialised, then rounding to double precision like hosted builds.
    fninit
    fnstcw  control_word
    andw    $0xFCFF, control_word
    orw     $0x0200, control_word
    fldcw   control_word
    // Static constructors.
    movw    $__init_array_start, %si
1:  cmpw    $__init_array_end, %si
    jae     2f
    pushw   %si
    calll   *(%si)
    popw    %si
    addw    $4, %si
    jmp     1b
2:  calll   main
    // exit: INT 21h AH = 4Ch with main's result in AL.
    movb    $0x4C, %ah
    int     $0x21

    .section .bss
control_word:
    .word   0
