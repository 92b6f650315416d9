// Dialog template text: what it reads into, what it refuses, and writing it back.
#include "user32/dialogs/dialog_template.h"

#include <gtest/gtest.h>

#include "commctrl.h"

using hosted::user32::DialogTemplate;
using hosted::user32::FormatDialogTemplate;
using hosted::user32::ParseDialogTemplate;

namespace {

// Checks the dialog text format from both sides: what ParseDialogTemplate reads or refuses, and
// whether FormatDialogTemplate writes text that reads back the same. The tests share this sample,
// either as it stands, with fields changed after reading, or cut short; the others bring small
// texts of their own. Most go through Parse, while the truncation test calls the parser directly
// to control exactly where the buffer ends.
const char kSample[] = R"(// A settings dialog
DIALOG 0, 0, 397, 218
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Velmora ""Saver"" Preferences"
FONT 8, "MS Sans Serif"
MENU 112
BEGIN
    CONTROL "", 1008, "STATIC", SS_BLACKRECT, 7, 3, 219, 207, WS_EX_CLIENTEDGE
    CONTROL "Speed", IDC_STATIC, "BUTTON", BS_GROUPBOX, 237, 7, 150, 44
    CONTROL "", 1027, "msctls_updown32", UDS_AUTOBUDDY | UDS_ALIGNRIGHT | NOT WS_VISIBLE,
            287, 137, 9, 13
    CONTROL 113, -1, "STATIC", SS_ICON, 23, 173, 20, 20   # icon 113
    CONTROL "OK", IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | 0x100, 243, 192, 65, 18
END
)";

// The length is passed on its own, so a NUL inside the string reaches the parser instead of ending
// the text.
bool Parse(const std::string& text, DialogTemplate* out, std::string* error = nullptr) {
    return ParseDialogTemplate(text.data(), text.size(), out, error);
}

}  // namespace

TEST(DialogTemplate, ReadsTheSample) {
    DialogTemplate d;
    std::string error;
    ASSERT_TRUE(Parse(kSample, &d, &error)) << error;
    EXPECT_EQ(d.width, 397);
    EXPECT_EQ(d.height, 218);
    EXPECT_EQ(d.style, static_cast<DWORD>(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU));
    EXPECT_EQ(d.caption, "Velmora \"Saver\" Preferences");
    EXPECT_EQ(d.pointSize, 8);
    EXPECT_EQ(d.faceName, "MS Sans Serif");
    EXPECT_EQ(d.menu, "#112");
    // An ASSERT, because the lines below index into items and must not run on a shorter list.
    ASSERT_EQ(d.items.size(), 5u);
    EXPECT_EQ(d.items[0].className, "STATIC");
    EXPECT_EQ(d.items[0].id, 1008);
    // The sample names only SS_BLACKRECT here: WS_VISIBLE is added while reading, whereas WS_CHILD
    // is left for the control's creation.
    EXPECT_EQ(d.items[0].style, static_cast<DWORD>(SS_BLACKRECT | WS_VISIBLE));
    EXPECT_EQ(d.items[0].exStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
    EXPECT_EQ(d.items[0].x, 7);
    EXPECT_EQ(d.items[0].height, 207);
    EXPECT_EQ(d.items[1].id, -1);
    // NOT WS_VISIBLE cancels the default visibility, so only the two UDS_ names remain.
    EXPECT_EQ(d.items[2].style, static_cast<DWORD>(UDS_AUTOBUDDY | UDS_ALIGNRIGHT));
    EXPECT_EQ(d.items[3].text, "#113");
    EXPECT_EQ(d.items[4].id, IDOK);
    EXPECT_EQ(d.items[4].style,
              static_cast<DWORD>(BS_DEFPUSHBUTTON | WS_TABSTOP | 0x100 | WS_VISIBLE));
}

TEST(DialogTemplate, ReadsTextSavedWithAByteOrderMarkAndCrLf) {
    // The literal is split after the mark because D is a hexadecimal digit: joined, \xBFD would be
    // read as one escape.
    std::string text =
        "\xEF\xBB\xBF"
        "DIALOG 1, 2, 3, 4\r\nCAPTION \"A\"\r\n";
    DialogTemplate d;
    std::string error;
    ASSERT_TRUE(Parse(text, &d, &error)) << error;
    EXPECT_EQ(d.caption, "A");
    EXPECT_EQ(d.height, 4);
}

TEST(DialogTemplate, WritesTextThatReadsBack) {
    DialogTemplate d;
    ASSERT_TRUE(Parse(kSample, &d));
    // A tab, a backslash, quotes and a line break each need an escape from the writer; a raw line
    // break would make the string unreadable.
    d.items[0].text = "Tab\tand \\ \"quotes\"\nnext line";
    d.className = "MyDialog";
    DialogTemplate again;
    std::string error;
    ASSERT_TRUE(Parse(FormatDialogTemplate(d), &again, &error)) << error;
    // Equal output shows that writing is stable, but a field the writer dropped would be absent
    // from both texts. The lines below therefore compare some fields directly.
    EXPECT_EQ(FormatDialogTemplate(again), FormatDialogTemplate(d));
    EXPECT_EQ(again.items[0].text, d.items[0].text);
    EXPECT_EQ(again.items[2].style, d.items[2].style);  // no WS_VISIBLE survives the trip
    EXPECT_EQ(again.menu, "#112");
    EXPECT_EQ(again.className, "MyDialog");
}

TEST(DialogTemplate, NumberLikeTextsReadBackAsWritten) {
    // Only what reads back as the same resource number is written bare.
    const char* texts[] = {"#0", "#65535", "#65536", "#70000", "#99999", "#007", "#", "#1x"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        DialogTemplate d;
        ASSERT_TRUE(Parse(kSample, &d));
        // Text and menu take a bare number or a string. "#65535" can be written as 65535, but
        // 70000 is refused as a menu number and 007 would lose its zeros, so such values need
        // quotes.
        d.items[0].text = text;
        d.menu = text;
        DialogTemplate again;
        std::string error;
        ASSERT_TRUE(Parse(FormatDialogTemplate(d), &again, &error)) << error;
        EXPECT_EQ(again.items[0].text, text);
        EXPECT_EQ(again.menu, text);
    }
}

TEST(DialogTemplate, ABackslashCarriesNoNulAndNoLineBreakIntoAString) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded NUL. A plain literal would end there and be refused merely
    // as an unterminated string, which is a different case.
    for (const std::string& text :
         {"DIALOG 0, 0, 10, 10\nCAPTION \"a\\\0b\""s, "DIALOG 0, 0, 10, 10\nCAPTION \"a\\\nb\""s}) {
        SCOPED_TRACE(text);
        DialogTemplate d;
        EXPECT_FALSE(Parse(text, &d));
    }
}

TEST(DialogTemplate, RefusesMalformedText) {
    const char* cases[] = {
        "",
        "CONTROL \"\", 1, \"STATIC\", 0, 0, 0, 1, 1",          // no DIALOG
        "DIALOG 0, 0, 10",                                     // short rectangle
        "DIALOG 0, 0, 10, -5",                                 // negative size
        "DIALOG 0, 0, 40000, 10",                              // beyond 16-bit units
        "DIALOG 0, 0, 10, 10\nCAPTION \"open",                 // unterminated string
        "DIALOG 0, 0, 10, 10\nCAPTION \"two\nlines\"",         // strings stay on one line
        "DIALOG 0, 0, 10, 10\nSTYLE WS_NOSUCHSTYLE",           // unknown name
        "DIALOG 0, 0, 10, 10\nSTYLE 0x1FFFFFFFF",              // wider than 32 bits
        "DIALOG 0, 0, 10, 10\nSTYLE 99999999999999999999999",  // digits without end
        "DIALOG 0, 0, 10, 10\nFONT 0, \"x\"",                  // no point size
        "DIALOG 0, 0, 10, 10\nMENU 70000",                     // beyond a resource number
        "DIALOG 0, 0, 10, 10\nBEGIN\nCONTROL \"a\", 1, \"EDIT\", 0, 1, 1, 1, 1",  // no END
        "DIALOG 0, 0, 10, 10\nCONTROL \"a\" 1, \"EDIT\", 0, 1, 1, 1, 1",          // no comma
        "DIALOG 0, 0, 10, 10\nCONTROL \"a\", 1, EDIT, 0, 1, 1, 1, 1",             // bare class
        "DIALOG 0, 0, 10, 10\nCONTROL \"a\", 70000, \"EDIT\", 0, 1, 1, 1, 1",     // id
        "DIALOG 0, 0, 10, 10\nCONTROL \"a\", 1, \"EDIT\", 0, 1, 1, 1, 1 junk",
        "DIALOG 0, 0, 10, 10 @",
        "DIALOG 12abc, 0, 10, 10",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        DialogTemplate d;
        // Declared inside the loop, so a message left by an earlier case cannot satisfy the check
        // below.
        std::string error;
        EXPECT_FALSE(Parse(text, &d, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(DialogTemplate, EveryCutOfTheSampleIsReadSafely) {
    // Truncated resources end anywhere: each prefix either reads or is refused, within bounds.
    const std::string sample = kSample;
    int read = 0;
    for (size_t n = 0; n <= sample.size(); ++n) {
        // The copy has exactly n bytes, so a read past the end leaves the allocation, where a
        // memory checker can notice it. At n = 0 data() may even be null.
        std::vector<char> copy(sample.begin(), sample.begin() + n);  // no terminator after it
        DialogTemplate d;
        read += ParseDialogTemplate(copy.data(), copy.size(), &d) ? 1 : 0;
    }
    EXPECT_GT(read, 0);
    // The loop makes size + 1 attempts, so this demands at least two refusals, while the check
    // above demands at least one success.
    EXPECT_LT(read, static_cast<int>(sample.size()));
}
