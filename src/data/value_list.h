// A value list: every value of one stock field, sorted ignoring letter case
// with duplicates kept, and the search for the first value that begins with
// what the operator has typed. The inventory list and the stock window's
// search show one.
#pragma once

#include "data/stock_fields.h"

#include <QString>
#include <QStringList>

namespace bv::platform {
class Database;
}

namespace bv::data {

// Every non-empty value of `column` of `table` (quoted names from the
// program's own lists) as text, sorted as compareFolded sorts, equal values
// in the table's order. Values read before a failure stay in `values`.
// Throws DbError.
void readSortedValues(platform::Database& db, const QString& table, const QString& column,
                      QStringList& values);

class ValueList {
public:
    ValueList() = default;

    // Every non-empty value of `field`, in the list's order. A read
    // that fails part-way keeps the values read before it and gives the
    // engine's message in `error`.
    static ValueList read(platform::Database& stock, StockField field, QString* error = nullptr);
    // The same from values already in table order (tests, benchmarks).
    static ValueList fromTableOrder(QStringList values);

    // Sorted ignoring letter case; equal values keep the table's order.
    const QStringList& values() const { return values_; }
    int size() const { return static_cast<int>(values_.size()); }

    // The first entry, from the top, that begins with `prefix` ignoring
    // letter case; -1 when none does. An empty prefix finds nothing: an
    // emptied search box leaves no value chosen that Enter would sell.
    int findPrefix(const QString& prefix) const;

private:
    QStringList values_;
};

} // namespace bv::data
