// mScript: a compiled sprite script. A fixed array of 8-byte instructions (at most 255) in one
// locked block, with jump labels resolved to instruction indices. Held by reference count by
// every sprite that runs it; the last holder to let go destroys it. The program counter and
// everything a script changes belong to the sprites, so sprites sharing a script run it
// independently. Reports go out under class 16.
#pragma once

#include "engine/object/object.h"

// Opcodes: the position of each keyword in kScriptKeywords.
enum ScriptOpcode : WORD {
    kOpNop,           // nothing
    kOpLabel,         // marks the place that jumps with its number reach
    kOpColon,         // as LABEL; ":3" defines label 3
    kOpFrame,         // frame = n
    kOpAdvanceFrame,  // frame += n (0 or no value: 1)
    kOpDelay,         // period = n ms, for this step
    kOpSpeed,         // speed = n percent
    kOpPause,         // Pause; ends the step
    kOpPosX,          // x = n
    kOpPosY,          // y = n
    kOpPosZ,          // SetDepth(n)
    kOpMoveX,         // x += n
    kOpMoveY,         // y += n
    kOpMoveZ,         // depth += n, then SetDepth(depth)
    kOpHide,
    kOpShow,
    kOpWaveFile,   // nothing at run time: the sound was loaded by the compile
    kOpSound,      // PlaySound(n, 0, 1)
    kOpSet,        // scriptFlags |= n
    kOpClear,      // scriptFlags &= ~n
    kOpIf,         // jump when scriptFlags & n
    kOpIfNot,      // jump when !(scriptFlags & n)
    kOpIfFrame,    // jump when frame == n
    kOpIfHit,      // on a pending hit: clear it and jump
    kOpIfHitId,    // on a pending hit from class n: clear it and jump
    kOpIfHitMask,  // on a pending hit from a class in mask n: clear it and jump
    kOpHitId,      // collisionClass = n
    kOpHitMask,    // collisionMask = n
    kOpHitDepth,   // SetThickness(n)
    kOpGoto,       // jump
    kOpLoop,       // jump; ends the step
    kOpEndCycle,   // ends the step
    kOpEnd,        // ends the text; never stored
};

// The script keywords in opcode order, ended by an empty string (for mFile::ReadKeyword).
extern const char* const kScriptKeywords[];

struct ScriptInstruction {
    WORD opcode;   // ScriptOpcode
    WORD target;   // jumps: the label number as written, after compiling the index jumped to;
                   // 0 means no label
    LONG operand;  // the instruction's number value
};
static_assert(sizeof(ScriptInstruction) == 8);

constexpr LONG kScriptMaxInstructions = 255;
constexpr DWORD kScriptBlockSize = 2040;  // room for kScriptMaxInstructions instructions

class mScript : public mObject {
public:
    // No instructions; allocates and locks the instruction block, zero-filled. When that fails
    // `code` stays null and the script holds nothing (the caller reports it).
    mScript();
    // Warns "Still in use" (class 16) when holders are left, then frees the block.
    ~mScript() override;

    // Stores the instruction after the others. Returns the new count, or 0 when the script is
    // full (or has no block) and nothing was stored.
    LONG Append(const ScriptInstruction& instruction);

    ScriptInstruction* code = nullptr;  // the instruction array, in codeBlock
    LONG count = 0;                     // instructions stored
    HGLOBAL codeBlock = nullptr;        // locked for the script's life
};
