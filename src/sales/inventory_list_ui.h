// The inventory list "Inventory Items": every stock item, not only the 62 per
// group the grid shows. The operator chooses a field (item name, barcode,
// stock number or supplier), finds a value in the sorted list of that
// field's values by typing its beginning, and presses "&Select": the item is
// published as the ItemSelection and handed to the price computer. Opened by
// the sales screen's "Inventory List [F10]"; it comes back after each line
// chosen from it, and "&Close" ends it.
#pragma once

#include "data/value_list.h"
#include "sales/inventory_list.h"
#include "ui/forms_ui.h"

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QResizeEvent;

namespace bv::platform {
class Database;
}

namespace bv::ui {
class ToolIcon;
class ValueListView;
class WindowKeys;
} // namespace bv::ui

namespace bv::sales {

class Form4 : public ui::FormBase {
    Q_OBJECT
public:
    Form4();
    ~Form4() override;

    QLabel* Label1 = nullptr;        // the explanation
    QListWidget* List1 = nullptr;    // "Field:": the four fields
    QLineEdit* Text14 = nullptr;     // the search box, yellow
    ui::ValueListView* List2 = nullptr; // the values of the field, sorted
    QCheckBox* Check1 = nullptr;     // "Special Price", read-only
    QPushButton* Command1 = nullptr; // "&Select", the default button
    QPushButton* Command5 = nullptr; // "&Close"
    QPushButton* Command2 = nullptr; // "&Done [F12]", also the Cancel key
    ui::ToolIcon* Image1 = nullptr;  // help

    void Form_Load() override;
    void Form_Activate() override;

    void List1_Click(); // a field chosen
    void Text14_Change();
    void List2_Click(); // a value highlighted: its first item becomes current
    void Command1_Click(); // Select
    void Command5_Click(); // Close
    void Command2_Click(); // Done
    void Image1_Click();   // help

    bool Form_KeyDown(int key);

    // The field the values are of; none until one is chosen.
    std::optional<StockField> field() const { return field_; }
    // The item the highlighted value stands for (the hidden bound boxes of
    // the design); none while nothing is highlighted or it could not be read.
    const std::optional<StockRow>& currentRow() const { return current_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void chooseField(StockField field);
    void showCurrentRow();
    void noItemSelected();

    std::shared_ptr<platform::Database> stock_;
    std::optional<StockField> field_;
    data::ValueList values_;
    std::optional<StockRow> current_;
    SpecialFlag specialFlag_ = SpecialFlag::UseSpecial;
    int fieldRowAtPress_ = -1;
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::sales
