// Bars of our own, for labels printed without a barcode font: the symbol of
// an encoding (barcode_encoders.h) laid out in modules from the published
// pattern tables of each symbology, and drawn as filled rectangles on any
// surface.
//
// Sizes follow the barcode line's font size, as a barcode font's glyphs
// would: the bars are that many points high, the narrow module is a 24th of
// it (a whole number of the surface's pixels, so that every bar of a width
// comes out alike on the screen), with the quiet zones of the symbology and,
// for EAN and UPC, the digits under the bars.
#pragma once

#include "stock/barcode_encoders.h"

#include <QString>

#include <vector>

namespace bv::platform {
class TwipsSurface;
}

namespace bv::stock {

// How far a bar reaches, top to bottom, within the symbol's height.
enum class BarReach {
    Full,      // the whole height of the bars
    Guard,     // EAN/UPC guard bars, which run on down between the digits
    AddOn,     // the bars of an EAN/UPC add-on, which leave room above for its digits
    Short,     // PostNet's short bars: the lower part only
    Ascender,  // RM4SCC: from the top down to the tracker's foot
    Descender, // RM4SCC: from the tracker's top to the bottom
    Tracker,   // RM4SCC: the middle third only
};

struct Bar {
    int x = 0;     // modules from the symbol's first bar
    int width = 1; // modules
    BarReach reach = BarReach::Full;
};

// A digit of the human-readable line of EAN and UPC, centred on `centre`
// (modules from the first bar; negative in the left quiet zone).
struct BarDigit {
    double centre = 0;
    QChar digit;
    bool addOn = false; // above the add-on's bars rather than under the symbol
};

struct BarPattern {
    Symbology kind = Symbology::None;
    std::vector<Bar> bars;
    int width = 0; // modules from the first bar's left to the last bar's right
    int quietLeft = 0;
    int quietRight = 0;
    std::vector<BarDigit> digits;

    bool empty() const { return bars.empty(); }
    // The modules of a one-row symbol as '1' (bar) and '0' (space), quiet
    // zones left out.
    QString modules() const;
};

// The bars of a symbol; an empty pattern for Symbology::None.
BarPattern barPattern(const BarSymbol& symbol);

// The narrow module for a barcode line of `points`, in twips: a 24th of the
// font size, rounded to whole pixels of `twipsPerPixel` (at least one).
double moduleTwips(double points, double twipsPerPixel);

// Draws `pattern` at the print position of `surface` (its left quiet zone
// starts there) in the surface's ForeColor, the bars `points` high; the
// digits of EAN and UPC go in "Arial". Like an ended line, the position then
// goes to the left edge below what was drawn. Returns the height drawn.
double drawBars(platform::TwipsSurface& surface, const BarPattern& pattern, double points);

} // namespace bv::stock
