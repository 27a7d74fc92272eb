#include "ui/conventions_ui.h"

#include "core/state.h"
#include "platform/dialogs.h"
#include "platform/seams.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace bv::ui {

using settings::checkNumber;
using settings::exceedsLength;
using settings::NumberCheck;
using settings::ScaleFactors;
using settings::scaleFactors;
using settings::screenTwips;
using settings::tooLongBox;
using settings::twipsToPixels;

namespace {

int scaled(int v, double f) {
    return static_cast<int>(std::lround(v * f));
}

bool isSimpleCombo(const QWidget* w) {
    return w->property(kSimpleComboProperty).toBool();
}

bool isTextBoxOrLabel(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// Frames hold controls of the design; other widgets' children are their own
// inner parts (a combo's list, a spin box's editor) and are left alone.
bool isFrame(const QWidget* w) {
    const QMetaObject* mo = w->metaObject();
    return qobject_cast<const QGroupBox*>(w) || mo == &QFrame::staticMetaObject ||
           mo == &QWidget::staticMetaObject;
}

void scaleFont(QWidget* w, double sx) {
    QFont font = w->font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * sx);
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, scaled(font.pixelSize(), sx)));
    else
        return;
    w->setFont(font);
}

void scaleControls(QWidget* parent, const ScaleFactors& f) {
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Timers and other non-widgets have no place; windows are scaled by
        // their own load.
        if (!w || w->isWindow()) continue;
        if (isSimpleCombo(w)) continue;
        const QRect g = w->geometry();
        const int height = qobject_cast<QComboBox*>(w) ? g.height() : scaled(g.height(), f.sy);
        w->setGeometry(scaled(g.x(), f.sx), scaled(g.y(), f.sy), scaled(g.width(), f.sx), height);
        if (isTextBoxOrLabel(w)) scaleFont(w, f.sx);
        if (isFrame(w)) scaleControls(w, f);
    }
}

// Set while a check shows its message and puts the focus back: the focus
// changes that this causes (the message box taking the focus, the box taking
// it back from wherever it had gone) must not run any check again.
bool g_checking = false;

class CheckingGuard {
public:
    CheckingGuard() { g_checking = true; }
    ~CheckingGuard() { g_checking = false; }
    CheckingGuard(const CheckingGuard&) = delete;
    CheckingGuard& operator=(const CheckingGuard&) = delete;
};

// The line edit of a box: the box itself, or an editable combo's editor.
QLineEdit* editorOf(QWidget* box) {
    if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit;
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->lineEdit();
    return nullptr;
}

// Whether a focus-out of `watched` is the operator leaving the box (a line
// edit, or an editable combo box, which takes the focus for its editor). Not
// when another window or a popup took the focus, nor while the box or its
// window is going away (hidden, or half destroyed: during ~QWidget the
// object no longer casts to its class).
QWidget* leftBox(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusOut || g_checking) return nullptr;
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return nullptr;
    auto* box = qobject_cast<QWidget*>(watched);
    if (!box || !editorOf(box) || !box->isVisible() || !box->window()->isVisible()) return nullptr;
    return box;
}

// A check on leaving, for the focus change of `event`.
settings::LeavingByMouse leavingBy(QEvent* event) {
    return settings::LeavingByMouse(static_cast<QFocusEvent*>(event)->reason() ==
                                    Qt::MouseFocusReason);
}

void takeFocusBack(QWidget* box) {
    // OtherFocusReason: a tab reason would make the line edit select its text.
    box->setFocus(Qt::OtherFocusReason);
}

class SelectAllFilter : public QObject {
public:
    explicit SelectAllFilter(QWidget* box) : QObject(box), box_(box) {
        // A click lands on an editable combo's editor, not on the combo.
        if (QLineEdit* edit = editorOf(box); edit && edit != box) edit->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (forwarding_) return false;
        if (event->type() == QEvent::MouseButtonRelease) return releaseAfterFocus(watched, event);
        if (event->type() != QEvent::FocusIn || watched != box_) return false;
        auto* w = static_cast<QWidget*>(watched);
        const bool skip = core::state().SkipSelectAll;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The box's own focus handling runs first; a line edit selects its
        // text by itself on a tab, so while skipping it is told another reason.
        QFocusEvent substitute(QEvent::FocusIn, skip ? Qt::OtherFocusReason : reason);
        forwarding_ = true;
        QCoreApplication::sendEvent(w, &substitute);
        forwarding_ = false;
        if (!skip) {
            if (QLineEdit* edit = editorOf(w)) edit->selectAll();
            // This till is worked by touch: the press that gave the focus
            // goes on to put the caret where it landed, so the selection is
            // made again when that press ends.
            selectOnRelease_ = reason == Qt::MouseFocusReason;
        }
        return true;
    }

private:
    bool releaseAfterFocus(QObject* watched, QEvent* event) {
        QLineEdit* edit = editorOf(box_);
        if (!selectOnRelease_ || watched != edit) return false;
        selectOnRelease_ = false;
        forwarding_ = true;
        QCoreApplication::sendEvent(edit, event);
        forwarding_ = false;
        // A drag that chose part of the text keeps its choice.
        if (!edit->hasSelectedText()) edit->selectAll();
        return true;
    }

    QWidget* box_;
    bool forwarding_ = false;
    bool selectOnRelease_ = false;
};

class LengthCheck : public QObject {
public:
    LengthCheck(QWidget* box, int limit, bool clearSkip, std::function<bool()> then)
        : QObject(box), limit_(limit), clearSkip_(clearSkip), then_(std::move(then)) {}

    void set(int limit, bool clearSkip, std::function<bool()> then) {
        limit_ = limit;
        clearSkip_ = clearSkip;
        then_ = std::move(then);
    }

    // False (after the warning) when the box's text is too long.
    bool check(QWidget* box) {
        if (!exceedsLength(editorOf(box)->text(), limit_)) return true;
        CheckingGuard guard;
        core::state().SkipSelectAll = true;
        QPointer<QWidget> alive(box);
        platform::MsgBox(tooLongBox(limit_));
        if (alive) takeFocusBack(alive);
        return false;
    }

    // The save-time check of a save started by `trigger`.
    bool recheck(QWidget* box, const QWidget* trigger) {
        // A button pressed while the focus was in the box first takes the
        // focus, which this check refused a moment ago with its warning; the
        // click that follows is the same press and is refused without
        // showing the warning twice. A mouse press is the same press until
        // its release has been handled; a shortcut's animated click comes
        // a moment later, so it counts for a short while.
        const bool samePress =
            trigger && refusedTaker_ == trigger && refusedText_ == editorOf(box)->text() &&
            (pressPending_ || (refusedAt_.isValid() && refusedAt_.elapsed() < kSamePressMs));
        forgetRefusal();
        if (!samePress) return check(box);
        takeFocusBack(box);
        return false;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent()) return takerReleased(watched, event);
        if (QWidget* box = leftBox(watched, event)) {
            if (clearSkip_) core::state().SkipSelectAll = false;
            // During a focus-out the control taking the focus already holds it.
            QPointer<QWidget> taker(QApplication::focusWidget());
            const bool byMouse = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            forgetRefusal();
            if (!check(box)) {
                if (taker) {
                    refusedTaker_ = taker;
                    refusedText_ = editorOf(box)->text();
                    refusedAt_.start();
                    if (byMouse) {
                        pressPending_ = true;
                        taker->installEventFilter(this);
                    }
                }
            } else if (then_) {
                CheckingGuard guard;
                QPointer<QWidget> alive(box);
                if (!then_()) {
                    core::state().SkipSelectAll = true;
                    if (alive) takeFocusBack(alive);
                }
            }
        }
        return false;
    }

private:
    // The release of the press that took the focus: it is delivered here
    // first (its click, and so the save's recheck, run inside it), then the
    // refusal is forgotten.
    bool takerReleased(QObject* watched, QEvent* event) {
        if (watched != refusedTaker_ || event->type() != QEvent::MouseButtonRelease || forwarding_)
            return false;
        forwarding_ = true;
        QCoreApplication::sendEvent(watched, event);
        forwarding_ = false;
        forgetRefusal();
        return true;
    }

    void forgetRefusal() {
        if (refusedTaker_ && pressPending_) refusedTaker_->removeEventFilter(this);
        refusedTaker_ = nullptr;
        pressPending_ = false;
    }

    // Longer than a shortcut's animated click, short enough that a later
    // press of the same button is not taken for it.
    static constexpr qint64 kSamePressMs = 400;
    int limit_;
    bool clearSkip_;
    std::function<bool()> then_;
    QPointer<QWidget> refusedTaker_;
    QString refusedText_;
    QElapsedTimer refusedAt_;
    bool pressPending_ = false;
    bool forwarding_ = false;
};

class NumberCheckFilter : public QObject {
public:
    NumberCheckFilter(QLineEdit* box, QString fallback, bool money)
        : QObject(box), fallback_(std::move(fallback)), money_(money) {}

    void set(const QString& fallback, bool money) {
        fallback_ = fallback;
        money_ = money;
    }

    // The save-time check: the same test and refusal as on leaving.
    bool recheck(QLineEdit* box) {
        if (box->isReadOnly() || !box->isEnabled()) return true;
        const NumberCheck r = checkNumber(box->text(), fallback_, money_);
        if (r.ok) return true;
        CheckingGuard guard;
        core::state().SkipSelectAll = true;
        QPointer<QLineEdit> alive(box);
        refuseNumber(box, r);
        if (alive) takeFocusBack(alive);
        return false;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QLineEdit*>(leftBox(watched, event));
        if (!box) return false;
        const settings::LeavingByMouse leaving = leavingBy(event);
        core::state().SkipSelectAll = false;
        const NumberCheck r = checkNumber(box->text(), fallback_, money_);
        CheckingGuard guard; // a change handler's focus moves are not a leave
        if (r.ok) {
            if (r.text != box->text()) box->setText(r.text);
            return false;
        }
        core::state().SkipSelectAll = true;
        QPointer<QLineEdit> alive(box);
        refuseNumber(box, r);
        if (alive) takeFocusBack(alive);
        return false;
    }

private:
    QString fallback_;
    bool money_;
};

class LeaveCheckFilter : public QObject {
public:
    LeaveCheckFilter(QWidget* box, std::function<bool()> check)
        : QObject(box), check_(std::move(check)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        QWidget* box = leftBox(watched, event);
        if (!box) return false;
        const settings::LeavingByMouse leaving = leavingBy(event);
        core::state().SkipSelectAll = false;
        CheckingGuard guard;
        QPointer<QWidget> alive(box);
        if (check_()) return false;
        core::state().SkipSelectAll = true;
        if (alive) takeFocusBack(alive);
        return false;
    }

private:
    std::function<bool()> check_;
};

// The filters are found again on their box by object name.
template <class T> T* attached(QWidget* box, const char* name) {
    return dynamic_cast<T*>(
        box->findChild<QObject*>(QLatin1String(name), Qt::FindDirectChildrenOnly));
}

constexpr const char* kSelectAllName = "bvSelectAll";
constexpr const char* kLengthCheckName = "bvLengthCheck";
constexpr const char* kNumberCheckName = "bvNumberCheck";

} // namespace

void refuseNumber(QLineEdit* box, const NumberCheck& refused) {
    QPointer<QLineEdit> alive(box);
    if (refused.tooLarge)
        settings::warnTooLarge(box->text());
    else
        platform::beep();
    if (alive && refused.text != box->text()) box->setText(refused.text);
}

void markSimpleCombo(QWidget* w) {
    if (w) w->setProperty(kSimpleComboProperty, true);
}

void ScaleFormToScreen(QWidget* window, std::optional<QSizeF> twips) {
    if (!window) return;
    if (!twips) {
        const QScreen* screen = window->screen();
        if (!screen) return;
        twips = screenTwips(screen->size(), screen->logicalDotsPerInchX(),
                            screen->logicalDotsPerInchY());
    }
    const ScaleFactors f = scaleFactors(*twips);
    if (f.identity()) return;
    core::state().SkipNextResize = true;
    const QRect g = window->geometry();
    if (window->isWindow()) {
        window->move(scaled(window->x(), f.sx), scaled(window->y(), f.sy));
        window->resize(scaled(g.width(), f.sx), scaled(g.height(), f.sy));
    } else {
        window->setGeometry(scaled(g.x(), f.sx), scaled(g.y(), f.sy), scaled(g.width(), f.sx),
                            scaled(g.height(), f.sy));
    }
    scaleControls(window, f);
}

bool resizeHandshake() {
    bool& skip = core::state().SkipNextResize;
    if (!skip) return false;
    skip = false;
    return true;
}

void setTwipsGeometry(QWidget* w, int left, int top, int width, int height) {
    if (!w) return;
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                   twipsToPixels(height));
}

QFont designFont(bool bold) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(bold);
    return font;
}

void placeControl(QWidget* w, const char* designName, int left, int top, int width, int height) {
    if (!w) return;
    w->setObjectName(QLatin1String(designName));
    setTwipsGeometry(w, left, top, width, height);
}

void attachSelectAll(QWidget* box) {
    if (!box || attached<SelectAllFilter>(box, kSelectAllName)) return;
    auto* filter = new SelectAllFilter(box);
    filter->setObjectName(QLatin1String(kSelectAllName));
    box->installEventFilter(filter);
}

void attachLengthCheck(QWidget* box, int limit, bool clearSkipSelectAll,
                       std::function<bool()> then) {
    if (!box || !editorOf(box)) return;
    if (auto* existing = attached<LengthCheck>(box, kLengthCheckName)) {
        existing->set(limit, clearSkipSelectAll, std::move(then));
        return;
    }
    auto* check = new LengthCheck(box, limit, clearSkipSelectAll, std::move(then));
    check->setObjectName(QLatin1String(kLengthCheckName));
    box->installEventFilter(check);
}

void attachNumberCheck(QLineEdit* box, const QString& fallback, bool money) {
    if (!box) return;
    if (auto* existing = attached<NumberCheckFilter>(box, kNumberCheckName)) {
        existing->set(fallback, money);
        return;
    }
    auto* check = new NumberCheckFilter(box, fallback, money);
    check->setObjectName(QLatin1String(kNumberCheckName));
    box->installEventFilter(check);
}

void attachLeaveCheck(QWidget* box, std::function<bool()> check) {
    if (!box || !editorOf(box)) return;
    box->installEventFilter(new LeaveCheckFilter(box, std::move(check)));
}

bool recheckLength(QWidget* box, const QWidget* trigger) {
    if (!box) return true;
    auto* check = attached<LengthCheck>(box, kLengthCheckName);
    return !check || check->recheck(box, trigger);
}

bool recheckLengths(QWidget* window, const QWidget* trigger) {
    if (!window) return true;
    for (QWidget* box : window->findChildren<QWidget*>())
        if (!recheckLength(box, trigger)) return false;
    return true;
}

bool recheckNumbers(QWidget* window) {
    if (!window) return true;
    for (auto* box : window->findChildren<QLineEdit*>()) {
        auto* check = attached<NumberCheckFilter>(box, kNumberCheckName);
        if (check && !check->recheck(box)) return false;
    }
    return true;
}

} // namespace bv::ui
