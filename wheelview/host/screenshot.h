// Screenshots of the mode-13h screen as PNG files.
#pragma once

#include <stdint.h>

#include <string>

// Writes a 320 x 200 frame through its DAC (6-bit levels widened to 8 bits) as an RGB PNG of
// width x height pixels, each pixel taken from the nearest screen pixel. False, with a reason
// in error, when the file cannot be written.
bool SaveScreenshot(const std::string& path, const uint8_t* frame, const uint8_t* dac, int width,
                    int height, std::string& error);
