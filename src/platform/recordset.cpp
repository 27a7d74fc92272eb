#include "platform/recordset.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <unordered_set>

namespace bv::platform {

namespace {

std::uint32_t identityOf(qint64 value) {
    return static_cast<std::uint32_t>(value);
}

} // namespace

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

Recordset::Recordset(std::shared_ptr<Database> db, QString table, QString where, Params params,
                     QString orderBy, Identity identity)
    : db_(std::move(db)), table_(std::move(table)), where_(std::move(where)),
      params_(std::move(params)), orderBy_(std::move(orderBy)), storage_(RecordsetMode::Keyset),
      identity_(std::move(identity.field)) {
    open();
}

void Recordset::open() {
    // Shared with the connection's own, not made again.
    const Database::TableColumns& columns = db_->tableColumns(table_);
    names_ = columns.names;
    if (names_.isEmpty()) throw DbError(QStringLiteral("There is no table '%1'.").arg(table_));
    index_ = columns.byLowerName;
    exact_ = columns.byName;
    if (!identity_.isEmpty()) identityColumn_ = columnIndex(identity_);
    requery();
}

QString Recordset::selectSql() const {
    QString head = QStringLiteral("SELECT rowid, * FROM ");
    if (storage_ == RecordsetMode::RowsAsReached) head = QStringLiteral("SELECT rowid FROM ");
    if (storage_ == RecordsetMode::Keyset)
        head = identityColumn_ >= 0 ? QStringLiteral("SELECT rowid, %1 FROM ")
                                          .arg(quoteIdentifier(names_[identityColumn_]))
                                    : QStringLiteral("SELECT rowid FROM ");
    QString sql = head + quoteIdentifier(table_);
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
    const bool identities = keysOnly && identityColumn_ >= 0;
    KeyList keys;
    BlockVector<std::uint32_t> ids;
    std::vector<Row> rows;
    if (keyReader_ && keysOnly && !identities) {
        if (auto read = keyReader_()) {
            take(KeyList(read->keys), {}, {});
            more_ = std::move(read->more);
            count_ = std::move(read->count);
            return;
        }
    }
    Statement& st = selectStatement();
    st.bind(params_);
    const int n = st.columnCount();
    ConnectionLock calls(*db_);
    try {
        while (st.step()) {
            keys.push_back(st.integer(0));
            if (identities) ids.push_back(identityOf(st.integer(1)));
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
    take(std::move(keys), std::move(ids), std::move(rows));
}

void Recordset::take(KeyList keys, BlockVector<std::uint32_t> identities, std::vector<Row> rows) {
    keys_ = std::move(keys);
    more_ = nullptr;
    count_ = nullptr;
    identities_ = std::move(identities);
    rows_ = std::move(rows);
    packed_.clear();
    reached_.clear();
    unpackedAt_ = -1;
    if (storage_ == RecordsetMode::RowsAsReached) {
        packed_.resize(keys_.size());
        reached_.assign(keys_.size(), kUnread);
    }
    dropCache();
    pos_ = 0;
    mode_ = Mode::None;
    pending_.clear();
}

void Recordset::readMore(size_t wanted) const {
    while (more_ && wanted > 0) {
        bool done = false;
        const std::vector<qint64> more = more_(wanted, keys_, done);
        for (const qint64 k : more)
            keys_.push_back(k);
        if (done || more.empty()) {
            more_ = nullptr;
            count_ = nullptr;
        }
        wanted -= std::min(wanted, more.size());
    }
}

int Recordset::countRows() const {
    if (more_ && count_)
        if (const auto n = count_()) return *n;
    return recordCount();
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
    reach(position);
    if (position < 0 || static_cast<size_t>(position) >= keys_.size()) return;
    if (storage_ == RecordsetMode::Keyset) {
        // Rows read ahead before an edit would show what it replaced.
        dropAhead();
        if (keys_[static_cast<size_t>(position)] == cachedKey_) cachedKey_ = 0;
        return;
    }
    const auto at = static_cast<size_t>(position);
    Statement& st = rowStatement();
    st.bindInteger(keys_[at]);
    try {
        if (!st.step()) throw DbError(QStringLiteral("The record was deleted by another user."));
        if (storage_ == RecordsetMode::RowsAsReached) {
            keep(st, 0, at);
            reached_[at] = kRead;
        } else {
            Row& row = rows_[at];
            row.clear();
            for (int i = 0; i < st.columnCount(); ++i)
                row.push_back(st.column(i));
        }
    } catch (...) {
        st.reset();
        throw;
    }
    st.reset();
}

void Recordset::readAt(Statement& st, int position, Row& row) const {
    const auto p = static_cast<size_t>(position);
    st.bindInteger(keys_[p]);
    row.clear();
    try {
        // Another row in the place of the one selected is no row of this
        // recordset.
        if (st.step() && (identityColumn_ < 0 || identityOf(st.integer(identityColumn_)) == identities_[p])) {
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

void Recordset::refreshIdentity(int position) {
    if (identityColumn_ < 0 || position < 0 || position >= recordCount()) return;
    const auto p = static_cast<size_t>(position);
    identities_[p] = identityOf(db_->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                     .arg(quoteIdentifier(names_[identityColumn_]),
                                          quoteIdentifier(table_)),
                                 {keys_[p]})
                                     .toLongLong());
}

void Recordset::setReadAhead(int rows) {
    readAhead_ = rows;
    dropAhead();
}

void Recordset::dropAhead() const {
    // The current row stays current: it is kept as a row of its own.
    if (currentSlot_ >= 0 && current_) {
        const auto n = static_cast<size_t>(names_.size());
        cached_.assign(current_, current_ + n);
        current_ = cached_.data();
    }
    currentSlot_ = -1;
    aheadKeys_.clear();
}

template <class OnRow>
void Recordset::readKeys(const std::vector<qint64>& keys, OnRow&& row) const {
    // The batch in one statement: its keys go in as one array, and each row
    // comes out with its place in the batch, found by its key with the
    // table's cursor opened once for them all. A statement for each row
    // would open, check and close as much as it reads.
    Statement* batch = nullptr;
    if (batchReads_) {
        try {
            batch = &db_->prepare(
                QStringLiteral("SELECT j.key, t.* FROM json_each(?) AS j CROSS JOIN %1 AS t "
                               "ON t.rowid = j.value")
                    .arg(quoteIdentifier(table_)));
        } catch (const DbError&) {
            // An engine without its JSON functions reads row by row.
            batchReads_ = false;
        }
    }
    ReadTransaction read(*db_);
    if (!batch) {
        Statement& st = rowStatement();
        for (size_t i = 0; i < keys.size(); ++i) {
            st.bindInteger(keys[i]);
            try {
                if (st.step()) row(i, st, 0);
            } catch (...) {
                st.reset();
                throw;
            }
            st.reset();
        }
        return;
    }
    std::string list;
    list.reserve(keys.size() * 21 + 2);
    list += '[';
    for (size_t i = 0; i < keys.size(); ++i) {
        char digits[24];
        const auto done = std::to_chars(digits, digits + sizeof digits, keys[i]);
        if (i > 0) list += ',';
        list.append(digits, done.ptr);
    }
    list += ']';
    Statement& st = *batch;
    st.bindUtf8(QByteArrayView(list.data(), static_cast<qsizetype>(list.size())));
    ConnectionLock calls(*db_);
    try {
        while (st.step()) {
            const qint64 at = st.integer(0);
            if (at >= 0 && static_cast<size_t>(at) < keys.size()) row(static_cast<size_t>(at), st, 1);
        }
    } catch (...) {
        st.reset();
        throw;
    }
    st.reset();
}

void Recordset::readAheadFrom(int position) const {
    // The rows of the batch before, one of them current, are written over.
    aheadKeys_.clear();
    currentSlot_ = -1;
    current_ = nullptr;
    cachedKey_ = 0;
    reach(position + readAhead_ - 1);
    const int end = std::min(static_cast<int>(keys_.size()), position + readAhead_);
    const auto first = static_cast<size_t>(position);
    const size_t count = static_cast<size_t>(end - position);
    const auto n = static_cast<size_t>(names_.size());
    std::vector<qint64> keys(count);
    for (size_t i = 0; i < count; ++i)
        keys[i] = keys_[first + i];
    aheadFound_.assign(count, 0);
    aheadValues_.resize(count * n);
    aheadFrom_ = position;
    repeated_.resize(n);
    try {
        readKeys(keys, [&](size_t i, const Statement& st, int from) {
            // Another row in the place of the one selected is no row of this
            // recordset.
            if (identityColumn_ >= 0 &&
                identityOf(st.integer(identityColumn_ + from)) != identities_[first + i])
                return;
            QVariant* row = aheadValues_.data() + i * n;
            for (size_t c = 0; c < n; ++c)
                row[c] = st.column(static_cast<int>(c) + from, repeated_[c]);
            aheadFound_[i] = 1;
        });
    } catch (...) {
        aheadKeys_.clear();
        throw;
    }
    aheadKeys_ = std::move(keys);
}

void Recordset::reachRow(int position) const {
    const auto at = static_cast<size_t>(position);
    if (reached_[at] != kUnread) return;
    // The unread rows from here on, in one read.
    std::vector<qint64> keys;
    std::vector<size_t> places;
    keys.reserve(kRowsPerRead);
    places.reserve(kRowsPerRead);
    for (size_t p = at; p < keys_.size() && keys.size() < kRowsPerRead; ++p) {
        if (reached_[p] != kUnread) continue;
        keys.push_back(keys_[p]);
        places.push_back(p);
    }
    std::vector<char> found(keys.size());
    // The rows read stay read when the read fails part-way; the others are
    // read at the next try.
    readKeys(keys, [&](size_t i, const Statement& st, int from) {
        keep(st, from, places[i]);
        reached_[places[i]] = kRead;
        found[i] = 1;
    });
    for (size_t i = 0; i < keys.size(); ++i)
        if (!found[i]) reached_[places[i]] = kGone;
}

void Recordset::keep(const Statement& st, int from, size_t position) const {
    if (static_cast<int>(position) == unpackedAt_) unpackedAt_ = -1;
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
    reachRow(pos_);
    return reached_[static_cast<size_t>(pos_)] == kRead;
}

void Recordset::ensureCached() const {
    const qint64 k = key();
    if (k == 0 || cachedKey_ == k) return;
    if (readAhead_ > 1) {
        auto slot = static_cast<size_t>(pos_ - aheadFrom_);
        if (pos_ < aheadFrom_ || slot >= aheadKeys_.size() || aheadKeys_[slot] != k) {
            readAheadFrom(pos_);
            slot = 0;
        }
        // Handed out: a walk back reads the row afresh.
        aheadKeys_[slot] = 0;
        current_ = aheadFound_[slot] ? aheadValues_.data() + slot * static_cast<size_t>(names_.size())
                                     : nullptr;
        currentSlot_ = static_cast<int>(slot);
        cachedKey_ = k;
        return;
    }
    dropAhead();
    cachedKey_ = 0;
    current_ = nullptr;
    readAt(rowStatement(), pos_, cached_);
    current_ = cached_.empty() ? nullptr : cached_.data();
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
    return current_ != nullptr;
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
    reach(pos_);
    if (pos_ < static_cast<int>(keys_.size())) ++pos_;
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
    readRest();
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
    // Most callers spell a field as the table does: found without making
    // the lower-case name.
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
        return current_ ? current_[column] : QVariant();
    }
    if (storage_ == RecordsetMode::RowsAsReached)
        return held() ? unpack(packed_[static_cast<size_t>(pos_)], column) : QVariant();
    return rows_[static_cast<size_t>(pos_)][static_cast<size_t>(column)];
}

const QVariant& Recordset::valueOf(int column) const {
    static const QVariant none;
    if (column < 0 || column >= names_.size())
        throw DbError(QStringLiteral("There is no field %1 in '%2'.").arg(column).arg(table_));
    if (eof() || bof()) return none;
    if (storage_ == RecordsetMode::Keyset) {
        ensureCached();
        return current_ ? current_[column] : none;
    }
    if (storage_ == RecordsetMode::RowsAsReached) {
        if (!held()) return none;
        if (unpackedAt_ != pos_) {
            const std::string& block = packed_[static_cast<size_t>(pos_)];
            unpacked_.resize(static_cast<size_t>(names_.size()));
            for (int c = 0; c < names_.size(); ++c)
                unpacked_[static_cast<size_t>(c)] = unpack(block, c);
            unpackedAt_ = pos_;
        }
        return unpacked_[static_cast<size_t>(column)];
    }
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
        return current_ ? current_[col] : QVariant();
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
        // The new row joins at the end, which lies past the keys not read
        // yet; read after it, they would hold it twice.
        readRest();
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
        if (identityColumn_ >= 0) identities_.push_back(0);
        if (storage_ == RecordsetMode::Rows) rows_.emplace_back(static_cast<size_t>(names_.size()));
        if (storage_ == RecordsetMode::RowsAsReached) {
            packed_.emplace_back();
            reached_.push_back(kUnread);
        }
        pos_ = recordCount() - 1;
        mode_ = Mode::None;
        pending_.clear();
        refreshIdentity(pos_);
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
    // moved away from: one of the keys read.
    for (int i = 0; i < static_cast<int>(keys_.size()); ++i) {
        if (keys_[static_cast<size_t>(i)] != editKey_) continue;
        // An edit of the identity itself keeps the row this recordset's own.
        refreshIdentity(i);
        loadRow(i);
    }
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
    keys_.erase(static_cast<size_t>(pos_));
    if (identityColumn_ >= 0) identities_.erase(static_cast<size_t>(pos_));
    if (storage_ == RecordsetMode::Rows) rows_.erase(rows_.begin() + pos_);
    if (storage_ == RecordsetMode::RowsAsReached) {
        packed_.erase(packed_.begin() + pos_);
        reached_.erase(reached_.begin() + pos_);
    }
    unpackedAt_ = -1;
    dropCache();
    mode_ = Mode::None;
    pending_.clear();
}

} // namespace bv::platform
