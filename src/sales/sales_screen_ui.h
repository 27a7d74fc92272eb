// The sales screen: the till's main window. A full-screen touch surface with
// the item grid (62 buttons), "&Done [F12]", the group bar (20 buttons), the
// tool strip and the quit icon. Start-up shows it with Forms::show after
// setting RefreshSalesScreen, so its first activation runs the set-up: fonts,
// grid, group captions, currency symbol and the till balance.
#pragma once

#include "sales/item_grid.h"
#include "ui/forms_ui.h"

#include <array>
#include <memory>
#include <vector>

class QGroupBox;
class QPushButton;

namespace bv::platform {
class Database;
}

namespace bv::ui {
class ToolIcon;
class WindowKeys;
} // namespace bv::ui

namespace bv::sales {

class Form1 : public ui::FormBase {
    Q_OBJECT
public:
    Form1();
    ~Form1() override;

    static constexpr int kItemButtons = 62;
    static constexpr int kGroupButtons = 20;

    // The design number of item button k (1..62): Command1..Command59, then
    // Command80..Command82.
    static int itemButtonNumber(int k) { return k <= 59 ? k : k + 20; }

    // Item button k (1..62) and group button n (1..20, Command59+n).
    QPushButton* itemButton(int k) const;
    QPushButton* groupButton(int n) const;
    // Any button by its design number: 1..59, 60..79, 80..82, 83.
    QPushButton* Command(int number) const;

    // What item button k holds since it was last filled.
    const ItemCell& itemCache(int k) const;

    // Frames: Frame3 the item area, Frame1 the group bar, Frame2 the tools.
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    // "&Done [F12]".
    QPushButton* Command83 = nullptr;

    // The tool strip and the quit icon.
    ui::ToolIcon* Image15 = nullptr; // Log In/Out [F5]
    ui::ToolIcon* Image6 = nullptr;  // Maintenance [F4]
    ui::ToolIcon* Image10 = nullptr; // Calculator
    ui::ToolIcon* Image8 = nullptr;  // Help [F1]
    ui::ToolIcon* Image1 = nullptr;  // Messages, off face (AssistMessagesOffIcon)
    ui::ToolIcon* Image7 = nullptr;  // Messages, on face
    ui::ToolIcon* Image14 = nullptr; // AutoReturn, off face (AutoReturnOffIcon)
    ui::ToolIcon* Image12 = nullptr; // AutoReturn, on face
    ui::ToolIcon* Image11 = nullptr; // Scanner, off face (ScannerOffIcon)
    ui::ToolIcon* Image9 = nullptr;  // Scanner, on face
    ui::ToolIcon* Image2 = nullptr;  // Open Drawer [F8]
    ui::ToolIcon* Image5 = nullptr;  // NotOnStock [F9]
    ui::ToolIcon* Image13 = nullptr; // Inventory List [F10]
    ui::ToolIcon* Image4 = nullptr;  // quit

    // The off faces by the names other windows use; visible means the mode
    // is off.
    ui::ToolIcon* AssistMessagesOffIcon() const { return Image1; }
    ui::ToolIcon* AutoReturnOffIcon() const { return Image14; }
    ui::ToolIcon* ScannerOffIcon() const { return Image11; }

    // 1 from load until the first set-up has filled the grid.
    int Form1Load = 0;
    // 1 while LoadSelectedTable runs.
    int LoadingGrid = 0;

    // Which stock columns the grid reads at the till's price level.
    PriceColumns Columns;

    void Form_Load() override;
    void Form_Activate() override;

    // Public procedures.
    void LoadSelectedTable();
    // Reader mode off, as the Scanner tool's on face does.
    void ScannerOff();

    // Handlers.
    void ItemButton_Click(int k);  // Click of Command1..Command59, Command80..Command82
    void GroupButton_Click(int n); // Click of Command60..Command79
    void Command83_Click();        // "&Done [F12]": the Done hand-over
    void Image15_Click();          // Log In/Out
    void Image6_Click();           // Maintenance
    void Image10_Click();          // Calculator
    void Image8_Click();           // Help
    void Image1_Click();           // Messages on
    void Image7_Click();           // Messages off
    void Image14_Click();          // AutoReturn on
    void Image12_Click();          // AutoReturn off (also F11)
    void Image11_Click();          // Scanner on
    void Image9_Click();           // Scanner off
    void Image2_Click();           // Open Drawer
    void Image5_Click();           // NotOnStock
    void Image13_Click();          // Inventory List
    void Image4_Click();           // Quit
    void Form_Resize();

    // The hot keys of the window (seen before its controls). True when the
    // key was one of them.
    bool Form_KeyDown(int key);

    // The sales screen's stock connection (StockSelectorData); null when the
    // stock file could not be opened.
    platform::Database* StockSelectorData() const { return stock_.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void applyButtonFonts();
    void fillButton(int k, const ItemCell& cell);
    bool readerShowing() const;
    bool readerWanted() const;

    std::array<QPushButton*, kItemButtons> items_{};
    std::array<QPushButton*, kGroupButtons> groups_{};
    std::array<ItemCell, kItemButtons> cache_{};
    std::shared_ptr<platform::Database> stock_;
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::sales
