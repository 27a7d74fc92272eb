// Finding one stock item by the value of one of its fields, for the item
// sources that reach every item rather than the grid's 62: the barcode
// reader's scan and the inventory list. Each look-up is a fresh query with
// the value bound, so an item added, renamed or deleted on another till is
// seen at once.
#pragma once

#include "core/state.h"
#include "data/stock_fields.h"

#include <QString>

#include <array>
#include <optional>

namespace bv::platform {
class Database;
}

namespace bv::sales {

using data::StockField;
using data::stockFieldName;

// The fields an item is looked up by and the inventory list offers.
inline constexpr std::array<StockField, 4> kStockFields = {
    StockField::Item, StockField::BarcodeNo, StockField::StockNo, StockField::Supplier};

// The entry of the fixed list whose name is `text` (letter case and
// surrounding spaces aside); nothing for any other text.
std::optional<StockField> stockFieldNamed(const QString& text);

// The special-price flags of a stock row, one per price level.
enum class SpecialFlag { UseSpecial, UseSpecialB, UseSpecialC, Special };

// The columns of a stock row that a sale takes, numbers already read with the
// lenient parser (an empty or odd text is 0).
struct StockRow {
    qint64 id = 0;
    QString Item;
    QString BarcodeNo;
    QString StockNo;
    QString Supplier;
    QString Unit;
    double Cost = 0;
    double StockCount = 0;
    double LowStockAlarm = 0;
    double PriceExclTax = 0;
    double PriceInclTax = 0;
    double SpecExcl = 0;
    double SpecIncl = 0;
    double SPITS = 0;
    bool UseSpecial = false;
    bool UseSpecialB = false;
    bool UseSpecialC = false;
    bool Special = false;
    // Price A's taxes and the special price's, each pair added; nothing
    // when the row stores neither of the pair.
    std::optional<double> TaxRate;
    std::optional<double> SpecTaxRate;

    bool special(SpecialFlag flag) const;
    // The row's value of one of kStockFields (empty for the other fields,
    // which a sale does not take).
    QString value(StockField field) const;
};

// Which of the equal rows comes first.
enum class RowOrder {
    GroupThenItem, // the sales screen's stock data: by group, then name
    TableOrder,    // the table's own order (the order items were added)
};

// The first row whose `field` equals `value` (compared as the file compares
// text, ignoring letter case), or nothing. Throws platform::DbError when the
// query fails.
std::optional<StockRow> firstStockRow(platform::Database& stock, StockField field,
                                      const QString& value, RowOrder order);

// The grid's special-flag column (PriceColumns::SpecialFlagColumn) as a flag;
// nothing for a name outside the three the grid binds.
std::optional<SpecialFlag> gridSpecialFlag(const QString& column);

// The inventory list's flag for the till's price level: "Price A" UseSpecial,
// "Price B" UseSpecialB, "Price C" UseSpecialC, "Special" the Special field;
// nothing for any other text (the binding stays as it was).
std::optional<SpecialFlag> listSpecialFlag(const QString& priceGroup);

// The selection a scan publishes: level A prices, or SpecExcl and SPITS when
// the row's flag for the price level in force is ticked. The code is StockNo
// when `codeIsStockNo` (the setting YN1), else BarcodeNo.
core::ItemSelection scannedSelection(const StockRow& row, SpecialFlag levelFlag,
                                     bool codeIsStockNo);

// The selection the inventory list publishes: level A prices, or SpecExcl
// and SpecIncl when its "Special Price" tick is ticked.
core::ItemSelection listedSelection(const StockRow& row, bool specialTicked, bool codeIsStockNo);

} // namespace bv::sales
