// Draws the pictures and sounds of the example sprite files into a folder: a walking figure
// and a guard (FLC animations), a sheet of four tiles (FLC), a picture of shapes to cut out
// (8-bit BMP) and two short sounds (8-bit PCM WAV). Everything is drawn from code, the same on
// every run. Usage: velmora_example_art FOLDER
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "tools/flc/animation_encoder.h"
#include "tools/flc/indexed_image.h"

namespace {

// Palette entries; 0 is the background that sprites leave out (the top-left pixel).
enum Ink : uint8_t {
    kBack = 0,
    kOutline = 1,
    kSkin = 2,
    kShirt = 3,
    kLegs = 4,
    kGuard = 5,
    kGuardLight = 6,
    kRed = 7,
    kGreen = 8,
    kBlue = 9,
    kYellow = 10
};

flc::Palette ExamplePalette() {
    flc::Palette p{};
    const flc::Rgb inks[] = {{0, 0, 0},     {20, 20, 30},   {240, 190, 150}, {220, 80, 40},
                             {50, 60, 140}, {40, 120, 200}, {150, 210, 250}, {220, 40, 40},
                             {40, 180, 70}, {50, 90, 230},  {240, 220, 60}};
    for (size_t i = 0; i < std::size(inks); ++i) {
        p[i] = inks[i];
    }
    for (int i = std::size(inks); i < 256; ++i) {
        p[i] = flc::Rgb{uint8_t(i), uint8_t(i), uint8_t(i)};  // a grey ramp for the rest
    }
    return p;
}

void Disc(flc::IndexedImage& image, double cx, double cy, double r, uint8_t ink) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) < r * r) {
                image.At(x, y) = ink;
            }
        }
    }
}

void Box(flc::IndexedImage& image, int left, int top, int right, int bottom, uint8_t ink) {
    for (int y = std::max(top, 0); y < std::min(bottom, image.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, image.width); ++x) {
            image.At(x, y) = ink;
        }
    }
}

// A thick line from (x0, y0) to (x1, y1).
void Stroke(flc::IndexedImage& image, double x0, double y0, double x1, double y1, double width,
            uint8_t ink) {
    for (int s = 0; s <= 32; ++s) {
        const double t = s / 32.0;
        Disc(image, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, ink);
    }
}

// Frame t of 8 of a figure walking: head, shirt and swinging legs and arms.
flc::IndexedImage WalkerFrame(int t) {
    flc::IndexedImage image(32, 32, kBack);
    const double swing = 6 * std::sin(2 * std::numbers::pi * t / 8);
    Stroke(image, 16, 20, 16 + swing, 30, 3, kLegs);
    Stroke(image, 16, 20, 16 - swing, 30, 3, kLegs);
    Box(image, 11, 10, 21, 21, kShirt);
    Stroke(image, 12, 12, 12 - swing * 0.7, 19, 2.5, kShirt);
    Stroke(image, 20, 12, 20 + swing * 0.7, 19, 2.5, kShirt);
    Disc(image, 16, 6, 4.5, kSkin);
    image.At(17, 5) = kOutline;
    return image;
}

// Frame t of 2 of the guard: a diamond whose light pulses.
flc::IndexedImage GuardFrame(int t) {
    flc::IndexedImage image(24, 24, kBack);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            const int d = std::abs(x - 12) + std::abs(y - 12);
            if (d < 11) {
                image.At(x, y) = d < (t ? 7 : 4) ? kGuardLight : kGuard;
            }
        }
    }
    return image;
}

// Four 32 x 32 tiles side by side: a disc, a square, a triangle and a cross.
flc::IndexedImage Sheet() {
    flc::IndexedImage image(128, 32, kBack);
    Disc(image, 16, 16, 12, kRed);
    Box(image, 36, 4, 60, 28, kGreen);
    for (int y = 4; y < 28; ++y) {
        Box(image, 80 - (y - 4) / 2, y, 80 + (y - 4) / 2 + 1, y + 1, kBlue);
    }
    Box(image, 98, 13, 126, 19, kYellow);
    Box(image, 109, 2, 115, 30, kYellow);
    return image;
}

// 96 x 48 of shapes to cut out: a disc, a tall bar and a ring.
flc::IndexedImage Shapes() {
    flc::IndexedImage image(96, 48, kBack);
    Disc(image, 16, 16, 14, kYellow);
    Box(image, 40, 2, 56, 46, kGreen);
    Disc(image, 80, 24, 15, kRed);
    Disc(image, 80, 24, 8, kBack);
    return image;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF), Put16(out, v >> 16);
}

// An 8-bit bottom-up BMP with the palette.
std::vector<uint8_t> Bmp(const flc::IndexedImage& image, const flc::Palette& palette) {
    const uint32_t stride = (uint32_t(image.width) + 3) & ~3u;
    const uint32_t pixels = 14 + 40 + 256 * 4;
    std::vector<uint8_t> out = {'B', 'M'};
    Put32(out, pixels + stride * image.height), Put32(out, 0), Put32(out, pixels);
    Put32(out, 40), Put32(out, image.width), Put32(out, image.height);
    Put16(out, 1), Put16(out, 8), Put32(out, 0), Put32(out, stride * image.height);
    Put32(out, 2835), Put32(out, 2835), Put32(out, 256), Put32(out, 0);
    for (const flc::Rgb& c : palette) {
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
    for (int y = image.height - 1; y >= 0; --y) {
        out.insert(out.end(), image.Row(y), image.Row(y) + image.width);
        out.resize(out.size() + (stride - image.width), 0);
    }
    return out;
}

// An 8-bit mono PCM sound at 11025 Hz of `ms` milliseconds; `wave` gives each sample in -1..1.
template <class Wave>
std::vector<uint8_t> Wav(int ms, Wave wave) {
    constexpr uint32_t kRate = 11025;
    const uint32_t count = kRate * ms / 1000;
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    Put32(out, 36 + count);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16), Put16(out, 1), Put16(out, 1), Put32(out, kRate), Put32(out, kRate);
    Put16(out, 1), Put16(out, 8);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, count);
    for (uint32_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double fade = 1.0 - double(i) / count;
        out.push_back(uint8_t(128 + 100 * fade * wave(t)));
    }
    if (count % 2) {
        out.push_back(0);
    }
    return out;
}

bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const flc::Palette palette = ExamplePalette();
    std::vector<flc::IndexedImage> walker, guard;
    for (int t = 0; t < 8; ++t) {
        walker.push_back(WalkerFrame(t));
    }
    for (int t = 0; t < 2; ++t) {
        guard.push_back(GuardFrame(t));
    }
    const std::vector<flc::IndexedImage> sheet{Sheet()};
    const double pi = std::numbers::pi;
    const bool ok =
        Save(dir + "/walker.flc", flc::EncodeAnimation(walker, palette, 80)) &&
        Save(dir + "/guard.flc", flc::EncodeAnimation(guard, palette, 300)) &&
        Save(dir + "/sheet.flc", flc::EncodeAnimation(sheet, palette, 0)) &&
        Save(dir + "/shapes.bmp", Bmp(Shapes(), palette)) &&
        Save(dir + "/chime.wav", Wav(150, [&](double t) { return std::sin(2 * pi * 880 * t); })) &&
        Save(dir + "/bump.wav",
             Wav(100, [&](double t) { return std::sin(2 * pi * 120 * t) > 0 ? 1.0 : -1.0; }));
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], dir.c_str());
        return 1;
    }
    return 0;
}
