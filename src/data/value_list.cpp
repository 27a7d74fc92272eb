#include "data/value_list.h"

#include "platform/db.h"
#include "platform/text_compare.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace bv::data {

using namespace Qt::StringLiterals;

void readSortedValues(platform::Database& db, const QString& table, const QString& column,
                      QStringList& values) {
    values.clear();
    std::vector<qint64> ids;
    // The engine's own order, ignoring the case of A to Z alone, comes from
    // the field's index without a sort. It is the list's order whenever no
    // other letter's case tells values apart, which one pass confirms.
    const QString sql =
        u"SELECT %1, rowid FROM %2 WHERE %1 <> '' ORDER BY %1 COLLATE NOCASE, rowid"_s;
    platform::Statement& st = db.prepare(sql.arg(column, table));
    st.bind({});
    try {
        while (st.step()) {
            values.append(st.column(0).toString());
            ids.push_back(st.column(1).toLongLong());
        }
    } catch (...) {
        st.reset();
        throw;
    }
    st.reset();
    auto before = [&](size_t a, size_t b) {
        const int c = platform::compareFolded(values[static_cast<qsizetype>(a)],
                                              values[static_cast<qsizetype>(b)]);
        return c < 0 || (c == 0 && ids[a] < ids[b]);
    };
    bool sorted = true;
    for (size_t i = 1; i < ids.size() && sorted; ++i)
        sorted = before(i - 1, i);
    if (sorted) return;
    std::vector<size_t> order(ids.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), before);
    QStringList out;
    out.reserve(values.size());
    for (size_t i : order)
        out.append(values[static_cast<qsizetype>(i)]);
    values = std::move(out);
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
    // Stable, so equal values (a supplier of five items) stay in table order.
    std::stable_sort(values.begin(), values.end(), [](const QString& a, const QString& b) {
        return platform::compareFolded(a, b) < 0;
    });
    ValueList out;
    out.values_ = std::move(values);
    return out;
}

int ValueList::findPrefix(const QString& prefix) const {
    return platform::findPrefixFolded(values_, prefix);
}

} // namespace bv::data
