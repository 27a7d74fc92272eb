// The sales schedule "Sales Schedule": the sale in progress as drawn text on
// a full-screen surface. Its header is drawn when it is created; the price
// computer draws one line per accepted line on surface(); the commit draws
// its totals block on it. The first thing that shows or draws on it creates
// it, and a new schedule shows itself, so the first line brings it up.
//
// "<< &Stock [Enter]" (Command1) goes back to the item sources, "&Done
// [F12]" (Command83) on to the charge summary; both stay hidden until the
// price computer or the charge summary's Back shows them.
#pragma once

#include "ui/forms_ui.h"

class QKeyEvent;
class QPushButton;

namespace bv::platform {
class TwipsSurface;
}

namespace bv::ui {
class ScreenSurface;
class WindowKeys;
} // namespace bv::ui

namespace bv::sales {

class Form56 : public ui::FormBase {
    Q_OBJECT
public:
    Form56();
    ~Form56() override;

    QPushButton* Command1 = nullptr;  // "<< &Stock [Enter]"
    QPushButton* Command83 = nullptr; // "&Done [F12]", red

    // Where the schedule's content is drawn, in twips.
    platform::TwipsSurface& surface();
    ui::ScreenSurface* Surface = nullptr;

    void Form_Load() override;
    void Form_Activate() override;

    // Public procedure: "<< &Stock [Enter]", for the transaction-complete
    // window's Enter.
    void PreCommand1() { Command1_Click(); }

    void Command1_Click();  // "<< &Stock [Enter]", also F11
    void Command83_Click(); // "&Done [F12]"

    // Every key reaches the window first. True when the key was handled.
    bool Form_KeyDown(QKeyEvent& key);

private:
    ui::WindowKeys* keys_ = nullptr;
    // The load could not take the serial number and said so: its own
    // activation does not say it a second time.
    bool refNumberRefusedAtLoad_ = false;
};

} // namespace bv::sales
