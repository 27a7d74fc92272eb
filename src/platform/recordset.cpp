#include "platform/recordset.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace bv::platform {

namespace {

// One value of a row kept by RowsAsReached, at the head of its row's block;
// the texts follow the cells.
struct PackedCell {
    qint64 value;  // the integer, the bits of the double, or the text's place
    qint32 length; // the text's bytes
    qint32 type;   // the engine's type, or kNoText
};
// A value as the engine gave it, before its row's block is laid out.
struct Got {
    PackedCell cell;
    QByteArrayView text;
};
// A row of a register fits on the stack.
constexpr int kGotOnStack = 48;
// A text the engine gave no characters for (an empty blob): a null QString,
// as Statement::column reads it.
constexpr qint32 kNoText = -1;

PackedCell cellAt(const std::string& block, int column) {
    PackedCell c;
    std::memcpy(&c, block.data() + static_cast<size_t>(column) * sizeof c, sizeof c);
    return c;
}

// The value as Statement::column gives it.
QVariant unpack(const std::string& block, int column) {
    const PackedCell c = cellAt(block, column);
    switch (c.type) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(c.value);
    case SQLITE_FLOAT: {
        double d;
        std::memcpy(&d, &c.value, sizeof d);
        return d;
    }
    case kNoText:
        return QString::fromUtf8(nullptr, 0);
    default:
        return QString::fromUtf8(block.data() + c.value, c.length);
    }
}

} // namespace

Recordset::Recordset(std::shared_ptr<Database> db, QString table, QString where, Params params,
                     QString orderBy, RecordsetMode mode)
    : db_(std::move(db)), table_(std::move(table)), where_(std::move(where)),
      params_(std::move(params)), orderBy_(std::move(orderBy)), storage_(mode) {
    open();
}

Recordset::Recordset(std::shared_ptr<Database> db, QString table, QString where, Params params,
                     QString orderBy, KeyReader keys)
    : db_(std::move(db)), table_(std::move(table)), where_(std::move(where)),
      params_(std::move(params)), orderBy_(std::move(orderBy)), storage_(RecordsetMode::Keyset),
      keyReader_(std::move(keys)) {
    open();
}

void Recordset::open() {
    names_ = db_->columns(table_);
    if (names_.isEmpty()) throw DbError(QStringLiteral("There is no table '%1'.").arg(table_));
    for (int i = 0; i < names_.size(); ++i) {
        index_.insert(names_[i].toLower(), i);
        exact_.insert(names_[i], i);
    }
    requery();
}

QString Recordset::selectSql() const {
    QString sql = (storage_ != RecordsetMode::Rows ? QStringLiteral("SELECT rowid FROM ")
                                                   : QStringLiteral("SELECT rowid, * FROM ")) +
                  quoteIdentifier(table_);
    if (!where_.isEmpty()) sql += QStringLiteral(" WHERE (") + where_ + QLatin1Char(')');
    // The row key last, so rows that tie on the order keep a stable order.
    sql += QStringLiteral(" ORDER BY ");
    if (!orderBy_.isEmpty()) sql += orderBy_ + QStringLiteral(", ");
    sql += QStringLiteral("rowid");
    return sql;
}

void Recordset::requery() {
    // Read straight from the statement into rows of their final shape: a
    // selection can hold a year of sales lines, and each row copied or
    // shifted once more costs as much as the engine's own work. A keyset
    // holds the keys alone, and so, until its rows are reached, does
    // RowsAsReached. The rows in hand stay until the query has run to its
    // end, so a query that fails part-way leaves them as they were.
    const bool keysOnly = storage_ != RecordsetMode::Rows;
    std::vector<qint64> keys;
    std::vector<Row> rows;
    if (keyReader_ && keysOnly) {
        if (auto read = keyReader_()) {
            take(std::move(*read), {});
            return;
        }
    }
    Statement& st = selectStatement();
    st.bind(params_);
    const int n = st.columnCount();
    try {
        while (st.step()) {
            keys.push_back(st.integer(0));
            if (keysOnly) continue;
            Row& r = rows.emplace_back();
            r.reserve(static_cast<size_t>(n - 1));
            for (int i = 1; i < n; ++i)
                r.push_back(st.column(i));
        }
    } catch (...) {
        st.reset();
        throw;
    }
    st.reset();
    take(std::move(keys), std::move(rows));
}

void Recordset::take(std::vector<qint64> keys, std::vector<Row> rows) {
    keys_ = std::move(keys);
    rows_ = std::move(rows);
    packed_.clear();
    reached_.clear();
    if (storage_ == RecordsetMode::RowsAsReached) {
        packed_.resize(keys_.size());
        reached_.assign(keys_.size(), kUnread);
    }
    dropCache();
    pos_ = 0;
    mode_ = Mode::None;
    pending_.clear();
}

void Recordset::reselect(QString where, Params params, QString orderBy, KeyReader keys) {
    // The same query again (a find's next value) keeps its statement.
    const bool sameQuery = where == where_ && orderBy == orderBy_;
    std::swap(where_, where);
    std::swap(params_, params);
    std::swap(orderBy_, orderBy);
    std::swap(keyReader_, keys);
    Statement* const select = select_;
    if (!sameQuery) select_ = nullptr;
    try {
        requery();
    } catch (...) {
        where_ = std::move(where);
        params_ = std::move(params);
        orderBy_ = std::move(orderBy);
        keyReader_ = std::move(keys);
        select_ = select;
        throw;
    }
}

Statement& Recordset::selectStatement() {
    if (!select_) select_ = &db_->prepare(selectSql());
    return *select_;
}

Statement& Recordset::rowStatement() const {
    if (!byKey_)
        byKey_ = &db_->prepare(QStringLiteral("SELECT * FROM ") + quoteIdentifier(table_) +
                               QStringLiteral(" WHERE rowid = ?"));
    return *byKey_;
}

void Recordset::loadRow(int position) {
    if (position < 0 || position >= recordCount()) return;
    if (storage_ == RecordsetMode::Keyset) {
        // Rows read ahead before an edit would show what it replaced.
        ahead_.clear();
        if (keys_[static_cast<size_t>(position)] == cachedKey_) cachedKey_ = 0;
        return;
    }
    const QString byKey = QStringLiteral("SELECT * FROM ") + quoteIdentifier(table_) +
                          QStringLiteral(" WHERE rowid = ?");
    const auto at = static_cast<size_t>(position);
    if (storage_ == RecordsetMode::RowsAsReached) {
        Statement& st = db_->prepare(byKey);
        st.bind({keys_[at]});
        try {
            if (!st.step())
                throw DbError(QStringLiteral("The record was deleted by another user."));
            keep(st, 0, at);
        } catch (...) {
            st.reset();
            throw;
        }
        st.reset();
        reached_[at] = kRead;
        return;
    }
    const auto rows = db_->query(byKey, {keys_[at]});
    if (rows.empty()) throw DbError(QStringLiteral("The record was deleted by another user."));
    rows_[at] = rows.front();
}

namespace {

// The row of `key` into `row`, empty when there is none.
void readByKey(Statement& st, qint64 key, Row& row) {
    st.bind({key});
    row.clear();
    try {
        if (st.step()) {
            const int n = st.columnCount();
            row.reserve(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                row.push_back(st.column(i));
        }
    } catch (...) {
        st.reset();
        throw;
    }
    st.reset();
}

} // namespace

void Recordset::setReadAhead(int rows) {
    readAhead_ = rows;
    ahead_.clear();
}

void Recordset::readAheadFrom(int position) const {
    ahead_.clear();
    const int end = std::min(recordCount(), position + readAhead_);
    Statement& st = rowStatement();
    ReadTransaction read(*db_);
    ahead_.reserve(static_cast<size_t>(end - position));
    for (int p = position; p < end; ++p) {
        const qint64 k = keys_[static_cast<size_t>(p)];
        auto& [key, row] = ahead_.emplace_back(k, Row{});
        readByKey(st, key, row);
    }
    aheadFrom_ = position;
}

void Recordset::reach(int position) const {
    const auto at = static_cast<size_t>(position);
    if (reached_[at] != kUnread) return;
    // The unread rows from here on, in one statement: one read of the file,
    // and the engine's work for a statement done once for all of them.
    std::vector<std::pair<qint64, size_t>> wanted; // key, position
    Params batch;
    batch.reserve(kRowsPerRead);
    for (size_t p = at; p < keys_.size() && batch.size() < kRowsPerRead; ++p) {
        if (reached_[p] != kUnread) continue;
        wanted.emplace_back(keys_[p], p);
        batch.emplace_back(keys_[p]);
    }
    // The places left over hold NULL, which no row key equals.
    batch.resize(kRowsPerRead);
    std::sort(wanted.begin(), wanted.end());
    if (byKeys_.isEmpty()) {
        QStringList marks;
        for (int i = 0; i < kRowsPerRead; ++i)
            marks << QStringLiteral("?");
        byKeys_ = QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid IN (%2)")
                      .arg(quoteIdentifier(table_), marks.join(QStringLiteral(", ")));
    }
    Statement& st = db_->prepare(byKeys_);
    st.bind(batch);
    std::vector<bool> found(wanted.size());
    try {
        while (st.step()) {
            const qint64 key = st.integer(0);
            const auto it =
                std::lower_bound(wanted.begin(), wanted.end(), std::pair<qint64, size_t>(key, 0));
            if (it == wanted.end() || it->first != key) continue;
            keep(st, 1, it->second);
            reached_[it->second] = kRead;
            found[static_cast<size_t>(it - wanted.begin())] = true;
        }
    } catch (...) {
        // The rows read stay read; the others are read at the next try.
        st.reset();
        throw;
    }
    st.reset();
    for (size_t i = 0; i < wanted.size(); ++i)
        if (!found[i]) reached_[wanted[i].second] = kGone;
}

void Recordset::keep(const Statement& st, int from, size_t position) const {
    // Each value asked of the engine once (every call takes the
    // connection's lock), then laid out in the block.
    const int n = st.columnCount() - from;
    Got onStack[kGotOnStack];
    std::vector<Got> onHeap;
    Got* got = onStack;
    if (n > kGotOnStack) {
        onHeap.resize(static_cast<size_t>(n));
        got = onHeap.data();
    }
    size_t texts = 0;
    for (int i = 0; i < n; ++i) {
        Got& g = got[i];
        g.cell = {0, 0, st.type(from + i)};
        g.text = {};
        if (g.cell.type == SQLITE_INTEGER) {
            g.cell.value = st.integer(from + i);
        } else if (g.cell.type == SQLITE_FLOAT) {
            const double d = st.real(from + i);
            std::memcpy(&g.cell.value, &d, sizeof d);
        } else if (g.cell.type != SQLITE_NULL) {
            g.text = st.utf8(from + i);
            if (g.text.data() == nullptr) g.cell.type = kNoText;
            texts += static_cast<size_t>(g.text.size());
        }
    }
    std::string& block = packed_[position];
    const size_t head = static_cast<size_t>(n) * sizeof(PackedCell);
    block.resize(head + texts);
    size_t place = head;
    for (int i = 0; i < n; ++i) {
        Got& g = got[i];
        if (g.text.data() != nullptr) {
            std::memcpy(block.data() + place, g.text.data(), static_cast<size_t>(g.text.size()));
            g.cell.value = static_cast<qint64>(place);
            g.cell.length = static_cast<qint32>(g.text.size());
            place += static_cast<size_t>(g.text.size());
        }
        std::memcpy(block.data() + static_cast<size_t>(i) * sizeof g.cell, &g.cell, sizeof g.cell);
    }
}

bool Recordset::held() const {
    reach(pos_);
    return reached_[static_cast<size_t>(pos_)] == kRead;
}

void Recordset::ensureCached() const {
    const qint64 k = key();
    if (k == 0 || cachedKey_ == k) return;
    if (readAhead_ > 1) {
        const auto at = [&] { return static_cast<size_t>(pos_ - aheadFrom_); };
        if (pos_ < aheadFrom_ || at() >= ahead_.size() || ahead_[at()].first != k) {
            try {
                readAheadFrom(pos_);
            } catch (...) {
                ahead_.clear();
                throw;
            }
        }
        cached_ = std::move(ahead_[at()].second);
        // Handed out: a walk back reads the row afresh.
        ahead_[at()].first = 0;
        cachedKey_ = k;
        return;
    }
    readByKey(rowStatement(), k, cached_);
    cachedKey_ = k;
}

void Recordset::refreshCurrent() {
    if (eof() || bof()) return;
    if (storage_ == RecordsetMode::Keyset) {
        if (readAhead_ > 1) {
            // Dropping the rows read ahead would read them again for every
            // row of the walk.
            cachedKey_ = 0;
        } else {
            dropCache();
        }
        ensureCached();
        return;
    }
    loadRow(pos_);
}

bool Recordset::hasCurrent() const {
    if (eof() || bof()) return false;
    if (storage_ == RecordsetMode::Rows) return true;
    if (storage_ == RecordsetMode::RowsAsReached) return held();
    ensureCached();
    return !cached_.empty();
}

void Recordset::moveFirst() {
    cancelUpdate();
    pos_ = 0;
}

void Recordset::moveLast() {
    cancelUpdate();
    pos_ = recordCount() - 1;
}

void Recordset::moveNext() {
    cancelUpdate();
    if (pos_ < recordCount()) ++pos_;
}

void Recordset::movePrevious() {
    cancelUpdate();
    if (pos_ >= 0) --pos_;
}

void Recordset::moveTo(int position) {
    cancelUpdate();
    pos_ = position;
}

bool Recordset::findFirst(const QString& criterion, const Params& params) {
    // Every row of the table that meets the criterion now, not only the
    // first: a row another till added after this recordset's query may come
    // first in the order, and it is no row of this recordset.
    const auto rows = db_->query(
        QStringLiteral("SELECT rowid FROM %1 WHERE (%2)").arg(quoteIdentifier(table_), criterion),
        params);
    std::unordered_set<qint64> matching;
    matching.reserve(rows.size());
    for (const Row& r : rows)
        matching.insert(r[0].toLongLong());
    for (int i = 0; i < recordCount(); ++i) {
        if (matching.count(keys_[static_cast<size_t>(i)])) {
            pos_ = i;
            return true;
        }
    }
    return false;
}

qint64 Recordset::key() const {
    if (eof() || bof()) return 0;
    return keys_[static_cast<size_t>(pos_)];
}

int Recordset::columnIndex(const QString& name) const {
    // Most names come spelt as the table spells them: found without making
    // a lower-case copy, which a walk would make for every field of every
    // row.
    if (const auto exact = exact_.constFind(name); exact != exact_.constEnd()) return exact.value();
    const auto it = index_.constFind(name.toLower());
    if (it == index_.constEnd())
        throw DbError(QStringLiteral("There is no field '%1' in '%2'.").arg(name, table_));
    return it.value();
}

QVariant Recordset::field(int column) const {
    if (column < 0 || column >= names_.size())
        throw DbError(QStringLiteral("There is no field %1 in '%2'.").arg(column).arg(table_));
    if (mode_ != Mode::None) return field(names_[column]);
    if (eof() || bof()) return {};
    if (storage_ == RecordsetMode::Keyset) {
        ensureCached();
        return cached_.empty() ? QVariant() : cached_[static_cast<size_t>(column)];
    }
    if (storage_ == RecordsetMode::RowsAsReached)
        return held() ? unpack(packed_[static_cast<size_t>(pos_)], column) : QVariant();
    return rows_[static_cast<size_t>(pos_)][static_cast<size_t>(column)];
}

QVariant Recordset::field(const QString& name) const {
    const int col = columnIndex(name);
    if (mode_ != Mode::None) {
        for (const auto& [n, v] : pending_)
            if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
        if (mode_ == Mode::Add) return {};
    }
    if (eof() || bof()) return {};
    if (storage_ == RecordsetMode::Keyset) {
        ensureCached();
        return cached_.empty() ? QVariant() : cached_[static_cast<size_t>(col)];
    }
    if (storage_ == RecordsetMode::RowsAsReached)
        return held() ? unpack(packed_[static_cast<size_t>(pos_)], col) : QVariant();
    return rows_[static_cast<size_t>(pos_)][static_cast<size_t>(col)];
}

void Recordset::addNew() {
    mode_ = Mode::Add;
    pending_.clear();
}

void Recordset::edit() {
    if (eof() || bof()) throw DbError(QStringLiteral("No current record."));
    // Edit starts from the stored row, not from the copy read at the query.
    loadRow(pos_);
    if (!hasCurrent()) throw DbError(QStringLiteral("The record was deleted by another user."));
    mode_ = Mode::Edit;
    editKey_ = key();
    pending_.clear();
}

void Recordset::setField(const QString& name, const QVariant& value) {
    if (mode_ == Mode::None)
        throw DbError(QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    const QString canonical = names_[columnIndex(name)];
    for (auto& [n, v] : pending_) {
        if (n == canonical) {
            v = value;
            return;
        }
    }
    pending_.emplace_back(canonical, value);
}

void Recordset::update() {
    if (mode_ == Mode::None)
        throw DbError(QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    Params values;
    QStringList cols;
    for (const auto& [n, v] : pending_) {
        cols << quoteIdentifier(n);
        values.push_back(v);
    }
    if (mode_ == Mode::Add) {
        QString sql;
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table_));
        } else {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteIdentifier(table_), cols.join(", "), marks.join(", "));
        }
        db_->exec(sql, values);
        const qint64 k = db_->lastInsertRowId();
        keys_.push_back(k);
        if (storage_ == RecordsetMode::Rows) rows_.emplace_back(static_cast<size_t>(names_.size()));
        if (storage_ == RecordsetMode::RowsAsReached) {
            packed_.emplace_back();
            reached_.push_back(kUnread);
        }
        pos_ = recordCount() - 1;
        mode_ = Mode::None;
        pending_.clear();
        loadRow(pos_);
        return;
    }
    if (!cols.isEmpty()) {
        QStringList sets;
        for (const QString& c : cols)
            sets << c + QStringLiteral(" = ?");
        values.push_back(editKey_);
        if (db_->exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                          .arg(quoteIdentifier(table_), sets.join(", ")),
                      values) != 1) {
            cancelUpdate();
            throw DbError(QStringLiteral("The record was deleted by another user."));
        }
    }
    mode_ = Mode::None;
    pending_.clear();
    // The row the edit wrote, which a find since the edit began may have
    // moved away from.
    for (int i = 0; i < recordCount(); ++i)
        if (keys_[static_cast<size_t>(i)] == editKey_) loadRow(i);
}

void Recordset::cancelUpdate() {
    mode_ = Mode::None;
    pending_.clear();
}

void Recordset::deleteCurrent() {
    if (eof() || bof()) throw DbError(QStringLiteral("No current record."));
    db_->exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdentifier(table_)),
              {key()});
    forgetCurrent();
}

void Recordset::forgetCurrent() {
    if (eof() || bof()) return;
    keys_.erase(keys_.begin() + pos_);
    if (storage_ == RecordsetMode::Rows) rows_.erase(rows_.begin() + pos_);
    if (storage_ == RecordsetMode::RowsAsReached) {
        packed_.erase(packed_.begin() + pos_);
        reached_.erase(reached_.begin() + pos_);
    }
    dropCache();
    mode_ = Mode::None;
    pending_.clear();
}

} // namespace bv::platform
