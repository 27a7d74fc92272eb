// The touch calculator "Calculator", over the calculator state machine. Four
// windows open it from their calculator icon: each sets CalculatorCaller to
// its code, shows this window and disables itself; "&Apply" writes the
// readout into the caller's box (the price computer's quantity, or the box
// named by CalculatorTarget) and "&Close" returns without writing. It is
// created at each opening, so every opening starts at "0.".
#pragma once

#include "sales/calculator.h"
#include "ui/forms_ui.h"

#include <array>

class QLabel;
class QPushButton;

namespace bv::ui {
class WindowKeys;
}

namespace bv::sales {

class Calculator : public ui::FormBase {
    Q_OBJECT
public:
    Calculator();

    QLabel* Readout = nullptr;
    std::array<QPushButton*, 10> Number{};  // "0".."9" by digit
    QPushButton* DecimalP = nullptr;        // the separator
    std::array<QPushButton*, 5> Operator{}; // "/", "+", "X", "-", "="
    QPushButton* Percent = nullptr;         // "%"
    QPushButton* CancelEntry = nullptr;     // "CE"
    QPushButton* Cancel = nullptr;          // "C"
    QPushButton* Command1 = nullptr;        // "&Apply", default button
    QPushButton* OK = nullptr;              // "&Close", the Cancel key

    const CalculatorState& state() const { return calc_; }

    void Form_Load() override;
    void Form_Activate() override;

    void Number_Click(int digit);
    void DecimalP_Click();
    void Operator_Click(int index);
    void Percent_Click();
    void CancelEntry_Click();
    void Cancel_Click();
    void Command1_Click(); // Apply
    void OK_Click();       // Close

private:
    void show();
    // Clears CalculatorCaller and closes the window.
    void handBackCaller();
    CalculatorState calc_;
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::sales
