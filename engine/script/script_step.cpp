// mSprite::RunScriptStep: one step of the sprite's script. Instructions run from pc until one
// of them ends the step (PAUSE, LOOP, ENDCYCLE) or the program ends. Position and frame
// changes only set the fields; the sprite's Tick applies them when the step is over.
#include <cstdint>

#include "engine/script/script.h"
#include "engine/sprite/sprite.h"

namespace {

// Instructions one step may run. A loop in which no instruction ends the step is ended here,
// as if by ENDCYCLE, so that a script can never hold the thread.
constexpr LONG kScriptStepLimit = 65536;

inline LONG Add32(LONG a, LONG b) {
    return LONG(uint32_t(a) + uint32_t(b));
}

}  // namespace

LONG mSprite::RunScriptStep() {
    if (!script) {
        return 0;
    }
    for (LONG n = 0; n < kScriptStepLimit; ++n) {
        // A pc before the start (RunFrom with a negative index) runs nothing, like one past
        // the end.
        if (pc < 0 || pc >= script->count) {
            return 0;
        }
        const ScriptInstruction instruction = script->code[pc];
        pc += 1;
        if (RunInstruction(instruction)) {
            return 1;
        }
    }
    return 1;
}

// Carries out one instruction; true when it ends the step. One line per instruction.
// clang-format off
bool mSprite::RunInstruction(const ScriptInstruction& instruction) {
    const LONG n = instruction.operand;
    const DWORD bits = DWORD(n);
    switch (instruction.opcode) {
        case kOpFrame: frame = bits; break;
        case kOpAdvanceFrame: frame += bits; break;
        case kOpDelay: period = bits; break;
        case kOpSpeed: speed = bits; break;
        case kOpPosX: x = n; break;
        case kOpPosY: y = n; break;
        case kOpPosZ: SetDepth(n); break;
        case kOpMoveX: x = Add32(x, n); break;
        case kOpMoveY: y = Add32(y, n); break;
        case kOpMoveZ: SetDepth(Add32(depth, n)); break;
        case kOpHide: Hide(); break;
        case kOpShow: Show(); break;
        case kOpSound: PlaySound(n, 0, 1); break;
        case kOpSet: scriptFlags |= bits; break;
        case kOpClear: scriptFlags &= ~bits; break;
        case kOpHitId: collisionClass = bits; break;
        case kOpHitMask: collisionMask = bits; break;
        case kOpHitDepth: SetThickness(n); break;
        default: return RunFlowInstruction(instruction);
    }
    return false;
}

// The jumps and the instructions that end the step (and those that do nothing at all).
bool mSprite::RunFlowInstruction(const ScriptInstruction& instruction) {
    const DWORD bits = DWORD(instruction.operand);
    bool jump = false;
    switch (instruction.opcode) {
        case kOpIf: jump = (scriptFlags & bits) != 0; break;
        case kOpIfNot: jump = (scriptFlags & bits) == 0; break;
        case kOpIfFrame: jump = frame == bits; break;
        case kOpIfHit: jump = TakeHit(true); break;
        case kOpIfHitId: jump = TakeHit(lastHitClass == bits); break;
        case kOpIfHitMask: jump = TakeHit((lastHitClass & bits) != 0); break;
        case kOpGoto: jump = true; break;
        case kOpLoop: pc = instruction.target; return true;
        case kOpPause: Pause(); return true;
        case kOpEndCycle:
        case kOpEnd: return true;
        default: break;  // NOP, the labels, WAVEFILE and unknown opcodes do nothing
    }
    if (jump) {
        pc = instruction.target;
    }
    return false;
}
// clang-format on

// A pending hit that matches consumes the record: true, and HitPending is cleared.
bool mSprite::TakeHit(bool matches) {
    if (!(state & kSpriteHitPending) || !matches) {
        return false;
    }
    state &= ~DWORD(kSpriteHitPending);
    return true;
}
