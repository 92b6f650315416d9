// KEYWAIT.COM: ends with exit code 1 when DOS has a key waiting for the next program (INT 21h
// AH = 0Bh, which also counts the second half of an extended key), else 0.
    .code16
    .section .startup, "ax"
    .globl _start
_start:
    movb    $0x0B, %ah
    int     $0x21
    cmpb    $0xFF, %al
    movw    $0x4C00, %ax
    jne     1f
    movb    $0x01, %al
1:  int     $0x21
