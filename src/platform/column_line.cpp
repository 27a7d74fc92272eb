#include "platform/column_line.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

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
    std::vector<double> start(n); // where each is drawn
    std::vector<double> width(n); // what is seen: a blank at the end draws over nothing
    std::vector<bool> seen(n);
    std::vector<QString> text(n);
    for (size_t i = 0; i < n; ++i) {
        const Cell& c = cells_[i];
        s_.Font = c.font;
        const QString shown = withoutTrailingBlanks(c.text);
        seen[i] = !shown.isEmpty();
        width[i] = seen[i] ? s_.TextWidth(c.endsAtX ? c.text : shown) : 0;
        start[i] = c.endsAtX ? std::max(0.0, c.x - width[i]) : c.x;
        text[i] = c.text;
    }
    // Left to right, whatever order the owner's layout puts the columns in;
    // texts at one place in the order given.
    std::vector<size_t> order;
    for (size_t i = 0; i < n; ++i)
        if (seen[i]) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&start](size_t a, size_t b) { return start[a] < start[b]; });
    const std::vector<double> wanted = start;
    // Nothing is drawn over what stands to its left. A figure that would
    // run into the one before it (a total too wide for its layout) moves
    // right, a blank clear of it, and what follows it moves along as far as
    // it must: the figures stay whole and apart, and the line runs on.
    double clear = -std::numeric_limits<double>::infinity();
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t i = order[k];
        const Cell& c = cells_[i];
        s_.Font = c.font;
        start[i] = std::max(wanted[i], clear);
        if (!c.endsAtX) {
            // A text gives way to the nearest column to its right that it
            // has not been moved past: it is cut a blank short of it.
            double next = std::numeric_limits<double>::infinity();
            for (size_t m = k + 1; m < order.size(); ++m)
                if (wanted[order[m]] > start[i]) next = std::min(next, wanted[order[m]]);
            if (start[i] + width[i] > next) {
                text[i] = cutToWidth(s_, c.text, next - start[i] - s_.TextWidth(u" "_s));
                width[i] = text[i].isEmpty() ? 0 : s_.TextWidth(text[i]);
            }
            // A text drawn to its end may touch the next; one cut is a blank
            // short of it.
            if (!text[i].isEmpty()) clear = start[i] + width[i];
        } else {
            clear = start[i] + width[i] + s_.TextWidth(u" "_s);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const Cell& c = cells_[i];
        s_.Font = c.font;
        s_.ForeColor = c.color;
        s_.CurrentX = start[i];
        s_.Print(text[i], false);
    }
    cells_.clear();
    s_.Font = font;
    s_.ForeColor = color;
}

} // namespace bv::platform
