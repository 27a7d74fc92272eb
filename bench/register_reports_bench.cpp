// The customer register report of 5,000 customers: laid out on the
// recording surface, printed to a PDF file, and, for comparison in the same
// run, the same rows read from SQLite in the report's order and formatted as
// text alone. The layout is meant to stay within 3x of the text alone.
#include "data/fresh_folder.h"
#include "data/number_text.h"
#include "platform/db.h"
#include "platform/printer_ui.h"
#include "platform/recording_surface.h"
#include "platform/recordset.h"
#include "registers/register_records.h"
#include "registers/register_reports.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

using namespace bv;

namespace {

constexpr int kCustomers = 5000;

struct Register {
    QTemporaryDir dir;
    std::shared_ptr<platform::Database> db;
    Register() {
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        QDir::setCurrent(dir.path());
        db = platform::Database::open(QDir(dir.path()).filePath("Customer.mdb"));
        platform::Transaction tx(*db);
        for (int i = 0; i < kCustomers; ++i)
            db->exec("INSERT INTO Table1 (CustNo, MrMrs, Surname, Company, Address1, City, "
                     "State, Phone, PriceGroup, Balance, Notes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                     "?, ?, ?)",
                     {QString::number(1000 + i), "Mr", QString("Surname%1").arg(i % 700),
                      QString("Company %1").arg(i % 900), QString("%1 Long Street").arg(i),
                      "Springfield", "NSW 2000", QString("02 9555 %1").arg(i, 4, 10, QChar('0')),
                      "Price A", double((i % 400) - 200) / 4, "pays monthly"});
        tx.commit();
    }
};

Register& reg() {
    static Register r;
    return r;
}

registers::ReportStyle style() {
    registers::ReportStyle st;
    st.companyName = QStringLiteral("Greenfield Hardware");
    st.timestamp = QStringLiteral("14:05, 16 Dec 26");
    return st;
}

// One report run on `surface`, as the register's Print runs it.
registers::ReportOutcome report(platform::TwipsSurface& surface) {
    registers::RegisterRecords records(reg().db, registers::customerRegisterConfig());
    std::unique_ptr<registers::RecordsetRows> rows;
    return registers::drawRegisterReport(
        surface, style(), registers::customerRegisterConfig(), false,
        [&]() -> registers::ReportRows& {
            records.reportOrder(QStringLiteral("CustNo"));
            rows = std::make_unique<registers::RecordsetRows>(records.rows());
            return *rows;
        },
        {});
}

void BM_TextAlone(benchmark::State& state) {
    reg();
    for (auto _ : state) {
        QStringList lines;
        for (const platform::Row& r : reg().db->query(
                 "SELECT CustNo, MrMrs, Surname, Company, Address1, Address2, City, State, Phone, "
                 "Fax, PriceGroup, Balance, Notes FROM Table1 ORDER BY CustNo, Surname")) {
            QString line;
            for (int i = 0; i < 11; ++i)
                line += r[i].toString() + QLatin1Char(' ');
            lines << line + data::formatMoney(r[11].toDouble()) + QLatin1Char(' ') +
                         r[12].toString();
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_TextAlone)->Unit(benchmark::kMillisecond);

void BM_LayoutOnRecordingSurface(benchmark::State& state) {
    reg();
    for (auto _ : state) {
        platform::RecordingSurface surface;
        const registers::ReportOutcome r = report(surface);
        if (r.rows != kCustomers) state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(surface.texts.data());
    }
}
BENCHMARK(BM_LayoutOnRecordingSurface)->Unit(benchmark::kMillisecond);

// The same layout on a surface that keeps nothing: what the recording
// itself costs is the difference.
class CountingSurface : public platform::RecordingSurface {
public:
    int drawn = 0;

protected:
    void drawText(double, double, const QString&) override { ++drawn; }
};

void BM_LayoutAlone(benchmark::State& state) {
    reg();
    for (auto _ : state) {
        CountingSurface surface;
        report(surface);
        benchmark::DoNotOptimize(surface.drawn);
    }
}
BENCHMARK(BM_LayoutAlone)->Unit(benchmark::kMillisecond);

void BM_PrintToPdf(benchmark::State& state) {
    reg();
    static int argc = 1;
    static char name[] = "register_reports_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    const QString path = QDir(reg().dir.path()).filePath("register.pdf");
    for (auto _ : state) {
        platform::PdfPrinter pdf(path);
        pdf.PageOrientation = platform::Orientation::Landscape;
        report(pdf);
        if (!pdf.EndDoc()) state.SkipWithError("the PDF was not written");
    }
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
