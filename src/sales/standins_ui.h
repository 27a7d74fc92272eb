// Stand-ins for windows that the sales screen and the group-title editor
// already talk to but that are built with their own subsystems. Each holds
// only the controls and procedures used so far, under their design names, so
// the windows that use them need no change when the full window replaces the
// stand-in.
#pragma once

#include "app/forms.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace bv::sales {

// Stand-in: the price computer "Price Computer".
class Form55 : public app::FormBase {
    Q_OBJECT
public:
    Form55();
    QLineEdit* Text1 = nullptr; // LineQuantity
    QLineEdit* LineQuantity() const { return Text1; }
    QPushButton* CustomerButton = nullptr; // "Customer"
    QPushButton* BackButton = nullptr;     // "<< &Back"
};

// Stand-in: the sales schedule "Sales Schedule", created disabled, its two
// buttons hidden until the price computer shows them.
class Form56 : public app::FormBase {
    Q_OBJECT
public:
    Form56();
    QPushButton* Command1 = nullptr;  // "<< &Stock [Enter]"
    QPushButton* Command83 = nullptr; // "&Done [F12]"
};

// Stand-in: the barcode reader "Barcode Reader & Settings".
class Form19 : public app::FormBase {
    Q_OBJECT
public:
    Form19();
    QLineEdit* Text3 = nullptr; // BarcodeEntry
    QLineEdit* BarcodeEntry() const { return Text3; }
};

// Stand-in: the charge summary "Charge Summary".
class Form17 : public app::FormBase {
    Q_OBJECT
public:
    Form17();
    QLineEdit* Text42 = nullptr; // GrossInclTaxIn
    QLineEdit* Text43 = nullptr; // GrossExclTaxIn
    QLineEdit* Text3 = nullptr;  // DiscountAmount
    QLineEdit* answer = nullptr; // ChargeTotal
    QLineEdit* Text22 = nullptr; // CashTendered
    QLineEdit* GrossInclTaxIn() const { return Text42; }
    QLineEdit* GrossExclTaxIn() const { return Text43; }
    QLineEdit* DiscountAmount() const { return Text3; }
    QLineEdit* ChargeTotal() const { return answer; }
    QLineEdit* CashTendered() const { return Text22; }
    // Works the discount out again; the discount calculator comes with the
    // checkout. Counts its calls meanwhile.
    void DCAgain() { ++DCAgainCalls; }
    int DCAgainCalls = 0;
};

// Stand-in: the till balance "Till Balance".
class Form18 : public app::FormBase {
    Q_OBJECT
public:
    Form18();
};

// Stand-in: the log-in window "Log In/Out" and its quit procedure.
class Form7 : public app::FormBase {
    Q_OBJECT
public:
    Form7();
    // Asks whether to quit (the caller's strong warning while a sale is
    // open). True on Yes: the program is ending and the caller does nothing
    // more, since the event loop only stops once the handler has returned.
    // The sound, the print job and the backup come with the log-in window.
    bool QuitProgram(const QString& strongWarning);
};

// Stand-in: the calculator "Calculator".
class Calculator : public app::FormBase {
    Q_OBJECT
public:
    Calculator();
};

// Stand-in: the non-inventory item window.
class Form15 : public app::FormBase {
    Q_OBJECT
public:
    Form15();
};

// Stand-in: the inventory list "Inventory Items".
class Form4 : public app::FormBase {
    Q_OBJECT
public:
    Form4();
};

// Stand-in: the stock window "Inventory (Stock) Database" and its group list,
// filled with the twenty titles when the window is created.
class Form60 : public app::FormBase {
    Q_OBJECT
public:
    Form60();
    void Form_Load() override;
    QComboBox* GroupCombo = nullptr;
};

// Stand-in: the cash-drawer output of the drawer tool, which comes with the
// checkout's serial devices. True when the output went out.
bool openCashDrawer();

} // namespace bv::sales
