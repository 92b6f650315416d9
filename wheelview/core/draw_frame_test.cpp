// DrawFrame: which side each segment shows, its shade, the rows shown, and the rotation.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "wheelview/core/wheel_test_fixture.h"
#include "wheelview/picture/wheel_art.h"

namespace {

class DrawFrameTest : public WheelTest {
protected:
    // Every pixel read straight from the picture's grid: the near side's code where it is
    // opaque, else the far side's, each shaded for its side.
    void ExpectPictureRead(const WheelPicture& picture, std::initializer_list<int> offsets) {
        Load(picture);
        for (int offset : offsets) {
            SCOPED_TRACE("offset " + std::to_string(offset));
            SetOffset(offset);
            Draw();
            for (int x = kWheelLeft; x <= kWheelRight; ++x) {
                int nearColumn = (wheel_.frontColumn[x - kWheelLeft] + offset) % kPictureColumns;
                int farColumn = (wheel_.backColumn[x - kWheelLeft] + offset) % kPictureColumns;
                for (int y = 0; y < kScreenHeight; ++y) {
                    uint8_t nearCode = picture.At(nearColumn, y + kCutRows);
                    uint8_t farCode = picture.At(farColumn, y + kCutRows);
                    uint8_t expected = nearCode  ? Shade(nearCode, FrontShade(x))
                                       : farCode ? Shade(farCode, BackShade(x))
                                                 : 0;
                    ASSERT_EQ(Pixel(x, y), expected) << "x " << x << " y " << y;
                }
            }
            ExpectOutsideUntouched();
        }
    }
};

TEST_F(DrawFrameTest, OpaqueNearSideHidesTheFarSide) {
    // Near-side columns (0 to 180 at rotation 0) green, the far side's red.
    Load(ColumnPicture([](int column) { return uint8_t(column <= 180 ? 2 : 4); }));
    Draw();
    for (int x = kWheelLeft; x <= kWheelRight; ++x) {
        for (int y = 0; y < kScreenHeight; ++y) {
            ASSERT_EQ(Pixel(x, y), Shade(2, FrontShade(x))) << "x " << x << " y " << y;
        }
    }
    ExpectOutsideUntouched();
}

TEST_F(DrawFrameTest, TransparentNearSideShowsTheFarSide) {
    Load(ColumnPicture([](int column) { return uint8_t(column < 180 ? 0 : 4); }));
    Draw();
    for (int x = kWheelLeft; x <= kWheelRight; ++x) {
        // x = 70 sees column 0 on both sides; x = 250 sees column 180 on the near side.
        uint8_t expected = x == kWheelLeft    ? 0
                           : x == kWheelRight ? Shade(4, FrontShade(x))
                                              : Shade(4, BackShade(x));
        for (int y = 0; y < kScreenHeight; ++y) {
            ASSERT_EQ(Pixel(x, y), expected) << "x " << x << " y " << y;
        }
    }
    ExpectOutsideUntouched();
}

TEST_F(DrawFrameTest, AllTransparentColumnsStayBlackFromTheTop) {
    Load(ColumnPicture([](int) { return uint8_t(0); }));
    Draw();
    for (int x = kWheelLeft; x <= kWheelRight; ++x) {
        for (int y = 0; y < kScreenHeight; ++y) {
            ASSERT_EQ(Pixel(x, y), 0) << "x " << x << " y " << y;
        }
    }
    ExpectOutsideUntouched();
}

TEST_F(DrawFrameTest, WindowInTheNearSideShowsTheFarSideThroughIt) {
    // Near-side columns white with a window in screen rows 50 to 99; far-side columns cyan.
    WheelPicture picture = ColumnPicture([](int column) { return uint8_t(column <= 180 ? 7 : 3); });
    for (int column = 0; column <= 180; ++column) {
        for (int row = 50; row <= 99; ++row) {
            picture.Set(column, row + kCutRows, 0);
        }
    }
    Load(picture);
    Draw();
    for (int x = kWheelLeft + 1; x < kWheelRight; ++x) {
        for (int y = 0; y < kScreenHeight; ++y) {
            uint8_t expected =
                y >= 50 && y <= 99 ? Shade(3, BackShade(x)) : Shade(7, FrontShade(x));
            ASSERT_EQ(Pixel(x, y), expected) << "x " << x << " y " << y;
        }
    }
}

TEST_F(DrawFrameTest, ShadesByDistanceFromTheAxis) {
    // Code 7 on the near side; at rotation 0 the far side shows columns 181 to 359, open.
    Load(ColumnPicture([](int column) { return uint8_t(column <= 180 ? 7 : 0); }));
    Draw();
    EXPECT_EQ(Pixel(160, 100), 252);  // brightest shade of ramp 7
    EXPECT_EQ(Pixel(70, 100), 234);
    EXPECT_EQ(Pixel(250, 100), 234);
    EXPECT_EQ(Pixel(100, 100), 217 + 35 - 12);
    // The far side is darkest in the middle.
    Load(ColumnPicture([](int column) { return uint8_t(column < 180 ? 0 : 7); }));
    Draw();
    EXPECT_EQ(Pixel(160, 100), 217);
    EXPECT_EQ(Pixel(100, 100), 217 + 12);
}

TEST_F(DrawFrameTest, TheFirst28RowsNeverShow) {
    // Picture rows 0 to 27 white, then green, with red at row 227 (the screen's last row) and
    // gold from row 228 on.
    WheelPicture picture;
    picture.FillRows(0, 27, 7);
    picture.FillRows(28, 226, 2);
    picture.FillRows(227, 227, 4);
    picture.FillRows(228, 479, 6);
    Load(picture);
    Draw();
    for (int x = kWheelLeft; x <= kWheelRight; ++x) {
        for (int y = 0; y < kScreenHeight; ++y) {
            ASSERT_EQ(Pixel(x, y), Shade(y == 199 ? 4 : 2, FrontShade(x))) << x << " " << y;
        }
    }
}

// A picture that spells each column's number in 9 bands of 20 rows (white 1, green 0), so the
// near-side column at every screen column can be read back from a frame.
WheelPicture NumberedColumns() {
    WheelPicture picture;
    for (int column = 0; column < WheelPicture::kColumns; ++column) {
        for (int row = 0; row < WheelPicture::kRows; ++row) {
            int bit = (row - kCutRows) / 20;
            bool set = bit >= 0 && bit < 9 && (column >> bit & 1);
            picture.Set(column, row, set ? 7 : 2);
        }
    }
    return picture;
}

int NearColumnAt(const uint8_t* screen, int x) {
    int column = 0;
    for (int bit = 0; bit < 9; ++bit) {
        uint8_t colour = screen[(bit * 20 + 10) * kScreenWidth + x];
        column |= (colour >= Shade(7, 0) ? 1 : 0) << bit;
    }
    return column;
}

TEST_F(DrawFrameTest, TurnsOneColumnPerFrameAndShowsTheStartAgainAfter360) {
    Load(NumberedColumns());
    StartRotation(wheel_);  // the program's starting angle: one column
    std::vector<uint8_t> first;
    for (int frame = 0; frame <= 720; ++frame) {
        Draw();
        int offset = (frame + 1) % 360;
        for (int x = kWheelLeft; x <= kWheelRight; ++x) {
            int expected = (wheel_.frontColumn[x - kWheelLeft] + offset) % 360;
            ASSERT_EQ(NearColumnAt(screen_.data(), x), expected) << "frame " << frame << " x " << x;
        }
        if (frame == 0) {
            first.assign(screen_.begin(), screen_.end());
        } else if (frame % 360 == 0) {
            EXPECT_EQ(std::memcmp(first.data(), screen_.data(), first.size()), 0) << frame;
        }
    }
}

TEST_F(DrawFrameTest, TheProgramsPictureMatchesAReadingPixelByPixel) {
    WheelPicture picture;
    PaintWheelArt(picture);
    ExpectPictureRead(picture, {0, 1, 45, 179, 180, 181, 300, 359});
}

TEST_F(DrawFrameTest, RunsOfEveryLengthAndCodeMatchAReadingPixelByPixel) {
    // Runs of 1 to 120 rows, a third of them transparent: words of every opaque pattern, and
    // stretches of wholly opaque, wholly transparent and mixed words of every length, meeting
    // at every row of a word and across the bands' boundary.
    WheelPicture picture;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    for (int column = 0; column < kPictureColumns; ++column) {
        for (int row = 0; row < kPictureRows;) {
            int length = 1 + int(next(column % 3 == 0 ? 120 : 9));
            uint8_t code = next(3) == 0 ? 0 : uint8_t(1 + next(7));
            for (int end = row + length; row < end && row < kPictureRows; ++row) {
                picture.Set(column, row, code);
            }
        }
    }
    ExpectPictureRead(picture, {0, 7, 123, 250});
}

// Run lists built by hand, shorter than the screen or with empty runs, as no loaded picture
// has them: the walk ends, never hangs, and leaves the rest of the column black.
class HandBuiltRunsTest : public WheelTest {
protected:
    // Columns 0 to 180 get the near runs, the others the far runs.
    void Build(std::vector<::Run> nearRuns, std::vector<::Run> farRuns) {
        near_ = std::move(nearRuns);
        far_ = std::move(farRuns);
        for (std::vector<::Run>* runs : {&near_, &far_}) {
            for (size_t i = 0; i < runs->size(); ++i) {
                (*runs)[i].next = i + 1 < runs->size() ? &(*runs)[i + 1] : nullptr;
            }
        }
        for (int column = 0; column < kPictureColumns; ++column) {
            wheel_.columns[column] = column <= 180 ? near_.data() : far_.data();
        }
        ASSERT_TRUE(BuildColumnImages(wheel_));
        StartRotation(wheel_);
        BuildColumnMap(wheel_);
        SetOffset(0);
    }
    std::vector<::Run> near_, far_;
};

TEST_F(HandBuiltRunsTest, ShortAndEmptyRunsEndTheColumnSafely) {
    const uint8_t white = Shade(7, 0), cyan = Shade(3, 0), green = Shade(2, 0);
    struct Case {
        const char* name;
        std::vector<::Run> nearRuns, farRuns;
        int x, y;
        uint8_t expected;
    } cases[] = {
        {"opaque near side ends at row 100",
         {{nullptr, 100, white}},
         {{nullptr, 100, white}},
         160,
         99,
         uint8_t(white + 35)},
        {"below the end of the near side",
         {{nullptr, 100, white}},
         {{nullptr, 100, white}},
         160,
         100,
         0},
        {"far side seen until it ends", {{nullptr, 150, 0}}, {{nullptr, 80, cyan}}, 160, 79, cyan},
        {"open near side after the far side ends",
         {{nullptr, 150, 0}},
         {{nullptr, 80, cyan}},
         160,
         120,
         0},
        {"empty runs are passed over",
         {{nullptr, 0, white}, {nullptr, 0, 0}, {nullptr, 300, green}},
         {{nullptr, 0, cyan}, {nullptr, 452, cyan}},
         160,
         150,
         uint8_t(green + 35)},
        {"an empty last run",
         {{nullptr, 40, green}, {nullptr, 0, white}},
         {{nullptr, 452, cyan}},
         160,
         60,
         0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen_.fill(kSentinel);
        Build(c.nearRuns, c.farRuns);
        Draw();
        EXPECT_EQ(Pixel(c.x, c.y), c.expected);
        EXPECT_NE(Pixel(c.x, kScreenHeight - 1), kSentinel);  // every row was written
        ExpectOutsideUntouched();
    }
}

}  // namespace
