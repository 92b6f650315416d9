// mSprite::LoadScript: compiles a keyword text into the sprite's script. Each keyword of
// kScriptKeywords becomes one instruction (END ends the text); its value is read by the kind
// of the keyword. When the text is over, the jumps of the new instructions are resolved to
// the first instruction defining their label, anywhere in the script.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/file/file.h"
#include "engine/file/keyword_values.h"
#include "engine/script/script.h"
#include "engine/script/script_sound.h"
#include "engine/sprite/sprite.h"

namespace {

// How the value of each keyword is read.
enum class ValueKind { kNone, kNumber, kAdvance, kNumberAndLabel, kLabel, kFileName };

ValueKind KindOf(WORD opcode) {
    switch (opcode) {
        case kOpNop:
        case kOpPause:
        case kOpHide:
        case kOpShow:
        case kOpEndCycle:
            return ValueKind::kNone;
        case kOpAdvanceFrame:
            return ValueKind::kAdvance;
        case kOpIf:
        case kOpIfNot:
        case kOpIfFrame:
        case kOpIfHitId:
        case kOpIfHitMask:
            return ValueKind::kNumberAndLabel;
        case kOpIfHit:
        case kOpGoto:
        case kOpLoop:
            return ValueKind::kLabel;
        case kOpWaveFile:
            return ValueKind::kFileName;
        default:
            return ValueKind::kNumber;
    }
}

LONG Number(const char* text, LONG length) {
    return ReadKeywordNumber(text, length).value;
}

WORD LabelNumber(const char* text, LONG length) {
    return WORD(Number(text, length) & 0xFFFF);
}

// Makes the instruction of one keyword from its value (`length` characters at `value`).
// Values that lack what the keyword needs are reported and give a NOP.
ScriptInstruction Compile(mSprite& sprite, WORD opcode, const char* value, LONG length) {
    ScriptInstruction out{opcode, 0, 0};
    switch (KindOf(opcode)) {
        case ValueKind::kNone:
            break;
        case ValueKind::kNumber:
            out.operand = Number(value, length);
            break;
        case ValueKind::kAdvance:
            out.operand = Number(value, length);
            if (out.operand == 0) {
                out.operand = 1;
            }
            break;
        case ValueKind::kNumberAndLabel: {
            const char* comma = static_cast<const char*>(std::memchr(value, ',', size_t(length)));
            if (!comma) {
                sprite.Error(kClassSprite, kErrMissingParameter, kScriptKeywords[opcode]);
                return {kOpNop, 0, 0};
            }
            const LONG before = LONG(comma - value);
            out.operand = Number(value, before);
            out.target = LabelNumber(comma + 1, length - before - 1);
            break;
        }
        case ValueKind::kLabel:
            out.target = LabelNumber(value, length);
            if (out.target == 0) {
                sprite.Error(kClassSprite, kErrMissingParameter, kScriptKeywords[opcode]);
                return {kOpNop, 0, 0};
            }
            break;
        case ValueKind::kFileName: {
            char name[kKeywordValueMax + 1];
            ReadKeywordName(value, length, name);
            if (mImage* sound = OpenScriptSound(name)) {
                sprite.AddSound(sound);
            } else {
                sprite.Error(kClassSprite, kErrFileOpen, name);
            }
            break;
        }
    }
    return out;
}

bool DefinesLabel(const ScriptInstruction& instruction, WORD label) {
    return (instruction.opcode == kOpLabel || instruction.opcode == kOpColon) &&
           instruction.operand == LONG(label);
}

// Resolves the jumps of instructions first .. count - 1 against the labels of the whole
// script. Earlier instructions already hold indices and are left alone.
void ResolveLabels(mSprite& sprite, mScript& script, LONG first) {
    for (LONG i = first; i < script.count; ++i) {
        ScriptInstruction& instruction = script.code[i];
        if (instruction.target == 0) {
            continue;
        }
        LONG found = 0;
        while (found < script.count && !DefinesLabel(script.code[found], instruction.target)) {
            ++found;
        }
        if (found < script.count) {
            instruction.target = WORD(found);
            continue;
        }
        char label[8];
        std::snprintf(label, sizeof label, "%u", unsigned(instruction.target));
        sprite.Error(kClassSprite, kErrLabelMissing, label);
        instruction = ScriptInstruction{kOpNop, 0, 0};
    }
}

}  // namespace

LONG mSprite::LoadScript(mFile* file) {
    if (!file || !file->state->isOpen) {
        return 0;
    }
    if (!script) {
        auto* made = new (std::nothrow) mScript();
        if (!made || !made->code) {
            delete made;
            Error(kClassScript, kErrOutOfMemory);
            return 0;
        }
        made->refCount = 1;
        script = made;
    }
    const LONG first = script->count;
    for (;;) {
        const LONG opcode = file->ReadKeyword(kScriptKeywords);
        if (opcode < 0 || opcode == kOpEnd) {
            break;
        }
        const LONG length = std::min(file->valueLength, kKeywordValueMax);
        const char* value = reinterpret_cast<const char*>(file->state->cursor);
        script->Append(Compile(*this, WORD(opcode), value, length));  // beyond 255: dropped
        file->Seek(length, 1);
    }
    if (script->count == 0) {
        ReleaseScript();
        return 0;
    }
    ResolveLabels(*this, *script, first);
    return 1;
}
