// The running totals "Running Totals": a small strip over the schedule with
// the sale's two totals, shown when auto-return is off. Enter (its focused
// back-to-stock button) returns to the item sources; F12 ("&Done?") goes on
// to the charge summary. Both buttons lie outside the visible area.
#pragma once

#include "ui/forms_ui.h"

class QLineEdit;
class QPushButton;

namespace bv::ui {
class WindowKeys;
}

namespace bv::sales {

class Form22 : public ui::FormBase {
    Q_OBJECT
public:
    Form22();

    QLineEdit* Text1 = nullptr;       // "Excl Tax"
    QLineEdit* Text2 = nullptr;       // "Incl Tax"
    QPushButton* Command1 = nullptr;  // back to stock
    QPushButton* Command83 = nullptr; // "&Done?"

    void Form_Load() override;

    void Command1_Click();  // back to stock, also F11 and Enter
    void Command83_Click(); // "&Done?", also F12

    // The window's hot keys. True when the key was one of them.
    bool Form_KeyDown(int key);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::sales
