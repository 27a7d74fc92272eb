#include "platform/column_line.h"

#include <algorithm>
#include <limits>

namespace bv::platform {

namespace {

QString withoutTrailingBlanks(QString text) {
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// `text` cut to its longest beginning that, with "…" after it, is at most
// `room` twips wide in the surface's current font; "…" alone when no
// beginning fits, nothing when even that does not.
QString cutToWidth(const TwipsSurface& s, const QString& text, double room) {
    const QString mark(QChar(0x2026));
    if (!(s.TextWidth(mark) <= room)) return {};
    const auto beginning = [&text](qsizetype n) {
        // Never half a character, and no blank before the mark.
        if (n > 0 && text.at(n - 1).isHighSurrogate()) --n;
        return withoutTrailingBlanks(text.left(n)) + QChar(0x2026);
    };
    // The widths grow with the length, so the longest beginning that fits is
    // found by halving.
    qsizetype fits = 0;
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype mid = fits + (tooLong - fits) / 2;
        if (s.TextWidth(beginning(mid)) <= room)
            fits = mid;
        else
            tooLong = mid;
    }
    return beginning(fits);
}

} // namespace

ColumnLine& ColumnLine::at(double x, const QString& text) {
    cells_.push_back({x, text, false, s_.Font, s_.ForeColor});
    return *this;
}

ColumnLine& ColumnLine::endingAt(double x, const QString& text) {
    cells_.push_back({x, text, true, s_.Font, s_.ForeColor});
    return *this;
}

void ColumnLine::draw() {
    const SurfaceFont font = s_.Font;
    const unsigned color = s_.ForeColor;
    const size_t n = cells_.size();
    std::vector<double> start(n);
    std::vector<double> width(n); // what is seen: a blank at the end draws over nothing
    std::vector<bool> seen(n);
    for (size_t i = 0; i < n; ++i) {
        const Cell& c = cells_[i];
        s_.Font = c.font;
        const QString shown = withoutTrailingBlanks(c.text);
        seen[i] = !shown.isEmpty();
        width[i] = seen[i] ? s_.TextWidth(c.endsAtX ? c.text : shown) : 0;
        start[i] = c.endsAtX ? std::max(0.0, c.x - width[i]) : c.x;
    }
    for (size_t i = 0; i < n; ++i) {
        const Cell& c = cells_[i];
        s_.Font = c.font;
        s_.ForeColor = c.color;
        QString text = c.text;
        if (!c.endsAtX && seen[i]) {
            // The column to the right is where the nearest text to the right
            // begins, whatever order the owner's layout puts the columns in.
            double next = std::numeric_limits<double>::infinity();
            for (size_t j = 0; j < n; ++j)
                if (j != i && seen[j] && start[j] > start[i]) next = std::min(next, start[j]);
            if (start[i] + width[i] > next)
                text = cutToWidth(s_, text, next - start[i] - s_.TextWidth(QStringLiteral(" ")));
        }
        s_.CurrentX = start[i];
        s_.Print(text, false);
    }
    cells_.clear();
    s_.Font = font;
    s_.ForeColor = color;
}

} // namespace bv::platform
