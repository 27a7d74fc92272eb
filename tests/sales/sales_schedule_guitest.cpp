// The sales schedule and the running totals as the operator meets them: the
// header and the serial number when the schedule comes up, the running
// totals once per stay, auto-return, the way back to stock and on to the
// charge summary, and the end of a committed sale.
#include "checkout/charge_summary_ui.h"
#include "core/flags.h"
#include "core/state.h"
#include "data/data_files.h"
#include "data/interlock.h"
#include "platform/dialogs.h"
#include "platform/help_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/running_totals_ui.h"
#include "sales/sales_schedule_ui.h"
#include "sales/sales_screen_ui.h"
#include "settings/settings_store.h"
#include "startup/log_in_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/screen_surface_ui.h"
#include "ui/window_support_ui.h"

#include "screen_fixture.h"
#include "stock_fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace bv;
using sales::Form1;
using sales::Form22;
using sales::Form55;
using sales::Form56;
using ui::Forms;

class SalesScheduleTest : public QObject {
    Q_OBJECT
    test::WindowTill till;
    std::shared_ptr<platform::Database> stock;

    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    qint64 counter() {
        return data::readGlobalLocks(*data::openLocalFile(QStringLiteral("Prefs.mdb"))).RefNumber;
    }
    Form1& startScreen() {
        Form1& f = test::showSalesScreenForSelling();
        // The till balance took the tax name from the settings.
        core::state().settings.TaxName = QStringLiteral("GST");
        return f;
    }
    // One line of 3 x 2.24 through the price computer.
    void sellOne(const QString& code = QStringLiteral("A1")) {
        core::ItemSelection& sel = core::state().item;
        sel.CurrentItem = QStringLiteral("Apple");
        sel.CurrentItemCode = code;
        sel.CurrentPriceExcl = 1.99;
        sel.CurrentPriceIncl = 2.24;
        sel.CurrentUnit = QStringLiteral("each");
        Form55& pc = Forms::show<Form55>();
        settle();
        pc.Text1->setText(QStringLiteral("3"));
        QTest::keyClick(pc.Text1, Qt::Key_Return);
        settle();
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        stock = data::openLocalFile(QStringLiteral("Stock.mdb"));
        test::addStockItem(*stock, {{"Item", "Apple"}, {"StockCount", 10}});
        core::state().session.CurrentUser = QStringLiteral("Kim");
        core::state().settings.TaxName = QStringLiteral("GST");
        test::storeSetting(QStringLiteral("StockCon1"), 1);
    }
    void cleanup() {
        const int unexpected = till.finish();
        stock.reset();
        QCOMPARE(unexpected, 0);
    }

    void showingTheScheduleTakesTheSerialNumberOncePerLogIn() {
        Form1& f = startScreen();
        QCOMPARE(counter(), 1000);
        // F11: auto-return off, and the schedule before any line.
        till.dialogs().answer(platform::MsgResult::Ok);
        QTest::keyClick(&f, Qt::Key_F11);
        settle();
        auto& schedule = Forms::get<Form56>();
        QVERIFY(schedule.designVisible() && schedule.isEnabled());
        QCOMPARE(counter(), 1001);
        QCOMPARE(core::state().sale.CurrentRefNumber, 1001);
        QCOMPARE(core::state().sale.PrevRefNumber, 1000);

        const auto& drawn = schedule.Surface->drawn();
        QVERIFY(drawn.size() >= 4);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d, \\d\\d [A-Z][a-z]{2} \\d\\d$"))
                    .match(drawn[0].text)
                    .hasMatch());
        QCOMPARE(drawn[0].text, core::state().sale.PrintTimestamp);
        QCOMPARE(drawn[1].text, QStringLiteral("Sold by: Kim"));
        QCOMPARE(drawn[2].text, QStringLiteral("Barcode No"));
        QCOMPARE(drawn[2].font.name, QStringLiteral("Arial Narrow"));
        QCOMPARE(drawn.back().text, QString(162, QLatin1Char('_')));
        // Money titles end at their column, measured on the screen.
        const double x9 = settings::settings().columns().x(9);
        bool found = false;
        for (const auto& d : drawn)
            if (d.text == QStringLiteral("Incl GST $")) {
                schedule.Surface->Font = d.font;
                QVERIFY(std::abs(d.x + schedule.Surface->TextWidth(d.text) - x9) < 1e-6);
                found = true;
            }
        QVERIFY(found);

        // Later showings and lines until the next log-in take nothing more.
        Forms::hide(schedule);
        till.dialogs().answer(platform::MsgResult::Ok);
        QTest::keyClick(&f, Qt::Key_F11);
        settle();
        sellOne();
        QCOMPARE(counter(), 1001);
        core::state().sale.RefNumberAllocated = false;
        Forms::show(schedule);
        settle();
        QCOMPARE(counter(), 1002);
    }

    // A 13-digit barcode as the item's code stands whole on the schedule at
    // a fresh folder's layout, apart from the item's name after it.
    void aThirteenDigitCodeStandsApartFromTheItemsName() {
        startScreen();
        const QString code = QStringLiteral("9300000000017");
        sellOne(code);
        auto& schedule = Forms::get<Form56>();
        const auto& drawn = schedule.Surface->drawn();
        size_t i = 0;
        while (i + 1 < drawn.size() && drawn[i].text != code)
            ++i;
        QVERIFY(i + 1 < drawn.size());
        QCOMPARE(drawn[i + 1].text, QStringLiteral("Apple"));
        schedule.Surface->Font = drawn[i].font;
        QVERIFY2(drawn[i].x + schedule.Surface->TextWidth(code) < drawn[i + 1].x,
                 qPrintable(QString::number(drawn[i + 1].x - drawn[i].x)));
    }

    void theRunningTotalsComeUpOncePerStayAndEnterGoesBackToStock() {
        test::storeSetting(QStringLiteral("ComboSelect"), 1);
        Form1& f = startScreen();
        sellOne();
        auto& schedule = Forms::get<Form56>();
        QVERIFY(schedule.designVisible());
        QVERIFY(Forms::exists<Form22>());
        auto& totals = Forms::get<Form22>();
        QVERIFY(totals.designVisible());
        QCOMPARE(totals.Text1->text(), QStringLiteral("5.97"));
        QCOMPARE(totals.Text2->text(), QStringLiteral("6.72"));
        QVERIFY(core::flags().RunningTotalsShown);
        // Once per stay: another activation does not bring it up again.
        Forms::hide(totals);
        Forms::show(schedule);
        settle();
        QVERIFY(!totals.designVisible());
        Forms::show(totals);
        settle();

        QTest::keyClick(totals.Text1, Qt::Key_Return);
        settle();
        QVERIFY(!Forms::exists<Form22>());
        QVERIFY(f.designVisible());
        QVERIFY(!schedule.isEnabled());
        QVERIFY(!ui::designVisible(schedule.Command1));
        QVERIFY(!core::flags().RunningTotalsShown);
    }

    // With auto-return off, the running totals come up after a line when
    // "Combo" is ticked or reader mode is off, whichever tool turned it off.
    void whenTheRunningTotalsComeUpWithoutCombo_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("shown");
        QTest::newRow("reader on, Combo unticked") << "" << false;
        QTest::newRow("Combo ticked") << "combo" << true;
        QTest::newRow("the Scanner tool") << "scanner" << true;
        QTest::newRow("the Help tool") << "help" << true;
        QTest::newRow("the Maintenance tool") << "maintenance" << true;
    }
    void whenTheRunningTotalsComeUpWithoutCombo() {
        QFETCH(QString, way);
        QFETCH(bool, shown);
        test::storeSetting(QStringLiteral("Barcoder"), 1);
        if (way == QLatin1String("combo")) test::storeSetting(QStringLiteral("ComboSelect"), 1);
        Form1& f = startScreen();
        QVERIFY(!ui::designVisible(f.ScannerOffIcon()));
        core::state().settings.AssistMessages = false;
        if (way == QLatin1String("scanner")) QTest::mouseClick(f.Image9, Qt::LeftButton);
        if (way == QLatin1String("help")) {
            QFile help(till.folder().file(QStringLiteral("Bvhelp.hlp")));
            QVERIFY(help.open(QIODevice::WriteOnly));
            help.close();
            const auto old = platform::setHelpOpener([](const QString&) { return true; });
            QTest::mouseClick(f.Image8, Qt::LeftButton);
            platform::setHelpOpener(old);
        }
        if (way == QLatin1String("maintenance")) {
            QTest::mouseClick(f.Image6, Qt::LeftButton);
            settle();
            QVERIFY(Forms::get<startup::Form14>().designVisible());
            // Back to selling, as the log-in leaves the screen.
            Forms::unload<startup::Form14>();
            f.setEnabled(true);
        }
        settle();
        sellOne();
        QVERIFY(Forms::get<Form56>().designVisible());
        QCOMPARE(Forms::exists<Form22>() && Forms::get<Form22>().designVisible(), shown);
        QCOMPARE(core::flags().RunningTotalsShown, shown);
    }

    void withAutoReturnEachLineGoesStraightBackToTheSalesScreen() {
        test::storeSetting(QStringLiteral("ComboSelect"), 1);
        test::storeSetting(QStringLiteral("AutoReturn"), 1);
        Form1& f = startScreen();
        sellOne();
        auto& schedule = Forms::get<Form56>();
        QVERIFY(!schedule.designVisible());
        QVERIFY(f.designVisible() && f.isEnabled());
        QVERIFY(!Forms::exists<Form22>());
        QVERIFY(!core::flags().RunningTotalsShown);
    }

    void stockAfterTheChargeSummaryIsSetUpAndAfterTransactionCompleteOnlyBeep() {
        Form1& f = startScreen();
        till.dialogs().answer(platform::MsgResult::Ok);
        QTest::keyClick(&f, Qt::Key_F11);
        settle();
        auto& schedule = Forms::get<Form56>();
        core::flags().ChargeSummaryReady = true;
        QTest::mouseClick(schedule.Command1, Qt::LeftButton);
        QCOMPARE(till.seams().beeps(), 1);
        QVERIFY(schedule.designVisible());

        core::flags().ChargeSummaryReady = false;
        core::flags().TransactionDone = true;
        core::flags().RunningTotalsShown = false;
        test::storeSetting(QStringLiteral("ComboSelect"), 1);
        Forms::show(schedule);
        settle();
        QCOMPARE(till.seams().beeps(), 2);
        QVERIFY(!core::flags().TransactionDone);
        QVERIFY(!core::flags().RunningTotalsShown);
    }

    void doneFromTheScheduleAndFromTheRunningTotals() {
        test::storeSetting(QStringLiteral("ComboSelect"), 1);
        Form1& f = startScreen();
        sellOne();
        auto& schedule = Forms::get<Form56>();
        // A number that could not be had so far is taken at Done.
        QCOMPARE(counter(), 1001);
        core::state().sale.RefNumberAllocated = false;
        QTest::keyClick(schedule.Command1, Qt::Key_F12);
        settle();
        QCOMPARE(counter(), 1002);
        QVERIFY(core::state().sale.RefNumberAllocated);
        auto& cs = Forms::get<checkout::Form17>();
        QVERIFY(cs.designVisible());
        QCOMPARE(cs.GrossInclTaxIn()->text(), QStringLiteral("6.72"));
        QVERIFY(!f.designVisible());
        QVERIFY(core::state().reader.ReaderBlocked);
        QVERIFY(core::flags().NumLockRequest);

        // After the charge summary's Back, "&Done?" goes back to stock.
        Forms::hide(cs);
        core::flags().CheckoutBackPending = true;
        auto& totals = Forms::get<Form22>();
        Forms::show(totals);
        settle();
        QTest::keyClick(totals.Text1, Qt::Key_F12);
        settle();
        QVERIFY(!core::flags().CheckoutBackPending);
        QVERIFY(!cs.designVisible());
        QVERIFY(f.designVisible());
        QVERIFY(!Forms::exists<Form22>());
    }

    void afterACommitTheWayBackToStockEndsTheSale() {
        Form1& f = startScreen();
        till.dialogs().answer(platform::MsgResult::Ok);
        QTest::keyClick(&f, Qt::Key_F11);
        settle();
        core::flags().SaleCommitted = true;
        QTest::keyClick(Forms::get<Form56>().Command1, Qt::Key_F11);
        settle();
        QVERIFY(!core::flags().SaleCommitted);
        QVERIFY(!Forms::exists<Form56>());
        QVERIFY(Forms::exists<startup::Form7>() && Forms::get<startup::Form7>().designVisible());
        // The next sale gets a new schedule with its own header.
        QVERIFY(Forms::get<Form56>().Surface->drawn().size() >= 4);
    }
};

BV_GUI_TEST_MAIN(SalesScheduleTest)
#include "sales_schedule_guitest.moc"
