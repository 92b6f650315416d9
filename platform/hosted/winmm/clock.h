// The platform clock behind GetTickCount and timeGetTime: unsigned 32-bit milliseconds that
// wrap. In real mode it follows the backend's monotonic clock; in simulated mode (the headless
// backend) it stands still until it is advanced, which USER's idle code does when a thread
// finds its queue empty, so that tick-count loops end and whole runs are deterministic.
#pragma once

#include <cstdint>

namespace hosted::clock {

// The current time in ms.
uint32_t Now();
// True when the clock only moves when told (the installed backend asks for it).
bool Simulated();
// Simulated mode: moves the clock forward by `ms` (wrapping). Nothing in real mode.
void Advance(uint32_t ms);
// Simulated mode: moves the clock forward to `value` when that lies ahead of now (in the
// wrapping sense, less than 2^31 ms ahead). Nothing in real mode.
void AdvanceTo(uint32_t value);
// Sets the current time in either mode (tests start the clock just below 2^32 with it).
void Set(uint32_t value);

// Called after every move of the simulated clock with the new time; `jumped` is true when Set
// moved it (no time elapsed). The headless backend consumes audio with it. One listener; null
// removes it.
using Listener = void (*)(void* user, uint32_t now, bool jumped);
void SetListener(Listener listener, void* user);

// The simulated clock's time after a reset.
constexpr uint32_t kSimulatedStart = 0;

}  // namespace hosted::clock
