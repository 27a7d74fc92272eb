// Seams for the few things a test must never wait on or hear: the sleep
// between lock polls and the system beep. The real ones sleep the thread and
// ring the terminal bell / the display's bell; tests put in their own.
#pragma once

#include <functional>

namespace bv::platform {

using SleepFn = std::function<void(int ms)>;
using BeepFn = std::function<void()>;

// Sleeps the calling thread (the one event thread: windows do not respond).
void sleepMs(int ms);
// Sounds the system beep once.
void beep();

// Replace the real ones; an empty function restores the real one. Returns the
// one that was in place.
SleepFn setSleep(SleepFn fn);
BeepFn setBeep(BeepFn fn);

} // namespace bv::platform
