// Little-endian fields of the file formats the engine reads.
#pragma once

#include "platform/windows.h"

inline WORD Le16(const BYTE* p) {
    return WORD(p[0] | p[1] << 8);
}

inline DWORD Le32(const BYTE* p) {
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}
