// The start screen "Brevant POS": the first window of the program. It covers
// the screen, tests the network stock file, reads the price display delay,
// plays the start sound and waits for OK; OK asks Remote or Local, warns
// about the multi-user interlock, hands over to the sales screen and closes.
#pragma once

#include "ui/forms_ui.h"

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

namespace bv::ui {
class ToolIcon;
class WindowKeys;
} // namespace bv::ui

namespace bv::platform {
class Database;
}

namespace bv::startup {

class Form3 : public ui::FormBase {
    Q_OBJECT
public:
    Form3();
    ~Form3() override;

    // How the program ends (exit and a start that cannot go on): by default
    // QCoreApplication::exit(code). Tests put in their own. An empty function
    // restores the default; returns the one in place.
    using ExitFn = std::function<void(int code)>;
    static ExitFn setExitProgram(ExitFn fn);

    QLabel* Label6 = nullptr;        // "Brevant 98"
    QLabel* Label4 = nullptr;        // "Version 7.1.1"
    QLabel* Label13 = nullptr;       // "Point of Sale System"
    QLabel* Label5 = nullptr;        // "32-bit Multi-User"
    ui::ToolIcon* Label7 = nullptr;  // "TouchScreen", the moving label
    QLabel* Label8 = nullptr;        // its grey shadow
    QLabel* Image3 = nullptr;        // corner picture
    QLabel* Image1 = nullptr;        // logo
    QPushButton* Command1 = nullptr; // "&OK"
    ui::ToolIcon* Image2 = nullptr;  // minimise
    ui::ToolIcon* Image4 = nullptr;  // exit
    QLabel* Label14 = nullptr;       // dark panel behind the frame
    QGroupBox* Frame1 = nullptr;     // "Multi-User"
    QPushButton* Command5 = nullptr; // "&Remote"
    QPushButton* Command4 = nullptr; // "&Local"
    QLabel* Label16 = nullptr;       // "Loading ..."
    QTimer* Timer1 = nullptr;

    // Data1: the settings record's file (Constant.mdb); Data2: the network
    // test's stock connection.
    std::shared_ptr<platform::Database> Data1;
    std::shared_ptr<platform::Database> Data2;

    // Window state and the run-time values this window writes.
    int CancelClicked = 0;
    int RemoteClicked = 0;
    double SplashLabelSpeedX = 0;
    double SplashLabelSpeedY = 0;

    void Form_Load() override;
    void Form_Activate() override;

    void Command1_Click(); // OK: the start-up sequence
    void Command5_Click(); // Remote
    void Command4_Click(); // Local
    void Label7_Click();   // starts the moving label
    void Image2_Click();   // minimise
    void Image4_Click();   // exit
    void Timer1_Timer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    // Steps 7 to 11 of the sequence, once Remote or Local was accepted.
    void finishStart();
    // Tells why the start cannot go on and ends the program.
    void stopStart(const QString& message);

    ui::WindowKeys* keys_ = nullptr;
    // The label's place in pixels, kept unrounded so that small steps on a
    // scaled screen add up.
    QPointF labelPos_;
    bool answered_ = false;
};

} // namespace bv::startup
