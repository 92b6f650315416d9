// The saver's animations come from its own resources: this opens one as an FLC codec.
#pragma once

#include "platform/windows.h"

class mImageFlic;

// The "flic" resource `id` of `module` as an FLC codec on the resource's bytes (opened as a
// memory file); null when the module has no such resource.
mImageFlic* OpenAnimationResource(HINSTANCE module, WORD id);
