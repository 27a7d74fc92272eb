// The barcode reader "Barcode Reader & Settings": the item source for
// scanning. The scanner types the code into the barcode box and ends with
// Enter, which presses "&OK": the item is looked up among all stock items,
// published as the ItemSelection and handed to the price computer. The window
// also carries the two reader ticks (Combo, Auto), the display delay, the
// running totals and the sales screen's hot keys, so that a scanning operator
// never has to touch the sales screen.
//
// Shown whenever the reader is wanted; closed by the price computer's set-up
// and the Done hand-over, and made afresh (ticks read from the settings) at
// its next use.
#pragma once

#include "ui/forms_ui.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;

namespace bv::platform {
class Database;
}

namespace bv::ui {
class ToolIcon;
class WindowKeys;
} // namespace bv::ui

namespace bv::sales {

class Form19 : public ui::FormBase {
    Q_OBJECT
public:
    Form19();
    ~Form19() override;

    QLabel* Label1 = nullptr;        // "Scan or type in barcode:"
    QLineEdit* Text3 = nullptr;      // BarcodeEntry
    QPushButton* Command1 = nullptr; // "&OK", the default button
    QCheckBox* Check1 = nullptr;     // "Combo" (ComboSelect)
    QCheckBox* Check5 = nullptr;     // "Auto" (AutoBarCode)
    QPushButton* Command5 = nullptr; // "D&elay"
    QPushButton* Command83 = nullptr; // "&Done [F12]"
    QLineEdit* Text1 = nullptr;      // "Total Excl Tax"
    QLineEdit* Text2 = nullptr;      // "Total Incl Tax"
    ui::ToolIcon* Image1 = nullptr;  // help

    // The names other windows use.
    QLineEdit* BarcodeEntry() const { return Text3; }
    QCheckBox* ComboSelect() const { return Check1; }
    QCheckBox* AutoBarCode() const { return Check5; }

    void Form_Load() override;
    void Form_Activate() override;

    void Command1_Click();  // OK: the scan
    void Check1_Change();   // Combo ticked or unticked, by anyone
    void Check5_Click();    // Auto
    void Command5_Click();  // Delay
    void Command83_Click(); // Done: the Done hand-over
    void Image1_Click();    // help

    // The window's keys, seen before its controls. True when the key was one
    // of the hot keys.
    bool Form_KeyDown(int key);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void storeTick(bool combo, bool on);
    void focusEntry();

    std::shared_ptr<platform::Database> constant_;
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::sales
