// What a desktop's window manager is told about the program's windows: which
// window stands over which (so that a tap on the window behind never covers
// the window in use), and which windows have an entry in the taskbar. On an
// X display these are the ICCCM and EWMH hints the window manager reads;
// offscreen, or with no window manager, nothing stacks the windows but the
// program itself and the hints change nothing.
#pragma once

#include <functional>

class QWidget;

namespace bv::platform {

// Shows `window` by `show` (its own setVisible) standing over `owner` (none
// when nullptr): the window manager keeps it above its owner for as long as
// both are shown, and a click on the owner does not raise the owner over it.
// The hint is in place before the window manager first sees the window, as
// some read it only then; the toolkit clears it at every map of a normal
// window, so it is given at every show.
void showStandingOver(QWidget& window, QWidget* owner, const std::function<void()>& show);

// A shown window that stands over another now (its owner hidden, or itself
// shown again over another window).
void setOwnerHint(QWidget& window, QWidget* owner);

// Whether `window` is listed in the taskbar and the pager. Set before every
// show: a window manager drops the window's state when it is hidden.
void setTaskbarHint(QWidget& window, bool listed);

// True while a window manager runs on the program's display (an EWMH one,
// which says so on the root window).
bool windowManagerRunning();

} // namespace bv::platform
