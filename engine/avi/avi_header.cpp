// mImageAVI::ReadHeader: the main header, the streams, the video format with its buffers,
// frameSurface and decompressor, the audio format, the "movi" list and the index.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/avi/image_avi.h"
#include "engine/object/class_ids.h"
#include "engine/object/error_ids.h"

using namespace avi;

namespace {

// A movable zero-filled block, locked; null (nothing held) when either step fails.
BYTE* NewBlock(DWORD size, HGLOBAL* block) {
    *block = GlobalAlloc(GHND, size);
    BYTE* data = *block ? static_cast<BYTE*>(GlobalLock(*block)) : nullptr;
    if (!data && *block) {
        GlobalFree(*block);
        *block = nullptr;
    }
    return data;
}

void FreeBlock(HGLOBAL* block) {
    if (*block) {
        GlobalUnlock(*block);
        GlobalFree(*block);
        *block = nullptr;
    }
}

}  // namespace

LONG mImageAVI::ReadHeader() {
    if (!OpenRiff(kFormAvi) || !FindList(kListHeaders) || !ReadMainHeader()) {
        return 0;
    }
    const DWORD streams = MainField(kMainStreams);
    for (DWORD i = 0; i < streams; ++i) {
        if (!ReadStreamList(i)) {
            return 0;
        }
    }
    LeaveList();  // "hdrl"
    if (!decompressor) {
        return 0;  // no video stream: nothing to show
    }
    if (streamInfo->itemCount == 0) {
        streamInfo->kind = kKindNone;
    }
    if (!FindMovieAndIndex()) {
        return 0;
    }
    // A file written as a stream leaves the count at 0 in its header: the movie tells it.
    if (imageInfo->frameCount == 0) {
        imageInfo->frameCount = CountVideoChunks();
    }
    imageInfo->format = kFormatAVI;
    Seek(LONG(moviStart), 0);
    return 1;
}

bool mImageAVI::ReadMainHeader() {
    if (!FindChunk(kChunkMainHeader)) {
        return false;
    }
    std::memset(mainHeader, 0, sizeof mainHeader);
    Read(mainHeader, kMainHeaderSize);
    imageInfo->frameCount = LONG(MainField(kMainTotalFrames));
    imageInfo->sourceWidth = frameInfo->width = LONG(MainField(kMainWidth));
    imageInfo->sourceHeight = frameInfo->height = LONG(MainField(kMainHeight));
    imageInfo->kindCode = 0;
    imageInfo->dataSize = limits[0];
    frameInfo->delay = LONG(MainField(kMainMicrosPerFrame) / 1000);
    frameInfo->current = 0;
    frameInfo->changed = RECT{0, 0, frameInfo->width, frameInfo->height};
    frameInfo->keyColor = 0;
    streamInfo->itemCount = 0;
    decodedFrame = -1;  // frameSurface is made anew
    LeaveChunk();
    return true;
}

bool mImageAVI::ReadStreamList(DWORD index) {
    BYTE header[kStreamHeaderSize] = {};
    if (!FindList(kListStream) || !FindChunk(kChunkStreamHeader)) {
        return false;
    }
    Read(header, kStreamHeaderSize);
    LeaveChunk();
    if (!FindChunk(kChunkStreamFormat)) {
        return false;
    }
    // What the chunk holds within its container (the size field of a damaged one says more).
    const DWORD formatEnd = chunkEnd;
    const DWORD formatSize =
        std::min<DWORD>(chunkSize, DWORD(std::max<LONG>(LONG(formatEnd) - CursorPosition(), 0)));
    const DWORD type = Le32(header + kStreamType);
    const DWORD priority = Le16(header + kStreamPriority);
    if (type == kStreamVideo && (priority >= videoPriority || index == videoStream)) {
        if (!TakeVideoStream(index, header, formatSize)) {
            return false;
        }
    } else if (type == kStreamAudio) {
        streamInfo->itemCount += 1;
        if (priority >= audioPriority || index == audioStream) {
            TakeAudioStream(index, header, formatSize);
        }
    }
    chunkEnd = formatEnd;  // the sound part's format reading may have moved it
    LeaveChunk();
    LeaveList();  // "strl"
    return true;
}

bool mImageAVI::TakeVideoStream(DWORD index, const BYTE* header, DWORD formatSize) {
    // The stream chosen before keeps the priority it was chosen with.
    videoPriority = index == videoStream
                        ? std::max<DWORD>(videoPriority, Le16(header + kStreamPriority))
                        : Le16(header + kStreamPriority);
    videoStream = index;
    // The block always holds a whole header and 256 colours, zero beyond what the file gives,
    // so a short "strf" cannot make the decompressor read past it.
    FreeBlock(&formatBlock);
    videoFormat = reinterpret_cast<BITMAPINFO*>(NewBlock(kFormatBlockSize, &formatBlock));
    if (!videoFormat) {
        Error(kClassImageAVI, kErrOutOfMemory);
        return false;
    }
    Read(videoFormat, LONG(std::min(formatSize, kFormatBlockSize)));
    videoChunkPrefix = StreamDigits(index);

    if (!ReserveFrameData(Le32(header + kStreamSuggestedBuffer))) {
        return false;
    }
    // Files that leave the main header's size at 0 give it in the format.
    if (frameInfo->width <= 0 || frameInfo->height <= 0) {
        imageInfo->sourceWidth = frameInfo->width = videoFormat->bmiHeader.biWidth;
        const LONG height = videoFormat->bmiHeader.biHeight;
        imageInfo->sourceHeight = frameInfo->height = height == INT32_MIN ? 0 : std::abs(height);
        frameInfo->changed = RECT{0, 0, frameInfo->width, frameInfo->height};
    }
    if (!frameSurface.Allocate(frameInfo->width, frameInfo->height, 8)) {
        return false;  // frameSurface has reported it
    }
    if (!OpenDecompressor(Le32(header + kStreamHandler))) {
        return false;
    }
    frameInfo->colors = frameSurface.info->colors;
    frameInfo->colorsChanged = frameInfo->remap ? 0 : 1;
    frameInfo->bitsPerPixel = frameSurface.info->bitsPerPixel;
    frameInfo->planes = frameSurface.info->planes;
    return true;
}

// The compressed-frame buffer at the stream's suggested size. No chunk can be larger than the
// file: a larger suggestion (a damaged header) is passed over, and the buffer is then sized by
// the first frame. False after "Out of memory".
bool mImageAVI::ReserveFrameData(DWORD suggested) {
    if (suggested == 0 || suggested > DWORD(std::max<LONG>(state->size, 0))) {
        return true;
    }
    FreeBlock(&frameDataBlock);
    frameDataSize = 0;
    frameData = NewBlock(suggested, &frameDataBlock);
    if (!frameData) {
        Error(kClassImageAVI, kErrOutOfMemory);
        return false;
    }
    frameDataSize = suggested;
    return true;
}

bool mImageAVI::OpenDecompressor(DWORD handler) {
    CloseDecompressor();
    if (handler == kHandlerRle) {
        handler = kHandlerMrle;
    }
    decompressor = ICOpen(ICTYPE_VIDEO, handler, ICMODE_FASTDECOMPRESS);
    if (!decompressor) {
        return false;
    }
    const auto input = reinterpret_cast<DWORD_PTR>(videoFormat);
    const auto output = reinterpret_cast<DWORD_PTR>(frameSurface.info->header);
    if (ICSendMessage(decompressor, ICM_DECOMPRESS_BEGIN, input, output) != ICERR_OK) {
        ICClose(decompressor);
        decompressor = nullptr;
        return false;
    }
    ICSendMessage(decompressor, ICM_DECOMPRESS_GET_PALETTE, input, output);
    // The decompressor wrote the table directly; storing it again marks the change.
    RGBQUAD colors[256];
    std::memcpy(colors, frameSurface.info->colors, sizeof colors);
    frameSurface.SetColors(colors, 0, 256);
    return true;
}

void mImageAVI::CloseDecompressor() {
    if (decompressor) {
        ICSendMessage(decompressor, ICM_DECOMPRESS_END, 0, 0);
        ICClose(decompressor);
        decompressor = nullptr;
    }
}

void mImageAVI::TakeAudioStream(DWORD index, const BYTE* header, DWORD formatSize) {
    // The stream chosen before (by SetPosition too) keeps the priority it was chosen with.
    audioPriority = index == audioStream
                        ? std::max<DWORD>(audioPriority, Le16(header + kStreamPriority))
                        : Le16(header + kStreamPriority);
    audioStream = index;
    audioChunkId = StreamDigits(index) | kSuffixWave << 16;
    if (!ReadStreamHeader(LONG(formatSize))) {
        streamInfo->kind = kKindNone;  // a format the sound part cannot play: no sound at all
        return;
    }
    // The stream counts sample frames; a unit is one sample of one channel.
    const uint64_t units = uint64_t(Le32(header + kStreamLength)) * streamFormat->channels;
    streamFormat->lengthUnits = DWORD(std::min<uint64_t>(units, 0xFFFFFFFFu));
    // Past 32 bits the conversions would wrap (a stream written without its end claims 2^30
    // samples): the lengths are then worked out in 64 bits, held at all bits set.
    const uint64_t unitsPerSecond = uint64_t(streamFormat->rate) * streamFormat->channels;
    streamFormat->lengthTime =
        units * 1000 <= 0xFFFFFFFFu ? UnitsToTime(streamFormat->lengthUnits)
        : unitsPerSecond == 0
            ? 0
            : DWORD(std::min<uint64_t>(units * 1000 / unitsPerSecond, 0xFFFFFFFFu));
    const uint64_t scaled = units * streamFormat->bits + 7;
    streamFormat->lengthBytes = scaled <= 0xFFFFFFFFu
                                    ? UnitsToBytes(streamFormat->lengthUnits)
                                    : DWORD(std::min<uint64_t>(scaled / 8, 0xFFFFFFFFu));
    SetUnits(kUnitsMilliseconds);
    SetBuffering(MainField(kMainMicrosPerFrame) / 1000 + 10,
                 LONG(Le32(header + kStreamInitialFrames) + 2));
    // A buffer takes a whole audio chunk (the stream's suggested size), so that chunks longer
    // than one frame's time do not each fill two buffers of the short ring and crowd out the
    // next.
    const DWORD suggested = Le32(header + kStreamSuggestedBuffer);
    if (suggested > bufferBytes && suggested <= kLargestAudioBuffer) {
        bufferBytes = (suggested + 3) & ~DWORD(3);
    }
}

bool mImageAVI::FindMovieAndIndex() {
    if (!FindList(kListMovie)) {
        return false;
    }
    moviStart = DWORD(CursorPosition());
    indexStart = 0;
    LeaveList();
    if (MainField(kMainFlags) & kMainHasIndex) {
        if (FindChunk(kChunkIndex)) {
            indexStart = DWORD(CursorPosition());
        } else {
            const DWORD flags = MainField(kMainFlags) & ~kMainHasIndex;
            std::memcpy(mainHeader + kMainFlags, &flags, sizeof flags);
        }
    }
    return true;
}
