// mScript: a compiled sprite script, held by reference count by every sprite that runs it;
// the last holder to let go destroys it.
#pragma once

#include "engine/object/object.h"

class mScript : public mObject {
public:
    mScript() = default;
};
