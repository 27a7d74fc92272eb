// The reports window's exports and its summary print on a busy shop's files
// (bench_sales.h): 100,000 sales lines (40 days) exported to a spreadsheet
// and to the text file, each against the same output written bare, in the
// same run, turn about one run at a time; and a year's summaries printed to
// a PDF file in the Full layout.
//
//   - spreadsheet: fillWorkbook over the Generate's selection and saveAs to
//     the path, against the same SQL stepped on a bare SQLite connection and
//     the same cells (labels, dates with their format, numbers, texts)
//     written by libxlsxwriter straight to the path;
//   - text: writeTextExport over the selection, against the same SQL
//     stepped bare and the same lines written with stdio's buffered output;
//   - print: printListing on the PDF printer, in pages per second (the page
//     count read by pdfinfo).
//
// A small timing program, run by hand:
//     build/bench/sales_exports_timing [repeats [text]]
// where "text" runs the text export alone, beside the old way of it.
#include "bench_sales.h"
#include "bench_sales_floors.h"
#include "bench_stock.h"
#include "data/fresh_folder.h"
#include "platform/db.h"
#include "platform/printer_ui.h"
#include "platform/spreadsheet.h"
#include "reports/report_selections.h"
#include "reports/report_values.h"
#include "reports/sales_exports.h"
#include "reports/sales_listing.h"
#include "settings/settings_store.h"
#include "turn_about.h"

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace bv;
using namespace bv::reports;
using namespace bv::bench;

namespace {

const QLocale kBritish(QStringLiteral("en_GB"));

QString dateText(const QDate& d) {
    return kBritish.toString(d, QStringLiteral("d/M/yyyy"));
}

// The text export as it was before it read its fields by column and
// worked out its date form once: each field looked up by name and each
// value through plainText, for the before figure.
long oldTextExport(platform::Recordset& rows, const QString& out) {
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly)) return -1;
    const QStringList& names = rows.fieldNames();
    const data::TableDef* layout =
        data::findTable(QStringLiteral("SalesTmp.mdb"), QStringLiteral("Sales"));
    std::vector<std::pair<QString, data::FieldKind>> fields;
    for (int k = 1; k <= kLineColumns; ++k) {
        const data::FieldDef* def = data::findField(*layout, names[k]);
        fields.emplace_back(names[k], def ? def->kind : data::FieldKind::Text);
    }
    auto write = [&](const QStringList& values) {
        file.write(csvLine(values).toUtf8() + QByteArrayLiteral("\r\n"));
    };
    write(exportLabels(Frame::SalesLines));
    long n = 0;
    QStringList values;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        values.clear();
        for (const auto& [name, kind] : fields)
            values << plainText(rows.field(name), kind, kBritish);
        write(values);
        ++n;
    }
    file.commit();
    return n;
}

double msSince(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

void report(const char* name, long rows, const std::vector<double>& ours,
            const std::vector<double>& bare) {
    const Stats a = stats(ours);
    const Stats b = stats(bare);
    std::printf("%-22s %8ld | %8.0f %8.0f %8.0f | %8.0f %8.0f %8.0f | %5.2fx\n", name, rows, a.min,
                a.median, a.max, b.min, b.median, b.max, a.median / b.median);
    std::fflush(stdout);
}

int pdfPages(const QString& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(120000)) return 0;
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1).toInt();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(kBritish);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    QTemporaryDir dir(QDir(benchRoot()).filePath(QStringLiteral("exports-XXXXXX")));
    const QString folder = dir.filePath(QStringLiteral("till"));
    QString error;
    if (!data::makeFreshFolder(folder, &error)) qFatal("%s", qPrintable(error));
    QElapsedTimer t;
    t.start();
    fill(folder);
    std::printf("filled %d lines and %d summaries in %.1f s\n", kDays * kLinesPerDay,
                kDays * kSalesPerDay, t.elapsed() / 1000.0);
    QDir::setCurrent(folder);
    platform::Database::closeAll();
    settings::resetSettings();

    SalesReports reports{data::LocalPaths{}};
    reports.setDateLocale(kBritish);

    // 40 days of lines: 100,000 rows.
    FrameState lines(Frame::SalesLines);
    lines.allItems = true;
    const ReportDates forty{false, dateText(kFirstDay.addDays(100)),
                            dateText(kFirstDay.addDays(139))};
    if (!reports.Generate(lines, forty)) qFatal("the lines' Generate failed");
    platform::Recordset& rows = reports.selection(Frame::SalesLines).rows();
    const BuiltQuery q = buildQuery(lines, forty, kBritish);
    const QString file = QDir(folder).filePath(QStringLiteral("SalesTmp.mdb"));
    const QString xlsx = dir.filePath(QStringLiteral("ours.xlsx"));
    const QString bareXlsx = dir.filePath(QStringLiteral("bare.xlsx"));
    const QString text = dir.filePath(QStringLiteral("Brevsale.txt"));
    const QString bareTxt = dir.filePath(QStringLiteral("bare.txt"));

    std::printf("\n%-22s %8s | %26s | %26s | %6s\n", "case", "rows", "ours min/median/max ms",
                "bare min/median/max ms", "ratio");
    long n = 0;
    const bool textOnly = argc > 2 && QByteArray(argv[2]) == "text";
    TurnAbout spreadsheet;
    for (int r = 0; r < (textOnly ? 0 : repeats); ++r)
        spreadsheet.run(
            [&] {
                platform::Workbook book(spreadsheetDateFormat(kBritish));
                const ExportResult filled = fillWorkbook(rows, Frame::SalesLines, book);
                if (!filled.ok || !book.saveAs(xlsx)) qFatal("the spreadsheet export failed");
                n = filled.rows;
            },
            [&] {
                if (bareSpreadsheet(file, q, bareXlsx) != rows.recordCount())
                    qFatal("bare rows differ");
            });
    if (!textOnly) report("to .xlsx", n, spreadsheet.ours(), spreadsheet.floor());

    TurnAbout textFile;
    std::vector<double> before;
    const QString oldTxt = dir.filePath(QStringLiteral("old.txt"));
    for (int r = 0; r < repeats; ++r) {
        textFile.run(
            [&] {
                const ExportResult written =
                    writeTextExport(rows, Frame::SalesLines, text, kBritish);
                if (!written.ok) qFatal("the text export failed: %s", qPrintable(written.message));
                n = written.rows;
            },
            [&] {
                if (bareText(file, q, bareTxt) != rows.recordCount()) qFatal("bare rows differ");
            });
        // The old way after each pair.
        t.restart();
        if (oldTextExport(rows, oldTxt) != rows.recordCount()) qFatal("old rows differ");
        before.push_back(msSince(t));
    }
    report("to text", n, textFile.ours(), textFile.floor());
    report("to text, the old way", n, before, textFile.floor());
    {
        QFile a(text), b(bareTxt), c(oldTxt);
        a.open(QIODevice::ReadOnly);
        b.open(QIODevice::ReadOnly);
        c.open(QIODevice::ReadOnly);
        const QByteArray ourBytes = a.readAll();
        std::printf("  ours and the bare file are %s; ours and the old way's are %s\n",
                    ourBytes == b.readAll() ? "the same bytes" : "NOT the same",
                    ourBytes == c.readAll() ? "the same bytes" : "NOT the same");
    }
    if (textOnly) {
        QDir::setCurrent(QDir::tempPath());
        platform::Database::closeAll();
        return 0;
    }

    // A year of summaries, Full, to PDF.
    FrameState year(Frame::Summaries);
    year.allItems = true;
    const ReportDates days{false, dateText(QDate(2023, 1, 1)), dateText(QDate(2023, 12, 31))};
    if (!reports.Generate(year, days)) qFatal("the summaries' Generate failed");
    platform::Recordset& sums = reports.selection(Frame::Summaries).rows();
    ListingRequest request;
    request.frame = Frame::Summaries;
    request.full = true;
    request.described = *reports.selection(Frame::Summaries).generated();
    request.settings = listingSettings(Frame::Summaries, ReportTarget::Paper);
    request.locale = kBritish;
    request.timestamp = printTimestamp();
    const QString pdf = dir.filePath(QStringLiteral("summary.pdf"));
    platform::PdfPrinter printer(pdf);
    t.restart();
    if (printListing(printer, sums, request, false) != PrintEnd::Printed) qFatal("print failed");
    const double seconds = msSince(t) / 1000.0;
    const int pages = pdfPages(pdf);
    std::printf("\na year's summaries, Full, to PDF: %d rows, %d pages in %.1f s: %.0f pages/s\n",
                sums.recordCount(), pages, seconds, pages / seconds);

    QDir::setCurrent(QDir::tempPath());
    platform::Database::closeAll();
    return 0;
}
