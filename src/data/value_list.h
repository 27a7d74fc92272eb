// A value list: every value of one stock field, sorted ignoring letter case
// with duplicates kept, and the search for the first value that begins with
// what the operator has typed. The inventory list, the stock window's search
// and the registers show one.
#pragma once

#include "data/stock_fields.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace bv::platform {
class Database;
}

namespace bv::data {

namespace detail {
// The values of a list one after another in one block of UTF-8, as the
// engine gives them, not one string each: a list of 50,000 is filled,
// searched and dropped without 50,000 allocations or conversions. A value
// becomes a string when it is shown or chosen.
struct ValueBlock {
    std::vector<char> bytes;
    std::vector<qsizetype> ends; // where value i ends in bytes
    QByteArrayView at(qsizetype i) const {
        const qsizetype start = i ? ends[static_cast<size_t>(i - 1)] : 0;
        return {bytes.data() + start, ends[static_cast<size_t>(i)] - start};
    }
};
} // namespace detail

class ValueList;
void readSortedValues(platform::Database& db, const QString& table, const QString& column,
                      ValueList& out);

class ValueList {
public:
    ValueList() = default;

    // Every non-empty value of `field`, in the list's order. A read
    // that fails part-way keeps the values read before it and gives the
    // engine's message in `error`.
    static ValueList read(platform::Database& stock, StockField field, QString* error = nullptr);
    // The same from values already in table order (tests, number fields).
    static ValueList fromTableOrder(const QStringList& values);

    // Sorted ignoring letter case; equal values keep the table's order.
    int size() const { return values_ ? static_cast<int>(values_->ends.size()) : 0; }
    bool isEmpty() const { return size() == 0; }
    // 0 <= i < size().
    QString at(int i) const { return QString::fromUtf8(values_->at(i)); }
    // at(i), or a null QString when there is no entry i.
    QString value(int i) const { return i >= 0 && i < size() ? at(i) : QString(); }
    // Every value as its own string: for tests and small lists.
    QStringList values() const;

    // The first entry, from the top, that begins with `prefix` ignoring
    // letter case; -1 when none does. An empty prefix finds nothing: an
    // emptied search box leaves no value chosen that Enter would sell.
    int findPrefix(QStringView prefix) const;

private:
    explicit ValueList(std::shared_ptr<const detail::ValueBlock> values)
        : values_(std::move(values)) {}
    friend void readSortedValues(platform::Database&, const QString&, const QString&, ValueList&);
    // Copies share the block.
    std::shared_ptr<const detail::ValueBlock> values_;
};

// Every non-empty value of `column` of `table` (quoted names from the
// program's own lists, of text columns) as the engine gives its text, sorted
// as compareFolded sorts, equal values in the table's order. Values read
// before a failure stay in `out`, as read. Throws DbError.
void readSortedValues(platform::Database& db, const QString& table, const QString& column,
                      ValueList& out);

} // namespace bv::data
