// Renders a picture from a sampling function into palette indices: supersampled inside the
// shape, a hard silhouette (a pixel is in the shape when most of its samples are), shades
// averaged inside, and a one-pixel outline in each ramp's outline entry.
#pragma once

#include <functional>

#include "art_palette.h"
#include "indexed_image.h"

namespace artgen {

struct Sample {
    int ramp = -1;        // -1: background
    double shade = 0;     // 0 darkest .. 1 lightest
    bool outline = true;  // whether this surface takes the outline at the silhouette
};

// Called with a point in pixel units: (0, 0) is the top-left corner of pixel (0, 0).
using Sampler = std::function<Sample(double x, double y)>;

struct RenderOptions {
    int supersample = 4;  // samples per pixel along each axis
    bool dither = false;  // ordered dithering of the shades (for still pictures)
};

flc::IndexedImage RenderPicture(int width, int height, const Sampler& sampler,
                                const ArtPalette& palette, const RenderOptions& options = {});

}  // namespace artgen
