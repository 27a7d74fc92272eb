// The stock report: the stock window's selection listed in its order with
// its cost and sell values, and the stock valued at cost, at level A prices
// excluding and including tax, and at the special price. One drawing for
// both outputs: "&View" draws it on the listing page, paged by "Next page?",
// "&Print" sends it to the current printer. Each takes its column positions
// from the stock column layout loaded just before (the screen's or the
// printer's), and sets a right-aligned figure so that it ends at its column
// in the metrics of the surface it is drawn on.
//
// The rows are read from the selection by key, nine fields each, not through
// the window's bound boxes: no pricing rule runs per row. The walk moves the
// selection's current row.
#pragma once

#include "platform/listing_pager.h"
#include "platform/printer.h"
#include "platform/twips_surface.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace bv::stock {

class StockEntry;
class StockSelection;

// The nine fields of a listed row, numbers as stored.
struct StockReportRow {
    QString Group;
    QString Item;
    QString StockNo;
    double Cost = 0;
    double PriceExclTax = 0;
    double PriceInclTax = 0;
    double SpecExcl = 0;
    double StockCount = 0;
    QString StockCountText; // the count as stored, for column 8
    bool Special = false;   // some price level sells at the special price
};

// The four sums; every row adds to them, also a row that shows no figures.
struct StockReportSums {
    double cost = 0;    // Cost x StockCount
    double excl = 0;    // PriceExclTax x StockCount
    double incl = 0;    // PriceInclTax x StockCount
    double special = 0; // SpecExcl x StockCount of the rows on special
    void add(const StockReportRow& r);
};

// The title for a StockSortCode ("Stocklist sorted by Group.", ...).
QString stockReportTitle(int sortCode);
// The query line: "Query Results by Item Like Co*.".
QString stockQueryLine(const QString& field, const QString& op, const QString& value);

// What the listing is drawn with besides its rows.
struct StockReportLayout {
    std::array<double, 8> x{}; // ColumnX1 .. ColumnX8, twips
    double fontSize = 10;      // SPrintSize or PPrintSize
    QString title;
    QString queryLine; // empty: none
    QString currencySymbol;
    QString timestamp; // PrintTimestamp
    // The printed report's company block (CoyCheck): CoyName, then the title
    // and the query line; without it the print starts at its headings.
    bool companyBlock = false;
    QString companyName;
};

// The rows to list, one at a time: the next row, or nothing after the last.
// Throws platform::DbError when a row cannot be read.
using StockReportRows = std::function<std::optional<StockReportRow>()>;

struct StockReportOutcome {
    int rows = 0;         // rows drawn
    bool stopped = false; // "Next page?" answered No: no totals
    QString error;        // the engine's message when the rows ended on a failure
    StockReportSums sums;
};

// The report's font: the design's serif face, which fontconfig maps to
// Liberation Serif.
inline const char* const kStockReportFont = "Times New Roman";

// The listing on the listing page: `pager` begins it (the page cleared),
// then the title (and the query line), the headings, the rows, each after
// the paging question when the page is full, and the totals with the time
// stamp.
StockReportOutcome drawStockView(platform::TwipsSurface& page, platform::ListingPager& pager,
                                 const StockReportLayout& layout, const StockReportRows& rows);
// The printed listing, from the top of the printer's page; the printer
// breaks the pages. It does not end the document.
StockReportOutcome drawStockPrint(platform::TwipsSurface& paper, const StockReportLayout& layout,
                                  const StockReportRows& rows);

// The selection's rows from its first, by key, read a few hundred at a time
// in one read of the file: a row deleted at another till before its read is
// passed over. Each call moves the current row on; after the last the
// selection stands past its end, and when the listing stops early it stands
// on the row that was due. With `pager`, the rows after each "Next page?"
// are read as they are stored once it is answered.
StockReportRows selectionRows(StockSelection& selection,
                              const platform::ListingPager* pager = nullptr);

// What the report reads of the query boxes and the shared state when it
// starts.
struct StockReportRequest {
    int sortCode = 0;
    bool queryMode = false;
    QString queryField;
    QString queryOperator;
    QString queryValue;
};
// The same from the shared state (StockSortCode, StockQueryMode) and the
// query boxes' texts.
StockReportRequest stockReportRequest(const QString& field, const QString& op,
                                      const QString& value);

// "&View" on `page`: what is pending on the current row is stored first
// (the walk leaves the row), the screen layout loaded, the time stamp set,
// then the listing; afterwards the boxes show the row the walk stands on.
StockReportOutcome viewStockReport(StockEntry& entry, platform::TwipsSurface& page,
                                   platform::ListingPager& pager,
                                   const StockReportRequest& request);

// "&Print", the questions first: with assist messages on "Print Stock
// Report?" (No: nothing happens), then whether a printer is installed (the
// printer layer's message when not, and nothing happens). True when the
// print is to go ahead.
bool stockPrintWanted(StockEntry& entry, platform::Printer& printer);
// The print: the printer layout loaded, the time stamp set, the listing as
// one document, then the Group sort. A printer that refuses the document is
// told.
StockReportOutcome printStockReport(StockEntry& entry, platform::Printer& printer,
                                    const StockReportRequest& request);

} // namespace bv::stock
