#include "platform/text_compare.h"

#include <QString>

#include <algorithm>

namespace bv::platform {

namespace {

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

} // namespace

int compareFolded(QStringView a, QStringView b) {
    // As compareFoldedUtf8: plain ASCII compares here, and the first
    // character outside it hands the rest to the full comparison.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80) return a.mid(i).compare(b.mid(i), Qt::CaseInsensitive);
        const char lx = asciiLower(static_cast<char>(x));
        const char ly = asciiLower(static_cast<char>(y));
        if (lx != ly) return lx < ly ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compareFoldedUtf8(const char* a, int aBytes, const char* b, int bBytes) {
    // Most names are plain ASCII: those compare here without decoding. The
    // first byte outside ASCII hands the rest to the full comparison, which
    // agrees with this loop on the part already compared.
    const int n = aBytes < bBytes ? aBytes : bBytes;
    int i = 0;
    for (; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca >= 0x80 || cb >= 0x80) break;
        const char la = asciiLower(static_cast<char>(ca));
        const char lb = asciiLower(static_cast<char>(cb));
        if (la != lb) return la < lb ? -1 : 1;
    }
    // One is a prefix of the other: the shorter comes first.
    if (i == n) return aBytes == bBytes ? 0 : (aBytes < bBytes ? -1 : 1);
    const QString ra = QString::fromUtf8(a + i, aBytes - i);
    const QString rb = QString::fromUtf8(b + i, bBytes - i);
    return compareFolded(ra, rb);
}

bool startsWithFolded(QStringView text, QStringView prefix) {
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

int findPrefixFolded(const QStringList& sorted, QStringView prefix) {
    if (prefix.isEmpty()) return -1;
    return findPrefixFolded(
        static_cast<int>(sorted.size()), [&](int i) { return compareFolded(sorted[i], prefix); },
        [&](int i) { return startsWithFolded(sorted[i], prefix); });
}

} // namespace bv::platform
