// The sounds a script loads with WAVEFILE.
#pragma once

#include "engine/image/image.h"

// A new sound object on the named WAV file, opened for reading, or null when the file cannot
// be opened (the file layer has reported why). The caller owns it.
mImage* OpenScriptSound(const char* name);
