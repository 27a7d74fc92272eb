// The memory the reports window's outputs take on a busy shop's sales lines:
// all 1,000,000 lines of bench_sales.h (400 days, "All dates" and "All
// Items"), each case in a process of its own, beside floors that do the same
// work bare, each in a process of its own too:
//
//   generate  the Generate, then one walk reading every field of every row;
//   view      the Generate and the view (the listing paged with Yes to every
//             "Next page?", on a recording page);
//   print     the Generate and the print, Short, to a PDF file;
//   text      the Generate and the text export (Brevsale.txt);
//   xlsx      the Generate, the workbook filled and saved.
//
//   read      floor: the same SQL stepped on a bare SQLite connection, every
//             column read;
//   stdio     floor: the same rows written bare with stdio, the same bytes as
//             the text export;
//   lxw       floor: the same rows written bare with libxlsxwriter (constant
//             memory), the same cells as the workbook;
//   paint     floor: the same rows painted bare on a PDF printer device, the
//             same texts at the same places in the same fonts.
//
// The peak is the process's VmHWM, the high-water mark of its resident
// memory, which is reset (5 to /proc/self/clear_refs) once the program has
// started and opened its files, so it covers the case's work; the resident
// memory at that reset is given too. Each floor's output is checked against
// its case's: the same bytes (text), the same sheet (xlsx), the same text
// and pages (PDF, through pdftotext and pdfinfo).
//
// A timing program, run by hand (the files are made once, under
// BREVANT_BENCH_DIR when it is set):
//     build/bench/sales_reports_memory [repeats [case...]]
#include "bench_sales.h"
#include "bench_sales_floors.h"
#include "bench_stock.h"
#include "data/fresh_folder.h"
#include "platform/db.h"
#include "platform/listing_pager.h"
#include "platform/printer_ui.h"
#include "platform/recording_surface.h"
#include "platform/spreadsheet.h"
#include "reports/report_selections.h"
#include "reports/report_values.h"
#include "reports/sales_exports.h"
#include "reports/sales_listing.h"
#include "settings/settings_store.h"

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace bv;
using namespace bv::reports;
using namespace bv::bench;

namespace {

const QLocale kBritish(QStringLiteral("en_GB"));

// ------------------------------------------------------------------ memory

long statusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray all = f.readAll();
    const QByteArray key = QByteArray(field) + ':';
    const qsizetype at = all.indexOf(key);
    if (at < 0) return -1;
    return all.mid(at + key.size(), 32).trimmed().split(' ').value(0).toLong();
}

void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (!f.open(QIODevice::WriteOnly) || f.write("5") != 1)
        qFatal("the high-water mark could not be reset");
}

// ------------------------------------------------------------------ bare

long bareRead(const QString& file, const BuiltQuery& q) {
    Bare bare(file, q);
    long rows = 0;
    double sink = 0;
    const int n = sqlite3_column_count(bare.st);
    while (bare.step()) {
        ++rows;
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(bare.st, c)) {
            case SQLITE_INTEGER:
                sink += static_cast<double>(sqlite3_column_int64(bare.st, c));
                break;
            case SQLITE_FLOAT:
                sink += sqlite3_column_double(bare.st, c);
                break;
            case SQLITE_TEXT:
                sink += sqlite3_column_bytes(bare.st, c);
                break;
            default:
                break;
            }
        }
    }
    return sink < 0 ? -rows : rows;
}

// The print's floor: the texts the Short sales-lines print draws, at its
// places and in its fonts, painted straight on a PDF device as the rows are
// stepped. The layout's columns and the font size are the print's own.
long barePaint(const QString& file, const BuiltQuery& q, const QString& out,
               const ListingSettings& set, const QString& timestamp) {
    QPrinter dev(QPrinter::HighResolution);
    dev.setOutputFormat(QPrinter::PdfFormat);
    dev.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(18, 18, 18, 18), QPageLayout::Point));
    dev.setResolution(platform::PaintedPrinter::kDefaultDpi);
    dev.setOutputFileName(out);
    QPainter p;
    if (!p.begin(&dev)) qFatal("the floor's PDF could not start");
    const double k = dev.resolution() / 1440.0;
    const double pageHeight = dev.pageLayout().paintRect(QPageLayout::Point).height() * 20;
    auto font = [&](bool bold, double scale = 1) {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(set.fontSize * scale);
        f.setBold(bold);
        return f;
    };
    const QFont regular = font(false);
    const QFont bold = font(true);
    const QFontMetricsF regularMetrics(regular, &dev);
    const QFontMetricsF boldMetrics(bold, &dev);
    const double lineTwips = regularMetrics.lineSpacing() / k;
    double y = 200;
    auto text = [&](double x, const QString& t, const QFont& f, const QFontMetricsF& fm) {
        if (y > 0 && y + fm.lineSpacing() / k > pageHeight) {
            dev.newPage();
            y = 0;
        }
        p.setFont(f);
        p.drawText(QPointF(x * k, y * k + fm.ascent()), t);
    };
    auto right = [&](double x, const QString& t, const QFont& f, const QFontMetricsF& fm) {
        text(std::max(0.0, x - fm.horizontalAdvance(t) / k), t, f, fm);
    };
    auto endLine = [&](const QFontMetricsF& fm) { y += fm.lineSpacing() / k; };
    if (set.companyLine) {
        const QFont company = font(true, 1.5);
        const QFontMetricsF companyMetrics(company, &dev);
        if (!set.companyName.isEmpty()) text(set.x(1), set.companyName, company, companyMetrics);
        endLine(companyMetrics);
    }
    text(set.x(1), QStringLiteral("Sales Report. All items sold for all logged dates."), regular,
         regularMetrics);
    endLine(regularMetrics);
    endLine(regularMetrics);
    const char* headings[] = {"Date", "Sold by", "Item Name", "Stock No",
                              "Qty",  "Price",   "Unit",      "Gross"};
    for (int c = 0; c < 8; ++c) {
        const QString h = QString::fromLatin1(headings[c]);
        if (c == 5 || c == 7)
            right(set.x(c + 1), h, bold, boldMetrics);
        else
            text(set.x(c + 1), h, bold, boldMetrics);
    }
    endLine(boldMetrics);
    endLine(boldMetrics);
    Bare bare(file, q);
    long rows = 0;
    qint64 cents = 0;
    // The columns of the Short row: SaleDate, UserName, Description,
    // StockNo, Quantity, Price, Unit, Total.
    const int fields[] = {1, 8, 3, 2, 4, 5, 6, 7};
    auto number = [](double v) { return QString::number(v, 'g', 15); };
    auto money = [](double v) { return QString::number(v, 'f', 2); };
    while (bare.step()) {
        ++rows;
        for (int c = 0; c < 8; ++c) {
            const int k = fields[c];
            const auto* raw = reinterpret_cast<const char*>(sqlite3_column_text(bare.st, k));
            const QString t = QString::fromUtf8(raw ? raw : "");
            if (c == 0) {
                text(set.x(1),
                     QDate::fromString(t, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy")),
                     regular, regularMetrics);
            } else if (c == 5 || c == 7) {
                const double v = sqlite3_column_double(bare.st, k);
                if (c == 7) cents += std::llround(v * 100);
                right(set.x(c + 1), money(v), regular, regularMetrics);
            } else if (c == 4) {
                text(set.x(c + 1), number(sqlite3_column_double(bare.st, k)), regular,
                     regularMetrics);
            } else {
                text(set.x(c + 1), t, regular, regularMetrics);
            }
        }
        y += lineTwips;
    }
    endLine(regularMetrics);
    text(set.x(1), QStringLiteral("TOTAL ") + set.currencySymbol, bold, boldMetrics);
    right(set.x(8), money(cents / 100.0), bold, boldMetrics);
    endLine(boldMetrics);
    text(set.x(1), closingNote(Frame::SalesLines, false), regular, regularMetrics);
    endLine(regularMetrics);
    text(set.x(1), QStringLiteral("Printed at ") + timestamp, regular, regularMetrics);
    p.end();
    return rows;
}

// ------------------------------------------------------------------ cases

struct Outcome {
    long rows = 0;
    long baseKb = 0;
    long peakKb = 0;
    double seconds = 0;
};

const QStringList kCases = {QStringLiteral("generate"), QStringLiteral("view"),
                            QStringLiteral("print"), QStringLiteral("text"),
                            QStringLiteral("xlsx")};
const std::map<QString, QString> kFloors = {{QStringLiteral("generate"), QStringLiteral("read")},
                                            {QStringLiteral("view"), QStringLiteral("read")},
                                            {QStringLiteral("print"), QStringLiteral("paint")},
                                            {QStringLiteral("text"), QStringLiteral("stdio")},
                                            {QStringLiteral("xlsx"), QStringLiteral("lxw")}};

// The timestamp both prints end with, so their texts compare.
const QString kTimestamp = QStringLiteral("12:00, 01 Jan 25");

FrameState allLines() {
    FrameState s(Frame::SalesLines);
    s.allItems = true;
    return s;
}

// Runs one case in this process; `out` is the folder its file goes in.
Outcome runCase(const QString& name, const QString& folder, const QString& out) {
    QDir::setCurrent(folder);
    settings::resetSettings();
    const ReportDates all{true};
    const BuiltQuery q = buildQuery(allLines(), all, kBritish);
    const QString file = QDir(folder).filePath(QStringLiteral("SalesTmp.mdb"));
    SalesReports reports{data::LocalPaths{}};
    reports.setDateLocale(kBritish);
    const ListingSettings paper = listingSettings(Frame::SalesLines, ReportTarget::Paper);
    const ListingSettings screen = listingSettings(Frame::SalesLines, ReportTarget::Screen);
    platform::PdfPrinter* printer = nullptr;
    std::unique_ptr<platform::PdfPrinter> owned;
    if (name == QLatin1String("print")) {
        owned = std::make_unique<platform::PdfPrinter>(QDir(out).filePath("print.pdf"));
        printer = owned.get();
    }
    Outcome o;
    o.baseKb = statusKb("VmRSS");
    resetPeak();
    QElapsedTimer t;
    t.start();
    auto generate = [&]() -> platform::Recordset& {
        if (!reports.Generate(allLines(), all)) qFatal("the Generate failed");
        return reports.selection(Frame::SalesLines).rows();
    };
    auto request = [&](const ListingSettings& set) {
        ListingRequest r;
        r.frame = Frame::SalesLines;
        r.described = *reports.selection(Frame::SalesLines).generated();
        r.settings = set;
        r.locale = kBritish;
        r.timestamp = kTimestamp;
        return r;
    };
    if (name == QLatin1String("generate")) {
        platform::Recordset& rows = generate();
        const int n = static_cast<int>(rows.fieldNames().size());
        // Read as the outputs read (a selection holding its rows has them
        // in hand already).
        platform::Recordset::ReadAhead batches(rows, 256);
        double sink = 0;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            ++o.rows;
            for (int c = 0; c < n; ++c)
                sink += rows.field(c).toString().size();
        }
        if (sink < 0) o.rows = -1;
    } else if (name == QLatin1String("view")) {
        platform::Recordset& rows = generate();
        platform::RecordingSurface page;
        platform::ListingPager pager(page, 420, [] { return true; });
        const ListingResult r = viewListing(page, pager, rows, request(screen));
        if (r.end != ListingEnd::Complete) qFatal("the view did not end");
        o.rows = r.rows;
    } else if (name == QLatin1String("print")) {
        platform::Recordset& rows = generate();
        o.rows = rows.recordCount();
        if (printListing(*printer, rows, request(paper), false) != PrintEnd::Printed)
            qFatal("the print failed");
    } else if (name == QLatin1String("text")) {
        platform::Recordset& rows = generate();
        const ExportResult r =
            writeTextExport(rows, Frame::SalesLines, QDir(out).filePath("text.txt"), kBritish);
        if (!r.ok) qFatal("the text export failed: %s", qPrintable(r.message));
        o.rows = r.rows;
    } else if (name == QLatin1String("xlsx")) {
        platform::Recordset& rows = generate();
        platform::Workbook book(spreadsheetDateFormat(kBritish), out);
        const ExportResult r = fillWorkbook(rows, Frame::SalesLines, book);
        if (!r.ok || !book.saveAs(QDir(out).filePath("xlsx.xlsx"))) qFatal("the workbook failed");
        o.rows = r.rows;
    } else if (name == QLatin1String("read")) {
        o.rows = bareRead(file, q);
    } else if (name == QLatin1String("stdio")) {
        o.rows = bareText(file, q, QDir(out).filePath("stdio.txt"));
    } else if (name == QLatin1String("lxw")) {
        o.rows = bareSpreadsheet(file, q, QDir(out).filePath("lxw.xlsx"));
    } else if (name == QLatin1String("paint")) {
        o.rows = barePaint(file, q, QDir(out).filePath("paint.pdf"), paper, kTimestamp);
    } else {
        qFatal("no case %s", qPrintable(name));
    }
    o.seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
    o.peakKb = statusKb("VmHWM");
    return o;
}

// ------------------------------------------------------------------ parent

QByteArray runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) qFatal("%s failed", qPrintable(program));
    return p.readAllStandardOutput();
}

Outcome runChild(const QString& self, const QString& name, const QString& folder,
                 const QString& out) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(self, {QStringLiteral("--child"), name, folder, out});
    if (!p.waitForFinished(3600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("the case %s failed", qPrintable(name));
    const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
    if (f.size() != 4) qFatal("the case %s said nothing", qPrintable(name));
    return {f[0].toLong(), f[1].toLong(), f[2].toLong(), f[3].toDouble()};
}

// The floors' outputs against the cases': what each case's floor made must
// be what the case made.
void checkOutputs(const QString& out, const QStringList& ran) {
    auto bytes = [&](const char* name) {
        QFile f(QDir(out).filePath(QLatin1String(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    if (ran.contains(QLatin1String("text")) && ran.contains(QLatin1String("stdio"))) {
        const bool same = bytes("text.txt") == bytes("stdio.txt") && !bytes("text.txt").isEmpty();
        std::printf("  text export and stdio floor: %s\n",
                    same ? "the same bytes" : "NOT the same bytes");
        if (!same) std::exit(1);
    }
    if (ran.contains(QLatin1String("xlsx")) && ran.contains(QLatin1String("lxw"))) {
        const QString sheet = QStringLiteral("xl/worksheets/sheet1.xml");
        const QByteArray a = runTool("unzip", {"-p", QDir(out).filePath("xlsx.xlsx"), sheet});
        const QByteArray b = runTool("unzip", {"-p", QDir(out).filePath("lxw.xlsx"), sheet});
        const QByteArray sa =
            runTool("unzip", {"-p", QDir(out).filePath("xlsx.xlsx"), "xl/styles.xml"});
        const QByteArray sb =
            runTool("unzip", {"-p", QDir(out).filePath("lxw.xlsx"), "xl/styles.xml"});
        const bool same = a == b && sa == sb && !a.isEmpty();
        std::printf("  workbook and libxlsxwriter floor: %s (%lld bytes of sheet)\n",
                    same ? "the same sheet and styles" : "NOT the same sheet",
                    static_cast<long long>(a.size()));
        if (!same) std::exit(1);
    }
    if (ran.contains(QLatin1String("print")) && ran.contains(QLatin1String("paint"))) {
        auto pages = [&](const char* name) {
            const QByteArray info = runTool("pdfinfo", {QDir(out).filePath(QLatin1String(name))});
            return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                .match(QString::fromUtf8(info))
                .captured(1)
                .toInt();
        };
        auto text = [&](const char* name) {
            return runTool("pdftotext", {"-layout", QDir(out).filePath(QLatin1String(name)), "-"});
        };
        const int a = pages("print.pdf");
        const int b = pages("paint.pdf");
        const bool same = a == b && a > 0 && text("print.pdf") == text("paint.pdf");
        std::printf("  print and painted floor: %d and %d pages, %s\n", a, b,
                    same ? "the same text" : "NOT the same text");
        if (!same) std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0) {
        const QString name = QString::fromLocal8Bit(argv[2]);
        const bool painted = name == QLatin1String("print") || name == QLatin1String("paint");
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        std::unique_ptr<QCoreApplication> app;
        if (painted)
            app = std::make_unique<QApplication>(argc, argv);
        else
            app = std::make_unique<QCoreApplication>(argc, argv);
        QLocale::setDefault(kBritish);
        const Outcome o =
            runCase(name, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
        QDir::setCurrent(QDir::tempPath());
        platform::Database::closeAll();
        std::printf("%ld %ld %ld %.3f\n", o.rows, o.baseKb, o.peakKb, o.seconds);
        return 0;
    }

    QCoreApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QStringList chosen;
    for (int i = 2; i < argc; ++i)
        chosen << QString::fromLocal8Bit(argv[i]);
    if (chosen.isEmpty()) chosen = kCases;

    // The files are made once and kept for later runs.
    const QString folder = QDir(benchRoot()).filePath(QStringLiteral("sales-memory-till"));
    if (!QFile::exists(QDir(folder).filePath(QStringLiteral("filled")))) {
        QDir(folder).removeRecursively();
        QString error;
        if (!data::makeFreshFolder(folder, &error)) qFatal("%s", qPrintable(error));
        QElapsedTimer t;
        t.start();
        fill(folder);
        platform::Database::closeAll();
        QFile done(QDir(folder).filePath(QStringLiteral("filled")));
        done.open(QIODevice::WriteOnly);
        std::printf("filled %d lines and %d summaries in %.1f s\n", kDays * kLinesPerDay,
                    kDays * kSalesPerDay, t.elapsed() / 1000.0);
    }
    QTemporaryDir out(QDir(benchRoot()).filePath(QStringLiteral("sales-memory-XXXXXX")));
    const QString self = QCoreApplication::applicationFilePath();

    std::printf("\n%-9s %8s | %-30s | %-30s | %s\n", "case", "rows",
                "peak MB min/median/max (base)", "floor: peak MB min/median/max", "seconds");
    QStringList ran;
    for (const QString& name : chosen) {
        const QString floor = kFloors.count(name) ? kFloors.at(name) : QString();
        std::vector<double> ours, bare, secs, bareSecs;
        Outcome a, b;
        for (int r = 0; r < repeats; ++r) {
            // Turn about, each going first every other time.
            auto one = [&] {
                a = runChild(self, name, folder, out.path());
                ours.push_back(a.peakKb / 1024.0);
                secs.push_back(a.seconds);
            };
            auto other = [&] {
                if (floor.isEmpty()) return;
                b = runChild(self, floor, folder, out.path());
                bare.push_back(b.peakKb / 1024.0);
                bareSecs.push_back(b.seconds);
            };
            if (r % 2) {
                other();
                one();
            } else {
                one();
                other();
            }
        }
        if (!floor.isEmpty() && a.rows != b.rows)
            qFatal("%s: %ld rows against the floor's %ld", qPrintable(name), a.rows, b.rows);
        const Stats x = stats(ours);
        char floorText[64] = "";
        char floorSecs[32] = "";
        if (!bare.empty()) {
            const Stats y = stats(bare);
            std::snprintf(floorText, sizeof floorText, "%s %6.1f %6.1f %6.1f", qPrintable(floor),
                          y.min, y.median, y.max);
            std::snprintf(floorSecs, sizeof floorSecs, " / %.1f", stats(bareSecs).median);
        }
        std::printf("%-9s %8ld | %6.1f %6.1f %6.1f (%5.1f) | %-30s | %.1f%s\n", qPrintable(name),
                    a.rows, x.min, x.median, x.max, a.baseKb / 1024.0, floorText,
                    stats(secs).median, floorSecs);
        std::fflush(stdout);
        ran << name;
        if (!floor.isEmpty()) ran << floor;
    }
    checkOutputs(out.path(), ran);
    return 0;
}
