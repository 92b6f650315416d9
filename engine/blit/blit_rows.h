// Row kernels of the copy routines: one row of 8-bit pixels each, no clipping. The rectangle
// routines of mBitmap drive them row by row. Only the per-pixel result is fixed; the kernels
// move 8 or 16 bytes at a time where they can.
#pragma once

#include <cstddef>
#include <cstdint>

namespace blit {

// dst[i] = src[i].
void CopyRow(uint8_t* dst, const uint8_t* src, size_t count);

// dst[i] = table[src[i]].
void RemapRow(uint8_t* dst, const uint8_t* src, size_t count, const uint8_t* table);

// dst[i] = src[i] wherever src[i] != key; key pixels leave dst untouched.
void TransparentRow(uint8_t* dst, const uint8_t* src, size_t count, uint8_t key);

// dst[i] = table[src[i]] wherever src[i] != key (the key is compared untranslated).
void TransparentRemapRow(uint8_t* dst, const uint8_t* src, size_t count, uint8_t key,
                         const uint8_t* table);

// dst[i] = value.
void FillRow(uint8_t* dst, uint8_t value, size_t count);

// Tests and benchmarks: with true, the portable kernels run even where AVX2 is available.
void UsePortableKernels(bool on);

}  // namespace blit
