// The DOS build's program run as a 32-bit Linux program for counting its instructions with
// callgrind: the core compiled as for real mode (the portable frame kernel, 32-bit words, the
// coprocessor's maths), over flat memory and Linux system calls, turning the wheel for one
// full turn of 360 frames before its key comes. 386 code in real mode runs the same
// instructions, each with its operand-size prefix.
#include "wheelview/core/wheel.h"
#include "wheelview/dos/real_mode/x87_math.h"

namespace {

constexpr int kFrames = 360;
uint8_t arena[4 << 20];
uint32_t arenaUsed;
uint8_t screen[kScreenBytes];
int frames;

int SystemCall(int number, int a, int b, int c) {
    int result;
    asm volatile("int $0x80" : "=a"(result) : "0"(number), "b"(a), "c"(b), "d"(c) : "memory");
    return result;
}

}  // namespace

void VideoSetMode(uint8_t) {}
uint16_t VideoReadColorPageState(uint16_t) {
    return 0;  // a VGA's answer
}
void VideoSetDacBlock(uint16_t, uint16_t, const uint8_t*) {}
uint8_t* VideoMemory() {
    return screen;
}
bool DosKeyAvailable() {
    return frames++ == kFrames;
}
uint8_t DosReadKeyNoEcho() {
    return 27;
}
void DosWriteStdout(const char* text, uint16_t length) {
    SystemCall(4, 1, int(uintptr_t(text)), length);  // write
}
int DosOpenFile(const char* name) {
    int handle = SystemCall(5, int(uintptr_t(name)), 0, 0);  // open, read only
    return handle < 0 ? -1 : handle;
}
int DosReadFile(int handle, void* buffer, uint16_t count) {
    int got = SystemCall(3, handle, int(uintptr_t(buffer)), count);  // read
    return got < 0 ? -1 : got;
}
void DosCloseFile(int handle) {
    SystemCall(6, handle, 0, 0);  // close
}
Far<void> DosAllocate(uint32_t bytes) {
    bytes = (bytes + 15) & ~15u;
    if (bytes > sizeof(arena) - arenaUsed) {
        return nullptr;
    }
    arenaUsed += bytes;
    return arena + arenaUsed - bytes;
}
void DosFree(Far<void>) {}
double MathArcTangent(double x) {
    return X87ArcTangent(x);
}
double MathArcCosine(double x) {
    return X87ArcCosine(x);
}

extern "C" [[noreturn]] void _start() {
    int code = WheelMain();
    SystemCall(1, code, 0, 0);  // exit
    __builtin_unreachable();
}
