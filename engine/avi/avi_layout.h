// The parts of the AVI file layout the codec reads: four-character codes, field offsets of the
// main header ("avih") and the stream header ("strh"), index entries and palette changes.
#pragma once

#include <cstdint>

#include "engine/file/file.h"
#include "engine/object/byte_order.h"

namespace avi {

constexpr DWORD kFormAvi = FourCC("AVI ");
constexpr DWORD kListHeaders = FourCC("hdrl");
constexpr DWORD kListStream = FourCC("strl");
constexpr DWORD kListMovie = FourCC("movi");
constexpr DWORD kListRecord = FourCC("rec ");
constexpr DWORD kChunkList = FourCC("LIST");
constexpr DWORD kChunkMainHeader = FourCC("avih");
constexpr DWORD kChunkStreamHeader = FourCC("strh");
constexpr DWORD kChunkStreamFormat = FourCC("strf");
constexpr DWORD kChunkIndex = FourCC("idx1");
constexpr DWORD kStreamVideo = FourCC("vids");
constexpr DWORD kStreamAudio = FourCC("auds");
constexpr DWORD kHandlerRle = FourCC("RLE ");
constexpr DWORD kHandlerMrle = FourCC("MRLE");
constexpr DWORD kKindNone = FourCC("NONE");
// The two letters after a stream's digits.
constexpr DWORD kSuffixWave = DWORD('w') | DWORD('b') << 8;
constexpr DWORD kSuffixPaletteChange = DWORD('p') | DWORD('c') << 8;

constexpr LONG kMainHeaderSize = 56;
constexpr LONG kStreamHeaderSize = 64;
constexpr DWORD kFormatBlockSize = 1064;  // a 40-byte BITMAPINFOHEADER and 256 colours
constexpr LONG kIndexEntrySize = 16;
constexpr LONG kChunkHeaderSize = 8;
constexpr LONG kPriorityChosen = 99;
constexpr DWORD kLargestAudioBuffer = 1u
                                      << 20;  // a larger suggested size is not believed  //
                                              // SetPosition's choice outranks the file's priorities

// MainAVIHeader fields.
constexpr int kMainMicrosPerFrame = 0;
constexpr int kMainFlags = 12;
constexpr int kMainTotalFrames = 16;
constexpr int kMainStreams = 24;
constexpr int kMainWidth = 32;
constexpr int kMainHeight = 36;
constexpr DWORD kMainHasIndex = 0x10;

// AVIStreamHeader fields.
constexpr int kStreamType = 0;
constexpr int kStreamHandler = 4;
constexpr int kStreamPriority = 12;  // 16-bit
constexpr int kStreamInitialFrames = 16;
constexpr int kStreamLength = 32;
constexpr int kStreamSuggestedBuffer = 36;

// Index entries: chunk id, flags, offset, length.
constexpr int kEntryFlags = 4;
constexpr int kEntryOffset = 8;
constexpr DWORD kEntryKeyFrame = 0x10;

// Palette changes: first entry, count (0 for 256), 16-bit flags, then red, green, blue, flags.
constexpr LONG kPaletteChangeHeader = 4;

// A stream's number as the two decimal digits that begin its chunk ids (low 16 bits).
inline DWORD StreamDigits(DWORD stream) {
    stream %= 100;
    return DWORD('0' + stream / 10) | DWORD('0' + stream % 10) << 8;
}

}  // namespace avi
