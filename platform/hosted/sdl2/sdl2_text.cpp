// Text for controls through SDL_ttf and the DejaVu Sans fonts.
#include <cstring>

#include "sdl2/sdl2_backend.h"

namespace sdl2 {

TTF_Font* Sdl2Backend::Font(int pointSize, bool bold) {
    if (pointSize <= 0) {
        pointSize = 8;
    }
    auto key = std::make_pair(pointSize, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        return it->second;
    }
    if (!ttfReady_) {
        if (TTF_Init() != 0) {
            return nullptr;
        }
        ttfReady_ = true;
    }
    // Points at the 96 dots per inch of the classic desktop.
    int pixels = (pointSize * 96 + 36) / 72;
    // The condensed cut at 10 pixels for 8 points keeps the widths and the line height close to
    // the classic 8-point dialog font, so texts laid out in dialog units fit their controls (a
    // four-line static holds four lines); the plain cut serves when it is missing.
    const int condensedPixels = (pointSize * 5 + 2) / 4;
    TTF_Font* font = TTF_OpenFont(bold ? VELMORA_FONT_CONDENSED_BOLD : VELMORA_FONT_CONDENSED,
                                  condensedPixels);
    if (!font) {
        font = TTF_OpenFont(bold ? VELMORA_FONT_BOLD : VELMORA_FONT_REGULAR, pixels);
    }
    if (!font && bold) {
        font = TTF_OpenFont(VELMORA_FONT_REGULAR, pixels);
        if (font) {
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        }
    }
    if (font) {
        // Light hinting keeps the glyphs' natural advances (full hinting widens small text).
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        fonts_[key] = font;
    }
    return font;
}

bool Sdl2Backend::RenderText(const std::string& text, int pointSize, bool bold, uint8_t* mask,
                             int maskPitch, int* width, int* height) {
    TTF_Font* font = Font(pointSize, bold);
    if (!font) {
        return false;
    }
    int w = 0;
    int h = TTF_FontHeight(font);
    if (!text.empty() && TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) {
        return false;
    }
    if (width) {
        *width = w;
    }
    if (height) {
        *height = h;
    }
    if (!mask || w == 0) {
        return true;
    }
    if (maskPitch < w) {
        return false;
    }
    SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (!rendered) {
        return false;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) {
        return false;
    }
    SDL_LockSurface(argb);
    int rows = argb->h < h ? argb->h : h;
    int cols = argb->w < w ? argb->w : w;
    for (int y = 0; y < h; ++y) {
        std::memset(mask + static_cast<ptrdiff_t>(y) * maskPitch, 0, static_cast<size_t>(w));
    }
    for (int y = 0; y < rows; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + static_cast<ptrdiff_t>(y) * argb->pitch);
        uint8_t* dst = mask + static_cast<ptrdiff_t>(y) * maskPitch;
        for (int x = 0; x < cols; ++x) {
            dst[x] = static_cast<uint8_t>(src[x] >> 24);  // coverage is the alpha
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

}  // namespace sdl2
