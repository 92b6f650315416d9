// mImage: the base of timed media. It describes a stream (kind, device, volume, position) and
// its format (rate, sample size, channels, length) and offers play control and conversions
// between milliseconds, units and bytes. Sound implements the play control; image codecs keep
// the defaults. Reports go out under class 4.
#pragma once

#include "engine/image/stream_info.h"
#include "engine/object/object.h"

class mImage : public virtual mObject {
public:
    // Clears both records, then current = -1 and the format 1 unit/s, 8 bits, 1 channel.
    mImage();
    mImage(const mImage&) = delete;
    mImage& operator=(const mImage&) = delete;

    // The virtual operations keep this slot order (0 to 19).
    ~mImage() override;
    virtual LONG ReadStreamHeader(LONG sizeHint);  // 0
    virtual LONG WriteStreamHeader(LONG value);    // 0
    // origin 0 sets, 1 moves forward, 2 counts back from the end.
    virtual LONG SeekStream(LONG amount, LONG origin);  // 0
    // amount 0 plays all; repeat 0 loops endlessly, 1 plays once.
    virtual LONG Play(LONG amount, LONG repeat);                // 0
    virtual LONG Pause();                                       // 0
    virtual LONG Stop();                                        // 0
    virtual LONG SetVolume(DWORD left, DWORD right);            // 0
    virtual LONG ReadStream(void* buffer, LONG amount);         // 0
    virtual LONG WriteStream(const void* buffer, LONG amount);  // 1
    // Makes index current when it lies below itemCount (compared unsigned) and returns it;
    // otherwise returns current unchanged.
    virtual LONG SetPosition(LONG index);
    virtual DWORD SetUnits(DWORD code);  // units = code; returns it

    // Conversions in unsigned 32-bit arithmetic with truncating division. They call each other
    // through the virtual table, so a stream that overrides one changes the composed ones too.
    // A rate, channel count or sample size of 0 gives 0 instead of dividing by it.
    virtual DWORD TimeToUnits(DWORD ms, DWORD seconds, DWORD minutes);
    virtual DWORD TimeToBytes(DWORD ms, DWORD seconds, DWORD minutes);
    virtual DWORD UnitsToTime(DWORD units);
    virtual DWORD UnitsToBytes(DWORD units);
    virtual DWORD BytesToTime(DWORD bytes);
    virtual DWORD BytesToUnits(DWORD bytes);
    // An amount in the current units to bytes, and back.
    virtual DWORD ToBytes(DWORD amount);
    virtual DWORD FromBytes(DWORD bytes);

    StreamInfo* streamInfo;      // points at ownStreamInfo
    StreamFormat* streamFormat;  // points at ownStreamFormat
    StreamInfo ownStreamInfo{};
    StreamFormat ownStreamFormat{};
};
