// AVX2 versions of the rectangle kernels, for processors that have it (chosen at run time by
// blit_rows.cpp). Same contracts as the kernels of blit_rows.h.
#pragma once

#include "engine/blit/blit_rows.h"

#if defined(__GNUC__) && defined(__x86_64__)
#define VELMORA_BLIT_AVX2 1
#endif

#if VELMORA_BLIT_AVX2
namespace blit::avx2 {

bool Available();
void RemapRect(const Span& span, const uint8_t* table);
void TransparentRect(const Span& span, uint8_t key);
void TransparentRemapRect(const Span& span, uint8_t key, const uint8_t* table);

}  // namespace blit::avx2
#endif
