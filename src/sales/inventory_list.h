// The inventory list's field choice. Its values are a value list of the
// chosen field (data/value_list.h).
#pragma once

#include "sales/stock_lookup.h"

#include <QString>

#include <optional>

namespace bv::sales {

// The field the list opens with, from the setting StockLoad: "Item",
// "BarcodeNo", "StockNo" or "Supplier" choose that field; anything else (such
// as "NotLoaded") chooses none.
std::optional<StockField> listFieldFromStockLoad(const QString& stockLoad);

} // namespace bv::sales
