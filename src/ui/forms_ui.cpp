#include "ui/forms_ui.h"

#include "platform/dialogs.h"
#include "platform/dialogs_ui.h"
#include "platform/window_manager_ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <deque>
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

bool offscreen() {
    return QGuiApplication::platformName() == QLatin1String("offscreen");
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

// A message or input box, or a popup, up now: it takes the keyboard itself.
QWidget* boxOnScreen() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activePopupWidget();
}

// A window of the toolkit's own up (a box, a dialog, a popup), which takes
// the keyboard itself while it is.
bool toolkitWindowUp() {
    if (boxOnScreen()) return true;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<const FormBase*>(w) && w->windowType() != Qt::ToolTip)
            return true;
    return false;
}

} // namespace

// The window layer's state and its rules (the promises at the top of
// forms_ui.h), in one place. Every way a window can become the active one,
// and every key the operator types, comes through here:
//
//   shown, raised, hidden, touched    what the program and the operator do
//   boxAsked, boxAnswered             a message or input box, around it
//   keyboardArrived                   the window system moved its keyboard
//   restored                          the operator brought a window back
//   keyTyped                          a key, before any window has it
//
// What is due is done by one queued run, settle(), after the handler at
// hand: the activations in the order shown, then the hand-over of a window
// in use gone, then the keyboard's return after a box, then the keys typed
// ahead, one at a time, each to the window the keys before it left active.
// Nothing of it runs while a box or a window of the toolkit is up; a box
// answered, and such a window hidden, run it again.
class Layer : public QObject {
public:
    static Layer& the() {
        static Layer* layer = new Layer(qApp);
        return *layer;
    }

    FormBase* active() const { return active_; }

    // Forms::show: `w` is the active window; its activation comes next.
    void shown(FormBase& w) {
        active_ = &w;
        activationDue_ = false;
        activations_.push_back(&w);
        giveKeyboard(w, !offscreen());
        schedule();
    }

    // Forms::raise: the active window again, with no activation.
    void raised(FormBase& w) {
        active_ = &w;
        activationDue_ = false;
        giveKeyboard(w, !offscreen());
    }

    // A window on screen hidden (or unloaded). The active window gone, the
    // window that gets the keyboard next becomes the active one; wherever
    // the window manager hands the keyboard meanwhile, it comes back.
    void hidden(FormBase& w) {
        handedOn_ = true;
        if (active_ == &w) {
            active_ = nullptr;
            activationDue_ = true;
        }
        if (keyboardSentTo_ == &w) keyboardSentTo_ = nullptr;
        asked_.erase(std::remove(asked_.begin(), asked_.end(), &w), asked_.end());
        keyboardBackDue_ = true;
        schedule();
    }

    // A press on a window that is up and enabled: the operator is at it.
    void touched(FormBase& w) {
        handedOn_ = afterBox_ = false;
        if (&w == active_ || !registered(&w) || w.unloading_ || !w.isVisible() ||
            !w.isEnabled() || w.isMinimized())
            return;
        active_ = &w;
        activationDue_ = false;
        w.frontAt_ = ++showCount();
        giveKeyboard(w, false);
        w.Form_Activate();
    }

    void boxAsked() { ++boxes_; }

    // A box answered: nothing became active, and the keyboard goes back to
    // the window in use once the box has gone, whichever window the box or
    // the window manager gives it to, until the operator is at a window.
    void boxAnswered() {
        if (boxes_ > 0) --boxes_;
        handedOn_ = true;
        afterBox_ = true;
        boxGone_ = true;
        keyboardBackDue_ = true;
        schedule();
    }

    // A minimised window restored (from the taskbar, say). With no window
    // in use it becomes the active one.
    void restored(FormBase& w) {
        if (Forms::inUse(active_) || !Forms::inUse(&w) || w.isMinimized()) return;
        active_ = &w;
        activationDue_ = false;
        w.frontAt_ = ++showCount();
        activations_.push_back(&w);
        schedule();
    }

    void previewKeys(QObject& filter) {
        previews_.push_back(&filter);
        QObject::connect(&filter, &QObject::destroyed, this, [this](QObject* gone) {
            previews_.erase(std::remove_if(previews_.begin(), previews_.end(),
                                           [gone](const QPointer<QObject>& p) {
                                               return !p || p.data() == gone;
                                           }),
                            previews_.end());
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (event->type() == QEvent::KeyPress && event->spontaneous()) {
                operatorActed();
                // Typing at the window in use after a box: the keyboard is
                // back, and where it goes next is the operator's choice.
                if (watched->isWidgetType() &&
                    static_cast<QWidget*>(watched)->window() == keyboardWindow())
                    handedOn_ = afterBox_ = false;
            }
            if (!delivering_ && keyTyped(watched, static_cast<QKeyEvent&>(*event))) return true;
            return askPreviews(watched, event);
        case QEvent::Shortcut:
            return askPreviews(watched, event);
        case QEvent::MouseButtonPress:
            if (event->spontaneous()) operatorActed();
            if (!boxOnScreen() && watched->isWidgetType())
                if (auto* form = qobject_cast<FormBase*>(static_cast<QWidget*>(watched)->window()))
                    touched(*form);
            return false;
        case QEvent::Hide:
            // A window of the toolkit's own gone: what waited for it is due.
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
                !qobject_cast<FormBase*>(watched))
                schedule();
            return false;
        default:
            return false;
        }
    }

private:
    explicit Layer(QObject* parent) : QObject(parent) {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this,
                [this](QWindow* w) { keyboardArrived(w); });
        // The boxes stand over the window in use, the one in front as the
        // registry keeps it (never the window manager's idea of the active
        // window, which comes in its own time).
        platform::setWindowInUse([]() -> QWidget* { return Forms::frontWindow(nullptr); });
        platform::setBeforeBox([this] { boxAsked(); });
        platform::setAfterBox([this] { boxAnswered(); });
    }

    // --- the keyboard --------------------------------------------------------

    // The program gives `w` the keyboard (in front of the others, unless
    // `front` is false); the window system does it in its own time, and
    // until it has, the keys it still sends to the window before are `w`'s.
    // Asked once for the handler at hand: a handler that shows two windows
    // asks for the second only, so that the window system's late answer
    // for the first never takes the keyboard back from the second.
    void giveKeyboard(FormBase& w, bool front) {
        if (!w.isVisible()) return;
        if (front) w.raise();
        keyboardWanted_ = &w;
        // The window system's keyboard is there already, and no answer of its
        // will come: the program's active window follows it.
        if (hasKeyboard(w) && QApplication::activeWindow() != &w) QApplication::setActiveWindow(&w);
        if (hasKeyboard(w) && QApplication::activeWindow() == &w) {
            keyboardSentTo_ = nullptr;
            // It has had the keyboard all along: the focus it lost while it
            // was disabled comes back, as at an activation.
            const QWidget* focus = QApplication::focusWidget();
            if (w.isEnabled() && (!focus || focus->window() != &w)) w.focusNextChild();
            return;
        }
        keyboardSentTo_ = &w;
        if (std::exchange(keyboardAsked_, true)) return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                keyboardAsked_ = false;
                FormBase* wanted = keyboardWanted_;
                if (!wanted || !wanted->isVisible() || wanted != keyboardSentTo_) return;
                if (std::find(asked_.begin(), asked_.end(), wanted) == asked_.end())
                    asked_.push_back(wanted);
                wanted->activateWindow();
            },
            Qt::QueuedConnection);
    }

    // A key pressed or a touch, through the window system: it has answered
    // what the program asked of it before; only the window wanted last may
    // yet see its answer come.
    void operatorActed() {
        asked_.erase(std::remove_if(asked_.begin(), asked_.end(),
                                    [this](const QPointer<FormBase>& w) {
                                        return !w || w != keyboardWanted_;
                                    }),
                     asked_.end());
    }

    static bool hasKeyboard(const FormBase& w) {
        return w.windowHandle() && QGuiApplication::focusWindow() == w.windowHandle();
    }

    // The keyboard the program handed on has yet to arrive.
    bool keyboardOnItsWay() const { return keyboardSentTo_ && !hasKeyboard(*keyboardSentTo_); }

    // The window system moved its keyboard to `window`.
    void keyboardArrived(QWindow* window) {
        FormBase* to = nullptr;
        for (const Entry& e : registry())
            if (e.form->windowHandle() == window) to = e.form;
        if (!to) {
            // To a window gone since it was asked for (or to none): the
            // keyboard goes back to the window in use.
            if (!window || !window->isVisible()) {
                keyboardBackDue_ = true;
                schedule();
            }
            return;
        }
        if (std::find(asked_.begin(), asked_.end(), to) != asked_.end()) {
            // Where the program sent it, this time or before: no one's
            // choice. A window manager answers in its own time, and may
            // answer a request twice, or an old one after a newer one; such
            // a late answer does not take the keyboard from the window
            // asked for last.
            if (to == keyboardSentTo_) keyboardSentTo_ = nullptr;
            if (to == active_) afterBox_ = false;
            if (to != keyboardWanted_ && !keyboardOnItsWay())
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        FormBase* wanted = keyboardWanted_;
                        if (wanted && Forms::inUse(wanted) && !hasKeyboard(*wanted) &&
                            boxes_ == 0 && !boxOnScreen())
                            giveKeyboard(*wanted, false);
                    },
                    Qt::QueuedConnection);
            return;
        }
        if (to == active_) {
            afterBox_ = false;
            return;
        }
        if (!to->isEnabled()) {
            // A tap on a window the design has disabled: the keyboard
            // belongs to the window over it. Handed on once what is queued
            // has run: a window the program shows next takes it itself.
            QPointer<FormBase> tapped(to);
            QMetaObject::invokeMethod(
                this,
                [this, tapped] {
                    if (!tapped || !hasKeyboard(*tapped) || tapped->isEnabled()) return;
                    if (FormBase* over = Forms::windowOver(*tapped)) giveKeyboard(*over, !offscreen());
                },
                Qt::QueuedConnection);
            return;
        }
        if (boxes_ > 0 || boxOnScreen()) return;
        if (handedOn_ && Forms::inUse(active_)) {
            // The window manager's choice as a box or a window went: the
            // keyboard goes back to the window in use.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (handedOn_ && Forms::inUse(active_) && !hasKeyboard(*active_))
                        giveKeyboard(*active_, !offscreen());
                },
                Qt::QueuedConnection);
            return;
        }
        // The window manager's own move while the program hands the keyboard
        // on, or while it is about to decide where it goes, is not the
        // operator's.
        if (keyboardOnItsWay() || !settled()) return;
        // The operator's choice: Alt+Tab, the taskbar, a restore.
        if (!Forms::inUse(to) || to->isMinimized()) return;
        active_ = to;
        to->frontAt_ = ++showCount();
        activations_.push_back(to);
        schedule();
    }

    // The window the keys go to now: the active one, or while it is
    // disabled, the window standing over it.
    FormBase* keyboardWindow() const {
        FormBase* a = active_;
        if (!a || a->unloading_ || !a->isVisible() || a->isMinimized()) return nullptr;
        if (a->isEnabled()) return a;
        return Forms::windowOver(*a);
    }

    // --- what is due -----------------------------------------------------------

    void schedule() {
        if (posted_ || !QCoreApplication::instance()) return;
        posted_ = true;
        QMetaObject::invokeMethod(this, [this] { settle(); }, Qt::QueuedConnection);
    }

    // Nothing is due: a key now goes where the keyboard is.
    bool settled() const { return !posted_ && !keysWait(); }

    // A key typed now waits: an activation is due (its window's focus is
    // yet to come in), or keys typed before it still wait.
    bool keysWait() const {
        return settling_ || !activations_.empty() || activationDue_ || !typed_.empty();
    }

    void settle() {
        posted_ = false;
        keysToBox();
        if (boxes_ > 0 || QApplication::activeModalWidget() || settling_) return;
        settling_ = true;
        while (boxes_ == 0 && !QApplication::activeModalWidget()) {
            if (!activations_.empty()) {
                const QPointer<FormBase> w = activations_.front();
                activations_.pop_front();
                if (w && registered(w) && !w->unloading_ && w->designVisible()) w->Form_Activate();
                continue;
            }
            // A dialog of the toolkit's own takes the keyboard while it is
            // up; the window behind waits for it to go (its Hide runs this
            // again).
            if ((activationDue_ || keyboardBackDue_) && !toolkitWindowUp()) {
                if (std::exchange(activationDue_, false)) handOver();
                if (std::exchange(keyboardBackDue_, false)) keyboardBack();
                continue;
            }
            if (QApplication::activePopupWidget()) {
                keysToBox();
                break;
            }
            if (!activationDue_ && deliverTyped()) continue;
            break;
        }
        settling_ = false;
    }

    // The window in use has gone: the window shown most recently of those up
    // and enabled becomes the active window, as a desktop gives the keyboard
    // to the window behind. A window manager would choose one itself;
    // without one (a till's own display) the keyboard would be nobody's.
    void handOver() {
        FormBase* next = Forms::nextInUse();
        if (!next) return;
        active_ = next;
        giveKeyboard(*next, false);
        next->Form_Activate();
    }

    // The keyboard does not stay with a window that has gone, nor with a
    // box answered: it goes back to the window in use, or to the window shown
    // most recently when none is (the caller an OK enabled again).
    void keyboardBack() {
        if (std::exchange(boxGone_, false) && Forms::inUse(active_)) {
            if (!hasKeyboard(*active_) || QApplication::activeWindow() != active_)
                giveKeyboard(*active_, !offscreen());
            return;
        }
        const QWidget* a = QApplication::activeWindow();
        if (a && a->isVisible()) return;
        if (FormBase* to = Forms::inUse(active_) ? active_.data() : Forms::nextInUse())
            giveKeyboard(*to, false);
    }

    // --- the keys ----------------------------------------------------------------

    // A key on its way to `watched`. True when the layer takes it: it waits,
    // or goes to another window now.
    bool keyTyped(QObject* watched, QKeyEvent& key) {
        if (!watched->isWidgetType()) return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (boxOnScreen()) {
            // The box takes its own keys, after those typed ahead of it.
            if (typed_.empty()) return false;
            hold(key);
            return true;
        }
        auto* form = qobject_cast<FormBase*>(window);
        if (!form) {
            // Typed on a box the window system had the keyboard at, after the
            // key that answered it: they go where the keyboard goes now.
            if (!qobject_cast<QDialog*>(window) || window->isVisible()) return false;
            hold(key);
            return true;
        }
        if (keysWait() || boxes_ > 0) {
            hold(key);
            return true;
        }
        FormBase* to = keyboardWindow();
        if (!to || to == form) return false;
        // A window the operator works in by their own choice keeps its keys;
        // the keyboard on its way elsewhere, a window hidden or disabled, or a
        // box just answered leave them to the window in use.
        if (Forms::inUse(form) && !keyboardOnItsWay() && !afterBox_) return false;
        hold(key);
        return true;
    }

    void hold(const QKeyEvent& k) {
        typed_.push_back(std::make_unique<QKeyEvent>(
            k.type(), k.key(), k.modifiers(), k.nativeScanCode(), k.nativeVirtualKey(),
            k.nativeModifiers(), k.text(), k.isAutoRepeat(), k.count()));
        schedule();
    }

    // The next key typed ahead, to the window the keys before it left in
    // use. That window is given the program's keyboard first, whatever the
    // window system has yet to do: its focus comes in (a box selects the text
    // to type over) before the key does.
    bool deliverTyped() {
        if (typed_.empty()) return false;
        FormBase* to = keyboardWindow();
        if (!to) return false;
        if (QApplication::activeWindow() != to) QApplication::setActiveWindow(to);
        const std::unique_ptr<QKeyEvent> key = std::move(typed_.front());
        typed_.pop_front();
        deliver(*to, *key);
        return true;
    }

    void keysToBox() {
        while (!typed_.empty()) {
            QWidget* box = boxOnScreen();
            if (!box) return;
            const std::unique_ptr<QKeyEvent> key = std::move(typed_.front());
            typed_.pop_front();
            send(box->focusWidget() ? box->focusWidget() : box, *key);
        }
    }

    // A key to the control with the focus in `to`; a key's release goes
    // where its press went.
    void deliver(FormBase& to, QKeyEvent& key) {
        if (key.type() == QEvent::KeyRelease) {
            const auto it = std::find_if(pressed_.begin(), pressed_.end(), [&](const Press& p) {
                return p.key == key.key() && p.scanCode == key.nativeScanCode();
            });
            if (it != pressed_.end()) {
                const QPointer<QWidget> target = it->target;
                pressed_.erase(it);
                if (target && target->isVisible()) {
                    send(target, key);
                    return;
                }
            }
        }
        QWidget* target = to.focusWidget() ? to.focusWidget() : &to;
        if (key.type() == QEvent::KeyPress) {
            pressed_.push_back({key.key(), key.nativeScanCode(), target});
            // A key held down repeats; only the last presses are kept.
            if (pressed_.size() > 16) pressed_.erase(pressed_.begin());
        }
        send(target, key);
    }

    void send(QWidget* target, QKeyEvent& key) {
        const bool was = std::exchange(delivering_, true);
        QCoreApplication::sendEvent(target, &key);
        delivering_ = was;
    }

    bool askPreviews(QObject* watched, QEvent* event) {
        // Newest first, as filters installed later are asked first.
        const std::vector<QPointer<QObject>> previews = previews_;
        for (auto it = previews.rbegin(); it != previews.rend(); ++it)
            if (*it && (*it)->eventFilter(watched, event)) return true;
        return false;
    }

    struct Press {
        int key;
        quint32 scanCode;
        QPointer<QWidget> target;
    };

    // The window the program counts as active (Forms::active).
    QPointer<FormBase> active_;
    // Windows shown whose activation has yet to run, in the order shown.
    std::deque<QPointer<FormBase>> activations_;
    // The active window was hidden or unloaded and none has been shown
    // since: the next in use becomes the active window.
    bool activationDue_ = false;
    // A window was hidden or a box answered: the keyboard goes back.
    bool keyboardBackDue_ = false;
    // A box was answered or a window hidden, and the operator has yet to
    // type at the window in use or touch a window: a window manager hands
    // the keyboard on as a window goes, in its own time and to a window of
    // its own choosing, and that is no one's choice.
    bool handedOn_ = false;
    // A box was answered, and the keyboard has yet to arrive back at the
    // window in use (or the operator to be at a window): the keys typed at
    // another window are the window in use's. And the box's keyboard has yet
    // to be handed back.
    bool afterBox_ = false;
    bool boxGone_ = false;
    // Boxes asked and not yet answered (a box may ask another).
    int boxes_ = 0;
    // Where the program last sent the keyboard, until it arrives there; and
    // every window it asked the window system for since the operator last
    // pressed a key or touched a window (and the one it wanted then), whose
    // answers may still come.
    QPointer<FormBase> keyboardSentTo_;
    std::vector<QPointer<FormBase>> asked_;
    // The window the handler at hand gives the keyboard to, asked for once
    // it is done.
    QPointer<FormBase> keyboardWanted_;
    bool keyboardAsked_ = false;
    // Keys typed ahead, oldest first, and the presses delivered whose
    // release is still to come.
    std::deque<std::unique_ptr<QKeyEvent>> typed_;
    std::vector<Press> pressed_;
    // The windows' own key handling.
    std::vector<QPointer<QObject>> previews_;
    bool posted_ = false;     // a settle() is queued
    bool settling_ = false;   // settle() is on the stack
    bool delivering_ = false; // a key of the layer's own on its way
};

FormBase::FormBase(QWidget* parent) : QWidget(parent, Qt::Window) {
    Layer::the();
}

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
        Layer::the().hidden(*this);
    }
}

void FormBase::closeEvent(QCloseEvent* event) {
    event->accept();
    Forms::unload(*this);
}

bool FormBase::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (isEnabled()) frontAt_ = ++showCount();
        break;
    case QEvent::WindowStateChange:
        // The program's own changes, and the operator's on a shown window;
        // not what a window manager does to a hidden one.
        if (!event->spontaneous() || isVisible()) {
            designState_ = windowState();
            designStateSet_ = true;
        }
        if (isVisible() && !isMinimized() &&
            (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized))
            Layer::the().restored(*this);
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

bool Forms::inUse(const FormBase* w) {
    return w && !w->unloading_ && w->isVisible() && w->isEnabled();
}

FormBase* Forms::active() {
    return Layer::the().active();
}

void Forms::touched(FormBase& w) {
    Layer::the().touched(w);
}

void Forms::previewKeys(QObject& filter) {
    Layer::the().previewKeys(filter);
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
    Layer::the().raised(w);
}

void Forms::show(FormBase& w) {
    w.shownAt_ = ++showCount();
    takeOwner(w);
    // Shown or shown again, a window comes up in front of the others. A
    // window mapped again comes back where it was in the X server's stack,
    // which, with no window manager to place it, is under a full-screen
    // window raised since. The offscreen platform has no stacking order.
    w.show();
    Layer::the().shown(w);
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
