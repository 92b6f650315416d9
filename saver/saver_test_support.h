// Test support for the saver: the edition a test runs as, a fixture that gives each test a
// registry file of its own, the real art of its edition and a fresh shell, and what the
// headless display shows of a window.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/windows.h"
#include "saver/edition_table.h"
#include "scrnsave/command_line.h"
#include "testing/temp_dir.h"

// Makes the test program run as `edition` (the default is edition IV).
void UseEdition(const EditionTable& edition);

class SaverTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Switches to `edition` and installs its art.
    void Use(const EditionTable& edition);
    // Starts a framework session with a fixed seed (and the given frame count) for the saver
    // windows that the framework creates.
    void BeginSession(int frames = 0, unsigned seed = 7);
    // A framework saver window: covering the screen (`screen`) or a 152 x 112 stand-in
    // preview. Its WM_CREATE has built the scene.
    HWND OpenSaverWindow(bool screen);
    // A plain top-level window of that client size, for building a scene on directly.
    HWND OpenPlainWindow(int width, int height);
    // Stores counts and speed in the registry, as a user's settings.
    void StoreSettings(LONG count1, LONG count2, LONG speed = 60);

    std::unique_ptr<fixtures::TempDir> folder;
};

// The pixels (0x00RRGGBB) that the headless display shows of the window's top-level window.
std::vector<uint32_t> ShownPixels(HWND window);
