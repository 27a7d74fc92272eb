/*
 * Draws the sales-lines and sales-summary reports on any twips surface from one routine,
 * drawListing, which viewListing and printListing wrap with the busy pointer, the pager or the
 * print question, and the messages. The column tables give each column's heading, field, alignment
 * and whether it is summed. The table layout supplies each field's kind and masking, and
 * listingSettings supplies the X positions, font size and company and tax flags. Titles and
 * captions come from the last Generate's GeneratedQuery, and drawListing walks the selection once,
 * reading each row whole before drawing it and adding its money columns in cents.
 */
#include "reports/sales_listing.h"

#include "checkout/print_layout.h"
#include "core/state.h"
#include "data/masked_text.h"
#include "data/number_text.h"
#include "data/schema.h"
#include "platform/column_line.h"
#include "platform/listing_pager.h"
#include "platform/printer.h"
#include "reports/report_values.h"
#include "settings/column_layouts.h"
#include "settings/settings_store.h"

#include <cmath>
#include <vector>

namespace bv::reports {

using namespace Qt::StringLiterals;
using checkout::layout::at;
using checkout::layout::endLine;
using platform::MsgIcon;

namespace {

// The columns every layout has; the Full layout adds the rest.
constexpr int kShortColumns = 8;
// The rule under the headings of a view.
constexpr int kRuleLength = 162;

// One report column: its heading, the Sales field it reads, whether it is money (moneyText,
// right-aligned) and whether it enters the totals; its place in the table is its column number, so
// the first entry sits at set.x(1).
struct ReportColumn {
    QString heading;
    QString field;
    bool money = false; // "0.00", right-aligned on its X with its heading
    bool summed = false;
};

const std::vector<ReportColumn>& reportColumns(Frame frame) {
    // Twelve sales-line columns: the first eight make the Short layout, and Gross, Profit and
    // Gross Tax (8 to 10) are all summed even when Short shows only Gross's total.
    static const std::vector<ReportColumn> lines = {
        {u"Date"_s, u"SaleDate"_s},
        {u"Sold by"_s, u"UserName"_s},
        {u"Item Name"_s, u"Description"_s},
        {u"Stock No"_s, u"StockNo"_s},
        {u"Qty"_s, u"Quantity"_s},
        {u"Price"_s, u"Price"_s, true},
        {u"Unit"_s, u"Unit"_s},
        {u"Gross"_s, u"Total"_s, true, true},
        {u"Profit"_s, u"Profit"_s, true, true},
        {u"Gross Tax"_s, u"Tax"_s, true, true},
        {u"Serial No"_s, u"RefNumber"_s},
        {u"Cust No"_s, u"Customer"_s},
    };
    // Eleven summary columns: columns 2 to 9 are summed, and 9 to 11 appear only in the Full
    // layout.
    static const std::vector<ReportColumn> summaries = {
        {u"Date"_s, u"SaleDate"_s},
        {u"Gross"_s, u"Gross"_s, true, true},
        {u"Discount"_s, u"Discount"_s, true, true},
        {u"Net"_s, u"Purchase"_s, true, true},
        {u"Cash Out"_s, u"Cash"_s, true, true},
        {u"Other"_s, u"Other"_s, true, true},
        {u"Total"_s, u"Charge"_s, true, true},
        {u"Profit"_s, u"Profit"_s, true, true},
        {u"Gross Tax"_s, u"Tax"_s, true, true},
        {u"Serial No"_s, u"RefNumber"_s},
        {u"Details"_s, u"Payments"_s},
    };
    return frame == Frame::SalesLines ? lines : summaries;
}

// The kinds of the columns' fields in the frame's table layout, and which
// hold free text that is masked on its way out.
struct ColumnField {
    data::FieldKind kind = data::FieldKind::Text;
    bool masked = false;
};

// Looks up each column's field, in column order, in the Sales table of SalesTmp.mdb for sales
// lines or Sales.mdb for summaries; a missing table or field gives plain Text, unmasked, so the
// column is still drawn.
std::vector<ColumnField> columnFields(Frame frame) {
    const data::TableDef* table = data::findTable(
        frame == Frame::SalesLines ? u"SalesTmp.mdb"_s : u"Sales.mdb"_s, u"Sales"_s);
    std::vector<ColumnField> fields;
    for (const ReportColumn& c : reportColumns(frame)) {
        const data::FieldDef* f = table ? data::findField(*table, c.field) : nullptr;
        fields.push_back(f ? ColumnField{f->kind, f->masked} : ColumnField{});
    }
    return fields;
}

// A money value in whole cents, as its "0.00" shows it.
qint64 centsOf(const QVariant& v) {
    // llround turns the rounded amount times 100 into an exact integer, e.g. 19.99 becomes 1999
    // whatever binary error the double carries, so a sum over many rows does not drift.
    return std::llround(data::roundMoney(numberOf(v)) * 100.0);
}

QString titleDate(const QDate& date, const QString& typed) {
    // The C locale keeps English month abbreviations on any system; a date that did not parse
    // falls back to the text as typed, so a title is never blank.
    return date.isValid() ? QLocale::c().toString(date, u"dd MMM yy"_s) : typed;
}

QString between(const GeneratedQuery& g, const QString& joint) {
    return titleDate(g.start, g.startText) + joint + titleDate(g.end, g.endText);
}

bool lines(const GeneratedQuery& g) {
    return g.frame == Frame::SalesLines;
}

void useFont(platform::TwipsSurface& s, double size, bool bold) {
    s.Font = platform::SurfaceFont{};
    s.Font.name = u"Arial"_s;
    s.Font.size = size;
    s.Font.bold = bold;
}

// An item of a column: from its X, or ending on it.
void place(platform::ColumnLine& line, double x, bool right, const QString& text) {
    if (right)
        line.endingAt(x, text);
    else
        line.at(x, text);
}

} // namespace

ListingSettings listingSettings(Frame frame, ReportTarget target) {
    // Each handler loads one frame's layout for one target (202 screen and 206 printer for sales
    // lines, 203 and 207 for summaries), and it must run before ColumnX is read so the X positions
    // are that target's.
    const bool screen = target == ReportTarget::Screen;
    if (frame == Frame::SalesLines)
        screen ? settings::PreOption202Click() : settings::PreOption206Click();
    else
        screen ? settings::PreOption203Click() : settings::PreOption207Click();
    ListingSettings s;
    auto& store = settings::settings();
    s.columnX = store.columns().ColumnX;
    // A DbError stops the reads at that point: that setting and the ones after it keep their
    // defaults, e.g. a failing CoyCheck leaves the company line off and the name empty; the
    // currency symbol is read outside the try.
    try {
        const double size = store.number(screen ? u"SPrintSize"_s : u"PPrintSize"_s);
        // A size that is not a positive number would draw no text at all.
        if (size > 0) s.fontSize = size;
        s.companyLine = store.flag(u"CoyCheck"_s);
        s.companyName = store.text(u"CoyName"_s);
        s.itemsInclTax = store.flag(u"ItemsInclTax"_s);
    } catch (const platform::DbError&) {
        // The report is drawn with what could be read.
    }
    s.currencySymbol = core::state().settings.CurrencySymbol;
    return s;
}

QString printTimestamp(const QDateTime& when) {
    return QLocale::c().toString(when, u"hh:mm, dd MMM yy"_s);
}

QString viewTitle(const GeneratedQuery& g) {
    if (lines(g))
        return g.allDates ? u"Items sold during all logged dates."_s
                          : u"Items sold between "_s + between(g, u" and "_s);
    return g.allDates ? u"Transactions during all logged dates."_s
                      : u"Transactions between "_s + between(g, u" and "_s);
}

QString viewSubtitle(const GeneratedQuery& g) {
    return g.allItems ? u"All Logged Items"_s : filterCaption(g);
}

QString printTitle(const GeneratedQuery& g) {
    if (lines(g)) {
        const QString head = u"Sales Report. "_s;
        if (g.allItems)
            return head + (g.allDates ? u"All items sold for all logged dates."_s
                                      : u"All items sold between "_s + between(g, u" & "_s));
        return head + (g.allDates ? u"Items sold for all logged dates."_s
                                  : u"Items sold between "_s + between(g, u" & "_s));
    }
    const QString head = u"Sales Summary Report. "_s;
    if (g.allItems)
        return head + (g.allDates ? u"All transactions for all logged dates."_s
                                  : u"All transactions between "_s + between(g, u" & "_s));
    return head + (g.allDates ? u"Transactions during all logged dates."_s
                              : u"Transactions between "_s + between(g, u" and "_s));
}

QString filterCaption(const GeneratedQuery& g) {
    QString caption;
    if (lines(g)) {
        switch (g.kindNumber) {
        case 1: caption = u"Sold by User: "_s; break;
        case 2: caption = u"Sold to Customer: "_s; break;
        case 3: caption = u"Serial No: "_s; break;
        case 4: caption = u"Stock No: "_s; break;
        default: caption = u"Item Name: "_s; break;
        }
    } else {
        switch (g.kindNumber) {
        case 2: caption = u"Sold by User: "_s; break;
        case 6: caption = u"Sold to Customer: "_s; break;
        case 7: caption = u"Serial No: "_s; break;
        default: caption = u"Type: "_s; break;
        }
    }
    return caption + g.filterValue;
}

QString closingNote(Frame frame, bool itemsInclTax) {
    if (frame == Frame::SalesLines) return u"Gross includes tax; Item price excludes tax."_s;
    return itemsInclTax ? u"Sales includes tax."_s : u"Sales excludes tax."_s;
}

QString incompleteLine() {
    return u"REPORT INCOMPLETE: not every record could be read, so no totals are shown."_s;
}

platform::MsgBoxRequest incompleteReportBox(const QString& why) {
    return {u"Not every record of the report could be read, so the report is incomplete and "
            "shows no totals. Generate the selection again and repeat the report.\n\n"_s +
                why,
            u"Report Incomplete"_s, MsgIcon::Warning};
}

ListingResult drawListing(platform::TwipsSurface& s, platform::Recordset& rows,
                          const ListingRequest& request, ReportTarget target,
                          platform::ListingPager* pager, const ListingHooks& hooks) {
    const bool paper = target == ReportTarget::Paper;
    const bool salesLines = request.frame == Frame::SalesLines;
    const ListingSettings& set = request.settings;
    const GeneratedQuery& g = request.described;
    const std::vector<ReportColumn>& cols = reportColumns(request.frame);
    const std::vector<ColumnField> fieldsOf = columnFields(request.frame);
    const int all = static_cast<int>(cols.size());
    // E.g. a Full sales-lines report filtered by user draws 12 headings but only 8 value columns,
    // leaving the Full ones empty under their headings.
    const int headings = request.full ? all : kShortColumns;
    // The Full columns hold values only over all items.
    const int values = request.full && g.allItems ? all : kShortColumns;
    const double size = set.fontSize;

    // The titles.
    if (paper) {
        // Paper starts 200 twips down; the company line, when on, is bold and half as large again.
        s.CurrentY = 200;
        if (set.companyLine) {
            useFont(s, size * 1.5, true);
            at(s, set.x(1), set.companyName);
            endLine(s);
        }
        useFont(s, size, false);
        at(s, set.x(1), printTitle(g));
        endLine(s);
        if (!g.allItems) {
            at(s, set.x(1), filterCaption(g));
            endLine(s);
        }
    } else {
        useFont(s, size, false);
        at(s, set.x(1), viewTitle(g));
        endLine(s);
        at(s, set.x(1), viewSubtitle(g));
        endLine(s);
    }
    s.Print();

    // The headings, and on the screen the rule under them.
    useFont(s, size, true);
    // One ColumnLine is reused for the headings, every row and the totals, each put out with
    // draw().
    platform::ColumnLine line(s);
    for (int c = 1; c <= headings; ++c) {
        const ReportColumn& col = cols[static_cast<size_t>(c - 1)];
        place(line, set.x(c), col.money, col.heading);
    }
    line.draw();
    endLine(s);
    if (!paper) {
        s.CurrentX = 0;
        s.Print(QString(kRuleLength, QLatin1Char('_')));
    }
    // Paper has no rule, but the same empty line before the first row.
    s.Print();
    if (hooks.beforeRows) hooks.beforeRows();

    // The rows: each read whole before any of it is drawn or summed.
    ListingResult result;
    std::vector<qint64> cents(cols.size(), 0);
    static const QVariant none;
    // Columns that are neither shown nor summed keep pointing at the empty static QVariant.
    std::vector<const QVariant*> row(cols.size(), &none);
    try {
        std::vector<int> fields;
        for (SelectionWalk walk(rows); !walk.atEnd(); walk.next()) {
            // The pager is asked before each row, so a No returns at once with the rows drawn so
            // far, and no totals, closing note or print line.
            if (pager && !pager->lineDone()) {
                result.end = ListingEnd::Stopped;
                return result;
            }
            // All reads come before any summing or drawing, so a DbError from any read leaves the
            // loop with that row neither summed nor drawn.
            walk.requireRow();
            // The columns the report reads, looked up once, at the first row.
            if (fields.empty())
                for (int c = 0; c < all; ++c) {
                    const ReportColumn& col = cols[static_cast<size_t>(c)];
                    fields.push_back(c < values || col.summed ? rows.columnOf(col.field) : -1);
                }
            for (int c = 0; c < all; ++c) {
                const auto i = static_cast<size_t>(c);
                if (c < values || cols[i].summed) row[i] = &rows.value(fields[i]);
            }
            for (int c = 0; c < all; ++c)
                if (cols[static_cast<size_t>(c)].summed)
                    cents[static_cast<size_t>(c)] += centsOf(*row[static_cast<size_t>(c)]);
            useFont(s, size, false);
            for (int c = 1; c <= values; ++c) {
                const auto i = static_cast<size_t>(c - 1);
                // Money goes through moneyText whatever the field's kind; every other value is
                // formatted by its field's kind and the request's locale.
                QString text = cols[i].money ? moneyText(*row[i])
                                             : plainText(*row[i], fieldsOf[i].kind, request.locale);
                // A row stored by an older version may hold a card number
                // in full.
                if (fieldsOf[i].masked) text = data::maskCardNumbers(text);
                place(line, set.x(c), cols[i].money, text);
            }
            line.draw();
            endLine(s);
            ++result.rows;
            if (hooks.between) hooks.between(result.rows);
        }
    } catch (const platform::DbError& e) {
        result.end = ListingEnd::Incomplete;
        result.failure = e.message();
    }

    // The totals block.
    if (paper && salesLines) s.Print();
    // A Stopped report has already returned, so only Incomplete skips the totals here.
    if (result.end == ListingEnd::Complete) {
        useFont(s, size, true);
        // On the screen the sales-lines label stands at column 7, just left of Gross; in every
        // other case it starts at column 1.
        line.at(!paper && salesLines ? set.x(7) : set.x(1), u"TOTAL "_s + set.currencySymbol);
        const int first = salesLines ? 8 : 2;
        // Sales lines total Gross only (8), or 8 to 10 in Full; summaries total 2 to 8, plus Gross
        // Tax (9) in Full, e.g. seven totals for a Short summary.
        const int last = salesLines ? (request.full ? 10 : 8) : (request.full ? 9 : 8);
        for (int c = first; c <= last; ++c)
            line.endingAt(
                set.x(c),
                data::formatMoney(static_cast<double>(cents[static_cast<size_t>(c - 1)]) / 100.0));
        line.draw();
        endLine(s);
        // A blank line follows the totals on paper unless the report is Short sales lines, and on
        // the screen only for a Full summary.
        const bool emptyLine = paper ? (!salesLines || request.full) : (!salesLines && request.full);
        if (emptyLine) s.Print();
    }

    useFont(s, size, false);
    at(s, set.x(1), closingNote(request.frame, set.itemsInclTax));
    endLine(s);
    if (result.end == ListingEnd::Incomplete) {
        at(s, set.x(1), incompleteLine());
        endLine(s);
    }
    if (paper) {
        at(s, set.x(1), u"Printed at "_s + request.timestamp);
        endLine(s);
    }
    return result;
}

ListingResult viewListing(platform::TwipsSurface& page, platform::ListingPager& pager,
                          platform::Recordset& rows, const ListingRequest& request,
                          const ListingHooks& hooks) {
    // The busy pointer comes off before the incomplete-report message appears.
    if (hooks.busy) hooks.busy(true);
    // begin() clears the page, and drawListing expects a page already begun.
    pager.begin();
    const ListingResult r = drawListing(page, rows, request, ReportTarget::Screen, &pager, hooks);
    if (hooks.busy) hooks.busy(false);
    if (r.end == ListingEnd::Incomplete) platform::MsgBox(incompleteReportBox(r.failure));
    return r;
}

PrintEnd printListing(platform::Printer& printer, platform::Recordset& rows,
                      const ListingRequest& request, bool askFirst, const ListingHooks& hooks) {
    // The orientation stays set also when the operator declines.
    printer.PageOrientation =
        request.full ? platform::Orientation::Landscape : platform::Orientation::Portrait;
    if (askFirst) {
        platform::MsgBoxRequest ask;
        ask.text = u"Please ensure your printer is switched on. Do you wish to continue?"_s;
        ask.title = u"Print Report?"_s;
        ask.icon = MsgIcon::Question;
        ask.buttons = platform::MsgButtons::YesNo;
        ask.defaultButton = platform::MsgResult::Yes;
        // Any answer but Yes returns before the busy pointer or any drawing.
        if (platform::MsgBox(ask) != platform::MsgResult::Yes) return PrintEnd::Declined;
    }
    if (hooks.busy) hooks.busy(true);
    const ListingResult r = drawListing(printer, rows, request, ReportTarget::Paper, nullptr, hooks);
    // EndDoc runs whatever drawListing returned, so an incomplete report is still sent with its
    // incomplete line; a failed send is reported and returns Failed ahead of Incomplete.
    const platform::PrintResult sent = printer.EndDoc();
    if (hooks.busy) hooks.busy(false);
    if (!sent) {
        platform::MsgBox(sent.message, MsgIcon::Warning,
                         QString::fromLatin1(platform::kPrinterErrorTitle));
        return PrintEnd::Failed;
    }
    if (r.end == ListingEnd::Incomplete) {
        platform::MsgBox(incompleteReportBox(r.failure));
        return PrintEnd::Incomplete;
    }
    return PrintEnd::Printed;
}

} // namespace bv::reports
