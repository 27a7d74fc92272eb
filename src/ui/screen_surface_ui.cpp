#include "ui/screen_surface_ui.h"

#include "platform/surface_font_ui.h"
#include "platform/surface_paint_ui.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

namespace bv::ui {

ScreenSurface::ScreenSurface(QWidget* parent) : QWidget(parent) {}

double ScreenSurface::twipsPerPixel() const {
    const int dpi = logicalDpiX();
    return dpi > 0 ? platform::kTwipsPerInch / static_cast<double>(dpi) : 15.0;
}

double ScreenSurface::TextWidth(const QString& text) const {
    return QFontMetricsF(platform::qtFont(Font), this).horizontalAdvance(text) * twipsPerPixel();
}

double ScreenSurface::TextHeight(const QString&) const {
    return QFontMetricsF(platform::qtFont(Font), this).height() * twipsPerPixel();
}

void ScreenSurface::Cls() {
    TwipsSurface::Cls();
    drawn_.clear();
    rects_.clear();
    update();
}

void ScreenSurface::drawText(double x, double y, const QString& text) {
    drawn_.push_back({x, y, text, Font, ForeColor});
    update();
}

void ScreenSurface::fillRect(double x, double y, double width, double height) {
    rects_.push_back({x, y, width, height, ForeColor});
    update();
}

void ScreenSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double tpp = twipsPerPixel();
    platform::paintRects(p, rects_, 1 / tpp);
    for (const Drawn& d : drawn_) {
        const QFont font = platform::qtFont(d.font);
        p.setFont(font);
        p.setPen(QColor(QRgb(d.color)));
        const QFontMetricsF fm(font, this);
        p.drawText(QPointF(d.x / tpp, d.y / tpp + fm.ascent()), d.text);
    }
}

} // namespace bv::ui
