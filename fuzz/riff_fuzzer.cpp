// The file layer's RIFF navigation as the AVI and WAV readers use it: the form, then a walk of
// finds, steps, entries and exits whose order and names come from the input's last bytes.
#include <cstdint>
#include <cstring>

#include "engine/file/file.h"
#include "fuzz/fuzz_support.h"

namespace {

const DWORD kNames[] = {
    FourCC("hdrl"), FourCC("strl"), FourCC("movi"), FourCC("rec "), FourCC("avih"), FourCC("strh"),
    FourCC("strf"), FourCC("idx1"), FourCC("fmt "), FourCC("data"), FourCC("JUNK"), FourCC("LIST"),
    FourCC("00dc"), FourCC("01wb"), FourCC("INFO"), FourCC("nest"),
};

void Walk(mFile& file, fuzz::Tail& tail, DWORD form) {
    if (file.OpenRiff(form) != 1) {
        return;
    }
    for (int step = 0; step < 64; ++step) {
        const uint8_t op = tail.Byte();
        const DWORD name = kNames[op >> 4];
        switch (op & 7) {
            case 0:
            case 1:
                file.FindChunk(name);
                break;
            case 2:
                file.FindList(name);
                break;
            case 3:
                file.NextChunk();
                break;
            case 4:
                file.LeaveList();
                break;
            case 5:
                file.LeaveChunk();
                break;
            default: {
                BYTE bytes[64];
                file.Read(bytes, op >> 2);
                break;
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureHost();
    fuzz::NoBlocksLeft check;
    fuzz::Tail tail(data, size);
    DWORD form = FourCC("AVI ");
    if (size >= 12) {
        std::memcpy(&form, data + 8, 4);  // the form the file claims, so that the walk starts
    }
    mFile file;
    if (size % 2 == 0) {
        file.OpenMemory(data, LONG(size));
        Walk(file, tail, form);
    } else {
        fuzz::InputFile input(data, size);
        file.SetBufferSizes(64 << (tail.Byte() % 6), 16);
        if (file.Open(input.Path().c_str(), 0) == 1) {
            Walk(file, tail, form);
        }
    }
    file.Close();
    fuzz::ForgetRecords();
    return 0;
}
