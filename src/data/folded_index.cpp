#include "data/folded_index.h"

#include "platform/text_compare.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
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

// The same as the index holds them: each character, the one after it, and
// the ASCII one it folds to.
struct FoldingChar {
    std::string utf8;
    std::string nextUtf8;
    char foldsTo;
};
const std::vector<FoldingChar>& foldingCharsUtf8() {
    static const std::vector<FoldingChar> chars = [] {
        std::vector<FoldingChar> out;
        for (const auto& [c, f] : foldingIntoAscii())
            out.push_back({QString(c).toStdString(), QString(QChar(c.unicode() + 1)).toStdString(),
                           static_cast<char>(f.unicode())});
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

namespace {

using Text = FoldedRow::Text;
using Texts = std::vector<Text>;

// <0, 0, >0: the texts of `a` against those of `b` in turn, NULL before
// every text, each pair by `compare`.
template <class Compare> int compareTexts(const Texts& a, const Texts& b, Compare&& compare) {
    for (size_t c = 0; c < a.size(); ++c) {
        if (a[c].null || b[c].null) {
            if (a[c].null != b[c].null) return a[c].null ? -1 : 1;
            continue;
        }
        const int r = compare(a[c].bytes, b[c].bytes);
        if (r != 0) return r;
    }
    return 0;
}

// By the case-folding comparison, as "COLLATE CASEFOLD" orders.
int compareFoldedTexts(const Texts& a, const Texts& b) {
    return compareTexts(a, b, [](const std::string& x, const std::string& y) {
        return platform::compareFoldedUtf8(x.data(), static_cast<int>(x.size()), y.data(),
                                           static_cast<int>(y.size()));
    });
}

// By the engine's NOCASE, as its indexes order: A to Z folded, every other
// byte as it is, a text before the longer ones it begins.
int compareNoCaseTexts(const Texts& a, const Texts& b) {
    return compareTexts(a, b, [](const std::string& x, const std::string& y) {
        const size_t n = std::min(x.size(), y.size());
        const int r = n == 0 ? 0 : sqlite3_strnicmp(x.data(), y.data(), static_cast<int>(n));
        if (r != 0) return r;
        return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
    });
}

// A row comes after `last` in an order of its texts, then its key.
template <class Compare>
bool after(qint64 key, const Texts& texts, const FoldedRow& last, Compare&& compare) {
    const int c = compare(texts, last.texts);
    return c > 0 || (c == 0 && key > last.key);
}

bool asciiOrNull(const Texts& texts) {
    for (const Text& t : texts)
        for (const char c : t.bytes)
            if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// The rows of a statement (a row key, then the texts), each checked to come
// after the one before it by the case-folding comparison, unless the
// statement sorts by it (`checked` false).
class FoldedWalk {
public:
    enum class Step { Row, End, OutOfPlace };

    FoldedWalk(platform::Statement& st, size_t columns, bool checked = true)
        : st_(st), previous_(columns), current_(columns), checked_(checked) {}

    // Steps past the rows that come at or before `last` in the statement's
    // own order (`compare`); the first row then must come after `last`.
    template <class Compare> void skipThrough(const FoldedRow& last, Compare&& compare) {
        while (read()) {
            if (after(key_, current_, last, compare)) {
                pending_ = true;
                break;
            }
        }
        previous_ = last.texts;
        previousKey_ = last.key;
        started_ = true;
    }

    Step next() {
        if (pending_)
            pending_ = false;
        else if (!read())
            return Step::End;
        if (started_ && checked_) {
            const int c = compareFoldedTexts(previous_, current_);
            if (c > 0 || (c == 0 && key_ < previousKey_)) return Step::OutOfPlace;
        }
        started_ = true;
        std::swap(previous_, current_);
        previousKey_ = key_;
        return Step::Row;
    }

    // The row the last Row step gave.
    qint64 key() const { return previousKey_; }
    const Texts& texts() const { return previous_; }
    FoldedRow row() const { return {previousKey_, previous_}; }

private:
    bool read() {
        if (ended_ || !st_.step()) {
            ended_ = true;
            return false;
        }
        // The connection's mutex is held from the first row on, once the
        // read has its lock of the file, for the calls on every row.
        if (!calls_) calls_.emplace(st_.database());
        key_ = st_.integer(0);
        for (size_t c = 0; c < current_.size(); ++c) {
            // utf8() gives a view of no text for NULL alone; an empty text
            // is an empty view of a text.
            const QByteArrayView text = st_.utf8(static_cast<int>(c) + 1);
            current_[c].null = text.data() == nullptr;
            current_[c].bytes.assign(text.data() ? text.data() : "",
                                     static_cast<size_t>(text.size()));
        }
        return true;
    }

    platform::Statement& st_;
    std::optional<platform::ConnectionLock> calls_;
    Texts previous_, current_;
    qint64 previousKey_ = 0;
    qint64 key_ = 0;
    bool checked_;
    bool started_ = false;
    bool pending_ = false;
    bool ended_ = false;
};

// "SELECT rowid, c1, ... FROM table ORDER BY c1 COLLATE x, ..., rowid".
QString walkSql(const QString& table, const QStringList& columns, const char* collation) {
    // Made once for each table, columns and collation.
    static std::mutex guard;
    static std::map<QString, QString> made;
    const QString shape = table + QLatin1Char('\x1f') + columns.join(QLatin1Char('\x1f')) +
                          QLatin1Char('\x1f') + QLatin1String(collation);
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (const auto it = made.find(shape); it != made.end()) return it->second;
    }
    QString select = QStringLiteral("SELECT rowid");
    QString sort;
    for (const QString& c : columns) {
        select += QStringLiteral(", ") + quoteIdentifier(c);
        sort += quoteIdentifier(c) + QStringLiteral(" COLLATE ") + QLatin1String(collation) +
                QStringLiteral(", ");
    }
    select += QStringLiteral(" FROM ") + quoteIdentifier(table) + QStringLiteral(" ORDER BY ") +
              sort + QStringLiteral("rowid");
    const std::lock_guard<std::mutex> lock(guard);
    return made.emplace(shape, select).first->second;
}

// The statement of a look at column `j` of `table`'s rows whose earlier
// texts equal `last`'s (the NOCASE equality, or both NULL) and whose text
// at `j` lies in a NOCASE range: the greatest text there (`greatest`), or
// whether there is one.
platform::Statement& lookAt(platform::Database& db, const QString& table,
                            const QStringList& columns, const FoldedRow& last, size_t j,
                            bool greatest) {
    QString shape = table;
    for (size_t e = 0; e <= j; ++e)
        shape += QLatin1Char('\x1f') + columns[static_cast<qsizetype>(e)] +
                 QLatin1Char(last.texts[e].null ? 'n' : 't');
    shape += QLatin1Char(greatest ? 'g' : 'a');
    static std::mutex guard;
    static std::map<QString, QString> made;
    QString sql;
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (const auto it = made.find(shape); it != made.end()) sql = it->second;
    }
    if (sql.isEmpty()) {
        const QString c = quoteIdentifier(columns[static_cast<qsizetype>(j)]);
        sql = QStringLiteral("SELECT %1 FROM %2 WHERE ")
                  .arg(greatest ? c : QStringLiteral("1"), quoteIdentifier(table));
        for (size_t e = 0; e < j; ++e) {
            const QString earlier = quoteIdentifier(columns[static_cast<qsizetype>(e)]);
            sql += last.texts[e].null ? earlier + QStringLiteral(" IS NULL AND ")
                                      : earlier + QStringLiteral(" COLLATE NOCASE = ? AND ");
        }
        sql += QStringLiteral("%1 COLLATE NOCASE >= ? AND %1 COLLATE NOCASE < ?").arg(c);
        if (greatest) sql += QStringLiteral(" ORDER BY %1 COLLATE NOCASE DESC").arg(c);
        sql += QStringLiteral(" LIMIT 1");
        const std::lock_guard<std::mutex> lock(guard);
        made.emplace(shape, sql);
    }
    return db.prepare(sql);
}

// Runs a look of lookAt() over [low, high); the greatest text, or any text
// for a look of whether there is one; nothing where the range holds none.
std::optional<std::string> look(platform::Statement& st, const FoldedRow& last, size_t j,
                                std::string_view low, std::string_view high) {
    st.clearBindings();
    std::optional<std::string> found;
    try {
        int at = 1;
        auto bind = [&](std::string_view text) {
            st.bindUtf8Kept(at++, {text.data(), static_cast<qsizetype>(text.size())});
        };
        for (size_t e = 0; e < j; ++e)
            if (!last.texts[e].null) bind(last.texts[e].bytes);
        bind(low);
        bind(high);
        if (st.step()) {
            const QByteArrayView text = st.utf8(0);
            found.emplace(text.data() ? text.data() : "", static_cast<size_t>(text.size()));
        }
    } catch (...) {
        st.clearBindings();
        throw;
    }
    // The texts bound go with this call.
    st.clearBindings();
    return found;
}

// Whether a row that the NOCASE index holds after `last` (its texts in ASCII
// alone, or NULL) may come at or before it by the case-folding comparison.
// The two agree on text in ASCII alone; a text of another row tells them
// apart only through a character that folds into ASCII, met where the row's
// texts first differ from `last`'s: the earlier texts equal to `last`'s, and
// the text there beginning as `last`'s does and going on with that
// character, which folds to no more than `last`'s character in its place.
// Such a character is a byte beyond ASCII, which NOCASE places after every
// ASCII one; so where the greatest text beginning as `last`'s first bytes
// goes on as `last`'s does up to a byte of ASCII, no text goes on from any
// of those beginnings beyond ASCII: one look at the index vouches for a run
// of places. Only a greatest text going on beyond ASCII is looked into, a
// range of the index for each such character.
bool mayFoldBefore(platform::Database& db, const QString& table, const QStringList& columns,
                   const FoldedRow& last) {
    char least = '\x7f'; // the least character folded into
    for (const FoldingChar& f : foldingCharsUtf8())
        least = std::min(least, f.foldsTo);
    for (size_t j = 0; j < last.texts.size(); ++j) {
        const Text& t = last.texts[j];
        for (size_t i = 0; !t.null && i < t.bytes.size();) {
            if (asciiLower(t.bytes[i]) < least) {
                ++i;
                continue;
            }
            const std::string_view text(t.bytes);
            const std::string_view prefix = text.substr(0, i);
            const std::string high = std::string(prefix) + '\xf5'; // past every UTF-8 byte
            // `last` itself begins so: the range holds one at least.
            const std::optional<std::string> most =
                look(lookAt(db, table, columns, last, j, true), last, j, prefix, high);
            if (!most) return true; // the file changed under the read
            size_t c = i;
            while (c < text.size() && c < most->size() &&
                   asciiLower(text[c]) == asciiLower((*most)[c]))
                ++c;
            if (c >= text.size()) break;
            if (c >= most->size()) return true; // before `last` by NOCASE: not the greatest
            if (static_cast<unsigned char>((*most)[c]) >= 0x80) {
                const char in = asciiLower(text[c]);
                for (const FoldingChar& f : foldingCharsUtf8()) {
                    if (f.foldsTo > in) continue;
                    const std::string low = std::string(text.substr(0, c)) + f.utf8;
                    const std::string next = std::string(text.substr(0, c)) + f.nextUtf8;
                    if (look(lookAt(db, table, columns, last, j, false), last, j, low, next))
                        return true;
                }
            }
            i = c + 1;
        }
    }
    return false;
}

// A last row in ASCII alone is looked for among at most this many rows past
// the first ones asked for.
constexpr size_t kEndsLookedAt = 4;
// The pieces after the first: their least size, growing to the bound.
constexpr size_t kSecondPiece = 256;
constexpr size_t kLargestPiece = 65536;

} // namespace

std::optional<std::vector<qint64>> keysInFoldedOrder(platform::Statement& st, int columns) {
    std::vector<qint64> keys;
    FoldedWalk walk(st, static_cast<size_t>(columns));
    try {
        for (;;) {
            const FoldedWalk::Step s = walk.next();
            if (s == FoldedWalk::Step::End) break;
            if (s == FoldedWalk::Step::OutOfPlace) {
                st.reset();
                return std::nullopt;
            }
            keys.push_back(walk.key());
        }
    } catch (...) {
        st.reset();
        throw;
    }
    st.reset();
    return keys;
}

FoldedKeys::FoldedKeys(std::shared_ptr<platform::Database> db, QString table, QStringList columns)
    : db_(std::move(db)), table_(std::move(table)), columns_(std::move(columns)),
      piece_(kSecondPiece) {}

platform::Statement& FoldedKeys::walkOnFrom(const FoldedRow& last) {
    if (!declaredNoCase_) {
        bool all = true;
        for (const QString& c : columns_) {
            const char* collation = nullptr;
            all = all &&
                  sqlite3_table_column_metadata(db_->handle(), "main", table_.toUtf8().constData(),
                                                c.toUtf8().constData(), nullptr, &collation,
                                                nullptr, nullptr, nullptr) == SQLITE_OK &&
                  collation && qstricmp(collation, "NOCASE") == 0;
        }
        declaredNoCase_ = all;
    }
    // The index's walk from where `last` stands in it: a seek by the texts
    // of `last` (the engine seeks by a row of values only in the columns'
    // own collation), or by its first text, or (after a NULL, which no
    // comparison seeks past) from the first row; the walk then steps past
    // the rows up to `last`.
    const QString walk = walkSql(table_, columns_, "NOCASE");
    const qsizetype order = walk.indexOf(QStringLiteral(" ORDER BY "));
    platform::Params values;
    QString where;
    bool nulls = false;
    for (const Text& t : last.texts)
        nulls = nulls || t.null;
    if (*declaredNoCase_ && !nulls) {
        QStringList names;
        for (size_t c = 0; c < last.texts.size(); ++c) {
            names << quoteIdentifier(columns_[static_cast<qsizetype>(c)]);
            values.push_back(QString::fromStdString(last.texts[c].bytes));
        }
        QStringList marks(names.size(), QStringLiteral("?"));
        where = names.size() == 1
                    ? names.front() + QStringLiteral(" >= ?")
                    : QStringLiteral("(%1) >= (%2)")
                          .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    } else if (!last.texts.front().null) {
        where = quoteIdentifier(columns_.front()) + QStringLiteral(" COLLATE NOCASE >= ?");
        values.push_back(QString::fromStdString(last.texts.front().bytes));
    }
    platform::Statement& st = db_->prepare(
        where.isEmpty() ? walk
                        : walk.left(order) + QStringLiteral(" WHERE ") + where + walk.mid(order));
    st.bind(values);
    return st;
}

std::optional<std::vector<qint64>> FoldedKeys::next(size_t wanted, const platform::KeyList& given,
                                                    bool& done) {
    done = false;
    // After the first piece each is larger than the one before, up to a
    // bound: a walk of many thousand Nexts reads the file a few times, and
    // no Next reads much more than it needs.
    if (started_) {
        wanted = std::max(wanted, piece_);
        piece_ = std::min(piece_ * 4, kLargestPiece);
    }
    platform::ReadTransaction read(*db_);
    if (!started_) {
        at_ = db_->moment();
    } else if (!changed_ && db_->moment() != at_) {
        // A row given before may sort among those to come now.
        changed_ = true;
        given_.reserve(given.size());
        for (size_t i = 0; i < given.size(); ++i)
            given_.insert(given[i]);
    }
    const auto n = static_cast<size_t>(columns_.size());
    std::vector<qint64> keys;
    auto keep = [&](qint64 key) {
        if (!changed_ || !given_.contains(key)) keys.push_back(key);
    };
    // What is given is given once.
    auto give = [&]() {
        if (changed_) given_.insert(keys.begin(), keys.end());
        started_ = true;
        return std::move(keys);
    };
    {
        platform::Statement& st =
            started_ ? walkOnFrom(last_) : db_->prepare(walkSql(table_, columns_, "NOCASE"));
        if (!started_) st.bind({});
        FoldedWalk walk(st, n);
        // Past this many rows without an end the index vouches for, the walk
        // goes on to the last row, as keysInFoldedOrder does.
        size_t endBy = wanted == SIZE_MAX ? 0 : wanted + wanted * kEndsLookedAt;
        try {
            if (started_) walk.skipThrough(last_, compareNoCaseTexts);
            for (;;) {
                const FoldedWalk::Step s = walk.next();
                if (s == FoldedWalk::Step::End) {
                    st.reset();
                    done = true;
                    return give();
                }
                if (s == FoldedWalk::Step::OutOfPlace) break;
                keep(walk.key());
                if (keys.size() < wanted || keys.size() > endBy || !asciiOrNull(walk.texts()))
                    continue;
                if (!mayFoldBefore(*db_, table_, columns_, walk.row())) {
                    st.reset();
                    last_ = walk.row();
                    return give();
                }
                endBy = 0;
            }
        } catch (...) {
            st.reset();
            throw;
        }
        st.reset();
    }
    if (!started_) return std::nullopt;
    // A row out of place: the sorting statement's rows past the last one
    // given before.
    keys.clear();
    platform::Statement& st = db_->prepare(walkSql(table_, columns_, platform::kCaseFoldCollation));
    st.bind({});
    FoldedWalk walk(st, n, false);
    try {
        walk.skipThrough(last_, compareFoldedTexts);
        while (walk.next() == FoldedWalk::Step::Row)
            keep(walk.key());
    } catch (...) {
        st.reset();
        throw;
    }
    st.reset();
    done = true;
    return give();
}

std::optional<int> FoldedKeys::count() {
    platform::ReadTransaction read(*db_);
    if (changed_ || db_->moment() != at_) return std::nullopt;
    return db_->scalar(QStringLiteral("SELECT count(*) FROM ") + quoteIdentifier(table_)).toInt();
}

} // namespace bv::data
