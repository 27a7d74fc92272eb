// The figures of one line of the sale in progress, as the price computer
// shows, stores and prints them: the quantity typed, the two unit prices as
// shown (two decimals), the line totals rounded to cents, the stored tax and
// the unrounded profit.
#pragma once

#include <QString>

namespace bv::sales {

// The quantity box holds at most this many characters.
inline constexpr int kQuantityLimit = 10;

struct LineFigures {
    double quantity = 0;
    double unitExcl = 0; // as shown: two decimals
    double unitIncl = 0;
    double unitCost = 0;
    double totalExcl = 0; // quantity x unitExcl, to cents
    double totalIncl = 0; // quantity x unitIncl, to cents
    double tax = 0;       // totalIncl - totalExcl: the stored Tax
    double profit = 0;    // (unitExcl - unitCost) x quantity, unrounded

    // The tax of one unit and of the line as the schedule prints them: from
    // the unit prices, so they can differ by a cent from the stored Tax.
    double unitTax() const { return unitIncl - unitExcl; }
    double lineTax() const { return (unitIncl - unitExcl) * quantity; }
};

// The line from a quantity and the unit prices and cost as the price
// computer holds them; the unit prices are taken to two decimals first.
LineFigures lineFigures(double quantity, double unitExcl, double unitIncl, double unitCost);

enum class QuantityCheck {
    Ok,
    TooLong,    // longer than the box allows (a barcode scanned into it)
    TooLarge,   // a number past the bound of typed amounts
    NoQuantity, // empty, not a number, or 0
};

struct QuantityInput {
    QuantityCheck check = QuantityCheck::NoQuantity;
    double value = 0;
};

// The quantity box's text at accept and at the credit key: the length check
// first, then the whole text must be a number within the bound of typed
// amounts, other than 0.
QuantityInput readQuantity(const QString& text);

// The credit key's quantity: always below 0, whatever sign was typed.
double creditQuantity(double typed);

// The two line totals for the quantity box as it is typed: nothing while the
// text is not a number (the boxes keep their last values).
struct LineTotalsText {
    bool valid = false;
    QString totalExcl;
    QString totalIncl;
};
LineTotalsText lineTotalsText(const QString& quantityText, double unitExcl, double unitIncl);

} // namespace bv::sales
