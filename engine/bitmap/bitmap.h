// mBitmap: the engine's 8-bit in-memory picture with its colour table and the settings that
// say how it is copied onto another surface (key colour, remapping). It is backed either by a
// packed DIB in one global block (image frames) or by a DIB section selected into a memory DC
// (the stage, so that it can be blitted to a window). The palette operations and the copy and
// fill routines are members too; they live in engine/palette and engine/blit.
#pragma once

#include "engine/bitmap/surface_info.h"
#include "engine/object/object.h"
#include "platform/windows.h"

class mBitmap : public virtual mObject {
public:
    // The empty state: a 1x1 8-bit surface whose single pixel is the stand-by cell.
    mBitmap();
    // The empty state, then Allocate(width, height, bits).
    mBitmap(LONG width, LONG height, LONG bits);
    // Warns "Still in use" when holders are left, then frees everything.
    virtual ~mBitmap();

    // Releases every block, the section and the memory DC; back to the empty state. Returns 0.
    int Free();
    // A memory-backed packed DIB. A negative height asks for top-down rows. Keeps the colours
    // of a surface that already has a table, else takes the default colours. 1/0; a size the
    // machine cannot hold (or a width <= 0, a height of 0) reports "Out of memory".
    int Allocate(LONG width, LONG height, LONG bits);
    // A DIB section in a memory DC (bits 0 means 8), always bottom-up; a negative height only
    // gives the magnitude. 1/0; reports "Out of memory" or "Can't get a DC".
    int CreateSection(LONG width, LONG height, LONG bits);
    // Replaces colour entries first .. first + count - 1 (clipped to the table) and raises
    // colorStamp. Nothing at all happens when first lies beyond the table.
    void SetColors(const RGBQUAD* entries, LONG first, LONG count);
    // Stores the key colour and switches transparency on; returns the index.
    DWORD SetKeyColor(DWORD index);
    void SetTransparent(BOOL on);
    void SetRemap(BOOL on);
    // Reorders the rows in memory so that the displayed picture stays the same.
    void SetRowOrder(DWORD wantedTopDown);

    // Palette management (engine/palette).
    // Index of the entry nearest to the colour (squared RGB distance, lowest index on ties).
    LONG NearestColor(const RGBQUAD* color);
    // Builds remapTable toward the destination's colours; returns remapNeeded. With no
    // destination the table is released.
    DWORD PrepareRemap(mBitmap* destination);
    // Builds the stage's logical palette with the system's static colours in place and makes
    // the colour table equal to it; the caller owns the palette. Null on failure.
    HPALETTE CreateIdentityPalette();
    // Fills a 256-entry table with the default colours: the "PALETTE" resource "default" of the
    // engine's resource module when there is one, else the built-in colours. Returns 0.
    int LoadDefaultColors(RGBQUAD* table);

    // Copies and fills (engine/blit). The copies are called on the source with a destination
    // rectangle inside the destination and a source origin; see blit.cpp for the rules.
    void BlitOpaque(mBitmap* destination, const RECT* rect, LONG sourceX, LONG sourceY);
    void BlitRemapped(mBitmap* destination, const RECT* rect, LONG sourceX, LONG sourceY);
    void BlitTransparent(mBitmap* destination, const RECT* rect, LONG sourceX, LONG sourceY);
    void BlitTransparentRemapped(mBitmap* destination, const RECT* rect, LONG sourceX,
                                 LONG sourceY);
    // Fills each rectangle with the index (low 8 bits); parts outside the rows are left alone.
    void FillRects(DWORD index, const RECT* rects, LONG count);
    // Presents a rectangle of this surface on the window DC at the same size.
    void DrawToWindow(HDC hdc, const RECT* rect, LONG sourceX, LONG sourceY);

    // The public record; always points at this object's own record.
    SurfaceInfo* info;

private:
    void SetEmpty();
    void CopyRemapped(mBitmap* destination, const RECT* rect, LONG sourceX, LONG sourceY,
                      bool transparent);
    bool RemapCurrent(const mBitmap* destination) const;

    SurfaceInfo surface;
    HGLOBAL block = nullptr;    // packed DIB, or the section's colour table
    HBITMAP section = nullptr;  // DIB section of a section-backed surface
    HGDIOBJ previousBitmap = nullptr;
    BITMAPINFO* drawHeader = nullptr;  // header used by DrawToWindow (memory-backed)
    HGLOBAL remapBlock = nullptr;
    alignas(8) BYTE standbyCell[8] = {};  // the pixel of the empty 1x1 surface
    DWORD remapStamp = 0;                 // destination's colorStamp when remapTable was built
    mBitmap* remapTarget = nullptr;       // destination remapTable was built for (not counted)
};
