#include "platform/keyboard_ui.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace bv::platform {

namespace {

// Its own short connection to the display named by DISPLAY: the program's
// may be offscreen or on another platform, and Num Lock belongs to the X
// server's keyboard whichever it is.
class XConnection {
public:
    XConnection() {
        int major = XkbMajorVersion;
        int minor = XkbMinorVersion;
        int reason = 0;
        display_ = XkbOpenDisplay(nullptr, nullptr, nullptr, &major, &minor, &reason);
    }
    ~XConnection() {
        if (display_) XCloseDisplay(display_);
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    Display* get() const { return display_; }

private:
    Display* display_ = nullptr;
};

// The modifier bit that Num Lock locks on this keyboard map; 0 when the map
// has none.
unsigned numLockMask(Display* d) {
    return XkbKeysymToModifiers(d, XK_Num_Lock);
}

void realSwitch() {
    const XConnection x;
    if (!x.get()) return;
    const unsigned mask = numLockMask(x.get());
    if (mask == 0) return;
    XkbStateRec state{};
    if (XkbGetState(x.get(), XkbUseCoreKbd, &state) != Success) return;
    if (state.locked_mods & mask) return;
    XkbLockModifiers(x.get(), XkbUseCoreKbd, mask, mask);
    XSync(x.get(), False);
}

NumLockFn& switchFn() {
    static NumLockFn fn = realSwitch;
    return fn;
}

} // namespace

void switchNumLockOn() {
    switchFn()();
}

NumLockState numLockState() {
    const XConnection x;
    if (!x.get()) return NumLockState::Unknown;
    const unsigned mask = numLockMask(x.get());
    XkbStateRec state{};
    if (mask == 0 || XkbGetState(x.get(), XkbUseCoreKbd, &state) != Success)
        return NumLockState::Unknown;
    return (state.locked_mods & mask) ? NumLockState::On : NumLockState::Off;
}

NumLockFn setNumLockSwitch(NumLockFn fn) {
    NumLockFn old = switchFn();
    switchFn() = fn ? std::move(fn) : NumLockFn(realSwitch);
    return old;
}

} // namespace bv::platform
