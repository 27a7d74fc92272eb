#include "sales/calculator.h"

#include "data/number_text.h"

namespace bv::sales {

bool chargeSummaryTarget(int target) {
    switch (target) {
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 2:
    case 5:
        return true;
    default:
        return false;
    }
}

bool discountTarget(int target) {
    return target == 1 || target == 4;
}

bool applyEnabled(int caller, int target) {
    switch (caller) {
    case kCallerChargeSummary:
    case kCallerDiscount:
        // Either window's list: Apply then writes only into its own boxes.
        return chargeSummaryTarget(target) || discountTarget(target);
    case kCallerPriceComputer:
        return true;
    default:
        return false;
    }
}

double CalculatorState::readoutValue() const {
    // A readout of only a sign reads as 0.
    return data::parseNumber(readout_);
}

void CalculatorState::digit(int d) {
    if (last_ != Kind::Nums) {
        readout_ = QString(kSeparator);
        decimalEntered_ = false;
    }
    const QString digitText = QString::number(d);
    if (decimalEntered_) {
        readout_ += digitText;
    } else {
        const qsizetype sep = readout_.indexOf(kSeparator);
        const QString whole = sep < 0 ? readout_ : readout_.left(sep);
        readout_ = whole + digitText + kSeparator;
    }
    if (last_ == Kind::Neg) readout_ = QLatin1Char('-') + readout_;
    last_ = Kind::Nums;
}

void CalculatorState::decimal() {
    if (last_ == Kind::Neg)
        readout_ = QStringLiteral("-0.");
    else if (last_ != Kind::Nums)
        readout_ = QStringLiteral("0.");
    decimalEntered_ = true;
    last_ = Kind::Nums;
}

bool CalculatorState::op(QChar op) {
    bool ok = true;
    readoutAtOperator_ = readout_;
    if (last_ == Kind::Nums) ++count_;
    const QChar minus = QLatin1Char('-');
    switch (count_) {
    case 0:
        if (op == minus && last_ != Kind::Neg) {
            readout_ = minus + readout_;
            last_ = Kind::Neg;
        }
        break;
    case 1:
        first_ = readoutValue();
        if (op == minus && last_ != Kind::Nums && pending_ != QLatin1Char('=')) {
            readout_ = QString(minus);
            last_ = Kind::Neg;
        }
        break;
    case 2: {
        second_ = data::parseNumber(readoutAtOperator_);
        const char p = pending_.toLatin1();
        if (p == '+')
            first_ += second_;
        else if (p == '-')
            first_ -= second_;
        else if (p == 'X' || p == '%')
            first_ *= second_;
        else if (p == '/') {
            if (second_ == 0)
                ok = false;
            else
                first_ /= second_;
        } else if (p == '=')
            first_ = second_;
        readout_ = data::formatMoney(first_);
        count_ = 1;
        break;
    }
    default:
        break;
    }
    if (last_ != Kind::Neg) {
        last_ = Kind::Ops;
        pending_ = op;
    }
    return ok;
}

void CalculatorState::percent() {
    readout_ = data::plainNumber(readoutValue() / 100.0);
    last_ = Kind::Percent;
    pending_ = QLatin1Char('%');
    ++count_;
    decimalEntered_ = true;
}

void CalculatorState::clearEntry() {
    readout_ = QStringLiteral("0.");
    decimalEntered_ = false;
    last_ = Kind::ClearEntry;
}

void CalculatorState::clear() {
    *this = CalculatorState{};
}

QString CalculatorState::quantityText() const {
    QString t = readout_;
    if (t.endsWith(kSeparator)) t.chop(1);
    return t;
}

QString CalculatorState::moneyText() const {
    return data::formatMoney(readoutValue());
}

} // namespace bv::sales
