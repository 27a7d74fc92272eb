// The sales reports window through its controls, on a till folder holding
// sales committed the way the checkout commits them: the hub's Reports, the
// start values, a Generate of each frame and the outputs it enables, a view
// on the listing page and its Close back, a print to PDF read back, the
// exports, the trash icons and the report-engine buttons, and Close back to
// the hub.
//
// With BREVANT_SHOTS set to a folder, the window, a listing and a page of the
// printed summary are saved there as PNG files, to be looked at.
#include "checkout/sale_fixture.h"
#include "checkout/till_balance_ui.h"
#include "core/flags.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "platform/printer_ui.h"
#include "platform/report_engine.h"
#include "reports/report_selections.h"
#include "reports/sales_reports_ui.h"
#include "sales/sales_screen_ui.h"
#include "sales/screen_fixture.h"
#include "settings/settings_store.h"
#include "startup/listing_page_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "support/gui_main_ui.h"
#include "support/printed_text.h"
#include "support/small_disk.h"
#include "support/spreadsheet_read.h"
#include "support/window_steps_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/screen_surface_ui.h"
#include "ui/window_support_ui.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <map>

using namespace bv;
using platform::MsgResult;
using reports::Form16;
using reports::Frame;
using ui::Forms;

namespace {

using test::settle;
using test::shoot;

void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
    settle();
}

// A tick or an option is pressed on its box: its caption may end well
// before its widget does.
void tick(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->height() / 2, w->height() / 2));
    settle();
}

template <class T> bool up() {
    return Forms::exists<T>() && Forms::get<T>().designVisible() && Forms::get<T>().isEnabled();
}

QStringList enabledOutputs(const Form16& w) {
    QStringList on;
    for (QPushButton* b : w.outputs())
        if (b->isEnabled()) on << b->text();
    return on;
}

const QStringList kSalesOutputs = {"&View", "&Print", "S&ales to XL", "Sa&les Text"};
const QStringList kSummaryOutputs = {"Vie&w", "Prin&t", "S&ummary to XL", "Su&mmary Text"};

class FakeEngine : public platform::ReportEngine {
public:
    bool available() const override { return true; }
    platform::ReportRun run(const QString& file) override {
        runs << file;
        return {true, {}};
    }
    QStringList runs;
};

} // namespace

class SalesReportsTest : public QObject {
    Q_OBJECT
    test::WindowTill till;

    // Two sales committed by the checkout's commit: 1001 of three lines and
    // 1002 of two, on 6 May 2024, sold by Ann.
    // Sales 1001 and 1002; `payments`, when given, the payments text typed
    // for each.
    void commitSales(const QStringList& payments = {}) {
        test::SaleFixture sales(&till.folder());
        sales.addItem(QStringLiteral("Nails"), 100);
        for (auto [ref, lines] : {std::pair{1001, 3}, std::pair{1002, 2}}) {
            sales.postLines(ref, lines, QStringLiteral("Nails"));
            checkout::CommitRequest rq = sales.request(ref, 1.50 * lines);
            if (!payments.isEmpty()) rq.figures.PaymentDetails = payments.at(ref - 1001);
            const checkout::CommitOutcome c =
                checkout::commitSale(rq, sales.files, *sales.interlock);
            QVERIFY2(c.committed, qPrintable(c.message));
            // As the transaction-complete window does.
            c.interlock->ReleaseHeldLocks();
        }
        checkout::releaseCommitFiles();
    }

    // The hub's Reports, through its gate (no password is set: OK lets in).
    Form16& openFromHub() {
        test::showSalesScreenForSelling();
        auto& hub = Forms::show<startup::Form14>();
        settle();
        till.dialogs().input(QString());
        click(hub.Image9);
        return Forms::get<Form16>();
    }

    void generate(Form16& w, Frame frame) {
        click(w.controls(frame).generate);
    }

    // Summary rows as the checkout stores them: one a day from 1 June 2026,
    // each figure as given.
    void storeDays(int days, double gross, double cash, double profit, double tax) {
        auto sales = platform::Database::openPrivate(till.folder().file("Sales.mdb"));
        platform::Transaction tx(*sales);
        for (int d = 0; d < days; ++d)
            sales->exec("INSERT INTO Sales (SaleDate, Gross, Discount, Purchase, Cash, Other, "
                        "Charge, UserName, RefNumber, Recd, Type, Payments, Profit, Tax) VALUES "
                        "(?, ?, 0, ?, ?, 0, ?, 'Ann', ?, ?, 'Cash', 'Cash', ?, ?)",
                        {QDate(2026, 6, 1).addDays(d).toString(Qt::ISODate), gross, gross, cash,
                         gross + cash, 1001 + d, gross + cash, profit, tax});
        tx.commit();
    }

    // The Full summary of every day stored, viewed (its last page of
    // `pages`) and printed: every text of every line drawn apart from its
    // neighbours, measured on the listing page in its own font and read back
    // from the PDF by pdftotext; and the totals line's figures each a word of
    // its own, as `totals` has them, each ending on its column where the
    // layout has room for it (on paper always, viewed with `viewedAtColumns`).
    void expectSummaryApart(const QString& name, int pages, const QStringList& totals,
                            bool viewedAtColumns) {
        auto pdf = std::make_unique<platform::PdfPrinter>(till.folder().file(name + ".pdf"));
        const platform::PdfPrinter& files = *pdf;
        platform::ScopedPrinter printer(std::move(pdf));
        Form16& w = openFromHub();
        tick(w.AllDates);
        tick(w.AllSummaryItems);
        tick(w.SummaryFullReport);
        till.dialogs().answer(MsgResult::Ok);
        generate(w, Frame::Summaries);
        for (int p = 1; p < pages; ++p)
            till.dialogs().answer(MsgResult::Yes); // "Next page?"
        click(w.controls(Frame::Summaries).view);
        auto& page = Forms::get<startup::Form61>();
        std::map<double, std::vector<platform::DrawnText>> lines;
        for (const platform::DrawnText& t : page.Surface->drawn())
            lines[t.y].push_back(t);
        QStringList viewedTotals;
        for (auto& [y, texts] : lines) {
            std::sort(texts.begin(), texts.end(),
                      [](const auto& a, const auto& b) { return a.x < b.x; });
            for (size_t i = 0; i + 1 < texts.size(); ++i) {
                page.Surface->Font = texts[i].font;
                const double end = texts[i].x + page.Surface->TextWidth(texts[i].text);
                QVERIFY2(end < texts[i + 1].x,
                         qPrintable(QStringLiteral("viewed: \"%1\" ends at %2, \"%3\" begins at %4")
                                        .arg(texts[i].text)
                                        .arg(end)
                                        .arg(texts[i + 1].text)
                                        .arg(texts[i + 1].x)));
            }
            if (texts.front().text.startsWith("TOTAL"))
                for (size_t i = 1; i < texts.size(); ++i) {
                    viewedTotals << texts[i].text;
                    // Where the layout has room, each total ends on its column.
                    page.Surface->Font = texts[i].font;
                    const double end = texts[i].x + page.Surface->TextWidth(texts[i].text);
                    const double column = settings::settings().columns().x(static_cast<int>(i) + 1);
                    if (viewedAtColumns)
                        QVERIFY2(qAbs(end - column) < 1,
                                 qPrintable(QStringLiteral("viewed: \"%1\" ends at %2, its column at %3")
                                                .arg(texts[i].text)
                                                .arg(end)
                                                .arg(column)));
                }
        }
        QCOMPARE(viewedTotals, totals);
        click(page.Command1);

        // Back to Short after the view: Full again, and Generate again.
        tick(w.SummaryFullReport);
        till.dialogs().answer(MsgResult::Ok);
        generate(w, Frame::Summaries);
        till.dialogs().answer(MsgResult::Yes);
        click(w.controls(Frame::Summaries).print);
        QCOMPARE(files.writtenFiles().size(), 1);
        const QList<test::PdfWord> words = test::pdfWords(files.writtenFiles().last());
        QVERIFY(!words.isEmpty());
        QStringList printedTotals;
        for (const test::PdfWord& word : words) {
            const std::optional<test::PdfWord> next = test::nextOnLine(words, word);
            if (next)
                QVERIFY2(word.xMax < next->xMin,
                         qPrintable(QStringLiteral("printed: \"%1\" runs into \"%2\"")
                                        .arg(word.text, next->text)));
            // "TOTAL", the currency, then the figures, each ending on its
            // column (in points, from the page's quarter-inch margin).
            if (word.text == "TOTAL" && next) {
                int column = 2;
                for (auto t = test::nextOnLine(words, *next); t; t = test::nextOnLine(words, *t)) {
                    printedTotals << t->text;
                    const double at = 18 + settings::settings().columns().x(column++) / 20;
                    QVERIFY2(qAbs(t->xMax - at) < 1.5,
                             qPrintable(QStringLiteral("printed: \"%1\" ends at %2, its column at %3")
                                            .arg(t->text)
                                            .arg(t->xMax)
                                            .arg(at)));
                }
            }
        }
        QCOMPARE(printedTotals, totals);
        click(w.Command1);
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        auto users = platform::Database::openPrivate(till.folder().file("Constant.mdb"));
        users->exec("UPDATE Users SET Name1 = 'Ann', Name2 = 'Bob'");
    }
    void cleanup() {
        platform::setReportEngine(nullptr);
        const int unexpected = till.finish();
        QCOMPARE(unexpected, 0);
        QLocale::setDefault(QLocale::c());
    }

    void theHubOpensTheWindowAtItsStartValuesAndEnterClosesIt() {
        Form16& w = openFromHub();
        QVERIFY(up<Form16>());
        QCOMPARE(w.windowTitle(), QStringLiteral("Sales Reports"));
        QVERIFY(!Forms::get<startup::Form14>().isEnabled());
        QVERIFY(!core::flags().ReportsUseCrystal);
        QVERIFY(!w.enginePresent());
        shoot(w, "sales-reports");

        QCOMPARE(w.ReportStartBox->text(), QStringLiteral("1/1/1990"));
        QCOMPARE(w.ReportEndBox->text(), QStringLiteral("1/1/2020"));
        QVERIFY(!w.AllDates->isChecked());
        for (Frame frame : {Frame::SalesLines, Frame::Summaries}) {
            const Form16::FrameControls& c = w.controls(frame);
            QCOMPARE(c.queryBy->currentText(), QStringLiteral("By User"));
            QVERIFY(ui::designVisible(c.userList));
            QVERIFY(!ui::designVisible(c.typedValue));
            QCOMPARE(c.userList->count(), 20);
            QCOMPARE(c.userList->currentText(), QStringLiteral("Ann"));
            QCOMPARE(c.userList->itemText(1), QStringLiteral("Bob"));
            QCOMPARE(c.userList->itemText(19), QString());
            QCOMPARE(c.typedValue->currentText(), QString());
            QCOMPARE(c.sortBy->currentText(), QStringLiteral("Sale Date"));
            QVERIFY(c.ascending->isChecked());
            QVERIFY(!c.allItems->isChecked());
            QVERIFY(!c.options->isEnabled());
            QVERIFY(c.shortReport->isChecked());
            QCOMPARE(c.engineButtons.size(), size_t(1));
            QCOMPARE(c.engineButtons[0]->text(), QStringLiteral("Crystal"));
        }
        QCOMPARE(w.SalesQueryBy->count(), 5);
        QCOMPARE(w.SummarySortBy->count(), 14);
        QCOMPARE(w.UserQueryName2->currentText(), QStringLiteral("Cash Sale"));
        QVERIFY(enabledOutputs(w).isEmpty());
        // The sales sort box has the focus after the activation (under a
        // window manager, once it gives the window the keyboard).
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() == w.SalesSortBy ||
                                     QApplication::focusWidget() == w.SalesSortBy->lineEdit(),
                                 30000);

        // The close box only beeps.
        QCloseEvent box;
        QSpontaneKeyEvent::setSpontaneous(&box);
        qApp->notify(&w, &box);
        QCOMPARE(till.seams().beeps(), 1);
        QVERIFY(up<Form16>());

        // Enter in the typed-value box presses Close.
        QTest::keyClick(w.SalesQueryValue, Qt::Key_Return);
        settle();
        QVERIFY(!Forms::exists<Form16>());
        QVERIFY(up<startup::Form14>());
    }

    void kindsTicksAndTheSerialNumbersNought() {
        Form16& w = openFromHub();
        // "By Serial No" shows the typed box with "0" selected, ready to be
        // typed over; "By Type" the type list.
        w.SalesQueryValue->setEditText("abc");
        w.SalesQueryBy->setCurrentIndex(2);
        emit w.SalesQueryBy->activated(2);
        settle();
        QCOMPARE(w.SalesQueryBy->currentText(), QStringLiteral("By Serial No"));
        QVERIFY(ui::designVisible(w.SalesQueryValue));
        QVERIFY(!ui::designVisible(w.UserQueryName));
        QCOMPARE(w.SalesQueryValue->currentText(), QStringLiteral("0"));
        QCOMPARE(w.SalesQueryValue->lineEdit()->selectedText(), QStringLiteral("0"));
        w.SummaryQueryBy->setCurrentIndex(2);
        emit w.SummaryQueryBy->activated(2);
        settle();
        QVERIFY(ui::designVisible(w.UserQueryName2));
        QVERIFY(!ui::designVisible(w.SummaryQueryValue));

        tick(w.AllSalesItems);
        QVERIFY(!w.SalesQueryValue->isEnabled());
        QVERIFY(w.controls(Frame::SalesLines).options->isEnabled());
        QVERIFY(w.controls(Frame::SalesLines).engineButtons[0]->isEnabled());
        QVERIFY(!w.controls(Frame::Summaries).options->isEnabled());
        tick(w.AllDates);
        QVERIFY(!w.ReportStartBox->isEnabled() && !w.ReportEndBox->isEnabled());
        QCOMPARE(w.ReportEndBox->text(), QStringLiteral("1/1/2020"));

        // Without an engine the one button says so.
        till.dialogs().answer(MsgResult::Ok);
        click(w.controls(Frame::SalesLines).engineButtons[0]);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Crystal Not Available"));
        click(w.Command1);
    }

    void generateEnablesItsFramesOutputsOnCommittedSales() {
        commitSales();
        Form16& w = openFromHub();
        // The fixed end date hides every recent sale: a Generate that went
        // through, with nothing in it.
        generate(w, Frame::SalesLines);
        QCOMPARE(enabledOutputs(w), kSalesOutputs);
        QCOMPARE(w.reports().SalesSelection().rows().recordCount(), 0);

        w.ReportEndBox->setText("31/12/2024");
        generate(w, Frame::SalesLines);
        QCOMPARE(w.reports().SalesSelection().rows().recordCount(), 5);
        generate(w, Frame::Summaries);
        QCOMPARE(enabledOutputs(w), kSummaryOutputs);
        QCOMPARE(w.reports().SummarySelection().rows().recordCount(), 2);

        // A date that is no date changes nothing: the outputs stay as they were.
        w.ReportStartBox->setText("31/2/2024");
        till.dialogs().answer(MsgResult::Ok);
        generate(w, Frame::SalesLines);
        QCOMPARE(till.dialogs().shown().back().msg.text,
                 QStringLiteral("Please enter valid Start and End dates."));
        QCOMPARE(enabledOutputs(w), kSummaryOutputs);
        QCOMPARE(w.reports().SalesSelection().rows().recordCount(), 5);

        // All dates and All Items: every line, after the notice.
        tick(w.AllDates);
        tick(w.AllSalesItems);
        w.controls(Frame::SalesLines).descending->setChecked(true);
        till.dialogs().answer(MsgResult::Ok);
        generate(w, Frame::SalesLines);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("All Dates"));
        QCOMPARE(enabledOutputs(w), kSalesOutputs);
        auto& rows = w.reports().SalesSelection().rows();
        QCOMPARE(rows.recordCount(), 5);
        rows.moveFirst();
        QCOMPARE(rows.field("RefNumber").toInt(), 1002);
        click(w.Command1);
        QVERIFY(up<startup::Form14>());
    }

    void aViewGoesToTheListingPageAndItsCloseComesBack() {
        commitSales();
        Form16& w = openFromHub();
        tick(w.AllDates);
        tick(w.AllSalesItems);
        tick(w.SalesFullReport);
        till.dialogs().answer(MsgResult::Ok); // "Selection by all dates"
        generate(w, Frame::SalesLines);
        click(w.Command16);
        QVERIFY(enabledOutputs(w).isEmpty());
        QVERIFY(Forms::exists<startup::Form61>());
        auto& page = Forms::get<startup::Form61>();
        QVERIFY(page.designVisible());
        QCOMPARE(page.windowTitle(), QStringLiteral("Sales for Day"));
        QVERIFY(!w.designVisible());
        QVERIFY(!Forms::get<startup::Form14>().designVisible());
        QVERIFY(!Forms::get<sales::Form1>().designVisible());
        QStringList texts;
        for (const auto& t : page.Surface->drawn())
            texts << t.text;
        QVERIFY(texts.contains("Items sold during all logged dates."));
        QVERIFY(texts.contains("All Logged Items"));
        QVERIFY(texts.contains("TOTAL $"));
        QVERIFY(texts.contains("7.50")); // five lines at 1.50
        QVERIFY(texts.contains("1002"));  // Full with All Items: the serial numbers
        shoot(page, "sales-view");

        click(page.Command1);
        QVERIFY(!Forms::exists<startup::Form61>());
        QVERIFY(w.designVisible());
        QVERIFY(Forms::get<startup::Form14>().designVisible());
        QVERIFY(!Forms::get<startup::Form14>().isEnabled());
        // The shape is Short again; the outputs wait for the next Generate.
        QVERIFY(w.SalesShortReport->isChecked());
        QVERIFY(enabledOutputs(w).isEmpty());
        click(w.Command1);
        QVERIFY(up<startup::Form14>());
    }

    void aFullSummaryPrintReadsBackFromItsPdf() {
        commitSales();
        const QString pdf = till.folder().file("summary.pdf");
        platform::ScopedPrinter printer(std::make_unique<platform::PdfPrinter>(pdf));
        Form16& w = openFromHub();
        tick(w.AllDates);
        tick(w.AllSummaryItems);
        tick(w.SummaryFullReport);
        till.dialogs().answer(MsgResult::Ok);
        generate(w, Frame::Summaries);
        // The sales screen turned the assist messages on: the printer question.
        QVERIFY(core::state().settings.AssistMessages);
        till.dialogs().answer(MsgResult::Yes);
        click(w.controls(Frame::Summaries).print);
        QVERIFY(enabledOutputs(w).isEmpty());
        QVERIFY(QFile::exists(pdf));
        const QStringList lines = test::pdfLines(pdf);
        // The two sales as the commit stored them: 4.50 and 3.00, a profit
        // of 3.00 each, the tax inside them, the payments text.
        const QStringList want = test::squeezed(
            {"Sales Summary Report. All transactions for all logged dates.",
             "Date Gross Discount Net Cash Out Other Total Profit Gross Tax Serial No Details",
             "06/05/2024 4.50 0.00 4.50 0.00 0.00 4.50 3.00 0.59 1001 Cash: $ 9.5,",
             "06/05/2024 3.00 0.00 3.00 0.00 0.00 3.00 3.00 0.39 1002 Cash: $ 8,",
             "TOTAL $ 7.50 0.00 7.50 0.00 0.00 7.50 6.00 0.98", "Sales excludes tax."});
        QCOMPARE(test::inOrder(lines, want), want);
        // The time the print stamped is the shared one.
        QVERIFY(!core::state().sale.PrintTimestamp.isEmpty());
        QCOMPARE(lines.last(),
                 test::squeezed({"Printed at " + core::state().sale.PrintTimestamp}).first());
        // Landscape: the page is wider than it is tall.
        QProcess info;
        info.start("pdfinfo", {pdf});
        QVERIFY(info.waitForFinished(60000));
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        const QRegularExpression size("Page size:\\s+([0-9.]+) x ([0-9.]+)");
        const QRegularExpressionMatch m = size.match(out);
        QVERIFY2(m.hasMatch(), qPrintable(out));
        QVERIFY(m.captured(1).toDouble() > m.captured(2).toDouble());
        const QString shots = qEnvironmentVariable("BREVANT_SHOTS");
        if (!shots.isEmpty())
            QProcess::execute("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", pdf,
                                           shots + "/summary-print"});
        click(w.Command1);
    }

    // Summaries stored by an older version, a card number in full in the
    // payments text and in the card field: the Full summary on the screen
    // and on paper, the text file and the workbook show only its last four
    // digits, the shop's own numbers whole; the rows stay as they were.
    void aCardNumberStoredInFullLeavesTheTillWithItsLastFourDigitsOnly() {
        commitSales();
        const QString card = QStringLiteral("Visa 4111 1111 1111 1111: $ 90.00, ");
        const QString masked = QStringLiteral("Visa **** **** **** 1111: $ 90.00, ");
        const QString cheque = QStringLiteral("Chq 000123 062-000 12345678");
        auto sums = platform::Database::openPrivate(till.folder().file("Sales.mdb"));
        sums->exec(
            "UPDATE Sales SET Payments = ?, CCNo = '4111111111111111' WHERE RefNumber = 1001",
            {card});
        sums->exec("UPDATE Sales SET Payments = ? WHERE RefNumber = 1002", {cheque});
        const auto whole = [](const QString& text) {
            return text.contains(QStringLiteral("4111 1111")) ||
                   text.contains(QStringLiteral("4111111111111111"));
        };
        const QString pdf = till.folder().file("summary.pdf");
        platform::ScopedPrinter printer(std::make_unique<platform::PdfPrinter>(pdf));
        Form16& w = openFromHub();
        tick(w.AllDates);
        tick(w.AllSummaryItems);
        tick(w.SummaryFullReport);

        till.dialogs().answer(MsgResult::Ok); // "Selection by all dates"
        generate(w, Frame::Summaries);
        click(w.controls(Frame::Summaries).view);
        {
            QStringList texts;
            for (const auto& t : Forms::get<startup::Form61>().Surface->drawn())
                texts << t.text;
            QVERIFY2(texts.contains(masked.trimmed()) || texts.contains(masked),
                     qPrintable(texts.join(u'|')));
            QVERIFY(texts.contains(cheque));
            QVERIFY2(!whole(texts.join(u'|')), qPrintable(texts.join(u'|')));
            click(Forms::get<startup::Form61>().Command1);
        }

        tick(w.SummaryFullReport);
        till.dialogs().answer(MsgResult::Ok);
        generate(w, Frame::Summaries);
        till.dialogs().answer(MsgResult::Yes); // the printer question
        click(w.controls(Frame::Summaries).print);
        const QStringList printed = test::pdfLines(pdf);
        const QString paper = printed.join(u'|');
        QVERIFY2(paper.contains(test::squeezed({masked}).first()), qPrintable(paper));
        QVERIFY(paper.contains(test::squeezed({cheque}).first()));
        QVERIFY2(!paper.contains(QStringLiteral("41111111")), qPrintable(paper));

        till.dialogs().answer(MsgResult::Ok);
        generate(w, Frame::Summaries);
        till.dialogs().answer(MsgResult::Yes);
        click(w.controls(Frame::Summaries).toText);
        QFile text(till.folder().file("Brevsumm.txt"));
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QString exported = QString::fromUtf8(text.readAll());
        QVERIFY2(exported.contains(QLatin1Char('"') + masked + QLatin1Char('"')),
                 qPrintable(exported));
        QVERIFY(exported.contains(QStringLiteral("\"************1111\"")));
        QVERIFY(exported.contains(QLatin1Char('"') + cheque + QLatin1Char('"')));
        QVERIFY2(!whole(exported), qPrintable(exported));

        till.dialogs().answer(MsgResult::Ok);
        generate(w, Frame::Summaries);
        const QString book = till.folder().file("XLSummary");
        till.dialogs().answer(MsgResult::Yes).input(book).answer(MsgResult::Ok);
        click(w.controls(Frame::Summaries).toSpreadsheet);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Excel Complete"));
        QString why;
        const QJsonArray sheet = test::readWorkbook(book + ".xlsx", &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        const QString cells = QString::fromUtf8(QJsonDocument(sheet).toJson());
        QVERIFY2(cells.contains(QStringLiteral("\"") + masked + QStringLiteral("\"")),
                 qPrintable(cells));
        QVERIFY(cells.contains(QStringLiteral("\"************1111\"")));
        QVERIFY(cells.contains(QStringLiteral("\"") + cheque + QStringLiteral("\"")));
        QVERIFY2(!whole(cells), qPrintable(cells));
        click(w.Command1);

        // The stored rows are left as they are.
        QCOMPARE(
            sums->scalar("SELECT Payments || CCNo FROM Sales WHERE RefNumber = 1001").toString(),
            card + QStringLiteral("4111111111111111"));
    }

    // Payments typed with a card number beside a phone number and an
    // expiry: stored as the mask wrote them, the sales leave by "Summary
    // Text" and "Summary to XL" as they are stored, the card's last four,
    // the phone numbers and the amounts whole.
    void paymentsAsTheMaskWroteThemLeaveInTheExportsAsStored() {
        const QStringList stored{
            QStringLiteral("Card ************1111, +61 3 9249 8750: $ 10.00,  "),
            QStringLiteral("Visa **** **** **** 4242 12/26 ph 0412 345 678: $ 3.00,  ")};
        commitSales({QStringLiteral("Card 4111111111111111, +61 3 9249 8750: $ 10.00,  "),
                     QStringLiteral("Visa 4242 4242 4242 4242 12/26 ph 0412 345 678: $ 3.00,  ")});
        auto sums = platform::Database::openPrivate(till.folder().file("Sales.mdb"));
        QCOMPARE(sums->scalar("SELECT group_concat(Payments, '|') FROM (SELECT Payments FROM "
                              "Sales ORDER BY RefNumber)")
                     .toString(),
                 stored.join(u'|'));
        Form16& w = openFromHub();
        tick(w.AllDates);
        tick(w.AllSummaryItems);

        till.dialogs().answer(MsgResult::Ok); // "Selection by all dates"
        generate(w, Frame::Summaries);
        till.dialogs().answer(MsgResult::Yes);
        click(w.controls(Frame::Summaries).toText);
        QFile text(till.folder().file("Brevsumm.txt"));
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QString exported = QString::fromUtf8(text.readAll());
        for (const QString& p : stored)
            QVERIFY2(exported.contains(u'"' + p + u'"'), qPrintable(exported));

        till.dialogs().answer(MsgResult::Ok);
        generate(w, Frame::Summaries);
        const QString book = till.folder().file("XLSummary");
        till.dialogs().answer(MsgResult::Yes).input(book).answer(MsgResult::Ok);
        click(w.controls(Frame::Summaries).toSpreadsheet);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Excel Complete"));
        QString why;
        const QJsonArray sheet = test::readWorkbook(book + ".xlsx", &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        const QString cells = QString::fromUtf8(QJsonDocument(sheet).toJson());
        for (const QString& p : stored)
            QVERIFY2(cells.contains(u'"' + p + u'"'), qPrintable(cells));
        click(w.Command1);
    }

    // A 13-digit barcode as a line's stock number. At a fresh folder's
    // layouts it stands whole and apart from the quantity after it, printed
    // (read back by pdftotext) and viewed (measured on the listing page); at
    // an owner's layout too narrow for it, it is cut short of the quantity
    // with "…", and the layout stays as the owner stored it.
    void aThirteenDigitStockNumberKeepsClearOfTheQuantity() {
        commitSales();
        const QString code = QStringLiteral("9300000000017");
        auto lines = platform::Database::openPrivate(till.folder().file("SalesTmp.mdb"));
        lines->exec("UPDATE Sales SET StockNo = ?, Description = 'Cola 330ml', Quantity = 7",
                    {code});
        lines.reset();
        auto pdf = std::make_unique<platform::PdfPrinter>(till.folder().file("lines.pdf"));
        const platform::PdfPrinter& files = *pdf;
        platform::ScopedPrinter printer(std::move(pdf));
        Form16& w = openFromHub();
        tick(w.AllDates);
        tick(w.AllSalesItems);
        till.dialogs().answer(MsgResult::Ok); // "Selection by all dates"
        generate(w, Frame::SalesLines);
        // Each line's stock number, and the word next to its right.
        const auto printedCodes = [&] {
            QList<std::pair<test::PdfWord, test::PdfWord>> out;
            const QList<test::PdfWord> words = test::pdfWords(files.writtenFiles().last());
            for (const test::PdfWord& stockNo : words)
                if (stockNo.text.startsWith(QStringLiteral("930")))
                    out.append(
                        {stockNo, test::nextOnLine(words, stockNo).value_or(test::PdfWord{})});
            return out;
        };
        till.dialogs().answer(MsgResult::Yes);
        click(w.controls(Frame::SalesLines).print);
        auto printed = printedCodes();
        QCOMPARE(printed.size(), 5);
        for (const auto& [stockNo, next] : printed) {
            QCOMPARE(stockNo.text, code);
            QCOMPARE(next.text, QStringLiteral("7"));
            QVERIFY2(stockNo.xMax < next.xMin,
                     qPrintable(QString::number(next.xMin - stockNo.xMax)));
        }

        till.dialogs().answer(MsgResult::Ok);
        generate(w, Frame::SalesLines);
        click(w.Command16);
        auto& page = Forms::get<startup::Form61>();
        const auto& drawn = page.Surface->drawn();
        int viewed = 0;
        for (size_t i = 0; i + 1 < drawn.size(); ++i)
            if (drawn[i].text == code) {
                ++viewed;
                QCOMPARE(drawn[i + 1].text, QStringLiteral("7"));
                page.Surface->Font = drawn[i].font;
                QVERIFY(drawn[i].x + page.Surface->TextWidth(code) < drawn[i + 1].x);
            }
        QCOMPARE(viewed, 5);
        click(page.Command1);

        // The owner's layout leaves the stock number 900 twips, stored as a
        // preference OK leaves it: read afresh by the next use.
        auto constants = platform::Database::openPrivate(till.folder().file("Constant.mdb"));
        constants->exec("UPDATE PrintSettings SET PDay5 = '5600'");
        settings::resetSettings();
        till.dialogs().answer(MsgResult::Ok);
        generate(w, Frame::SalesLines);
        till.dialogs().answer(MsgResult::Yes);
        click(w.controls(Frame::SalesLines).print);
        printed = printedCodes();
        QCOMPARE(printed.size(), 5);
        for (const auto& [stockNo, next] : printed) {
            QVERIFY2(stockNo.text.endsWith(QChar(0x2026)) && stockNo.text.size() < code.size(),
                     qPrintable(stockNo.text));
            QVERIFY(code.startsWith(stockNo.text.chopped(1)));
            QCOMPARE(next.text, QStringLiteral("7"));
            QVERIFY(stockNo.xMax < next.xMin);
        }
        QCOMPARE(constants->scalar("SELECT PDay4 || ' ' || PDay5 FROM PrintSettings").toString(),
                 QStringLiteral("4700 5600"));
        click(w.Command1);
    }

    // A month of a busy shop: 30 days of 1,607.02 gross and 150.00 cash out
    // at about 30 % profit, at a fresh folder's layouts; every total from
    // 10,000.00 up once ran into its neighbour on the screen.
    void aMonthsSummaryShowsEveryFigureApart() {
        storeDays(30, 1607.02, 150.00, 473.67, 209.61);
        expectSummaryApart("month", 2, {"48210.60", "0.00", "48210.60", "4500.00", "0.00",
                                     "52710.60", "14210.10", "6288.30"},
                           true);
    }

    // A year at the largest figures a fresh layout makes room for on paper:
    // on the screen, laid out for a month, each total moves right to keep
    // apart from the one before it, and none is cut.
    void aYearsSummaryAtTheLargestFiguresKeepsEveryFigureWholeAndApart() {
        storeDays(3, 3333333.33, 0.00, 3333333.33, 3333333.33);
        expectSummaryApart("year", 1, {"9999999.99", "0.00", "9999999.99", "0.00", "0.00",
                                    "9999999.99", "9999999.99", "9999999.99"},
                           false);
    }

    void theExportsWriteTheirFilesAndLeaveTheOutputsAsTheySay() {
        commitSales();
        Form16& w = openFromHub();
        tick(w.AllDates);
        tick(w.AllSalesItems);
        till.dialogs().answer(MsgResult::Ok);
        generate(w, Frame::SalesLines);

        // The text export: its question, the file, no message after.
        till.dialogs().answer(MsgResult::Yes);
        click(w.controls(Frame::SalesLines).toText);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Export Sales as Text?"));
        const QList<QByteArray> text = [&] {
            QFile f(till.folder().file("Brevsale.txt"));
            return f.open(QIODevice::ReadOnly) ? f.readAll().split('\n') : QList<QByteArray>();
        }();
        QCOMPARE(text.size(), 7); // the header, five lines, and the end of the last
        QVERIFY(enabledOutputs(w).isEmpty());
        QVERIFY(w.Command1->isEnabled());

        // The spreadsheet: a stop left set by an earlier export is cleared, so
        // every row goes in.
        till.dialogs().answer(MsgResult::Ok);
        generate(w, Frame::SalesLines);
        w.StopExportOption->setChecked(true);
        const QString book = till.folder().file("XLSales");
        till.dialogs().answer(MsgResult::Yes).input(book).answer(MsgResult::Ok);
        click(w.controls(Frame::SalesLines).toSpreadsheet);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Excel Complete"));
        QVERIFY(QFile::exists(book + ".xlsx"));
        QVERIFY(!ui::designVisible(w.StopExportFrame));
        QCOMPARE(enabledOutputs(w), (QStringList{"S&ales to XL", "S&ummary to XL"}));
        QVERIFY(w.controls(Frame::SalesLines).frame->isEnabled());
        QVERIFY(w.Command1->isEnabled());
        QCOMPARE(till.dialogs().pending(), size_t(0));

        // A stop taken in a spreadsheet export stays taken; the text export
        // does not read it and writes every row.
        till.dialogs().answer(MsgResult::Ok);
        generate(w, Frame::SalesLines);
        w.StopExportOption->setChecked(true);
        QFile::remove(till.folder().file("Brevsale.txt"));
        till.dialogs().answer(MsgResult::Yes);
        click(w.controls(Frame::SalesLines).toText);
        QFile again(till.folder().file("Brevsale.txt"));
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll().count('\n'), 6);
        click(w.Command1);
    }

    // "S&ales to XL" by its access key, saved on a full disk: the operator
    // reads that the disk is full and why, the question comes again with
    // the path typed, and the same workbook is saved at the next path.
    void aFullDiskAtSaveXlFileAsAsksAgainWithTheTypedPath() {
        test::SmallDisk disk(256);
        if (!disk.mounted()) QSKIP(qPrintable(disk.why()));
        commitSales();
        Form16& w = openFromHub();
        tick(w.AllDates);
        tick(w.AllSalesItems);
        till.dialogs().answer(MsgResult::Ok);
        generate(w, Frame::SalesLines);
        QVERIFY(disk.fill());

        const QString onFullDisk = disk.file("XLSales");
        const QString book = till.folder().file("XLSales");
        till.dialogs()
            .answer(MsgResult::Yes) // Export to Excel?
            .input(onFullDisk)
            .answer(MsgResult::Ok) // Disk Full
            .input(book)
            .answer(MsgResult::Ok); // Excel Complete
        const size_t before = till.dialogs().shown().size();
        // The access key is the active window's: wait for the window manager
        // to make it so.
        w.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == &w, 20000);
        QTest::keyClick(&w, Qt::Key_A, Qt::AltModifier);
        // An access key's click comes a moment after the key.
        QTRY_COMPARE_WITH_TIMEOUT(till.dialogs().shown().size(), before + 5, 20000);
        const auto& shown = till.dialogs().shown();
        QCOMPARE(shown[before].msg.title, QStringLiteral("Export to Excel?"));
        QCOMPARE(shown[before + 1].in.title, QStringLiteral("Save XL File As"));
        QCOMPARE(shown[before + 2].msg.title, QStringLiteral("Disk Full"));
        QVERIFY2(shown[before + 2].msg.text.startsWith(
                     QStringLiteral("The disk is full: XLSales.xlsx was not written")),
                 qPrintable(shown[before + 2].msg.text));
        QVERIFY(shown[before + 3].isInput);
        QCOMPARE(shown[before + 3].in.defaultText, onFullDisk);
        QCOMPARE(shown[before + 4].msg.title, QStringLiteral("Excel Complete"));
        QFile saved(book + ".xlsx");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.read(2) == "PK");
        QVERIFY(!QFile::exists(disk.file("XLSales.xlsx")));
        QVERIFY(!QFile::exists(disk.file("XLSales.xlsx.part")));
        // No working copy is left in the till folder.
        QCOMPARE(QDir(till.folder().path()).entryList({".brevant-xl-*"}, QDir::Files | QDir::Hidden),
                 QStringList());
        QCOMPARE(till.dialogs().pending(), size_t(0));
        click(w.Command1);
    }

    void theTrashIconsEmptyTheTablesAndTheTillBalanceFromTheHubCannot() {
        commitSales();
        Form16& w = openFromHub();
        till.dialogs().answer(MsgResult::Yes).answer(MsgResult::Ok);
        click(w.controls(Frame::SalesLines).trash);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Database Cleared"));
        QCOMPARE(w.reports().SalesSelection().rows().recordCount(), 0);
        till.dialogs().answer(MsgResult::No).answer(MsgResult::Ok);
        click(w.controls(Frame::Summaries).trash);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Request Cancelled"));
        QCOMPARE(platform::Database::openPrivate(till.folder().file("Sales.mdb"))
                     ->scalar("SELECT COUNT(*) FROM Sales")
                     .toInt(),
                 2);
        click(w.Command1);

        // The hub's Float and Till Balance opens the till balance with its
        // trash tick disabled and clear.
        auto& hub = Forms::get<startup::Form14>();
        auto& balance = Forms::get<checkout::Form18>();
        balance.Check1->setChecked(true);
        click(hub.Image2);
        QVERIFY(balance.designVisible());
        QVERIFY(!balance.Check1->isEnabled());
        QVERIFY(!balance.Check1->isChecked());
    }

    void anInstalledEngineGivesTheWindowItsButtons() {
        FakeEngine engine;
        platform::setReportEngine(&engine);
        Form16& w = openFromHub();
        QVERIFY(core::flags().ReportsUseCrystal);
        QVERIFY(w.enginePresent());
        const auto& sales = w.controls(Frame::SalesLines).engineButtons;
        const auto& summary = w.controls(Frame::Summaries).engineButtons;
        QCOMPARE(sales.size(), size_t(1));
        QCOMPARE(sales[0]->text(), QStringLiteral("C&rystal Data"));
        QCOMPARE(summary.size(), size_t(2));
        QCOMPARE(summary[1]->text(), QStringLiteral("Crystal Grap&h"));
        QFile templ(till.folder().file("Crystal2g.rpt"));
        QVERIFY(templ.open(QIODevice::WriteOnly));
        templ.close();
        tick(w.AllSummaryItems);
        click(summary[1]);
        QCOMPARE(engine.runs, QStringList{till.folder().file("Crystal2g.rpt")});

        // The listing page's Close makes the same window again from the flag.
        Forms::unload(w);
        settle();
        auto& page = Forms::get<startup::Form61>();
        page.showPage();
        settle();
        click(page.Command1);
        QVERIFY(Forms::exists<Form16>());
        QVERIFY(Forms::get<Form16>().enginePresent());
    }
};

BV_GUI_TEST_MAIN(SalesReportsTest)
#include "sales_reports_guitest.moc"
