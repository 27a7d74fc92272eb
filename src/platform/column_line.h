// One line of a listing's columns, on any TwipsSurface: the sales schedule
// and its totals, a sale's page print, the sales reports, the stock report
// and the register reports all draw their headings, rows and totals lines
// through it. Each text is given at its
// column, from the column's X or ending on it (a figure), in the font and
// colour the surface has at that moment; draw() then draws them in the order
// given.
//
// A text from its X never draws over the column to its right: when it would
// run past the start of the nearest text to its right on the line, it is cut
// with "…" a blank short of that start, so a 13-digit stock number in a
// narrow column reads "93000000…" beside an untouched quantity rather than
// running into it. A figure ending on its X is never cut (a cut figure would
// read as another amount); the text to its left gives way to it instead.
// Nothing is drawn over what stands to its left either: a figure that would
// run into the one before it (a total too wide for the owner's layout), or a
// text whose column a wide figure runs past, moves right, a blank clear of
// it, and what follows moves along as far as it must. The line then runs on
// past its layout, every figure whole and apart, rather than show two
// figures as one number.
//
//     platform::ColumnLine line(surface);
//     line.at(x1, stockNo);
//     line.at(x2, item);
//     line.endingAt(x4, price);
//     line.draw();
//     surface.Print(); // ends the line
#pragma once

#include "platform/twips_surface.h"

#include <QString>

#include <vector>

namespace bv::platform {

class ColumnLine {
public:
    explicit ColumnLine(TwipsSurface& s) : s_(s) {}

    // A text that starts at x.
    ColumnLine& at(double x, const QString& text);
    // A text (a figure) that ends at x; one wider than x starts at the
    // surface's left edge.
    ColumnLine& endingAt(double x, const QString& text);

    // Draws the texts given since the last draw, left open: CurrentX is past
    // the last one. The surface's font and colour are left as they were.
    void draw();

private:
    struct Cell {
        double x;
        QString text;
        bool endsAtX;
        SurfaceFont font;
        unsigned color;
    };
    TwipsSurface& s_;
    std::vector<Cell> cells_;
};

} // namespace bv::platform
