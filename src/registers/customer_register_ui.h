// The customer register "Customer Register": the register window of
// party_register_ui.h for the customers of Table1, with what only it has:
// OK and Cancel, which choose the customer of the sale in progress (or
// none) and return to the window that opened the register, and the
// "Receipts and Payments" frame, which posts receipts, payments and laybys
// to the customer's account, trashes account entries and reports the
// account's history (or its laybys).
//
// The register is loaded at its first use and stays loaded: OK and Cancel
// only hide it. What it hands to the sale is in core state (SaleHeader's
// Customer, CustomerPrefix, PrintCustomerDetails, CustomerStandardDiscount),
// which the charge summary and the commit read.
#pragma once

#include "registers/party_register_ui.h"

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace bv::registers {

class Form11 : public PartyRegister {
    Q_OBJECT
public:
    Form11();

    QPushButton* Command1 = nullptr;  // "&OK"
    QPushButton* Command7 = nullptr;  // "&Cancel"
    QPushButton* Command16 = nullptr; // "&Receipting"

    // The "Receipts and Payments" frame.
    QGroupBox* Frame6 = nullptr;
    QLineEdit* Text25 = nullptr;      // "Date"
    QPlainTextEdit* Text26 = nullptr; // "Details"
    QLineEdit* Text27 = nullptr;      // "Received"
    QLineEdit* Text28 = nullptr;      // "Balance to date"
    QLineEdit* Text29 = nullptr;      // "New Balance"
    QLabel* Label24 = nullptr;        // "Debt" / "Credit"
    QCheckBox* Check5 = nullptr;      // "Layby?"
    QCheckBox* Check3 = nullptr;      // "Trash records only for this customer?"
    QPushButton* Command18 = nullptr; // "Appl&y"
    QPushButton* Command11 = nullptr; // "O&K"
    QPushButton* Command12 = nullptr; // "C&lose"
    QPushButton* Command14 = nullptr; // "Vie&w History"
    QPushButton* Command17 = nullptr; // "Print &History"
    ui::ToolIcon* Image3 = nullptr;   // "Trash Transactions"

    void Form_Activate() override;

    void Command1_Click(); // OK: this customer for the sale
    void Command7_Click(); // Cancel: no customer for the sale
    // Cancel, for the windows that drop the choice (the charge summary's
    // customer-print switch). Touching the register first loads it hidden.
    void precommand7click() { Command7_Click(); }

    void Command16_Click(); // Receipting: opens the frame
    void Text27_Change();   // the live "New Balance"
    void Command18_Click(); // Apply: post and stay
    void Command11_Click(); // OK: post and leave the frame
    void Command12_Click(); // Close: leave the frame
    void Image3_Click();    // trash of account entries

    // The reports: the current customer's history (the layby report while
    // "Layby?" is ticked) and the customer register ("Debtors Register"
    // while "Debtors" is chosen), on the listing page or the printer.
    void ViewAccountHistory();
    void PrintAccountHistory();
    void ViewCustomerRegister() { Command3_Click(); }
    void PrintCustomerRegister() { Command4_Click(); }

protected:
    void setBrowsingButtonsEnabled(bool on) override;
    QPushButton* browsingDefault() const override { return Command1; }
    void setPreviewFlag() override;
    void showWindowsBehind() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildReceipting();
    bool post();
    void closeFrame();
    void showBalanceToDate(double balance);
    void colourBySign(QWidget* w, double value);
    // The history report of the current customer, or nothing (a beep) when
    // the register shows none.
    std::optional<ReportDraw> historyReport();

    std::vector<std::pair<QWidget*, bool>> lockedForFrame_;
    QString TransactionsToBeRemoved;
};

// Who shows the register, with the flags each sets. The caller disables
// itself first where its own design says so (the hub, the charge summary,
// the price computer).
enum class RegisterOpener {
    Maintenance,     // the hub's Customers: CustomersFromMaintenance, RegisterFromMaintenance
    Checkout,        // "C&ustomers" and "Charge (Invoice)": RegisterFromCheckout
    JobCostingLogIn, // the log-in's OK for Job Costing: JobCostingMode
    PriceComputer,   // the price computer's "Customer": no flag
};
Form11& openCustomerRegister(RegisterOpener opener);

} // namespace bv::registers
