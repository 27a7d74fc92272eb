// The old engine's Like patterns: the matcher never fails or runs away on
// any pattern or text, and a text always matches itself written as a
// pattern whose wildcards are bracketed.
#include "fuzz_check.h"
#include "platform/like.h"

using namespace bv;

namespace {

// "[*]", "[?]", "[#]" and "[[]" stand for the characters themselves.
QString literalPattern(const QString& text) {
    QString p;
    for (QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') ||
            c == QLatin1Char('['))
            p += QLatin1Char('[') + c + QLatin1Char(']');
        else
            p += c;
    }
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Bytes in(data, size);
    const bool utf16 = in.flag();
    const QString pattern = in.text();
    const QString text = in.rest(utf16);

    const bool match = platform::likeMatch(pattern, text);
    // A star on either side takes any run, the empty one too.
    if (match) {
        FUZZ_CHECK(platform::likeMatch(pattern + QLatin1Char('*'), text));
        FUZZ_CHECK(platform::likeMatch(QLatin1Char('*') + pattern, text));
    }
    FUZZ_CHECK(platform::likeMatch(QStringLiteral("*"), text));
    FUZZ_CHECK(platform::likeMatch(literalPattern(text), text));
    FUZZ_CHECK(platform::likeMatch(literalPattern(text) + QLatin1Char('*'), text + pattern));
    return 0;
}
