// The non-inventory item and price-change window. PriceEntryMode chooses its
// face when it becomes active: 1 "Non-Inventory Items (NSE) and Refunds"
// (from the sales screen's NotOnStock [F9]; OK publishes the typed item and
// opens the price computer), 2 "Change Item Price" (from the price
// computer's "&Change Price"; OK writes the new unit prices into the price
// computer's line). It is created at each opening and closed by OK or Cancel.
#pragma once

#include "ui/forms_ui.h"

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bv::ui {
class WindowKeys;
}

namespace bv::sales {

class Form15 : public ui::FormBase {
    Q_OBJECT
public:
    Form15();

    QGroupBox* Frame1 = nullptr;
    QLineEdit* Text1 = nullptr;      // "Item Name", at most 20
    QLineEdit* Text2 = nullptr;      // "Inventory or Barcode No", at most 30
    QLineEdit* Text3 = nullptr;      // "Purchase Cost (excl tax)"
    QLineEdit* Text7 = nullptr;      // "Tax %"
    QLineEdit* Text5 = nullptr;      // "unit", at most 10
    QLineEdit* Text4 = nullptr;      // "Selling Price"
    QCheckBox* Check1 = nullptr;     // "Tick if this price includes tax."
    QLineEdit* Text10 = nullptr;     // "Selling Price excl Tax"
    QLineEdit* Text11 = nullptr;     // "Selling Price incl Tax"
    QLineEdit* Text6 = nullptr;      // "Profit"
    QCheckBox* Check2 = nullptr;     // "Show Cost and Profit?"
    QPushButton* Command1 = nullptr; // "&OK"
    QPushButton* Command2 = nullptr; // "&Cancel"

    QLabel* NonInventoryText = nullptr; // mode 1's explanation
    QLabel* StockControlText = nullptr; // "Stock control is disabled for manual sales."
    QLabel* PriceChangeText = nullptr;  // mode 2's explanation
    QLabel* RefundText = nullptr;       // both modes
    QLabel* CostLabel = nullptr;
    QLabel* ProfitLabel = nullptr;

    void Form_Load() override;
    void Form_Activate() override;

    void Command1_Click(); // OK
    void Command2_Click(); // Cancel
    void Check1_Click();
    void Check2_Click();

private:
    void derive();
    void showCostAndProfit(bool shown);
    int mode_ = 0;
    // The price change of a stock line: the item's stored tax percentage.
    std::optional<double> lineTaxRate_;
    QLabel* costCurrency_ = nullptr;
    QLabel* profitCurrency_ = nullptr;
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::sales
