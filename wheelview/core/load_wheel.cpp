// LoadWheel and FreeWheel: the picture file's runs, read through a small buffer, into run lists
// that live in blocks of memory from DOS.
#include "wheelview/core/wheel.h"

struct RunBlock {
    RunBlock* next;
    uint16_t used;
    Run runs[500];
};

namespace {

constexpr uint16_t kRunsPerBlock = sizeof(RunBlock::runs) / sizeof(Run);
constexpr uint16_t kReadBufferBytes = 512;

// The file, read a buffer at a time; the data ends at the end of the file or at a read error.
struct FileReader {
    int handle;
    uint16_t count;
    uint16_t position;
    uint8_t buffer[kReadBufferBytes];
};

bool ReadByte(FileReader& reader, uint8_t& byte) {
    if (reader.position == reader.count) {
        if (reader.handle < 0) {
            return false;
        }
        int got = DosReadFile(reader.handle, reader.buffer, kReadBufferBytes);
        if (got <= 0) {
            reader.handle = -1;  // nothing more is read once the data has ended
            return false;
        }
        reader.count = uint16_t(got);
        reader.position = 0;
    }
    byte = reader.buffer[reader.position++];
    return true;
}

// A column being built: where its next run goes and how much of the cut is still to take.
struct ColumnBuilder {
    Run** tail;
    int32_t total;  // rows as stored in the file, cut rows included
    int32_t cut;
};

Run* NewRun(Wheel& wheel) {
    RunBlock* block = wheel.blocks;
    if (!block || block->used == kRunsPerBlock) {
        block = static_cast<RunBlock*>(DosAllocate(sizeof(RunBlock)));
        if (!block) {
            return nullptr;
        }
        block->next = wheel.blocks;
        block->used = 0;
        wheel.blocks = block;
    }
    return &block->runs[block->used++];
}

// Adds rows of one colour to the column; the rows still owed to the cut go first, and a run
// left with no rows is not kept. False when memory runs out.
bool AddRun(Wheel& wheel, ColumnBuilder& column, uint8_t colour, uint16_t length) {
    column.total += length;
    int32_t kept = length;
    if (column.cut > 0) {
        int32_t taken = kept < column.cut ? kept : column.cut;
        kept -= taken;
        column.cut -= taken;
    }
    if (kept == 0) {
        return true;
    }
    Run* run = NewRun(wheel);
    if (!run) {
        return false;
    }
    run->next = nullptr;
    run->length = uint16_t(kept);
    run->colour = colour;
    *column.tail = run;
    column.tail = &run->next;
    return true;
}

// The palette colour of a colour code; codes outside 1 to 7 are transparent.
uint8_t CodeColour(uint8_t code) {
    return code >= 1 && code <= kRamps ? uint8_t(code * kRampShades - (kRampShades - 1)) : 0;
}

// Reads one column; when the data ends, its remaining rows are transparent.
bool ReadColumn(Wheel& wheel, FileReader& reader, Run** first) {
    ColumnBuilder column = {first, 0, kCutRows};
    *first = nullptr;
    while (column.total < kPictureRows) {
        uint8_t code, high, low;
        if (!ReadByte(reader, code) || !ReadByte(reader, high) || !ReadByte(reader, low)) {
            return AddRun(wheel, column, 0, uint16_t(kPictureRows - column.total));
        }
        if (!AddRun(wheel, column, CodeColour(code), uint16_t(high << 8 | low))) {
            return false;
        }
    }
    return true;
}

}  // namespace

LoadResult LoadWheel(Wheel& wheel, const char* name) {
    wheel.blocks = nullptr;
    for (Run*& column : wheel.columns) {
        column = nullptr;
    }
    FileReader reader;
    reader.handle = DosOpenFile(name);
    if (reader.handle < 0) {
        return kLoadNotFound;
    }
    int handle = reader.handle;
    reader.count = 0;
    reader.position = 0;
    bool stored = true;
    for (int c = 0; c < kPictureColumns && stored; ++c) {
        stored = ReadColumn(wheel, reader, &wheel.columns[c]);
    }
    DosCloseFile(handle);
    if (!stored) {
        FreeWheel(wheel);
        return kLoadNoMemory;
    }
    return kLoadDone;
}

void FreeWheel(Wheel& wheel) {
    while (wheel.blocks) {
        RunBlock* next = wheel.blocks->next;
        DosFree(wheel.blocks);
        wheel.blocks = next;
    }
    for (Run*& column : wheel.columns) {
        column = nullptr;
    }
}
