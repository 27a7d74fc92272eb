// Password hashing for the administrator password and the other stored
// passwords: Argon2id through libsodium, so a copy of the settings file does
// not give the passwords away. The stored text is the self-describing
// "$argon2id$..." string, salt included.
//
// An empty stored text means "no password": only an empty entry matches it.
#pragma once

#include <QString>

#include <QStringList>

#include <optional>

namespace bv::platform {

// How costly a hash is to work out, and so to guess at.
enum class HashCost {
    // A single password checked now and then (the administrator's): the
    // library's interactive limits, 64 MiB.
    Administrator,
    // The operators' passwords: a log-in checks all twenty rows, at the
    // counter, so each costs less (12 MiB, three passes) and the rows are
    // checked side by side.
    Operator,
};

// The stored form of `clear`. An empty clear text gives the empty text (no
// password). nullopt when the library cannot hash (out of memory, library
// unusable): the caller must not store anything then.
std::optional<QString> hashPassword(const QString& clear, HashCost cost = HashCost::Administrator);

// Whether `clear` matches `stored` (constant-time for a hash). An empty
// `stored` matches only an empty `clear`; a stored text that is not a hash
// matches nothing.
bool verifyPassword(const QString& clear, const QString& stored);

// The index of the first of `stored` that `clear` matches, or -1. An empty
// `clear` matches nothing, nor does an empty stored text (no password). The
// hashes are checked on several threads at once; the answer is the same as
// checking them one by one from the first.
int firstMatchingPassword(const QString& clear, const QStringList& stored);

} // namespace bv::platform
