// A drawing surface on the screen: a widget that keeps every text drawn on
// it (position in twips, font, colour) and every filled rectangle, and paints
// them again at each repaint,
// measuring text with the widget's own font metrics. The sales schedule
// draws its sale on one; the on-screen listing page can use it too.
#pragma once

#include "platform/recording_surface.h"
#include "platform/twips_surface.h"

#include <QWidget>

#include <vector>

namespace bv::ui {

class ScreenSurface : public QWidget, public platform::TwipsSurface {
    Q_OBJECT
public:
    explicit ScreenSurface(QWidget* parent = nullptr);

    double TextWidth(const QString& text) const override;
    double TextHeight(const QString& text = QStringLiteral("Ag")) const override;
    void Cls() override;

    using Drawn = platform::DrawnText;
    // What is drawn now, in drawing order.
    const std::vector<Drawn>& drawn() const { return drawn_; }
    const std::vector<platform::DrawnRect>& drawnRects() const { return rects_; }

    // Twips per pixel of this widget's screen.
    double twipsPerPixel() const;
    double TwipsPerPixel() const override { return twipsPerPixel(); }

protected:
    void drawText(double x, double y, const QString& text) override;
    void fillRect(double x, double y, double width, double height) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Drawn> drawn_;
    std::vector<platform::DrawnRect> rects_;
};

} // namespace bv::ui
