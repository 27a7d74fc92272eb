#include "sales/sale_line.h"

#include "data/number_text.h"
#include "settings/conventions.h"

#include <cmath>

namespace bv::sales {

using data::roundMoney;

LineFigures lineFigures(double quantity, double unitExcl, double unitIncl, double unitCost) {
    LineFigures f;
    f.quantity = quantity;
    f.unitExcl = roundMoney(unitExcl);
    f.unitIncl = roundMoney(unitIncl);
    f.unitCost = unitCost;
    f.totalExcl = roundMoney(quantity * f.unitExcl);
    f.totalIncl = roundMoney(quantity * f.unitIncl);
    // The difference of two cent figures, itself a cent figure: rounded so
    // that 6.72 - 5.97 is stored as 0.75, not 0.7499999.
    f.tax = roundMoney(f.totalIncl - f.totalExcl);
    f.profit = (f.unitExcl - unitCost) * quantity;
    return f;
}

QuantityInput readQuantity(const QString& text) {
    QuantityInput in;
    if (settings::exceedsLength(text, kQuantityLimit)) {
        in.check = QuantityCheck::TooLong;
        return in;
    }
    switch (data::checkAmount(text)) {
    case data::AmountCheck::NotANumber:
        return in;
    case data::AmountCheck::TooLarge:
        in.check = QuantityCheck::TooLarge;
        return in;
    case data::AmountCheck::Amount:
        break;
    }
    const double q = data::parseNumber(text);
    if (q == 0 || !std::isfinite(q)) return in;
    in.check = QuantityCheck::Ok;
    in.value = q;
    return in;
}

double creditQuantity(double typed) {
    return -std::fabs(typed);
}

LineTotalsText lineTotalsText(const QString& quantityText, double unitExcl, double unitIncl) {
    LineTotalsText t;
    if (!data::isStrictAmount(quantityText)) return t;
    // The figures the accept will post, so the live totals never show a
    // cent the stored line does not have.
    const LineFigures f = lineFigures(data::parseNumber(quantityText), unitExcl, unitIncl, 0);
    t.valid = true;
    t.totalExcl = data::formatMoney(f.totalExcl);
    t.totalIncl = data::formatMoney(f.totalIncl);
    return t;
}

} // namespace bv::sales
