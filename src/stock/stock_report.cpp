#include "stock/stock_report.h"

#include "core/state.h"
#include "data/number_text.h"
#include "platform/column_line.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "settings/column_layouts.h"
#include "settings/settings_store.h"
#include "stock/stock_entry.h"
#include "stock/stock_selection.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <memory>
#include <vector>

namespace bv::stock {

using namespace Qt::StringLiterals;
using platform::TwipsSurface;

namespace {

double numberOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return v.toDouble();
    default:
        break;
    }
    return data::parseNumber(v.toString());
}

QString storedText(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return data::plainNumber(v.toDouble());
    default:
        break;
    }
    return v.toString();
}

double numberAt(const platform::Statement& st, int column) {
    return numberOf(st.column(column));
}

// The row the statement stands on.
StockReportRow rowOf(const platform::Statement& st) {
    StockReportRow r;
    r.Group = st.text(0);
    r.Item = st.text(1);
    r.StockNo = st.text(2);
    r.Cost = numberAt(st, 3);
    r.PriceExclTax = numberAt(st, 4);
    r.PriceInclTax = numberAt(st, 5);
    r.SpecExcl = numberAt(st, 6);
    const QVariant count = st.column(7);
    r.StockCount = numberOf(count);
    r.StockCountText = storedText(count);
    r.Special = numberAt(st, 8) != 0;
    return r;
}

platform::Statement& rowStatement(platform::Database& db) {
    return db.prepare(u"SELECT \"Group\", \"Item\", \"StockNo\", \"Cost\", \"PriceExclTax\", "
                      "\"PriceInclTax\", \"SpecExcl\", \"StockCount\", \"Special\" FROM "
                      "\"Table1\" WHERE rowid = ?"_s);
}

// The row of `key` as stored now; nothing when it is gone.
std::optional<StockReportRow> readRow(platform::Statement& st, qint64 key) {
    st.bind({key});
    std::optional<StockReportRow> out;
    try {
        if (st.step()) out = rowOf(st);
    } catch (...) {
        st.reset();
        throw;
    }
    st.reset();
    return out;
}

// Rows read in one read of the file, as many as this: each lone read takes
// the file's lock and gives it back, a round of system calls per row, while
// a batch holds the lock only as long as its few hundred look-ups.
constexpr int kRowsPerRead = 256;

// The selection's rows from its first, read ahead by key in batches; a row
// gone from the table at its batch's read is passed over. The selection's
// current row is the one handed out last.
class SelectionReader {
public:
    explicit SelectionReader(StockSelection& selection) : selection_(selection) {
        selection_.moveFirst();
    }

    std::optional<StockReportRow> next() {
        if (started_) selection_.moveNext();
        started_ = true;
        for (; !selection_.eof(); selection_.moveNext()) {
            std::optional<StockReportRow>& row = at(selection_.position());
            if (row) return std::move(row);
        }
        return std::nullopt;
    }

    // The rows not handed out yet are read again when they are reached: a
    // listing that waited for the operator shows what is stored then.
    void drop() { rows_.clear(); }

private:
    std::optional<StockReportRow>& at(int position) {
        const size_t i = static_cast<size_t>(position - from_);
        if (position < from_ || i >= rows_.size()) {
            readFrom(position);
            return rows_.front();
        }
        return rows_[i];
    }

    void readFrom(int position) {
        rows_.clear();
        from_ = position;
        platform::Database& db = selection_.database();
        platform::Recordset& keys = selection_.rows();
        const int end = std::min(keys.recordCount(), position + kRowsPerRead);
        platform::Statement& st = rowStatement(db);
        platform::ReadTransaction read(db);
        for (int p = position; p < end; ++p) {
            try {
                rows_.push_back(readRow(st, keys.keyAt(p)));
            } catch (const platform::DbError&) {
                // The rows read so far are listed; the failing one is read
                // again, on its own, when the walk comes to it.
                if (rows_.empty()) throw;
                break;
            }
        }
    }

    StockSelection& selection_;
    bool started_ = false;
    int from_ = 0;
    std::vector<std::optional<StockReportRow>> rows_;
};

double columnX(const StockReportLayout& l, int column) {
    return l.x.at(static_cast<size_t>(column - 1));
}

void left(TwipsSurface& s, double x, const QString& text) {
    s.CurrentX = x;
    s.Print(text, false);
}

void endLine(TwipsSurface& s) {
    s.Print();
}

QString money(double v) {
    return data::formatMoney(v);
}

void drawHeadings(TwipsSurface& s, const StockReportLayout& l) {
    s.Font.bold = true;
    platform::ColumnLine line(s);
    line.at(columnX(l, 1), u"Group"_s);
    line.at(columnX(l, 2), u"Item Name"_s);
    line.at(columnX(l, 3), u"Stock No"_s);
    // The word ends at the column; its blank runs on past it.
    line.at(columnX(l, 4) - s.TextWidth(u"Cost"_s), u"Cost "_s);
    line.endingAt(columnX(l, 5), u"A ExclTax"_s);
    line.endingAt(columnX(l, 6), u"A InclTax"_s);
    line.endingAt(columnX(l, 7), u"Specials"_s);
    line.at(columnX(l, 8), u"Stock"_s);
    line.draw();
    endLine(s);
    endLine(s);
}

void drawRow(TwipsSurface& s, const StockReportLayout& l, const StockReportRow& r) {
    s.Font.bold = false;
    platform::ColumnLine line(s);
    line.at(columnX(l, 1), r.Group);
    line.at(columnX(l, 2), r.Item);
    line.at(columnX(l, 3), r.StockNo);
    if (r.Item.isEmpty()) {
        // No figures: the count stands on a line of its own.
        line.draw();
        endLine(s);
        left(s, columnX(l, 8), r.StockCountText);
        endLine(s);
        return;
    }
    line.endingAt(columnX(l, 4), money(r.Cost));
    line.endingAt(columnX(l, 5), money(r.PriceExclTax));
    line.endingAt(columnX(l, 6), money(r.PriceInclTax));
    if (r.Special) line.endingAt(columnX(l, 7), money(r.SpecExcl));
    line.at(columnX(l, 8), r.StockCountText);
    line.draw();
    endLine(s);
}

// The headings, the rows and the totals, from the surface's position on.
// `beforeRow` says whether the next row may be drawn (the paging question).
StockReportOutcome drawBody(TwipsSurface& s, const StockReportLayout& l,
                            const StockReportRows& rows, const std::function<bool()>& beforeRow) {
    StockReportOutcome out;
    drawHeadings(s, l);
    while (true) {
        std::optional<StockReportRow> row;
        try {
            row = rows();
        } catch (const platform::DbError& e) {
            out.error = e.message();
            break;
        }
        if (!row) break;
        out.sums.add(*row);
        if (beforeRow && !beforeRow()) {
            out.stopped = true;
            return out;
        }
        drawRow(s, l, *row);
        ++out.rows;
    }
    s.Font.bold = true;
    platform::ColumnLine totals(s);
    totals.at(columnX(l, 2), u"TOTALS "_s + l.currencySymbol);
    totals.endingAt(columnX(l, 4), money(out.sums.cost));
    totals.endingAt(columnX(l, 5), money(out.sums.excl));
    totals.endingAt(columnX(l, 6), money(out.sums.incl));
    totals.endingAt(columnX(l, 7), money(out.sums.special));
    totals.draw();
    endLine(s);
    endLine(s);
    s.Font.bold = false;
    if (!out.error.isEmpty()) {
        // The sums above are of the rows listed, not of the whole selection.
        left(s, columnX(l, 1), u"Report incomplete - an error occurred."_s);
        endLine(s);
        left(s, columnX(l, 1), out.error);
        endLine(s);
    }
    left(s, columnX(l, 1), u"Printed at "_s + l.timestamp);
    endLine(s);
    return out;
}

QString timestampNow() {
    return QLocale::c().toString(QDateTime::currentDateTime(), u"hh:mm, dd MMM yy"_s);
}

// The layout loaded last, with the texts of the request.
StockReportLayout layoutFor(const StockReportRequest& request, const QString& sizeField) {
    settings::SettingsStore& store = settings::settings();
    StockReportLayout l;
    const settings::ColumnLayout& c = store.columns();
    for (int k = 1; k <= 8; ++k)
        l.x.at(static_cast<size_t>(k - 1)) = c.x(k);
    l.fontSize = store.number(sizeField);
    l.title = stockReportTitle(request.sortCode);
    if (request.queryMode)
        l.queryLine = stockQueryLine(request.queryField, request.queryOperator, request.queryValue);
    l.currencySymbol = core::state().settings.CurrencySymbol;
    core::state().sale.PrintTimestamp = timestampNow();
    l.timestamp = core::state().sale.PrintTimestamp;
    return l;
}

} // namespace

void StockReportSums::add(const StockReportRow& r) {
    cost += r.Cost * r.StockCount;
    excl += r.PriceExclTax * r.StockCount;
    incl += r.PriceInclTax * r.StockCount;
    if (r.Special) special += r.SpecExcl * r.StockCount;
}

QString stockReportTitle(int sortCode) {
    static const char* const titles[] = {
        "Stocklist not sorted.",
        "Stocklist sorted by Group.",
        "Stocklist sorted by Item.",
        "Stocklist sorted by Stock No.",
        "Stocklist sorted by Supplier.",
        "Low Stock Levels.",
        "Special Priced Items.",
        "Stocklist sorted by Category.",
        "Stocklist sorted by Barcode No.",
        "Stocklist sorted by Price Category.",
        "Stocklist sorted by Cost.",
        "Stocklist sorted by Long Description.",
        "Stocklist sorted by Stock Count.",
        "Reorders.",
    };
    constexpr int n = static_cast<int>(std::size(titles));
    return QString::fromLatin1(titles[sortCode >= 0 && sortCode < n ? sortCode : 0]);
}

QString stockQueryLine(const QString& field, const QString& op, const QString& value) {
    return u"Query Results by "_s + field + QLatin1Char(' ') + op + QLatin1Char(' ') + value +
           QLatin1Char('.');
}

StockReportOutcome drawStockView(TwipsSurface& page, platform::ListingPager& pager,
                                 const StockReportLayout& layout, const StockReportRows& rows) {
    pager.begin();
    page.Font = platform::SurfaceFont{QString::fromLatin1(kStockReportFont), layout.fontSize};
    page.CurrentX = columnX(layout, 1);
    page.Print(layout.title);
    if (!layout.queryLine.isEmpty()) {
        page.CurrentX = columnX(layout, 1);
        page.Print(layout.queryLine);
    }
    return drawBody(page, layout, rows, [&pager] { return pager.lineDone(); });
}

StockReportOutcome drawStockPrint(TwipsSurface& paper, const StockReportLayout& layout,
                                  const StockReportRows& rows) {
    paper.Font = platform::SurfaceFont{QString::fromLatin1(kStockReportFont), layout.fontSize};
    paper.CurrentY = 200;
    if (layout.companyBlock) {
        paper.Font.size = layout.fontSize * 1.2;
        paper.Font.bold = true;
        paper.CurrentX = columnX(layout, 1);
        paper.Print(layout.companyName);
        paper.Font.bold = false;
        paper.CurrentX = columnX(layout, 1);
        paper.Print(layout.title);
        if (!layout.queryLine.isEmpty()) {
            paper.CurrentX = columnX(layout, 1);
            paper.Print(layout.queryLine);
        }
        paper.Font.size = layout.fontSize;
        paper.Print();
    }
    return drawBody(paper, layout, rows, {});
}

StockReportRows selectionRows(StockSelection& selection, const platform::ListingPager* pager) {
    auto reader = std::make_shared<SelectionReader>(selection);
    return [reader, pager, page = pager ? pager->page() : 0]() mutable {
        if (pager && pager->page() != page) {
            page = pager->page();
            reader->drop();
        }
        return reader->next();
    };
}

StockReportRequest stockReportRequest(const QString& field, const QString& op,
                                      const QString& value) {
    const core::ProgramFlags& f = core::flags();
    return {f.StockSortCode, f.StockQueryMode, field, op, value};
}

StockReportOutcome viewStockReport(StockEntry& entry, TwipsSurface& page,
                                   platform::ListingPager& pager,
                                   const StockReportRequest& request) {
    entry.price().untickAutoFill();
    settings::PreOption204Click();
    const StockReportLayout layout = layoutFor(request, u"SPrintSize"_s);
    const StockReportOutcome out =
        drawStockView(page, pager, layout, selectionRows(entry.selection(), &pager));
    entry.showCurrent();
    return out;
}

bool stockPrintWanted(StockEntry& entry, platform::Printer& printer) {
    entry.price().untickAutoFill();
    if (core::state().settings.AssistMessages &&
        !platform::AskYesNo(
            u"Please ensure your printer is switched on. Do you wish to continue?"_s,
            u"Print Stock Report?"_s))
        return false;
    const platform::PrintResult ready = platform::printerInstalled(printer);
    if (!ready) {
        platform::MsgBox(ready.message, platform::MsgIcon::Warning,
                         QString::fromLatin1(platform::kPrinterErrorTitle));
        return false;
    }
    return true;
}

StockReportOutcome printStockReport(StockEntry& entry, platform::Printer& printer,
                                    const StockReportRequest& request) {
    settings::PreOption208Click();
    StockReportLayout layout = layoutFor(request, u"PPrintSize"_s);
    settings::SettingsStore& store = settings::settings();
    layout.companyBlock = store.flag(u"CoyCheck"_s);
    layout.companyName = store.text(u"CoyName"_s);
    // A listing of pages, whatever the last print was (a receipt's roll).
    printer.Roll = false;
    const StockReportOutcome out =
        drawStockPrint(printer, layout, selectionRows(entry.selection()));
    const platform::PrintResult sent = printer.EndDoc();
    entry.sortByGroup();
    if (!sent)
        platform::MsgBox(sent.message, platform::MsgIcon::Warning,
                         QString::fromLatin1(platform::kPrinterErrorTitle));
    return out;
}

} // namespace bv::stock
