// A sale's receipt through the system printer and a real print spooler: a
// CUPS server of the test's own with a PDF queue. The receipt is read back
// from the PDF the queue made; then the queue refuses jobs, is stopped, and
// the server goes away, and each time the operator is told and the sale is
// recorded all the same.
#include "charge_summary_sale_ui.h"
#include "checkout/trans_complete_ui.h"
#include "platform/dialogs.h"
#include "platform/printer_ui.h"
#include "sale_fixture.h"
#include "settings/settings_store.h"
#include "support/cups_server.h"
#include "support/gui_main_ui.h"
#include "support/small_disk.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QtTest>

#include <unistd.h>

#include <memory>

using namespace bv;
using namespace Qt::StringLiterals;
using platform::MsgResult;
using ui::Forms;

class SalePrintCupsTest : public QObject {
    Q_OBJECT
    test::CupsServer cups;
    test::WindowTill till;
    std::unique_ptr<test::SaleFixture> sale;
    std::unique_ptr<platform::ScopedPrinter> systemPrinter;
    // Serial numbers of this run's own: cups-pdf names its files after the
    // job's title, in a folder other runs may be printing to as well.
    int nextRef = 1000 + int(getpid() % 30000);

    // Two pears on a new sale, paid on the charge summary (the commit's
    // "Continue?" answered Yes, then `more`).
    int sellTwoPears(std::initializer_list<MsgResult> more = {}) {
        const int ref = nextRef++;
        cups.discardPdfs(title(ref));
        test::sellTwoOnTheChargeSummary(*sale, till.dialogs(), QStringLiteral("Pear"), ref, more);
        return ref;
    }
    static QString title(int ref) { return u"Brevant receipt %1"_s.arg(ref); }
    // Two pears quoted, as after a Job Costing log-in.
    int quoteTwoPears(std::initializer_list<MsgResult> more = {}) {
        const int ref = nextRef++;
        cups.discardPdfs(quotationTitle(ref));
        test::quoteTwoOnTheChargeSummary(*sale, till.dialogs(), QStringLiteral("Pear"), ref, more);
        return ref;
    }
    static QString quotationTitle(int ref) { return u"Brevant quotation %1"_s.arg(ref); }
    // The boxes the sales showed after their "Continue?", as "title: text",
    // from the box numbered `from` on.
    QStringList boxesAfterCommit(size_t from = 0) {
        QStringList out;
        const auto& shown = till.dialogs().shown();
        for (size_t i = from; i < shown.size(); ++i)
            if (shown[i].msg.title != u"Continue?"_s)
                out << shown[i].msg.title + u": "_s + shown[i].msg.text;
        return out;
    }
    bool recorded(int ref) {
        return sale->count("Sales.mdb", "Sales", u"RefNumber = ?"_s, {ref}) == 1;
    }

private slots:
    void initTestCase() { BV_START_CUPS_OR_SKIP(cups); }
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        sale = std::make_unique<test::SaleFixture>(&till.folder());
        // Fresh settings: the receipt goes to the roll printer, which is the
        // system's default printer until the owner chooses.
        settings::SettingsStore& s = settings::settings();
        QCOMPARE(s.text(u"RollIndex"_s), u"-1"_s);
        s.setFlag(u"ItemsInclTax"_s, true);
        s.setFlag(u"Drawer"_s, false);
        s.setFlag(u"DefPrint"_s, true);
        s.setFlag(u"RollDefault"_s, true);
        s.setFlag(u"PrintAsk"_s, false);
        systemPrinter =
            std::make_unique<platform::ScopedPrinter>(std::make_unique<platform::SystemPrinter>());
    }
    void cleanup() {
        QCOMPARE(till.finish(), 0);
        systemPrinter.reset();
        sale.reset();
    }

    void theReceiptPrintsOnTheRollAndIsNamedForTheSale() {
        const int ref = sellTwoPears();
        QVERIFY(recorded(ref));
        QVERIFY2(boxesAfterCommit().isEmpty(), qPrintable(boxesAfterCommit().join(u'\n')));
        // The PDF queue names its file after the job's title.
        const QString pdf = cups.takePdf(title(ref));
        QVERIFY2(!pdf.isEmpty(), "the queue made no PDF named for the sale");
        const QString text = test::pdfText(pdf);
        QVERIFY2(text.contains(u"Serial No: %1"_s.arg(ref)), qPrintable(text));
        QVERIFY2(text.contains(u"Pear"_s), qPrintable(text));
        QVERIFY2(text.contains(u"Change given"_s), qPrintable(text));
        // On the roll's own width (80 mm is 226.8 points), not the queue's
        // A4 page, and as long as the receipt.
        const QSizeF page = test::pdfPageSize(pdf);
        QVERIFY2(qAbs(page.width() - 226.8) < 2, qPrintable(QString::number(page.width())));
        QVERIFY(page.height() < 842);
    }

    void aQueueThatRefusesJobsIsToldAndTheReceiptCanBePrintedAgain() {
        QVERIFY(cups.run(u"cupsreject"_s, {QString::fromLatin1(test::CupsServer::kQueue)}));
        // "Print it again?" Yes (still refused, asked again), then No.
        const int ref = sellTwoPears({MsgResult::Yes, MsgResult::No});
        QVERIFY(cups.run(u"cupsaccept"_s, {QString::fromLatin1(test::CupsServer::kQueue)}));
        QVERIFY(recorded(ref));
        const QStringList boxes = boxesAfterCommit();
        QCOMPARE(boxes.size(), 2);
        for (const QString& b : boxes) {
            QVERIFY2(b.startsWith(u"Printer Error: The sale is recorded, but it did not print: "
                                  "\"Brevant receipt %1\" did not print: the printer "
                                  "\"brevant-pdf\" is not taking jobs"_s.arg(ref)),
                     qPrintable(b));
            QVERIFY(b.endsWith(u"Do you want to print it again?"_s));
        }
        QVERIFY(Forms::get<checkout::TransComplete>().designVisible());
    }

    void aRefusedReceiptPrintedAgainReachesTheQueue() {
        QVERIFY(cups.run(u"cupsreject"_s, {QString::fromLatin1(test::CupsServer::kQueue)}));
        // The operator puts the queue right while the question is up, then
        // answers Yes.
        till.dialogs().onShow = [this](const platform::DialogScript::Shown& b) {
            if (b.msg.title == QLatin1String(platform::kPrinterErrorTitle))
                cups.run(u"cupsaccept"_s, {QString::fromLatin1(test::CupsServer::kQueue)});
        };
        const int ref = sellTwoPears({MsgResult::Yes});
        till.dialogs().onShow = {};
        QVERIFY(recorded(ref));
        QCOMPARE(boxesAfterCommit().size(), 1);
        const QString pdf = cups.takePdf(title(ref));
        QVERIFY2(!pdf.isEmpty(), "the receipt printed again did not reach the queue");
        QVERIFY(test::pdfText(pdf).contains(u"Serial No: %1"_s.arg(ref)));
    }

    void aStoppedQueueIsToldOnceAndPrintsWhenStarted() {
        QVERIFY(cups.run(u"cupsdisable"_s, {QString::fromLatin1(test::CupsServer::kQueue)}));
        const int ref = sellTwoPears({MsgResult::Ok});
        QVERIFY(recorded(ref));
        const QStringList boxes = boxesAfterCommit();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].startsWith(u"Printer Error: The sale is recorded. The printer "
                                     "\"brevant-pdf\" is stopped. \"Brevant receipt %1\" waits "
                                     "in its queue"_s.arg(ref)),
                 qPrintable(boxes[0]));
        QVERIFY(cups.run(u"cupsenable"_s, {QString::fromLatin1(test::CupsServer::kQueue)}));
        QVERIFY2(!cups.takePdf(title(ref)).isEmpty(), "the held receipt did not print");
    }

    void aQueueAddedWhileTheTillRunsIsFoundByItsIndex() {
        platform::SystemPrinter p;
        QCOMPARE(p.printerNames(), QStringList{QString::fromLatin1(test::CupsServer::kQueue)});
        QVERIFY(cups.run(u"lpadmin"_s, {u"-p"_s, u"brevant-roll"_s, u"-E"_s, u"-v"_s,
                                        u"cups-pdf:/"_s, u"-m"_s, u"raw"_s}));
        // Index 1 named no printer when the list was read; it does now.
        const platform::PrintResult r = p.selectPrinter(1);
        cups.run(u"lpadmin"_s, {u"-x"_s, u"brevant-roll"_s});
        QVERIFY(r);
        QVERIFY2(r.message.isEmpty(), qPrintable(r.message));
        QCOMPARE(p.printerName(), u"brevant-roll"_s);
    }

    // The print service stops and starts again under the running till. While
    // it is down the operator reads that it does not answer (not that the
    // printer went away), and the printer list read then is empty; once it
    // is back the next document prints, and the next receipt, with no
    // restart of the till.
    void aServiceStartedAgainPrintsTheNextDocument() {
        platform::SystemPrinter p;
        QCOMPARE(p.printerNames(), QStringList{QString::fromLatin1(test::CupsServer::kQueue)});
        auto print = [&](int ref) {
            cups.discardPdfs(title(ref));
            p.DocumentTitle = title(ref);
            p.Print(u"Serial No: %1"_s.arg(ref));
            return p.EndDoc();
        };
        cups.stop();
        const int down = nextRef++;
        const platform::PrintResult r = print(down);
        QVERIFY(!r);
        QVERIFY2(r.message.contains(u"\"Brevant receipt %1\" did not print: the print service of "
                                    "this computer (CUPS) does not answer."_s.arg(down)),
                 qPrintable(r.message));
        QVERIFY(!r.message.contains(u"not installed any more"_s));
        p.dropUnsent();
        // The list read again while the service is down (as List Printers
        // does) holds no printer.
        p.refreshPrinters();
        QVERIFY(p.printerNames().isEmpty());

        QString why;
        QVERIFY2(cups.restart(&why), qPrintable(why));
        const int up = nextRef++;
        const platform::PrintResult again = print(up);
        QVERIFY2(again && again.message.isEmpty(), qPrintable(again.message));
        const QString pdf = cups.takePdf(title(up));
        QVERIFY2(!pdf.isEmpty(), "the document after the restart did not reach the queue");
        QVERIFY(test::pdfText(pdf).contains(u"Serial No: %1"_s.arg(up)));

        const int sold = sellTwoPears();
        QVERIFY(recorded(sold));
        QVERIFY2(boxesAfterCommit().isEmpty(), qPrintable(boxesAfterCommit().join(u'\n')));
        QVERIFY2(!cups.takePdf(title(sold)).isEmpty(), "the receipt did not reach the queue");
    }

    // The temporary folder's disk fills under the running till: the
    // receipt cannot be made and the box says why; once the disk has room
    // again the next sale's receipt prints, with no restart.
    void aFullTemporaryDiskIsToldAndTheNextReceiptPrintsOnceThereIsRoom() {
        test::SmallDisk disk;
        if (!disk.mounted()) QSKIP(qPrintable(disk.why()));
        const QByteArray tmp = qgetenv("TMPDIR");
        const auto putBack = qScopeGuard([&] {
            if (tmp.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", tmp);
        });
        // The receipt on the page printer: a document larger than what the
        // PDF writer holds back before it writes.
        settings::settings().setFlag(u"RollDefault"_s, false);
        qputenv("TMPDIR", QFile::encodeName(disk.path()));
        QCOMPARE(QDir::tempPath(), disk.path());
        QVERIFY(disk.fill());
        // "Print it again?" No.
        const int full = sellTwoPears({MsgResult::No});
        QVERIFY(recorded(full));
        const QStringList boxes = boxesAfterCommit();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].startsWith(u"Printer Error: The sale is recorded, but it did not print: "
                                     "\"Brevant receipt %1\" did not print: there is no room to "
                                     "make it (No space left on device)."_s.arg(full)),
                 qPrintable(boxes[0]));

        disk.makeRoom();
        const size_t shown = till.dialogs().shown().size();
        // Should it fail again, the operator prints it no more.
        till.dialogs().onShow = [this](const platform::DialogScript::Shown& b) {
            if (b.msg.text.endsWith(u"Do you want to print it again?"_s))
                till.dialogs().answer(MsgResult::No);
        };
        const int roomy = sellTwoPears();
        till.dialogs().onShow = {};
        QVERIFY(recorded(roomy));
        QVERIFY2(boxesAfterCommit(shown).isEmpty(),
                 qPrintable(boxesAfterCommit(shown).join(u'\n')));
        const QString pdf = cups.takePdf(title(roomy));
        QVERIFY2(!pdf.isEmpty(), "the receipt after the disk had room did not reach the queue");
        QVERIFY(test::pdfText(pdf).contains(u"Serial No: %1"_s.arg(roomy)));
        // Nothing of the refused receipt was left on the disk.
        QCOMPARE(
            QDir(disk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
    }

    // A quotation writes no record, so its print is all there is of it: with
    // the print service down the box says it is not kept and that No loses
    // it, never that anything was recorded; Yes, once the service is back,
    // prints it.
    void aQuotationThatDidNotPrintIsToldItIsLostUnlessPrintedAgain() {
        settings::settings().setFlag(u"RollDefault"_s, false);
        cups.stop();
        // "Print it again?" Yes while the service is still down (asked
        // again), then No.
        const int lost = quoteTwoPears({MsgResult::Yes, MsgResult::No});
        QString why;
        QVERIFY2(cups.restart(&why), qPrintable(why));
        const QStringList boxes = boxesAfterCommit();
        QCOMPARE(boxes.size(), 2);
        for (const QString& b : boxes) {
            QVERIFY2(b.startsWith(u"Printer Error: The quotation did not print, and it is not "
                                  "kept: \"Brevant quotation %1\" did not print: the print "
                                  "service of this computer (CUPS) does not answer."_s.arg(lost)),
                     qPrintable(b));
            QVERIFY2(b.endsWith(u"Do you want to print it again? If you answer No, the "
                                "quotation is lost."_s),
                     qPrintable(b));
            QVERIFY2(!b.contains(u"recorded"_s), qPrintable(b));
        }
        // Nothing of it is kept anywhere.
        QCOMPARE(sale->pending(), 0);
        QCOMPARE(sale->summaries(), 0);
        QCOMPARE(sale->saleLines(), 0);
        QVERIFY(Forms::get<checkout::TransComplete>().designVisible());

        // The service is started while the question is up; Yes prints it.
        cups.stop();
        const size_t shown = till.dialogs().shown().size();
        till.dialogs().onShow = [this](const platform::DialogScript::Shown& b) {
            QString down;
            if (b.msg.title == QLatin1String(platform::kPrinterErrorTitle)) cups.restart(&down);
        };
        const int again = quoteTwoPears({MsgResult::Yes});
        till.dialogs().onShow = {};
        QVERIFY(cups.running());
        QCOMPARE(boxesAfterCommit(shown).size(), 1);
        const QString pdf = cups.takePdf(quotationTitle(again));
        QVERIFY2(!pdf.isEmpty(), "the quotation printed again did not reach the queue");
        const QString text = test::pdfText(pdf);
        QVERIFY2(text.contains(u"QUOTATION"_s), qPrintable(text));
        QVERIFY2(text.contains(u"Pear"_s), qPrintable(text));
    }

    // Last: the server goes away for good.
    void noPrintServiceIsToldAndTheSaleIsRecorded() {
        cups.stop();
        const int ref = sellTwoPears({MsgResult::No});
        QVERIFY(recorded(ref));
        const QStringList boxes = boxesAfterCommit();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].contains(u"\"Brevant receipt %1\" did not print: the print service of "
                                   "this computer (CUPS) does not answer."_s.arg(ref)),
                 qPrintable(boxes[0]));
    }
};

BV_GUI_TEST_MAIN(SalePrintCupsTest)
#include "sale_print_cups_guitest.moc"
