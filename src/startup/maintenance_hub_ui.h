// The maintenance hub "Maintenance": the back office's menu of ten items,
// several behind the administrator password, the till's price level, and
// Close back to the log-in window. Loaded hidden, it also holds the two data
// sources other windows use: the shared Global record (Data1, with the
// till's side of the interlock) and the first row of the stock table (Data2,
// where the price level is kept).
#pragma once

#include "data/interlock.h"
#include "startup/maintenance.h"
#include "ui/forms_ui.h"

#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace bv::ui {
class ToolIcon;
class WindowKeys;
} // namespace bv::ui

namespace bv::platform {
class Recordset;
}

namespace bv::startup {

class Form14 : public ui::FormBase {
    Q_OBJECT
public:
    Form14();
    ~Form14() override;

    // The price levels of the box's list.
    static const QStringList& priceGroups();

    // Data1: the Global record's file by the data-path rule (GlobalNetwork);
    // null when it could not be opened, and Data1Error says why.
    std::shared_ptr<platform::Database> Data1;
    QString Data1Error;
    // Data2: Table1 of the stock file (InventoryNetwork) on its first row;
    // null when the file could not be opened.
    std::unique_ptr<platform::Recordset> Data2;
    QString Data2Error;

    // CurrentPriceGroup: the till's price level, kept with the first stock
    // row. A text that is not one of the four levels is refused.
    QComboBox* Combo1 = nullptr;
    QComboBox* CurrentPriceGroup() const { return Combo1; }
    QPushButton* Command1 = nullptr; // "&Close", the default button

    // The items' icons and their labels.
    ui::ToolIcon* Image2 = nullptr;  // "Float and Till Balance"
    ui::ToolIcon* Image6 = nullptr;  // "User Names and Passwords"
    ui::ToolIcon* Image3 = nullptr;  // "Reset Serial No"
    ui::ToolIcon* Image9 = nullptr;  // "Reports [F9]"
    ui::ToolIcon* Image4 = nullptr;  // "Customer and Debtors Registers [F10]"
    ui::ToolIcon* Image5 = nullptr;  // "Inventory Database and ... [F11]"
    ui::ToolIcon* Image12 = nullptr; // "Groups (alternative access)"
    ui::ToolIcon* Image7 = nullptr;  // "Suppliers Register and Purchase Orders [F12]"
    ui::ToolIcon* Image1 = nullptr;  // "Trash Stock Database"
    ui::ToolIcon* Image14 = nullptr; // "Preferences [F4]"
    ui::ToolIcon* icon(HubItem item) const;
    QLabel* label(HubItem item) const;
    // Runs an item as a click on its icon does.
    void run(HubItem item);

    // The till's interlock on Data1's record. Throws DbError when Data1
    // could not be opened.
    data::MultiUserInterlock& interlock();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void Command1_Click(); // Close
    void Image2_Click();   // Till Balance
    void Image6_Click();   // User Names and Passwords
    void Image3_Click();   // Reset Serial No
    void Image9_Click();   // Reports
    void Image4_Click();   // customer register
    void Image5_Click();   // stock database
    void Image12_Click();  // group titles
    void Image7_Click();   // suppliers register
    void Image1_Click();   // trash the stock table
    void Image14_Click();  // Preferences

    // F4, F9 to F12: true when the key was one of them.
    bool Form_KeyDown(int key);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The item's gate, when the settings put it behind the password.
    bool allowed(HubItem item);
    // The level the box's text puts in force, the box showing it; a refused
    // text beeps when `beep`.
    void commitPriceLevel(bool beep);
    void priceGroupEdited(const QString& text);
    // The stock file, through Data2 or opened afresh; null with `error`.
    platform::Database* stockFile(QString* error);

    std::vector<std::pair<ui::ToolIcon*, QLabel*>> items_;
    // The level in force when the hub loaded; the stock file is written at
    // unload only when the box differs from it (or the first row has none).
    QString loadedPriceGroup_;
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::startup
