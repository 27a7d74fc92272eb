// The charge summary "Charge Summary". A stand-in until the checkout is
// built: it holds the boxes the Done hand-over fills.
#pragma once

#include "ui/forms_ui.h"

class QLineEdit;

namespace bv::checkout {

class Form17 : public ui::FormBase {
    Q_OBJECT
public:
    Form17();
    QLineEdit* Text42 = nullptr; // GrossInclTaxIn
    QLineEdit* Text43 = nullptr; // GrossExclTaxIn
    QLineEdit* Text3 = nullptr;  // DiscountAmount
    QLineEdit* answer = nullptr; // ChargeTotal
    QLineEdit* Text22 = nullptr; // CashTendered
    QLineEdit* GrossInclTaxIn() const { return Text42; }
    QLineEdit* GrossExclTaxIn() const { return Text43; }
    QLineEdit* DiscountAmount() const { return Text3; }
    QLineEdit* ChargeTotal() const { return answer; }
    QLineEdit* CashTendered() const { return Text22; }
    // Works the discount out again; the discount calculator comes with the
    // checkout. Counts its calls meanwhile.
    void DCAgain() { ++DCAgainCalls; }
    int DCAgainCalls = 0;
};

} // namespace bv::checkout
