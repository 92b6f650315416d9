// AVX-512 versions of the keyed and translating rectangle kernels, for processors with the
// byte and byte-permute extensions (BW and VBMI), chosen at run time by blit_rows.cpp. Same
// contracts as the kernels of blit_rows.h.
#pragma once

#include "engine/blit/blit_rows.h"
#include "engine/blit/blit_rows_avx2.h"

#if VELMORA_BLIT_AVX2
namespace blit::avx512 {

bool Available();
void RemapRect(const Span& span, const uint8_t* table);
void TransparentRect(const Span& span, uint8_t key);
void TransparentRemapRect(const Span& span, uint8_t key, const uint8_t* table);

}  // namespace blit::avx512
#endif
