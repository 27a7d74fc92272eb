#include "ui/window_support_ui.h"

#include "platform/seams.h"
#include "ui/forms_ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

namespace bv::ui {

BusyPointer::BusyPointer() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void BusyPointer::restore() {
    if (busy_) QApplication::restoreOverrideCursor();
    busy_ = false;
}

QString escapeAmpersands(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return out;
}

ResizeHandler::ResizeHandler(QWidget* window, std::function<void()> handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
    window->installEventFilter(this);
}

bool ResizeHandler::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && !queued_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange)) {
        queued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                queued_ = false;
                handler_();
            },
            Qt::QueuedConnection);
    }
    return false;
}

bool refuseWindowSystemClose(QCloseEvent* event, bool beep) {
    if (!event->spontaneous()) return false;
    if (beep) platform::beep();
    event->ignore();
    return true;
}

void maskAsPassword(QLineEdit* box) {
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

WindowKeys::WindowKeys(QWidget* window) : QObject(window), window_(window) {
    Forms::previewKeys(*this);
}

void WindowKeys::setDefaultButton(QPushButton* button) {
    if (default_) default_->setDefault(false);
    default_ = button;
    // Drawn with the default frame, as the design shows it.
    if (button) button->setDefault(true);
}

void WindowKeys::setCancelButton(QPushButton* button) {
    cancel_ = button;
}

void WindowKeys::setHotKeys(std::function<bool(int key)> hotKeys) {
    setPreview([hotKeys = std::move(hotKeys)](QKeyEvent& e) {
        if (e.modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
        return hotKeys(e.key());
    });
}

namespace {

bool usable(const QAbstractButton* b) {
    return b && b->isEnabled() && b->isVisible();
}

} // namespace

bool clickFromKeyboard(QAbstractButton* button) {
    if (!usable(button)) return false;
    QPointer<QAbstractButton> alive(button);
    QPointer<QWidget> left = QApplication::focusWidget();
    if ((button->focusPolicy() & Qt::ClickFocus) && left && left != button &&
        left->window() == button->window()) {
        // Not a mouse reason: the checks on leaving wait for the release of
        // a mouse press, and a key brings none.
        button->setFocus(Qt::ShortcutFocusReason);
        // The check on leaving put the focus back on its box.
        if (left && QApplication::focusWidget() == left) return false;
    }
    if (!alive || !usable(alive)) return false;
    alive->click();
    return true;
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event) {
    // A release ends the press before it. The next press may be built at the
    // same address (key events live on the stack of their sender) and must
    // not be taken for the one that is travelling up to the parents.
    if (event->type() == QEvent::KeyRelease) current_ = nullptr;
    if (event->type() == QEvent::Shortcut) return shortcut(watched, event);
    if (event->type() != QEvent::KeyPress) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    // Only keys aimed at this window's own controls; a message box over it is
    // a window of its own.
    if (!target || target->window() != window_ || !window_->isEnabled()) return false;
    if (event == current_ && firstReceiver_ && target != firstReceiver_ &&
        target->isAncestorOf(firstReceiver_))
        return false;
    current_ = event;
    firstReceiver_ = target;
    auto& key = static_cast<QKeyEvent&>(*event);
    if (preview_ && preview_(key)) return true;
    if (key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return false;
    if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && usable(default_)) {
        // A button that has the focus is pressed by its own Enter, as in a
        // dialog: the default button stands for the window, not for it.
        auto* focused = qobject_cast<QPushButton*>(target);
        QPushButton* b = focused && usable(focused) ? focused : default_.data();
        b->click();
        return true;
    }
    if (key.key() == Qt::Key_Escape && usable(cancel_)) {
        cancel_->click();
        return true;
    }
    return false;
}

bool WindowKeys::shortcut(QObject* watched, QEvent* event) {
    // An access key (the "&" of a caption, or a button's own shortcut) of a
    // button of this window; an ambiguous one only moves the focus, as Qt
    // does with it.
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || button->window() != window_ || !window_->isEnabled()) return false;
    if (static_cast<QShortcutEvent*>(event)->isAmbiguous()) return false;
    clickFromKeyboard(button);
    return true;
}

ToolIcon::ToolIcon(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
}

void ToolIcon::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    event->accept();
}

void ToolIcon::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->pos()))
        emit clicked();
    event->accept();
}

} // namespace bv::ui
