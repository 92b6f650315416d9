// Plain memory routines used in the inner loops of the file layer and the image decoders.
// Each aligns the destination to an even address and moves 16-bit units (or wider) from there.
#pragma once

#include <cstdint>

// Copies count bytes; a count of 0 or less copies nothing. The ranges must not overlap.
void CopyBytes(void* destination, const void* source, int32_t count);

// Sets count bytes to value; a count of 0 writes nothing.
void FillBytes(void* destination, uint8_t value, uint32_t count);

// Writes count copies of the 16-bit pattern, low byte first, whatever the alignment of the
// destination (2 x count bytes); a count of 0 or less writes nothing.
void FillWords(void* destination, uint16_t pattern, int32_t count);
