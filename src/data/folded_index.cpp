#include "data/folded_index.h"

#include "platform/text_compare.h"

#include <string>
#include <utility>

namespace bv::data {

using platform::quoteIdentifier;

namespace {

// The characters outside ASCII whose folded form is an ASCII one, by the
// tables compareFolded folds with.
const std::vector<std::pair<QChar, QChar>>& foldingIntoAscii() {
    static const std::vector<std::pair<QChar, QChar>> chars = [] {
        std::vector<std::pair<QChar, QChar>> out;
        for (char32_t c = 0x80; c < 0xFFFF; ++c) {
            if (QChar::isSurrogate(c)) continue;
            const char32_t f = QChar::toCaseFolded(c);
            if (f < 0x80) out.emplace_back(QChar(c), QChar(f));
        }
        return out;
    }();
    return chars;
}

} // namespace

bool isAscii(QStringView text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80) return false;
    return true;
}

std::vector<Condition> foldedEqualParts(const QString& field, const QString& value) {
    const QString f = quoteIdentifier(field);
    std::vector<Condition> parts{{f + QStringLiteral(" COLLATE NOCASE = ?"), {value}}};
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar folded = value[i].toCaseFolded();
        for (const auto& [c, foldsTo] : foldingIntoAscii()) {
            if (foldsTo != folded) continue;
            parts.push_back({QStringLiteral("%1 COLLATE NOCASE >= ? AND %1 COLLATE NOCASE < ? AND "
                                            "%1 COLLATE %2 = ?")
                                 .arg(f, QLatin1String(platform::kCaseFoldCollation)),
                             {value.left(i) + c, value.left(i) + QChar(c.unicode() + 1), value}});
        }
    }
    return parts;
}

Condition foldedEqualCondition(const QString& table, const QString& field, const QString& value) {
    return foldedEqualCondition(table, foldedEqualParts(field, value));
}

Condition foldedEqualCondition(const QString& table, std::vector<Condition> parts) {
    // No character of the value has another that folds into it: the NOCASE
    // equality alone, its keys read from the index.
    if (parts.size() == 1) return std::move(parts.front());
    const QString select = QStringLiteral("SELECT rowid FROM %1 WHERE ").arg(quoteIdentifier(table));
    Condition out{QStringLiteral("rowid IN ("), {}};
    bool first = true;
    for (Condition& part : parts) {
        if (!first) out.where += QStringLiteral(" UNION ALL ");
        first = false;
        out.where += select + part.where;
        for (QVariant& v : part.params)
            out.params.push_back(std::move(v));
    }
    out.where += QLatin1Char(')');
    return out;
}

bool hasNoCaseIndex(platform::Database& db, const QString& table, const QStringList& fields) {
    if (fields.isEmpty()) return false;
    const auto indexes =
        db.query(QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE partial = 0"), {table});
    for (const platform::Row& index : indexes) {
        const auto columns = db.query(QStringLiteral("SELECT name, coll FROM pragma_index_xinfo(?) "
                                                     "WHERE key = 1 ORDER BY seqno"),
                                      {index[0]});
        if (columns.size() < static_cast<size_t>(fields.size())) continue;
        bool serves = true;
        for (qsizetype i = 0; serves && i < fields.size(); ++i) {
            const platform::Row& c = columns[static_cast<size_t>(i)];
            serves = c[0].toString().compare(fields[i], Qt::CaseInsensitive) == 0 &&
                     c[1].toString().compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0;
        }
        if (serves) return true;
    }
    return false;
}

std::optional<std::vector<qint64>> keysInFoldedOrder(platform::Statement& st, int columns) {
    struct Value {
        bool null = true;
        std::string text;
    };
    const auto n = static_cast<size_t>(columns);
    std::vector<Value> previous(n), current(n);
    std::vector<qint64> keys;
    // <0, 0, >0: the row read now against the one before it; NULL before
    // every text, as the engine orders it.
    const auto compare = [&]() {
        for (size_t c = 0; c < n; ++c) {
            const Value& a = previous[c];
            const Value& b = current[c];
            if (a.null || b.null) {
                if (a.null != b.null) return a.null ? -1 : 1;
                continue;
            }
            const int r = platform::compareFoldedUtf8(a.text.data(), static_cast<int>(a.text.size()),
                                                      b.text.data(), static_cast<int>(b.text.size()));
            if (r != 0) return r;
        }
        return 0;
    };
    // The connection's mutex is held from the first row on, once the read
    // has its lock of the file, for the calls on every row.
    std::optional<platform::ConnectionLock> calls;
    try {
        while (st.step()) {
            if (!calls) calls.emplace(st.database());
            const qint64 key = st.integer(0);
            for (size_t c = 0; c < n; ++c) {
                // utf8() gives a view of no text for NULL alone; an empty
                // text is an empty view of a text.
                const QByteArrayView text = st.utf8(static_cast<int>(c) + 1);
                current[c].null = text.data() == nullptr;
                current[c].text.assign(text.data() ? text.data() : "",
                                       static_cast<size_t>(text.size()));
            }
            if (!keys.empty()) {
                const int c = compare();
                if (c > 0 || (c == 0 && key < keys.back())) {
                    st.reset();
                    return std::nullopt;
                }
            }
            keys.push_back(key);
            std::swap(previous, current);
        }
    } catch (...) {
        st.reset();
        throw;
    }
    st.reset();
    return keys;
}

} // namespace bv::data
