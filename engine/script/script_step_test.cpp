// Running scripts step by step on plain sprites: what each instruction does, where a step
// ends, jumps and the collision tests, the end of the program and runaway loops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/director/test_window.h"
#include "engine/script/script_test_support.h"
#include "engine/sprite/sprite_test_support.h"

namespace {

using scripttest::Compile;
using scripttest::TakeReports;

// A sprite with a compiled script, started at instruction 0.
struct Scripted {
    explicit Scripted(const std::string& text) {
        EXPECT_EQ(Compile(sprite, text), 1);
        EXPECT_TRUE(TakeReports().empty());
        sprite.RunFrom(0);
    }
    mSprite sprite;
};

TEST(ScriptStep, InstructionsChangeTheSpriteAndEndTheStepWhereTheySay) {
    struct Case {
        const char* text;
        int steps;
        LONG x, y, pc;
        DWORD frame, flags, period, speed;
    };
    const Case cases[] = {
        {"POSX 5\nPOSY -3\nMOVEX 2\nMOVEY 4\nENDCYCLE\nPOSX 0\n", 1, 7, 1, 5, 0, 0, 0, 100},
        {"FRAME 4\nADVANCEFRAME\nADVANCEFRAME -2\n", 1, 0, 0, 3, 3, 0, 0, 100},
        {"DELAY 70\nSPEED 0\n", 1, 0, 0, 2, 0, 0, 70, 0},
        {"SET 13\nCLEAR 4\n", 1, 0, 0, 2, 0, 9, 0, 100},
        // One frame per step: the loop ends every step at LOOP.
        {"LABEL 1\nMOVEX 2\nADVANCEFRAME\nLOOP 1\n", 3, 6, 0, 0, 3, 0, 0, 100},
        // IF / IFNOT on the flags: only the taken branch moves.
        {"SET 2\nIF 2,1\nPOSX 99\nLABEL 1\nIFNOT 2,2\nPOSY 5\nLABEL 2\nENDCYCLE\n", 1, 0, 5, 8, 0,
         2, 0, 100},
        {"IFFRAME 0,1\nPOSX 1\n:1\nFRAME 8\nIFFRAME 8,2\nPOSY 1\n:2\n", 1, 0, 0, 7, 8, 0, 0, 100},
        // A jump with label 0 goes to the first instruction.
        {"MOVEX 1\nENDCYCLE\nIFNOT 1,0\n", 2, 2, 0, 2, 0, 0, 0, 100},
        // The end of the program: later steps do nothing.
        {"MOVEX 1\n", 3, 1, 0, 1, 0, 0, 0, 100},
        // PAUSE ends the step and stops the stepping.
        {"MOVEX 1\nPAUSE\nMOVEX 1\nENDCYCLE\n", 3, 1, 0, 2, 0, 0, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Scripted s(c.text);
        for (int i = 0; i < c.steps; ++i) {
            s.sprite.Tick(0);
        }
        EXPECT_EQ(s.sprite.x, c.x);
        EXPECT_EQ(s.sprite.y, c.y);
        EXPECT_EQ(s.sprite.pc, c.pc);
        EXPECT_EQ(s.sprite.frame, c.frame);
        EXPECT_EQ(s.sprite.scriptFlags, c.flags);
        EXPECT_EQ(s.sprite.period, c.period);
        EXPECT_EQ(s.sprite.speed, c.speed);
    }
}

TEST(ScriptStep, StepResults) {
    Scripted s("MOVEX 1\nENDCYCLE\nMOVEX 1\n");
    EXPECT_EQ(s.sprite.RunScriptStep(), 1);
    EXPECT_EQ(s.sprite.RunScriptStep(), 0);  // ran the last MOVEX, then the end
    EXPECT_EQ(s.sprite.RunScriptStep(), 0);
    EXPECT_EQ(s.sprite.x, 2);
    s.sprite.RunFrom(2);  // starts again wherever it is told
    EXPECT_EQ(s.sprite.RunScriptStep(), 0);
    EXPECT_EQ(s.sprite.x, 3);
    s.sprite.RunFrom(-4);  // a pc before the start runs nothing
    EXPECT_EQ(s.sprite.RunScriptStep(), 0);
    mSprite none;
    EXPECT_EQ(none.RunScriptStep(), 0);
}

TEST(ScriptStep, ALoopWithoutAnEndEndsTheStepAfter65536Instructions) {
    Scripted s(":1\nMOVEX 1\nGOTO 1\n");
    EXPECT_EQ(s.sprite.RunScriptStep(), 1);
    EXPECT_EQ(s.sprite.x, 21845);  // 65536 = 3 x 21845 + 1
    EXPECT_TRUE(TakeReports().empty());
}

TEST(ScriptStep, HitTestsConsumeThePendingHit) {
    struct Case {
        const char* test;
        DWORD hitClass;
        bool pending;  // a hit was reported before the step
        bool jumps;
    };
    const Case cases[] = {
        {"IFHIT 1", 4, false, false},      {"IFHIT 1", 4, true, true},
        {"IFHITID 4,1", 4, true, true},    {"IFHITID 8,1", 4, true, false},
        {"IFHITMASK 12,1", 4, true, true}, {"IFHITMASK 3,1", 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.test << " pending " << c.pending);
        // A second test in the same step finds the hit consumed by the first.
        Scripted s(std::string(c.test) +
                   "\nIFHIT 2\nENDCYCLE\n:1\nMOVEX 1\nIFHIT 2\nENDCYCLE\n"
                   ":2\nMOVEY 1\n");
        mRenderer other;
        other.collisionClass = c.hitClass;
        if (c.pending) {
            s.sprite.OnCollide(&other);
        }
        s.sprite.Tick(0);
        EXPECT_EQ(s.sprite.x, c.jumps ? 1 : 0);
        // A test that does not jump leaves the hit for a later one.
        EXPECT_EQ(s.sprite.y, c.pending && !c.jumps ? 1 : 0);
        EXPECT_EQ(s.sprite.state & kSpriteHitPending, 0u);
        EXPECT_EQ(s.sprite.lastHitClass, c.pending ? c.hitClass : 0u);
    }
}

TEST(ScriptStep, CollisionDataDepthAndVisibilityOnAStage) {
    spritetest::Stage scene(64, 48);
    Scripted s(
        "HITID 6\nHITMASK 2\nHITDEPTH 10\nPOSZ 5\nMOVEZ 3\nHIDE\nHIDE\nSHOW\nENDCYCLE\n"
        "SHOW\n");
    s.sprite.period = 10;
    scene.stage.Add(&s.sprite);
    scene.Run(10);
    EXPECT_EQ(s.sprite.collisionClass, 6u);
    EXPECT_EQ(s.sprite.collisionMask, 2u);
    EXPECT_EQ(s.sprite.thickness, 10);
    EXPECT_EQ(s.sprite.depth, 8);
    EXPECT_EQ(s.sprite.hideCount, -1);
    EXPECT_NE(s.sprite.state & kSpriteHidden, 0u);
    scene.Run(10);
    EXPECT_EQ(s.sprite.state & kSpriteHidden, 0u);
    scene.stage.Remove(&s.sprite);
}

TEST(ScriptStep, SoundPlaysTheNumberedSound) {
    int destroyed = 0;
    auto* first = new spritetest::RecordingSound(&destroyed);
    auto* second = new spritetest::RecordingSound(&destroyed);
    {
        Scripted s("SOUND 1\nSOUND 2\nSOUND 0\n");
        s.sprite.AddSound(first);
        s.sprite.AddSound(second);
        s.sprite.Tick(0);
        using Call = spritetest::RecordingSound::PlayCall;
        EXPECT_EQ(first->plays, (std::vector<Call>{{0, 1}}));
        EXPECT_EQ(second->plays, (std::vector<Call>{{0, 1}}));
    }
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
