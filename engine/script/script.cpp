// mScript: the keyword table, the instruction block and appending.
#include "engine/script/script.h"

#include <iterator>

// Holds the keyword table in opcode order and manages the storage of compiled instructions. The
// constructor allocates and locks one block, Append fills it from the front, and the destructor
// warns about remaining holders before it unlocks and frees the block.
const char* const kScriptKeywords[] = {
    "NOP",      "LABEL",   ":",        "FRAME",    "ADVANCEFRAME", "DELAY", "SPEED",
    "PAUSE",    "POSX",    "POSY",     "POSZ",     "MOVEX",        "MOVEY", "MOVEZ",
    "HIDE",     "SHOW",    "WAVEFILE", "SOUND",    "SET",          "CLEAR", "IF",
    "IFNOT",    "IFFRAME", "IFHIT",    "IFHITID",  "IFHITMASK",    "HITID", "HITMASK",
    "HITDEPTH", "GOTO",    "LOOP",     "ENDCYCLE", "END",          "",
};
static_assert(std::size(kScriptKeywords) == kOpEnd + 2, "one keyword per opcode, then the end");

mScript::mScript() {
    codeBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kScriptBlockSize);
    if (codeBlock) {
        code = static_cast<ScriptInstruction*>(GlobalLock(codeBlock));
        if (!code) {
            // An unlocked block gives no array to write to, so it is freed and code stays null,
            // which Append and LoadScript check.
            GlobalFree(codeBlock);
            codeBlock = nullptr;
        }
    }
}

mScript::~mScript() {
    if (refCount != 0) {
        Warning(kClassScript, kErrStillInUse);
    }
    if (codeBlock) {
        GlobalUnlock(codeBlock);
        GlobalFree(codeBlock);
    }
}

LONG mScript::Append(const ScriptInstruction& instruction) {
    // The new count is the result, so the first success returns 1 and 0 is free to mean failure.
    if (!code || count >= kScriptMaxInstructions) {
        return 0;
    }
    code[count] = instruction;
    count += 1;
    return count;
}
