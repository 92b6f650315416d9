// Rectangle kernels of the copy routines: `rows` rows of `width` 8-bit pixels, each surface
// stepping by its own pitch; no clipping. The rectangle routines of mBitmap call one kernel per
// rectangle, so the choice of vector code and any table set-up happen once per rectangle, not
// once per row. Only the per-pixel result is fixed; the kernels move up to 32 bytes at a time,
// and short rows are moved inline with overlapping stores instead of calls to memcpy.
#pragma once

#include <cstddef>
#include <cstdint>

namespace blit {

// A rectangle of pixels to move: the first row of each surface and their pitches.
struct Span {
    uint8_t* dst;
    const uint8_t* src;
    ptrdiff_t dstPitch;
    ptrdiff_t srcPitch;
    size_t width;
    long rows;
};

// dst = src.
void CopyRect(const Span& span);

// dst = table[src].
void RemapRect(const Span& span, const uint8_t* table);

// dst = src wherever src != key; key pixels leave dst untouched.
void TransparentRect(const Span& span, uint8_t key);

// dst = table[src] wherever src != key (the key is compared untranslated).
void TransparentRemapRect(const Span& span, uint8_t key, const uint8_t* table);

// `rows` rows of `width` pixels from dst, step `pitch`, set to value (span.src unused).
void FillRect(uint8_t* dst, ptrdiff_t pitch, size_t width, long rows, uint8_t value);

// The kernel sets, from the portable one up; Best is whatever the processor has.
enum class KernelSet { Portable, Avx2, Avx512, Best };
// Tests and benchmarks: no kernels beyond `most` run, even where the processor has them.
void LimitKernels(KernelSet most);

}  // namespace blit
