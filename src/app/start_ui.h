#pragma once

namespace bv::app {

// The real message and input boxes, each standing over the window in use.
void installProgramDialogs();

// Installs the real dialogs and beep and shows the first window. False when
// the program cannot start (it has said why).
bool startBrevant();

} // namespace bv::app
