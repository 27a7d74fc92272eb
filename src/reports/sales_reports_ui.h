// The sales reports window "Sales Reports". A stand-in until the reports are
// built: the hub opens it, and its Close gives the hub back. It shows no
// report and changes nothing.
#pragma once

#include "ui/forms_ui.h"

class QPushButton;

namespace bv::ui {
class WindowKeys;
}

namespace bv::reports {

class Form16 : public ui::FormBase {
    Q_OBJECT
public:
    Form16();
    QPushButton* Command1 = nullptr; // "&Close"

    void Command1_Click();

private:
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::reports
