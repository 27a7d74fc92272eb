// The placing words of the sale prints, on any TwipsSurface: "at X" (the
// text starts at X), "ending at X" (right-aligned so its right edge falls on
// X, measured in the surface's own font metrics) and a text wrapped at
// spaces so it stays on the paper.
#pragma once

#include "platform/twips_surface.h"

#include <QString>
#include <QStringList>

#include <algorithm>

namespace bv::checkout::layout {

inline void at(platform::TwipsSurface& s, double x, const QString& text) {
    s.CurrentX = x;
    s.Print(text, false);
}

// A figure that would start left of the paper's edge starts at the edge, so
// it is never cut off.
inline void endingAt(platform::TwipsSurface& s, double x, const QString& text) {
    s.CurrentX = std::max(0.0, x - s.TextWidth(text));
    s.Print(text, false);
}

inline void endLine(platform::TwipsSurface& s) {
    s.Print();
}

// `text` at X, ended; when it runs past `right` it is broken at spaces (a
// word longer than the line is broken where it must) and goes on at X on
// the next lines.
inline void wrappedAt(platform::TwipsSurface& s, double x, const QString& text, double right) {
    const double room = right - x;
    QString line;
    const auto flush = [&] {
        at(s, x, line);
        endLine(s);
        line.clear();
    };
    if (room <= 0 || s.TextWidth(text) <= room) {
        at(s, x, text);
        endLine(s);
        return;
    }
    const QStringList words = text.split(QLatin1Char(' '));
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString word = words[i];
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (s.TextWidth(joined) <= room) {
            line = joined;
            continue;
        }
        if (!line.isEmpty()) flush();
        while (s.TextWidth(word) > room && word.size() > 1) {
            qsizetype n = word.size() - 1;
            while (n > 1 && s.TextWidth(word.left(n)) > room)
                --n;
            line = word.left(n);
            flush();
            word = word.mid(n);
        }
        line = word;
    }
    flush();
}

} // namespace bv::checkout::layout
