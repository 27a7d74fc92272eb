// The rows of a Generate as the outputs meet them: a selection holds the
// keys of its rows and each output reads the rows from the file as it walks
// them, so these run a real Generate and change the file from a connection
// of its own, as another till would, between the Generate and the output or
// while the output waits for the operator.
#include "reports/report_selections.h"
#include "reports/sales_exports.h"
#include "reports/sales_listing.h"

#include "platform/listing_pager.h"
#include "platform/recording_printer.h"
#include "platform/recording_surface.h"
#include "platform/spreadsheet.h"
#include "reports/sales_rows.h"
#include "settings/settings_store.h"

#include "checkout/qstring_print.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace bv;
using namespace bv::reports;
using platform::DialogScript;
using platform::MsgResult;

namespace {

const QLocale kBritish(QLocale::English, QLocale::UnitedKingdom);

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

class GeneratedRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        settings::resetSettings();
        reports = std::make_unique<SalesReports>(data::LocalPaths{});
        reports->setDateLocale(kBritish);
        other = platform::Database::openPrivate(folder.file("SalesTmp.mdb"));
    }
    void TearDown() override {
        reports.reset();
        EXPECT_EQ(dialogs.unexpected(), 0);
        EXPECT_EQ(dialogs.pending(), 0u);
        settings::resetSettings();
    }

    void line(const QString& date, const QString& item, double total, qint64 ref,
              const QVariant& customer = {}) {
        test::insertSales(folder, "SalesTmp.mdb", test::lineFields(),
                          {date, "S" + item, item, 1, total, "ea", total, "Ann", customer, ref,
                           total / 4, total / 11});
    }
    // A Generate of every line between two dates, by Gross or by date.
    platform::Recordset& generate(bool byGross = false) {
        FrameState s(Frame::SalesLines);
        s.allItems = true;
        if (byGross) {
            applySortText(s, "Gross");
            s.descending = true;
        }
        EXPECT_TRUE(reports->Generate(s, dates));
        return reports->SalesSelection().rows();
    }
    ListingRequest request(ReportTarget target) {
        ListingRequest r;
        r.frame = Frame::SalesLines;
        r.described = *reports->SalesSelection().generated();
        r.settings = listingSettings(Frame::SalesLines, target);
        r.locale = kBritish;
        r.timestamp = "10:30, 06 May 24";
        return r;
    }
    // A view drawn whole (Yes to every "Next page?"), its texts as lines.
    QStringList view(platform::Recordset& rows, ListingResult* result = nullptr) {
        platform::RecordingSurface page;
        QStringList lines;
        platform::ListingPager pager(page, 720, [&] {
            lines += page.lines();
            return true;
        });
        pager.begin();
        const ListingResult r = drawListing(page, rows, request(ReportTarget::Screen),
                                            ReportTarget::Screen, &pager);
        if (result) *result = r;
        return lines + page.lines();
    }
    QStringList print(platform::Recordset& rows, ListingResult* result = nullptr) {
        platform::RecordingPrinter printer;
        const ListingResult r =
            drawListing(printer, rows, request(ReportTarget::Paper), ReportTarget::Paper, nullptr);
        if (result) *result = r;
        EXPECT_TRUE(printer.EndDoc());
        return printer.sent.empty() ? QStringList() : printer.last().lines();
    }

    test::TillFolder folder;
    DialogScript dialogs;
    std::unique_ptr<SalesReports> reports;
    std::shared_ptr<platform::Database> other; // another till's connection
    const ReportDates dates{false, "1/6/2024", "30/6/2024"};
};

// Many batches' worth of rows, with ties on the sort and on the serial
// number: every output of the Generate's keys is the output of the rows
// held whole, as a selection held them before, row for row and byte for
// byte.
TEST_F(GeneratedRowsTest, TheOutputsReadTheRowsAsTheSelectionHeldThemWhole) {
    {
        auto db = platform::Database::openPrivate(folder.file("SalesTmp.mdb"));
        platform::Transaction tx(*db);
        for (int i = 0; i < 3 * SelectionWalk::kBatchRows + 17; ++i)
            db->exec("INSERT INTO Sales (SaleDate, StockNo, Description, Quantity, Price, Unit, "
                     "Total, UserName, Customer, RefNumber, Profit, Tax) VALUES (?, ?, ?, ?, ?, "
                     "'ea', ?, ?, ?, ?, ?, 0)",
                     {QString("2024-06-%1").arg(1 + i % 28, 2, 10, QChar('0')),
                      QString("S%1").arg(i % 13), QString("Item \"%1\"").arg(i % 7), 1 + i % 3,
                      (i % 50) / 4.0, (i % 50) / 4.0, QString("User%1").arg(i % 5),
                      i % 3 ? QVariant() : QVariant(QString("C%1").arg(i)), 1000 + i / 4,
                      i % 11 - 5.5});
        // A line outside the dates selected.
        db->exec("INSERT INTO Sales (SaleDate, Description, RefNumber) VALUES ('2024-07-01', "
                 "'July', 1)");
        tx.commit();
    }
    for (bool byGross : {false, true}) {
        SCOPED_TRACE(byGross ? "by Gross, descending" : "by date");
        platform::Recordset& keys = generate(byGross);
        // The selection as the Generate held it before: every value of every
        // row, read with the query.
        FrameState s(Frame::SalesLines);
        s.allItems = true;
        if (byGross) {
            applySortText(s, "Gross");
            s.descending = true;
        }
        const BuiltQuery q = buildQuery(s, dates, kBritish);
        platform::Recordset held(platform::Database::open(folder.file("SalesTmp.mdb")), "Sales",
                                 q.where, q.params, q.orderBy);
        ASSERT_EQ(keys.recordCount(), 3 * SelectionWalk::kBatchRows + 17);
        ASSERT_EQ(held.recordCount(), keys.recordCount());

        const QString ours = folder.file("ours.txt");
        const QString theirs = folder.file("held.txt");
        ASSERT_TRUE(writeTextExport(keys, Frame::SalesLines, ours, kBritish).ok);
        ASSERT_TRUE(writeTextExport(held, Frame::SalesLines, theirs, kBritish).ok);
        EXPECT_EQ(readAll(ours), readAll(theirs));

        ListingResult a, b;
        EXPECT_EQ(view(keys, &a), view(held, &b));
        EXPECT_EQ(a.end, ListingEnd::Complete);
        EXPECT_EQ(a.rows, b.rows);
        EXPECT_EQ(print(keys), print(held));
    }
}

// A row changed at another till after the Generate is reported as stored
// now, in the Generate's order and count, and summed as shown.
TEST_F(GeneratedRowsTest, ARowChangedAfterTheGenerateShowsAsStoredNow) {
    line("2024-06-03", "Nails", 1.00, 1001);
    line("2024-06-04", "Glue", 2.00, 1002);
    line("2024-06-05", "Tape", 4.00, 1003);
    platform::Recordset& rows = generate();
    other->exec("UPDATE Sales SET Total = 20, Description = 'Glue, large' WHERE RefNumber = 1002");
    ListingResult r;
    const QStringList lines = view(rows, &r);
    EXPECT_EQ(r.end, ListingEnd::Complete);
    EXPECT_EQ(r.rows, 3);
    EXPECT_TRUE(lines.contains("04/06/2024 Ann Glue, large SGlue 1 2.00 ea 20.00"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("TOTAL $ 25.00")) << lines.join('\n').toStdString();
    const QString file = folder.file("changed.txt");
    ASSERT_TRUE(writeTextExport(rows, Frame::SalesLines, file, kBritish).ok);
    EXPECT_TRUE(readAll(file).contains("\"Glue, large\",\"1\",\"2\",\"ea\",\"20\""))
        << readAll(file).toStdString();
}

// A row deleted after the Generate (a trash, or a till's own clean-up) is
// no row of the report: every output stops there as at a row that cannot
// be read, never giving totals or a file of part of the selection.
TEST_F(GeneratedRowsTest, ARowGoneSinceTheGenerateStopsEveryOutput) {
    line("2024-06-03", "Nails", 1.00, 1001);
    line("2024-06-04", "Glue", 2.00, 1002);
    line("2024-06-05", "Tape", 4.00, 1003);
    const QString why = rowGoneMessage(platform::Database::open(folder.file("SalesTmp.mdb"))->path());
    platform::Recordset& rows = generate();
    other->exec("DELETE FROM Sales WHERE RefNumber = 1002");

    for (ReportTarget target : {ReportTarget::Screen, ReportTarget::Paper}) {
        SCOPED_TRACE(target == ReportTarget::Screen ? "view" : "print");
        ListingResult r;
        const QStringList lines = target == ReportTarget::Screen ? view(rows, &r) : print(rows, &r);
        EXPECT_EQ(r.end, ListingEnd::Incomplete);
        EXPECT_EQ(r.rows, 1);
        EXPECT_EQ(r.failure, why);
        EXPECT_TRUE(lines.contains(incompleteLine()));
        for (const QString& l : lines)
            EXPECT_FALSE(l.startsWith("TOTAL") || l.contains("Tape")) << l.toStdString();
    }
    // The view and the print tell the operator.
    platform::RecordingSurface page;
    platform::ListingPager pager(page, 720, [] { return true; });
    dialogs.answer(MsgResult::Ok);
    EXPECT_EQ(viewListing(page, pager, rows, request(ReportTarget::Screen)).end,
              ListingEnd::Incomplete);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown().back().msg.title, "Report Incomplete");
    EXPECT_TRUE(dialogs.shown().back().msg.text.endsWith(why));

    // The text file before stays as it was; the workbook is refused.
    const QString file = textExportPath(Frame::SalesLines);
    {
        QFile before(file);
        ASSERT_TRUE(before.open(QIODevice::WriteOnly));
        before.write("the export before\r\n");
    }
    const ExportResult text = writeTextExport(rows, Frame::SalesLines, file, kBritish);
    EXPECT_FALSE(text.ok);
    EXPECT_TRUE(text.message.contains(why)) << text.message.toStdString();
    EXPECT_EQ(readAll(file), "the export before\r\n");
    platform::Workbook book("dd/mm/yyyy", folder.path());
    const ExportResult filled = fillWorkbook(rows, Frame::SalesLines, book);
    EXPECT_FALSE(filled.ok);
    EXPECT_EQ(filled.message, why);
}

// A trash empties the table, and the next sale's lines take its keys from 1
// again: a line that now stands under a key of the selection is another
// sale's, and no output takes it for one of the selected.
TEST_F(GeneratedRowsTest, ALaterSaleUnderAKeyOfTheSelectionIsNotItsRow) {
    line("2024-06-03", "Nails", 1.00, 1001);
    line("2024-06-03", "Glue", 2.00, 1001);
    platform::Recordset& rows = generate();
    ASSERT_EQ(rows.recordCount(), 2);
    const qint64 first = rows.key();
    other->exec("DELETE FROM Sales");
    line("2024-06-03", "Saw", 30.00, 1002);
    line("2024-06-03", "Drill", 90.00, 1002);
    ASSERT_EQ(other->scalar("SELECT min(rowid) FROM Sales").toLongLong(), first)
        << "the table gave the key out again";
    ListingResult r;
    const QStringList lines = view(rows, &r);
    EXPECT_EQ(r.end, ListingEnd::Incomplete);
    EXPECT_EQ(r.rows, 0);
    for (const QString& l : lines)
        EXPECT_FALSE(l.contains("Saw") || l.contains("Drill")) << l.toStdString();
}

// The walk takes the file's shared lock only while it reads a batch: while
// a view asks "Next page?" and while an export lets the window's events
// run, another till commits at once. What it commits joins no selection.
TEST_F(GeneratedRowsTest, AnotherTillWritesAtOnceWhileAnOutputWaitsBetweenRows) {
    for (int i = 0; i < 40; ++i)
        line("2024-06-10", QString("Item%1").arg(i), 1.00, 1000 + i);
    platform::Recordset& rows = generate();
    other->setBusyTimeout(0);
    int writes = 0;
    auto write = [&] {
        other->exec("INSERT INTO Sales (SaleDate, Description, Total, RefNumber) VALUES "
                    "('2024-06-10', 'Later', 5, 2000)");
        ++writes;
    };
    platform::RecordingSurface page;
    // A page of a line or two: "Next page?" comes between the rows, and
    // another till commits while it is asked.
    int asked = 0;
    platform::ListingPager pager(page, 30, [&] {
        ++asked;
        EXPECT_NO_THROW(write());
        return true;
    });
    pager.begin();
    const ListingResult r =
        drawListing(page, rows, request(ReportTarget::Screen), ReportTarget::Screen, &pager);
    EXPECT_EQ(r.end, ListingEnd::Complete);
    EXPECT_EQ(r.rows, 40);
    EXPECT_GE(asked, 5);
    EXPECT_EQ(writes, asked);
    EXPECT_FALSE(page.lines().join(' ').contains("Later"));

    const int before = writes;
    const ExportResult text =
        writeTextExport(rows, Frame::SalesLines, folder.file("text.txt"), kBritish, [&](int) {
            EXPECT_NO_THROW(write());
            return true;
        });
    EXPECT_TRUE(text.ok) << text.message.toStdString();
    EXPECT_EQ(text.rows, 40);
    EXPECT_EQ(writes, before + 40);
    EXPECT_FALSE(readAll(folder.file("text.txt")).contains("Later"));
}

} // namespace
