// The price derivation of the non-inventory and price-change window: one
// selling price typed, with or without tax, gives the price excluding tax,
// the price including tax and the profit over the cost.
#pragma once

#include <QString>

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
// leading numbers): excl := p, or p / (1 + t/100) when the price includes
// tax; incl := excl as rounded x (1 + t/100). `currentExcl` is the excl box's
// text, used for incl when excl itself cannot be computed.
DerivedPrices derivePrices(const QString& sellingPrice, const QString& taxPercent, bool includesTax,
                           const QString& currentExcl);

// price excl - cost, "0.00".
QString profitText(const QString& priceExcl, const QString& cost);

// The tax percentage of a line priced `excl` / `incl`: 100 x (incl/excl - 1),
// "0.00"; "0.00" when excl is 0, where no percentage exists.
QString taxPercentOf(double excl, double incl);

} // namespace bv::sales
