// The installable decompressors through the Video for Windows calls: which handlers open,
// the formats each one takes, run-length, Video 1 and uncompressed frames drawn on top of the
// previous output, the colours they report, and frames that would read or write outside
// their buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "vfw.h"

namespace {

constexpr BYTE kSentinel = 0xEE;
constexpr DWORD kMsvc = mmioFOURCC('M', 'S', 'V', 'C');

// A format block as a stream gives it: the header and 256 colours.
struct Format {
    BITMAPINFOHEADER header{};
    RGBQUAD colors[256]{};

    Format(LONG width, LONG height, WORD bits, DWORD compression, DWORD used = 0) {
        header.biSize = sizeof(BITMAPINFOHEADER);
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = bits;
        header.biCompression = compression;
        header.biClrUsed = used;
        for (int i = 0; i < 256; ++i) {
            colors[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i * 3), 0};
        }
    }
    DWORD_PTR Param() { return reinterpret_cast<DWORD_PTR>(&header); }
};

// An 8-bit bottom-up output with a guard band of sentinels on both sides.
struct Output {
    Format format;
    std::vector<BYTE> memory;
    static constexpr size_t kGuard = 64;

    Output(LONG width, LONG height) : format(width, height, 8, BI_RGB) {
        std::memset(format.colors, 0, sizeof format.colors);
        memory.assign(Stride() * size_t(height) + 2 * kGuard, kSentinel);
    }
    size_t Stride() const { return size_t(format.header.biWidth + 3) / 4 * 4; }
    BYTE* Bits() { return memory.data() + kGuard; }
    // Pixel (x, y) with y counted from the top of the picture.
    BYTE At(LONG x, LONG y) {
        return Bits()[size_t(format.header.biHeight - 1 - y) * Stride() + size_t(x)];
    }
    bool GuardsIntact() const {
        for (size_t i = 0; i < kGuard; ++i) {
            if (memory[i] != kSentinel || memory[memory.size() - 1 - i] != kSentinel) {
                return false;
            }
        }
        return true;
    }
};

// An open decompressor begun on the two formats.
class Session {
public:
    Session(DWORD handler, Format& in, Output& out) : in_(in), out_(out) {
        ic_ = ICOpen(ICTYPE_VIDEO, handler, ICMODE_FASTDECOMPRESS);
        if (ic_) {
            begin_ = ICSendMessage(ic_, ICM_DECOMPRESS_BEGIN, in.Param(), out.format.Param());
        }
    }
    ~Session() {
        if (ic_) {
            ICSendMessage(ic_, ICM_DECOMPRESS_END, 0, 0);
            ICClose(ic_);
        }
    }
    bool Ready() const { return ic_ && begin_ == ICERR_OK; }
    LRESULT Palette() {
        return ICSendMessage(ic_, ICM_DECOMPRESS_GET_PALETTE, in_.Param(), out_.format.Param());
    }
    DWORD Frame(const std::vector<BYTE>& data) { return Frame(data, DWORD(data.size())); }
    DWORD Frame(const std::vector<BYTE>& data, DWORD size) {
        in_.header.biSizeImage = size;
        return ICDecompress(ic_, 0, &in_.header, const_cast<BYTE*>(data.data()),
                            &out_.format.header, out_.Bits());
    }

private:
    Format& in_;
    Output& out_;
    HIC ic_ = nullptr;
    LRESULT begin_ = ICERR_ERROR;
};

TEST(Decompressors, HandlersOpenWithoutRegardToLetterCase) {
    struct Case {
        DWORD type;
        DWORD handler;
        UINT mode;
        bool opens;
    } cases[] = {
        {ICTYPE_VIDEO, mmioFOURCC('M', 'R', 'L', 'E'), ICMODE_FASTDECOMPRESS, true},
        {ICTYPE_VIDEO, mmioFOURCC('m', 'r', 'l', 'e'), ICMODE_FASTDECOMPRESS, true},
        {ICTYPE_VIDEO, mmioFOURCC('m', 's', 'v', 'c'), ICMODE_DECOMPRESS, true},
        {ICTYPE_VIDEO, mmioFOURCC('C', 'R', 'A', 'M'), ICMODE_FASTDECOMPRESS, true},
        {ICTYPE_VIDEO, mmioFOURCC('D', 'I', 'B', ' '), ICMODE_FASTDECOMPRESS, true},
        {ICTYPE_VIDEO, mmioFOURCC('r', 'g', 'b', ' '), ICMODE_FASTDECOMPRESS, true},
        {ICTYPE_VIDEO, mmioFOURCC('R', 'A', 'W', ' '), ICMODE_FASTDECOMPRESS, true},
        {ICTYPE_VIDEO, 0, ICMODE_FASTDECOMPRESS, true},
        {mmioFOURCC('V', 'I', 'D', 'C'), kMsvc, ICMODE_FASTDECOMPRESS, true},
        {ICTYPE_VIDEO, mmioFOURCC('R', 'L', 'E', ' '), ICMODE_FASTDECOMPRESS, false},
        {ICTYPE_VIDEO, mmioFOURCC('c', 'v', 'i', 'd'), ICMODE_FASTDECOMPRESS, false},
        {mmioFOURCC('a', 'u', 'd', 'c'), kMsvc, ICMODE_FASTDECOMPRESS, false},
        {ICTYPE_VIDEO, kMsvc, ICMODE_COMPRESS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.type << " " << c.handler);
        HIC ic = ICOpen(c.type, c.handler, c.mode);
        EXPECT_EQ(ic != nullptr, c.opens);
        if (ic) {
            EXPECT_EQ(ICClose(ic), ICERR_OK);
            EXPECT_EQ(ICClose(ic), ICERR_BADHANDLE);
        }
    }
}

TEST(Decompressors, BeginTakesOnlyTheFormatsEachOneReads) {
    struct Case {
        DWORD handler;
        WORD bits;
        DWORD compression;
        WORD outBits;
        LRESULT result;
    } cases[] = {
        {mmioFOURCC('M', 'R', 'L', 'E'), 8, BI_RLE8, 8, ICERR_OK},
        {mmioFOURCC('M', 'R', 'L', 'E'), 4, BI_RLE4, 8, ICERR_OK},
        {mmioFOURCC('M', 'R', 'L', 'E'), 8, BI_RGB, 8, ICERR_OK},
        {mmioFOURCC('M', 'R', 'L', 'E'), 8, BI_RLE8, 16, ICERR_BADFORMAT},
        {mmioFOURCC('M', 'R', 'L', 'E'), 16, kMsvc, 8, ICERR_BADFORMAT},
        {mmioFOURCC('M', 'R', 'L', 'E'), 4, BI_RLE8, 8, ICERR_BADFORMAT},
        {kMsvc, 16, mmioFOURCC('m', 's', 'v', 'c'), 8, ICERR_OK},
        {kMsvc, 8, mmioFOURCC('C', 'R', 'A', 'M'), 8, ICERR_OK},
        {kMsvc, 24, kMsvc, 8, ICERR_BADFORMAT},
        {kMsvc, 8, BI_RLE8, 8, ICERR_BADFORMAT},
        {mmioFOURCC('D', 'I', 'B', ' '), 24, BI_RGB, 8, ICERR_OK},
        {mmioFOURCC('D', 'I', 'B', ' '), 16, BI_RGB, 8, ICERR_BADFORMAT},
        {mmioFOURCC('D', 'I', 'B', ' '), 8, BI_RLE8, 8, ICERR_BADFORMAT},
        {0, 8, BI_RLE8, 8, ICERR_OK},
        {0, 16, kMsvc, 8, ICERR_OK},
        {0, 32, BI_RGB, 8, ICERR_BADFORMAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.handler << " " << c.compression << " " << std::dec << c.bits);
        Format in(8, 8, c.bits, c.compression);
        Output out(8, 8);
        out.format.header.biBitCount = c.outBits;
        HIC ic = ICOpen(ICTYPE_VIDEO, c.handler, ICMODE_FASTDECOMPRESS);
        ASSERT_NE(ic, nullptr);
        EXPECT_EQ(ICSendMessage(ic, ICM_DECOMPRESS_BEGIN, in.Param(), out.format.Param()),
                  c.result);
        ICClose(ic);
    }
    // A header of another size would place the colour table elsewhere.
    Format in(8, 8, 8, BI_RLE8);
    in.header.biSize = 0x10000;
    Output out(8, 8);
    Session session(mmioFOURCC('M', 'R', 'L', 'E'), in, out);
    EXPECT_FALSE(session.Ready());
}

TEST(Decompressors, RunLengthFramesDrawOnTopOfThePreviousOutput) {
    Format in(6, 3, 8, BI_RLE8, 17);
    Output out(6, 3);
    Session session(mmioFOURCC('M', 'R', 'L', 'E'), in, out);
    ASSERT_TRUE(session.Ready());
    EXPECT_EQ(session.Palette(), ICERR_OK);
    EXPECT_EQ(std::memcmp(out.format.colors, in.colors, 17 * sizeof(RGBQUAD)), 0);
    EXPECT_EQ(out.format.colors[17].rgbRed, 0);  // beyond the used colours: left alone

    // Key frame: bottom row a run of 6 x 1, then a line of 2, 3, 4, then the top row 5s.
    ASSERT_EQ(session.Frame({6, 1, 0, 0, 0, 3, 2, 3, 4, 0, 0, 0, 6, 5, 0, 1}), ICERR_OK);
    // Delta: jump 1 right and 1 up, an odd literal run of 3 (padded), end of picture.
    ASSERT_EQ(session.Frame({0, 2, 1, 1, 0, 3, 7, 8, 9, 0, 0, 1}), ICERR_OK);
    const BYTE expected[3][6] = {
        {5, 5, 5, 5, 5, 5}, {2, 7, 8, 9, kSentinel, kSentinel}, {1, 1, 1, 1, 1, 1}};
    for (LONG y = 0; y < 3; ++y) {
        for (LONG x = 0; x < 6; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(out.At(x, y), expected[y][x]);
        }
    }
    // An empty frame repeats the picture.
    EXPECT_EQ(session.Frame({}), ICERR_OK);
    EXPECT_EQ(out.At(1, 1), 7);
    EXPECT_TRUE(out.GuardsIntact());
}

TEST(Decompressors, ReadsStopAtTheImageSizeAndWritesAtTheOutput) {
    // The bytes beyond the image size would paint the whole picture.
    Format in(4, 2, 8, BI_RLE8);
    Output out(4, 2);
    Session session(0, in, out);
    ASSERT_TRUE(session.Ready());
    session.Frame({2, 9, 4, 3, 4, 3}, 2);
    EXPECT_EQ(out.At(0, 1), 9);
    EXPECT_EQ(out.At(2, 1), kSentinel);
    EXPECT_EQ(out.At(0, 0), kSentinel);

    // Runs, jumps and literals that reach past the output, and a source larger than it.
    Format big(4, 2, 8, BI_RLE8);
    Output small(4, 2);
    Session clipped(mmioFOURCC('M', 'R', 'L', 'E'), big, small);
    ASSERT_TRUE(clipped.Ready());
    clipped.Frame({255, 1, 0, 0, 0, 2, 250, 0, 255, 2, 0, 0, 0, 0, 200, 3, 0, 5, 1, 2, 3, 4, 5, 0});
    EXPECT_EQ(small.At(3, 1), 1);
    EXPECT_TRUE(small.GuardsIntact());

    Format video1(16, 16, 8, kMsvc);
    Output tiny(5, 3);
    Session blocks(kMsvc, video1, tiny);
    ASSERT_TRUE(blocks.Ready());
    std::vector<BYTE> frame;
    for (int i = 0; i < 16; ++i) {
        frame.insert(frame.end(), {BYTE(i), 0x80});
    }
    blocks.Frame(frame);
    EXPECT_EQ(tiny.At(4, 2), 1);  // the second block of the bottom row, cut to one column
    EXPECT_TRUE(tiny.GuardsIntact());
}

TEST(Decompressors, VideoOneBlocksFromTheBottomLeft) {
    // 8 x 8: four blocks, bottom-left first.
    Format in(8, 8, 8, kMsvc);
    Output out(8, 8);
    Session session(kMsvc, in, out);
    ASSERT_TRUE(session.Ready());
    const std::vector<BYTE> frame = {
        0x07, 0x80,              // bottom-left: one colour 7
        0x01, 0x00, 0x0A, 0x0B,  // bottom-right: mask bit 0 (bottom-left pixel) -> 10, else 11
        0x01, 0x90, 1,    2,    3, 4, 5, 6, 7, 8,  // top-left: eight colours
        0x01, 0x84,                                // top-right: left as it was
    };
    ASSERT_EQ(session.Frame(frame), ICERR_OK);
    EXPECT_EQ(out.At(0, 7), 7);
    EXPECT_EQ(out.At(3, 4), 7);
    EXPECT_EQ(out.At(4, 7), 10);
    EXPECT_EQ(out.At(5, 7), 11);
    EXPECT_EQ(out.At(7, 4), 11);
    // Eight colours: two per quarter, bottom-left, bottom-right, top-left, top-right.
    EXPECT_EQ(out.At(0, 3), 1);  // mask bit 0 set
    EXPECT_EQ(out.At(1, 3), 2);
    EXPECT_EQ(out.At(2, 3), 4);
    EXPECT_EQ(out.At(0, 0), 5);  // mask bit 12 set
    EXPECT_EQ(out.At(1, 0), 6);
    EXPECT_EQ(out.At(3, 0), 7);
    EXPECT_EQ(out.At(4, 0), kSentinel);
    // A skip of two blocks, then one colour over the third.
    ASSERT_EQ(session.Frame({0x02, 0x84, 0x03, 0x80, 0x04, 0x80}), ICERR_OK);
    EXPECT_EQ(out.At(0, 7), 7);
    EXPECT_EQ(out.At(0, 0), 3);
    EXPECT_EQ(out.At(4, 0), 4);
    // Cut short inside a block's colours: the blocks before it stand.
    ASSERT_EQ(session.Frame({0x09, 0x80, 0x00, 0x00, 0x01}), ICERR_OK);
    EXPECT_EQ(out.At(0, 7), 9);
    EXPECT_EQ(out.At(4, 7), 10);
    EXPECT_TRUE(out.GuardsIntact());
}

TEST(Decompressors, DeepColoursComeThroughTheFixedPalette) {
    struct Case {
        DWORD handler;
        WORD bits;
        DWORD compression;
        std::vector<BYTE> frame;  // a 4 x 4 picture of one colour
    };
    std::vector<BYTE> rgb;
    for (int i = 0; i < 16; ++i) {
        rgb.insert(rgb.end(), {0, 0, 255});  // blue, green, red
    }
    const Case cases[] = {
        {kMsvc, 16, kMsvc, {0x00, 0xFC}},                          // one colour 0x7C00: red
        {kMsvc, 16, kMsvc, {0xFF, 0x7F, 0x00, 0x7C, 0x00, 0x7C}},  // two colours, both red
        {mmioFOURCC('D', 'I', 'B', ' '), 24, BI_RGB, rgb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        Format in(4, 4, c.bits, c.compression);
        Output out(4, 4);
        Session session(c.handler, in, out);
        ASSERT_TRUE(session.Ready());
        session.Palette();
        ASSERT_EQ(session.Frame(c.frame), ICERR_OK);
        const BYTE index = out.At(2, 2);
        EXPECT_EQ(out.At(0, 0), index);
        const RGBQUAD color = out.format.colors[index];
        EXPECT_EQ(color.rgbRed, 255);
        EXPECT_EQ(color.rgbGreen, 0);
        EXPECT_EQ(color.rgbBlue, 0);
        // The palette is fixed: a grey ramp at the end, black first.
        EXPECT_EQ(out.format.colors[0].rgbRed, 0);
        EXPECT_EQ(out.format.colors[255].rgbGreen, 255);
    }
}

TEST(Decompressors, UncompressedRowsInEitherOrder) {
    for (LONG height : {3, -3}) {
        SCOPED_TRACE(height);
        Format in(3, height, 8, BI_RGB, 4);
        Output out(3, 3);
        Session session(mmioFOURCC('D', 'I', 'B', ' '), in, out);
        ASSERT_TRUE(session.Ready());
        session.Palette();
        EXPECT_EQ(std::memcmp(out.format.colors, in.colors, 4 * sizeof(RGBQUAD)), 0);
        // Rows of 3 pixels padded to 4 bytes; the last row is cut off by the image size.
        session.Frame({1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 0}, 10);
        const LONG first = height > 0 ? 2 : 0;  // the first row in the data, from the top
        EXPECT_EQ(out.At(0, first), 1);
        EXPECT_EQ(out.At(2, 1), 2);
        EXPECT_EQ(out.At(0, 2 - first), kSentinel);
        EXPECT_TRUE(out.GuardsIntact());
    }
}

}  // namespace
