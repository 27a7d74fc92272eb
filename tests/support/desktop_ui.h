// The program's windows on a real desktop: a tap and keys through the X
// server's own input (XTest), as a touch screen and a keyboard give them, so
// that the window manager sees them as it sees an operator's; and what the
// window manager then shows: which window is in front, which has the
// keyboard, what it was told of each window. Only on an X display with a
// window manager (the window tests' pass under openbox).
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

class QWidget;

namespace bv::test {

// True on an X display that a window manager runs on.
bool desktopRunning();

// A press and release at `local` in `w` through the X server, as a finger
// on the screen. Returns once the window manager has handled them, before
// the program has seen them (its events are not run): what the window
// manager does of a tap by itself is on the screen then. False when the
// window manager did not answer.
bool tap(QWidget& w, QPoint local);
// A click on `button`, one that closes its window, as the operator gives
// it. On a desktop, a tap through the X server, and the program's events run
// until the button is gone or hidden (the click done): the window manager then knows the click's
// time, as it knows an operator's, and grants a window the program brings up in answer the keyboard
// (a click made inside the program carries an older time, and a window manager that keeps windows
// from taking the keyboard uninvited refuses it). Elsewhere, Qt Test's click. False when the tap
// went unanswered or left the button up.
// A window shown full screen waits for it to cover its screen first: the
// window manager makes it full screen in its own time, and a tap on a window
// still growing lands where the button is not yet.
bool pressToClose(QWidget& button);
// Waits, on a desktop, for a window shown full screen to be full screen to
// the window manager and cover the whole of its screen (the resize known to
// the program); true when it does. The window manager is caught up first, so
// that a state it has yet to drop (a window hidden and shown again at once)
// does not count. True at once with no window manager (none makes a window
// full screen there).
bool coversScreen(const QWidget& w, int ms = 30000);
// Waits, on a desktop, until the window manager has handled every request
// the program sent it so far (its answers, such as the keyboard it moves,
// are then on their way to the program); true at once elsewhere. False when
// the window manager did not answer.
bool windowManagerCaughtUp();
// A point of `behind` that `front` does not cover (its top left corner, or
// another corner).
QPoint uncovered(const QWidget& behind, const QWidget& front);

// Keys through the X server, to whichever window has the keyboard there:
// each character of `text`, or one key (an X keysym name such as "Return").
void typeKeys(const QString& text);
void pressKey(const char* keysymName);

// True when the window manager stacks `upper` above `lower`.
bool stackedAbove(const QWidget& upper, const QWidget& lower);
// True when `w` has the X server's keyboard and is the program's active
// window.
bool hasKeyboard(const QWidget& w);
// The window's _NET_WM_STATE as the window manager keeps it ("SKIP_TASKBAR",
// "FULLSCREEN", ...), without the prefix.
QStringList windowState(const QWidget& w);

// The window's minimise, as its title bar's button asks for it; and its
// restore, as a taskbar or Alt+Tab asks for it (an EWMH activation request
// from a pager).
void minimise(QWidget& w);
void restoreAsTaskbar(QWidget& w);

// Runs the program's events (unless `runEvents` is false) until `done`
// holds or `ms` have gone; true when it held. For what the window manager
// does in its own time.
template <class F> bool waitFor(F done, int ms = 10000, bool runEvents = true);

} // namespace bv::test

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

template <class F> bool bv::test::waitFor(F done, int ms, bool runEvents) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        if (runEvents) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}
