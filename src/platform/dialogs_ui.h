// The real message and input boxes, on screen. Only the program's main()
// installs them; tests answer boxes through a DialogScript instead.
#pragma once

namespace bv::platform {

// Makes every MsgBox, AskYesNo and InputBox from now on an application-modal
// window that waits for the operator.
void installWidgetDialogs();

} // namespace bv::platform
