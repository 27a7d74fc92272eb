#include "settings/user_store.h"

#include "data/data_files.h"
#include "platform/db.h"
#include "platform/password_hash.h"
#include "settings/conventions.h"

#include <map>

namespace bv::settings {

using platform::DbError;

namespace {

const QString kFile = QStringLiteral("Constant.mdb");

QString nameField(int row) {
    return QStringLiteral("Name%1").arg(row);
}
QString passwordField(int row) {
    return QStringLiteral("PW%1").arg(row);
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
    try {
        rows = db_->query(QStringLiteral("SELECT * FROM Users ORDER BY ID LIMIT 1"), {}, &columns);
    } catch (const DbError& e) {
        throw unreadable(e.message());
    }
    if (rows.empty()) throw unreadable(QStringLiteral("the table has no row."));
    std::map<QString, size_t> at;
    for (int i = 0; i < columns.size(); ++i)
        at[columns[i].toLower()] = static_cast<size_t>(i);
    const platform::Row& row = rows.front();
    auto field = [&](const QString& name) {
        auto it = at.find(name.toLower());
        if (it == at.end()) throw unreadable(QStringLiteral("it has no field %1.").arg(name));
        return row[it->second].toString();
    };
    rowKey_ = row[at.count(QStringLiteral("id")) ? at[QStringLiteral("id")] : 0].toLongLong();
    for (int k = 1; k <= kUserRows; ++k) {
        names_ << field(nameField(k));
        hashes_ << field(passwordField(k));
    }
}

UserStore::~UserStore() = default;

QString UserStore::name(int row) const {
    return row >= 1 && row <= kUserRows ? names_[row - 1] : QString();
}

QStringList UserStore::names() const {
    return names_;
}

bool UserStore::hasPassword(int row) const {
    return row >= 1 && row <= kUserRows && !hashes_[row - 1].isEmpty();
}

int UserStore::matchPassword(const QString& typed) const {
    return platform::firstMatchingPassword(typed, hashes_) + 1;
}

void UserStore::save(const QStringList& names,
                     const std::array<PasswordChange, kUserRows>& passwords) {
    // Every text is checked before anything is hashed or written.
    for (int k = 1; k <= kUserRows; ++k) {
        const QString& n = k <= names.size() ? names[k - 1] : QString();
        if (settings::exceedsLength(n, kUserTextLimit))
            throw DbError(platform::tooLongMessage(kUserTextLimit), nameField(k), kUserTextLimit);
        const PasswordChange& p = passwords[static_cast<size_t>(k - 1)];
        if (p.kind == PasswordChange::Set && settings::exceedsLength(p.typed, kUserTextLimit))
            throw DbError(platform::tooLongMessage(kUserTextLimit), passwordField(k),
                          kUserTextLimit);
    }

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
        if (p.kind == PasswordChange::Remove ||
            (p.kind == PasswordChange::Set && p.typed.isEmpty()))
            stored.clear();
        else if (p.kind == PasswordChange::Set) {
            const std::optional<QString> hash =
                platform::hashPassword(p.typed, platform::HashCost::Operator);
            if (!hash)
                throw DbError(QStringLiteral("The password of user %1 could not be made safe "
                                             "for storing (out of memory?). Nothing was saved.")
                                  .arg(k));
            stored = *hash;
        }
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
        if (n != 1)
            throw DbError(QStringLiteral("The user names and passwords (table Users of %1) are "
                                         "missing: the table has no row.")
                              .arg(kFile));
    }
    tx.commit();
    names_ = newNames;
    hashes_ = newHashes;
}

} // namespace bv::settings
