// mSprite's script entry points: compiling a script text and running one step of it. This
// engine has no script compiler built in: LoadScript reports so and leaves the sprite without
// a script, and a sprite without a script has no step to run.
#include "engine/sprite/sprite.h"

LONG mSprite::LoadScript(mFile* /*file*/) {
    Error(kClassSprite, kErrNotImplemented, "LoadScript()");
    return 0;
}

LONG mSprite::RunScriptStep() {
    return 0;
}
