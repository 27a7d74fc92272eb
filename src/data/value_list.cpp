#include "data/value_list.h"

#include "platform/db.h"

#include <algorithm>
#include <numeric>

namespace bv::data {

using namespace Qt::StringLiterals;

ValueList ValueList::read(platform::Database& stock, StockField field, QString* error) {
    QStringList values;
    const QString column = platform::quoteIdentifier(stockFieldName(field));
    try {
        platform::Statement& st = stock.prepare(
            u"SELECT %1 FROM \"Table1\" WHERE %1 <> '' ORDER BY \"ID\""_s.arg(column));
        st.bind({});
        try {
            while (st.step())
                values.append(st.column(0).toString());
        } catch (...) {
            st.reset();
            throw;
        }
        st.reset();
    } catch (const platform::DbError& e) {
        if (error) *error = e.message();
    }
    return fromTableOrder(std::move(values));
}

ValueList ValueList::fromTableOrder(QStringList values) {
    std::vector<QString> folded;
    folded.reserve(static_cast<size_t>(values.size()));
    for (const QString& v : values)
        folded.push_back(v.toCaseFolded());
    std::vector<qsizetype> order(folded.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so equal values (a supplier of five items) stay in table order.
    std::stable_sort(order.begin(), order.end(), [&folded](qsizetype a, qsizetype b) {
        return folded[static_cast<size_t>(a)] < folded[static_cast<size_t>(b)];
    });
    ValueList out;
    out.values_.reserve(values.size());
    out.keys_.reserve(folded.size());
    for (qsizetype i : order) {
        out.values_.append(values[i]);
        out.keys_.push_back(std::move(folded[static_cast<size_t>(i)]));
    }
    return out;
}

int ValueList::findPrefix(const QString& prefix) const {
    // The keys are sorted by the folded text, so every entry that begins with
    // the folded prefix follows the place where the prefix itself would go.
    if (prefix.isEmpty()) return -1;
    const QString key = prefix.toCaseFolded();
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (it == keys_.end() || !it->startsWith(key)) return -1;
    return static_cast<int>(it - keys_.begin());
}

} // namespace bv::data
