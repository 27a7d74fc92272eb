// Finds and orders by the program's case-folding comparison
// (platform/text_compare.h) that the engine's NOCASE indexes serve. NOCASE
// folds A to Z alone, so it agrees with the case-folding comparison exactly
// on text in ASCII alone; what lies beyond ASCII is found through short
// ranges of the same index, or checked row by row.
#pragma once

#include "platform/db.h"
#include "platform/key_list.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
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

// A row of such a walk: its key and its texts as UTF-8, NULL kept apart from
// the empty text.
struct FoldedRow {
    struct Text {
        bool null = true;
        std::string bytes;
        bool operator==(const Text&) const = default;
    };
    qint64 key = 0;
    std::vector<Text> texts;
};

// The keys of a whole table in the order of "ORDER BY c1 COLLATE CASEFOLD,
// ..., rowid" over `columns`, which a NOCASE index holds in turn, read in
// pieces: each piece walks the index on from where the last one ended,
// checked as keysInFoldedOrder checks, and ends only where the index tells
// that no later row comes before its last one by the case-folding
// comparison (else the walk goes on to the table's end). A piece is one
// read of the file; between two, other tills may change it: a piece holds
// the rows that come after the one before as the file is then, none of the
// keys given before. Not for use by two threads at once.
class FoldedKeys {
public:
    FoldedKeys(std::shared_ptr<platform::Database> db, QString table, QStringList columns);

    // The next keys: at least `wanted` of them where as many are left (all
    // of them for SIZE_MAX), `done` set once none are left. `given` holds
    // the keys given so far (those not deleted since). Nothing on the first
    // call when the index's order is not that order (the sorting statement
    // must place every row then); past a later row out of place, the rest
    // comes from the sorting statement. Throws DbError, nothing given then.
    std::optional<std::vector<qint64>> next(size_t wanted, const platform::KeyList& given,
                                            bool& done);
    // The number of rows, when the file holds what it held at the first
    // piece (so that the pieces read and to come hold every row once);
    // nothing when it may not. Throws DbError.
    std::optional<int> count();

private:
    platform::Statement& walkOnFrom(const FoldedRow& last);

    std::shared_ptr<platform::Database> db_;
    QString table_;
    QStringList columns_;
    bool started_ = false;
    FoldedRow last_;
    platform::Database::Moment at_;
    // Once the file changed after the first piece: the keys given, none of
    // which a later piece gives again.
    bool changed_ = false;
    std::unordered_set<qint64> given_;
    // Whether the columns compare as NOCASE where the statement names no
    // collation, so that a piece can begin with a seek of the index.
    std::optional<bool> declaredNoCase_;
    size_t piece_;
};

} // namespace bv::data
