// Test support for the script tests: compiling a text into a sprite from a memory block, the
// instructions of a script as comparable values, and the reports shown.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/file/file.h"
#include "engine/script/script.h"
#include "engine/sprite/sprite.h"
#include "testing/reports.h"

namespace scripttest {

struct Op {
    WORD opcode, target;
    LONG operand;
    bool operator==(const Op&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Op& op) {
    return os << "{" << op.opcode << "," << op.target << "," << op.operand << "}";
}

inline std::vector<Op> Ops(const mSprite& sprite) {
    std::vector<Op> out;
    if (sprite.script) {
        for (LONG i = 0; i < sprite.script->count; ++i) {
            const ScriptInstruction& c = sprite.script->code[i];
            out.push_back({c.opcode, c.target, c.operand});
        }
    }
    return out;
}

// Compiles `text` into the sprite from a memory block (the reader writes into it).
inline LONG Compile(mSprite& sprite, const std::string& text) {
    std::vector<char> block(text.begin(), text.end());
    mFile file;
    file.OpenMemory(block.data(), LONG(block.size()));
    const LONG result = sprite.LoadScript(&file);
    file.Close();
    return result;
}

using fixtures::TakeReports;

}  // namespace scripttest
