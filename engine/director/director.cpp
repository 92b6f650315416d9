// mDirector: construction, destruction, the stage palette and the frame pipeline.
#include "engine/director/director.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "engine/object/engine_modules.h"

namespace {

constexpr LONG kStageColors = 256;

// The engine reads its resources and registers its windows in these modules; an application
// sets both before it creates a stage. Those still unset follow the stage window's module.
void AdoptWindowModule(HWND window) {
    if (EngineResourceModule() && EngineWindowModule()) {
        return;
    }
    HINSTANCE module =
        window ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)) : nullptr;
    if (!module) {
        return;
    }
    if (!EngineResourceModule()) {
        SetEngineResourceModule(module);
    }
    if (!EngineWindowModule()) {
        SetEngineWindowModule(module);
    }
}

}  // namespace

mDirector::mDirector(HWND window_, LONG capacity_) : window(window_) {
    AdoptWindowModule(window);
    RECT client = {0, 0, 0, 0};
    if (window) {
        GetClientRect(window, &client);
    }
    CreateSection(client.right - client.left, client.bottom - client.top, 8);

    if (HGLOBAL memory = GlobalAlloc(GHND, kStageColors * sizeof(RGBQUAD))) {
        if (auto* black = static_cast<RGBQUAD*>(GlobalLock(memory))) {
            SetPalette(black, 0, kStageColors);
            GlobalUnlock(memory);
        }
        GlobalFree(memory);
    }

    SetDirtyCapacity(capacity_);

    background = new (std::nothrow) mRenderSolid(&client);
    if (!background) {
        Error(kClassDirector, kErrOutOfMemory);
        return;
    }
    background->collisionMask = 0;  // the background takes no part in collisions
    Add(background);
}

mDirector::~mDirector() {
    FreePool();
    if (palette) {
        if (HDC dc = GetDC(window)) {
            if (savedPalette) {
                SelectPalette(dc, savedPalette, FALSE);
            }
            ReleaseDC(window, dc);
        }
        DeleteObject(palette);
        palette = nullptr;
    }
    // Detach whatever is still listed without deleting it; its owner deletes it. The links
    // are left as they are.
    mRenderer* r = renderers;
    for (LONG i = listed; r && i > 0; --i) {
        mRenderer* following = r->next;
        r->refCount -= 1;
        r->OnDetach();
        r->director = nullptr;
        r = following;
    }
    renderers = nullptr;
    listed = 0;
    delete background;
    background = nullptr;
    if (snapshotBlock) {
        GlobalUnlock(snapshotBlock);
        GlobalFree(snapshotBlock);
        snapshotBlock = nullptr;
    }
}

void mDirector::SetPalette(const RGBQUAD* entries, LONG first, LONG count) {
    const LONG n = info->bitsPerPixel <= 8 ? 1 << info->bitsPerPixel : 0;
    if (!entries || first < 0 || first > n) {
        return;
    }
    if (!palette) {
        BuildPalette(entries, first, count);
        return;
    }
    LONG last = static_cast<LONG>(std::min<int64_t>(int64_t{first} + count - 1, n - 1));
    const RGBQUAD* colors = info->colors;
    if (!colors || last < first) {
        return;
    }
    bool same = true;
    for (LONG i = first; i <= last && same; ++i) {
        const RGBQUAD& e = entries[i - first];
        same = e.rgbRed == colors[i].rgbRed && e.rgbGreen == colors[i].rgbGreen &&
               e.rgbBlue == colors[i].rgbBlue;
    }
    if (same) {
        return;
    }

    HDC dc = GetDC(window);
    LONG reserved = 0;
    if (dc && (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE)) {
        reserved = std::clamp<LONG>(GetDeviceCaps(dc, NUMCOLORS), 0, n);
    }
    const LONG half = reserved / 2;
    if (first < half) {  // the static colours at both ends are never changed
        entries += half - first;
        first = half;
    }
    last = std::min(last, n - half - 1);
    if (last < first) {
        if (dc) {
            ReleaseDC(window, dc);
        }
        return;
    }
    SetColors(entries, first, last - first + 1);
    NotifyPaletteChange();

    if (dc) {
        SelectPalette(dc, palette, FALSE);
        PALETTEENTRY animated[kStageColors];
        for (LONG i = first; i <= last; ++i) {
            animated[i - first] = {colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue,
                                   PC_RESERVED};
        }
        AnimatePalette(palette, first, last - first + 1, animated);
        ReleaseDC(window, dc);
    }
}

// The first SetPalette: the colours go into the table, the identity palette is made from it,
// selected into the window (keeping the former one) and realised.
void mDirector::BuildPalette(const RGBQUAD* entries, LONG first, LONG count) {
    SetColors(entries, first, count);
    palette = CreateIdentityPalette();
    if (HDC dc = GetDC(window)) {
        if (palette) {
            savedPalette = SelectPalette(dc, palette, FALSE);
            RealizePalette(dc);
        }
        ReleaseDC(window, dc);
    }
    NotifyPaletteChange();
}

DWORD mDirector::RenderFrame() {
    UpdateTimers();
    CheckCollisions();
    Repaint();
    Present();
    return nextDue;
}
