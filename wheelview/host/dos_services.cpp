// The DOS and VGA BIOS services of dos.h, carried out by the current emulated machine.
#include <cmath>

#include "wheelview/dos/dos.h"
#include "wheelview/host/machine.h"

// Forwards the program's video, keyboard, output, file and memory calls to the current machine,
// which must exist because Machine::Current aborts without one. Arguments and results pass through
// unchanged, including failure values such as -1 from a file call. The two math functions use no
// machine.
void VideoSetMode(uint8_t mode) {
    Machine::Current().SetMode(mode);
}

uint16_t VideoReadColorPageState(uint16_t bx) {
    return Machine::Current().ReadColorPageState(bx);
}

void VideoSetDacBlock(uint16_t first, uint16_t count, const uint8_t* table) {
    Machine::Current().SetDacBlock(first, count, table);
}

// The pointer leads straight into the machine's frame buffer, so it must not outlive that machine.
uint8_t* VideoMemory() {
    return Machine::Current().VideoMemory();
}

bool DosKeyAvailable() {
    return Machine::Current().KeyAvailable();
}

uint8_t DosReadKeyNoEcho() {
    return Machine::Current().ReadKey();
}

void DosWriteStdout(const char* text, uint16_t length) {
    Machine::Current().WriteStdout(text, length);
}

int DosOpenFile(const char* name) {
    return Machine::Current().OpenFile(name);
}

int DosReadFile(int handle, void* buffer, uint16_t count) {
    return Machine::Current().ReadFile(handle, buffer, count);
}

void DosCloseFile(int handle) {
    Machine::Current().CloseFile(handle);
}

void* DosAllocate(uint32_t bytes) {
    return Machine::Current().Allocate(bytes);
}

void DosFree(void* block) {
    Machine::Current().Free(block);
}

double MathArcTangent(double x) {
    return std::atan(x);
}

double MathArcCosine(double x) {
    return std::acos(x);
}
