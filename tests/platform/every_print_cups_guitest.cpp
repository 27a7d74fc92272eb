// Every print of the program, each from the window the operator prints it
// from, through the system printer to a CUPS server of the test's own. With
// the queue stopped (cupsdisable) each print tells the operator, in one box,
// what the spooler said: the job waits; with the queue running each says
// nothing and its job comes out of the queue, read back from the PDF it made.
#include "checkout/charge_summary_ui.h"
#include "core/flags.h"
#include "core/state.h"
#include "data/data_files.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/printer_ui.h"
#include "registers/customer_register_ui.h"
#include "registers/suppliers_register_ui.h"
#include "reports/sales_reports_ui.h"
#include "sales/sales_screen_ui.h"
#include "sales/screen_fixture.h"
#include "settings/settings_store.h"
#include "startup/maintenance_hub_ui.h"
#include "stock/stock_window_ui.h"
#include "stock/ticket_writer_ui.h"
#include "support/cups_server.h"
#include "support/gui_main_ui.h"
#include "support/shown_window_ui.h"
#include "support/window_steps_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/window_support_ui.h"

#include "checkout/charge_summary_sale_ui.h"
#include "checkout/sale_fixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <unistd.h>

#include <memory>
#include <vector>

using namespace bv;
using namespace Qt::StringLiterals;
using platform::MsgResult;
using ui::Forms;

namespace {

enum class Print {
    RollReceipt,
    PageReceipt,
    ReceiptPrintedAgain,
    Quotation,
    DrawerByPrinter,
    StockReport,
    Labels,
    SalesLines,
    SalesSummaries,
    CustomerRegister,
    SupplierRegister,
    AccountHistory,
};

const QString kQueue = QString::fromLatin1(test::CupsServer::kQueue);

void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
    test::settle();
}

// A tick or an option is pressed on its box: its caption may end well
// before its widget does.
void tick(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->height() / 2, w->height() / 2));
    test::settle();
}

} // namespace

Q_DECLARE_METATYPE(Print)

class EveryPrintCupsTest : public QObject {
    Q_OBJECT
    test::CupsServer cups;
    test::WindowTill till;
    std::unique_ptr<platform::ScopedPrinter> systemPrinter;
    // Names and serial numbers of this run's own: cups-pdf names its files
    // after the job's title, in a folder other runs may be printing to.
    const QString tag = QString::number(getpid());
    int ref = 1000 + int(getpid() % 30000);

    // What a print sent: the job's title in the queue, and a text its PDF
    // holds (none for the empty job that kicks a drawer).
    struct Sent {
        QString title;
        QString text;
    };

    std::shared_ptr<platform::Database> file(const char* name) {
        return data::openLocalFile(QString::fromLatin1(name));
    }
    void answer(const std::vector<MsgResult>& answers) {
        for (MsgResult r : answers)
            till.dialogs().answer(r);
    }

    // --- the prints ---------------------------------------------------------------

    // Two quinces sold on the charge summary, paid with 10.00 and OK pressed
    // ("Continue?" Yes), the receipt on the roll or on the page.
    Sent sale(bool roll, std::vector<MsgResult> more = {}) {
        settings::SettingsStore& s = settings::settings();
        s.setFlag(u"ItemsInclTax"_s, true);
        s.setFlag(u"Drawer"_s, false);
        s.setFlag(u"DefPrint"_s, true);
        s.setFlag(u"RollDefault"_s, roll);
        s.setFlag(u"PrintAsk"_s, false);
        test::SaleFixture fixture(&till.folder());
        const QString item = u"Quince"_s + tag;
        const int serial = ref++;
        test::sellTwoOnTheChargeSummary(fixture, till.dialogs(), item, serial, more);
        return {u"Brevant receipt %1"_s.arg(serial), item};
    }
    // Two quinces quoted, as after a Job Costing log-in, on the page.
    Sent quotation(std::vector<MsgResult> more) {
        settings::SettingsStore& s = settings::settings();
        s.setFlag(u"ItemsInclTax"_s, true);
        s.setFlag(u"DefPrint"_s, true);
        s.setFlag(u"PrintAsk"_s, false);
        test::SaleFixture fixture(&till.folder());
        const QString item = u"Quince"_s + tag;
        const int serial = ref++;
        test::quoteTwoOnTheChargeSummary(fixture, till.dialogs(), item, serial, more);
        return {u"Brevant quotation %1"_s.arg(serial), item};
    }
    // The queue refuses the receipt; the operator puts it right while the
    // question is up and prints it again.
    Sent receiptPrintedAgain(std::vector<MsgResult> more) {
        if (!cups.run(u"cupsreject"_s, {kQueue})) return {};
        till.dialogs().onShow = [this](const platform::DialogScript::Shown& b) {
            if (b.msg.text.endsWith(u"Do you want to print it again?"_s))
                cups.run(u"cupsaccept"_s, {kQueue});
        };
        std::vector<MsgResult> answers{MsgResult::Yes};
        answers.insert(answers.end(), more.begin(), more.end());
        Sent sent = sale(true, answers);
        till.dialogs().onShow = {};
        return sent;
    }
    // F8 on the sales screen, the drawer hanging off the printer.
    Sent drawer() {
        settings::settings().setFlag(u"Drawer"_s, false);
        sales::Form1& f = test::showSalesScreenForSelling();
        QTest::keyClick(&f, Qt::Key_F8);
        test::settle();
        return {u"Brevant"_s, {}};
    }
    void addStockItem(const QString& name) {
        file("Stock.mdb")
            ->exec(u"INSERT INTO Table1 (Item, \"Group\", BarcodeNo, StockNo, Cost, TaxRate, "
                   "PriceExclTax, SPITA, StockCount) VALUES (?, 'Fruit', '590123412345', 'Q1', "
                   "2, 12.5, 2, 2.25, 5)"_s,
                   {name});
        test::storeGroupTitle(1, u"Fruit"_s);
    }
    stock::Form60& stockWindow() {
        core::flags().StockFormPrepared = false;
        stock::Form60& f = Forms::show<stock::Form60>();
        test::settle();
        return f;
    }
    Sent stockReport() {
        const QString item = u"Quince"_s + tag;
        addStockItem(item);
        core::state().settings.AssistMessages = false;
        click(stockWindow().CommandPrint);
        return {u"Brevant"_s, item};
    }
    // A sheet of the item's name, three across and one down.
    Sent labels() {
        const QString item = u"Quince"_s + tag;
        addStockItem(item);
        auto prefs = file("Prefs.mdb");
        const auto store = [&](const char* column, const QVariant& value) {
            prefs->exec(u"UPDATE TicketSettings SET %1 = ?"_s.arg(
                            platform::quoteIdentifier(QLatin1String(column))),
                        {value});
        };
        for (const char* off : {"NPIT", "NPET", "Coy", "StockNo", "SPET", "SPIT", "ScriptOn", "BC"})
            store(off, 0);
        store("ItemName", 1);
        store("Across", u"3"_s);
        store("Down", u"1"_s);
        store("NoOfPages", u"1"_s);
        click(stockWindow().Command18);
        click(Forms::get<stock::Form9>().Command1);
        return {u"Brevant"_s, item};
    }
    // One sale of the day's, committed, and the Reports window from the hub
    // with every date and item chosen, the full report generated.
    reports::Form16& salesReports(reports::Frame frame, const QString& item) {
        test::SaleFixture fixture(&till.folder());
        fixture.addItem(item, 100);
        const int serial = ref++;
        fixture.postLines(serial, 2, item);
        const checkout::CommitOutcome c =
            checkout::commitSale(fixture.request(serial, 3.00), fixture.files, *fixture.interlock);
        if (!c.committed) qWarning("the sale was not committed: %s", qPrintable(c.message));
        c.interlock->ReleaseHeldLocks();
        checkout::releaseCommitFiles();
        lastSerial = serial;

        test::showSalesScreenForSelling();
        auto& hub = Forms::show<startup::Form14>();
        test::settle();
        till.dialogs().input(QString());
        click(hub.Image9);
        auto& w = Forms::get<reports::Form16>();
        tick(w.AllDates);
        const bool lines = frame == reports::Frame::SalesLines;
        tick(lines ? w.AllSalesItems : w.AllSummaryItems);
        tick(lines ? w.SalesFullReport : w.SummaryFullReport);
        answer({MsgResult::Ok}); // "All Dates"
        click(w.controls(frame).generate);
        return w;
    }
    int lastSerial = 0;
    Sent salesListing(reports::Frame frame, std::vector<MsgResult> more) {
        const QString item = u"Nails"_s + tag;
        reports::Form16& w = salesReports(frame, item);
        // The sales screen turned the assist messages on: "Print Report?" Yes.
        answer({MsgResult::Yes});
        answer(more);
        click(w.controls(frame).print);
        return {u"Brevant"_s,
                frame == reports::Frame::SalesLines ? item : QString::number(lastSerial)};
    }
    void party(const char* table, const char* numberField, const QString& no,
               const QString& surname, const QString& city = u"Hillcrest"_s) {
        file("Customer.mdb")
            ->exec(u"INSERT INTO %1 (%2, MrMrs, Surname, Company, Address1, City, Phone, "
                   "PriceGroup, Balance) VALUES (?, 'Mr', ?, 'Acme', '4 Elm Rd', ?, "
                   "'555 0101', 'Price B', -40)"_s.arg(QLatin1String(table),
                                                       QLatin1String(numberField)),
                   {no, surname, city});
    }
    // The run's own text is in the address, the one column of a register's
    // row wide enough to hold it whole: the name column cuts a long name
    // short of the company's.
    Sent customerRegister() {
        const QString town = u"Hillcrest"_s + tag;
        party("Table1", "CustNo", u"1"_s, u"Adams"_s, town);
        click(test::shownOverSalesScreen<registers::Form11>().Command4);
        return {u"Brevant"_s, town};
    }
    Sent supplierRegister() {
        const QString town = u"Hillcrest"_s + tag;
        party("Suppliers", "SupplierNo", u"S1"_s, u"Wong"_s, town);
        click(test::shownOverSalesScreen<registers::Form99>().Command4);
        return {u"Brevant"_s, town};
    }
    // The customer's transaction history, printed from receipting.
    Sent accountHistory() {
        party("Table1", "CustNo", u"1005"_s, u"Smith"_s);
        const QString details = u"Hose"_s + tag;
        file("Customer.mdb")
            ->exec(u"INSERT INTO InvoiceRecord (CustomerNo, Date, Invoice, Received, Balance, "
                   "Details, Layby) VALUES ('1005', '2026-12-16T10:30:00', -40, 0, -40, ?, 0)"_s,
                   {details});
        auto& f = test::shownOverSalesScreen<registers::Form11>();
        f.Command16_Click();
        click(f.Command17);
        return {u"Brevant"_s, details};
    }

    // Runs the print; `more` are the answers to the boxes after its own.
    Sent run(Print print, std::vector<MsgResult> more) {
        switch (print) {
        case Print::RollReceipt:
            return sale(true, more);
        case Print::PageReceipt:
            return sale(false, more);
        case Print::ReceiptPrintedAgain:
            return receiptPrintedAgain(more);
        case Print::Quotation:
            return quotation(more);
        case Print::DrawerByPrinter:
            answer(more);
            return drawer();
        case Print::StockReport:
            answer(more);
            return stockReport();
        case Print::Labels:
            answer(more);
            return labels();
        case Print::SalesLines:
            return salesListing(reports::Frame::SalesLines, more);
        case Print::SalesSummaries:
            return salesListing(reports::Frame::Summaries, more);
        case Print::CustomerRegister:
            answer(more);
            return customerRegister();
        case Print::SupplierRegister:
            answer(more);
            return supplierRegister();
        case Print::AccountHistory:
            answer(more);
            return accountHistory();
        }
        return {};
    }

private slots:
    void initTestCase() { BV_START_CUPS_OR_SKIP(cups); }
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        file("Constant.mdb")->exec(u"UPDATE Users SET Name1 = 'Ann'"_s);
        settings::resetSettings();
        systemPrinter =
            std::make_unique<platform::ScopedPrinter>(std::make_unique<platform::SystemPrinter>());
    }
    void cleanup() {
        till.dialogs().onShow = {};
        const size_t pending = till.dialogs().pending();
        QCOMPARE(till.finish(), 0);
        systemPrinter.reset();
        QLocale::setDefault(QLocale::c());
        // What a failed row left in the queue is no later row's.
        cups.run(u"cancel"_s, {u"-a"_s, kQueue});
        cups.run(u"cupsaccept"_s, {kQueue});
        cups.run(u"cupsenable"_s, {kQueue});
        QCOMPARE(pending, size_t(0));
    }

    void everyPrintTellsWhatTheSpoolerSaidAndReachesTheQueue_data() {
        QTest::addColumn<Print>("print");
        QTest::addColumn<bool>("stopped");
        const std::pair<const char*, Print> prints[] = {
            {"receipt on the roll", Print::RollReceipt},
            {"receipt on the page", Print::PageReceipt},
            {"receipt printed again", Print::ReceiptPrintedAgain},
            {"quotation", Print::Quotation},
            {"drawer kicked by the printer", Print::DrawerByPrinter},
            {"stock report", Print::StockReport},
            {"labels", Print::Labels},
            {"sales lines report", Print::SalesLines},
            {"sales summary report", Print::SalesSummaries},
            {"customer register report", Print::CustomerRegister},
            {"supplier register report", Print::SupplierRegister},
            {"customer's account history", Print::AccountHistory},
        };
        for (const auto& [name, print] : prints) {
            QTest::addRow("%s, queue stopped", name) << print << true;
            QTest::addRow("%s, queue running", name) << print << false;
        }
    }
    void everyPrintTellsWhatTheSpoolerSaidAndReachesTheQueue() {
        QFETCH(Print, print);
        QFETCH(bool, stopped);
        if (stopped) QVERIFY(cups.run(u"cupsdisable"_s, {kQueue}));
        const size_t before = till.dialogs().shown().size();
        // The spooler's notice is an OK box of its own, after the print's.
        const Sent sent =
            run(print, stopped ? std::vector<MsgResult>{MsgResult::Ok} : std::vector<MsgResult>{});
        QVERIFY(!sent.title.isEmpty());
        QStringList notices;
        const auto& shown = till.dialogs().shown();
        for (size_t i = before; i < shown.size(); ++i)
            if (shown[i].msg.title == QLatin1String(platform::kPrinterErrorTitle) &&
                shown[i].msg.text.contains(u"waits in its queue"_s))
                notices << shown[i].msg.text;
        if (!stopped) {
            QVERIFY2(notices.isEmpty(), qPrintable(notices.join(u'\n')));
            const QString pdf = cups.takePdf(sent.title, 60000, [&](const QString& text) {
                return sent.text.isEmpty() ? text.trimmed().isEmpty() : text.contains(sent.text);
            });
            QVERIFY2(!pdf.isEmpty(), "the job did not come out of the queue");
            return;
        }
        QCOMPARE(notices.size(), 1);
        const bool ofASale = print == Print::RollReceipt || print == Print::PageReceipt ||
                             print == Print::ReceiptPrintedAgain;
        // A quotation is recorded nowhere: its print is all there is of it.
        const QString lead = ofASale ? u"The sale is recorded. "_s
                             : print == Print::Quotation
                                 ? u"The quotation is not kept: this print is its only copy. "_s
                                 : QString();
        const QString told =
            lead + u"The printer \"%1\" is stopped. \"%2\" waits in its queue (job "_s.arg(
                       kQueue, sent.title);
        QVERIFY2(notices[0].startsWith(told), qPrintable(notices[0]));
        QVERIFY2(notices[0].contains(u"prints when the printer is put right and started again."_s),
                 qPrintable(notices[0]));
    }
};

BV_GUI_TEST_MAIN(EveryPrintCupsTest)
#include "every_print_cups_guitest.moc"
