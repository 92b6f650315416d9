// LoadWheel and FreeWheel: the picture file's runs, read through a small buffer, into run lists
// that live in blocks of far memory from DOS.
#include "wheelview/core/wheel.h"

// A block of runs; the blocks are chained newest first from wheel.blocks.
struct RunBlock {
    Far<RunBlock> next;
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

// Where new runs go: the newest block and how many of its runs are taken.
struct RunStore {
    Far<RunBlock> block;
    uint16_t used;
};

// A column being built: its last run so far (kept here until the next one is linked to it) and
// how much of the cut is still to take.
struct ColumnBuilder {
    Far<Run>* first;
    Far<Run> lastAt;
    Run last;
    int32_t total;  // rows as stored in the file, cut rows included
    int32_t cut;
};

Far<Run> NewRun(Wheel& wheel, RunStore& store) {
    if (!store.block || store.used == kRunsPerBlock) {
        Far<RunBlock> block = FarAt<RunBlock>(DosAllocate(sizeof(RunBlock)), 0);
        if (!block) {
            return Far<Run>{};
        }
        FarStore(FarAt<Far<RunBlock>>(block, 0), wheel.blocks);
        wheel.blocks = block;
        store.block = block;
        store.used = 0;
    }
    Far<Run> run = FarAt<Run>(store.block, offsetof(RunBlock, runs) + store.used * sizeof(Run));
    ++store.used;
    return run;
}

// Adds rows of one colour to the column; the rows still owed to the cut go first, and a run
// left with no rows is not kept. False when memory runs out.
bool AddRun(Wheel& wheel, RunStore& store, ColumnBuilder& column, uint8_t colour, uint16_t length) {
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
    Far<Run> at = NewRun(wheel, store);
    if (!at) {
        return false;
    }
    Run run;
    run.next = Far<Run>{};
    run.length = uint16_t(kept);
    run.colour = colour;
    FarStore(at, run);
    if (column.lastAt) {
        column.last.next = at;
        FarStore(column.lastAt, column.last);
    } else {
        *column.first = at;
    }
    column.lastAt = at;
    column.last = run;
    return true;
}

// The palette colour of a colour code; codes outside 1 to 7 are transparent.
uint8_t CodeColour(uint8_t code) {
    return code >= 1 && code <= kRamps ? uint8_t(code * kRampShades - (kRampShades - 1)) : 0;
}

// Reads one column; when the data ends, its remaining rows are transparent.
bool ReadColumn(Wheel& wheel, RunStore& store, FileReader& reader, Far<Run>* first) {
    ColumnBuilder column = {first, Far<Run>{}, Run{}, 0, kCutRows};
    *first = Far<Run>{};
    while (column.total < kPictureRows) {
        uint8_t code, high, low;
        if (!ReadByte(reader, code) || !ReadByte(reader, high) || !ReadByte(reader, low)) {
            return AddRun(wheel, store, column, 0, uint16_t(kPictureRows - column.total));
        }
        if (!AddRun(wheel, store, column, CodeColour(code), uint16_t(high << 8 | low))) {
            return false;
        }
    }
    return true;
}

}  // namespace

LoadResult LoadWheel(Wheel& wheel, const char* name) {
    wheel.blocks = Far<RunBlock>{};
    for (Far<RowWord>& band : wheel.bands) {
        band = Far<RowWord>{};
    }
    for (Far<Run>& column : wheel.columns) {
        column = Far<Run>{};
    }
    FileReader reader;
    reader.handle = DosOpenFile(name);
    if (reader.handle < 0) {
        return kLoadNotFound;
    }
    int handle = reader.handle;
    reader.count = 0;
    reader.position = 0;
    RunStore store = {Far<RunBlock>{}, 0};
    bool stored = true;
    for (int c = 0; c < kPictureColumns && stored; ++c) {
        stored = ReadColumn(wheel, store, reader, &wheel.columns[c]);
    }
    DosCloseFile(handle);
    if (!stored || !BuildColumnImages(wheel)) {
        FreeWheel(wheel);
        return kLoadNoMemory;
    }
    return kLoadDone;
}

void FreeWheel(Wheel& wheel) {
    while (wheel.blocks) {
        Far<RunBlock> next = FarLoad(FarAt<Far<RunBlock>>(wheel.blocks, 0));
        DosFree(FarAt<void>(wheel.blocks, 0));
        wheel.blocks = next;
    }
    for (Far<RowWord>& band : wheel.bands) {
        DosFree(FarAt<void>(band, 0));
        band = Far<RowWord>{};
    }
    for (Far<Run>& column : wheel.columns) {
        column = Far<Run>{};
    }
}
