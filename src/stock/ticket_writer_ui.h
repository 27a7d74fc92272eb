// The ticket writer "Brevant Ticket Writer". A stand-in until the ticket
// writer is built: it holds the item boxes the stock window hands its
// current item to, says that labels cannot be printed yet, and its Close
// returns to the stock window.
#pragma once

#include "ui/forms_ui.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace bv::ui {
class WindowKeys;
}

namespace bv::stock {

class Form9 : public ui::FormBase {
    Q_OBJECT
public:
    Form9();

    // The item boxes the stock window fills.
    QLineEdit* Text1 = nullptr;      // "Barcode Text": BarcodeNo
    QLineEdit* Text2 = nullptr;      // "Item  Name": Item
    QLineEdit* Text4 = nullptr;      // StockNo
    QLineEdit* Text9 = nullptr;      // normal price excl
    QLineEdit* Text10 = nullptr;     // normal price incl (SPITA)
    QLineEdit* Text11 = nullptr;     // special price excl
    QLineEdit* Text12 = nullptr;     // special price incl (SPITS)
    QLineEdit* Text5 = nullptr;      // "Script"
    QCheckBox* Check26 = nullptr;    // "Auto-fill?": the script follows the item
    QPushButton* Command2 = nullptr; // "&Close"

    void Command2_Click();

private:
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::stock
