// mImageDCX: the codec of DCX files, a table of page offsets followed by complete PCX pictures.
// Each page is one frame: SeekFrame selects a page and reads its PCX header and its palette
// (the 769 bytes just before the next page, or before the end of the file for the last one),
// ReadFrame draws the selected page with the PCX decoder. Reports go out under class 18; the
// operations inherited from the PCX codec report under class 17.
#pragma once

#include "engine/pcx/image_pcx.h"

constexpr DWORD kDcxSignature = 987654321;  // 0x3ADE68B1
constexpr LONG kDcxMaxPages = 1024;
constexpr LONG kDcxTableSize = 4 + 4 * kDcxMaxPages;

class mImageDCX : public mImagePCX {
public:
    // No table read; trailerOff = 1 (each page's palette is found here).
    mImageDCX();

    // Reads the page table at the file's position and selects page 0. 1 on success; 0 after
    // "File type error" (a short table or a wrong signature).
    LONG ReadHeader() override;
    LONG WriteHeader() override;  // "Not implemented"; 0
    // Draws the selected page as the PCX codec draws its picture. 0 when the table cannot be
    // read, there are no pages, or the selected page lies outside the file or has a header
    // that was refused (reported when it was selected).
    LONG ReadFrame(LONG x, LONG y, const RECT* clip) override;
    LONG WriteFrame(LONG x, LONG y, const RECT* rect) override;  // "Not implemented"; 0
    // Selects a page: origin 0 the page number, 1 relative to the current page, 2 counted back
    // from the page count. Returns the page now selected; a wanted page outside the table
    // changes nothing and returns current.
    LONG SeekFrame(LONG frame, LONG origin) override;

    LONG dcxStart = 0;   // file position of the page table; offsets count from here
    LONG pageCount = 0;  // offsets before the first 0
    BYTE dcxTable[kDcxTableSize] = {};
    bool tableRead = false;  // the signature was found
    bool pageReady = false;  // the selected page's header was read

private:
    DWORD PageOffset(LONG page) const;
    bool PageInFile(LONG page) const;
    void FindPagePalette(LONG page);
};
