// Error numbers: the index of each message in the error-message table.
#pragma once

#include <windows.h>

enum ErrorId : DWORD {
    kErrNone = 0,  // empty message: a report shows its detail alone
    kErrOutOfMemory = 1,
    kErrMemLock = 2,
    kErrNoWinG = 3,
    kErrNoDC = 4,
    kErrFileOpen = 5,
    kErrFileRead = 6,
    kErrFileWrite = 7,
    kErrFileSeek = 8,
    kErrFileType = 9,
    kErrFileNotClosed = 10,
    kErrBitmap = 11,
    kErrBadFrameHeader = 12,
    kErrBadChunkType = 13,
    kErrNotImplemented = 14,
    kErrNotTested = 15,
    kErrBadRectangle = 16,
    kErrStillInUse = 17,
    kErrLabelMissing = 18,
    kErrMissingParameter = 19,
    kErrValueOutOfRange = 20,
    kErrBadProgInst = 21,
    kErrCount = 22,  // this number and above give "Unknown Error"
};
