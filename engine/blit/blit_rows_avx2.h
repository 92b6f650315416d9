// AVX2 versions of the row kernels, for processors that have it (chosen at run time by
// blit_rows.cpp). Same contracts as the kernels of blit_rows.h.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__GNUC__) && defined(__x86_64__)
#define VELMORA_BLIT_AVX2 1
#endif

#if VELMORA_BLIT_AVX2
namespace blit::avx2 {

bool Available();
void RemapRow(uint8_t* dst, const uint8_t* src, size_t count, const uint8_t* table);
void TransparentRow(uint8_t* dst, const uint8_t* src, size_t count, uint8_t key);
void TransparentRemapRow(uint8_t* dst, const uint8_t* src, size_t count, uint8_t key,
                         const uint8_t* table);

}  // namespace blit::avx2
#endif
