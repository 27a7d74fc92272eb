#include "data/value_list.h"

#include "platform/db.h"
#include "platform/text_compare.h"

#include <algorithm>

namespace bv::data {

using namespace Qt::StringLiterals;

namespace {

// The non-empty values of `column` in `order`.
void readValues(platform::Database& db, const QString& table, const QString& column,
                const QString& order, QStringList& values) {
    values.clear();
    const QString sql = u"SELECT %1 FROM %2 WHERE %1 <> '' ORDER BY %3"_s;
    platform::Statement& st = db.prepare(sql.arg(column, table, order));
    st.bind({});
    try {
        while (st.step())
            values.append(st.text(0));
    } catch (...) {
        st.reset();
        throw;
    }
    st.reset();
}

// Equal ignoring the case of A to Z alone, as the engine's NOCASE compares.
bool equalAsciiCase(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x != y && !(x < 0x80 && y < 0x80 && QChar::toLower(x) == QChar::toLower(y)))
            return false;
    }
    return true;
}

// Stable, so equal values (a supplier of five items) stay in table order.
void sortFolded(QStringList& values) {
    std::stable_sort(values.begin(), values.end(), [](const QString& a, const QString& b) {
        return platform::compareFolded(a, b) < 0;
    });
}

} // namespace

void readSortedValues(platform::Database& db, const QString& table, const QString& column,
                      QStringList& values) {
    // The engine's own order, ignoring the case of A to Z alone, comes from
    // the field's index without a sort, and values equal in it come in the
    // table's order. It is the list's order whenever no letter beyond A to Z
    // tells values apart by its case alone, which one pass confirms.
    readValues(db, table, column, column + u" COLLATE NOCASE, rowid"_s, values);
    bool sorted = true;
    for (qsizetype i = 1; i < values.size() && sorted; ++i) {
        const int c = platform::compareFolded(values[i - 1], values[i]);
        sorted = c < 0 || (c == 0 && equalAsciiCase(values[i - 1], values[i]));
    }
    if (sorted) return;
    readValues(db, table, column, u"rowid"_s, values);
    sortFolded(values);
}

ValueList ValueList::read(platform::Database& stock, StockField field, QString* error) {
    ValueList out;
    try {
        readSortedValues(stock, u"\"Table1\""_s, platform::quoteIdentifier(stockFieldName(field)),
                         out.values_);
    } catch (const platform::DbError& e) {
        if (error) *error = e.message();
    }
    return out;
}

ValueList ValueList::fromTableOrder(QStringList values) {
    sortFolded(values);
    ValueList out;
    out.values_ = std::move(values);
    return out;
}

int ValueList::findPrefix(const QString& prefix) const {
    return platform::findPrefixFolded(values_, prefix);
}

} // namespace bv::data
