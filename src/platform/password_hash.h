// Password hashing for the administrator password and the other stored
// passwords: Argon2id through libsodium, so a copy of the settings file does
// not give the passwords away. The stored text is the self-describing
// "$argon2id$..." string, salt included.
//
// An empty stored text means "no password": only an empty entry matches it.
#pragma once

#include <QString>

#include <optional>

namespace bv::platform {

// The stored form of `clear`. An empty clear text gives the empty text (no
// password). nullopt when the library cannot hash (out of memory, library
// unusable): the caller must not store anything then.
std::optional<QString> hashPassword(const QString& clear);

// Whether `clear` matches `stored` (constant-time for a hash). An empty
// `stored` matches only an empty `clear`; a stored text that is not a hash
// matches nothing.
bool verifyPassword(const QString& clear, const QString& stored);

} // namespace bv::platform
