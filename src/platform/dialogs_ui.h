// The real message and input boxes, on screen. Only the program's main()
// installs them; tests answer boxes through a DialogScript instead.
#pragma once

#include <functional>

class QWidget;

namespace bv::platform {

// Makes every MsgBox, AskYesNo and InputBox from now on an application-modal
// window that waits for the operator.
void installWidgetDialogs();

// Names the window in use, the one each box stands over (its owner to the
// window manager, which keeps the box above it and the two together). A box
// asked while another is up stands over that one. Without a finder, or when
// it names none, the active window is taken.
void setWindowInUse(std::function<QWidget*()> finder);

} // namespace bv::platform
