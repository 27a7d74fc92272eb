#include "startup/users_ui.h"

#include "core/state.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "startup/maintenance_hub_ui.h"
#include "ui/conventions_ui.h"
#include "ui/tool_pictures_ui.h"
#include "ui/window_support_ui.h"

#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace bv::startup {

using platform::MsgBox;
using platform::MsgIcon;
using ui::Forms;

namespace {

const QString kUnchanged = QStringLiteral("unchanged");
const QString kRemoved = QStringLiteral("no password");

// Rows of boxes on the design canvas.
constexpr int kFirstRowTop = 900;
constexpr int kRowStep = 240;

} // namespace

Form6::Form6() {
    setWindowTitle(QStringLiteral("User Name & Password Setup"));
    // A fixed tool window without control box or window buttons: OK is the
    // only way out.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    ui::setTwipsGeometry(this, 2745, 420, 4110, 6375);
    QFont font = ui::designFont();
    setFont(font);

    auto* note = new QLabel(QStringLiteral("If you wish to activate the user Name or Password (see "
                                           "Preferences) complete the relevant boxes below."),
                            this);
    note->setObjectName(QStringLiteral("Label1"));
    note->setWordWrap(true);
    ui::setTwipsGeometry(note, 120, 60, 3870, 555);

    auto* nameHead = new QLabel(QStringLiteral("User log-in Name:"), this);
    nameHead->setObjectName(QStringLiteral("Label2"));
    ui::setTwipsGeometry(nameHead, 120, 660, 1875, 225);
    auto* passwordHead = new QLabel(QStringLiteral("User Password:"), this);
    passwordHead->setObjectName(QStringLiteral("Label3"));
    ui::setTwipsGeometry(passwordHead, 2070, 660, 1920, 225);

    for (int n = 1; n <= 2 * kUserRows; ++n) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QStringLiteral("Text%1").arg(n));
        const bool password = n > kUserRows;
        const int row = password ? n - kUserRows : n;
        ui::setTwipsGeometry(b, password ? 2070 : 120, kFirstRowTop + kRowStep * (row - 1),
                             password ? 1920 : 1875, kRowStep);
        ui::attachSelectAll(b);
        ui::attachLengthCheck(b, kUserTextLimit);
        if (password) {
            ui::maskAsPassword(b);
            b->setToolTip(QStringLiteral("Type a new password to replace this user's; leave the "
                                         "box empty to keep it. Delete in the empty box removes "
                                         "it."));
            b->installEventFilter(this);
            connect(b, &QLineEdit::textChanged, this, [this, row](const QString& text) {
                if (!text.isEmpty()) removed_[static_cast<size_t>(row - 1)] = false;
                markPassword(row);
            });
        }
        boxes_[static_cast<size_t>(n - 1)] = b;
    }

    const int bottom = kFirstRowTop + kRowStep * kUserRows + 90;
    Image3 = new ui::ToolIcon(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    ui::setTwipsGeometry(Image3, 120, bottom, 435, 435);
    Image3->setScaledContents(true);
    Image3->setPixmap(ui::toolPicture(ui::ToolPicture::Help, 48, true));
    connect(Image3, &ui::ToolIcon::clicked, this, &Form6::Image3_Click);

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    ui::setTwipsGeometry(Command1, 2775, bottom, 1215, 435);
    connect(Command1, &QPushButton::clicked, this, &Form6::Command1_Click);

    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command1);
}

Form6::~Form6() = default;

QLineEdit* Form6::Text(int n) const {
    return boxes_.at(static_cast<size_t>(n - 1));
}

QStringList Form6::names() const {
    QStringList out;
    for (int row = 1; row <= kUserRows; ++row)
        out << NameBox(row)->text();
    return out;
}

int Form6::matchPassword(const QString& typed) {
    return store_ ? store_->matchPassword(typed) : 0;
}

void Form6::markPassword(int row) {
    QLineEdit* b = PasswordBox(row);
    if (!store_ || !store_->hasPassword(row))
        b->setPlaceholderText(QString());
    else
        b->setPlaceholderText(removed_[static_cast<size_t>(row - 1)] ? kRemoved : kUnchanged);
}

void Form6::Form_Load() {
    ui::ScaleFormToScreen(this);
    setFixedSize(size());
    try {
        store_ = std::make_unique<UserStore>();
    } catch (const platform::DbError& e) {
        loadError_ = e.message();
    }
    for (int row = 1; row <= kUserRows; ++row) {
        if (store_) NameBox(row)->setText(store_->name(row));
        markPassword(row);
    }
}

void Form6::Form_Activate() {
    Image3->setVisible(core::state().settings.AssistMessages);
}

bool Form6::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (int row = 1; row <= kUserRows; ++row) {
            QLineEdit* b = PasswordBox(row);
            if (watched != b) continue;
            if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && b->text().isEmpty() &&
                store_ && store_->hasPassword(row)) {
                removed_[static_cast<size_t>(row - 1)] = true;
                markPassword(row);
                return true;
            }
            break;
        }
    }
    return FormBase::eventFilter(watched, event);
}

void Form6::Command1_Click() {
    // Enter presses OK from inside a box without leaving it, so that box's
    // own check has not run; every box is checked again before the write.
    if (!ui::recheckLengths(this, Command1)) return;
    if (!store_) {
        // Nothing was read, so nothing can be saved without blanking the
        // rows this window never saw.
        MsgBox(QStringLiteral("The user names and passwords could not be read, so nothing was "
                              "saved.\n\n") +
                   loadError_,
               MsgIcon::Warning, QStringLiteral("Entry Error"));
    } else {
        confirmRemovals();
        std::array<PasswordChange, kUserRows> passwords;
        for (int row = 1; row <= kUserRows; ++row) {
            const QString typed = PasswordBox(row)->text();
            auto& p = passwords[static_cast<size_t>(row - 1)];
            if (!typed.isEmpty())
                p = PasswordChange::set(typed);
            else if (removed_[static_cast<size_t>(row - 1)])
                p = PasswordChange::remove();
        }
        try {
            store_->save(names(), passwords);
        } catch (const platform::DbError& e) {
            if (e.tooLong())
                MsgBox(QStringLiteral("Your entry text(s) appears to be too long (refer User "
                                      "Guide). Please retry."),
                       MsgIcon::Information, QStringLiteral("Entry Error"));
            else
                MsgBox(QStringLiteral("The user names and passwords could not be saved.\n\n") +
                           e.message(),
                       MsgIcon::Warning, QStringLiteral("Entry Error"));
            return;
        }
        // The typed passwords leave the boxes as soon as they are stored.
        for (int row = 1; row <= kUserRows; ++row)
            PasswordBox(row)->clear();
    }
    // The hub comes back only once the record holds what the owner typed.
    auto& hub = Forms::get<Form14>();
    Forms::show(hub);
    hub.setEnabled(true);
    Forms::unload(*this);
}

void Form6::confirmRemovals() {
    // Backspace in an empty box marks a password for removal, and so does an
    // owner clearing a typo there: the removal is said and asked first, since
    // a user without a password cannot log in by password.
    QStringList who;
    std::vector<int> rows;
    for (int row = 1; row <= kUserRows; ++row) {
        if (!removed_[static_cast<size_t>(row - 1)] || !PasswordBox(row)->text().isEmpty())
            continue;
        const QString name = NameBox(row)->text().trimmed();
        who << (name.isEmpty() ? QStringLiteral("user %1 (no name)").arg(row) : name);
        rows.push_back(row);
    }
    if (rows.empty()) return;
    if (platform::AskYesNo(QStringLiteral("The passwords of these users will be removed: %1. A "
                                          "user without a password cannot log in by password. "
                                          "Do you wish to remove these passwords? Press NO to "
                                          "keep them.")
                               .arg(who.join(QStringLiteral(", "))),
                           QStringLiteral("Remove Passwords?"), MsgIcon::Critical))
        return;
    for (int row : rows) {
        removed_[static_cast<size_t>(row - 1)] = false;
        markPassword(row);
    }
}

void Form6::Image3_Click() {
    MsgBox(QStringLiteral("This form only needs completing if you require users to log in with "
                          "Names or Passwords. Note however, that transaction reports can not be "
                          "queried by User (name) unless defined here and Log In is set up to use "
                          "Names or Passwords."),
           MsgIcon::Information, QStringLiteral("User ID"));
}

void Form6::closeEvent(QCloseEvent* event) {
    // No control box: a close from the window system (Alt+F4) is refused,
    // without a beep. The program's own close goes ahead.
    if (!ui::refuseWindowSystemClose(event, false)) FormBase::closeEvent(event);
}

void Form6::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    ui::resizeHandshake();
}

void showUserSetup() {
    auto& users = Forms::get<Form6>();
    Forms::show(users);
    users.setEnabled(true);
    if (Forms::exists<Form14>()) Forms::hide(Forms::get<Form14>());
}

} // namespace bv::startup
