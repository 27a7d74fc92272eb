// Password hashing for the administrator password and the other stored
// passwords: Argon2id through libsodium, so a copy of the settings file does
// not give the passwords away. The stored text is the self-describing
// "$argon2id$..." string, salt included.
//
// An empty stored text means "no password": only an empty entry matches it.
#pragma once

#include <QByteArray>
#include <QString>

#include <QStringList>

#include <cstdint>
#include <optional>

namespace bv::platform {

// How costly a hash is to work out, and so to guess at.
enum class HashCost {
    // A single password checked now and then (the administrator's): the
    // library's interactive limits, 64 MiB.
    Administrator,
    // The operators' passwords, checked at the counter after every sale:
    // 12 MiB, three passes.
    Operator,
};

// The stored form of `clear`, with a salt of its own. An empty clear text
// gives the empty text (no password). nullopt when the library cannot hash
// (out of memory, library unusable): the caller must not store anything then.
std::optional<QString> hashPassword(const QString& clear, HashCost cost = HashCost::Administrator);

// The bytes of a salt that several operators' hashes share.
inline constexpr int kSharedSaltBytes = 16;

// A new random salt of kSharedSaltBytes; nullopt when the library cannot be
// used.
std::optional<QByteArray> newSharedSalt();

// The operators' hash of `clear` made with `salt` (kSharedSaltBytes bytes),
// in the same self-describing form as hashPassword's, which any Argon2id
// check reads. Hashes made with one salt are settled together by
// firstMatchingPassword: one working-out of the typed text for all of them.
// An empty clear text gives the empty text; nullopt when the library cannot
// hash or `salt` is not of that size.
std::optional<QString> hashOperatorPassword(const QString& clear, const QByteArray& salt);

// Whether `stored` is an operators' hash made with `salt` at the operators'
// cost, as hashOperatorPassword makes it.
bool madeWithSalt(const QString& stored, const QByteArray& salt);

// Whether `clear` matches `stored` (constant-time for a hash). An empty
// `stored` matches only an empty `clear`; a stored text that is not a hash
// matches nothing.
bool verifyPassword(const QString& clear, const QString& stored);

// The index of the first of `stored` that `clear` matches, or -1. An empty
// `clear` matches nothing, nor does an empty stored text (no password).
// Hashes that share their salt and cost are settled by one working-out of
// `clear`; the others each by their own, several at once on as many
// threads. The answer is the same as checking them one by one from the
// first.
int firstMatchingPassword(const QString& clear, const QStringList& stored);

// How many Argon2id workings-out this process has made (hashes made and
// checked): what a log-in costs, counted rather than timed.
std::uint64_t passwordHashesWorkedOut();

} // namespace bv::platform
