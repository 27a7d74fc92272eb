// The till balance "Till Balance": the float, the additions and withdrawals,
// the turnover of the sales and the balance that should be in the till. A
// thin window over TillModel, loaded at its first opening and afterwards only
// hidden, so its boxes carry the running figures for the whole run; the
// commit raises the turnover while it is hidden.
#pragma once

#include "ui/box_binding_ui.h"
#include "checkout/till_figures.h"
#include "ui/forms_ui.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bv::ui {
class ToolIcon;
class WindowKeys;
} // namespace bv::ui

namespace bv::checkout {

class Form18 : public ui::FormBase {
    Q_OBJECT
public:
    Form18();

    TillModel& model() { return model_; }

    QLineEdit* StartBalance = nullptr;
    QLineEdit* Text2 = nullptr; // AdditionEntry
    QLineEdit* Text1 = nullptr; // AdditionsTotal
    QLineEdit* Turnover = nullptr;
    QLineEdit* TillBalance = nullptr;
    ui::ToolIcon* Image1 = nullptr;  // "Empty Till"
    QPushButton* Command1 = nullptr; // "&Restore Balances"
    QPushButton* Command2 = nullptr; // "&OK", the default button
    ui::ToolIcon* Image3 = nullptr;  // help
    QCheckBox* Check1 = nullptr;     // "Clear previous (daily) Sales Records?"

    void Form_Load() override;
    void Form_Activate() override;

    void Command1_Click(); // Restore Balances
    void Command2_Click(); // OK
    void Image1_Click();   // Empty Till
    void Image3_Click();   // help

    // The boxes from the model (after the commit changed the turnover).
    void sync();

    // Whether OK may trash the sales records: the sales screen's first
    // opening offers the tick; the hub's "Float and Till Balance" opens the
    // window with it disabled (and unticked, so no earlier tick acts).
    void allowClearDailySales(bool allowed);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bind(TillBox b, QLineEdit* e);
    // Lines an earlier run left in Temporary go at this run's first OK.
    void clearLeftovers();
    bool leftoversCleared_ = false;
    TillModel model_;
    ui::BoxBinding<TillBox, static_cast<std::size_t>(TillBox::Count)> boxes_;
    std::array<QLabel*, 5> currencyLabels_{};
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::checkout
