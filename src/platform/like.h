// The old engine's Like patterns: "*" any run of characters, "?" one
// character, "#" one digit, "[abc]" / "[a-z]" / "[!abc]" one character of (or
// not of) a set. Everything else, "%" and "_" included, stands for itself.
// Letters compare ignoring case, as the old engine's text compares did.
#pragma once

#include "platform/db.h"

#include <QString>

namespace bv::platform {

bool likeMatch(const QString& pattern, const QString& text);

// A condition for "`column` LIKE pattern" on `table` whose rows an index of
// the engine's NOCASE folding on the column can find, for SQL text of the
// program's own (`table` and `column` come from fixed lists):
//
//   - a pattern without wildcards: the texts equal to it in NOCASE;
//   - a pattern that begins with text before its first wildcard ("C1*"):
//     the texts that begin with that text in NOCASE;
//
// and beside either, one short range per character that folds into ASCII
// under the case folding of likeMatch (the Kelvin sign, the long s) and may
// stand at a place of that text, so that no text the pattern matches is left
// out. The LIKE itself still decides each of those rows. A pattern that
// begins with a wildcard or with a character beyond ASCII gives the LIKE
// alone, which reads every row.
//
// `indexed` says whether the column has such an index; without one the
// LIKE alone is given.
struct LikeCondition {
    QString sql;
    Params params;
};
LikeCondition likeCondition(const QString& table, const QString& column, const QString& pattern,
                            bool indexed = true);

// Whether an index of `table` on `column` as its first field compares in
// the engine's NOCASE folding (declared so or inheriting it from the
// column).
bool hasNoCaseIndex(Database& db, const QString& table, const QString& column);

} // namespace bv::platform
