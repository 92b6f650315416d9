// The stage's renderer list: placing, removing and re-sorting renderers by depth, and the walks
// that call back into them (timers, collisions, palette changes). The list is circular and
// sorted by ascending depth; equal depths keep the order in which they were placed.
#include <algorithm>
#include <cstring>

#include "engine/director/director.h"
#include "platform/mmsystem.h"

// Inserts before the first renderer that is deeper than the new one, or at the end.
void mDirector::Link(mRenderer* r) {
    listed += 1;
    if (!renderers) {
        r->next = r->prev = r;
        renderers = r;
        return;
    }
    mRenderer* at = renderers;
    bool wrapped = false;
    while (at->depth <= r->depth) {
        at = at->next;
        if (at == renderers) {
            wrapped = true;
            break;
        }
    }
    r->next = at;
    r->prev = at->prev;
    at->prev->next = r;
    at->prev = r;
    if (!wrapped && at == renderers) {
        renderers = r;
    }
}

void mDirector::Unlink(mRenderer* r) {
    if (renderers == r) {
        renderers = r->next == r ? nullptr : r->next;
    }
    r->prev->next = r->next;
    r->next->prev = r->prev;
    r->next = r->prev = nullptr;
    listed -= 1;
}

void mDirector::Add(mRenderer* r) {
    if (!r || r->director) {
        return;
    }
    r->director = this;
    r->refCount += 1;
    Link(r);
    r->lastTick = timeGetTime();
    r->OnAttach();
    r->OnPaletteChange();
    Invalidate(&r->bounds, 1);
    Repaint();
}

void mDirector::Remove(mRenderer* r) {
    if (!r || r->director != this) {
        return;
    }
    r->refCount -= 1;  // the stage never deletes a renderer
    r->OnDetach();
    r->director = nullptr;
    for (LONG i = 0; i < snapshotTop; ++i) {
        if (snapshot[i] == r) {
            snapshot[i] = nullptr;
        }
    }
    if (renderers == r && r->next == r) {
        Unlink(r);  // the last one: its pixels stay, nothing is repainted
        return;
    }
    Unlink(r);
    Invalidate(&r->bounds, 1);
    Repaint();
}

void mDirector::Resort(mRenderer* r) {
    if (!r || r->director != this || listed <= 1) {
        return;
    }
    Unlink(r);
    Link(r);
    Invalidate(&r->bounds, 1);
    r->SetThickness(r->thickness);  // the depth span follows the new depth
}

// Copies the list onto the top of the snapshot stack; returns the number of entries (the
// first at index *base), or -1 when the copy cannot be had (the walk is then skipped).
LONG mDirector::OpenSnapshot(LONG* base) {
    const LONG need = snapshotTop + listed;
    if (need > snapshotCapacity) {
        const LONG grown = std::max({need, snapshotCapacity * 2, LONG{16}});
        HGLOBAL memory = GlobalAlloc(GHND, static_cast<size_t>(grown) * sizeof(mRenderer*));
        auto* entries = memory ? static_cast<mRenderer**>(GlobalLock(memory)) : nullptr;
        if (!entries) {
            if (memory) {
                GlobalFree(memory);
            }
            return -1;
        }
        if (snapshotBlock) {
            std::memcpy(entries, snapshot, snapshotTop * sizeof(mRenderer*));
            GlobalUnlock(snapshotBlock);
            GlobalFree(snapshotBlock);
        }
        snapshotBlock = memory;
        snapshot = entries;
        snapshotCapacity = grown;
    }
    mRenderer* r = renderers;
    for (LONG i = 0; i < listed; ++i, r = r->next) {
        snapshot[snapshotTop + i] = r;
    }
    *base = snapshotTop;
    snapshotTop = need;
    return listed;
}

void mDirector::CloseSnapshot(LONG base) {
    snapshotTop = base;
}

void mDirector::NotifyPaletteChange() {
    LONG base = 0;
    const LONG count = OpenSnapshot(&base);
    for (LONG i = 0; i < count; ++i) {
        if (mRenderer* r = snapshot[base + i]) {
            r->OnPaletteChange();
        }
    }
    if (count >= 0) {
        CloseSnapshot(base);
    }
}

// Each renderer with a period whose time has come gets one Tick with the overshoot; its next
// tick counts from now. nextDue is the least time left over all renderers with a period.
void mDirector::UpdateTimers() {
    if (!renderers) {
        return;
    }
    now = timeGetTime();
    LONG base = 0;
    const LONG count = OpenSnapshot(&base);
    bool anyPeriod = false;
    DWORD least = 0;
    for (LONG i = 0; i < count; ++i) {
        mRenderer* r = snapshot[base + i];
        if (!r || r->period == 0) {
            continue;
        }
        const DWORD elapsed = now - r->lastTick;  // unsigned: the clock may wrap
        DWORD remaining = r->period - elapsed;
        if (elapsed >= r->period) {
            r->Tick(elapsed - r->period);
            if (snapshot[base + i] != r) {
                continue;  // taken off the stage by its own Tick
            }
            r->lastTick = now;
            remaining = r->period;
        }
        least = anyPeriod ? std::min(least, remaining) : remaining;
        anyPeriod = true;
    }
    if (count >= 0) {
        CloseSnapshot(base);
    }
    nextDue = anyPeriod ? least : 0;
}

// Reports to each renderer A with a mask every other renderer B whose class A listens to,
// whose depth span meets A's and whose collision rectangle overlaps A's. A pair that listens
// both ways is reported to each side.
void mDirector::CheckCollisions() {
    LONG base = 0;
    const LONG count = OpenSnapshot(&base);
    for (LONG i = 0; i < count; ++i) {
        for (LONG j = 0; j < count; ++j) {
            mRenderer* a = snapshot[base + i];
            mRenderer* b = snapshot[base + j];
            if (!a || a->collisionMask == 0) {
                break;
            }
            if (j == i || !b || (b->collisionClass & a->collisionMask) == 0) {
                continue;
            }
            if (a->zMax >= b->zMin && b->zMax >= a->zMin &&
                IntersectRects(&a->collisionRect, &b->collisionRect, nullptr)) {
                a->OnCollide(b);
            }
        }
    }
    if (count >= 0) {
        CloseSnapshot(base);
    }
}
