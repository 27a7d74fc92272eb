// The charge summary "Charge Summary": where a sale is finished. A thin
// window over the charge model (charge_model.h): every box's text is the
// model's, every rule is the model's; the window passes on what the operator
// does and shows what the model holds.
//
// Other windows write some of its boxes (the Done hand-over the two gross
// totals, the calculator a money box); a change written into a box runs the
// model's chain like the operator's typing does.
#pragma once

#include "ui/box_binding_ui.h"
#include "checkout/charge_model.h"
#include "checkout/printed_sale.h"
#include "ui/forms_ui.h"

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace bv::data {
class MultiUserInterlock;
}

namespace bv::ui {
class ToolIcon;
class WindowKeys;
} // namespace bv::ui

namespace bv::checkout {

class Form17 : public ui::FormBase {
    Q_OBJECT
public:
    Form17();
    ~Form17() override;

    ChargeModel& model() { return *model_; }

    // --- boxes (design names) ----------------------------------------------
    QLineEdit* Text42 = nullptr; // GrossInclTaxIn (hidden)
    QLineEdit* Text43 = nullptr; // GrossExclTaxIn (hidden)
    QLineEdit* Text13 = nullptr; // ChargeGrossTotal
    QLineEdit* Text3 = nullptr;  // DiscountAmount
    QLineEdit* Text4 = nullptr;  // ChargeNetTotal
    QLineEdit* Text5 = nullptr;  // FeesAmount
    QLineEdit* Text2 = nullptr;  // CashOutAmount
    QLineEdit* Text6 = nullptr;  // UnroundedTotal (hidden)
    QLineEdit* answer = nullptr; // ChargeTotal
    QComboBox* Combo1 = nullptr; // SaleType
    QLineEdit* Text22 = nullptr; // CashTendered
    QLineEdit* Text23 = nullptr; // ChequeTendered
    QLineEdit* Text24 = nullptr; // CardTendered
    QLineEdit* Text25 = nullptr; // EftposTendered
    QLineEdit* Text26 = nullptr; // OtherTendered
    QLineEdit* Text28 = nullptr; // ChequeDetail
    QLineEdit* Text29 = nullptr; // CardDetail
    QLineEdit* Text30 = nullptr; // EftposDetail
    QLineEdit* Text31 = nullptr; // OtherDetail
    QLineEdit* Text44 = nullptr; // OtherCaption, F17Other
    QLineEdit* Text7 = nullptr;  // AmountReceived
    QLineEdit* Text8 = nullptr;  // ChangeAmount
    QLineEdit* Text1 = nullptr;  // SaleDetailsEntry
    // Hidden: the descriptions, their join, the customer prefix, the print
    // copies and the EFTPOS amount as sent.
    QLineEdit* Text32 = nullptr;      // CashPaymentText
    QLineEdit* Text33 = nullptr;      // ChequePaymentText
    QLineEdit* Text34 = nullptr;      // CardPaymentText
    QLineEdit* Text35 = nullptr;      // EftposPaymentText
    QLineEdit* Text36 = nullptr;      // OtherPaymentText
    QLineEdit* Text40 = nullptr;      // PaymentDescriptions
    QLineEdit* Text41 = nullptr;      // CustomerPrefix
    QLineEdit* Text9 = nullptr;       // ReceivedForPrint
    QLineEdit* Text10 = nullptr;      // CashOutForPrint
    QLineEdit* Text11 = nullptr;      // FeesForPrint
    QLineEdit* Text12 = nullptr;      // EftposSentAmount
    QLineEdit* cents = nullptr;       // RoundingUnit
    QPlainTextEdit* Text27 = nullptr; // PaymentDetails, read-only

    QLineEdit* GrossInclTaxIn() const { return Text42; }
    QLineEdit* GrossExclTaxIn() const { return Text43; }
    QLineEdit* DiscountAmount() const { return Text3; }
    QLineEdit* ChargeTotal() const { return answer; }
    QLineEdit* CashTendered() const { return Text22; }
    QLineEdit* FeesAmount() const { return Text5; }
    QLineEdit* CashOutAmount() const { return Text2; }
    QLineEdit* AmountReceived() const { return Text7; }
    QLineEdit* ChangeAmount() const { return Text8; }
    QLineEdit* SaleDetailsEntry() const { return Text1; }
    // The box that shows a model box, or nullptr (SaleType, PaymentDetails).
    QLineEdit* edit(Box b) const;

    // --- ticks, options, labels --------------------------------------------
    QCheckBox* Check2 = nullptr;     // PrintCustomerDetails
    QGroupBox* Frame5 = nullptr;     // "Refund Type"
    QRadioButton* Option1 = nullptr; // RefundTypeCash
    QRadioButton* Option2 = nullptr; // RefundTypeInvoice
    QLabel* Label25 = nullptr;       // "Printing is ON" / "Printing is OFF"
    QLabel* Label11 = nullptr;       // "Charges Include Tax" / "Charges Exclude Tax"
    QLabel* Label18 = nullptr;       // FloorLimitWarning
    QLabel* Label9 = nullptr;        // "Received"
    QLabel* Label10 = nullptr;       // "Total" / "Refund"
    QLabel* ChangeLabel = nullptr;   // "Change" / "owing"
    QLabel* ChangeCurrency = nullptr;
    QLabel* DiscountLabel = nullptr;
    QLabel* DetailsLabel = nullptr;          // "Details:", "Charge details:", ...
    QLabel* PaymentDetailsHeading = nullptr; // "Payment details:"
    QGroupBox* TotalFrame = nullptr;         // "Total (incl tax)"
    QGroupBox* ChangeFrame = nullptr;        // "Change"

    // --- buttons and icons -------------------------------------------------
    QPushButton* Command3 = nullptr;  // "&OK" / "&Next", the default button
    QPushButton* Command6 = nullptr;  // "&Cancel [F5]", the cancel button
    QPushButton* Command1 = nullptr;  // "&Discount [F9]"
    QPushButton* Command2 = nullptr;  // "<< &Back [F11]"
    QPushButton* Command12 = nullptr; // "C&ustomers"
    QPushButton* Command5 = nullptr;  // "&Title and Footers"
    QPushButton* Command9 = nullptr;  // PrintToggle
    QPushButton* Command11 = nullptr; // "CreditCard"
    QListWidget* List1 = nullptr;     // CardTypeList
    ui::ToolIcon* Image2 = nullptr;   // "Open Drawer [F8]"
    ui::ToolIcon* Image10 = nullptr;  // "Calculator"
    ui::ToolIcon* Image3 = nullptr;   // help
    QPushButton* PrintToggle() const { return Command9; }

    // --- handlers ------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void Command3_Click();  // OK
    void Command6_Click();  // Cancel
    void Command1_Click();  // Discount
    void Command2_Click();  // Back
    void Command12_Click(); // Customers
    void Command5_Click();  // Title and Footers
    void Command9_Click();  // printing on and off
    void Command11_Click(); // card names
    void List1_Click();
    void Combo1_Click();  // the type choice
    void Image2_Click();  // the drawer
    void Image10_Click(); // the calculator
    void Image3_Click();  // help

    // Works the discount out again (the Done hand-over, after the operator
    // went back to add items to a discounted sale).
    void DCAgain() { Command1_Click(); }
    // The Done hand-over's test for DCAgain (a discount given and a total
    // above 0), run on the totals of the new visit: the activation that
    // works them out runs after the hand-over has shown this window, so the
    // test waits for it.
    void DCAgainAfterActivation() { dcAgainPending_ = true; }

    // Shows the model's texts and layout in the controls.
    void sync();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // OK's steps after its checks.
    void setCommitButtonsEnabled(bool on);
    void runEftpos();
    void commit();
    void backFromCommit();
    void printCommitted(const PrintedSale& sale);
    void finish(data::MultiUserInterlock* interlock);
    void bind(Box b, QLineEdit* e);
    void showLayout();
    void readSettings();
    void applyFocus(Focus f);
    void focusCashTendered();
    bool Form_KeyDown(int key);

    std::unique_ptr<ChargeModel> model_;
    ui::BoxBinding<Box, kBoxCount> boxes_;
    std::array<QLabel*, 5> meansLabels_{}; // Cash, cheque word, EFTPOS (card: the button)
    std::array<QLabel*, 8> currencyLabels_{};
    QLabel* CashOutLabel = nullptr;
    QLabel* FeesLabel = nullptr;
    ui::WindowKeys* keys_ = nullptr;
    QString storedOtherCaption_;
    bool dcAgainPending_ = false;
};

} // namespace bv::checkout
