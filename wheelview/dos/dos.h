// The DOS and VGA BIOS services wheelview calls, one function per service, and nothing else of
// the machine. On a PC each is an interrupt (10h for the video BIOS, 21h for DOS), a fixed
// memory address or a coprocessor instruction; the hosted build gets them from the emulated
// machine in host/. The program's core includes only this header and <stdint.h>/<stddef.h>.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Far memory (video memory at A000h, blocks from DosAllocate): Far<T>, FarAt, FarLoad,
// FarStore, FarSelect, SelectedRead(Byte), SelectedReadByteIndexed, SelectedAddIndexed,
// VideoPoke and VideoPokeDown4. Real mode reaches it through segment registers; hosted builds
// have one flat space.
#if defined(WHEELVIEW_REAL_MODE)
#include "wheelview/dos/far_real_mode.h"
#else
#include "wheelview/dos/far_flat.h"
#endif

// ---- Video BIOS (interrupt 10h) ----

constexpr uint8_t kVideoModeText = 0x03;  // 80 x 25 colour text
constexpr uint8_t kVideoMode13h = 0x13;   // 320 x 200, 256 colours, linear at A000h

// AH = 00h, AL = mode: sets a video mode. Mode 13h clears video memory to 0 and loads the
// card's default DAC, in which register 0 is black.
void VideoSetMode(uint8_t mode);

// AX = 101Ah (read colour page state, a VGA BIOS function) with BX as given. Returns BX as
// the BIOS leaves it: a VGA BIOS puts the paging mode and current page there, an older card's
// BIOS does not know the function and leaves BX unchanged.
uint16_t VideoReadColorPageState(uint16_t bx);

// AX = 1012h, BX = first, CX = count, ES:DX = table: loads count DAC registers from first on
// with the table's red, green and blue triples (6-bit components; higher bits are ignored).
void VideoSetDacBlock(uint16_t first, uint16_t count, const uint8_t DOS_FAR* table);

// ---- Video memory (segment A000h) ----

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int32_t kScreenBytes = 64000;  // mode 13h: one byte per pixel, row 0 at the top

// A000:0000, the first byte of the mode-13h frame buffer, written with VideoPoke.
uint8_t DOS_FAR* VideoMemory();

// ---- DOS (interrupt 21h) ----

// AH = 0Bh: whether a key waits in the keyboard buffer (AL = FFh).
bool DosKeyAvailable();

// AH = 08h: takes the next key from the keyboard buffer without echo, waiting for one if none
// is there. An extended key (arrows, function keys) arrives as two reads: 0, then its scan code.
uint8_t DosReadKeyNoEcho();

// AH = 40h, BX = 1: writes length bytes to standard output.
void DosWriteStdout(const char DOS_FAR* text, uint16_t length);

// AH = 3Dh, AL = 0: opens a file of the current directory for reading. DOS handles carry no
// text-mode translation. Returns the handle, or -1 when the file cannot be opened.
int DosOpenFile(const char* name);

// AH = 3Fh: reads up to count bytes. Returns the bytes read (0 at the end), or -1 on an error.
int DosReadFile(int handle, void DOS_FAR* buffer, uint16_t count);

// AH = 3Eh: closes a handle.
void DosCloseFile(int handle);

// AH = 48h: allocates a block of memory of at most 65,520 bytes (rounded up to paragraphs on a
// PC), reached through the Far functions. Returns null when not enough is free.
Far<void> DosAllocate(uint32_t bytes);

// AH = 49h: releases a block from DosAllocate (null is ignored).
void DosFree(Far<void> block);

// ---- Maths coprocessor ----

// FPATAN with 1.0 below: the arctangent of x, in radians.
double MathArcTangent(double x);

// The arccosine of x (-1 to 1), in radians, 0 to pi.
double MathArcCosine(double x);
