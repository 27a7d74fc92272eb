// The price computer "Price Computer": turns the item an item source has
// just published (core::state().item) into one line of the sale in
// progress. An item source sets every field of the ItemSelection and then
// shows this window with Forms::show; the line is set up when the window
// becomes active, so it always sees the published item:
//
//     core::state().item = ...;            // all eight fields
//     ui::Forms::show<sales::Form55>();
//
// The window lives for one sale: the commit and the cancel unload it, and
// the first item of the next sale creates it again, with fresh totals boxes.
#pragma once

#include "sales/sale_line.h"
#include "ui/forms_ui.h"

#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bv::platform {
class Database;
}

namespace bv::ui {
class ToolIcon;
class WindowKeys;
} // namespace bv::ui

namespace bv::sales {

class LinePoster;

class Form55 : public ui::FormBase {
    Q_OBJECT
public:
    Form55();
    ~Form55() override;

    // The line (PriceComputerLine).
    QLineEdit* Text1 = nullptr;  // LineQuantity, yellow, at most 10 characters
    QLineEdit* Text20 = nullptr; // item code
    QLineEdit* Text3 = nullptr;  // description
    QLineEdit* Text4 = nullptr;  // unit price excl tax
    QLineEdit* Text6 = nullptr;  // unit price incl tax
    QLineEdit* Text5 = nullptr;  // unit
    QLineEdit* Text19 = nullptr; // line total excl tax
    QLineEdit* Text2 = nullptr;  // line total incl tax
    QLineEdit* Text21 = nullptr; // stock level
    QLineEdit* Text7 = nullptr;  // unit cost, hidden
    QLineEdit* Text8 = nullptr;  // line profit, hidden
    QLineEdit* Text22 = nullptr; // alarm level, hidden
    QLineEdit* Text23 = nullptr; // stock count after the line, hidden
    QLineEdit* LineQuantity() const { return Text1; }

    // The running totals of the sale (SaleTotals).
    QLineEdit* Text9 = nullptr;  // RunningProfit, hidden
    QLineEdit* Text13 = nullptr; // SaleGrossInclTax
    QLineEdit* Text16 = nullptr; // SaleGrossExclTax
    QLineEdit* SaleGrossInclTax() const { return Text13; }
    QLineEdit* SaleGrossExclTax() const { return Text16; }

    QLabel* CodeCaption = nullptr;   // "Inventory No" / "Barcode No"
    QLabel* CurrencyLabel = nullptr; // CurrencySymbol
    QLabel* Label3 = nullptr;        // the low-stock alarm, red
    QLabel* Label15 = nullptr;       // "WAIT" / "Auto"

    // The keypad "1".."9", "0", ".", in that order.
    std::array<QPushButton*, 11> Keypad{};
    QPushButton* ClearButton = nullptr;       // "C&lear Quantity"
    QPushButton* BackButton = nullptr;        // "<< &Back", also the Cancel key
    QPushButton* ChangePriceButton = nullptr; // "&Change Price"
    QPushButton* SettingsButton = nullptr;    // "&Settings"
    QPushButton* CustomerButton = nullptr;    // "Customer", below the visible area
    QPushButton* AcceptButton = nullptr;      // hidden default button: Enter accepts
    QFrame* AcceptFrame = nullptr;            // the frame around "+"
    QFrame* CreditFrame = nullptr;            // the frame around "-"
    ui::ToolIcon* AcceptImage = nullptr;      // "+"
    ui::ToolIcon* CreditImage = nullptr;      // "-"
    ui::ToolIcon* CalculatorIcon = nullptr;
    ui::ToolIcon* HelpIcon = nullptr;
    ui::ToolIcon* AlarmOnImage = nullptr;  // "Low Stock Alarm", sound on
    ui::ToolIcon* AlarmOffImage = nullptr; // "Low Stock Alarm", sound off, over it
    // Hidden, bound to the setting AutoBarCode; the reader and the checkout's
    // Back copy the reader's "Auto" tick into it.
    QCheckBox* AutoBarCode = nullptr;

    // 0 until the first keypad key of a line.
    int FirstTouch = 0;
    // 1 when the item was refused because both item slots hold it.
    int MUItemInUseByOthers = 0;

    // The tax percentage of the line's item as stored with it, for a price
    // change; nothing for a line without one.
    std::optional<double> lineTaxRate() const { return lineTaxRate_; }

    void Form_Load() override;
    // The line's set-up, once per item (PriceComputerReady).
    void Form_Activate() override;

    // Handlers.
    void Accept_Click();        // Enter, "+", the frame around it
    void Credit_Click();        // "-"
    void Keypad_Click(int key); // index into Keypad
    void ClearButton_Click();
    void BackButton_Click();
    void ChangePriceButton_Click();
    void SettingsButton_Click();
    void CalculatorIcon_Click();
    void HelpIcon_Click();
    void AlarmOnImage_Click();
    void AlarmOffImage_Click();
    void CustomerButton_Click();
    void Text1_Change();

    // The settings summary's Close: this window and the five controls that
    // "&Settings" disabled are usable again.
    void enableAfterSettings();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void setUpLine();
    void accept(bool credit);
    void showLowStock(bool beepAllowed);
    void flashAlarm();
    void restorePointer();

    std::unique_ptr<LinePoster> poster_;
    QString posterError_;
    std::shared_ptr<platform::Database> global_;
    QString globalError_;
    ui::WindowKeys* keys_ = nullptr;
    bool busy_ = false;
    // The line was published by the non-inventory form: it never touches
    // stock, whatever its name (kept through a price change).
    bool nonInventory_ = false;
    std::optional<double> lineTaxRate_;
};

} // namespace bv::sales
