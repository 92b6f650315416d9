// The 8-bit to 0x00RRGGBB converter of a whole rectangle: the inner loop of presenting the
// stage. Set up once per table; each row then goes through the fastest kernel the processor
// has: with AVX-512 byte permutes, 64 pixels at a time through the table split into its four
// byte planes (no gathers), otherwise ConvertRow8. Areas of a million pixels and more (a whole
// screen) in a window's own memory are written past the caches.
#pragma once

#include <cstdint>

namespace hosted::gdi32 {

class RowConverter8 {
public:
    // `table`: 256 entries; it must outlive the converter. `pixels`: about how many pixels will
    // be converted (the wide kernel's set-up only pays off for larger areas). `toWindow`: the
    // rows are the memory of a window that the display server reads next.
    RowConverter8(const uint32_t* table, int64_t pixels, bool toWindow = false);

    // dst[i] = table[src[i]] for n pixels.
    void Row(const uint8_t* src, uint32_t* dst, int n) const;

    // Tests: false keeps every converter to ConvertRow8.
    static void AllowWide(bool allow);

private:
    const uint32_t* table_;
    bool wide_ = false;
    bool stream_ = false;  // large areas: the wide kernel's stores go past the caches
    alignas(64) uint8_t planes_[4][256];  // byte k of every entry, for the wide kernel
};

}  // namespace hosted::gdi32
