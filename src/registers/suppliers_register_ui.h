// The suppliers register "Suppliers Register". A stand-in until the register
// is built: the hub opens it, the listing page's Close comes back to its
// supplier number box, and its Close gives the hub back. It shows no
// supplier and changes nothing.
#pragma once

#include "ui/forms_ui.h"

class QLineEdit;
class QPushButton;

namespace bv::ui {
class WindowKeys;
}

namespace bv::registers {

class Form99 : public ui::FormBase {
    Q_OBJECT
public:
    Form99();
    QLineEdit* Text6 = nullptr;      // the supplier number
    QPushButton* Command1 = nullptr; // "Cl&ose"

    void Command1_Click();

private:
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::registers
