// The text fields of a stock item that an item is looked up by and that the
// value lists show: the inventory list's four and the stock window's search
// of six. The column names come from here only: a stored setting or a list
// caption picks an entry, never a column.
#pragma once

#include <QString>

namespace bv::data {

enum class StockField { Item, BarcodeNo, StockNo, Supplier, Category, LongDescript };

// The column of Table1, which is also the caption the lists show for it.
QString stockFieldName(StockField field);

} // namespace bv::data
