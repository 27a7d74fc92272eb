#include "data/masked_text.h"

#include <vector>

namespace bv::data {

namespace {

bool isSeparator(QChar c) {
    return c.isSpace() || c.isPunct();
}

} // namespace

QString maskCardNumbers(const QString& text) {
    QString out = text;
    const qsizetype n = text.size();
    qsizetype i = 0;
    std::vector<qsizetype> digits;
    while (i < n) {
        if (!text[i].isDigit()) {
            ++i;
            continue;
        }
        // Digits, and separators only where more digits follow them.
        digits.clear();
        qsizetype end = i;
        while (end < n) {
            if (text[end].isDigit()) {
                digits.push_back(end++);
                continue;
            }
            qsizetype next = end;
            while (next < n && isSeparator(text[next]))
                ++next;
            if (next == end || next >= n || !text[next].isDigit()) break;
            end = next;
        }
        if (digits.size() >= 12)
            for (size_t k = 0; k + 4 < digits.size(); ++k)
                out[digits[k]] = QLatin1Char('*');
        i = end;
    }
    return out;
}

} // namespace bv::data
