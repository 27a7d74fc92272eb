// The suppliers register "Suppliers Register": the register window of
// party_register_ui.h for the inventory suppliers of the Suppliers table.
// It has no link to a sale and takes no lock: two tills may add, edit or
// delete suppliers at once, and the duplicate check of an Add sees what is
// stored when the number is given. What only it has: "Cl&ose", which gives
// the maintenance hub back and unloads the window (the next opening shows
// the whole table afresh), and "O&rders", which is not available yet. The
// hub is the one window that opens it.
#pragma once

#include "registers/party_register_ui.h"

class QPushButton;

namespace bv::registers {

class Form99 : public PartyRegister {
    Q_OBJECT
public:
    Form99();

    QPushButton* Command1 = nullptr;  // "Cl&ose"
    QPushButton* Command16 = nullptr; // "O&rders"

    void Command1_Click();  // Close
    void Command16_Click(); // Orders

    // The supplier register report ("Orders Register" while "Orders" is
    // chosen), on the listing page or the printer.
    void ViewSupplierRegister() { Command3_Click(); }
    void PrintSupplierRegister() { Command4_Click(); }

protected:
    void setBrowsingButtonsEnabled(bool on) override;
    QPushButton* browsingDefault() const override { return Command1; }
    void setPreviewFlag() override;
    void showWindowsBehind() override;
};

} // namespace bv::registers
