// The DOS and VGA BIOS services of dos.h on a real PC: interrupts 10h and 21h, video memory
// through FS, far memory through GS, and the coprocessor.
#include "wheelview/dos/dos.h"
#include "wheelview/dos/real_mode/x87_math.h"

namespace {

constexpr uint16_t kVideoSegment = 0xA000;
constexpr uint32_t kLargestBlock = 0xFFF0;  // what one segment register can span

}  // namespace

void VideoSetMode(uint8_t mode) {
    asm volatile("int $0x10" : : "a"(uint16_t(mode)) : "cc", "memory");
}

uint16_t VideoReadColorPageState(uint16_t bx) {
    asm volatile("int $0x10" : "+b"(bx) : "a"(uint16_t(0x101A)) : "cx", "dx", "cc");
    return bx;
}

// Only a 16-bit offset goes into DX, so the table has to lie in the program's own segment, not in
// a block from DosAllocate.
void VideoSetDacBlock(uint16_t first, uint16_t count, const uint8_t* table) {
    // ES:DX: ES is the program's own segment.
    asm volatile("int $0x10"
                 :
                 : "a"(uint16_t(0x1012)), "b"(first), "c"(count), "d"(uint16_t(uintptr_t(table)))
                 : "cc", "memory");
}

// Has to run before any VideoPoke, since those write through FS. The null result is a real
// position, the first pixel, and must not be tested as a failure.
uint8_t* VideoMemory() {
    asm volatile("movw %0, %%fs" : : "r"(kVideoSegment));
    return nullptr;  // offset 0 of FS
}

bool DosKeyAvailable() {
    uint16_t ax = 0x0B00;
    asm volatile("int $0x21" : "+a"(ax) : : "cc");
    return uint8_t(ax) == 0xFF;
}

uint8_t DosReadKeyNoEcho() {
    uint16_t ax = 0x0800;
    asm volatile("int $0x21" : "+a"(ax) : : "cc");
    return uint8_t(ax);
}

void DosWriteStdout(const char* text, uint16_t length) {
    uint16_t ax = 0x4000;
    asm volatile("int $0x21"
                 : "+a"(ax)
                 : "b"(uint16_t(1)), "c"(length), "d"(uint16_t(uintptr_t(text)))
                 : "cc", "memory");
}

int DosOpenFile(const char* name) {
    uint16_t ax = 0x3D00;
    bool failed;
    asm volatile("int $0x21"
                 : "+a"(ax), "=@ccc"(failed)
                 : "d"(uint16_t(uintptr_t(name)))
                 : "memory");
    return failed ? -1 : int(ax);
}

int DosReadFile(int handle, void* buffer, uint16_t count) {
    uint16_t ax = 0x3F00;
    bool failed;
    asm volatile("int $0x21"
                 : "+a"(ax), "=@ccc"(failed)
                 : "b"(uint16_t(handle)), "c"(count), "d"(uint16_t(uintptr_t(buffer)))
                 : "memory");
    // Carry tells an error from a count. AX is unsigned and widened, so a read of FFFFh bytes
    // gives 65535 and is not mistaken for -1.
    return failed ? -1 : int(ax);
}

void DosCloseFile(int handle) {
    asm volatile("int $0x21" : : "a"(uint16_t(0x3E00)), "b"(uint16_t(handle)) : "cc", "memory");
}

Far<void> DosAllocate(uint32_t bytes) {
    if (bytes > kLargestBlock) {
        return Far<void>{};
    }
    uint16_t ax = 0x4800;
    // Rounds up to 16-byte paragraphs: 17 bytes take 2. The limit above keeps the count at 4095 or
    // less, so the cast loses nothing. It is an in-out operand because DOS overwrites BX with the
    // largest free size on failure.
    uint16_t paragraphs = uint16_t((bytes + 15) >> 4);
    bool failed;
    asm volatile("int $0x21" : "+a"(ax), "+b"(paragraphs), "=@ccc"(failed) : : "memory");
    return failed ? Far<void>{} : Far<void>{uint32_t(ax) << 16};
}

// Only the segment is passed on, so the block must be the address DosAllocate returned; one moved
// on by FarAt can name another segment.
void DosFree(Far<void> block) {
    if (!block) {
        return;
    }
    // ES:0 names the block; ES is given back its usual value, the program's segment.
    asm volatile(
        "pushw %%es\n\t"
        "movw %1, %%es\n\t"
        "int $0x21\n\t"
        "popw %%es"
        :
        : "a"(uint16_t(0x4900)), "r"(uint16_t(block.address >> 16))
        : "cc", "memory");
}

double MathArcTangent(double x) {
    return X87ArcTangent(x);
}

// An x outside -1 to 1 would make 1 - x * x negative and the result not a number.
double MathArcCosine(double x) {
    return X87ArcCosine(x);
}

// GS is left on the record's segment, so a FarLoad undoes an earlier FarSelect, and the block has
// to be selected again before the next SelectedRead.
void FarCopyIn(void* to, uint32_t from, uint16_t bytes) {
    asm volatile("movw %0, %%gs" : : "r"(uint16_t(from >> 16)));
    const uint8_t* source = reinterpret_cast<const uint8_t*>(uintptr_t(from & 0xFFFF));
    uint8_t* target = static_cast<uint8_t*>(to);
    for (uint16_t i = 0; i < bytes; ++i) {
        target[i] = SelectedRead(source + i);
    }
}

// Changes GS just as FarCopyIn does, so a FarStore also ends the current selection.
void FarCopyOut(uint32_t to, const void* from, uint16_t bytes) {
    asm volatile("movw %0, %%gs" : : "r"(uint16_t(to >> 16)));
    uint8_t* target = reinterpret_cast<uint8_t*>(uintptr_t(to & 0xFFFF));
    const uint8_t* source = static_cast<const uint8_t*>(from);
    for (uint16_t i = 0; i < bytes; ++i) {
        asm volatile("movb %1, %%gs:%0" : "=m"(target[i]) : "q"(source[i]));
    }
}
