// mImageDCX: the page table, page selection with each page's header and palette, and drawing.
#include "engine/dcx/image_dcx.h"

#include "engine/object/byte_order.h"

#include <cstdint>
#include <cstring>

mImageDCX::mImageDCX() {
    trailerOff = 1;
}

LONG mImageDCX::ReadHeader() {
    dcxStart = Seek(0, SEEK_CUR);
    const LONG got = dcxStart < 0 ? 0 : Read(dcxTable, kDcxTableSize);
    // What a short file did not hold reads as the end of the list.
    std::memset(dcxTable + (got > 0 ? got : 0), 0, size_t(kDcxTableSize - (got > 0 ? got : 0)));
    if (got != kDcxTableSize || Le32(dcxTable) != kDcxSignature) {
        Error(kClassImageDCX, kErrFileType);
        return 0;
    }
    tableRead = true;
    pageReady = false;
    pageCount = 0;
    while (pageCount < kDcxMaxPages && PageOffset(pageCount) != 0) {
        ++pageCount;
    }
    imageInfo->frameCount = pageCount;
    SeekFrame(0, 0);
    return 1;
}

DWORD mImageDCX::PageOffset(LONG page) const {
    return Le32(dcxTable + 4 + 4 * page);
}

bool mImageDCX::PageInFile(LONG page) const {
    return int64_t(dcxStart) + PageOffset(page) < state->size;
}

LONG mImageDCX::SeekFrame(LONG frame, LONG origin) {
    const LONG current = frameInfo->current;
    const int64_t page = origin == 1   ? int64_t(current) + frame
                         : origin == 2 ? int64_t(pageCount) - frame
                                       : int64_t(frame);
    if (page < 0 || page >= imageInfo->frameCount) {
        return current;
    }
    const LONG wanted = LONG(page);
    // An offset outside the file selects a page that draws nothing.
    pageReady = PageInFile(wanted) && Seek(LONG(dcxStart + PageOffset(wanted)), SEEK_SET) >= 0 &&
                mImagePCX::ReadHeader() == 1;
    frameInfo->current = wanted;
    imageInfo->frameCount = pageCount;
    if (pageReady) {
        FindPagePalette(wanted);
    }
    return wanted;
}

// The page's 256-colour palette lies just before the next page (the end of the file for the
// last page); it counts only when it lies inside the file after the page's own header.
void mImageDCX::FindPagePalette(LONG page) {
    const int64_t end = page + 1 < pageCount && PageInFile(page + 1)
                            ? int64_t(dcxStart) + PageOffset(page + 1)
                            : int64_t(state->size);
    if (!TakePalette(LONG(end - kPcxPaletteSize))) {
        NoPalette();
    }
}

LONG mImageDCX::ReadFrame(LONG x, LONG y, const RECT* clip) {
    if (!tableRead && ReadHeader() == 0) {
        return 0;
    }
    if (!pageReady) {
        return 0;  // no pages, or the selected page was refused when it was selected
    }
    return DrawPicture(x, y, clip);
}

LONG mImageDCX::WriteHeader() {
    Error(kClassImageDCX, kErrNotImplemented);
    return 0;
}

LONG mImageDCX::WriteFrame(LONG, LONG, const RECT*) {
    Error(kClassImageDCX, kErrNotImplemented);
    return 0;
}
