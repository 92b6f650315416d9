// StreamInfo and StreamFormat: the public records of every timed media object (mImage). Other
// classes read them through mImage's `streamInfo` and `streamFormat` pointers.
#pragma once

#include <windows.h>

// StreamInfo::units: the unit of positions and amounts.
enum StreamUnits : DWORD {
    kUnitsMilliseconds = 0,
    kUnitsUnits = 1,  // one sample of one channel
    kUnitsBytes = 2,
};

// StreamInfo::capabilities bits.
enum StreamCapability : DWORD {
    kCanSetVolume = 1u << 0,
    kCanSetStereoVolume = 1u << 1,  // left and right separately
};

struct StreamInfo {
    DWORD kind;               // four-character tag of the stream kind ("WAVE"), 0 when none
    DWORD deviceCount;        // output devices found
    DWORD deviceId;           // output device in use
    DWORD preferredRate;      // best output rate the device supports
    DWORD preferredBits;      // best sample size the device supports
    DWORD preferredChannels;  // best channel count the device supports
    DWORD itemCount;          // positions SetPosition accepts (0 for images)
    WORD volumeLeft;          // the two volumes share one 32-bit field, left in the low half
    WORD volumeRight;
    DWORD units;           // StreamUnits
    DWORD capabilities;    // StreamCapability bits
    LONG current;          // current position index, -1 when none
    DWORD streamPosition;  // position within the stream in bytes
    DWORD playing;         // kept for the stream classes; 0 otherwise
    DWORD paused;          // kept for the stream classes; 0 otherwise
};

struct StreamFormat {
    DWORD rate;  // units per second per channel
    DWORD bits;  // bits per unit
    DWORD channels;
    DWORD lengthUnits;
    DWORD lengthBytes;
    DWORD lengthTime;  // milliseconds
};
