// Text compared the way the shop reads it: letter case ignored for every
// letter, "ÉMILE" beside "émile" as well as "SMITH" beside "smith". The
// engine's own NOCASE folds A to Z only, so finds and sorts on text use this
// comparison instead, in C++ and as the collation CASEFOLD of every
// connection ("... ORDER BY Surname COLLATE CASEFOLD"). Checks that must be
// exact (a customer number already taken) compare as stored.
#pragma once

#include <QStringList>
#include <QStringView>

namespace bv::platform {

// The collation's name in SQL.
inline constexpr const char* kCaseFoldCollation = "CASEFOLD";

// <0, 0, >0 by the case-folded text, code unit by code unit.
int compareFolded(QStringView a, QStringView b);
// The same on UTF-8 bytes, as the collation receives them.
int compareFoldedUtf8(const char* a, int aBytes, const char* b, int bBytes);
// `text` begins with `prefix`, letter case ignored as compareFolded does: the
// entries that begin with a prefix lie together in a list sorted by it.
bool startsWithFolded(QStringView text, QStringView prefix);
// The first entry of `sorted` (in compareFolded order) that begins with
// `prefix` as startsWithFolded tells; -1 for none and for an empty prefix.
int findPrefixFolded(const QStringList& sorted, QStringView prefix);
// The same over `count` sorted entries of any form: `compare(i)` compares
// entry i with the prefix as compareFolded does, `begins(i)` tells whether
// entry i begins with it.
template <class Compare, class Begins>
int findPrefixFolded(int count, Compare&& compare, Begins&& begins) {
    // Every entry that begins with the prefix follows the place where the
    // prefix itself would go.
    int low = 0, high = count;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (compare(mid) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low < count && begins(low) ? low : -1;
}

} // namespace bv::platform
