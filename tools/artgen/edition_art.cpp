// Drawing and encoding of each edition's art.
#include "edition_art.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "animation_encoder.h"
#include "art_palette.h"
#include "butterfly_art.h"
#include "emblem_art.h"
#include "flc_reader.h"
#include "gem_art.h"
#include "ico_writer.h"
#include "picture_renderer.h"
#include "ship_art.h"

namespace artgen {

namespace {

// A subject to draw: frame index -> sampler over design coordinates, and the design box.
struct Subject {
    // DrawFrames calls this from several threads at once on the same Subject, so a sampler must
    // not change state it shares.
    std::function<Sample(int frame, Vec2 p)> at;
    // The design point that lands in the middle of the picture.
    Vec2 centre;
    Vec2 half;  // half extents of the design box
};

struct Render {
    int supersample;
    bool dither;
};

// Fits the design box into the picture with one scale for both axes, so the subject is not
// stretched; the tighter axis decides. For a 130 x 130 picture and half extents of 1.14 the scale
// is 128 / 2.28, about 56 pixels per design unit. Pixel position 65 then maps to the box's centre.
flc::IndexedImage Draw(const Subject& subject, int frame, int width, int height,
                       const ArtPalette& palette, Render render) {
    // One pixel kept free on each side, so that the box does not touch the picture's edge.
    constexpr double margin = 1.0;
    const double scale = std::min((width - 2 * margin) / (2 * subject.half.x),
                                  (height - 2 * margin) / (2 * subject.half.y));
    const Sampler sampler = [&](double x, double y) {
        return subject.at(frame, {(x - width / 2.0) / scale + subject.centre.x,
                                  (y - height / 2.0) / scale + subject.centre.y});
    };
    return RenderPicture(width, height, sampler, palette, {render.supersample, render.dither});
}

std::vector<flc::IndexedImage> DrawFrames(const Subject& subject, const AnimationSpec& spec,
                                          const ArtPalette& palette, Render render) {
    std::vector<flc::IndexedImage> frames(static_cast<size_t>(spec.frames));
    // hardware_concurrency() may return 0 when the number is not known; the lower bound still
    // gives one worker.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            // Workers take frames in turn: with four, worker 1 draws 1, 5, 9 and so on. The vector
            // has its full size beforehand and no two workers write the same element, so no lock
            // is needed.
            for (int f = static_cast<int>(w); f < spec.frames; f += static_cast<int>(workers)) {
                frames[f] = Draw(subject, f, spec.width, spec.height, palette, render);
            }
        });
    }
    // The threads hold references to this function's locals, so all of them must end before it
    // returns.
    for (std::thread& t : threads) {
        t.join();
    }
    return frames;
}

// Throws when a drawing breaks a palette rule, before it is encoded. The corner is tested in frame
// 0 only, entry 245 in every frame. There must be at least one frame.
void CheckRules(const std::vector<flc::IndexedImage>& frames, int resource) {
    const std::string what = "flic " + std::to_string(resource) + ": ";
    if (frames[0].At(0, 0) != ArtPalette::kBackground) {
        throw std::logic_error(what + "top-left pixel of frame 0 is not the background");
    }
    for (const flc::IndexedImage& f : frames) {
        if (std::find(f.pixels.begin(), f.pixels.end(), ArtPalette::kReservedBlack) !=
            f.pixels.end()) {
            throw std::logic_error(what + "entry 245 is used");
        }
    }
}

// Decodes the encoded file and compares it with the drawings pixel for pixel. The decoder returns
// one picture more than was drawn, the closing ring frame, which must equal frame 0: 48 frames
// give 49 pictures.
void CheckDecodes(const std::vector<uint8_t>& file, const std::vector<flc::IndexedImage>& frames,
                  int resource) {
    const flc::DecodedFlic d = flc::DecodeFlic(file);
    bool same = d.pictures.size() == frames.size() + 1 && d.pictures.back() == frames[0];
    for (size_t i = 0; same && i < frames.size(); ++i) {
        same = d.pictures[i] == frames[i];
    }
    if (!same) {
        throw std::logic_error("flic " + std::to_string(resource) + ": does not decode back");
    }
}

// Expands each index to four bytes. With keyTransparent, background pixels get alpha 0 but keep
// their palette colour; otherwise the whole picture is opaque.
RgbaPicture ToRgba(const std::string& name, const flc::IndexedImage& image,
                   const flc::Palette& palette, bool keyTransparent) {
    RgbaPicture p{name, image.width, image.height, {}};
    for (uint8_t index : image.pixels) {
        const flc::Rgb c = palette[index];
        const bool clear = keyTransparent && index == ArtPalette::kBackground;
        p.rgba.insert(p.rgba.end(), {c.r, c.g, c.b, static_cast<uint8_t>(clear ? 0 : 255)});
    }
    return p;
}

// The subjects of one edition: kinds 1 and 2, their stills, and the two icons.
struct EditionSubjects {
    // The samplers return ramp ids of this palette, so the subjects can be drawn only with the
    // palette they were made with.
    ArtPalette palette;
    Subject kind1, kind2, still1, still2, icon100, icon113;
    Render animation, still, icon;
};

// The ramps below take 216 of the 234 free entries, which leaves room for 18 more. Beyond that
// AddRamp throws.
EditionSubjects EditionIvSubjects() {
    EditionSubjects s;
    ArtPalette& pal = s.palette;
    const int gold = pal.AddRamp(
        {{40, 20, 0}, {150, 90, 10}, {230, 170, 40}, {255, 230, 140}, {255, 255, 235}}, 26);
    const int silver =
        pal.AddRamp({{20, 24, 32}, {100, 108, 120}, {185, 192, 205}, {250, 252, 255}}, 18);
    const int blue = pal.AddRamp({{5, 10, 40}, {20, 50, 140}, {60, 110, 220}, {170, 210, 255}}, 22);
    const int red = pal.AddRamp({{40, 0, 5}, {140, 10, 20}, {215, 40, 40}, {255, 160, 140}}, 22);
    const int green = pal.AddRamp({{5, 25, 5}, {30, 90, 20}, {90, 160, 40}, {200, 235, 120}}, 20);
    const int ruby = pal.AddRamp({{50, 0, 10}, {170, 0, 30}, {255, 40, 70}, {255, 200, 210}}, 16);
    const int pearl = pal.AddRamp({{60, 55, 60}, {190, 185, 180}, {255, 252, 245}}, 12);
    const int wood = pal.AddRamp({{25, 12, 4}, {80, 42, 18}, {140, 85, 40}, {205, 150, 90}}, 22);
    const int sail =
        pal.AddRamp({{60, 50, 35}, {170, 150, 115}, {235, 222, 190}, {255, 252, 240}}, 22);
    const int water =
        pal.AddRamp({{0, 15, 40}, {20, 80, 130}, {90, 170, 210}, {230, 250, 255}}, 16);
    const int foam = pal.AddRamp({{60, 80, 100}, {190, 215, 230}, {255, 255, 255}}, 10);
    const int iron = pal.AddRamp({{10, 10, 12}, {60, 60, 66}, {130, 130, 140}}, 10);

    // The ids are matched to the fields by position. All are plain ints, so a swapped pair would
    // compile and draw in the wrong colours.
    const EmblemRamps er{gold, silver, blue, red, green, ruby, pearl};
    const ShipRamps sr{wood, gold, sail, red, blue, water, foam, iron};
    // Each sampler owns its art object by value and so outlives this function. It ignores the
    // frame number, as these subjects do not move.
    const auto emblem = [er](EmblemArt::Style style) {
        return [art = EmblemArt(er, style)](int, Vec2 p) { return art.At(p); };
    };
    const auto ship = [art = ShipArt(sr)](int, Vec2 p) { return art.At(p); };
    s.kind1 = {emblem(EmblemArt::Style::kCrest), {0, 0}, {1.0, EmblemArt::kHalfHeight}};
    s.kind2 = {ship, {-0.05, 0}, {1.0, ShipArt::kHalfHeight}};
    s.still1 = s.kind1;
    // A narrower box than kind2, 0.95 instead of 1.0, draws the ship slightly larger wherever the
    // width sets the scale.
    s.still2 = {ship, {-0.04, 0}, {0.95, ShipArt::kHalfHeight}};
    s.icon100 = {emblem(EmblemArt::Style::kShieldIcon), {0, 0}, {1, 1}};
    s.icon113 = {emblem(EmblemArt::Style::kStarIcon), {0, 0}, {1, 1}};
    s.animation = s.still = {4, true};
    s.icon = {4, false};
    return s;
}

// The ramps take 142 entries. Unlike the other edition's, the two main subjects here depend on the
// frame number.
EditionSubjects EditionVSubjects() {
    EditionSubjects s;
    ArtPalette& pal = s.palette;
    const int gem = pal.AddRamp(
        {{20, 0, 40}, {70, 10, 130}, {140, 50, 220}, {200, 150, 255}, {255, 245, 255}}, 40);
    const int fire = pal.AddRamp({{0, 40, 60}, {0, 150, 190}, {90, 230, 240}, {240, 255, 255}}, 18);
    const int gold = pal.AddRamp(
        {{40, 20, 0}, {150, 90, 10}, {230, 170, 40}, {255, 230, 140}, {255, 255, 235}}, 26);
    const int orange =
        pal.AddRamp({{60, 15, 0}, {190, 70, 0}, {250, 140, 20}, {255, 215, 120}}, 24);
    const int black = pal.AddRamp({{12, 10, 16}, {40, 36, 48}, {95, 90, 110}}, 12);
    const int white = pal.AddRamp({{90, 90, 100}, {210, 210, 215}, {255, 255, 255}}, 10);
    const int body = pal.AddRamp({{20, 14, 10}, {70, 50, 40}, {150, 120, 100}}, 12);

    const GemRamps gr{gem, fire, gold};
    const ButterflyRamps br{orange, black, white, body};
    // Must cover the frame counts of 116 and 118 in this edition's AnimationSpecs table, since the
    // samplers index the vectors without a bounds check.
    constexpr int frames = 48;
    // One object per frame, made once: the stone's facets are worked out in its constructor.
    auto stones = std::make_shared<std::vector<GemArt>>();
    // Shared, so that copying a Subject or its sampler does not copy all 48 objects.
    auto wings = std::make_shared<std::vector<ButterflyArt>>();
    for (int f = 0; f < frames; ++f) {
        // The phase runs from 0 to 47/48 and never reaches 1, which would be the picture of phase
        // 0 again; the ring frame already closes the loop.
        stones->emplace_back(gr, f / static_cast<double>(frames));
        wings->emplace_back(br, f / static_cast<double>(frames));
    }
    const auto turning = [stones](int frame, Vec2 p) { return (*stones)[frame].At(p); };
    const auto flapping = [wings](int frame, Vec2 p) { return (*wings)[frame].At(p); };
    const auto still = [art = ButterflyArt(br, 0, false)](int, Vec2 p) { return art.At(p); };
    // Design boxes fitted to what the subjects cover, so that each sits in the middle.
    const Vec2 gemCentre = {0, -0.075};
    s.kind1 = {turning, gemCentre, {1.14, 1.14}};
    s.kind2 = {flapping, {0, -0.13}, {1, 1}};
    // The stills have a single frame, so this shows the stone as it stands at frame 0.
    s.still1 = s.kind1;
    s.still2 = {still, {0, -0.11}, {1, 1}};
    // A tighter box than the animation's makes the stone fill more of the small icon.
    s.icon100 = {turning, gemCentre, {1.02, 1.02}};
    s.icon113 = s.still2;
    s.animation = {3, false};
    s.still = s.icon = {4, false};
    return s;
}

}  // namespace

// Each row is resource, width, height, frames and delay in milliseconds. The row order counts:
// MakeEditionArt pairs rows with subjects by position. The tables are static, so the returned
// reference stays valid.
const std::vector<AnimationSpec>& AnimationSpecs(Edition edition) {
    static const std::vector<AnimationSpec> iv = {
        {116, 226, 275, 1, 50}, {118, 326, 150, 1, 50}, {122, 90, 90, 1, 10}, {124, 90, 90, 1, 10}};
    static const std::vector<AnimationSpec> v = {
        {116, 130, 130, 48, 40}, {118, 70, 70, 48, 40}, {122, 90, 90, 1, 10}, {124, 90, 90, 1, 10}};
    return edition == Edition::kIV ? iv : v;
}

// Draws, checks and encodes the four animations, then the two icons, all in memory. Any broken
// rule throws, so a returned result is complete.
EditionArt MakeEditionArt(Edition edition, bool previews) {
    EditionSubjects s = edition == Edition::kIV ? EditionIvSubjects() : EditionVSubjects();
    EditionArt art;
    art.palette = s.palette.Colors();
    // Same order as the rows of AnimationSpecs: 116, 118, 122, 124.
    const Subject* subjects[4] = {&s.kind1, &s.kind2, &s.still1, &s.still2};
    const std::vector<AnimationSpec>& specs = AnimationSpecs(edition);
    for (size_t i = 0; i < specs.size(); ++i) {
        const AnimationSpec& spec = specs[i];
        // The first two rows take the animation setting even with one frame, as in edition IV;
        // testing the frame count alone would give them the still setting.
        const Render render = spec.frames > 1 || i < 2 ? s.animation : s.still;
        const std::vector<flc::IndexedImage> frames =
            DrawFrames(*subjects[i], spec, s.palette, render);
        CheckRules(frames, spec.resource);
        std::vector<uint8_t> file = flc::EncodeAnimation(frames, art.palette, spec.delayMs);
        // Must come before the next statement, which moves the bytes out of file.
        CheckDecodes(file, frames, spec.resource);
        art.files.push_back({"flic_" + std::to_string(spec.resource) + ".flc", std::move(file)});
        if (previews) {
            // Ascending, so the loop can stop at the first number past the end: a one-frame
            // animation gives only preview 0, one of 48 frames gives all seven.
            for (int f : {0, 3, 6, 9, 12, 24, 36}) {
                if (f >= spec.frames) {
                    break;
                }
                const std::string name =
                    "preview_" + std::to_string(spec.resource) + "_" + std::to_string(f) + ".png";
                art.pictures.push_back(ToRgba(name, frames[f], art.palette, false));
            }
        }
    }
    const std::pair<int, const Subject*> icons[2] = {{100, &s.icon100}, {113, &s.icon113}};
    for (const auto& [id, subject] : icons) {
        // Icons are drawn at frame 0 with the edition's own palette, then keyed so that the
        // background becomes transparent.
        const flc::IndexedImage image = Draw(*subject, 0, kIconSize, kIconSize, s.palette, s.icon);
        const RgbaPicture rgba =
            ToRgba("icon_" + std::to_string(id) + ".png", image, art.palette, true);
        art.files.push_back({"icon_" + std::to_string(id) + ".ico", EncodeIcon(rgba.rgba)});
        // icon_100.png is made on every run, icon_113.png only with previews.
        if (id == 100 || previews) {
            art.pictures.push_back(rgba);
        }
    }
    return art;
}

}  // namespace artgen
