// mImageFrameList::ParseDescriptor: the sprite-descriptor reader. FILE opens a picture with the
// image factory and leaves its frames pending; SOURCEFRAME picks one frame of it; RECT and
// TILE cut frames out of the picture at once; ORIGIN, TIME and DELTA set what the following
// frames get. A pending picture is added when the next FILE or the END comes: one frame, or
// every frame of the picture after a FILE.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/descriptor/image_frame_list.h"
#include "engine/file/keyword_values.h"

namespace {

const char* const kDescriptorKeywords[] = {"FILE",  "RECT", "TILE", "SOURCEFRAME", "ORIGIN", "TIME",
                                           "DELTA", "END",  ""};
enum DescriptorKeyword { kFile, kRect, kTile, kSourceFrame, kOrigin, kTime, kDelta, kEnd };

// What is pending for the current picture.
enum class Pending { kNothing, kWholeSource, kOneFrame };

bool IsEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// "%d,%d,%d,%d" into a rectangle; values after a mismatch keep their contents.
void ReadRect(const char* value, LONG length, RECT* rect) {
    LONG v[4] = {rect->left, rect->top, rect->right, rect->bottom};
    ReadKeywordNumbers(value, length, v, 4);
    *rect = RECT{v[0], v[1], v[2], v[3]};
}

class DescriptorReader {
public:
    explicit DescriptorReader(mImageFrameList& image) : image_(image) {}
    ~DescriptorReader() { FinishSource(); }

    // Carries out one keyword with its value; false when the parse gives up.
    bool Run(LONG keyword, const char* value, LONG length);
    void FinishSource();

private:
    void OpenSource(const char* value, LONG length);
    void TakeFrame();
    void AddPending() { image_.AddFrame(bitmap_, &rect_, originX_, originY_, time_, &changed_); }
    void DropUnusedBitmap();
    bool NoSource(const char* keyword);
    void Tile(const char* value, LONG length);
    void SourceFrame(const char* value, LONG length);

    mImageFrameList& image_;
    mImageBitmap* source_ = nullptr;
    mBitmap* bitmap_ = nullptr;  // of the frame last taken from the source
    RECT rect_{0, 0, 0, 0};
    RECT changed_{0, 0, 0, 0};
    LONG originX_ = 0;
    LONG originY_ = 0;
    DWORD time_ = 0;
    Pending pending_ = Pending::kNothing;
};

bool DescriptorReader::Run(LONG keyword, const char* value, LONG length) {
    switch (keyword) {
        case kFile:
            FinishSource();
            OpenSource(value, length);
            return true;
        case kRect:
            pending_ = Pending::kNothing;
            if (!source_) {
                return NoSource("RECT");
            }
            ReadRect(value, length, &rect_);
            AddPending();
            return true;
        case kTile:
            pending_ = Pending::kNothing;
            if (!source_) {
                return NoSource("TILE");
            }
            Tile(value, length);
            return true;
        case kSourceFrame:
            if (!source_) {
                return NoSource("SOURCEFRAME");
            }
            SourceFrame(value, length);
            return true;
        case kOrigin: {
            LONG origin[2] = {originX_, originY_};
            ReadKeywordNumbers(value, length, origin, 2);
            originX_ = origin[0], originY_ = origin[1];
            return true;
        }
        case kTime: {
            LONG time = LONG(time_);
            ReadKeywordNumbers(value, length, &time, 1);
            time_ = DWORD(time);
            return true;
        }
        case kDelta:
            ReadRect(value, length, &changed_);
            return true;
        default:
            return true;
    }
}

bool DescriptorReader::NoSource(const char* keyword) {
    image_.Error(kClassImageBitmap, kErrFileType, keyword);
    return false;
}

void DescriptorReader::OpenSource(const char* value, LONG length) {
    char name[kKeywordValueMax + 1];
    ReadKeywordName(value, length, name);
    source_ = image_.CreateImageForFile(name);
    if (!source_) {
        return;
    }
    if (source_->Open(name, 0)) {
        bitmap_ = source_->CreateFrameBitmap(0);
    }
    if (!bitmap_) {  // not opened, or no picture in it: both reported by the layers below
        delete static_cast<mImage*>(source_);
        source_ = nullptr;
        return;
    }
    TakeFrame();
    pending_ = Pending::kWholeSource;
}

// The source's current frame, as CreateFrameBitmap made it into bitmap_, with its rectangle,
// hot spot, delay (when it has one) and changed rectangle. A frame that changed nothing over
// the one before it is repainted whole.
void DescriptorReader::TakeFrame() {
    const FrameInfo& frame = *source_->frameInfo;
    rect_ = RECT{0, 0, bitmap_->info->width, bitmap_->info->height};
    originX_ = frame.originX;
    originY_ = frame.originY;
    if (frame.delay != 0) {
        time_ = DWORD(frame.delay);
    }
    changed_ = IsEmpty(frame.changed) ? rect_ : frame.changed;
}

void DescriptorReader::DropUnusedBitmap() {
    if (bitmap_ && bitmap_->refCount == 0) {
        delete bitmap_;
    }
    bitmap_ = nullptr;
}

void DescriptorReader::FinishSource() {
    if (!source_) {
        return;
    }
    if (pending_ != Pending::kNothing) {
        AddPending();
    }
    if (pending_ == Pending::kWholeSource) {
        for (LONG i = 1; i < source_->imageInfo->frameCount; ++i) {
            DropUnusedBitmap();
            source_->SeekFrame(i, 0);
            bitmap_ = source_->CreateFrameBitmap(0);
            if (!bitmap_) {
                break;
            }
            TakeFrame();
            AddPending();
        }
    }
    DropUnusedBitmap();
    source_->Close();
    delete static_cast<mImage*>(source_);
    source_ = nullptr;
    pending_ = Pending::kNothing;
}

// Tiles of w x h, row by row, left to right; partial tiles at the edges are not taken.
void DescriptorReader::Tile(const char* value, LONG length) {
    LONG size[2] = {0, 0};
    ReadKeywordNumbers(value, length, size, 2);
    const LONG w = size[0], h = size[1];
    if (w <= 0 || h <= 0) {
        image_.Error(kClassImageBitmap, kErrValueOutOfRange, "TILE");
        return;
    }
    if (!bitmap_) {
        return;
    }
    const int64_t width = bitmap_->info->width, height = bitmap_->info->height;
    for (int64_t top = 0; top + h <= height; top += h) {
        for (int64_t left = 0; left + w <= width; left += w) {
            const RECT tile{LONG(left), LONG(top), LONG(left + w), LONG(top + h)};
            image_.AddFrame(bitmap_, &tile, originX_, originY_, time_, nullptr);
        }
    }
}

void DescriptorReader::SourceFrame(const char* value, LONG length) {
    if (pending_ == Pending::kOneFrame) {
        AddPending();
    }
    DropUnusedBitmap();
    pending_ = Pending::kNothing;
    LONG frame = 0;
    ReadKeywordNumbers(value, length, &frame, 1);
    if (frame < 0 || frame >= source_->imageInfo->frameCount) {
        // Seeking there would leave the codec where it is: no frame of that number to take.
        image_.Error(kClassImageBitmap, kErrValueOutOfRange, "SOURCEFRAME");
        return;
    }
    source_->SeekFrame(frame, 0);
    bitmap_ = source_->CreateFrameBitmap(0);
    if (bitmap_) {
        TakeFrame();
        pending_ = Pending::kOneFrame;
    }
}

}  // namespace

LONG mImageFrameList::ParseDescriptor(mFile* file) {
    if (!file || !file->state->isOpen) {
        return 0;
    }
    DescriptorReader reader(*this);
    for (;;) {
        const LONG keyword = file->ReadKeyword(kDescriptorKeywords);
        if (keyword < 0 || keyword == kEnd) {
            reader.FinishSource();
            return 1;
        }
        const LONG length = std::min(file->valueLength, kKeywordValueMax);
        if (!reader.Run(keyword, reinterpret_cast<const char*>(file->state->cursor), length)) {
            return 0;
        }
    }
}
