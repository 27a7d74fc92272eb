// The price derivation of the non-inventory and price-change window: one
// selling price typed, with or without tax, gives the price excluding tax,
// the price including tax and the profit over the cost.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace bv::sales {

// PriceEntryMode: 0 none, 1 non-inventory item, 2 price change.
enum PriceEntryModeCode { kPriceEntryNone = 0, kPriceEntryNonInventory = 1, kPriceEntryChange = 2 };

// The low-stock alarm level a non-inventory item is published with: never
// above a count, so no alarm.
inline constexpr double kNoStockAlarm = -1000000;

struct DerivedPrices {
    // Each is empty when its step cannot be computed (the box keeps its
    // text).
    std::optional<QString> excl;
    std::optional<QString> incl;
};

// From the texts of the selling price and the tax percentage (read as
// leading numbers). A price without tax: excl := p, incl := excl as rounded
// x (1 + t/100). A price that includes tax is the price charged, to the
// cent: incl := p, excl := p / (1 + t/100); working the incl price out again
// from the rounded excl price would charge a cent more or less than was
// typed (4.00 at 12.5 % would come back 4.01).
DerivedPrices derivePrices(const QString& sellingPrice, const QString& taxPercent,
                           bool includesTax);

// price excl - cost, "0.00".
QString profitText(const QString& priceExcl, const QString& cost);

// The tax percentage of a line priced `excl` / `incl`: 100 x (incl/excl - 1),
// "0.00"; "0.00" when excl is 0, where no percentage exists. Only for a line
// that carries no rate of its own: worked from two prices rounded to the
// cent, it is off the item's rate (3.32 / 3.74 gives 12.65 for 12.5).
QString taxPercentOf(double excl, double incl);

// A stock item's tax percentage at one price level as its two stored taxes
// give it (they are added, as the stock window prices with both); nothing
// when neither is stored (a row written without them).
std::optional<double> storedTaxRate(const QVariant& tax1, const QVariant& tax2);

// The stored rate when the item's prices were made with it: its excl price
// at that rate comes to its incl price within a cent (the stock window
// rounds only the incl price it shows). A rate the prices disagree with (a
// row priced outside the stock window, whose taxes kept the file's 0) is no
// rate of the item's: nothing, and its prices give the rate.
std::optional<double> rateOfPrices(std::optional<double> stored, double excl, double incl);

} // namespace bv::sales
