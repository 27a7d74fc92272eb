#include "platform/dialogs_ui.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace bv::platform {

namespace {

QMessageBox::Icon toQt(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton toQt(MsgResult r) {
    switch (r) {
    case MsgResult::Ok:
        return QMessageBox::Ok;
    case MsgResult::Cancel:
        return QMessageBox::Cancel;
    case MsgResult::Yes:
        return QMessageBox::Yes;
    case MsgResult::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// What Escape or the close box gives: the box's way out.
MsgResult escapeAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgResult::Ok;
    case MsgButtons::YesNo:
        return MsgResult::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
        break;
    }
    return MsgResult::Cancel;
}

std::function<QWidget*()>& windowInUse() {
    static std::function<QWidget*()> finder;
    return finder;
}

// The box stands over the window in use: a window manager keeps it above
// that window and leaves the two where they are in its stack, rather than
// stacking a box of no owner over the whole program (openbox then drops a
// full-screen window behind the tool windows). Only the window system hears
// of the owner: a box parented to a window that is disabled while it waits
// would be disabled with it.
void standOverWindowInUse(QWidget& box) {
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner && windowInUse()) owner = windowInUse()();
    if (!owner || !owner->isVisible()) owner = QApplication::activeWindow();
    if (!owner || !owner->isVisible() || owner == &box) return;
    owner = owner->window();
    box.winId();
    QWindow* self = box.windowHandle();
    QWindow* ownerWindow = owner->windowHandle();
    if (self && ownerWindow) self->setTransientParent(ownerWindow);
}

// The width a box needs for its title to show whole in the title bar of a
// window manager, which draws it in bold, beside its own buttons.
int titleWidth(const QWidget& box, const QString& title) {
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return metrics.horizontalAdvance(title) + 4 * metrics.height();
}

class InputDialog : public QDialog {
public:
    explicit InputDialog(const InputBoxRequest& req) {
        setObjectName(QStringLiteral("InputBox"));
        setWindowTitle(req.title);

        auto* prompt = new QLabel(req.prompt, this);
        prompt->setObjectName(QStringLiteral("prompt"));
        // Prompts are the system's own texts; a "<" in one is not markup.
        prompt->setTextFormat(Qt::PlainText);
        prompt->setWordWrap(true);

        entry_ = new QLineEdit(req.defaultText, this);
        entry_->setObjectName(QStringLiteral("entry"));
        if (req.masked) entry_->setEchoMode(QLineEdit::Password);
        // Typing replaces the suggested text, as on the design's input box.
        entry_->selectAll();

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setDefault(true);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(prompt);
        layout->addWidget(entry_);
        layout->addWidget(buttons);
        entry_->setFocus();
        setMinimumWidth(titleWidth(*this, req.title));
    }

    QString text() const { return entry_->text(); }

private:
    QLineEdit* entry_ = nullptr;
};

class WidgetDialogs : public DialogBackend {
public:
    // No parent: the caller is often disabled while it waits (the program's
    // convention for dialogs), and a child window of a disabled window would
    // be disabled with it. Application modality keeps the rest out instead,
    // and the window system is told which window the box stands over.
    MsgResult msgBox(const MsgBoxRequest& req) override {
        QMessageBox box;
        box.setObjectName(QStringLiteral("MsgBox"));
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowTitle(req.title);
        box.setTextFormat(Qt::PlainText);
        box.setText(req.text);
        box.setIcon(toQt(req.icon));
        box.setStandardButtons(toQt(req.buttons));
        // Also gives the button the focus, so Enter on the box presses it
        // rather than whichever button happens to come first.
        box.setDefaultButton(toQt(effectiveDefault(req)));
        // The box sizes itself to its text when shown: a spacer across its
        // grid keeps it as wide as its title needs.
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
            grid->addItem(new QSpacerItem(titleWidth(box, req.title), 0, QSizePolicy::Fixed,
                                          QSizePolicy::Minimum),
                          grid->rowCount(), 0, 1, grid->columnCount());
        standOverWindowInUse(box);
        box.exec();

        switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Ok:
            return MsgResult::Ok;
        case QMessageBox::Cancel:
            return MsgResult::Cancel;
        case QMessageBox::Yes:
            return MsgResult::Yes;
        case QMessageBox::No:
            return MsgResult::No;
        default:
            return escapeAnswer(req.buttons);
        }
    }

    InputBoxResult inputBox(const InputBoxRequest& req) override {
        InputDialog dialog(req);
        dialog.setWindowModality(Qt::ApplicationModal);
        standOverWindowInUse(dialog);
        if (dialog.exec() != QDialog::Accepted) return {};
        return {true, dialog.text()};
    }
};

} // namespace

void installWidgetDialogs() {
    static WidgetDialogs backend;
    setDialogBackend(&backend);
}

void setWindowInUse(std::function<QWidget*()> finder) {
    windowInUse() = std::move(finder);
}

} // namespace bv::platform
