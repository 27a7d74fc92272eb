// The log-in window "Log In/Out": the point the till's main loop returns to.
// It identifies the operator by the security mode, chooses Sales or Job
// Costing, opens the preferences behind the administrator password, logs the
// operator out, shows a clock and offers the quit.
#pragma once

#include "ui/forms_ui.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;

namespace bv::ui {
class ToolIcon;
class WindowKeys;
} // namespace bv::ui

namespace bv::startup {

class Form7 : public ui::FormBase {
    Q_OBJECT
public:
    Form7();
    ~Form7() override;

    QLabel* Label3 = nullptr; // banner: "Welcome", then the clock
    QLabel* Label4 = nullptr; // "Data source:"
    QLabel* Label5 = nullptr; // "REMOTE" or "LOCAL"
    QLabel* Label1 = nullptr; // "Select user Name"
    QListWidget* List1 = nullptr;
    QLabel* Label2 = nullptr; // "User Password"
    QLineEdit* Text1 = nullptr;
    QRadioButton* Option1 = nullptr; // "Sales"
    QRadioButton* Option4 = nullptr; // "Job Costing"
    QPushButton* Command2 = nullptr; // "&Preferences"
    QPushButton* Command3 = nullptr; // "&Log Out"
    QPushButton* Command1 = nullptr; // "&OK", the default button
    ui::ToolIcon* Image1 = nullptr;  // quit
    ui::ToolIcon* Image3 = nullptr;  // help, while assist messages are on
    QTimer* Timer1 = nullptr;        // the clock

    QListWidget* UserList() const { return List1; }
    QLineEdit* PasswordEntry() const { return Text1; }
    QRadioButton* JobCostingOption() const { return Option4; }

    // Empties the user selection and the password box (the customer
    // register, the charge summary's Cancel and the schedule's return after
    // a sale do this).
    void clearInputs();

    // The quit procedure (startup/quit.h). Static: the sales screen's quit
    // tool runs it without loading this window.
    static bool QuitProgram(const QString& strongWarning);

    // The strong warning of this window's quit icon.
    static const char* const kQuitWarning;

    void Form_Load() override;
    void Form_Activate() override;

    void Command1_Click(); // OK
    void Command2_Click(); // Preferences
    void Command3_Click(); // Log Out
    void Option1_Click();  // Sales
    void Image1_Click();   // quit
    void Image3_Click();   // help
    void Timer1_Timer();   // the clock
    void Form_Resize();
    // The keys the window sees first; true when it took the key.
    bool Form_KeyDown(int key);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void arrangeInputs(int securityMode);

    ui::WindowKeys* keys_ = nullptr;
    bool minimised_ = false;
};

} // namespace bv::startup
