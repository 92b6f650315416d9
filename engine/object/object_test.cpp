// Reports of mObject: titles, texts, limits, icons, resource overrides and "Still in use".
#include "engine/object/object.h"

#include <gtest/gtest.h>

#include <string>

#include "headless/headless.h"
#include "kernel32/resources.h"

namespace {

const std::vector<headless::MessageBoxRecord>& Boxes() {
    return headless::Current()->MessageBoxes();
}

// The resource module setting outlives a single test, so it is cleared on both sides. A handle
// left over from another test could replace the table texts expected here.
class ObjectReportTest : public ::testing::Test {
protected:
    void SetUp() override { SetEngineResourceModule(nullptr); }
    void TearDown() override { SetEngineResourceModule(nullptr); }
    mObject object;
};

// One call of Report and the box it must produce. A null text marks the long-detail case, whose
// expected text is put together in the loop.
struct ReportCase {
    int severity;
    DWORD classNumber;
    DWORD errorNumber;
    const char* detail;
    const char* title;
    const char* text;
    host::MessageIcon icon;
};

TEST_F(ObjectReportTest, TitlesTextsAndIcons) {
    using host::MessageIcon;
    // Ten characters over kReportDetailMax, so the box must show exactly 40 of the 50.
    const std::string longDetail(50, 'd');
    const std::string cutDetail(40, 'd');
    // The numbers probe the table ends: class 19 and error 21 are the last valid ones, 20 and 22
    // the first beyond. Severities 3 and -1 both reach the default branch of IconFor.
    const ReportCase cases[] = {
        {0, 3, 5, "a.flc", "mFile", "File open error:a.flc", MessageIcon::Stop},
        {2, 0, 17, nullptr, "mObject", "Still in use", MessageIcon::Exclamation},
        {0, 0, 0, "only the detail", "mObject", "only the detail", MessageIcon::Stop},
        {0, 7, 0, nullptr, "mImageFlic", "", MessageIcon::Stop},
        {1, 19, 21, nullptr, "mSpriteGroup", "Bad ProgInst Value", MessageIcon::Question},
        {3, 20, 22, nullptr, "Unknown Object", "Unknown Error", MessageIcon::Information},
        {-1, 0xFFFFFFFFu, 0xFFFFFFFFu, "x", "Unknown Object", "Unknown Error:x",
         MessageIcon::Information},
        {0, 18, 18, "", "mImageDCX", "Label doesn't exist:", MessageIcon::Stop},
        {0, 3, 6, longDetail.c_str(), "mFile", nullptr, MessageIcon::Stop},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " / " + std::to_string(c.errorNumber));
        // The record of boxes grows with each report. Clearing it lets every case expect one box
        // at index 0.
        headless::Current()->ClearMessageBoxes();
        EXPECT_EQ(object.Report(c.severity, c.classNumber, c.errorNumber, c.detail), IDOK);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].title, c.title);
        std::string text = c.text ? c.text : "File read error:" + cutDetail;
        EXPECT_EQ(Boxes()[0].text, text);
        EXPECT_EQ(Boxes()[0].icon, c.icon);
    }
}

TEST_F(ObjectReportTest, ErrorAndWarningGoThroughReport) {
    // Only Report is overridden, so the calls are recorded only if the inherited Error and Warning
    // dispatch virtually. The odd result 42 shows that they pass Report's return value through
    // unchanged.
    struct Recorder : mObject {
        int Report(int severity, DWORD cls, DWORD err, const char* detail) override {
            calls += std::to_string(severity) + "/" + std::to_string(cls) + "/" +
                     std::to_string(err) + "/" + (detail ? detail : "-") + " ";
            return 42;
        }
        std::string calls;
    } recorder;
    EXPECT_EQ(recorder.Error(4, 9, "f"), 42);
    EXPECT_EQ(recorder.Warning(12, 16, nullptr), 42);
    // Each call leaves severity/class/error/detail and a space: Error(4, 9, "f") gives "0/4/9/f ",
    // and a null detail is written as "-".
    EXPECT_EQ(recorder.calls, "0/4/9/f 2/12/16/- ");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ObjectReportTest, StringResourcesOverrideOnlyWithTheModuleSet) {
    // String 4405 has to serve as a title and as a message, while the 45 characters of 4403 exceed
    // the 39 that LoadOverride accepts.
    hosted::TestResources()
        .AddString(4405, "Override five")
        .AddString(4403, std::string(45, 'r'))
        .Install();

    object.Error(5, 5, "x");  // no module: the tables
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].title, "mImageBitmap");
    EXPECT_EQ(Boxes()[0].text, "File open error:x");

    SetEngineResourceModule(hosted::ProgramInstance());
    object.Error(5, 5, "x");
    object.Error(5, 1, nullptr);  // 4401 absent: the table's message
    // The temporary string lives until the end of the full expression, so its c_str() stays valid
    // while Error runs.
    object.Error(3, 3, std::string(45, 'd').c_str());
    // The box shown before the module was set is still at index 0, so the three new ones are at 1
    // to 3.
    ASSERT_EQ(Boxes().size(), 4u);
    EXPECT_EQ(Boxes()[1].title, "Override five");
    EXPECT_EQ(Boxes()[1].text, "Override five:x");
    EXPECT_EQ(Boxes()[2].title, "Override five");
    EXPECT_EQ(Boxes()[2].text, "Out of memory");
    // Resource strings are cut to 39 characters; the longest text is 39 + 1 + 40.
    EXPECT_EQ(Boxes()[3].title, std::string(39, 'r'));
    EXPECT_EQ(Boxes()[3].text, std::string(39, 'r') + ":" + std::string(40, 'd'));
}

TEST_F(ObjectReportTest, DestroyingAnObjectInUseWarnsAndStillDestroys) {
    // Static because a local class can't use automatic variables of the enclosing function.
    static int destroyed = 0;
    struct Counted : mObject {
        ~Counted() override { ++destroyed; }
    };
    auto* held = new Counted;
    // Set by hand, with no real holders: the destructor looks at nothing but the number.
    held->refCount = 2;
    delete held;
    EXPECT_EQ(destroyed, 1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].title, "mObject");
    EXPECT_EQ(Boxes()[0].text, "Still in use");
    EXPECT_EQ(Boxes()[0].icon, host::MessageIcon::Exclamation);

    delete new Counted;  // count 0: quiet
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST(ObjectTables, NamesAndMessages) {
    EXPECT_STREQ(ReportClassName(kClassFile), "mFile");
    EXPECT_STREQ(ReportClassName(kClassSpriteGroup), "mSpriteGroup");
    // The count itself is the first number past the table, so this checks the upper bound of the
    // lookup.
    EXPECT_STREQ(ReportClassName(kClassCount), "Unknown Object");
    EXPECT_STREQ(ReportErrorMessage(kErrBadChunkType), "Bad chunk type");
    EXPECT_STREQ(ReportErrorMessage(kErrNoDC), "Can't get a DC");
    EXPECT_STREQ(ReportErrorMessage(kErrCount), "Unknown Error");
}

}  // namespace
