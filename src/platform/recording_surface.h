// A surface that keeps every text drawn on it with its position, font and
// colour, and every filled rectangle, so tests (and the lead's golden files)
// can read a drawing back.
// Text is measured by a simple fixed rule, the same on every machine: each
// character is half an em wide, a line is 1.2 em high.
#pragma once

#include "platform/twips_surface.h"

#include <QStringList>

#include <vector>

namespace bv::platform {

// The recorder's measuring rule, shared with the recording printer.
inline double fixedTextWidth(const SurfaceFont& font, const QString& text) {
    return text.size() * font.size * kTwipsPerPoint / 2.0;
}
inline double fixedTextHeight(const SurfaceFont& font) {
    return font.size * kTwipsPerPoint * 1.2;
}

struct DrawnText {
    double x = 0;
    double y = 0;
    QString text;
    SurfaceFont font;
    unsigned color = kBlack;
};

// A filled rectangle (a bar of a barcode).
struct DrawnRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    unsigned color = kBlack;
};

// Texts drawn one after the other on the same y make one line, joined by a
// space.
inline QStringList textLines(const std::vector<DrawnText>& texts) {
    QStringList out;
    double lastY = -1;
    for (const DrawnText& t : texts) {
        if (out.isEmpty() || t.y != lastY) {
            out.append(t.text);
            lastY = t.y;
        } else {
            out.last() += QLatin1Char(' ') + t.text;
        }
    }
    return out;
}

// The first of `texts` drawn as `text`, or none.
inline const DrawnText* findDrawn(const std::vector<DrawnText>& texts, const QString& text) {
    for (const DrawnText& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

// Where a drawn text ends, by the recorder's own measure.
inline double rightEdge(const DrawnText& t) {
    return t.x + fixedTextWidth(t.font, t.text);
}

class RecordingSurface : public TwipsSurface {
public:
    double TextWidth(const QString& text) const override { return fixedTextWidth(Font, text); }
    double TextHeight(const QString& = {}) const override { return fixedTextHeight(Font); }
    void Cls() override {
        TwipsSurface::Cls();
        texts.clear();
        rects.clear();
        ++clears;
    }

    // The texts and the filled rectangles, each in drawing order.
    std::vector<DrawnText> texts;
    std::vector<DrawnRect> rects;
    int clears = 0;

    // The drawn texts of one line (same y), left to right, joined by a
    // space: a readable form for assertions.
    QStringList lines() const { return textLines(texts); }

protected:
    void drawText(double x, double y, const QString& text) override {
        texts.push_back({x, y, text, Font, ForeColor});
    }
    void fillRect(double x, double y, double width, double height) override {
        rects.push_back({x, y, width, height, ForeColor});
    }
};

inline const DrawnText* findDrawn(const RecordingSurface& s, const QString& text) {
    return findDrawn(s.texts, text);
}

} // namespace bv::platform
