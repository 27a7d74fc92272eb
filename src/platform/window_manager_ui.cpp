#include "platform/window_manager_ui.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

namespace bv::platform {

namespace {

// The program's own connection to its X display: the hints go out in order
// with the toolkit's own requests for the same window (its map among them).
// Null offscreen and on other platforms.
Display* display() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

Atom atom(Display* d, const char* name) {
    return XInternAtom(d, name, False);
}

// The window's native handle, made when the toolkit has not made it yet.
QWindow* nativeWindow(QWidget& w) {
    if (!w.windowHandle()) w.winId();
    return w.windowHandle();
}

std::vector<Atom> atomList(Display* d, Window w, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> out;
    if (XGetWindowProperty(d, w, property, 0, 1024, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (type == XA_ATOM && format == 32) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            out.assign(atoms, atoms + count);
        }
        XFree(data);
    }
    return out;
}

Window windowProperty(Display* d, Window w, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window out = 0;
    if (XGetWindowProperty(d, w, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (type == XA_WINDOW && format == 32 && count == 1)
            out = *reinterpret_cast<const Window*>(data);
        XFree(data);
    }
    return out;
}

// Writes the hint on the X window (the toolkit's record is set apart).
void writeOwner(Display* d, QWidget& window, QWidget* owner) {
    const Window w = static_cast<Window>(window.winId());
    if (owner) {
        const Window o = static_cast<Window>(owner->winId());
        XChangeProperty(d, w, XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&o), 1);
    } else {
        XDeleteProperty(d, w, XA_WM_TRANSIENT_FOR);
    }
}

// A window that stands over another is a dialog to the window manager: some
// keep only dialogs (and tool windows) above a full-screen owner. A window
// standing over none is what the program made it again.
void setWindowType(QWidget& window, bool owned) {
    QWindow* self = nativeWindow(window);
    if (!self) return;
    const Qt::WindowFlags designed = window.windowFlags();
    Qt::WindowFlags flags = designed;
    if (owned && (designed & Qt::WindowType_Mask) == Qt::Window)
        flags = (designed & ~Qt::WindowType_Mask) | Qt::Dialog;
    if (self->flags() != flags) self->setFlags(flags);
}

} // namespace

void showStandingOver(QWidget& window, QWidget* owner, const std::function<void()>& show) {
    setWindowType(window, owner != nullptr);
    QWindow* self = nativeWindow(window);
    // The toolkit names the owner of a dialog or tool window itself when it
    // maps it, before the window manager first sees the window. Its record
    // is not kept: it would count the window as active whenever its owner
    // is.
    if (self) self->setTransientParent(owner ? nativeWindow(*owner) : nullptr);
    show();
    if (self) self->setTransientParent(nullptr);
}

void setOwnerHint(QWidget& window, QWidget* owner) {
    setWindowType(window, owner != nullptr);
    Display* d = display();
    if (!d) return;
    writeOwner(d, window, owner);
    XFlush(d);
}

void setTaskbarHint(QWidget& window, bool listed) {
    if (!nativeWindow(window)) return;
    Display* d = display();
    if (!d) return;
    const Window w = static_cast<Window>(window.winId());
    const Atom state = atom(d, "_NET_WM_STATE");
    const Atom skip[] = {atom(d, "_NET_WM_STATE_SKIP_TASKBAR"),
                         atom(d, "_NET_WM_STATE_SKIP_PAGER")};
    if (window.isVisible()) {
        // A shown window's state belongs to the window manager: it is asked.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = state;
        e.xclient.format = 32;
        e.xclient.data.l[0] = listed ? 0 : 1; // remove, add
        e.xclient.data.l[1] = static_cast<long>(skip[0]);
        e.xclient.data.l[2] = static_cast<long>(skip[1]);
        e.xclient.data.l[3] = 1; // from an application
        XSendEvent(d, DefaultRootWindow(d), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else {
        // Before it is shown the window's own property says it; the toolkit
        // keeps what it finds there when it adds its own states at the map.
        std::vector<Atom> atoms = atomList(d, w, state);
        for (Atom a : skip) {
            const auto at = std::find(atoms.begin(), atoms.end(), a);
            if (listed && at != atoms.end()) atoms.erase(at);
            if (!listed && at == atoms.end()) atoms.push_back(a);
        }
        XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms.data()),
                        static_cast<int>(atoms.size()));
    }
    XFlush(d);
}

bool windowManagerRunning() {
    Display* d = display();
    if (!d) return false;
    const Atom check = atom(d, "_NET_SUPPORTING_WM_CHECK");
    const Window wm = windowProperty(d, DefaultRootWindow(d), check);
    return wm != 0 && windowProperty(d, wm, check) == wm;
}

} // namespace bv::platform
