// Painting what a surface keeps with Qt's painter: the filled rectangles of
// the screen, the painted printers and anything else that rasterises a
// drawing.
#pragma once

#include "platform/recording_surface.h"

#include <QColor>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <vector>

namespace bv::platform {

// A rectangle in twips as device pixels, `pixelsPerTwip` to the twip. Both
// edges are rounded, so bars of one width in twips come out of one width in
// pixels wherever they stand; a rectangle never vanishes below a pixel.
inline QRect pixelRect(const DrawnRect& r, double pixelsPerTwip) {
    // Far beyond any page, and within what a pixel position can hold.
    constexpr double kFar = 1e9;
    const auto px = [&](double twips) {
        return qRound(std::clamp(twips * pixelsPerTwip, -kFar, kFar));
    };
    const int left = px(r.x);
    const int top = px(r.y);
    const int right = std::max(left + 1, px(r.x + r.width));
    const int bottom = std::max(top + 1, px(r.y + r.height));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

inline void paintRects(QPainter& painter, const std::vector<DrawnRect>& rects,
                       double pixelsPerTwip) {
    for (const DrawnRect& r : rects)
        painter.fillRect(pixelRect(r, pixelsPerTwip), QColor::fromRgb(r.color));
}

} // namespace bv::platform
