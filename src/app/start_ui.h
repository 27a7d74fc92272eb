#pragma once

namespace bv::app {

// Installs the real dialogs and beep and shows the first window. False when
// the program cannot start (it has said why).
bool startBrevant();

} // namespace bv::app
