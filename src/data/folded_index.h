// Finds and orders by the program's case-folding comparison
// (platform/text_compare.h) that the engine's NOCASE indexes serve. NOCASE
// folds A to Z alone, so it agrees with the case-folding comparison exactly
// on text in ASCII alone; what lies beyond ASCII is found through short
// ranges of the same index, or checked row by row.
#pragma once

#include "platform/db.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace bv::data {

bool isAscii(QStringView text);

// A condition with its values, for a WHERE.
struct Condition {
    QString where;
    platform::Params params;
};

// The rows whose `field` equals `value` (a text in ASCII alone) as the
// case-folding comparison tells, as conditions the field's NOCASE index
// serves. The first is the NOCASE equality: a stored text in ASCII alone
// equals the value exactly when it does so for A to Z. A stored text with
// other characters can equal it only through a character that folds into
// ASCII (the Kelvin sign folds to "k", the long s to "s"), first met after
// an ASCII beginning equal to the value's: each such beginning and
// character is one of the short ranges after it, whose few rows are compared
// in full.
std::vector<Condition> foldedEqualParts(const QString& field, const QString& value);
// Those parts as one condition on `table`'s rows: "rowid IN (... UNION ALL
// ...)", or the first alone when there is no other.
Condition foldedEqualCondition(const QString& table, const QString& field, const QString& value);
// The same from the parts already made.
Condition foldedEqualCondition(const QString& table, std::vector<Condition> parts);

// Whether an index of `table` (not a partial one) begins with `fields`, each
// under the engine's NOCASE folding.
bool hasNoCaseIndex(platform::Database& db, const QString& table, const QStringList& fields);

// Reads `st` (bound, not yet stepped): a row key, then `columns` texts, in
// the order of their NOCASE index. It gives the keys when every row comes
// after the one before it by the case-folding comparison of those texts in
// turn (NULL before every text), rows equal in all of them by their keys: then the walk is exactly
// the order of "ORDER BY t1 COLLATE CASEFOLD, ..., rowid". Nothing as soon
// as a row does not. The statement is reset either way.
std::optional<std::vector<qint64>> keysInFoldedOrder(platform::Statement& st, int columns);

} // namespace bv::data
