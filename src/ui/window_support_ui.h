// Window pieces every window of the program uses, on top of the registry
// (forms.h): key preview, default and cancel buttons in modeless windows,
// captions that show "&" as typed, and the tool icons of the strips.
#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <functional>

class QAbstractButton;
class QCloseEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace bv::ui {

// A caption made from data (an item name, a group title): every "&" doubled,
// so "R&D" shows as typed and does not become an access key for Alt+D.
QString escapeAmpersands(const QString& text);

// A password box: every typed character shows as "*", as the design's boxes
// show them.
void maskAsPassword(QLineEdit* box);

// A window's Form_Resize, run once after each batch of resizes and changes of
// window state: a change of state often comes with a resize as well, and a
// handler run twice would show (and activate) the windows it brings back
// twice. Made by the window's constructor; lives as long as the window.
class ResizeHandler : public QObject {
    Q_OBJECT
public:
    ResizeHandler(QWidget* window, std::function<void()> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void()> handler_;
    bool queued_ = false;
};

// The hourglass for the length of a handler, back to normal on every way out.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer() { restore(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    // The normal pointer again before the end of the handler.
    void restore();

private:
    bool busy_ = true;
};

// The close box and the control menu reach a window from the window system:
// such a close is refused (the event ignored), with a beep when `beep`.
// A close asked by the program or by the system's own shutdown goes ahead.
// True when the close was refused.
bool refuseWindowSystemClose(QCloseEvent* event, bool beep = true);

// A button pressed from the keyboard (its access key, or a hot key that
// stands for it) acts as a click of the mouse on it does: the button takes the
// focus first, so the box being left runs its check on leaving before the
// command reads it, and then it is clicked. A box that refuses what it holds
// keeps the focus, and the command does not run. A button that is disabled
// or hidden, or becomes so while the box is left, is not clicked. True when
// the button was clicked.
bool clickFromKeyboard(QAbstractButton* button);

// The keys of one window, seen before any of its controls: the window's own
// key handler (key preview), then Enter for its default button and Escape for
// its cancel button. The access keys of the window's buttons press them by
// clickFromKeyboard. Qt gives default buttons to dialogs only; the windows
// here are modeless top-level windows, so the key handling is done here for
// all of them alike. Asked by the window layer once it has let a key through
// (Forms::previewKeys), so that a key typed ahead presses a button of the
// window it is delivered to, after that window's activation; lives as long
// as the window.
class WindowKeys : public QObject {
    Q_OBJECT
public:
    explicit WindowKeys(QWidget* window);

    // Called for every key press aimed at the window or one of its controls;
    // true takes the key away from the control.
    void setPreview(std::function<bool(QKeyEvent&)> preview) { preview_ = std::move(preview); }
    // A preview for the window's hot keys: each key pressed without Alt or
    // Ctrl (those are access keys) goes to `hotKeys`, which says whether it
    // was one of them.
    void setHotKeys(std::function<bool(int key)> hotKeys);
    // Enter and Return press this button (when it is enabled and visible).
    void setDefaultButton(QPushButton* button);
    // Escape presses this one.
    void setCancelButton(QPushButton* button);

    QPushButton* defaultButton() const { return default_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool shortcut(QObject* watched, QEvent* event);

    QWidget* window_;
    std::function<bool(QKeyEvent&)> preview_;
    QPointer<QPushButton> default_;
    QPointer<QPushButton> cancel_;
    // The key press being handled and its first receiver: a key a control
    // ignores travels on to the control's parents, and the window sees it
    // once, not once per parent.
    const QEvent* current_ = nullptr;
    QPointer<QWidget> firstReceiver_;
};

// A tool icon: a picture that acts on a press and shows a tool tip. A
// bordered icon is the "on" face of a two-face tool; the borderless "off"
// face lies on top of it while it is visible.
class ToolIcon : public QLabel {
    Q_OBJECT
public:
    explicit ToolIcon(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

} // namespace bv::ui
