// A surface that text is drawn on by position in twips, as the old forms and
// the printer object were: the sales schedule on screen, the listing page,
// a printed page or roll, and the recorder that tests read back. Besides
// text it fills rectangles, which is what barcode bars are made of.
//
// The drawing code (schedule lines, totals blocks, receipts, reports) is
// logic and knows only this interface; each surface measures text in its
// own metrics, so a right-aligned figure ends exactly at its column on the
// screen and on paper alike.
#pragma once

#include <QString>

namespace bv::platform {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kTwipsPerPoint = 20;

struct SurfaceFont {
    QString name = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;

    bool operator==(const SurfaceFont&) const = default;
};

// Colours as 0xRRGGBB.
inline constexpr unsigned kBlack = 0x000000;
inline constexpr unsigned kBlue = 0x0000FF;

// Colour n (0 to 15) of the classic 16-colour palette that settings name
// colours by (0 black, 4 red, 12 light red, 15 bright white); a number
// outside it gives the nearest end.
inline constexpr unsigned qbColor(int n) {
    constexpr unsigned palette[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                      0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                      0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    return palette[n < 0 ? 0 : n > 15 ? 15 : n];
}

class TwipsSurface {
public:
    virtual ~TwipsSurface() = default;

    // The print position, in twips from the top left of the drawable area.
    double CurrentX = 0;
    double CurrentY = 0;
    SurfaceFont Font;
    unsigned ForeColor = kBlack;

    // Draws `text` at the print position in the current font and colour.
    // With `endLine` the line is ended: CurrentX goes back to 0 and CurrentY
    // moves down by one line of the current font. Without, the line stays
    // open and CurrentX moves past the text. An empty text with `endLine`
    // is an empty line.
    void Print(const QString& text = {}, bool endLine = true) {
        beforePrint();
        if (!text.isEmpty()) drawText(CurrentX, CurrentY, text);
        if (endLine) {
            CurrentX = 0;
            CurrentY += TextHeight();
        } else {
            CurrentX += TextWidth(text);
        }
    }

    // Fills a rectangle, its top left corner at (x, y), in ForeColor: the
    // bars of a barcode. The print position does not move, and a rectangle
    // never starts a page of its own: whoever draws one places it. An empty
    // rectangle draws nothing.
    void FillRect(double x, double y, double width, double height) {
        if (!(width > 0) || !(height > 0)) return;
        beforePrint();
        fillRect(x, y, width, height);
    }

    // The size of one of the surface's pixels in twips, so that bars can
    // keep to whole pixels; a surface without pixels of its own counts in
    // twips.
    virtual double TwipsPerPixel() const { return 1; }

    // Width and height of a text in the current font, in twips, by this
    // surface's own metrics.
    virtual double TextWidth(const QString& text) const = 0;
    virtual double TextHeight(const QString& text = QStringLiteral("Ag")) const = 0;

    // Clears everything drawn; the print position goes back to the top left.
    virtual void Cls() {
        CurrentX = 0;
        CurrentY = 0;
    }

protected:
    // Runs at the start of every Print, an empty line included (a printer
    // opens its document there, so one empty line is a document of its own).
    virtual void beforePrint() {}

    // Draws one text with its top left corner at (x, y) twips, in Font and
    // ForeColor.
    virtual void drawText(double x, double y, const QString& text) = 0;
    // Fills a rectangle of positive size at (x, y) twips in ForeColor.
    virtual void fillRect(double x, double y, double width, double height) = 0;
};

} // namespace bv::platform
