// The discount calculator "Discount Calculator": the discount of the sale on
// the charge summary, as a percentage, an amount, by the shop's tiers or by
// the net total typed. A thin window over DiscountModel; loaded on first use
// and only hidden afterwards.
#pragma once

#include "ui/box_binding_ui.h"
#include "checkout/discount_model.h"
#include "ui/forms_ui.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace bv::ui {
class ToolIcon;
class WindowKeys;
} // namespace bv::ui

namespace bv::checkout {

class Form58 : public ui::FormBase {
    Q_OBJECT
public:
    Form58();

    DiscountModel& model() { return model_; }

    QLineEdit* Text2 = nullptr;      // DiscountSale
    QLineEdit* Text3 = nullptr;      // DiscountGiven
    QLineEdit* Text4 = nullptr;      // DiscountNet
    QLineEdit* Text1 = nullptr;      // DiscountFixed
    QComboBox* Combo1 = nullptr;     // DiscountPercent
    QRadioButton* Option1 = nullptr; // "%"
    QRadioButton* Option2 = nullptr; // the currency symbol: amount
    QRadioButton* Option3 = nullptr; // "Auto-discount"
    QLabel* Label7 = nullptr;        // CustomerStandardDiscount
    QPushButton* Command1 = nullptr; // "&OK"
    QPushButton* Command2 = nullptr; // "&Cancel"
    ui::ToolIcon* Image10 = nullptr; // calculator
    ui::ToolIcon* Image3 = nullptr;  // help

    void Form_Load() override;
    void Form_Activate() override;

    void Command1_Click(); // OK
    void Command2_Click(); // Cancel
    void Image10_Click();
    void Image3_Click();

    void sync();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bind(DiscountBox b, QLineEdit* e);
    void selectMode(DiscountMode mode);
    void applyFocus();
    void backToChargeSummary();

    DiscountModel model_;
    ui::BoxBinding<DiscountBox, static_cast<std::size_t>(DiscountBox::Count)> boxes_;
    std::array<QLabel*, 3> currencyLabels_{};
    ui::WindowKeys* keys_ = nullptr;
};

} // namespace bv::checkout
