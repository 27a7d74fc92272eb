// The maintenance hub "Maintenance". This version is a stand-in: it holds the
// hub's two data sources and the till's price level, which other windows use
// while it is loaded hidden, "User Names and Passwords" and its Close; the
// other menu items come with the back office.
#pragma once

#include "data/interlock.h"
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

    // CurrentPriceGroup: the till's price level, bound to PriceGroup of
    // Data2's first row.
    QComboBox* Combo1 = nullptr;
    QComboBox* CurrentPriceGroup() const { return Combo1; }
    QPushButton* Command1 = nullptr; // "&Close", the default button
    ui::ToolIcon* Image6 = nullptr;  // "User Names and Passwords"

    // The till's interlock on Data1's record. Throws DbError when Data1
    // could not be opened.
    data::MultiUserInterlock& interlock();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void Command1_Click(); // Close
    void Image6_Click();   // User Names and Passwords

private:
    void priceGroupEdited(const QString& text);

    // The level as the first stock row held it when the hub loaded; the row
    // is written at unload only when the box differs from it.
    QString loadedPriceGroup_;
    bool stockRowLoaded_ = false;
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::startup
