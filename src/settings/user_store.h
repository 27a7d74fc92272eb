// The till's operators: the twenty user names and passwords of the single
// row of Users in Constant.mdb (always the working folder's own file).
//
// Passwords are never held or stored as typed: the record keeps an Argon2id
// hash per row, and an empty field means the row has no password. The user
// window shows none of them back; it passes on only what the owner typed anew.
//
// The rows' hashes share one salt, the folder's own (random, made with the
// first password stored, kept in the table PasswordSalt of Constant.mdb), so
// that a log-in works out one hash of the typed text and finds its row among
// all twenty by comparing: one hash whichever row answers, and one when none
// does. A row hashed on a salt of its own (stored before the folder had its
// salt, or by another program) is checked on its own, and moves onto the
// folder's salt at its next log-in or when its password is next set.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

namespace bv::platform {
class Database;
}

namespace bv::settings {

inline constexpr int kUserRows = 20;
// What a name box or a password box takes, in characters.
inline constexpr int kUserTextLimit = 20;

// What the owner asked for one row's password.
struct PasswordChange {
    enum Kind { Keep, Remove, Set } kind = Keep;
    QString typed; // Set only

    static PasswordChange keep() { return {}; }
    static PasswordChange remove() { return {Remove, {}}; }
    static PasswordChange set(const QString& typed) { return {Set, typed}; }
};

class UserStore {
public:
    // Reads the users record. Throws DbError with a message naming the file
    // when it cannot be opened or read.
    UserStore();
    ~UserStore();
    UserStore(const UserStore&) = delete;
    UserStore& operator=(const UserStore&) = delete;

    // Row k (1..20): its name as stored ("" when unset), and whether it has a
    // password.
    QString name(int row) const;
    QStringList names() const;
    bool hasPassword(int row) const;

    // The first row from 1 to 20 whose password is exactly `typed` (letter
    // case counts), or 0. An empty text matches no row, and a row without a
    // password is never matched. The passwords are read afresh from the
    // record (what this store last read when that fails). A matched row
    // still on a salt of its own is hashed again on the folder's salt, when
    // the file can be written; the match stands either way.
    int matchPassword(const QString& typed);

    // Stores the names and the password changes: only the fields that differ
    // from the record as last read or written, each by its own UPDATE, all
    // in one transaction, so nothing is half-written. A password to set is
    // hashed here, on the folder's salt (made first when the folder has
    // none); an empty Set is a Remove. Throws DbError, with
    // tooLong() for a text over 20 characters, before anything is written.
    void save(const QStringList& names, const std::array<PasswordChange, kUserRows>& passwords);

private:
    // The folder's salt as stored, when there is one. Throws DbError.
    std::optional<QByteArray> storedSalt();
    // The folder's salt; made, with its table in a file from before it,
    // when there is none. Throws DbError.
    const QByteArray& sharedSalt();
    void readPasswords();
    void moveOntoSharedSalt(int row, const QString& typed);

    std::shared_ptr<platform::Database> db_;
    qint64 rowKey_ = 0;
    QStringList names_;
    QStringList hashes_;
    std::optional<QByteArray> salt_;
};

} // namespace bv::settings
