// The window registry. Windows are loaded on first touch and live until they
// are unloaded, as the design's forms do: reading a control of a window that
// does not exist creates it, hidden, and a window unloaded and touched again
// starts afresh from its initial values.
//
//     auto& f = Forms::get<Form3>();   // created hidden on first touch
//     Forms::show(f);                  // shown; Form_Activate follows
//     Forms::unload(f);                // Form_Unload, then destroyed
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
    // handler that made it so has returned: when Forms::show shows it, when
    // the window in use over it is hidden or unloaded and the keyboard comes
    // back to it (see Forms::handKeyboardBack), and when the operator
    // touches it while another window is the active one (before the touch is
    // handled).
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
    // the current handler: the window manager's own activation differs
    // between platforms and does not happen offscreen, so it is never used.
    // The activation is dropped if the window is hidden or unloaded first.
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
    // The window the program counts as active: the one last shown, raised
    // or handed the keyboard back. Null once it has been hidden, until the
    // keyboard has gone to the next one.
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

private:
    friend class FormBase;
    static FormBase* find(std::type_index type);
    static void adopt(std::type_index type, FormBase* w);
    // Once the handler that hid a window is done: see forms_ui.cpp.
    static void handKeyboardBackLater();
    static void handKeyboardBack();
    // A message or input box has closed: the keyboard goes back where it
    // belongs (see forms_ui.cpp).
    static void afterBox();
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
