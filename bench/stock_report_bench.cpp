// The stock report ("&Print") of a large stock file (bench_stock.h's 50,000
// items, in the Group order) beside its floors, timed turn about: laid out
// on the recording printer beside the same rows read by bare SQLite and
// formatted as the same texts; printed to a PDF file beside a bare
// QPdfWriter that draws the same texts at the same places in the same
// fonts. Both include the print's closing Group order (its key query). Each
// floor is checked once against ours before the timing: the same texts in
// the same order, and for the PDF on the same pages at the same places.
#include "bench_app.h"
#include "bench_stock.h"
#include "interleave.h"

#include "core/state.h"
#include "core/till_interlock.h"
#include "data/data_files.h"
#include "data/fresh_folder.h"
#include "data/number_text.h"
#include "platform/printer_ui.h"
#include "platform/recording_printer.h"
#include "platform/seams.h"
#include "platform/surface_font_ui.h"
#include "settings/column_layouts.h"
#include "settings/settings_store.h"
#include "stock/stock_entry.h"
#include "stock/stock_report.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <array>
#include <cmath>

using namespace bv;
using namespace Qt::StringLiterals;

namespace {

struct Till {
    QTemporaryDir dir{bench::benchRoot() + u"/stock_report_bench-XXXXXX"_s};
    std::shared_ptr<platform::Database> stock;
    std::shared_ptr<platform::Database> prefs;
    std::unique_ptr<stock::StockEntry> entry;
    Till() {
        bench::app();
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        QDir::setCurrent(dir.path());
        stock = data::openLocalFile(u"Stock.mdb"_s);
        prefs = data::openLocalFile(u"Prefs.mdb"_s);
        bench::fillStock(*stock);
        platform::setBeep([] {});
        platform::setSleep([](int) {});
        core::state().settings.CurrencySymbol = u"$"_s;
        entry = std::make_unique<stock::StockEntry>(stock, &core::tillInterlock(prefs));
        entry->activate(false);
        entry->sortByGroup();
    }
    QString stockFile() const { return dir.path() + u"/Stock.mdb"_s; }
};

Till& till() {
    static Till t;
    return t;
}

stock::StockReportRequest request() {
    return stock::stockReportRequest(u"Item"_s, u"Like"_s, u"*"_s);
}

// What the print is drawn with, as it loads it: the printer's column layout,
// its size, the company block.
struct Look {
    std::array<double, 8> x{};
    double size = 10;
    bool companyBlock = false;
    QString companyName;
    QString title;
    QString currency;
};

Look printLook() {
    settings::PreOption208Click();
    settings::SettingsStore& s = settings::settings();
    Look l;
    for (int k = 1; k <= 8; ++k)
        l.x[static_cast<size_t>(k - 1)] = s.columns().x(k);
    l.size = s.number(u"PPrintSize"_s);
    l.companyBlock = s.flag(u"CoyCheck"_s);
    l.companyName = s.text(u"CoyName"_s);
    l.title = stock::stockReportTitle(core::flags().StockSortCode);
    l.currency = core::state().settings.CurrencySymbol;
    return l;
}

// A row as the floors read it: the nine fields, numbers as stored.
struct BareRow {
    QString group, item, stockNo;
    double cost = 0, excl = 0, incl = 0, spec = 0, count = 0;
    QString countText;
    bool special = false;
};

// The rows of the Group order and its keys, on a bare connection.
class BareStock {
public:
    explicit BareStock(const QString& file) {
        sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(db_,
                           "SELECT \"Group\", Item, StockNo, Cost, PriceExclTax, PriceInclTax, "
                           "SpecExcl, StockCount, Special FROM Table1 ORDER BY \"Group\", Item, "
                           "rowid",
                           -1, &rows_, nullptr);
        sqlite3_prepare_v2(db_, "SELECT rowid FROM Table1 ORDER BY \"Group\", Item, rowid", -1,
                           &keys_, nullptr);
    }
    ~BareStock() {
        sqlite3_finalize(rows_);
        sqlite3_finalize(keys_);
        sqlite3_close(db_);
    }
    BareStock(const BareStock&) = delete;
    BareStock& operator=(const BareStock&) = delete;

    template <class Each> void rows(Each&& each) {
        BareRow r;
        while (sqlite3_step(rows_) == SQLITE_ROW) {
            r.group = text(0);
            r.item = text(1);
            r.stockNo = text(2);
            r.cost = number(3);
            r.excl = number(4);
            r.incl = number(5);
            r.spec = number(6);
            r.count = number(7);
            const int type = sqlite3_column_type(rows_, 7);
            r.countText = type == SQLITE_INTEGER || type == SQLITE_FLOAT
                              ? data::plainNumber(r.count)
                              : text(7);
            r.special = number(8) != 0;
            each(r);
        }
        sqlite3_reset(rows_);
    }
    // The closing Group order's keys, read whole.
    size_t keys() {
        std::vector<qint64> keys;
        while (sqlite3_step(keys_) == SQLITE_ROW)
            keys.push_back(sqlite3_column_int64(keys_, 0));
        sqlite3_reset(keys_);
        benchmark::DoNotOptimize(keys.data());
        return keys.size();
    }

private:
    QString text(int c) const {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(rows_, c));
        return t ? QString::fromUtf8(t, sqlite3_column_bytes(rows_, c)) : QString();
    }
    double number(int c) const {
        const int type = sqlite3_column_type(rows_, c);
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_column_double(rows_, c);
        return data::parseNumber(text(c));
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* rows_ = nullptr;
    sqlite3_stmt* keys_ = nullptr;
};

QString money(double v) {
    return data::formatMoney(v);
}

// The floor of the layout: every text of the print, in its order, the rows'
// from bare SQLite, with the four sums.
size_t bareTexts(BareStock& bare, const Look& l, const QString& timestamp,
                 std::vector<QString>& out) {
    out.clear();
    out.reserve(8 * bench::kItems + 64);
    // An empty text draws nothing.
    const auto push = [&out](QString t) {
        if (!t.isEmpty()) out.push_back(std::move(t));
    };
    if (l.companyBlock) {
        push(l.companyName);
        push(l.title);
    }
    for (const char* h :
         {"Group", "Item Name", "Stock No", "Cost ", "A ExclTax", "A InclTax", "Specials", "Stock"})
        push(QString::fromLatin1(h));
    double cost = 0, excl = 0, incl = 0, special = 0;
    bare.rows([&](const BareRow& r) {
        cost += r.cost * r.count;
        excl += r.excl * r.count;
        incl += r.incl * r.count;
        if (r.special) special += r.spec * r.count;
        push(r.group);
        push(r.item);
        push(r.stockNo);
        if (r.item.isEmpty()) {
            push(r.countText);
            return;
        }
        push(money(r.cost));
        push(money(r.excl));
        push(money(r.incl));
        if (r.special) push(money(r.spec));
        push(r.countText);
    });
    push(u"TOTALS "_s + l.currency);
    for (double v : {cost, excl, incl, special})
        push(money(v));
    push(u"Printed at "_s + timestamp);
    return bare.keys();
}

std::vector<QString> textsOf(const platform::PrintJob& job) {
    std::vector<QString> out;
    for (const auto& page : job.pages)
        for (const platform::DrawnText& t : page)
            out.push_back(t.text);
    return out;
}

// The first text where two lists part, or empty.
QString parting(const std::vector<QString>& a, const std::vector<QString>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return u"text %1: '%2' beside '%3'"_s.arg(i).arg(a[i], b[i]);
    if (a.size() != b.size()) return u"%1 texts beside %2"_s.arg(a.size()).arg(b.size());
    return {};
}

// The recorder taking the job as a printer's device is handed it: a long
// document's first pages stay on its spool. (The recorder itself reads them
// back for the tests to look at, which no device does.)
class HandedOver final : public platform::RecordingPrinter {
protected:
    platform::PrintResult send(const platform::PrintJob& job) override {
        sent.push_back(job);
        return {};
    }
};

// The print laid out on the recorder (the closing Group order included),
// beside bare SQLite formatting the same texts.
void BM_ReportLaidOut(benchmark::State& state) {
    Till& t = till();
    const Look look = printLook();
    BareStock bare(t.stockFile());
    std::vector<QString> texts;
    {
        platform::RecordingPrinter recorder;
        stock::printStockReport(*t.entry, recorder, request());
        bareTexts(bare, look, core::state().sale.PrintTimestamp, texts);
        const QString d = parting(textsOf(recorder.last()), texts);
        if (!d.isEmpty()) {
            state.SkipWithError(qPrintable(u"the floor formats other texts: "_s + d));
            return;
        }
    }
    bool ok = true;
    bench::interleaved(
        state,
        [&] {
            HandedOver recorder;
            const auto out = stock::printStockReport(*t.entry, recorder, request());
            ok = ok && out.rows == bench::kItems + 1 && recorder.sent.size() == 1;
        },
        [&] {
            ok = ok && bareTexts(bare, look, core::state().sale.PrintTimestamp, texts) ==
                           size_t(bench::kItems + 1);
        });
    if (!ok) state.SkipWithError("a run lost rows");
}

// A text as a PDF job holds it or the floor drew it.
struct Placed {
    size_t page = 0;
    double x = 0, y = 0;
    QString text;
    platform::SurfaceFont font;
};

std::vector<Placed> placedOf(const platform::PrintJob& job) {
    std::vector<Placed> out;
    for (size_t p = 0; p < job.pages.size(); ++p)
        for (const platform::DrawnText& t : job.pages[p])
            out.push_back({p, t.x, t.y, t.text, t.font});
    return out;
}

QString parting(const std::vector<Placed>& a, const std::vector<Placed>& b) {
    const auto near = [](double u, double v) { return std::fabs(u - v) < 1e-6; };
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i].page != b[i].page || !near(a[i].x, b[i].x) || !near(a[i].y, b[i].y) ||
            a[i].text != b[i].text || !(a[i].font == b[i].font))
            return u"text %1: '%2' on page %3 at %4, %5 (%6 %7%8) beside '%9' on page %10 at %11, "
                   "%12 (%13 %14%15)"_s.arg(i)
                       .arg(a[i].text)
                       .arg(a[i].page)
                       .arg(a[i].x)
                       .arg(a[i].y)
                       .arg(a[i].font.name)
                       .arg(a[i].font.size)
                       .arg(a[i].font.bold ? u" bold"_s : QString())
                       .arg(b[i].text)
                       .arg(b[i].page)
                       .arg(b[i].x)
                       .arg(b[i].y)
                       .arg(b[i].font.name)
                       .arg(b[i].font.size)
                       .arg(b[i].font.bold ? u" bold"_s : QString());
    if (a.size() != b.size()) return u"%1 texts beside %2"_s.arg(a.size()).arg(b.size());
    return {};
}

// The PDF printer, keeping the job it writes when asked (the check).
class KeptPdf final : public platform::PdfPrinter {
public:
    using PdfPrinter::PdfPrinter;
    bool keep = false;
    std::vector<platform::PrintJob> kept;

protected:
    platform::PrintResult send(const platform::PrintJob& job) override {
        if (keep) {
            kept.push_back(job);
            if (!kept.back().takeBackSpooled()) kept.pop_back();
        }
        return PdfPrinter::send(job);
    }
};

// The floor of the PDF: the same print drawn by a bare QPdfWriter on the
// PDF printer's page (A4, a quarter inch clear all round, 1,200 dots to the
// inch), each text where ours puts it: a right-aligned figure measured in
// the writer's metrics, a line the font's line spacing down, a text that
// would run past the page's foot on the next page. The rows from bare
// SQLite; with `placed` every text is noted there too (the check).
size_t barePdf(BareStock& bare, const Look& l, const QString& timestamp, const QString& path,
               std::vector<Placed>* placed) {
    QPdfWriter writer(path);
    writer.setResolution(platform::PaintedPrinter::kDefaultDpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(18, 18, 18, 18), QPageLayout::Point));
    QPainter painter(&writer);
    const double dpi = writer.resolution();
    const double k = dpi / platform::kTwipsPerInch;
    const double pageHeight =
        writer.pageLayout().paintRect(QPageLayout::Point).height() * platform::kTwipsPerPoint;

    struct Face {
        platform::SurfaceFont font;
        QFont qfont;
        QFontMetricsF fm;
        double line;
    };
    const auto face = [&](double size, bool bold) {
        platform::SurfaceFont f{QString::fromLatin1(stock::kStockReportFont), size, bold};
        QFont q = platform::qtFont(f);
        QFontMetricsF fm(q, &writer);
        const double line = fm.lineSpacing() * platform::kTwipsPerInch / dpi;
        return Face{f, q, fm, line};
    };
    const Face regular = face(l.size, false);
    const Face bold = face(l.size, true);
    const Face bigBold = face(l.size * 1.2, true);
    const Face big = face(l.size * 1.2, false);

    const Face* in = nullptr;
    size_t page = 0;
    double y = 200;
    const auto use = [&](const Face& f) {
        if (in == &f) return;
        in = &f;
        painter.setFont(f.qfont);
    };
    const auto put = [&](double x, const QString& text) {
        if (text.isEmpty()) return;
        if (y > 0 && y + in->line > pageHeight) {
            writer.newPage();
            ++page;
            y = 0;
        }
        painter.drawText(QPointF(x * k, y * k + in->fm.ascent()), text);
        if (placed) placed->push_back({page, x, y, text, in->font});
    };
    const auto right = [&](double x, const QString& text) {
        put(x - in->fm.horizontalAdvance(text) * platform::kTwipsPerInch / dpi, text);
    };
    const auto endLine = [&] { y += in->line; };
    const auto col = [&](int c) { return l.x[static_cast<size_t>(c - 1)]; };

    if (l.companyBlock) {
        use(bigBold);
        put(col(1), l.companyName);
        endLine();
        use(big);
        put(col(1), l.title);
        endLine();
        use(regular);
        endLine();
    }
    use(bold);
    put(col(1), u"Group"_s);
    put(col(2), u"Item Name"_s);
    put(col(3), u"Stock No"_s);
    put(col(4) - in->fm.horizontalAdvance(u"Cost"_s) * platform::kTwipsPerInch / dpi, u"Cost "_s);
    right(col(5), u"A ExclTax"_s);
    right(col(6), u"A InclTax"_s);
    right(col(7), u"Specials"_s);
    put(col(8), u"Stock"_s);
    endLine();
    endLine();
    double cost = 0, excl = 0, incl = 0, special = 0;
    size_t rows = 0;
    use(regular);
    bare.rows([&](const BareRow& r) {
        ++rows;
        cost += r.cost * r.count;
        excl += r.excl * r.count;
        incl += r.incl * r.count;
        if (r.special) special += r.spec * r.count;
        put(col(1), r.group);
        put(col(2), r.item);
        put(col(3), r.stockNo);
        if (r.item.isEmpty()) {
            endLine();
            put(col(8), r.countText);
            endLine();
            return;
        }
        right(col(4), money(r.cost));
        right(col(5), money(r.excl));
        right(col(6), money(r.incl));
        if (r.special) right(col(7), money(r.spec));
        put(col(8), r.countText);
        endLine();
    });
    use(bold);
    put(col(2), u"TOTALS "_s + l.currency);
    right(col(4), money(cost));
    right(col(5), money(excl));
    right(col(6), money(incl));
    right(col(7), money(special));
    endLine();
    endLine();
    use(regular);
    put(col(1), u"Printed at "_s + timestamp);
    painter.end();
    bare.keys();
    return rows;
}

// The print to a PDF file (the closing Group order included), beside a bare
// QPdfWriter drawing the same.
void BM_ReportToPdfBesideTheFloor(benchmark::State& state) {
    Till& t = till();
    const Look look = printLook();
    BareStock bare(t.stockFile());
    const QString ours = t.dir.path() + u"/report.pdf"_s;
    const QString floor = t.dir.path() + u"/bare.pdf"_s;
    {
        KeptPdf pdf(ours);
        pdf.keep = true;
        stock::printStockReport(*t.entry, pdf, request());
        std::vector<Placed> placed;
        barePdf(bare, look, core::state().sale.PrintTimestamp, floor, &placed);
        const QString d =
            pdf.kept.size() == 1 ? parting(placedOf(pdf.kept.front()), placed) : u"no job"_s;
        if (!d.isEmpty()) {
            state.SkipWithError(qPrintable(u"the floor draws otherwise: "_s + d));
            return;
        }
        state.counters["pages"] = static_cast<double>(pdf.kept.front().pages.size());
    }
    bool ok = true;
    bench::interleaved(
        state,
        [&] {
            platform::PdfPrinter pdf(ours);
            const auto out = stock::printStockReport(*t.entry, pdf, request());
            ok = ok && out.rows == bench::kItems + 1 && pdf.writtenFiles().size() == 1;
        },
        [&] {
            ok = ok && barePdf(bare, look, core::state().sale.PrintTimestamp, floor, nullptr) ==
                           size_t(bench::kItems + 1);
        });
    if (!ok) state.SkipWithError("a run lost rows");
}

} // namespace

BENCHMARK(BM_ReportLaidOut)->Unit(benchmark::kMillisecond)->Iterations(31);
BENCHMARK(BM_ReportToPdfBesideTheFloor)->Unit(benchmark::kMillisecond)->Iterations(11);
