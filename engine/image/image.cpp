// mImage: the base behaviour of every media slot and the unit conversions.
#include "engine/image/image.h"

// Holds the neutral behaviour a stream falls back on: the transfer and playback calls do nothing
// and return 0, except WriteStream, which returns 1. Position and unit code live in the record
// behind streamInfo. The conversions read streamFormat and use units as the middle step between
// time and bytes, and ToBytes and FromBytes pick the conversion by the current unit code.
mImage::mImage() : streamInfo(&ownStreamInfo), streamFormat(&ownStreamFormat) {
    ownStreamInfo.current = -1;
    ownStreamFormat.rate = 1;
    ownStreamFormat.bits = 8;
    ownStreamFormat.channels = 1;
}

mImage::~mImage() = default;

LONG mImage::ReadStreamHeader(LONG) {
    return 0;
}
LONG mImage::WriteStreamHeader(LONG) {
    return 0;
}
LONG mImage::SeekStream(LONG, LONG) {
    return 0;
}
LONG mImage::Play(LONG, LONG) {
    return 0;
}
LONG mImage::Pause() {
    return 0;
}
LONG mImage::Stop() {
    return 0;
}
LONG mImage::SetVolume(DWORD, DWORD) {
    return 0;
}
LONG mImage::ReadStream(void*, LONG) {
    return 0;
}
LONG mImage::WriteStream(const void*, LONG) {
    return 1;
}

LONG mImage::SetPosition(LONG index) {
    // The cast turns a negative index into a huge value, so it is refused, as is every index while
    // itemCount is 0.
    if (DWORD(index) < streamInfo->itemCount) {
        streamInfo->current = index;
        return index;
    }
    return streamInfo->current;
}

DWORD mImage::SetUnits(DWORD code) {
    streamInfo->units = code;
    return code;
}

DWORD mImage::TimeToUnits(DWORD ms, DWORD seconds, DWORD minutes) {
    const DWORD total = ms + 1000u * seconds + 60000u * minutes;
    // Rounds up per channel before multiplying, so the result is a whole multiple of channels: 1
    // ms at rate 22050 with 2 channels gives 23 * 2 = 46.
    return (total * streamFormat->rate + 999u) / 1000u * streamFormat->channels;
}

DWORD mImage::TimeToBytes(DWORD ms, DWORD seconds, DWORD minutes) {
    return UnitsToBytes(TimeToUnits(ms, seconds, minutes));
}

DWORD mImage::UnitsToTime(DWORD units) {
    if (streamFormat->rate == 0 || streamFormat->channels == 0) {
        return 0;
    }
    return units * 1000u / streamFormat->rate / streamFormat->channels;
}

DWORD mImage::UnitsToBytes(DWORD units) {
    return (units * streamFormat->bits + 7u) / 8u;
}

DWORD mImage::BytesToTime(DWORD bytes) {
    return UnitsToTime(BytesToUnits(bytes));
}

DWORD mImage::BytesToUnits(DWORD bytes) {
    if (streamFormat->bits == 0) {
        return 0;
    }
    // Rounds up, so a round trip can grow: at 4 bits, 3 units take 2 bytes, which convert back to
    // 4 units.
    return (bytes * 8u + streamFormat->bits - 1u) / streamFormat->bits;
}

DWORD mImage::ToBytes(DWORD amount) {
    switch (streamInfo->units) {
        case kUnitsMilliseconds:
            return TimeToBytes(amount, 0, 0);
        case kUnitsUnits:
            return UnitsToBytes(amount);
        default:
            return amount;
    }
}

DWORD mImage::FromBytes(DWORD bytes) {
    switch (streamInfo->units) {
        case kUnitsMilliseconds:
            return BytesToTime(bytes);
        case kUnitsUnits:
            return BytesToUnits(bytes);
        default:
            return bytes;
    }
}
