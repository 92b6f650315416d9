// Test support for the saver.
#include "saver/saver_test_support.h"

#include <cstdlib>

#include "headless/headless.h"
#include "saver/saver_art.h"
#include "saver/saver_settings.h"
#include "saver/saver_shell.h"
#include "saver/scene.h"
#include "scrnsave.h"
#include "scrnsave/saver_session.h"
#include "scrnsave/saver_window.h"
#include "user32/window_store.h"

namespace {

// Lets tests drive the saver as a chosen edition: a switchable pointer answers ProgramEdition, and
// the fixture resets the process-wide shell, settings and scene around each test. SetUp already
// begins a session, from which OpenSaverWindow takes its command line, so a test that wants a
// frame count calls BeginSession again before opening the window.
const EditionTable* testEdition = &kEditionIV;

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

const EditionTable& ProgramEdition() {
    return *testEdition;
}

void UseEdition(const EditionTable& edition) {
    // Only the address is kept, so the table must outlive every later ProgramEdition call.
    testEdition = &edition;
}

void SaverTest::SetUp() {
    folder = std::make_unique<fixtures::TempDir>();
    setenv("VELMORA_REGISTRY_FILE", folder->File("registry.reg").c_str(), 1);
    Use(kEditionIV);
    ResetShell();
    ResetSettings();
    BeginSession();
}

void SaverTest::TearDown() {
    // Comes before ResetShell, which requires a scene already torn down; a test that stopped at a
    // failed assertion may have left one built.
    TearDownScene();
    ResetShell();
    unsetenv("VELMORA_REGISTRY_FILE");
    folder.reset();
}

void SaverTest::Use(const EditionTable& edition) {
    UseEdition(edition);
    ResetSettings();
    // A failed ASSERT returns from this function only; the calling test carries on.
    ASSERT_TRUE(InstallEditionArt(edition));
}

void SaverTest::BeginSession(int frames, unsigned seed) {
    scrnsave::CommandLine line;
    line.mode = scrnsave::SaverMode::Run;
    line.headless = true;
    line.frames = frames;
    // Makes SceneSeed use the seed below instead of the time, so start positions and directions
    // repeat.
    line.seedGiven = true;
    line.seed = seed;
    scrnsave::SaverSession::Current().Begin(line);
    hMainInstance = GetModuleHandleA(nullptr);
}

HWND SaverTest::OpenSaverWindow(bool screen) {
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(scrnsave::RegisterSaverClass());
    scrnsave::CommandLine line = scrnsave::SaverSession::Current().Line();
    return screen ? scrnsave::CreateScreenWindow(line) : scrnsave::CreatePreviewWindow(0);
}

HWND SaverTest::OpenPlainWindow(int width, int height) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VelmoraSaverTest";
    RegisterClassA(&wc);  // a second registration is no failure
    // WS_POPUP without border or caption makes the client area exactly width by height.
    return CreateWindowExA(0, wc.lpszClassName, "scene", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                           nullptr, nullptr, wc.hInstance, nullptr);
}

void SaverTest::StoreSettings(LONG count1, LONG count2, LONG speed) {
    // Writes go to the current edition's key, so call Use first when switching editions.
    SelectSettingsKey(nullptr, Edition().registryKey);
    ASSERT_TRUE(WriteSetting(kSprite1Value, count1));
    ASSERT_TRUE(WriteSetting(kSprite2Value, count2));
    ASSERT_TRUE(WriteSetting(kSpeedValue, speed));
}

std::vector<uint32_t> ShownPixels(HWND window) {
    hosted::user32::Window* record = hosted::user32::FindRecord(window);
    hosted::user32::Window* top = record != nullptr ? hosted::user32::TopLevelOf(record) : nullptr;
    const headless::WindowRecord* shown =
        top != nullptr && top->native != 0 ? headless::Current()->Window(top->native) : nullptr;
    // For a child window this is the whole top-level picture; empty when no record is found.
    return shown != nullptr ? shown->pixels : std::vector<uint32_t>();
}
