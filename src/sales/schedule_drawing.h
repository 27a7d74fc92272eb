// What the sales schedule shows, drawn on a TwipsSurface: the header drawn
// when the schedule is created, and one line per accepted sale line. The
// columns are the screen Sales layout (ColumnX1..ColumnX9); a money figure or
// a money title ends at its column, measured in the surface's own font, so it
// lines up on any surface; a text too wide for its column is cut short of the
// next one (platform::ColumnLine).
#pragma once

#include "platform/twips_surface.h"
#include "sales/sale_line.h"

#include <QString>

#include <array>

namespace bv::sales {

// What the drawing needs of the settings and the run-time state.
struct ScheduleStyle {
    std::array<double, 9> columnX{}; // ColumnX1..ColumnX9, twips
    double fontSize = 10;            // SPrintSize
    bool codeIsStockNo = false;      // YN1: "Inventory No", else "Barcode No"
    bool printTax = true;            // PrintTax: the tax columns are drawn
    QString currencySymbol;
    QString taxName;
    // The page height of on-screen listings, in pixels of the design
    // screen (PreviewPageHeight).
    int pageHeightPixels = 420;

    double x(int column) const { return columnX.at(static_cast<size_t>(column - 1)); }
};

// The schedule's two fonts.
inline constexpr const char* kScheduleFont = "Arial";
inline constexpr const char* kScheduleTitleFont = "Arial Narrow";

// The header: the time stamp and "Sold by: " at X6, an empty line, the
// column titles in Arial Narrow, 162 underscores from the left edge and an
// empty line. The surface is left in Arial Narrow, as the design leaves it.
void drawScheduleHeader(platform::TwipsSurface& s, const ScheduleStyle& style,
                        const QString& timestamp, const QString& user);

// One sale line, in light blue for a credit (quantity below 0) and black
// otherwise; the colour goes back to black afterwards. When the drawing has
// passed the page height the schedule is cleared first and one empty line
// printed (the header is not drawn again). `quantityText` is the quantity as
// the box holds it.
void drawScheduleLine(platform::TwipsSurface& s, const ScheduleStyle& style,
                      const QString& itemCode, const QString& item, const QString& quantityText,
                      const QString& unit, const LineFigures& figures);

// The style from the settings and the run-time state: loads the screen Sales
// layout (PreOption201click) first, as every listing does right before it
// draws. A record that cannot be read gives the unset values.
ScheduleStyle currentScheduleStyle();

// Twips of the design screen per pixel.
inline constexpr double kTwipsPerPixel = 15.0;

} // namespace bv::sales
