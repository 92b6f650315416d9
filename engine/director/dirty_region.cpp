// The stage's dirty region: a pool of rectangle nodes handed out in order (reset by Present),
// chained from the sentinel node 0 in order of top, then left, and kept free of overlaps by
// merging and splitting each new rectangle against those already marked. Repaint draws the
// region back to front into the bitmap; Present copies it to the window.
#include <algorithm>
#include <cstdint>

#include "engine/director/director.h"

namespace {

constexpr LONG kSentinelEdge = 32000;

}  // namespace

BOOL mDirector::IntersectRects(const RECT* a, const RECT* b, RECT* out) {
    const LONG left = std::max(a->left, b->left);
    const LONG top = std::max(a->top, b->top);
    const LONG right = std::min(a->right, b->right);
    const LONG bottom = std::min(a->bottom, b->bottom);
    if (left >= right || top >= bottom) {
        return FALSE;
    }
    if (out) {
        *out = {left, top, right, bottom};
    }
    return TRUE;
}

void mDirector::FreePool() {
    if (poolHandle) {
        GlobalUnlock(poolHandle);
        GlobalFree(poolHandle);
    }
    poolHandle = nullptr;
    dirtyNodes = nullptr;
    capacity = 0;
    used = 1;
}

void mDirector::SetDirtyCapacity(LONG newCapacity) {
    FreePool();
    if (newCapacity <= 0) {
        return;
    }
    HGLOBAL memory = GlobalAlloc(GHND, static_cast<size_t>(newCapacity) * sizeof(DirtyRect));
    auto* nodes = memory ? static_cast<DirtyRect*>(GlobalLock(memory)) : nullptr;
    if (!nodes) {
        if (memory) {
            GlobalFree(memory);
        }
        return;  // capacity stays 0: nothing is ever marked or presented
    }
    poolHandle = memory;
    dirtyNodes = nodes;
    capacity = newCapacity;
    dirtyNodes[0] = {kSentinelEdge, kSentinelEdge, kSentinelEdge, kSentinelEdge, 0, nullptr};
    ResetChain();
}

void mDirector::ResetChain() {
    if (dirtyNodes) {
        dirtyNodes[0].next = &dirtyNodes[0];
    }
    used = 1;
}

void mDirector::Invalidate(const RECT* rects, LONG count) {
    if (!rects) {
        return;
    }
    for (LONG i = 0; i < count; ++i) {
        const LONG left = std::max<LONG>(rects[i].left, 0);
        const LONG top = std::max<LONG>(rects[i].top, 0);
        const LONG right = std::min<LONG>(rects[i].right, info->width);
        const LONG bottom = std::min<LONG>(rects[i].bottom, info->height);
        if (top >= bottom || left >= right) {
            continue;
        }
        // Whole 32-bit words of 8-bit pixels; the right edge may reach the row padding.
        AddDirty(left & ~3, top, static_cast<LONG>((int64_t{right} + 3) & ~int64_t{3}), bottom);
    }
}

// Adds (L, T, R, B) to the region. Against each marked node N: a rectangle that covers N
// replaces it; one with N's left and right (or top and bottom) edges that overlaps or touches
// it merges with it; one that overlaps it otherwise is split into the parts outside N (left,
// right, above, below), each added in turn. False when the pool is exhausted.
bool mDirector::AddDirty(LONG L, LONG T, LONG R, LONG B) {
    if (used >= capacity) {
        return false;
    }
    DirtyRect* const sentinel = &dirtyNodes[0];
    DirtyRect* prev = sentinel;
    for (DirtyRect* n = sentinel->next; n != sentinel; n = prev->next) {
        if (R < n->left || L > n->right || B < n->top || T > n->bottom) {
            prev = n;  // apart
            continue;
        }
        if (L <= n->left && R >= n->right && T <= n->top && B >= n->bottom) {
            prev->next = n->next;  // covered: drop N and go on with its successor
            continue;
        }
        if (L == n->left && R == n->right) {
            prev->next = n->next;
            AddDirty(L, std::min(T, n->top), R, std::max(B, n->bottom));
            return true;
        }
        if (T == n->top && B == n->bottom) {
            prev->next = n->next;
            AddDirty(std::min(L, n->left), T, std::max(R, n->right), B);
            return true;
        }
        if (R > n->left && L < n->right && B > n->top && T < n->bottom) {
            const RECT o = {n->left, n->top, n->right, n->bottom};
            if (L < o.left) {
                AddDirty(L, std::max(T, o.top), o.left, std::min(B, o.bottom));
            }
            if (R > o.right) {
                AddDirty(o.right, std::max(T, o.top), R, std::min(B, o.bottom));
            }
            if (T < o.top) {
                AddDirty(L, T, R, o.top);
            }
            if (B > o.bottom) {
                AddDirty(L, o.bottom, R, B);
            }
            return true;  // inside N: nothing to add
        }
        prev = n;  // they touch at an edge or a corner only
    }

    DirtyRect* at = sentinel;
    while (at->next != sentinel && at->next->top < T) {
        at = at->next;
    }
    while (at->next != sentinel && at->next->top == T && at->next->left < L) {
        at = at->next;
    }
    DirtyRect* node = &dirtyNodes[used++];
    *node = {L, T, R, B, 0, at->next};
    at->next = node;
    return true;
}

void mDirector::Repaint() {
    if (used <= 1 || !renderers || !dirtyNodes) {
        return;
    }
    DirtyRect* const sentinel = &dirtyNodes[0];
    mRenderer* r = renderers;
    for (LONG i = listed; r && i > 0; --i, r = r->next) {
        for (DirtyRect* n = sentinel->next; n != sentinel && n->top <= r->bounds.bottom;
             n = n->next) {
            const RECT dirty = {n->left, n->top, n->right, n->bottom};
            RECT piece;
            if (IntersectRects(&dirty, &r->bounds, &piece)) {
                r->Draw(&piece, 1);
            }
        }
    }
}

void mDirector::Present() {
    if (used <= 1 || !dirtyNodes) {
        return;
    }
    if (HDC dc = GetDC(window)) {
        if (palette) {
            SelectPalette(dc, palette, FALSE);
            RealizePalette(dc);
        }
        DirtyRect* const sentinel = &dirtyNodes[0];
        for (DirtyRect* n = sentinel->next; n != sentinel; n = n->next) {
            const RECT rect = {n->left, n->top, n->right, n->bottom};
            DrawToWindow(dc, &rect, rect.left, rect.top);
        }
        ReleaseDC(window, dc);
    }
    ResetChain();
}
