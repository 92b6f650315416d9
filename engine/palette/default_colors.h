// The engine's built-in default colours: 256 red, green, blue triplets. Entries 0-9 and
// 246-255 are the system's static colours, 231-245 near-black blues, 10-230 the saver's own
// smooth table.
#pragma once

#include <array>
#include <cstdint>

struct DefaultColor {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

using DefaultColorTable = std::array<DefaultColor, 256>;

// The built-in table (768 bytes, red first).
const DefaultColorTable& BuiltInColors();
