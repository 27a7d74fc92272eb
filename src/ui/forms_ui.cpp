#include "ui/forms_ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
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

} // namespace

FormBase::FormBase(QWidget* parent) : QWidget(parent, Qt::Window) {}

void FormBase::setVisible(bool visible) {
    const bool hiding = !visible && isVisible();
    designVisible_ = visible;
    QWidget::setVisible(visible);
    if (hiding) Forms::handKeyboardBackLater();
}

void FormBase::closeEvent(QCloseEvent* event) {
    event->accept();
    Forms::unload(*this);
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

quint64& showCount() {
    static quint64 n = 0;
    return n;
}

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
// again would not get its focus back. Only the keyboard moves: the
// window's Form_Activate runs when Forms::show asks for it, never here.
void Forms::handKeyboardBack() {
    const QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible()) return;
    // A box, a popup or another window of the toolkit's own coming up takes
    // the keyboard itself.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<const FormBase*>(w) && w->windowType() != Qt::ToolTip)
            return;
    FormBase* next = nullptr;
    for (const Entry& e : registry()) {
        FormBase* f = e.form;
        if (f->unloading_ || !f->isVisible() || !f->isEnabled()) continue;
        if (!next || f->shownAt_ > next->shownAt_) next = f;
    }
    if (next) next->activateWindow();
}

void Forms::show(FormBase& w) {
    w.shownAt_ = ++showCount();
    // Shown or shown again, a window comes up in front of the others. A
    // window mapped again comes back where it was in the X server's stack,
    // which, with no window manager to place it, is under a full-screen
    // window raised since. The offscreen platform has no stacking order.
    w.show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) w.raise();
    w.activateWindow();
    // With the window as context, the call is dropped if the window is
    // destroyed before it runs.
    QMetaObject::invokeMethod(
        &w,
        [&w] {
            if (registered(&w) && !w.unloading_ && w.designVisible()) w.Form_Activate();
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
