// The generated picture and its encoding.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "wheelview/picture/wheel_art.h"
#include "wheelview/picture/wheel_picture.h"

namespace {

// Paints the wheel's picture, decodes its bytes with a separate reader and compares each run with
// the grid, using one cursor for all columns because a column's end is marked only by its lengths
// reaching 480.
TEST(WheelPictureTest, EncodesEachColumnAsRunsOf480Rows) {
    WheelPicture picture;
    PaintWheelArt(picture);
    std::vector<uint8_t> bytes = picture.Encode();
    ASSERT_EQ(bytes.size() % 3, 0u);
    size_t at = 0;
    std::set<int> codesShown;
    for (int column = 0; column < WheelPicture::kColumns; ++column) {
        SCOPED_TRACE(column);
        int rows = 0;
        bool first = true;
        while (rows < WheelPicture::kRows) {
            ASSERT_LT(at + 2, bytes.size());
            int code = bytes[at], length = bytes[at + 1] << 8 | bytes[at + 2];
            at += 3;
            ASSERT_LE(code, 7);
            // A zero length would add no rows, so the loop could not progress on it.
            ASSERT_GT(length, 0);
            if (first) {
                // Holds because ExtendEnds copies picture row 28 into rows 0 to 27.
                ASSERT_GE(length, WheelPicture::kCutRows);  // the cut stays within the first run
                first = false;
            }
            for (int row = rows; row < rows + length; ++row) {
                ASSERT_EQ(picture.At(column, row), code);
                // Only picture rows 28 to 227 count as on screen.
                if (row >= WheelPicture::kCutRows && row < WheelPicture::kCutRows + 200) {
                    codesShown.insert(code);
                }
            }
            rows += length;
        }
        ASSERT_EQ(rows, WheelPicture::kRows);
    }
    // Catches bytes left over after the last column.
    EXPECT_EQ(at, bytes.size());
    // All seven ramps and transparent openings appear on screen.
    EXPECT_EQ(codesShown, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
