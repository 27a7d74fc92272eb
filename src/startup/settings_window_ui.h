// The settings summary "Settings": some of the till's current selections as
// ON and OFF lines, for the operator at the counter. Opened from the price
// computer's "&Settings", which hands it five of its controls; it changes no
// setting, and its Close gives those five back.
#pragma once

#include "ui/forms_ui.h"

class QLabel;
class QPushButton;

namespace bv::ui {
class WindowKeys;
}

namespace bv::startup {

class Form13 : public ui::FormBase {
    Q_OBJECT
public:
    Form13();

    QLabel* Label2 = nullptr;  // "Stock control"
    QLabel* Label16 = nullptr; // "Auto-Discount"
    QLabel* Label18 = nullptr; // "Cash Sale Rounding"
    QLabel* Label10 = nullptr; // "Hard copy" (HardCopyStatus)
    QLabel* Label20 = nullptr; // "Default letterhead"
    QLabel* Label7 = nullptr;  // "Prices include tax?"
    QLabel* HardCopyStatus() const { return Label10; }
    QPushButton* CloseButton = nullptr; // "&Close", the default button

    void Form_Load() override;
    // Each showing reads the settings afresh.
    void Form_Activate() override;
    void CloseButton_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::startup
