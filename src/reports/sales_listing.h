// The sales reports of the reports window, drawn once for both targets: the
// sales-lines report and the sales summary report, on the listing page (a
// view, paged with "Next page?") or on the printer (a print, whose pages the
// printer breaks itself).
//
// Text is placed at the twelve X positions of the report's column layout,
// loaded for the target just before drawing; money is "0.00", right-aligned
// on its column in the surface's own metrics; a text too wide for its column
// is cut short of the next one (platform::ColumnLine); the marked columns are summed
// in whole cents (so the totals are the sums of the figures shown, never
// "-0.00"); a totals block and a closing note end the report.
//
// What the titles and the filter caption say is what the last Generate
// selected (its GeneratedQuery); the shape, Short or Full, is read as the
// window shows it when the report starts.
//
// A row that cannot be read ends the rows there: no totals are shown for
// part of a selection, a line says the report is incomplete, and the
// operator is told.
#pragma once

#include "platform/dialogs.h"
#include "platform/recordset.h"
#include "reports/report_selections.h"
#include "reports/sales_query.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <array>
#include <functional>

namespace bv::platform {
class ListingPager;
class Printer;
class TwipsSurface;
} // namespace bv::platform

namespace bv::reports {

enum class ReportTarget { Screen, Paper };

// What a report reads of the settings, taken when it starts.
struct ListingSettings {
    std::array<double, 12> columnX{}; // ColumnX1..ColumnX12 of the report's layout
    double fontSize = 10;             // SPrintSize on the screen, PPrintSize on paper
    bool companyLine = false;         // CoyCheck
    QString companyName;              // CoyName
    bool itemsInclTax = false;        // ItemsInclTax
    QString currencySymbol = QStringLiteral("$");

    double x(int column) const { return columnX.at(static_cast<size_t>(column - 1)); }
};

// Loads the frame's layout for the target ("Reports - Sales" or "Reports -
// Summary", screen or printer) and reads the rest from the settings store
// and the run-time values.
ListingSettings listingSettings(Frame frame, ReportTarget target);

struct ListingRequest {
    Frame frame = Frame::SalesLines;
    bool full = false;         // "Full Report (Landscape)" selected
    GeneratedQuery described;  // what the last Generate selected
    ListingSettings settings;
    QLocale locale;            // the short dates of the rows
    QString timestamp;         // PrintTimestamp of this report
};

// "hh:mm, dd mmm yy".
QString printTimestamp(const QDateTime& when = QDateTime::currentDateTime());

// The framing lines (titles in the "dd mmm yy" dates of the Generate).
QString viewTitle(const GeneratedQuery& g);
QString viewSubtitle(const GeneratedQuery& g);
QString printTitle(const GeneratedQuery& g);
QString filterCaption(const GeneratedQuery& g); // "Sold by User: Ann", ...
QString closingNote(Frame frame, bool itemsInclTax);
// The line that stands where a report could not read all its rows.
QString incompleteLine();

enum class ListingEnd {
    Complete,
    Stopped,    // No to "Next page?": no totals
    Incomplete, // a row could not be read: no totals
};

struct ListingResult {
    ListingEnd end = ListingEnd::Complete;
    int rows = 0;    // rows drawn
    QString failure; // why a row could not be read
};

// What a report does around its drawing: the busy pointer, once the
// headings are drawn (the view hides the windows there), and between rows
// (the window stays responsive).
struct ListingHooks {
    BusyPointer busy;
    std::function<void()> beforeRows;
    std::function<void(int done)> between;
};

// Draws the report on `surface` from the selection's first row: on the
// screen the caller has begun the pager's page, and the pager asks
// "Next page?" before each row once the page is full; on paper `pager` is
// null. Shows nothing itself.
ListingResult drawListing(platform::TwipsSurface& surface, platform::Recordset& rows,
                          const ListingRequest& request, ReportTarget target,
                          platform::ListingPager* pager, const ListingHooks& hooks = {});

// A view: the page begun (cleared, first line at 100 twips), the report
// drawn on it with the busy pointer, and a row that could not be read
// reported.
ListingResult viewListing(platform::TwipsSurface& page, platform::ListingPager& pager,
                          platform::Recordset& rows, const ListingRequest& request,
                          const ListingHooks& hooks = {});

enum class PrintEnd {
    Printed,
    Declined, // No to "Print Report?"
    Failed,   // the printer refused the document: nothing was printed
    Incomplete, // printed with the incomplete line, and the operator told
};

// A print on `printer`: the orientation of the shape, the "Print Report?"
// question when `askFirst` (AssistMessages), the report, and the document
// ended; a printer that fails is reported ("Printer Error").
PrintEnd printListing(platform::Printer& printer, platform::Recordset& rows,
                      const ListingRequest& request, bool askFirst,
                      const ListingHooks& hooks = {});

// The message of a report whose rows could not all be read.
platform::MsgBoxRequest incompleteReportBox(const QString& why);

} // namespace bv::reports
