#include "platform/recordset.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <unordered_set>

namespace bv::platform {

namespace {

std::uint32_t identityOf(qint64 value) {
    return static_cast<std::uint32_t>(value);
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
    names_ = db_->columns(table_);
    if (names_.isEmpty()) throw DbError(QStringLiteral("There is no table '%1'.").arg(table_));
    for (int i = 0; i < names_.size(); ++i) {
        index_.insert(names_[i].toLower(), i);
        exact_.insert(names_[i], i);
    }
    if (!identity_.isEmpty()) identityColumn_ = columnIndex(identity_);
    requery();
}

QString Recordset::selectSql() const {
    QString head = QStringLiteral("SELECT rowid, * FROM ");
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
    // holds the keys alone. The rows in hand stay until the query has run
    // to its end, so a query that fails part-way leaves them as they were.
    const bool keysOnly = storage_ == RecordsetMode::Keyset;
    const bool identities = keysOnly && identityColumn_ >= 0;
    KeyList keys;
    BlockVector<std::uint32_t> ids;
    std::vector<Row> rows;
    if (keyReader_ && keysOnly && !identities) {
        if (auto read = keyReader_()) {
            keys_ = KeyList(*read);
            rows_.clear();
            dropCache();
            pos_ = 0;
            mode_ = Mode::None;
            pending_.clear();
            return;
        }
    }
    Statement& st = db_->prepare(selectSql());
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
    keys_ = std::move(keys);
    identities_ = std::move(ids);
    rows_ = std::move(rows);
    dropCache();
    pos_ = 0;
    mode_ = Mode::None;
    pending_.clear();
}

void Recordset::reselect(QString where, Params params, QString orderBy, KeyReader keys) {
    std::swap(where_, where);
    std::swap(params_, params);
    std::swap(orderBy_, orderBy);
    std::swap(keyReader_, keys);
    try {
        requery();
    } catch (...) {
        where_ = std::move(where);
        params_ = std::move(params);
        orderBy_ = std::move(orderBy);
        keyReader_ = std::move(keys);
        throw;
    }
}

void Recordset::loadRow(int position) {
    if (position < 0 || position >= recordCount()) return;
    if (storage_ == RecordsetMode::Keyset) {
        // Rows read ahead before an edit would show what it replaced.
        dropAhead();
        if (keys_[static_cast<size_t>(position)] == cachedKey_) cachedKey_ = 0;
        return;
    }
    const auto rows = db_->query(QStringLiteral("SELECT * FROM ") + quoteIdentifier(table_) +
                                     QStringLiteral(" WHERE rowid = ?"),
                                 {keys_[static_cast<size_t>(position)]});
    if (rows.empty()) throw DbError(QStringLiteral("The record was deleted by another user."));
    rows_[static_cast<size_t>(position)] = rows.front();
}

QString Recordset::readSql() const {
    return QStringLiteral("SELECT * FROM ") + quoteIdentifier(table_) +
           QStringLiteral(" WHERE rowid = ?");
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

void Recordset::readAheadFrom(int position) const {
    // The rows of the batch before, one of them current, are written over.
    aheadKeys_.clear();
    currentSlot_ = -1;
    current_ = nullptr;
    cachedKey_ = 0;
    const int end = std::min(recordCount(), position + readAhead_);
    const auto first = static_cast<size_t>(position);
    const size_t count = static_cast<size_t>(end - position);
    const auto n = static_cast<size_t>(names_.size());
    aheadKeys_.resize(count);
    for (size_t i = 0; i < count; ++i)
        aheadKeys_[i] = keys_[first + i];
    aheadFound_.assign(count, 0);
    aheadValues_.resize(count * n);
    aheadFrom_ = position;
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
    try {
        ReadTransaction read(*db_);
        if (!batch) {
            Statement& st = db_->prepare(readSql());
            Row row;
            for (size_t i = 0; i < count; ++i) {
                readAt(st, position + static_cast<int>(i), row);
                if (row.empty()) continue;
                std::move(row.begin(), row.end(), aheadValues_.begin() + static_cast<qsizetype>(i * n));
                aheadFound_[i] = 1;
            }
            return;
        }
        std::string list;
        list.reserve(count * 21 + 2);
        list += '[';
        for (size_t i = 0; i < count; ++i) {
            char digits[24];
            const auto done = std::to_chars(digits, digits + sizeof digits, aheadKeys_[i]);
            if (i > 0) list += ',';
            list.append(digits, done.ptr);
        }
        list += ']';
        Statement& st = *batch;
        st.bindUtf8(QByteArrayView(list.data(), static_cast<qsizetype>(list.size())));
        ConnectionLock calls(*db_);
        try {
            repeated_.resize(n);
            while (st.step()) {
                const qint64 at = st.integer(0);
                if (at < 0 || static_cast<size_t>(at) >= count) continue;
                const auto i = static_cast<size_t>(at);
                // Another row in the place of the one selected is no row of
                // this recordset.
                if (identityColumn_ >= 0 &&
                    identityOf(st.integer(identityColumn_ + 1)) != identities_[first + i])
                    continue;
                QVariant* row = aheadValues_.data() + i * n;
                for (size_t c = 0; c < n; ++c)
                    row[c] = st.column(static_cast<int>(c) + 1, repeated_[c]);
                aheadFound_[i] = 1;
            }
        } catch (...) {
            st.reset();
            throw;
        }
        st.reset();
    } catch (...) {
        aheadKeys_.clear();
        throw;
    }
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
    readAt(db_->prepare(readSql()), pos_, cached_);
    current_ = cached_.empty() ? nullptr : cached_.data();
    cachedKey_ = k;
}

void Recordset::refreshCurrent() {
    if (eof() || bof()) return;
    if (storage_ == RecordsetMode::Keyset) {
        dropCache();
        ensureCached();
        return;
    }
    loadRow(pos_);
}

bool Recordset::hasCurrent() const {
    if (eof() || bof()) return false;
    if (storage_ == RecordsetMode::Rows) return true;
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
        if (identityColumn_ >= 0) identities_.push_back(0);
        if (storage_ == RecordsetMode::Rows) rows_.emplace_back(static_cast<size_t>(names_.size()));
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
    // moved away from.
    for (int i = 0; i < recordCount(); ++i) {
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
    dropCache();
    mode_ = Mode::None;
    pending_.clear();
}

} // namespace bv::platform
