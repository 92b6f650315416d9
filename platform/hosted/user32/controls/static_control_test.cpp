// Static controls: the face behind a transparent static, text alignment, the parent's
// background brush, and icons from .ico resources.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gdi32/gdi_test_api.h"
#include "headless/headless.h"
#include "user32/controls/icon_store.h"
#include "user32/dialogs/dialog_test_api.h"
#include "user32/dialogs/dialog_test_support.h"
#include "windows.h"

using dialog_support::Recorder;
using dialog_support::Resources;

namespace {

// Runs one dialog of small statics on the headless display and checks the pixels they leave. Each
// test installs the template with Resources, queues a script that waits, reads pixels and presses
// Escape, and then runs the dialog; the values read are compared afterwards. Reading has to happen
// inside the script, while the windows still exist. Control 4 names icon 113, which only the icon
// test supplies, from the file that IconFile builds; the last test damages copies of that same
// file.
const char kStatics[] = R"(DIALOG 0, 0, 200, 120
STYLE WS_POPUP | WS_CAPTION
BEGIN
    CONTROL "", 1012, "STATIC", SS_LEFT, 10, 10, 60, 30, WS_EX_TRANSPARENT
    CONTROL "ab", 1, "STATIC", SS_LEFT, 10, 50, 40, 8
    CONTROL "ab", 2, "STATIC", SS_CENTER, 10, 60, 40, 8
    CONTROL "ab", 3, "STATIC", SS_RIGHT, 10, 70, 40, 8
    CONTROL 113, 4, "STATIC", SS_ICON, 100, 10, 20, 20
    CONTROL "x", 5, "STATIC", SS_LEFT, 100, 50, 40, 8
END
)";

// The starting value has bits above the 24 of a colour, so a pixel that was not written matches no
// expected colour.
uint32_t Pixel(HWND window, int x, int y) {
    uint32_t rgb = 0xDEADBEEF;
    hosted::gdi32::WindowPixel(window, x, y, &rgb);
    return rgb;
}

// Columns of a static that hold text (anything but the face).
std::pair<int, int> InkColumns(HWND control) {
    RECT r;
    GetClientRect(control, &r);
    // Both stay -1 when the control shows no text.
    int first = -1;
    int last = -1;
    for (int x = 0; x < r.right; ++x) {
        for (int y = 0; y < r.bottom; ++y) {
            // Compares with the default face, so this suits only controls whose background is that
            // grey.
            if (Pixel(control, x, y) != 0xC0C0C0u) {
                // Columns are scanned from left to right, so the first hit fixes the left end and
                // each later one moves the right end.
                first = first < 0 ? x : first;
                last = x;
            }
        }
    }
    return {first, last};
}

// Low byte first, as icon files store numbers: 32 becomes 20 00 in hexadecimal.
void Le16(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(v & 0xFF);
    out->push_back((v >> 8) & 0xFF);
}
// Low half first: 4264 (hexadecimal 10A8) becomes A8 10 00 00.
void Le32(std::vector<uint8_t>* out, uint32_t v) {
    Le16(out, v & 0xFFFF);
    Le16(out, v >> 16);
}

// A 32 x 32 icon file of 32-bit pixels: the left half opaque red, the right half transparent
// by the AND mask (the alpha channel left at zero, as older icons have it).
std::vector<uint8_t> IconFile() {
    constexpr int n = 32;
    std::vector<uint8_t> f;
    // The six-byte file header: a reserved zero, type 1 for icons, and one image.
    Le16(&f, 0);
    Le16(&f, 1);
    Le16(&f, 1);
    // The 16-byte directory entry starts here: width, height, no palette and a reserved byte, then
    // planes and bits per pixel.
    f.insert(f.end(), {n, n, 0, 0});
    Le16(&f, 1);
    Le16(&f, 32);
    // Bytes of the image: header 40, pixels 32 x 32 x 4 = 4096 and mask 32 x 4 = 128, together
    // 4264.
    Le32(&f, 40 + n * n * 4 + n * 4);
    // The image begins straight after the file header and the entry: 6 + 16 = 22.
    Le32(&f, 22);
    Le32(&f, 40);
    Le32(&f, n);
    // The height in the bitmap header counts the colour rows and the mask rows together, so it is
    // twice the icon's.
    Le32(&f, 2 * n);
    Le16(&f, 1);
    Le16(&f, 32);
    // The remaining six fields of the 40-byte header, all zero, the first of them meaning
    // uncompressed pixels.
    for (int i = 0; i < 6; ++i) {
        Le32(&f, 0);
    }
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Bytes run blue, green, red, alpha. Alpha is zero even in the red half, so only the
            // mask can tell opaque from transparent.
            f.insert(f.end(), {0, 0, static_cast<uint8_t>(x < n / 2 ? 255 : 0), 0});
        }
    }
    // The mask has one bit per pixel, four bytes per row, with the leftmost pixel in the highest
    // bit; a set bit is transparent.
    for (int y = 0; y < n; ++y) {
        f.insert(f.end(), {0x00, 0x00, 0xFF, 0xFF});  // the right 16 pixels transparent
    }
    return f;
}

}  // namespace

// Repeats the check for two display profiles and two face colours. The teal face shows that the
// pixel follows the system colour and is not a fixed grey.
TEST(StaticControl, ATransparentStaticShowsTheDialogFaceBehindIt) {
    for (host::DisplayProfile profile :
         {host::DisplayProfile::TrueColor, host::DisplayProfile::Palette}) {
        for (COLORREF face : {RGB(192, 192, 192), RGB(0, 128, 128)}) {
            SCOPED_TRACE(face);
            host::ScreenInfo screen;
            screen.profile = profile;
            headless::Install(screen);
            Resources().Dialog(100, kStatics).Install();
            if (face != RGB(192, 192, 192)) {
                const int element = COLOR_BTNFACE;
                SetSysColors(1, &element, &face);
            }
            Recorder r;
            // An invalid colour to start with, so the test fails if the script step never runs.
            COLORREF seen = CLR_INVALID;
            dialog_test::Script user;
            user.Wait(40).Then([&](HWND d) {
                // As the About box reads it: the picture's client pixel (0, 0) through its DC.
                HWND picture = GetDlgItem(d, 1012);
                HDC dc = GetDC(picture);
                seen = GetPixel(dc, 0, 0);
                ReleaseDC(picture, dc);
            });
            user.Key(VK_ESCAPE);
            user.Start();
            dialog_support::Run(&r, 100);
            // The exact colour is expected on the palette display as well.
            EXPECT_EQ(seen, face);
        }
    }
}

// Covers the three alignments on controls 1 to 3 and the parent's brush on control 5.
TEST(StaticControl, AlignsItsTextAndUsesTheParentsBrush) {
    Resources().Dialog(100, kStatics).Install();
    Recorder r;
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    // Answers with the green brush for control 5 alone, so controls 1 to 3 keep the grey face that
    // InkColumns compares with.
    r.extra = [green](HWND, UINT m, WPARAM, LPARAM l) -> INT_PTR {
        if (m == WM_CTLCOLORSTATIC && GetDlgCtrlID(reinterpret_cast<HWND>(l)) == 5) {
            return reinterpret_cast<INT_PTR>(green);
        }
        return -1;
    };
    std::vector<std::pair<int, int>> ink;
    uint32_t background = 0;
    dialog_test::Script user;
    user.Wait(40).Then([&](HWND d) {
        for (int id : {1, 2, 3}) {
            ink.push_back(InkColumns(GetDlgItem(d, id)));
        }
        // x 30 lies well right of the single letter, so this reads background and not text.
        background = Pixel(GetDlgItem(d, 5), 30, 5);
    });
    user.Key(VK_ESCAPE);
    user.Start();
    dialog_support::Run(&r, 100);
    // Deleted only after the dialog has run, because the static paints with it until then.
    DeleteObject(green);
    // 40 units are 60 pixels; "ab" is 12 pixels of headless text (boxes 1..4 of each cell).
    ASSERT_EQ(ink.size(), 3u);
    EXPECT_EQ(ink[0], std::make_pair(1, 10));
    // The spare width is 60 - 12 = 48 pixels: half of it, 24, goes before centred text and all 48
    // before right-aligned text.
    EXPECT_EQ(ink[1], std::make_pair(24 + 1, 24 + 10));
    EXPECT_EQ(ink[2], std::make_pair(48 + 1, 48 + 10));
    EXPECT_EQ(background, 0x00FF00u);
}

TEST(StaticControl, ShowsIconsFromIconResources) {
    const std::vector<uint8_t> ico = IconFile();
    Resources res;
    res.Dialog(100, kStatics);
    // 113 is the number control 4 has in the template, which is how the static finds this icon.
    res.table.Add(RT_GROUP_ICON, MAKEINTRESOURCEA(113), ico);
    res.Install();
    Recorder r;
    RECT size{};
    uint32_t opaque = 0;
    uint32_t transparent = 0;
    dialog_test::Script user;
    user.Wait(40).Then([&](HWND d) {
        HWND icon = GetDlgItem(d, 4);
        GetClientRect(icon, &size);
        // x 5 is in the red half; x 25 is in the masked half, where the dialog face has to show
        // through.
        opaque = Pixel(icon, 5, 5);
        transparent = Pixel(icon, 25, 5);
    });
    user.Key(VK_ESCAPE);
    user.Start();
    dialog_support::Run(&r, 100);
    // The template's 20 units are only 30 pixels wide, so 32 shows that the control was resized.
    EXPECT_EQ(size.right, 32) << "an icon static takes the icon's size";
    EXPECT_EQ(size.bottom, 32);
    EXPECT_EQ(opaque, 0xFF0000u);
    EXPECT_EQ(transparent, 0xC0C0C0u);
    // A numeric id and its "#113" spelling must give the same handle.
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(113)), LoadIconA(nullptr, "#113"));
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
}

// Each bad file is the good one with a single defect, plus an empty one. Both the decoder and
// LoadIconA must refuse it.
TEST(StaticControl, RefusesMalformedIcons) {
    std::vector<uint8_t> good = IconFile();
    std::vector<std::vector<uint8_t>> bad;
    bad.push_back({});
    // 30 bytes hold the whole directory but only 8 of the 40 header bytes.
    bad.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 30));  // cut short
    bad.push_back(std::vector<uint8_t>(good.begin(), good.end() - 1));     // mask cut
    std::vector<uint8_t> hugeOffset = good;
    // The offset is stored in bytes 18 to 21, low byte first, so this sets its highest byte.
    hugeOffset[21] = 0xFF;  // image offset far past the end
    bad.push_back(hugeOffset);
    std::vector<uint8_t> width = good;
    // The width follows the 4-byte size field of the bitmap header; 32 fits in its low byte, so
    // clearing that byte makes it zero.
    width[22 + 4] = 0;  // zero width
    bad.push_back(width);
    std::vector<uint8_t> bits = good;
    bits[22 + 14] = 7;  // 7 bits per pixel
    bad.push_back(bits);
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        hosted::user32::IconImage image;
        EXPECT_FALSE(hosted::user32::DecodeIconFile(bad[i].data(), bad[i].size(), &image));
        Resources res;
        res.table.Add(RT_GROUP_ICON, MAKEINTRESOURCEA(7), bad[i]);
        res.Install();
        EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(7)), nullptr);
    }
    hosted::user32::IconImage image;
    // The unaltered file must decode, or the refusals above would prove nothing. Pixel 0 comes out
    // opaque although its alpha byte is zero, and pixel 31, under the mask, is all zero.
    ASSERT_TRUE(hosted::user32::DecodeIconFile(good.data(), good.size(), &image));
    EXPECT_EQ(image.argb[0], 0xFFFF0000u);
    EXPECT_EQ(image.argb[31], 0x00000000u);
}
