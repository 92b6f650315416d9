// A registry of functions that bring each hosted module back to its initial state, so that a
// fresh host (every test, every headless run) starts with no windows, timers, memory blocks,
// open files or settings left over from before.
//
// A module registers its reset function once, from a static object in the file that owns the
// state:
//
//     static hosted::ResetRegistrar registrar(&ResetTimers);
//
// hosted::ResetAll() (called by headless::Install before it installs a new backend) calls every
// registered function, in registration order, while the previous backend is still installed.
#pragma once

namespace hosted {

using ResetFunction = void (*)();

void RegisterReset(ResetFunction reset);
void ResetAll();

struct ResetRegistrar {
    explicit ResetRegistrar(ResetFunction reset) { RegisterReset(reset); }
};

}  // namespace hosted
