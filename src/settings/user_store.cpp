/*
 * Loads the first row of the Users table in Constant.mdb, checks typed passwords against it, and
 * saves edited user names and passwords back to it. That row holds kUserRows name and password
 * fields side by side; they are cached as two lists indexed from 0 for rows numbered from 1. The
 * constructor fixes the row's ID, and every later read and UPDATE targets it. Password hashes use
 * one salt for the whole file, stored base64-encoded in the PasswordSalt table, made at first need
 * and cached in salt_. A successful match moves that row's hash onto the shared salt, and a save
 * changes the cached lists only after its transaction commits.
 */
#include "settings/user_store.h"

#include "data/data_files.h"
#include "data/schema.h"
#include "platform/db.h"
#include "platform/password_hash.h"
#include "settings/conventions.h"

#include <map>

namespace bv::settings {

using platform::DbError;

namespace {

const QString kFile = QStringLiteral("Constant.mdb");
const QString kSaltTable = QStringLiteral("PasswordSalt");

QString nameField(int row) {
    return QStringLiteral("Name%1").arg(row);
}
QString passwordField(int row) {
    return QStringLiteral("PW%1").arg(row);
}

// Asks SQLite's catalogue, so a file made before the PasswordSalt table existed answers false
// instead of failing a query.
bool hasSaltTable(platform::Database& db) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                                    "name = ?"),
                     {kSaltTable})
               .toInt() > 0;
}

// The salt as its field holds it (base64), when it is one.
std::optional<QByteArray> saltOf(const QVariant& field) {
    // Strict decoding: a non-base64 character, or a decoded length other than kSharedSaltBytes,
    // makes the field no salt, so a damaged value is treated like a missing one.
    const auto decoded = QByteArray::fromBase64Encoding(field.toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != platform::kSharedSaltBytes) return std::nullopt;
    return decoded.decoded;
}

DbError unreadable(const QString& why) {
    return DbError(QStringLiteral("The user names and passwords (table Users of %1) cannot be "
                                  "read: %2")
                       .arg(kFile, why));
}

} // namespace

UserStore::UserStore() {
    try {
        db_ = data::openLocalFile(kFile);
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("The settings file %1 in the working folder cannot be "
                                     "opened: %2")
                          .arg(kFile, e.message()));
    }
    QStringList columns;
    std::vector<platform::Row> rows;
    // Only the row with the lowest ID is read, and the column names come back with it so fields
    // can be found by name.
    try {
        rows = db_->query(QStringLiteral("SELECT * FROM Users ORDER BY ID LIMIT 1"), {}, &columns);
    } catch (const DbError& e) {
        throw unreadable(e.message());
    }
    if (rows.empty()) throw unreadable(QStringLiteral("the table has no row."));
    // Column names are matched case-insensitively; a field the row lacks throws from the lambda
    // below, so construction fails as a whole.
    std::map<QString, size_t> at;
    for (int i = 0; i < columns.size(); ++i)
        at[columns[i].toLower()] = static_cast<size_t>(i);
    const platform::Row& row = rows.front();
    auto field = [&](const QString& name) {
        auto it = at.find(name.toLower());
        if (it == at.end()) throw unreadable(QStringLiteral("it has no field %1.").arg(name));
        return row[it->second].toString();
    };
    // Without an ID column, the value of the first column serves as the row key.
    rowKey_ = row[at.count(QStringLiteral("id")) ? at[QStringLiteral("id")] : 0].toLongLong();
    for (int k = 1; k <= kUserRows; ++k) {
        names_ << field(nameField(k));
        hashes_ << field(passwordField(k));
    }
}

UserStore::~UserStore() = default;

// Rows are numbered from 1; row 0 or one past kUserRows yields an empty name instead of an
// out-of-range access.
QString UserStore::name(int row) const {
    return row >= 1 && row <= kUserRows ? names_[row - 1] : QString();
}

QStringList UserStore::names() const {
    return names_;
}

bool UserStore::hasPassword(int row) const {
    return row >= 1 && row <= kUserRows && !hashes_[row - 1].isEmpty();
}

void UserStore::readPasswords() {
    QStringList fields;
    for (int k = 1; k <= kUserRows; ++k)
        fields << platform::quoteIdentifier(passwordField(k));
    try {
        const auto rows = db_->query(
            QStringLiteral("SELECT %1 FROM Users WHERE ID = ?").arg(fields.join(u", ")), {rowKey_});
        // Anything but exactly one row, such as a row deleted since construction, keeps the hashes
        // read before.
        if (rows.size() != 1) return;
        for (int k = 0; k < kUserRows; ++k)
            hashes_[k] = rows.front()[static_cast<size_t>(k)].toString();
    } catch (const DbError&) {
        // Another program holds the file: what was read last still answers.
    }
}

// Rereads the hashes first, so a password changed by another program since construction is
// honoured. The result is the 1-based row of the first match, or 0 when the returned index is
// negative. Only a match triggers the move onto the shared salt, and failures of that move never
// undo the log-in.
int UserStore::matchPassword(const QString& typed) {
    readPasswords();
    const int row = platform::firstMatchingPassword(typed, hashes_) + 1;
    if (row > 0) moveOntoSharedSalt(row, typed);
    return row;
}

std::optional<QByteArray> UserStore::storedSalt() {
    // A missing or unusable salt is not cached, so each call looks again until one is stored.
    if (!salt_ && hasSaltTable(*db_)) {
        const auto rows =
            db_->query(QStringLiteral("SELECT Salt FROM PasswordSalt ORDER BY ID LIMIT 1"));
        if (!rows.empty()) salt_ = saltOf(rows.front()[0]);
    }
    return salt_;
}

const QByteArray& UserStore::sharedSalt() {
    if (storedSalt()) return *salt_;
    // The check and the making in one transaction: two programs making the
    // first salt at once keep the same one.
    platform::Transaction tx(*db_);
    // The table is ours, so a file made before it gets it, as the layout
    // has it, at its first use.
    if (!hasSaltTable(*db_))
        db_->execScript(data::createTableStatement(*data::findTable(kFile, kSaltTable)));
    const auto rows =
        db_->query(QStringLiteral("SELECT ID, Salt FROM PasswordSalt ORDER BY ID LIMIT 1"));
    // A first row whose Salt does not decode is overwritten in place rather than given a second
    // row, so ORDER BY ID LIMIT 1 keeps finding the salt in use.
    std::optional<QByteArray> salt = rows.empty() ? std::nullopt : saltOf(rows.front()[1]);
    if (!salt) {
        salt = platform::newSharedSalt();
        if (!salt)
            throw DbError(QStringLiteral("The passwords could not be made safe for storing: "
                                         "the hashing library cannot be used."));
        const QString text = QString::fromLatin1(salt->toBase64());
        if (rows.empty())
            db_->exec(QStringLiteral("INSERT INTO PasswordSalt (Salt) VALUES (?)"), {text});
        else
            db_->exec(QStringLiteral("UPDATE PasswordSalt SET Salt = ? WHERE ID = ?"),
                      {text, rows.front()[0]});
    }
    tx.commit();
    salt_ = salt;
    return *salt_;
}

void UserStore::moveOntoSharedSalt(int row, const QString& typed) {
    // Copied, because hashes_ for this row is replaced once the UPDATE succeeds.
    const QString held = hashes_[row - 1];
    try {
        const std::optional<QByteArray> stored = storedSalt();
        // Already on the file's salt: nothing to write, and the writable check is skipped.
        if (stored && platform::madeWithSalt(held, *stored)) return;
        // A file write-protected since it was opened would still take the
        // write on this connection; the log-in does not ask it to.
        platform::requireWritable(db_->path());
        const QByteArray& salt = sharedSalt();
        // sharedSalt may have read a salt another program stored meanwhile, and held may already
        // use it.
        if (platform::madeWithSalt(held, salt)) return;
        const std::optional<QString> hash = platform::hashOperatorPassword(typed, salt);
        if (!hash || hash->isEmpty()) return;
        // Only over the text the match was made with: a password set since
        // (in another program) stays as it was written.
        const QString field = platform::quoteIdentifier(passwordField(row));
        // The AND clause makes the UPDATE touch nothing if the field no longer holds held; only
        // exactly one changed row updates the cache.
        if (db_->exec(QStringLiteral("UPDATE Users SET %1 = ? WHERE ID = ? AND %1 = ? COLLATE "
                                     "BINARY")
                          .arg(field),
                      {*hash, rowKey_, held}) == 1)
            hashes_[row - 1] = *hash;
    } catch (const DbError&) {
        // A write-protected or busy file: the log-in stands, and the row
        // stays on its own salt until a later one.
    }
}

void UserStore::save(const QStringList& names,
                     const std::array<PasswordChange, kUserRows>& passwords) {
    // Every text is checked before anything is hashed or written.
    for (int k = 1; k <= kUserRows; ++k) {
        // A names list shorter than kUserRows leaves the remaining names empty, as the second loop
        // does too.
        const QString& n = k <= names.size() ? names[k - 1] : QString();
        if (settings::exceedsLength(n, kUserTextLimit))
            throw DbError(platform::tooLongMessage(kUserTextLimit), nameField(k), kUserTextLimit);
        const PasswordChange& p = passwords[static_cast<size_t>(k - 1)];
        if (p.kind == PasswordChange::Set && settings::exceedsLength(p.typed, kUserTextLimit))
            throw DbError(platform::tooLongMessage(kUserTextLimit), passwordField(k),
                          kUserTextLimit);
    }

    // The shared salt is fetched, and possibly created (a write), only when some non-empty
    // password is set; removals and name changes need none.
    bool setting = false;
    for (const PasswordChange& p : passwords)
        setting = setting || (p.kind == PasswordChange::Set && !p.typed.isEmpty());
    const QByteArray salt = setting ? sharedSalt() : QByteArray();

    std::map<QString, QString> changes; // field -> new stored text
    QStringList newNames = names_;
    QStringList newHashes = hashes_;
    for (int k = 1; k <= kUserRows; ++k) {
        const QString n = k <= names.size() ? names[k - 1] : QString();
        if (n != names_[k - 1]) {
            changes[nameField(k)] = n;
            newNames[k - 1] = n;
        }
        const PasswordChange& p = passwords[static_cast<size_t>(k - 1)];
        QString stored = hashes_[k - 1];
        // A Set with empty text clears the password like Remove; any other kind keeps the stored
        // hash.
        if (p.kind == PasswordChange::Remove ||
            (p.kind == PasswordChange::Set && p.typed.isEmpty()))
            stored.clear();
        else if (p.kind == PasswordChange::Set) {
            const std::optional<QString> hash = platform::hashOperatorPassword(p.typed, salt);
            if (!hash)
                throw DbError(QStringLiteral("The password of user %1 could not be made safe "
                                             "for storing (out of memory?). Nothing was saved.")
                                  .arg(k));
            stored = *hash;
        }
        // Only values that differ from the cache are collected, so an unchanged save returns below
        // without opening a transaction.
        if (stored != hashes_[k - 1]) {
            changes[passwordField(k)] = stored;
            newHashes[k - 1] = stored;
        }
    }
    if (changes.empty()) return;

    platform::Transaction tx(*db_);
    for (const auto& [fieldName, value] : changes) {
        // Field names come from the fixed pattern above, never from input.
        const int n = db_->exec(QStringLiteral("UPDATE Users SET %1 = ? WHERE ID = ?")
                                    .arg(platform::quoteIdentifier(fieldName)),
                                {value, rowKey_});
        // Zero rows updated means the row with rowKey_ is gone; the throw leaves before commit()
        // and before the cached lists are replaced.
        if (n != 1)
            throw DbError(QStringLiteral("The user names and passwords (table Users of %1) are "
                                         "missing: the table has no row.")
                              .arg(kFile));
    }
    tx.commit();
    // The cache follows the file only after the commit succeeded.
    names_ = newNames;
    hashes_ = newHashes;
}

} // namespace bv::settings
