/*
 * Drives and inspects the X server behind the program's Qt windows through Xlib, reached via Qt's
 * X11 native interface, with the XTest extension for synthetic input. Input goes in as faked key,
 * motion and button events. Results are read back from the EWMH properties the window manager
 * keeps on the root and client windows. A round trip through a probe window lets tap and
 * coversScreen know the window manager has acted. Each function that needs X returns a neutral
 * answer, or does nothing, when there is no X display.
 */
#include "support/desktop_ui.h"

#include "platform/window_manager_ui.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <vector>

namespace bv::test {

namespace {

Display* display() {
    // Null when there is no application or it is not on the X11 platform, and every caller treats
    // that as no desktop.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

std::vector<unsigned long> longs(Display* d, Window w, const char* property, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    // Up to 4096 32-bit items are read. Xlib hands format-32 data back as an array of longs, one
    // unsigned long per item. Any failure or other format gives an empty vector.
    if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, 4096, False, type, &actual,
                           &format, &count, &after, &data) == Success &&
        data) {
        if (format == 32) {
            const auto* v = reinterpret_cast<const unsigned long*>(data);
            out.assign(v, v + count);
        }
        XFree(data);
    }
    return out;
}

// Waits until the window manager has handled every event sent before this
// call: it answers a request for a window's frame extents in turn, after
// what came before it. Asked and read back by requests alone, so the
// program's own events are not needed (nor run).
bool windowManagerCaughtUp(Display* d) {
    // The probe is a 1x1 window that is never mapped. The request asks the window manager to set
    // _NET_FRAME_EXTENTS on it, and since requests are handled in turn, the property's appearance
    // means everything sent earlier is done.
    const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = probe;
    e.xclient.message_type = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
    e.xclient.format = 32;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
    XSync(d, False);
    // runEvents is false because the property is read by a server round trip, so the wait needs
    // none of the program's events.
    const bool answered = waitFor(
        [&] { return !longs(d, probe, "_NET_FRAME_EXTENTS", XA_CARDINAL).empty(); }, 10000, false);
    XDestroyWindow(d, probe);
    XSync(d, False);
    return answered;
}

void key(Display* d, KeySym sym) {
    // A keysym with no key in the current keymap gives code 0, and then nothing is sent.
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (!code) return;
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
}

// The message goes to the root window with both substructure masks, the form EWMH uses for
// requests to the window manager. XFlush sends it without waiting for any answer.
void clientMessage(Display* d, Window w, const char* type, long a, long b, long c) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, type, False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = a;
    e.xclient.data.l[1] = b;
    e.xclient.data.l[2] = c;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
    XFlush(d);
}

} // namespace

bool desktopRunning() {
    return display() && platform::windowManagerRunning();
}

// True at once when no display or no window manager runs, since there is nothing to wait for.
bool windowManagerCaughtUp() {
    Display* d = display();
    return !d || !platform::windowManagerRunning() || windowManagerCaughtUp(d);
}

QPoint uncovered(const QWidget& behind, const QWidget& front) {
    // The front frame is grown by 4 pixels on each side. behind's corners, 12 pixels inward, are
    // tried top left, top right, bottom left, then bottom right. With behind at 0,0 800x600 and
    // front's frame at 0,0 400x300, (12,12) is covered and (788,12) is chosen. When all four are
    // covered, the local point (12,12) is returned anyway.
    const QRect covered = front.frameGeometry().adjusted(-4, -4, 4, 4);
    const QRect area = behind.geometry();
    for (const QPoint& p :
         {area.topLeft() + QPoint(12, 12), area.topRight() + QPoint(-12, 12),
          area.bottomLeft() + QPoint(12, -12), area.bottomRight() + QPoint(-12, -12)})
        if (!covered.contains(p)) return behind.mapFromGlobal(p);
    return QPoint(12, 12);
}

// The pointer is moved to the global point, then button 1 is pressed and released there. The
// result says only whether the window manager caught up afterwards.
bool tap(QWidget& w, QPoint local) {
    Display* d = display();
    if (!d) return false;
    const QPoint at = w.mapToGlobal(local);
    XTestFakeMotionEvent(d, -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    return windowManagerCaughtUp(d);
}

bool pressToClose(QWidget& button) {
    // A QPointer is used because the click may delete the button. The final wait ends when the
    // button is gone or hidden, within waitFor's default 10 s.
    const QPointer<QWidget> b(&button);
    if (!desktopRunning()) {
        QTest::mouseClick(&button, Qt::LeftButton);
        return true;
    }
    QWidget& window = *button.window();
    if (!QTest::qWaitForWindowExposed(&window) ||
        ((window.windowState() & Qt::WindowFullScreen) && !coversScreen(window)) ||
        !tap(button, button.rect().center()))
        return false;
    return waitFor([&b] { return !b || !b->isVisible(); });
}

bool coversScreen(const QWidget& w, int ms) {
    if (!desktopRunning()) return true;
    if (!windowManagerCaughtUp(display())) return false;
    return waitFor(
        [&w] {
            // Both must hold: the frame geometry equals the screen's, and the window manager lists
            // FULLSCREEN.
            return w.screen() && w.isVisible() && w.frameGeometry() == w.screen()->geometry() &&
                   windowState(w).contains(QLatin1String("FULLSCREEN"));
        },
        ms);
}

void typeKeys(const QString& text) {
    Display* d = display();
    if (!d) return;
    // Each character's text is taken as a keysym name, as a letter or digit names its own keysym.
    // A name X does not know gives no keycode, and key sends nothing.
    for (QChar c : text)
        key(d, XStringToKeysym(QString(c).toLatin1().constData()));
}

void pressKey(const char* keysymName) {
    if (Display* d = display()) key(d, XStringToKeysym(keysymName));
}

bool stackedAbove(const QWidget& upper, const QWidget& lower) {
    Display* d = display();
    if (!d) return false;
    XSync(d, False);
    // The window manager's own order of its clients, bottom to top.
    const auto stack = longs(d, DefaultRootWindow(d), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    const auto at = [&stack](const QWidget& w) {
        return std::find(stack.begin(), stack.end(), static_cast<unsigned long>(w.winId())) -
               stack.begin();
    };
    const auto u = at(upper);
    const auto l = at(lower);
    return u < qsizetype(stack.size()) && l < qsizetype(stack.size()) && u > l;
}

bool hasKeyboard(const QWidget& w) {
    Display* d = display();
    // Both views must agree: Qt's active window is w, and the X input focus is exactly w's native
    // window.
    if (!d || QApplication::activeWindow() != &w) return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    return focus == static_cast<Window>(w.winId());
}

QStringList windowState(const QWidget& w) {
    Display* d = display();
    QStringList out;
    if (!d) return out;
    XSync(d, False);
    for (unsigned long a : longs(d, static_cast<Window>(w.winId()), "_NET_WM_STATE", XA_ATOM)) {
        char* name = XGetAtomName(d, static_cast<Atom>(a));
        if (!name) continue;
        // For example, _NET_WM_STATE_FULLSCREEN is listed as FULLSCREEN.
        out << QString::fromLatin1(name).remove(QStringLiteral("_NET_WM_STATE_"));
        XFree(name);
    }
    return out;
}

void minimise(QWidget& w) {
    Display* d = display();
    if (!d) return;
    // XIconifyWindow asks the window manager by a message to the root window. XFlush only sends
    // it, and the window manager acts in its own time.
    XIconifyWindow(d, static_cast<Window>(w.winId()), DefaultScreen(d));
    XFlush(d);
}

void restoreAsTaskbar(QWidget& w) {
    // The timestamp sent is CurrentTime, and the requester's active window is given as 0.
    Display* d = display();
    if (!d) return;
    // Source 2: a pager or taskbar, which the window manager obeys.
    clientMessage(d, static_cast<Window>(w.winId()), "_NET_ACTIVE_WINDOW", 2, CurrentTime, 0);
}

} // namespace bv::test
