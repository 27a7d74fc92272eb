// The touch calculator as a state machine: two operands at a time, the
// readout as text, a pending operator, "%" as a fraction of the next
// operation. The window shows the readout and turns key presses into these
// calls.
//
// The decimal separator is always ".": every box the calculator writes is
// read by the number parser, which knows no other separator.
#pragma once

#include <QString>

namespace bv::sales {

// Who opened the calculator (CalculatorCaller).
enum CalculatorCallerCode {
    kCallerSalesScreen = 1,
    kCallerPriceComputer = 55,
    kCallerChargeSummary = 17,
    kCallerDiscount = 58,
};

// The boxes Apply may write (CalculatorTarget): on the charge summary
// CashTendered 22, ChequeTendered 23, CardTendered 24, EftposTendered 25,
// OtherTendered 26, CashOutAmount 2, FeesAmount 5; on the discount
// calculator DiscountFixed 1, DiscountGiven 3, DiscountNet 4.
bool chargeSummaryTarget(int target);
bool discountTarget(int target); // 1 and 4: the two Apply writes

// Whether Apply is usable for a caller and target; nullopt-like "left as it
// is" is false, since the key starts disabled.
bool applyEnabled(int caller, int target);

class CalculatorState {
public:
    static constexpr QChar kSeparator = QLatin1Char('.');

    const QString& readout() const { return readout_; }

    void digit(int d);
    void decimal();
    // "/", "+", "X", "-" or "=". False when the operation was a division by
    // 0: the window shows "Can't divide by zero" and the result stays.
    bool op(QChar op);
    void percent();
    void clearEntry(); // "CE"
    void clear();      // "C"

    // What Apply writes into the price computer's quantity: the readout
    // without a trailing separator.
    QString quantityText() const;
    // What Apply writes into a money box: the readout as "0.00".
    QString moneyText() const;

    // For tests and the window's checks.
    double firstOperand() const { return first_; }
    int operandCount() const { return count_; }

private:
    enum class Kind { None, Nums, Ops, Percent, Neg, ClearEntry };
    double readoutValue() const;

    double first_ = 0;
    double second_ = 0;
    QString readoutAtOperator_;
    int count_ = 0;
    bool decimalEntered_ = false;
    Kind last_ = Kind::None;
    QChar pending_ = QLatin1Char(' ');
    QString readout_ = QStringLiteral("0.");
};

} // namespace bv::sales
