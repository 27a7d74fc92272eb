// The window registry and the window layer every window stands on.
//
//     auto& f = Forms::get<Form3>();   // created hidden on first touch
//     Forms::show(f);                  // shown; Form_Activate follows
//     Forms::unload(f);                // Form_Unload, then destroyed
//
// Windows are loaded on first touch and live until they are unloaded:
// reading a control of a window that does not exist creates it, hidden, and
// a window unloaded and touched again starts afresh from its initial values.
//
// What the layer promises. It decides all of it itself, from what the
// program does and what the operator does, and never waits on the window
// manager's idea of the active window, which differs between desktops and
// does not exist offscreen. Its state is one object with named transitions
// (Layer, in forms_ui.cpp).
//
// The active window. One window at a time is the program's active window
// (Forms::active): the one the operator's next key belongs to. A window
// becomes it, and its Form_Activate runs once, after the handler that made it
// so has returned:
//   - shown by Forms::show, also when it was up already (each show its own
//     activation, in the order shown);
//   - the active window hidden or unloaded: the window shown most recently of
//     those up, enabled and not minimised (unless the handler showed another
//     meanwhile, whose own activation runs instead; a caller still disabled
//     by a dialog does not become active, nor does a minimised window);
//   - touched or clicked by the operator while another window was the active
//     one: its activation runs before the touch is handled;
//   - given the keyboard by the operator through the window manager (Alt+Tab,
//     the taskbar, a window restored), once the keyboard the program last
//     handed on has arrived where it was sent;
//   - restored from the taskbar while no window was in use.
// Forms::raise brings a window back to the front as the active one without an
// activation. A box answered is no activation. No activation runs while a
// message or input box, or a window of the toolkit's own (a QDialog), is up:
// those due wait until it has gone, in order.
//
// The keys. A key typed goes to the window and control that would have had it
// had the program kept up, in the order typed, as a desktop's keyboard queue
// gives them: to the active window that the keys before it left, once every
// activation due has run and put the focus where the typing belongs (with a
// text meant to be typed over selected), and to the control with the focus
// there. So keys typed while the program is busy wait, whichever window the
// window system hands them to (the one that had the keyboard before, a window
// hidden since, a window disabled), and a key that brings up a window sends
// the keys after it to that window. A message or input box takes the keys
// typed while it is up, and the keys typed ahead of it. A window's own key
// handling (WindowKeys: its default and cancel buttons, its hot keys) sees a
// key only once the layer has let it through, a key typed ahead when it is
// delivered. No key is lost: a key waits until a window is in use to take it.
//
// The keyboard. The window system's keyboard follows the active window: shown,
// handed back, raised. After a box the keyboard goes back to the window in
// use, whichever window the box or the window manager gives it to as the box
// goes, until the operator types there or touches a window; after that, a
// window the operator moves the keyboard to (Alt+Tab, the taskbar) becomes
// the active window. A late answer of the window system to the program's own requests is no one's
// choice. A window the design has disabled that is given the keyboard (a tap
// on it) hands it to the window standing over it.
#pragma once

#include <QPointer>
#include <QWidget>

#include <type_traits>
#include <typeindex>

namespace bv::ui {

// Base of every window. The three handlers carry the design's names.
class FormBase : public QWidget {
    Q_OBJECT
public:
    explicit FormBase(QWidget* parent = nullptr);

    // Once, right after the window is created (by its first touch).
    virtual void Form_Load() {}
    // Each time the window becomes the program's active window, once the
    // handler that made it so has returned (see the top of this file).
    virtual void Form_Activate() {}
    // By Forms::unload, before the window is destroyed.
    virtual void Form_Unload() {}

    // The window's Visible as the design means it: set by show, cleared by
    // hide and unload, whoever calls them. Handlers ask this (or the free
    // designVisible() for a control) rather than Qt's isVisible(), which
    // answers whether the widget is on screen right now.
    bool designVisible() const { return designVisible_; }

    // The window this one stands over for the operator's next step: the one
    // in front when Forms::show showed it, never a full-screen window's. A
    // desktop keeps the window above its owner, so a tap on the owner behind
    // never covers it (see Forms::show). Null for a full-screen window and
    // for one shown over none.
    FormBase* owner() const { return owner_; }

    void setVisible(bool visible) override;

protected:
    // The close box unloads the window, as it does in the design. A window
    // that refuses to close overrides this and ignores the event.
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class Forms;
    friend class Layer;
    bool designVisible_ = false;
    bool unloading_ = false;
    // When Forms::show last showed the window (a running count).
    quint64 shownAt_ = 0;
    // When the window last came to the front: shown, or activated by a
    // click (same count).
    quint64 frontAt_ = 0;
    QPointer<FormBase> owner_;
    // The window state the program last set (or the operator, on a shown
    // window): a window manager drops a hidden window's full screen.
    Qt::WindowStates designState_;
    bool designStateSet_ = false;
};

// A control's Visible as the design means it: its own setting, also while its
// window (or a frame around it) is hidden or not yet shown, where Qt's
// isVisible() says false. For a window, its designVisible().
bool designVisible(const QWidget* w);

class Layer;

class Forms {
public:
    Forms() = delete;

    // The window of type T, created hidden (and Form_Load run) on first touch.
    template <class T> static T& get() {
        static_assert(std::is_base_of_v<FormBase, T>, "windows derive from FormBase");
        if (FormBase* w = find(typeid(T))) return static_cast<T&>(*w);
        T* w = new T();
        adopt(typeid(T), w);
        return *w;
    }
    template <class T> static bool exists() { return find(typeid(T)) != nullptr; }

    // Shows the window and queues exactly one Form_Activate for it, run after
    // the current handler (and after any box that handler leaves up). The
    // activation is dropped if the window is hidden or unloaded first.
    static void show(FormBase& w);
    template <class T> static T& show() {
        T& w = get<T>();
        show(w);
        return w;
    }
    static void hide(FormBase& w);
    // Brings a shown window to the front with the keyboard, over the window
    // now in front (its owner again), without a Form_Activate: a window that
    // comes back by itself, as the log-in window restored.
    static void raise(FormBase& w);
    // The window the program counts as active: the one last shown, raised,
    // handed the keyboard back, touched or chosen. Null once it has been
    // hidden, until the keyboard has gone to the next one.
    static FormBase* active();
    // The operator touched `w`, up and enabled, while another window was the
    // active one: `w` becomes the active window and its activation runs.
    static void touched(FormBase& w);
    // Up, enabled and not being unloaded: a window that can have the keyboard.
    static bool inUse(const FormBase* w);
    // Runs Form_Unload, hides the window and takes it out of the registry at
    // once (the next touch creates a new one), then destroys it when control
    // returns to the event loop: unloading is usually done from a handler of
    // the window itself, whose controls are still on the call stack.
    static void unload(FormBase& w);
    template <class T> static void unload() {
        if (FormBase* w = find(typeid(T))) unload(*w);
    }
    // Every loaded window, newest first: at quit and between tests.
    static void unloadAll();

    // The key handling of a window (WindowKeys) is asked for each key and
    // access key once the layer has let it through: a key typed ahead when
    // it is delivered. Newest first; until `filter` is destroyed.
    static void previewKeys(QObject& filter);

private:
    friend class FormBase;
    friend class Layer;
    static FormBase* find(std::type_index type);
    static void adopt(std::type_index type, FormBase* w);
    // The window that gets the keyboard when the one in use has gone.
    static FormBase* nextInUse();
    // The shown window most recently brought to the front, other than `w`
    // and the windows that stand over `w` (null when there is none).
    static FormBase* frontWindow(const FormBase* w);
    // The enabled window in front of those standing over `w`, the one the
    // keyboard belongs to while `w` is disabled.
    static FormBase* windowOver(const FormBase& w);
    static void setOwner(FormBase& w, FormBase* owner);
    static void takeOwner(FormBase& w);
};

} // namespace bv::ui
