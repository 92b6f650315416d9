// Supersampled rendering into palette indices.
#include "picture_renderer.h"

#include <array>
#include <vector>

namespace artgen {

namespace {

// Turns a sampler's materials into palette indices in two passes. The first takes a grid of
// samples per pixel and reduces it to one ramp and shade. The second chooses between outline and
// shade, and has to wait for the first because it looks at the neighbours on all four sides.
// Dither thresholds depend on the pixel's position alone, so unchanged areas do not flicker from
// frame to frame.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

struct Resolved {
    int ramp = -1;
    double shade = 0;
    bool outline = true;
};

// The pixel is in the shape when at least half its samples are; it takes the ramp most of
// its samples have, and a shade of that ramp as bright as all its samples together.
Resolved ResolvePixel(const std::vector<Sample>& samples, const ArtPalette& palette) {
    // Indexed by ramp number, so ramps must stay below 64.
    std::array<int, 64> votes{};
    int hits = 0;
    for (const Sample& s : samples) {
        if (s.ramp >= 0) {
            ++hits;
            ++votes[s.ramp];
        }
    }
    Resolved r;
    // Exactly half is enough: of 16 samples, 8 put the pixel in the shape and 7 do not.
    if (hits * 2 < static_cast<int>(samples.size())) {
        return r;
    }
    for (int i = 0; i < palette.RampCount(); ++i) {
        // Strictly greater, so a tie goes to the lower ramp number.
        if (r.ramp < 0 || votes[i] > votes[r.ramp]) {
            r.ramp = i;
        }
    }
    double shadeSum = 0;
    double lumaSum = 0;
    int outlineVotes = 0;
    for (const Sample& s : samples) {
        if (s.ramp < 0) {
            continue;
        }
        lumaSum += palette.ShadeLuma(s.ramp, s.shade);
        if (s.ramp == r.ramp) {
            shadeSum += s.shade;
            outlineVotes += s.outline ? 1 : 0;
        }
    }
    // Samples of a single ramp have their shades averaged directly; a mix goes through brightness,
    // since shades of different ramps are not comparable.
    r.shade =
        votes[r.ramp] == hits ? shadeSum / hits : palette.ShadeForLuma(r.ramp, lumaSum / hits);
    r.outline = outlineVotes * 2 >= votes[r.ramp];
    return r;
}

}  // namespace

flc::IndexedImage RenderPicture(int width, int height, const Sampler& sampler,
                                const ArtPalette& palette, const RenderOptions& options) {
    const int n = options.supersample;
    std::vector<Resolved> pixels(static_cast<size_t>(width) * height);
    std::vector<Sample> samples(static_cast<size_t>(n) * n);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    samples[sy * n + sx] = sampler(x + (sx + 0.5) / n, y + (sy + 0.5) / n);
                }
            }
            pixels[static_cast<size_t>(y) * width + x] = ResolvePixel(samples, palette);
        }
    }
    const auto inside = [&](int x, int y) {
        // Positions off the picture count as outside, so a shape touching the border is outlined
        // there too.
        return x >= 0 && y >= 0 && x < width && y < height &&
               pixels[static_cast<size_t>(y) * width + x].ramp >= 0;
    };
    flc::IndexedImage image(width, height, ArtPalette::kBackground);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Resolved& p = pixels[static_cast<size_t>(y) * width + x];
            if (p.ramp < 0) {
                continue;
            }
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (edge && p.outline) {
                image.At(x, y) = palette.Outline(p.ramp);
                continue;
            }
            double shade = p.shade;
            if (options.dither) {
                // Thresholds 0 to 15 become offsets from -0.47 to about +0.47 of one step, with a
                // mean near 0, so dithering moves a shade by less than half a step.
                shade += (kBayer[y & 3][x & 3] / 16.0 - 0.47) / palette.Steps(p.ramp);
            }
            image.At(x, y) = palette.Shade(p.ramp, shade);
        }
    }
    return image;
}

}  // namespace artgen
