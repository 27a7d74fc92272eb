// The stock window "Inventory (Stock) Database": one stock item at a time,
// the current row of the window's selection, in boxes bound to its fields,
// with the pricing engine's "Selling Prices" panel beside them. It works in
// three states, browse (the item boxes locked), edit and add (this till
// holding the stock write lock), and moves with "&First", "P&rev", "&Next"
// and "&Last".
//
// The window is a view over StockEntry (stock_entry.h), which holds the
// records, the boxes' texts and every rule: a handler passes what the
// operator did to it and then copies the boxes and the state back into the
// controls.
#pragma once

#include "stock/stock_entry.h"
#include "stock/stock_settings.h"
#include "ui/box_binding_ui.h"
#include "ui/forms_ui.h"

#include <QStringList>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace bv::ui {
class ToolIcon;
class ValueListView;
class WindowKeys;
} // namespace bv::ui

namespace bv::stock {

class Form60 : public ui::FormBase {
    Q_OBJECT
public:
    Form60();
    ~Form60() override;

    // The records; null when the stock file could not be opened (loadError()
    // says why).
    StockEntry* entry() { return entry_.get(); }
    const QString& loadError() const { return loadError_; }

    // --- the item boxes ---------------------------------------------------------
    QComboBox* GroupCombo = nullptr;          // Group, the list of the 20 titles
    QLineEdit* Text4 = nullptr;               // Cost
    QLineEdit* Text1 = nullptr;               // Item
    QLineEdit* Text28 = nullptr;              // Category
    QLineEdit* Text3 = nullptr;               // Script (LongDescript)
    QLineEdit* Text8 = nullptr;               // BarcodeNo
    QLineEdit* Text2 = nullptr;               // StockNo
    QComboBox* Combo9 = nullptr;              // Supplier, the list of supplier companies
    QLineEdit* Text5 = nullptr;               // Unit
    QLineEdit* Text12 = nullptr;              // StockCount
    QLineEdit* Text13 = nullptr;              // LowStockAlarm ("Min Stock")
    QLineEdit* Text37 = nullptr;              // Reorder
    QLineEdit* Text20 = nullptr;              // Notes
    QComboBox* Combo2 = nullptr;              // PriceCat, "1" to "5"
    QLineEdit* Text38 = nullptr;              // StockValue, read-only
    std::array<QLineEdit*, 5> UserFields{};   // Text30, Text42 .. Text45: UserDef1A ..
    std::array<QLineEdit*, 5> UserCaptions{}; // Text31 .. Text35: the settings UserDef1 ..
    QCheckBox* CycleAddItem = nullptr;        // "Cycle Add Item"
    QCheckBox* AutoStockNo = nullptr;         // "Auto Stock No"

    // --- the price block ---------------------------------------------------------
    // The box of a level and column (Text6, Text21, Text10 ... for Price A).
    QLineEdit* priceBox(Level l, PriceColumn c) const;
    QCheckBox* TaxInPrice(Level l) const;    // Check3, Check103, Check203, Check6
    QCheckBox* AutoFill(Level l) const;      // Check10, Check11, Check13 (none for Price A)
    QCheckBox* SpecialTick(Level l) const;   // Check5, Check105, Check205 (none for Special)
    QCheckBox* Check4 = nullptr;             // "Use Special?", hidden (Special)
    std::array<QCheckBox*, 4> ExemptTicks{}; // hidden (TaxExempt ..)
    QCheckBox* Check2 = nullptr;             // "Sell Price instead?", off screen
    QRadioButton* Option1 = nullptr;         // "Profit?"
    QRadioButton* Option2 = nullptr;         // "Price?"
    QPushButton* QuickUpdate = nullptr;      // "Quick &Update"
    QLabel* Tax1Caption = nullptr;           // "Tax 1 %", or the first tax name
    QLabel* Tax2Caption = nullptr;           // "Tax 2 %", or the second tax name

    // --- commands -------------------------------------------------------------------
    QPushButton* AddNew = nullptr;            // "&Add Item" / "&Update"
    QPushButton* CancelAdd = nullptr;         // "Ed&it" / "&Update" / "&Cancel"
    QPushButton* CommandDelete = nullptr;     // "&Delete"
    QPushButton* Command7 = nullptr;          // "&First"
    QPushButton* Command8 = nullptr;          // "P&rev"
    QPushButton* Command9 = nullptr;          // "&Next"
    QPushButton* Command10 = nullptr;         // "&Last"
    QPushButton* Command18 = nullptr;         // "Tic&ket Writer"
    QPushButton* CommandQuit = nullptr;       // "Cl&ose"
    ui::ToolIcon* GroupsIcon = nullptr;       // "Groups"
    ui::ToolIcon* HintsIcon = nullptr;        // "General Hints"
    ui::ToolIcon* AddingGroupsIcon = nullptr; // "Adding Groups"
    ui::ToolIcon* Image5 = nullptr;           // "Assigning Prices"
    ui::ToolIcon* Image8 = nullptr;           // "Quick Update of Prices"
    ui::ToolIcon* SearchIcon = nullptr;       // "Viewing Records"

    // --- the sorts, the queries, the search and the report ------------------------
    QGroupBox* Navigation = nullptr;
    QGroupBox* SortsFrame = nullptr;              // "Sorts and Queries"
    QComboBox* StockSortBy = nullptr;             // "Sort by"
    QLabel* StockOrderLabel = nullptr;            // after "by:"
    QComboBox* StockQueryField = nullptr;         // "Query by"
    QComboBox* StockQueryOperator = nullptr;      // "<" .. "Like"
    QLineEdit* StockQueryValue = nullptr;         // the value compared with
    QPushButton* CommandRunQuery = nullptr;       // "Run &Query"
    QPushButton* CommandReset = nullptr;          // "Rese&t"
    QPushButton* CommandSpecials = nullptr;       // "&Specials"
    QPushButton* CommandLowStock = nullptr;       // "Lo&w Stock"
    QPushButton* CommandReorder = nullptr;        // "R&eorder"
    QCheckBox* CountRecords = nullptr;            // "Count Records?" (CountStock)
    QLabel* StockRecordCount = nullptr;           // after "Records:"
    QPushButton* CommandView = nullptr;           // "&View"
    QPushButton* CommandPrint = nullptr;          // "&Print"
    QGroupBox* SearchFrame = nullptr;             // "Search"
    QLabel* SearchHelp = nullptr;                 // "Select the field (below) to search ..."
    QListWidget* SearchFieldList = nullptr;       // the field to search
    ui::ValueListView* SearchValueList = nullptr; // the field's values, sorted
    QLineEdit* SearchText = nullptr;              // the yellow search box

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void Form_Resize();

    void AddNew_Click();
    void CancelAdd_Click();
    void CommandDelete_Click();
    void QuickUpdate_Click();
    void Command7_Click();  // First
    void Command8_Click();  // Prev
    void Command9_Click();  // Next
    void Command10_Click(); // Last
    void Command18_Click(); // Ticket Writer
    void CommandQuit_Click();
    void GroupsIcon_Click();

    void StockSortBy_Click(const QString& choice);
    void CommandSpecials_Click();
    void CommandLowStock_Click();
    void CommandReorder_Click();
    void CommandRunQuery_Click();
    void CommandReset_Click();
    void CountRecords_Click(bool ticked);
    void SearchFieldList_Click(const QString& field);
    void SearchText_Change(const QString& text);
    void SearchValueList_Click(int row);
    void CommandView_Click();
    void CommandPrint_Click();

    // --- the public procedures other windows call --------------------------------
    void Cmd8Click();
    void Cmd9Click();
    void PreCmd9Click();
    void PreCmd18Click();
    void OnErrMoveLast();

    // A label run's step through the selection: the Next's move (and
    // EndOfStockSelection past the last item) and the auto-fill ticks the
    // hand-over clears, with the boxes of neither window written; the run
    // reads the item from entry(). The rows are read ahead, a batch at a
    // time, until showSteppedItem. False, with nothing done, when there is
    // no stock file: the run then steps by PreCmd9Click and its warning.
    bool stepForLabels();
    // After such steps, the item they stopped on shown as the Next and the
    // hand-over show it: the stock window's boxes, then the ticket writer's;
    // the selection reads each row when it is reached again.
    void showSteppedItem();

    // The group titles as the list offers them; filling the list leaves the
    // Group box's text as it is.
    void setGroupList(const QStringList& titles);
    // The selection read afresh (after the hub's Trash Stock), on its first
    // row.
    void requerySelection();

    // The state procedures.
    void LockEntryFields();
    void UnlockEntryFields();
    void HighlightEntryFields();
    void ClearEntryHighlight();
    void DisableBrowseControls();
    void EnableBrowseControls();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildEntryPanel();
    void buildPricePanel();
    void buildCommands();
    void buildListFrames();
    void connectListFrames();
    void bindBoxes();
    void attachChecks();
    // Copies the boxes, ticks and the panel's state from the records into
    // the controls; the copies run nothing.
    void sync();
    void applyState();
    void afterOperation();
    std::vector<QWidget*> itemBoxes() const;
    void setBrowseControlsEnabled(bool on);
    bool entryReady();
    void priceTextChanged(PriceBox b, const QString& text);
    void storeCaptions(bool quiet);
    // The sort or fixed query of a button, ordered by the "Sort by" text.
    void runFixedQuery(StockOperation op);
    void syncSearchList();

    std::unique_ptr<StockEntry> entry_;
    std::unique_ptr<StockSettingsView> settingsView_;
    QString loadError_;
    std::array<std::array<QLineEdit*, kPriceColumns>, kLevels> price_{};
    std::array<QCheckBox*, kLevels> taxInPrice_{};
    std::array<QCheckBox*, kLevels> autoFill_{};
    std::array<QCheckBox*, kLevels> special_{};
    std::vector<QLabel*> entryLabels_;
    QLabel* handCaption_ = nullptr;
    QLabel* handCurrency_ = nullptr;
    std::vector<QLabel*> currencyLabels_;
    ui::BoxBinding<ItemBox, kItemBoxes> items_;
    ui::BoxBinding<PriceBox, kPriceBoxes> prices_;
    bool syncing_ = false;
    bool FromGroupsEditor = false;
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::stock
