// The keyboard's Num Lock, switched on when the charge summary's cash box is
// entered so that the keypad types digits. Where there is an X display it is
// done through XKB; elsewhere (offscreen, Wayland without X) nothing
// happens. Every failure is ignored: a keypad in the wrong mode is no reason
// to stop a sale.
#pragma once

#include <functional>

namespace bv::platform {

// Num Lock on; already on, the keyboard is not touched.
void switchNumLockOn();

// Whether Num Lock is on, as XKB reports it; nothing when there is no X
// display (tests).
enum class NumLockState { On, Off, Unknown };
NumLockState numLockState();

// Replaces the switch (tests count its calls); an empty function puts the
// real one back. Returns the one in place.
using NumLockFn = std::function<void()>;
NumLockFn setNumLockSwitch(NumLockFn fn);

} // namespace bv::platform
