#include "ui/forms_ui.h"

#include "platform/dialogs.h"
#include "platform/dialogs_ui.h"
#include "platform/window_manager_ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace bv::ui {

namespace {

struct Entry {
    std::type_index type;
    FormBase* form;
};

// In creation order, so that unloadAll can undo it newest first.
std::vector<Entry>& registry() {
    static std::vector<Entry> entries;
    return entries;
}

bool registered(const FormBase* w) {
    const auto& r = registry();
    return std::any_of(r.begin(), r.end(), [w](const Entry& e) { return e.form == w; });
}

void forget(const QObject* w) {
    auto& r = registry();
    r.erase(std::remove_if(r.begin(), r.end(), [w](const Entry& e) { return e.form == w; }),
            r.end());
}

quint64& showCount() {
    static quint64 n = 0;
    return n;
}

// The window the program counts as active (Forms::active).
QPointer<FormBase>& activeForm() {
    static QPointer<FormBase> w;
    return w;
}

// The active window was hidden or unloaded and no window has been shown
// since: the next hand-back of the keyboard makes a window active.
bool& activationDue() {
    static bool due = false;
    return due;
}

// A box was answered since the last hand-back.
bool& boxAnswered() {
    static bool answered = false;
    return answered;
}

// A box was answered and the operator has not touched a window since: the
// keyboard belongs to the window in use, whichever window the window
// manager gives it to as the box goes, and whenever it does.
bool& afterBoxUntilTouched() {
    static bool settling = false;
    return settling;
}

// In front with the keyboard. The offscreen platform has no stacking order.
void bringWithKeyboard(QWidget& w) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) w.raise();
    w.activateWindow();
}

bool isFullScreen(const QWidget& w) {
    return w.windowState() & Qt::WindowFullScreen;
}

// A window the operator can minimise keeps its taskbar entry, the way back
// to it; the till's other windows have none, as the design's tool windows
// had none.
bool listedInTaskbar(const QWidget& w) {
    const Qt::WindowFlags f = w.windowFlags();
    if (!(f & Qt::CustomizeWindowHint)) return (f & Qt::WindowType_Mask) == Qt::Window;
    return f.testFlag(Qt::WindowMinimizeButtonHint);
}

// True when `w` stands over `over`, directly or over a window that does.
bool standsOver(const FormBase* w, const FormBase* over) {
    // The chain is short; the bound only guards against a loop.
    for (int i = 0; w && i < 64; ++i) {
        w = w->owner();
        if (w == over) return w != nullptr;
    }
    return false;
}

// Windows shown whose activation has not run yet.
std::vector<QPointer<FormBase>>& activationsQueued() {
    static std::vector<QPointer<FormBase>> queued;
    return queued;
}

bool activationQueued(const FormBase* w) {
    const auto& q = activationsQueued();
    return std::any_of(q.begin(), q.end(), [w](const QPointer<FormBase>& p) { return p == w; });
}

// Keys that came for a window before its activation had run, or for a window
// the design has disabled while the active window has the keyboard.
struct HeldKey {
    QPointer<FormBase> form;
    std::unique_ptr<QKeyEvent> event;
};
std::vector<HeldKey>& heldKeys() {
    static std::vector<HeldKey> keys;
    return keys;
}
bool& replayingKeys() {
    static bool replaying = false;
    return replaying;
}

// The held keys of `w` go to the control that has its focus now, in the
// order they were typed.
void replayKeys(FormBase* w) {
    auto& held = heldKeys();
    std::vector<std::unique_ptr<QKeyEvent>> mine;
    // The keys of a window gone before its activation went with it.
    for (auto it = held.begin(); it != held.end();) {
        if (it->form && it->form != w) {
            ++it;
            continue;
        }
        if (it->form) mine.push_back(std::move(it->event));
        it = held.erase(it);
    }
    if (mine.empty() || !w) return;
    const bool was = std::exchange(replayingKeys(), true);
    for (auto& e : mine) {
        QWidget* target = w->focusWidget() ? w->focusWidget() : w;
        if (!w->isVisible() || !w->isEnabled()) break;
        QCoreApplication::sendEvent(target, e.get());
    }
    replayingKeys() = was;
}

// What the operator does with the mouse and the keyboard, seen before any
// window has it:
//
// A touch or click on a window of the program that is up and enabled but not
// the active one makes it the active window, as a desktop does, and its
// activation runs before the touch itself is handled: the sales screen
// touched beside the running totals strip ends the line just accepted
// before its item button sets up the next. Seen here rather than in the
// window manager's activation, which comes in its own time or, offscreen,
// not at all.
//
// A key typed into a window just shown, before its activation has run,
// waits for it: the activation puts the focus where the typing belongs and
// selects the text to be typed over ("Sundry" in the non-inventory item's
// name). A key that reaches a window the design has disabled (the window
// manager has yet to give the keyboard to the window just shown over it)
// goes to the active window, after its activation, rather than being lost.
//
// A box or a popup up takes the mouse and the keys for itself.
class OperatorInput : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
        if ((!key && type != QEvent::MouseButtonPress) || !watched->isWidgetType()) return false;
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
        auto* form = qobject_cast<FormBase*>(static_cast<QWidget*>(watched)->window());
        if (!form) return false;
        if (!key) {
            afterBoxUntilTouched() = false;
            if (form != activeForm()) Forms::touched(*form);
            return false;
        }
        if (replayingKeys()) return false;
        FormBase* to = form;
        FormBase* active = activeForm();
        if ((!form->isEnabled() || afterBoxUntilTouched()) && active != form &&
            Forms::inUse(active))
            to = active;
        if (!activationQueued(to)) {
            if (to == form) return false;
            const bool was = std::exchange(replayingKeys(), true);
            QCoreApplication::sendEvent(to->focusWidget() ? to->focusWidget() : to, event);
            replayingKeys() = was;
            return true;
        }
        const auto* k = static_cast<QKeyEvent*>(event);
        heldKeys().push_back({to, std::make_unique<QKeyEvent>(
                                      k->type(), k->key(), k->modifiers(), k->nativeScanCode(),
                                      k->nativeVirtualKey(), k->nativeModifiers(), k->text(),
                                      k->isAutoRepeat(), k->count())});
        return true;
    }
};

} // namespace

FormBase::FormBase(QWidget* parent) : QWidget(parent, Qt::Window) {}

void FormBase::setVisible(bool visible) {
    const bool hiding = !visible && isVisible();
    const bool showing = visible && !isVisible();
    designVisible_ = visible;
    if (showing) {
        // A window manager takes a hidden window out of full screen (it drops
        // the state of a withdrawn window), and the toolkit follows it; the
        // window comes back in the state the program gave it.
        const Qt::WindowStates kept = designState_ & (Qt::WindowFullScreen | Qt::WindowMaximized);
        if (designStateSet_ && (windowState() & kept) != kept) setWindowState(windowState() | kept);
        platform::setTaskbarHint(*this, listedInTaskbar(*this));
        frontAt_ = ++showCount();
        platform::showStandingOver(*this, owner_, [this] { QWidget::setVisible(true); });
    } else {
        QWidget::setVisible(visible);
    }
    if (hiding) {
        // The windows standing over this one stand over its own owner now.
        // Over none, they keep standing over this one, which the window
        // manager finds again when it is shown again (the sales screen
        // hidden while the log-in window is minimised); unloaded, it is gone
        // for good, and they stand over the window in front.
        for (const Entry& e : registry()) {
            FormBase* f = e.form;
            if (f->owner_ != this || !f->isVisible()) continue;
            if (owner_)
                Forms::setOwner(*f, owner_);
            else if (unloading_)
                Forms::setOwner(*f, Forms::frontWindow(f));
        }
        // The window in use has gone: the window that gets the keyboard
        // next becomes the active window, and its activation runs.
        if (activeForm() == this) {
            activeForm() = nullptr;
            activationDue() = true;
        }
        Forms::handKeyboardBackLater();
    }
}

void FormBase::closeEvent(QCloseEvent* event) {
    event->accept();
    Forms::unload(*this);
}

bool FormBase::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (isEnabled() && afterBoxUntilTouched() && activeForm() != this &&
            Forms::inUse(activeForm())) {
            // The window manager's choice as a box went: the keyboard goes
            // back to the window in use.
            QMetaObject::invokeMethod(
                this,
                [] {
                    FormBase* current = activeForm();
                    if (!afterBoxUntilTouched() || !Forms::inUse(current) ||
                        QApplication::activeWindow() == current)
                        return;
                    bringWithKeyboard(*current);
                },
                Qt::QueuedConnection);
        } else if (isEnabled()) {
            frontAt_ = ++showCount();
        } else {
            // A tap on a window the design has disabled: the window manager
            // gave it the keyboard, which belongs to the window in use. It is
            // handed on once the activations already queued are through: a
            // window the program showed after this one takes the keyboard
            // itself, and must not lose it to the one handed on here.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (QApplication::activeWindow() != this || isEnabled()) return;
                    FormBase* over = Forms::windowOver(*this);
                    if (over) bringWithKeyboard(*over);
                },
                Qt::QueuedConnection);
        }
        break;
    case QEvent::WindowStateChange:
        // The program's own changes, and the operator's on a shown window;
        // not what a window manager does to a hidden one.
        if (!event->spontaneous() || isVisible()) {
            designState_ = windowState();
            designStateSet_ = true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool designVisible(const QWidget* w) {
    if (const auto* form = qobject_cast<const FormBase*>(w)) return form->designVisible();
    if (w->isWindow()) return !w->isHidden();
    // A control that nobody has shown or hidden follows its window, which
    // the design counts as visible.
    return !w->testAttribute(Qt::WA_WState_ExplicitShowHide) || !w->isHidden();
}

FormBase* Forms::find(std::type_index type) {
    for (const Entry& e : registry())
        if (e.type == type) return e.form;
    return nullptr;
}

void Forms::adopt(std::type_index type, FormBase* w) {
    // Registered before Form_Load, so a load handler that touches its own
    // window gets this one rather than a second.
    registry().push_back({type, w});
    // A window deleted behind the registry's back (by a parent, say) must not
    // be handed out again.
    QObject::connect(w, &QObject::destroyed, [](QObject* o) { forget(o); });
    w->Form_Load();
}

namespace {

bool& handBackPending() {
    static bool pending = false;
    return pending;
}

} // namespace

void Forms::handKeyboardBackLater() {
    if (handBackPending() || !QCoreApplication::instance()) return;
    handBackPending() = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            handBackPending() = false;
            handKeyboardBack();
        },
        Qt::QueuedConnection);
}

// The keyboard does not stay with a window that has gone while a window of
// the program is still up: the window shown most recently of those up and
// enabled gets it, as a desktop gives it to the window behind. A window
// manager would choose one itself; without one (a till's own display) the
// keyboard would be nobody's, and the caller that an OK or Cancel enabled
// again would not get its focus back.
//
// When the window that went was the active one, the window that gets the
// keyboard becomes the active window: its Form_Activate runs here, once,
// after the handler that hid the other (this runs queued). A window shown
// meanwhile is the active one instead, and its own activation runs. A box
// coming up first takes the keyboard for itself; the hand-back then waits
// until the box is answered (afterBox), so an activation never runs under
// a box the operator has yet to answer.
void Forms::handKeyboardBack() {
    // A box, a popup or another window of the toolkit's own coming up takes
    // the keyboard itself.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<const FormBase*>(w) && w->windowType() != Qt::ToolTip)
            return;
    const bool afterABox = std::exchange(boxAnswered(), false);
    if (std::exchange(activationDue(), false)) {
        FormBase* next = nextInUse();
        if (!next) return;
        activeForm() = next;
        next->activateWindow();
        next->Form_Activate();
        return;
    }
    FormBase* current = activeForm();
    if (afterABox && Forms::inUse(current)) {
        // A box hands the keyboard to the window it stood over, or to the
        // one the window manager picks; it belongs to the window in use,
        // which the box never stopped being.
        if (QApplication::activeWindow() != current) bringWithKeyboard(*current);
        return;
    }
    const QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible()) return;
    if (FormBase* next = nextInUse()) next->activateWindow();
}

FormBase* Forms::nextInUse() {
    FormBase* next = nullptr;
    for (const Entry& e : registry()) {
        FormBase* f = e.form;
        // A minimised window is left where the operator put it.
        if (f->unloading_ || !f->isVisible() || !f->isEnabled() || f->isMinimized()) continue;
        if (!next || f->shownAt_ > next->shownAt_) next = f;
    }
    return next;
}

void Forms::afterBox() {
    boxAnswered() = true;
    afterBoxUntilTouched() = true;
    handKeyboardBackLater();
}

bool Forms::inUse(const FormBase* w) {
    return w && !w->unloading_ && w->isVisible() && w->isEnabled();
}

FormBase* Forms::active() {
    return activeForm();
}

void Forms::touched(FormBase& w) {
    if (!registered(&w) || w.unloading_ || !w.isVisible() || !w.isEnabled() || w.isMinimized())
        return;
    activeForm() = &w;
    activationDue() = false;
    w.frontAt_ = ++showCount();
    w.activateWindow();
    w.Form_Activate();
}

FormBase* Forms::frontWindow(const FormBase* w) {
    const auto candidate = [w](const FormBase* f) {
        return f != w && !f->unloading_ && f->isVisible() && !f->isMinimized() && !standsOver(f, w);
    };
    FormBase* front = nullptr;
    for (const Entry& e : registry())
        if (candidate(e.form) && (!front || e.form->frontAt_ > front->frontAt_)) front = e.form;
    // A window standing over the one that came to the front last is in
    // front of it all the same (the window manager keeps it there, whichever
    // the operator touched last).
    // (The chain is short; the bound only guards against a loop.)
    for (int i = 0; front && i < 64; ++i) {
        FormBase* over = nullptr;
        for (const Entry& e : registry())
            if (e.form->owner_ == front && candidate(e.form) &&
                (!over || e.form->frontAt_ > over->frontAt_))
                over = e.form;
        if (!over) break;
        front = over;
    }
    return front;
}

FormBase* Forms::windowOver(const FormBase& w) {
    FormBase* over = nullptr;
    FormBase* front = nullptr;
    for (const Entry& e : registry()) {
        FormBase* f = e.form;
        if (f == &w || f->unloading_ || !f->isVisible() || !f->isEnabled() || f->isMinimized())
            continue;
        if (standsOver(f, &w) && (!over || f->frontAt_ > over->frontAt_)) over = f;
        if (!front || f->frontAt_ > front->frontAt_) front = f;
    }
    return over ? over : front;
}

void Forms::setOwner(FormBase& w, FormBase* owner) {
    w.owner_ = owner;
    // A hidden window is given its owner when it is shown (setVisible).
    if (w.isVisible()) platform::setOwnerHint(w, owner);
}

// A full-screen window stands over none: the design brings the sales screen
// in front of the schedule and back again. Any other window stands over the
// window in front when it is shown: the one the operator leaves for it.
void Forms::takeOwner(FormBase& w) {
    setOwner(w, isFullScreen(w) ? nullptr : frontWindow(&w));
}

void Forms::raise(FormBase& w) {
    if (!w.isVisible()) return;
    takeOwner(w);
    w.frontAt_ = ++showCount();
    activeForm() = &w;
    activationDue() = false;
    bringWithKeyboard(w);
}

void Forms::show(FormBase& w) {
    // The boxes stand over the window in use, the one in front as the
    // registry keeps it (never the window manager's idea of the active
    // window, which comes in its own time). Named to them once, with the
    // first window shown.
    static const bool boxesFollow = [] {
        platform::setWindowInUse([]() -> QWidget* { return frontWindow(nullptr); });
        platform::setAfterBox([] { afterBox(); });
        qApp->installEventFilter(new OperatorInput(qApp));
        return true;
    }();
    Q_UNUSED(boxesFollow);
    w.shownAt_ = ++showCount();
    takeOwner(w);
    // The shown window is the active one; its activation is queued below.
    activeForm() = &w;
    activationDue() = false;
    // Shown or shown again, a window comes up in front of the others. A
    // window mapped again comes back where it was in the X server's stack,
    // which, with no window manager to place it, is under a full-screen
    // window raised since. The offscreen platform has no stacking order.
    w.show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) w.raise();
    w.activateWindow();
    auto& queued = activationsQueued();
    // A window destroyed before its activation ran leaves an empty entry.
    queued.erase(std::remove(queued.begin(), queued.end(), nullptr), queued.end());
    queued.push_back(&w);
    // With the window as context, the call is dropped if the window is
    // destroyed before it runs.
    QMetaObject::invokeMethod(
        &w,
        [&w] {
            auto& q = activationsQueued();
            // One entry for each show; the keys wait for the last.
            const auto it = std::find(q.begin(), q.end(), &w);
            if (it != q.end()) q.erase(it);
            if (registered(&w) && !w.unloading_ && w.designVisible()) w.Form_Activate();
            if (!activationQueued(&w)) replayKeys(&w);
        },
        Qt::QueuedConnection);
}

void Forms::hide(FormBase& w) {
    w.hide();
}

void Forms::unload(FormBase& w) {
    if (w.unloading_ || !registered(&w)) return;
    w.unloading_ = true;
    w.Form_Unload();
    w.hide();
    forget(&w);
    w.deleteLater();
}

void Forms::unloadAll() {
    // A Form_Unload may touch another window and so create it; a few rounds
    // catch those without looping forever on a window that recreates itself.
    for (int round = 0; round < 8 && !registry().empty(); ++round) {
        std::vector<Entry> snapshot = registry();
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
            if (registered(it->form)) unload(*it->form);
    }
}

} // namespace bv::ui
