// DrawFrame: each screen column of the wheel is split into segments at the run boundaries of
// its near-side picture column (and of its far-side column where the near side is
// transparent), and each segment is one vertical fill straight into video memory.
#include "wheelview/core/wheel.h"

namespace {

// A picture column walked run by run; end is the row after the current run.
struct RunCursor {
    const Run* run;
    int32_t end;
};

// Steps past the current run unless it is the list's last. Whether it moved.
inline bool StepPast(RunCursor& cursor) {
    if (!cursor.run->next) {
        return false;
    }
    cursor.run = cursor.run->next;
    cursor.end += cursor.run->length;
    return true;
}

// Writes colour into rows top to end - 1 of one screen column, from the bottom row up; rows
// below the screen are not written.
inline void FillSegment(uint8_t DOS_FAR* column, int32_t top, int32_t end, uint8_t colour) {
    int32_t last = end - 1 < kScreenHeight - 1 ? end - 1 : kScreenHeight - 1;
    if (top > last) {
        return;
    }
    uint8_t DOS_FAR* pixel = column + last * kScreenWidth;
    for (int32_t rows = last - top + 1; rows > 0; --rows) {
        *pixel = colour;
        pixel -= kScreenWidth;
    }
}

// One screen column from the runs of its near (front) and far (back) picture columns, each
// segment shaded by its side. The picture goes on below the screen, but nothing there shows,
// so the walk ends at the screen's last row. A picture column that ends above it leaves the
// rest of the screen column black.
void DrawColumn(uint8_t DOS_FAR* column, const Run* frontRun, const Run* backRun, int frontShade,
                int backShade) {
    if (!frontRun || !backRun) {
        FillSegment(column, 0, kScreenHeight, 0);  // no picture loaded
        return;
    }
    RunCursor front = {frontRun, frontRun->length};
    RunCursor back = {backRun, backRun->length};
    int32_t top = 0;
    while (top < kScreenHeight) {
        uint8_t colour;
        int32_t end;
        bool moved = false;
        if (front.run->colour != 0) {
            // The near side hides the far side: back boundaries inside the run do not split it.
            colour = uint8_t(front.run->colour + frontShade);
            end = front.end;
            while (back.end <= front.end && StepPast(back)) {
                moved = true;
            }
            moved |= StepPast(front);
        } else {
            colour = back.run->colour;
            if (colour != 0) {
                colour = uint8_t(colour + backShade);
            }
            if (back.end < front.end) {
                end = back.end;
                moved = StepPast(back);
            } else {
                end = front.end;
                moved = StepPast(front);
                if (back.end == end) {
                    moved |= StepPast(back);
                }
            }
        }
        if (end > top) {
            FillSegment(column, top, end, colour);
            top = end;
        } else if (!moved) {
            break;  // both lists are spent: the segment makes no progress
        }
    }
    FillSegment(column, top, kScreenHeight, 0);
}

}  // namespace

void DrawFrame(Wheel& wheel, uint8_t DOS_FAR* screen) {
    int offset = RotationOffset(wheel);
    for (int x = kWheelLeft; x <= kWheelRight; ++x) {
        int k = x - kWheelLeft;
        int back = wheel.backColumn[k] + offset;
        int front = wheel.frontColumn[k] + offset;
        if (back > kPictureColumns - 1) {
            back -= kPictureColumns;
        }
        if (front > kPictureColumns - 1) {
            front -= kPictureColumns;
        }
        int distance = x < kWheelAxis ? kWheelAxis - x : x - kWheelAxis;
        int backShade = distance / 5;  // darkest in the middle of the far side
        DrawColumn(screen + x, wheel.columns[front], wheel.columns[back],
                   kRampShades - 1 - backShade, backShade);
    }
    AdvanceAngle(wheel);
}
