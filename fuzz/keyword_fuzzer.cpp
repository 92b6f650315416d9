// The keyword reader over a text of sprite scripts and descriptors, from a memory block (the
// reader writes its terminators into the text, so the input is copied first) or from a file
// read through a small window (inputs of odd size).
#include <cstdint>
#include <vector>

#include "engine/file/file.h"
#include "fuzz/fuzz_support.h"

namespace {

const char* const kKeywords[] = {"NOP",   "LABEL", ":",        "FRAME", "ADVANCEFRAME", "DELAY",
                                 "SPEED", "PAUSE", "POSX",     "POSY",  "MOVEX",        "MOVEY",
                                 "HIDE",  "SHOW",  "WAVEFILE", "SOUND", "GOTO",         "IF",
                                 "IFNOT", "END",   ""};

void ReadAll(mFile& file) {
    for (int i = 0; i < 4096 && file.ReadKeyword(kKeywords) >= 0; ++i) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureHost();
    fuzz::NoBlocksLeft check;
    mFile file;
    if (size % 2 == 0) {
        std::vector<uint8_t> text(data, data + size);
        file.OpenMemory(text.data(), LONG(text.size()));
        ReadAll(file);
        file.Close();
    } else {
        fuzz::InputFile input(data, size);
        file.SetBufferSizes(256, 96);
        if (file.Open(input.Path().c_str(), 0) == 1) {
            ReadAll(file);
        }
        file.Close();
    }
    fuzz::ForgetRecords();
    return 0;
}
