// The user setup window "User Name & Password Setup": the twenty operators'
// names and passwords. Loaded hidden, it is the user store of the program:
// the log-in window takes the names for its list and asks it which row a
// password belongs to; the reports take the names for their user lists.
//
// The password boxes never show a stored password: a row that has one shows
// an empty box marked "unchanged", and only what is typed into a box is
// stored (hashed) at OK. Delete or Backspace in an empty box of such a row
// marks its password for removal.
#pragma once

#include "settings/user_store.h"
#include "ui/forms_ui.h"

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;

namespace bv::ui {
class ToolIcon;
class WindowKeys;
} // namespace bv::ui

namespace bv::startup {

using settings::kUserRows;
using settings::kUserTextLimit;
using settings::PasswordChange;
using settings::UserStore;

class Form6 : public ui::FormBase {
    Q_OBJECT
public:
    Form6();
    ~Form6() override;

    // Text1..Text20: the names; Text21..Text40: the passwords (n = 1..40).
    QLineEdit* Text(int n) const;
    QLineEdit* NameBox(int row) const { return Text(row); }
    QLineEdit* PasswordBox(int row) const { return Text(kUserRows + row); }
    QPushButton* Command1 = nullptr; // "&OK", the default button
    ui::ToolIcon* Image3 = nullptr;  // help

    // --- the user store ----------------------------------------------------
    // The names as the boxes hold them, Name1 first.
    QStringList names() const;
    // The first row (1..20) whose stored password is exactly `typed`, or 0;
    // an empty text matches none.
    int matchPassword(const QString& typed);
    // Why the users record could not be read at load (empty when it was):
    // the store then holds no names and matches no password.
    const QString& loadError() const { return loadError_; }

    // Whether row k's stored password is marked for removal.
    bool passwordRemoved(int row) const { return removed_[static_cast<size_t>(row - 1)]; }

    void Form_Load() override;
    void Form_Activate() override;

    void Command1_Click(); // OK
    void Image3_Click();   // help

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markPassword(int row);
    // OK's question before passwords marked for removal are removed; No
    // keeps them.
    void confirmRemovals();

    std::array<QLineEdit*, 2 * kUserRows> boxes_{};
    std::array<bool, kUserRows> removed_{};
    std::unique_ptr<UserStore> store_;
    QString loadError_;
    ui::WindowKeys* keys_ = nullptr;
};

// The hub's "User Names and Passwords": the window shown, the hub hidden.
void showUserSetup();

} // namespace bv::startup
