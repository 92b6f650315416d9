// Compiling scripts: the value kinds, labels and their reports, the instruction limit, the
// text's end, appending a second text, sharing and allocation failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_wav.h"
#include "engine/script/script_test_support.h"
#include "kernel32/global_memory.h"
#include "testing/riff_writer.h"
#include "testing/temp_dir.h"

namespace {

using scripttest::Compile;
using scripttest::Op;
using scripttest::Ops;
using scripttest::TakeReports;

// One row of the table below: the text, the expected LoadScript result, the instructions as
// opcode, target and operand, and the expected reports in order.
struct CompileCase {
    const char* name;
    std::string text;
    LONG result;
    std::vector<Op> ops;
    std::vector<std::string> reports;
};

TEST(ScriptCompile, TextsToInstructions) {
    // Expected targets are instruction indices, not label numbers: "goto 3" gives 1 because ":3"
    // is the second instruction. 4294967295 comes back as -1, the same 32 bits in a signed
    // operand. 65537 & 0xFFFF is 1, so those jumps find label 1 at index 0. A zero label turns
    // GOTO, LOOP and IFHIT into NOP with a report, while IF takes any label after its comma and
    // keeps target 0.
    const CompileCase cases[] = {
        {"comment only", "// nothing here\r\nEND\r\n", 0, {}, {}},
        {"empty", "", 0, {}, {}},
        {"values",
         "FRAME 3\nDELAY=40\nSPEED\t50\nPOSX -7\nMOVEY +2\nSET 6\nHITMASK 4294967295\nPAUSE\n",
         1,
         {{kOpFrame, 0, 3},
          {kOpDelay, 0, 40},
          {kOpSpeed, 0, 50},
          {kOpPosX, 0, -7},
          {kOpMoveY, 0, 2},
          {kOpSet, 0, 6},
          {kOpHitMask, 0, -1},
          {kOpPause, 0, 0}},
         {}},
        {"lower case and colon label",
         "label 1\n:3\nposx 5\ngoto 3\nifframe 2,1\n",
         1,
         {{kOpLabel, 0, 1}, {kOpColon, 0, 3}, {kOpPosX, 0, 5}, {kOpGoto, 1, 0}, {kOpIfFrame, 0, 2}},
         {}},
        {"advance",
         "ADVANCEFRAME\nADVANCEFRAME 0\nADVANCEFRAME -1\nADVANCEFRAME 3\n",
         1,
         {{kOpAdvanceFrame, 0, 1},
          {kOpAdvanceFrame, 0, 1},
          {kOpAdvanceFrame, 0, -1},
          {kOpAdvanceFrame, 0, 3}},
         {}},
        {"no comma",
         "IFFRAME 8\nSHOW\n",
         1,
         {{kOpNop, 0, 0}, {kOpShow, 0, 0}},
         {"mSprite: Missing parameter:IFFRAME"}},
        {"label only without a label",
         "GOTO\nLOOP 0\nIFHIT x\nHIDE\n",
         1,
         {{kOpNop, 0, 0}, {kOpNop, 0, 0}, {kOpNop, 0, 0}, {kOpHide, 0, 0}},
         {"mSprite: Missing parameter:GOTO", "mSprite: Missing parameter:LOOP",
          "mSprite: Missing parameter:IFHIT"}},
        {"undefined label",
         "LABEL 1\nGOTO 7\nLOOP 1\n",
         1,
         {{kOpLabel, 0, 1}, {kOpNop, 0, 0}, {kOpLoop, 0, 0}},
         {"mSprite: Label doesn't exist:7"}},
        {"label twice: the first wins",
         "SHOW\nLABEL 5\nHIDE\nLABEL 5\nGOTO 5\n",
         1,
         {{kOpShow, 0, 0}, {kOpLabel, 0, 5}, {kOpHide, 0, 0}, {kOpLabel, 0, 5}, {kOpGoto, 1, 0}},
         {}},
        {"IF with label 0 stays unresolved",
         "SHOW\nIF 1,0\n",
         1,
         {{kOpShow, 0, 0}, {kOpIf, 0, 1}},
         {}},
        {"label numbers keep 16 bits",
         ":1\nGOTO 65537\nIFNOT 2, 65537\n",
         1,
         {{kOpColon, 0, 1}, {kOpGoto, 0, 0}, {kOpIfNot, 0, 2}},
         {}},
        {"END ends the text", "SHOW\nEND\nHIDE\n", 1, {{kOpShow, 0, 0}}, {}},
        {"words that are no keywords",
         "now SHOW it\nSHOWN\nIFNOTHING 1,2\n",
         1,
         {{kOpShow, 0, 0}},
         {}},
    };
    for (const CompileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sprite for each row, because LoadScript appends to a script the sprite already
        // has.
        mSprite sprite;
        EXPECT_EQ(Compile(sprite, c.text), c.result);
        // When the text yields no instruction, LoadScript releases the empty script it has just
        // made, so the pointer is null again.
        EXPECT_EQ(sprite.script != nullptr, c.result == 1);
        EXPECT_EQ(Ops(sprite), c.ops);
        EXPECT_EQ(TakeReports(), c.reports);
    }
}

// Both calls return before a script is allocated, which is why the sprite's pointer stays null and
// nothing is reported.
TEST(ScriptCompile, ClosedFileCompilesNothing) {
    mSprite sprite;
    mFile closed;
    EXPECT_EQ(sprite.LoadScript(&closed), 0);
    EXPECT_EQ(sprite.LoadScript(nullptr), 0);
    EXPECT_EQ(sprite.script, nullptr);
    EXPECT_TRUE(TakeReports().empty());
}

TEST(ScriptCompile, KeepsTheFirst255Instructions) {
    std::string text = "LABEL 1\n";
    for (int i = 1; i < 299; ++i) {
        text += "MOVEX 1\n";
    }
    text += "LABEL 2\nGOTO 2\nGOTO 1\n";  // the label and both jumps lie beyond the limit
    // The leading GOTO takes index 0 and LABEL 1 index 1, so the MOVEX lines fill indices 2 to 254
    // and the rest is dropped. The stored GOTO then looks for a label that was never stored and
    // becomes a NOP. The two dropped jumps are never resolved, so there is one report, not more.
    std::string early = "GOTO 2\n" + text;
    mSprite sprite;
    ASSERT_EQ(Compile(sprite, early), 1);
    ASSERT_EQ(sprite.script->count, kScriptMaxInstructions);
    EXPECT_EQ(sprite.script->code[0].opcode, kOpNop);
    EXPECT_EQ(sprite.script->code[254].opcode, kOpMoveX);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"mSprite: Label doesn't exist:2"});
}

TEST(ScriptCompile, SecondTextAppendsAndResolvesOnlyItsOwnJumps) {
    mSprite sprite;
    ASSERT_EQ(Compile(sprite, "LABEL 9\nSHOW\nLABEL 1\nGOTO 9\n"), 1);
    ASSERT_EQ(Ops(sprite)[3], (Op{kOpGoto, 0, 0}));
    // The first text's GOTO now holds index 0, and the second text jumps to labels of both.
    ASSERT_EQ(Compile(sprite, "HIDE\nGOTO 1\nLOOP 9\n"), 1);
    // Resolving starts at index 4, the count before the second text, so the older GOTO keeps its
    // index and is not taken for a label number again. The search for labels still covers the
    // whole script: GOTO 1 finds LABEL 1 at index 2, and LOOP 9 finds LABEL 9 at index 0.
    const std::vector<Op> expected = {{kOpLabel, 0, 9}, {kOpShow, 0, 0}, {kOpLabel, 0, 1},
                                      {kOpGoto, 0, 0},  {kOpHide, 0, 0}, {kOpGoto, 2, 0},
                                      {kOpLoop, 0, 0}};
    EXPECT_EQ(Ops(sprite), expected);
    EXPECT_TRUE(TakeReports().empty());
    // A text with nothing in it keeps what the sprite has.
    EXPECT_EQ(Compile(sprite, "// no more\n"), 1);
    EXPECT_EQ(Ops(sprite), expected);
}

// A short 8-bit mono PCM sound.
std::vector<uint8_t> Tone() {
    fixtures::RiffWriter wav("WAVE");
    // PCM format, one channel, 11025 samples a second; at one byte per sample the byte rate is
    // 11025 too.
    wav.BeginChunk("fmt ").U16(1).U16(1).U32(11025).U32(11025).U16(1).U16(8).End();
    // 0x80 is the midpoint of unsigned 8-bit samples, so this is about 18 ms of silence.
    return wav.Chunk("data", std::vector<uint8_t>(200, 0x80)).Bytes();
}

TEST(ScriptCompile, WaveFilesBecomeTheSpritesSounds) {
    fixtures::WorkingTempDir folder;
    folder.Write("tone.wav", Tone());
    mSprite sprite;
    ASSERT_EQ(Compile(sprite, "WAVEFILE missing.wav\nWAVEFILE tone.wav\nSOUND 1\n"), 1);
    // One missing file gives two reports: the file layer's own, then Compile's when
    // OpenScriptSound returns null.
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"mFile: File open error:missing.wav",
                                                       "mSprite: File open error:missing.wav"}));
    // The WAVEFILE that failed keeps its instruction, which does nothing at run time; a jump
    // lacking its label would have become a NOP.
    EXPECT_EQ(Ops(sprite),
              (std::vector<Op>{{kOpWaveFile, 0, 0}, {kOpWaveFile, 0, 0}, {kOpSound, 0, 1}}));
    // Only the sound that opened is in the list: it is sound 0, and there is no sound 1.
    ASSERT_NE(sprite.sounds, nullptr);
    EXPECT_EQ(sprite.sounds->next, nullptr);
    auto* sound = dynamic_cast<mAudioWAV*>(sprite.sounds->sound);
    ASSERT_NE(sound, nullptr);
    EXPECT_STREQ(sound->state->name, "tone.wav");
    EXPECT_EQ(sound->refCount, 1);
    EXPECT_EQ(sprite.PlaySound(1, 0, 1), 0);
    // The step passes both WAVEFILE instructions, tries SOUND 1 and stops at the end of the
    // program.
    sprite.RunFrom(0);
    sprite.Tick(0);  // SOUND 1 plays nothing and reports nothing
    EXPECT_TRUE(TakeReports().empty());
}

TEST(ScriptCompile, NoBlockForTheScript) {
    mSprite sprite;
    // Makes the instruction block fail, so the new script has a null code pointer and LoadScript
    // deletes it.
    hosted::FailAllocationAfter(1);
    EXPECT_EQ(Compile(sprite, "SHOW\n"), 0);
    hosted::FailAllocationAfter(0);
    EXPECT_EQ(sprite.script, nullptr);
    // A single report: refCount is set to 1 after the block check, so deleting the half-made
    // script gives no "Still in use" warning.
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"mScript: Out of memory"});
    EXPECT_EQ(Compile(sprite, "SHOW\n"), 1);
}

TEST(ScriptCompile, CopiesShareTheScriptAndTheLastHolderDestroysIt) {
    auto* original = new mSprite();
    ASSERT_EQ(Compile(*original, "LABEL 1\nMOVEX 1\nLOOP 1\n"), 1);
    // Kept apart from the sprite so that the count can still be read after the original is gone.
    mScript* script = original->script;
    mSprite copy;
    copy.CopyFrom(original);
    EXPECT_EQ(copy.script, script);
    EXPECT_EQ(script->refCount, 2);
    delete original;
    EXPECT_EQ(script->refCount, 1);
    // The program counter belongs to the copy. One tick runs LABEL and MOVEX, then LOOP ends the
    // step, so x is 1.
    copy.RunFrom(0);
    copy.Tick(0);
    EXPECT_EQ(copy.x, 1);
    EXPECT_TRUE(TakeReports().empty());
}

TEST(ScriptCompile, DestroyedWhileHeldWarnsTwice) {
    auto* script = new mScript();
    // Set by hand to stand for a holder. The mScript destructor warns but leaves the count as it
    // is, so the mObject destructor, which runs after it, warns as well.
    script->refCount = 1;
    delete script;
    EXPECT_EQ(TakeReports(),
              (std::vector<std::string>{"mScript: Still in use", "mObject: Still in use"}));
}

}  // namespace
