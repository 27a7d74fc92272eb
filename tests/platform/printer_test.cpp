#include "platform/dialogs.h"
#include "platform/recording_printer.h"

#include "support/small_disk.h"

#include <gtest/gtest.h>

using namespace bv::platform;

namespace {

QString n(int i) {
    return QStringLiteral("line %1").arg(i);
}

TEST(PrinterTest, AJobIsSentOnlyByEndDocAndKillDocDropsIt) {
    RecordingPrinter p;
    p.Font.bold = true;
    p.CurrentX = 300;
    p.Print(QStringLiteral("kept in memory"));
    EXPECT_TRUE(p.documentOpen());
    EXPECT_TRUE(p.sent.empty());
    p.KillDoc();
    EXPECT_EQ(p.killed, 1);
    EXPECT_TRUE(p.sent.empty());
    // A fresh document starts at the top left in the printer's own font.
    EXPECT_FALSE(p.Font.bold);
    EXPECT_EQ(p.CurrentY, 0);

    p.Print(QStringLiteral("sent"));
    ASSERT_TRUE(p.EndDoc());
    ASSERT_EQ(p.sent.size(), 1u);
    EXPECT_EQ(p.last().lines(), QStringList{QStringLiteral("sent")});
    // Nothing open: EndDoc sends nothing.
    EXPECT_TRUE(p.EndDoc());
    EXPECT_EQ(p.sent.size(), 1u);
}

TEST(PrinterTest, OneEmptyLineIsADocumentOfItsOwn) {
    RecordingPrinter p;
    p.Print();
    ASSERT_TRUE(p.EndDoc());
    ASSERT_EQ(p.sent.size(), 1u);
    ASSERT_EQ(p.last().pages.size(), 1u);
    EXPECT_TRUE(p.last().pages[0].empty());
}

TEST(PrinterTest, APagePastThePrintableHeightGoesOnOnTheNextWithNothingLost) {
    RecordingPrinter p;
    p.height = 2400; // ten lines of 240 twips
    for (int i = 1; i <= 25; ++i) {
        p.CurrentX = 100;
        p.Print(n(i), false);
        p.CurrentX = 2000;
        p.Print(QStringLiteral("%1.00").arg(i));
    }
    ASSERT_TRUE(p.EndDoc());
    const PrintJob& job = p.last();
    ASSERT_EQ(job.pages.size(), 3u);
    EXPECT_EQ(job.pages[0].size(), 20u);
    EXPECT_EQ(job.pages[2].size(), 10u);
    // The eleventh line starts the second page at its top, both of its texts.
    EXPECT_EQ(job.pages[1][0].text, n(11));
    EXPECT_EQ(job.pages[1][0].y, 0);
    EXPECT_EQ(job.pages[1][1].text, QStringLiteral("11.00"));
    EXPECT_EQ(job.pages[1][1].y, 0);
    EXPECT_EQ(job.pages[1][1].x, 2000);
    QStringList all;
    for (int i = 1; i <= 25; ++i)
        all << n(i) + QStringLiteral(" %1.00").arg(i);
    EXPECT_EQ(job.lines(), all);
    for (const auto& page : job.pages)
        for (const DrawnText& t : page)
            EXPECT_LE(t.y + 240, p.height) << t.text.toStdString();
}

TEST(PrinterTest, ARollHasNoPageBreaksAndIsAsLongAsItsText) {
    RecordingPrinter p;
    p.height = 2400;
    p.Roll = true;
    for (int i = 1; i <= 25; ++i)
        p.Print(n(i));
    p.Print();
    ASSERT_TRUE(p.EndDoc());
    ASSERT_EQ(p.last().pages.size(), 1u);
    EXPECT_EQ(p.last().pages[0].size(), 25u);
    EXPECT_TRUE(p.last().roll);
    EXPECT_EQ(p.last().height, 26 * 240); // the trailing empty line feeds paper too
}

TEST(PrinterTest, FilledRectanglesStayOnTheirPageAndOpenTheDocument) {
    RecordingPrinter p;
    p.ForeColor = kBlue;
    p.FillRect(100, 200, 30, 400);
    EXPECT_TRUE(p.documentOpen());
    p.FillRect(100, 200, 0, 400); // empty: nothing
    // A text past the page bottom starts page 2; the bars drawn there after
    // it belong to page 2.
    p.CurrentY = p.ScaleHeight() - 10;
    p.Print(QStringLiteral("next page"));
    p.FillRect(100, p.CurrentY, 30, 400);
    ASSERT_TRUE(p.EndDoc());
    const PrintJob& job = p.last();
    ASSERT_EQ(job.pages.size(), 2u);
    ASSERT_EQ(job.rects.size(), 2u);
    ASSERT_EQ(job.rects[0].size(), 1u);
    EXPECT_EQ(job.rects[0][0].y, 200);
    EXPECT_EQ(job.rects[0][0].color, kBlue);
    ASSERT_EQ(job.rects[1].size(), 1u);
    EXPECT_EQ(job.rects[1][0].y, p.TextHeight());

    // A roll is as long as its lowest bar.
    p.Roll = true;
    p.FillRect(0, 0, 30, 5000);
    ASSERT_TRUE(p.EndDoc());
    EXPECT_EQ(p.last().height, 5000);
}

TEST(PrinterTest, NewPageStartsAtTheTopLeft) {
    RecordingPrinter p;
    p.Print(QStringLiteral("one"));
    p.NewPage();
    EXPECT_EQ(p.pageCount(), 2);
    p.Print(QStringLiteral("two"));
    ASSERT_TRUE(p.EndDoc());
    ASSERT_EQ(p.last().pages.size(), 2u);
    EXPECT_EQ(p.last().pages[1][0].y, 0);
}

TEST(PrinterTest, AnIndexOutOfRangeKeepsThePrinterInUseAndSaysSoOncePerRun) {
    RecordingPrinter p({QStringLiteral("Page"), QStringLiteral("Roll")});
    EXPECT_TRUE(p.selectPrinter(1));
    EXPECT_EQ(p.printerName(), QStringLiteral("Roll"));
    for (int bad : {2, -7, 99}) {
        const PrintResult r = p.selectPrinter(bad);
        // A notice: printing goes on, to the printer in use.
        EXPECT_TRUE(r) << bad;
        EXPECT_TRUE(r.message.contains(QStringLiteral("\"Roll\""))) << r.message.toStdString();
        EXPECT_EQ(p.printerName(), QStringLiteral("Roll"));
        // Every sale asks again; the operator hears it once.
        EXPECT_TRUE(p.selectPrinter(bad).message.isEmpty()) << bad;
    }
    p.Print(QStringLiteral("x"));
    ASSERT_TRUE(p.EndDoc());
    EXPECT_EQ(p.last().printerName, QStringLiteral("Roll"));
}

TEST(PrinterTest, TheDefaultIndexSelectsTheSystemsDefaultPrinter) {
    RecordingPrinter p({QStringLiteral("Office"), QStringLiteral("Receipts")}, 1);
    EXPECT_EQ(p.printerName(), QStringLiteral("Receipts"));
    EXPECT_TRUE(p.selectPrinter(0));
    const PrintResult r = p.selectPrinter(kSystemDefaultPrinter);
    EXPECT_TRUE(r);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(p.printerName(), QStringLiteral("Receipts"));
    // The system's default changed meanwhile: the index follows it.
    p.defaultIndex = 0;
    EXPECT_TRUE(p.selectPrinter(kSystemDefaultPrinter));
    EXPECT_EQ(p.printerName(), QStringLiteral("Office"));
}

TEST(PrinterTest, AQueueAddedWhileRunningIsFoundWhenAnIndexNamesNoPrinter) {
    RecordingPrinter p({QStringLiteral("Office")});
    p.installed << QStringLiteral("Receipts");
    // The list is read again for an index past it, and the new queue used.
    const PrintResult r = p.selectPrinter(1);
    EXPECT_TRUE(r);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(p.printerNames(),
              (QStringList{QStringLiteral("Office"), QStringLiteral("Receipts")}));
    EXPECT_EQ(p.printerName(), QStringLiteral("Receipts"));

    // A queue taken away: the printer in use stays in use where it is now.
    p.installed = {QStringLiteral("Receipts")};
    p.refreshPrinters();
    EXPECT_EQ(p.printerIndex(), 0);
    EXPECT_EQ(p.printerName(), QStringLiteral("Receipts"));
}

TEST(PrinterTest, NoPrinterInstalledIsSaidOnceByTheDocumentAndThenFound) {
    RecordingPrinter none(QStringList{});
    const PrintResult r = none.selectPrinter(0);
    EXPECT_TRUE(r);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(none.printerIndex(), -1);
    // A printer set up while the program runs is used at the next print.
    none.installed = {QStringLiteral("Office")};
    EXPECT_TRUE(none.selectPrinter(0));
    EXPECT_EQ(none.printerName(), QStringLiteral("Office"));
}

TEST(PrinterTest, AFailedDocumentIsKeptToBeSentAgainWithItsTitle) {
    RecordingPrinter p;
    p.DocumentTitle = QStringLiteral("Brevant receipt 1004");
    p.failNext = QStringLiteral("refused");
    p.Print(QStringLiteral("receipt"));
    EXPECT_FALSE(p.EndDoc());
    EXPECT_EQ(p.unsentCount(), 1);
    // The title was the document's own.
    EXPECT_TRUE(p.DocumentTitle.isEmpty());
    p.Print();
    ASSERT_TRUE(p.EndDoc());
    EXPECT_EQ(p.last().title, QStringLiteral("Brevant"));

    p.failNext = QStringLiteral("refused again");
    const PrintResult again = p.resendUnsent();
    EXPECT_FALSE(again);
    EXPECT_EQ(again.message, QStringLiteral("refused again"));
    EXPECT_EQ(p.unsentCount(), 1);
    EXPECT_TRUE(p.resendUnsent());
    EXPECT_EQ(p.unsentCount(), 0);
    EXPECT_EQ(p.last().title, QStringLiteral("Brevant receipt 1004"));
    EXPECT_EQ(p.last().lines(), QStringList{QStringLiteral("receipt")});

    p.failNext = QStringLiteral("refused");
    p.Print(QStringLiteral("x"));
    EXPECT_FALSE(p.EndDoc());
    p.dropUnsent();
    EXPECT_EQ(p.unsentCount(), 0);
}

TEST(PrinterTest, WhatTheSpoolerSaysIsToldOnceAndNotHandedBack) {
    const QString stopped = QStringLiteral("The printer \"Recorder\" is stopped.");
    RecordingPrinter p;
    p.notice = stopped;
    DialogScript boxes;
    boxes.answer(MsgResult::Ok);
    p.Print(QStringLiteral("one job"));
    const PrintResult r = p.EndDoc();
    EXPECT_TRUE(r);
    EXPECT_TRUE(r.message.isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].msg.title, QStringLiteral("Printer Error"));
    EXPECT_EQ(boxes.shown()[0].msg.text, stopped);

    // Gathered: three copies, a document sent again and the caller's own
    // word make one box when the gathering ends, each notice once, after
    // its lead; one gathered within it is told by it.
    boxes.answer(MsgResult::Ok);
    {
        PrintNotices gathered(QStringLiteral("The sale is recorded. "));
        for (int copy = 0; copy < 3; ++copy) {
            p.Print(QStringLiteral("copy"));
            ASSERT_TRUE(p.EndDoc());
        }
        p.failNext = QStringLiteral("off line");
        p.Print(QStringLiteral("again"));
        EXPECT_FALSE(p.EndDoc());
        p.notice = QStringLiteral("It waits.");
        EXPECT_TRUE(p.resendUnsent());
        {
            PrintNotices inner;
            inner.add(QStringLiteral("Index 5 names no printer."));
        }
        EXPECT_EQ(boxes.shown().size(), 1u);
    }
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].msg.text,
              QStringLiteral("The sale is recorded. ") + stopped +
                  QStringLiteral(" It waits. Index 5 names no printer."));
    // Nothing said, no box; a failure is the caller's to tell.
    p.notice.clear();
    {
        PrintNotices quiet;
        p.failNext = QStringLiteral("off line");
        p.Print(QStringLiteral("refused"));
        EXPECT_FALSE(p.EndDoc());
    }
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.unexpected(), 0);
}

TEST(PrinterTest, AFailingPrinterReportsTheFailure) {
    RecordingPrinter p;
    p.failNext = QStringLiteral("off line");
    p.Print(QStringLiteral("receipt"));
    const PrintResult r = p.EndDoc();
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message, QStringLiteral("off line"));
    EXPECT_EQ(p.failed.size(), 1u);
}

TEST(PrinterTest, TheCurrentPrinterRefusesUntilOneIsInstalled) {
    {
        auto rec = std::make_unique<RecordingPrinter>();
        RecordingPrinter* r = rec.get();
        ScopedPrinter guard(std::move(rec));
        printer().Print(QStringLiteral("a"));
        EXPECT_TRUE(printer().EndDoc());
        EXPECT_EQ(r->sent.size(), 1u);
    }
    printer().Print(QStringLiteral("b"));
    const PrintResult r = printer().EndDoc();
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.message.isEmpty());
}

} // namespace

namespace {

// A document of `lines` lines of two texts and a bar each, ten lines a page.
void longDocument(RecordingPrinter& p, int lines, int* mostHeld = nullptr) {
    p.height = 2400;
    for (int i = 1; i <= lines; ++i) {
        p.CurrentX = 100;
        p.Print(n(i), false);
        p.FillRect(1500, p.CurrentY, 10 + i, 20);
        p.CurrentX = 2000;
        p.Print(QStringLiteral("%1.00").arg(i));
        if (mostHeld) *mostHeld = std::max(*mostHeld, p.heldPages());
    }
}

} // namespace

// The finished pages of a long document leave memory as it grows and come
// back whole, in order, when the job is sent, and again when it is sent a
// second time after a failure.
TEST(PrinterTest, ALongDocumentsPagesAreSpooledAndComeBackWhole) {
    RecordingPrinter whole;
    longDocument(whole, 205);
    ASSERT_TRUE(whole.EndDoc());

    RecordingPrinter p;
    p.setSpoolAfter(45); // two pages' worth
    int mostHeld = 0;
    longDocument(p, 205, &mostHeld);
    EXPECT_EQ(p.pageCount(), 21);
    EXPECT_LE(mostHeld, 3) << "the finished pages stayed in memory";
    p.failNext = QStringLiteral("off line");
    EXPECT_FALSE(p.EndDoc());
    ASSERT_TRUE(p.resendUnsent());
    for (const PrintJob* job : {static_cast<const PrintJob*>(&p.failed.back()), &p.last()}) {
        ASSERT_EQ(job->pages.size(), 21u);
        EXPECT_EQ(job->lines(), whole.last().lines());
        for (size_t i = 0; i < job->pages.size(); ++i) {
            ASSERT_EQ(job->pages[i].size(), whole.last().pages[i].size()) << "page " << i;
            ASSERT_EQ(job->rects[i].size(), whole.last().rects[i].size()) << "page " << i;
            for (size_t t = 0; t < job->pages[i].size(); ++t) {
                const DrawnText& a = job->pages[i][t];
                const DrawnText& b = whole.last().pages[i][t];
                EXPECT_TRUE(a.x == b.x && a.y == b.y && a.text == b.text && a.font == b.font &&
                            a.color == b.color)
                    << a.text.toStdString();
            }
            for (size_t r = 0; r < job->rects[i].size(); ++r)
                EXPECT_EQ(job->rects[i][r].width, whole.last().rects[i][r].width);
        }
    }
}

// A spool that cannot be made keeps the pages in memory and the document
// prints whole; a disk that fills while the pages are spooled prints
// nothing and says so, and there is room again for the next.
TEST(PrinterTest, ASpoolThatCannotBeWrittenNeverPrintsPartOfADocument) {
    const QByteArray tmp = qgetenv("TMPDIR");
    struct Restore {
        QByteArray value;
        ~Restore() { value.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", value); }
    } restore{tmp};

    RecordingPrinter whole;
    longDocument(whole, 60);
    ASSERT_TRUE(whole.EndDoc());

    qputenv("TMPDIR", "/nonexistent/brevant-spool");
    RecordingPrinter p;
    p.setSpoolAfter(10);
    longDocument(p, 60);
    ASSERT_TRUE(p.EndDoc());
    EXPECT_EQ(p.last().lines(), whole.last().lines());
    qputenv("TMPDIR", tmp);

    bv::test::SmallDisk disk(256);
    if (!disk.mounted()) GTEST_SKIP() << disk.why().toStdString();
    ASSERT_TRUE(disk.fill());
    qputenv("TMPDIR", disk.path().toLocal8Bit());
    RecordingPrinter full;
    full.setSpoolAfter(10);
    full.DocumentTitle = QStringLiteral("Sales Report");
    longDocument(full, 2000);
    const PrintResult r = full.EndDoc();
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.message.contains(QStringLiteral("the disk had no room"))) << r.message.toStdString();
    EXPECT_TRUE(full.sent.empty());
    EXPECT_EQ(full.unsentCount(), 0);

    disk.makeRoom();
    longDocument(full, 60);
    ASSERT_TRUE(full.EndDoc());
    EXPECT_EQ(full.last().lines(), whole.last().lines());
}

