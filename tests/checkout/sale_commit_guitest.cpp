// OK and Cancel of the charge summary as the operator presses them: the
// checks before the commit, the commit's records, what follows only a
// commit that succeeded (print, till figures, the transaction-complete
// window and its release of the locks), a commit that fails, and the cancel.
#include "app/start_ui.h"
#include "checkout/charge_summary_ui.h"
#include "checkout/discount_ui.h"
#include "checkout/till_balance_ui.h"
#include "checkout/trans_complete_ui.h"
#include "core/state.h"
#include "core/till_interlock.h"
#include "platform/dialogs.h"
#include "platform/password_hash.h"
#include "platform/recording_printer.h"
#include "platform/sound.h"
#include "sale_fixture.h"
#include "sales/sales_schedule_ui.h"
#include "settings/settings_store.h"
#include "startup/log_in_ui.h"
#include "support/box_keys_ui.h"
#include "support/gui_main_ui.h"
#include "support/pseudo_terminal.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/screen_surface_ui.h"
#include "ui/window_support_ui.h"
#include "window_input.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace bv;
using checkout::Form17;
using platform::MsgResult;
using ui::Forms;

// GUI tests of the charge summary's OK and Cancel. Each slot gets a fresh till, sale fixture and
// recording printer from init, and cleanup tears them down.
class SaleCommitTest : public QObject {
    Q_OBJECT
    test::WindowTill till;
    // Built on the till's folder in init and reset last in cleanup, after the printer.
    std::unique_ptr<test::SaleFixture> sale;
    // Points into the RecordingPrinter owned by scopedPrinter. It is valid from init until
    // scopedPrinter is reset in cleanup.
    platform::RecordingPrinter* printer = nullptr;
    std::unique_ptr<platform::ScopedPrinter> scopedPrinter;
    // Names of the sounds played, filled by the player that init installs.
    QStringList sounds;

    // Three pears on the till's sale 1001, handed to the charge summary.
    Form17& openSale(double quantity = 3) {
        // Stocks 10 pears, then posts the requested quantity. With the default 3, stock falls to
        // 7, as the cancel test checks.
        sale->addItem(QStringLiteral("Pear"), 10);
        sale->setRefNumber(1001);
        core::AppState& s = core::state();
        s.sale.CurrentRefNumber = 1001;
        s.sale.RefNumberAllocated = true;
        s.sale.SaleTypeCode = 1;
        s.session.CurrentUser = QStringLiteral("Ann");
        sale->postLines(1001, 1, QStringLiteral("Pear"), quantity);
        // Prices are 1.5 including tax and 1.3 excluding it per pear, so 3 pears give gross 4.50
        // and 3.90.
        const QString incl = data::formatMoney(1.5 * quantity);
        s.totals.RunningGrossIncl = 1.5 * quantity;
        s.totals.RunningGrossExcl = 1.3 * quantity;
        s.totals.SaleGrossInclTax = incl;
        s.totals.SaleGrossExclTax = data::formatMoney(1.3 * quantity);
        // The same flag is cleared before the quotation test shows the form a second time.
        core::flags().ChargeSummaryReady = false;
        Form17& cs = Forms::get<Form17>();
        cs.GrossInclTaxIn()->setText(incl);
        cs.GrossExclTaxIn()->setText(s.totals.SaleGrossExclTax);
        Forms::show(cs);
        QCoreApplication::processEvents();
        return cs;
    }
    static bool scheduleShows(const QString& text) {
        // Looks through every text the sales schedule's surface has drawn for any that contains
        // the given text.
        for (const auto& d : Forms::get<sales::Form56>().Surface->drawn())
            if (d.text.contains(text)) return true;
        return false;
    }
    // Cancel three ways on the real question, answered by its keys: the
    // click and the access key answered No keep the sale, F5 answered Yes
    // cancels it. Returns the three questions' texts.
    // A problem is added to the texts as "<...>".
    QStringList cancelByEveryWay(Form17& cs) {
        // Real message boxes are used so BoxKeys can answer them by key presses. The recorded
        // dialogs are restored further down.
        app::installProgramDialogs();
        test::BoxKeys boxes;
        QStringList problems;
        auto kept = [&](const char* way) {
            QCoreApplication::processEvents();
            // The sale is kept only if it is still pending and the summary still exists and is
            // visible.
            if (sale->pending() == 1 && Forms::exists<Form17>() && cs.designVisible()) return true;
            problems << QStringLiteral("<%1: No lost the sale>").arg(QLatin1String(way));
            return false;
        };
        // The order is: click answered No, then Alt+C answered No, then F5 answered Yes. Each step
        // runs only if the one before kept the sale.
        boxes.answer(Qt::Key_N);
        QTest::mouseClick(cs.Command6, Qt::LeftButton);
        if (kept("click")) {
            boxes.answer(Qt::Key_N);
            cs.activateWindow();
            (void)QTest::qWaitForWindowActive(&cs);
            QTest::keyClick(&cs, Qt::Key_C, Qt::AltModifier);
            if (kept("Alt+C")) {
                boxes.answer(Qt::Key_Y);
                QTest::keyClick(&cs, Qt::Key_F5);
                QCoreApplication::processEvents();
            }
        }
        platform::setDialogBackend(&till.dialogs());
        QStringList texts;
        // The cancel question contributes its text; any other box contributes its title, so a
        // stray box shows up in the result.
        for (const auto& s : boxes.seen())
            texts << (s.title == QLatin1String("Cancel Transaction?") ? s.text : s.title);
        if (boxes.unexpected() != 0) problems << QStringLiteral("<unexpected box>");
        return texts + problems;
    }

    // OK, answering the commit's "Continue?" with Yes.
    void pressOk(Form17& cs) {
        // The answer is queued before the click, so the commit's "Continue?" question takes it.
        till.dialogs().answer(MsgResult::Yes);
        QTest::mouseClick(cs.Command3, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        sale = std::make_unique<test::SaleFixture>(&till.folder());
        auto p = std::make_unique<platform::RecordingPrinter>(
            QStringList{QStringLiteral("Page"), QStringLiteral("Roll")});
        printer = p.get();
        scopedPrinter = std::make_unique<platform::ScopedPrinter>(std::move(p));
        sounds.clear();
        // Records each sound name instead of playing it.
        platform::setSoundPlayer([this](const QString& name, const QString&) { sounds << name; });
        settings::SettingsStore& s = settings::settings();
        s.setFlag(QStringLiteral("ItemsInclTax"), true);
        s.setFlag(QStringLiteral("Drawer"), false);
        s.setFlag(QStringLiteral("DefPrint"), true);
        // No cash drawer, and receipts go to the roll printer unless a test turns RollDefault off.
        s.setFlag(QStringLiteral("RollDefault"), true);
    }
    void cleanup() {
        // The till must finish with 0; then the sound player is cleared and the printer released
        // before the fixture.
        QCOMPARE(till.finish(), 0);
        platform::setSoundPlayer({});
        scopedPrinter.reset();
        sale.reset();
    }

    void okCommitsTheCashSaleAndReleasesTheLocks() {
        Form17& cs = openSale();
        test::typeInto(cs.CashTendered(), QStringLiteral("10"));
        // 10 tendered on 4.50 gives 5.50 change.
        QCOMPARE(cs.ChangeAmount()->text(), QStringLiteral("5.50"));
        till.dialogs().answer(MsgResult::Yes);
        QTest::mouseClick(cs.Command3, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Continue?"));
        // The commit's locks are free once it is done, before the complete
        // window's activation has run (or any key typed ahead has closed it).
        QCOMPARE(sale->locks().N1, 0);
        QCOMPARE(sale->locks().N2, 0);
        QCoreApplication::processEvents();

        // One summary and one line written, the pending sale cleared, and turnover raised by the
        // 4.50.
        QCOMPARE(sale->summaries(), 1);
        QCOMPARE(sale->saleLines(), 1);
        QCOMPARE(sale->pending(), 0);
        QCOMPARE(sale->turnover(), QStringLiteral("4.50"));
        QCOMPARE(Forms::get<checkout::Form18>().Turnover->text(), QStringLiteral("4.50"));
        QCOMPARE(sale->db("Sales.mdb")->scalar("SELECT Payments FROM Sales").toString(),
                 QStringLiteral("Cash: $ 10.00,  "));
        // The receipt went to the roll printer after the records.
        QCOMPARE(printer->sent.size(), size_t(1));
        QVERIFY(printer->last().roll);
        QVERIFY(printer->last().lines().join('\n').contains(QStringLiteral("Change given")));
        QVERIFY(scheduleShows(QStringLiteral("TOTAL CHARGE")));

        // The summary closes and SaleCommitted stays set until the complete window is closed with
        // Return.
        QVERIFY(!Forms::exists<Form17>());
        QVERIFY(core::flags().SaleCommitted);
        auto& done = Forms::get<checkout::TransComplete>();
        QVERIFY(done.designVisible());
        // Exactly one sound, the chime, is played for the completed sale.
        QCOMPARE(sounds, QStringList{QStringLiteral("chimes.wav")});
        QCOMPARE(done.windowTitle(), QStringLiteral("Serial No 1001 Completed"));
        QCOMPARE(sale->locks().N1, 0);
        QCOMPARE(sale->locks().N2, 0);
        QTest::keyClick(&done, Qt::Key_Return);
        QVERIFY(!Forms::exists<checkout::TransComplete>());
        // The schedule ends the sale: the log-in window is next.
        QVERIFY(!core::flags().SaleCommitted);
        QVERIFY(Forms::get<startup::Form7>().designVisible());
    }

    void aFailedCommitReturnsToTheSummaryAndTheSecondOkCommitsOnce() {
        // A serial drawer on a pseudo-terminal: it must open only for a
        // recorded sale.
        test::PseudoTerminal drawer;
        QVERIFY(drawer.ok());
        // The pseudo-terminal stands in as port 2, where the settings below point the serial
        // drawer.
        drawer.becomePort(2);
        settings::PageValues& pos = settings::settings().page(settings::Page::Pos);
        pos.set(QStringLiteral("Drawer"), true);
        pos.set(QStringLiteral("DCommPort"), QStringLiteral("2"));
        pos.set(QStringLiteral("DrawerASCII"), QStringLiteral("Chr"));
        pos.set(QStringLiteral("DOpening"), QStringLiteral("7"));
        QVERIFY(pos.write());
        Form17& cs = openSale();
        test::typeInto(cs.CashTendered(), QStringLiteral("5"));
        // A trigger that aborts every insert into Sales makes the commit fail with a "disk full"
        // message.
        sale->db("Sales.mdb")
            ->exec("CREATE TRIGGER fault BEFORE INSERT ON Sales BEGIN SELECT RAISE(ABORT, 'disk "
                   "full'); END");
        // Yes answers "Continue?" and Ok dismisses the failure message.
        till.dialogs().answer(MsgResult::Yes).answer(MsgResult::Ok);
        QTest::mouseClick(cs.Command3, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Sale Not Recorded"));
        QVERIFY(till.dialogs().shown().back().msg.text.contains(QStringLiteral("disk full")));
        QVERIFY(Forms::exists<Form17>() && cs.designVisible());
        // Cancel and Command12 are enabled again, so the operator can act on the summary.
        QVERIFY(cs.Command6->isEnabled() && cs.Command12->isEnabled());
        QCOMPARE(sale->pending(), 1);
        QCOMPARE(sale->saleLines(), 0);
        QCOMPARE(sale->locks().N1, 0);
        QCOMPARE(sale->locks().N2, 0);
        QVERIFY(printer->sent.empty());
        // The drawer received nothing, because it must open only for a recorded sale.
        QCOMPARE(drawer.takeSent(), QByteArray());
        QVERIFY(!scheduleShows(QStringLiteral("TOTAL CHARGE")));
        QVERIFY(!Forms::exists<checkout::TransComplete>());
        QCOMPARE(Forms::get<checkout::Form18>().Turnover->text(), QStringLiteral("0.00"));

        // With the trigger dropped, the second OK writes one summary, not two, and opens the
        // drawer once.
        sale->db("Sales.mdb")->exec("DROP TRIGGER fault");
        pressOk(cs);
        QCOMPARE(sale->summaries(), 1);
        QCOMPARE(sale->saleLines(), 1);
        QCOMPARE(printer->sent.size(), size_t(1));
        QCOMPARE(drawer.takeSent(), QByteArray("\x07"));
    }

    void theChecksOfOkStopBeforeAnythingIsWritten() {
        // A floor limit of 2 puts the 4.50 card amount over it.
        settings::settings().setText(QStringLiteral("FloorLimit"), QStringLiteral("2"));
        Form17& cs = openSale();
        // A card amount above the floor limit: flashed, asked, refused.
        test::typeInto(cs.Text24, QStringLiteral("4.50"));
        // No refuses the card: the card box returns to 0.00. The seams record three beeps and 3000
        // ms of sleep.
        till.dialogs().answer(MsgResult::No);
        QTest::mouseClick(cs.Command3, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Continue?"));
        QVERIFY(till.dialogs().shown().back().msg.text.startsWith(QStringLiteral("Credit Card")));
        QCOMPARE(cs.Text24->text(), QStringLiteral("0.00"));
        QCOMPARE(till.seams().beeps(), 3);
        QCOMPARE(till.seams().sleptMs(), 3000);

        // Not paid in full: "Incomplete Sale", nothing written.
        test::typeInto(cs.CashTendered(), QStringLiteral("1"));
        // 1 tendered on 4.50 is short: Yes to "Continue?", then Ok to "Incomplete Sale". Nothing
        // is written.
        till.dialogs().answer(MsgResult::Yes).answer(MsgResult::Ok);
        QTest::mouseClick(cs.Command3, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Incomplete Sale"));
        QVERIFY(cs.Command6->isEnabled());
        QCOMPARE(sale->pending(), 1);
        QCOMPARE(sale->summaries(), 0);

        // Details grown past their limit since their box was left (the
        // register's customer): refused at OK, before anything is written.
        core::state().sale.CustomerPrefix = QString(240, u'c');
        cs.model().rebuildPaymentDetails();
        test::typeInto(cs.CashTendered(), QStringLiteral("5"));
        till.dialogs().answer(MsgResult::Yes).answer(MsgResult::Ok);
        QTest::mouseClick(cs.Command3, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Too Many Characters"));
        QCOMPARE(sale->summaries(), 0);
        core::state().sale.CustomerPrefix.clear();
        cs.model().rebuildPaymentDetails();

        // A customer with a standard discount: offered before the commit.
        core::state().sale.CustomerStandardDiscount = QStringLiteral("5");
        test::typeInto(cs.CashTendered(), QStringLiteral("5"));
        till.dialogs().answer(MsgResult::Yes);
        QTest::mouseClick(cs.Command3, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Discount?"));
        QVERIFY(Forms::get<checkout::Form58>().designVisible());
        QCOMPARE(sale->summaries(), 0);
    }

    void enterInAMoneyBoxChecksItStrictlyBeforeAnythingIsWritten_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("tooLarge");
        // The first two rows are texts a lenient reading would accept. The third is a "1" followed
        // by 300 zeros, which is reported as too large.
        QTest::newRow("letters after") << QStringLiteral("20abc") << false;
        QTest::newRow("letter O") << QStringLiteral("2O") << false;
        QTest::newRow("past a double") << QStringLiteral("1") + QString(300, u'0') << true;
    }
    void enterInAMoneyBoxChecksItStrictlyBeforeAnythingIsWritten() {
        // Enter presses OK without leaving the box: the lenient reading of
        // the text must never be what is committed.
        QFETCH(QString, typed);
        QFETCH(bool, tooLarge);
        Form17& cs = openSale();
        test::typeInto(cs.CashTendered(), typed);
        if (tooLarge) till.dialogs().answer(MsgResult::Ok);
        // Enter in the box presses OK without the box losing focus, so the box's text is checked
        // at OK itself.
        QTest::keyClick(cs.CashTendered(), Qt::Key_Return);
        QCoreApplication::processEvents();
        if (tooLarge) {
            // Said, and kept to be edited.
            QCOMPARE(till.dialogs().shown().size(), size_t(1));
            QCOMPARE(till.dialogs().shown()[0].msg.title, QStringLiteral("Number Too Large"));
            QCOMPARE(till.seams().beeps(), 0);
            QCOMPARE(cs.CashTendered()->text(), typed);
        } else {
            // Rejected text gives one beep, no dialog, and the box reset to 0.00.
            QVERIFY2(till.dialogs().shown().empty(), "no question before the box is mended");
            QCOMPARE(till.seams().beeps(), 1);
            QCOMPARE(cs.CashTendered()->text(), QStringLiteral("0.00"));
        }
        // The window's own focus: a real X server on a busy machine may not
        // have made the window active yet.
        QCOMPARE(cs.focusWidget(), cs.CashTendered());
        QCOMPARE(sale->summaries(), 0);
        QCOMPARE(sale->pending(), 1);
        // Mended, Enter commits what the box now says.
        test::typeInto(cs.CashTendered(), QStringLiteral("20"));
        till.dialogs().answer(MsgResult::Yes);
        QTest::keyClick(cs.CashTendered(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(sale->summaries(), 1);
        QCOMPARE(sale->scalar("Sales.mdb", QStringLiteral("SELECT Recd FROM Sales")), 20.0);
    }

    void theDrawerIconClearsTheCalculatorsTarget() {
        Form17& cs = openSale();
        // CalculatorTarget must go back to 0 after the drawer icon is clicked.
        core::flags().CalculatorTarget = 22; // the cash box had the focus
        // The printer-driven drawer: an empty print job opens it.
        QTest::mouseClick(cs.Image2, Qt::LeftButton);
        QCOMPARE(core::flags().CalculatorTarget, 0);
        // The drawer icon sends one print job, as the existing comment above the click describes.
        QCOMPARE(printer->sent.size(), size_t(1));
    }

    void aWrongPasswordForTheDiscountIsRefusedInItsOwnWords() {
        settings::SettingsStore& store = settings::settings();
        // The admin password is stored hashed from "Secret". The lowercase "secret" typed at the
        // prompt must be refused, because the comparison is case-sensitive.
        store.setFlag(QStringLiteral("YN3"), true);
        store.setText(QStringLiteral("AdminPW"),
                      platform::hashPassword(QStringLiteral("Secret")).value_or(QString()));
        Form17& cs = openSale();
        till.dialogs().input(QStringLiteral("secret")).answer(MsgResult::Ok);
        QTest::mouseClick(cs.Command1, Qt::LeftButton);
        const auto& refusal = till.dialogs().shown().back().msg;
        QCOMPARE(refusal.title, QStringLiteral("Password Incorrect"));
        QCOMPARE(refusal.text, QStringLiteral("Incorrect Admin Password entered - no access "
                                              "allowed. Remember passwords are case-sensitive."));
        QVERIFY(!Forms::exists<checkout::Form58>() ||
                !Forms::get<checkout::Form58>().designVisible());
    }

    void eftposWithTheFacilityOffIsRefused() {
        settings::settings().setFlag(QStringLiteral("EFTPOS"), false);
        Form17& cs = openSale();
        // An EFTPOS amount turns OK into "&Next". With the facility off, pressing it shows "EFTPOS
        // Disabled", puts back "&OK" and zeroes the EFTPOS box.
        cs.model().setText(checkout::Box::EftposTendered, QStringLiteral("4.50"));
        cs.sync();
        QCOMPARE(cs.Command3->text(), QStringLiteral("&Next"));
        till.dialogs().answer(MsgResult::Ok);
        QTest::mouseClick(cs.Command3, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("EFTPOS Disabled"));
        QCOMPARE(cs.Command3->text(), QStringLiteral("&OK"));
        QCOMPARE(cs.Text25->text(), QStringLiteral("0.00"));
        QCOMPARE(sale->summaries(), 0);
    }

    void aQuotationIsPrintedAndRecordsNothing() {
        settings::settings().setText(QStringLiteral("T4"), QStringLiteral("2"));
        // T4 asks for two copies, and sale type 4 makes the sale a quotation. The type is set
        // again after openSale because openSale sets it to 1.
        core::state().sale.SaleTypeCode = 4;
        auto customer = sale->addCustomer(QStringLiteral("C7"), 0);
        core::state().sale.Customer = customer;
        core::state().sale.CustomerSelected = true;
        Form17& cs = openSale();
        core::state().sale.SaleTypeCode = 4;
        core::flags().ChargeSummaryReady = false;
        // The form is shown again with the ready flag cleared, so it picks up type 4 and shows
        // "Job Costing".
        Forms::show(cs);
        QCoreApplication::processEvents();
        QCOMPARE(cs.Combo1->currentText(), QStringLiteral("Job Costing"));
        pressOk(cs);
        // A quotation writes nothing: no pending sale, summaries, lines or account entries. The
        // customer is deselected, and two page copies print.
        QCOMPARE(sale->pending(), 0);
        QCOMPARE(sale->summaries(), 0);
        QCOMPARE(sale->saleLines(), 0);
        QCOMPARE(sale->entries(), 0);
        QVERIFY(!core::state().sale.CustomerSelected);
        QCOMPARE(printer->sent.size(), size_t(2)); // two copies on the page printer
        QVERIFY(!printer->last().roll);
        QCOMPARE(Forms::get<sales::Form56>().windowTitle(),
                 QStringLiteral("Job Costing Only (Stock Control Off)"));
    }

    void aPagePrintMakesAtLeastOneCopy_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("copies");
        // "<fresh>" leaves T4 as the fresh folder has it. The other rows set T4 first; an empty or
        // 0 count still prints one copy.
        QTest::newRow("the fresh folder's own count") << QStringLiteral("<fresh>") << 1;
        QTest::newRow("empty") << QString() << 1;
        QTest::newRow("zero") << QStringLiteral("0") << 1;
        QTest::newRow("three") << QStringLiteral("3") << 3;
    }

    // With prints allowed, a cash sale on the page printer prints the count
    // of copies, and never nothing: an empty or 0 count makes one.
    void aPagePrintMakesAtLeastOneCopy() {
        QFETCH(QString, count);
        QFETCH(int, copies);
        // RollDefault off sends the receipt to the page printer.
        settings::settings().setFlag(QStringLiteral("RollDefault"), false);
        if (count != QLatin1String("<fresh>"))
            settings::settings().setText(QStringLiteral("T4"), count);
        Form17& cs = openSale();
        test::typeInto(cs.CashTendered(), QStringLiteral("10"));
        pressOk(cs);
        QCOMPARE(sale->summaries(), 1);
        QCOMPARE(int(printer->sent.size()), copies);
        for (const auto& job : printer->sent) {
            QVERIFY(!job.roll);
            QVERIFY(job.lines().join('\n').contains(QStringLiteral("CASH SALE")));
        }
        // Return closes the transaction-complete window, which ends the sale.
        QTest::keyClick(&Forms::get<checkout::TransComplete>(), Qt::Key_Return);
    }

    // An EFTPOS payment that went through, on the fresh folder's EFTPOS
    // settings (on, port 1): Cancel's question names it and asks for its
    // reversal at the terminal; No keeps the sale, by the click and by the
    // access key; Yes cancels it as before.
    void cancelAfterAnApprovedEftposPaymentNamesIt() {
        test::PseudoTerminal terminal;
        QVERIFY(terminal.ok());
        // The terminal stands in as port 1, the fresh folder's EFTPOS port.
        terminal.becomePort(1);
        Form17& cs = openSale();
        test::typeInto(cs.Text25, QStringLiteral("4.50"));
        QCOMPARE(cs.Command3->text(), QStringLiteral("&Next"));
        // The first Yes answers the prompt before sending; the second confirms "EFT Successful?".
        // The terminal receives the amount "4.50".
        till.dialogs().answer(MsgResult::Yes).answer(MsgResult::Yes);
        QTest::mouseClick(cs.Command3, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("EFT Successful?"));
        QCOMPARE(terminal.takeSent(), QByteArray("4.50"));
        QVERIFY(cs.Command6->isEnabled());

        const QStringList asked = cancelByEveryWay(cs);
        QCOMPARE(asked.size(), 3);
        const QString warning = QStringLiteral(
            "An EFTPOS payment of $4.50 was confirmed as successful for this sale. Reverse it on "
            "the EFTPOS terminal before you cancel the sale: cancelling does not refund the "
            "customer.");
        for (const QString& text : asked) {
            QVERIFY2(text.startsWith(warning), qPrintable(text));
            QVERIFY2(text.endsWith(QStringLiteral("Are you sure you wish to cancel? Press NO to "
                                                  "resume processing.")),
                     qPrintable(text));
        }
        // After the Yes cancel, the sale is gone and the three pears are back (stock 10). The ref
        // number lock is at 1000, one below this sale's 1001.
        QCOMPARE(sale->pending(), 0);
        QCOMPARE(sale->stockCount(QStringLiteral("Pear")), 10);
        QCOMPARE(sale->locks().RefNumber, 1000);
        QVERIFY(!Forms::exists<Form17>());
        QVERIFY(Forms::get<startup::Form7>().designVisible());
    }

    // A card payment over the fresh folder's floor limit (0.00), let
    // through at "Continue?", then the commit declined, twice, by the click
    // and by the access key: Cancel names the card payment, once. A sale
    // with no payment confirmed keeps the plain question.
    void cancelAfterACardPaymentLetThroughNamesIt() {
        Form17& cs = openSale();
        test::typeInto(cs.Text24, QStringLiteral("4.50"));
        // Each OK takes two answers: Yes lets the card through the floor-limit question, and No
        // declines the commit. Doing this twice, by click and by Alt+O, gives four boxes, with the
        // floor warnings at 0 and 2.
        till.dialogs().answer(MsgResult::Yes).answer(MsgResult::No);
        QTest::mouseClick(cs.Command3, Qt::LeftButton);
        till.dialogs().answer(MsgResult::Yes).answer(MsgResult::No);
        cs.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&cs));
        QTest::keyClick(&cs, Qt::Key_O, Qt::AltModifier);
        QCOMPARE(till.dialogs().shown().size(), size_t(4));
        for (size_t k : {0, 2})
            QVERIFY(till.dialogs().shown()[k].msg.text.startsWith(
                QStringLiteral("Credit Card floor limit exceeded!")));
        QCOMPARE(sale->summaries(), 0);
        const QStringList asked = cancelByEveryWay(cs);
        QCOMPARE(asked.size(), 3);
        const QString named = QStringLiteral(
            "A credit card payment of $4.50 was confirmed for this sale. Reverse it on the card "
            "terminal before you cancel the sale");
        for (const QString& text : asked) {
            QVERIFY2(text.startsWith(named), qPrintable(text));
            // Two confirmations of the same card payment must still be named once in each
            // question.
            QVERIFY2(text.count(QStringLiteral("A credit card payment")) == 1, qPrintable(text));
        }
        QCOMPARE(sale->pending(), 0);

        // A second sale paid only in cash gets the plain cancel question on all three ways.
        Form17& plain = openSale(1);
        test::typeInto(plain.CashTendered(), QStringLiteral("1.50"));
        const QStringList plainAsked = cancelByEveryWay(plain);
        QCOMPARE(plainAsked.size(), 3);
        for (const QString& text : plainAsked)
            QCOMPARE(text, QStringLiteral("This command cancels ALL items selected in this "
                                          "transaction and resets Brevant. Are you sure you wish "
                                          "to cancel? Press NO to resume processing."));
    }

    void cancelPutsEverythingBackAndTheCustomerIsNotChargedNext() {
        auto customer = sale->addCustomer(QStringLiteral("C7"), 0);
        core::state().sale.Customer = customer;
        core::state().sale.CustomerSelected = true;
        Form17& cs = openSale();
        // Posting 3 pears took stock from 10 to 7; the cancel must give them back.
        QCOMPARE(sale->stockCount(QStringLiteral("Pear")), 7);
        till.dialogs().answer(MsgResult::No);
        QTest::keyClick(&cs, Qt::Key_F5);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Cancel Transaction?"));
        QCOMPARE(sale->pending(), 1);

        till.dialogs().answer(MsgResult::Yes);
        // Yes on F5 cancels: stock back to 10, the ref number lock back at 1000, and the N1 lock
        // free.
        QTest::keyClick(&cs, Qt::Key_F5);
        QCOMPARE(sale->stockCount(QStringLiteral("Pear")), 10);
        QCOMPARE(sale->pending(), 0);
        QCOMPARE(sale->locks().RefNumber, 1000);
        QCOMPARE(sale->locks().N1, 0);
        QVERIFY(!Forms::exists<Form17>());
        QVERIFY(Forms::get<startup::Form7>().designVisible());
        QVERIFY(!core::state().sale.CustomerSelected);

        // The next sale, a charge with no customer chosen: no account entry.
        settings::settings().setText(QStringLiteral("T4"), QStringLiteral("1"));
        Form17& next = openSale(1);
        // The charge type is chosen by the combo and by the model. sync() then brings the form in
        // line with the model.
        next.Combo1->setCurrentIndex(1);
        next.model().setText(checkout::Box::SaleType, checkout::kChargeSale);
        next.model().typeChoice();
        next.sync();
        next.SaleDetailsEntry()->setText(QStringLiteral("card 4111111111111111"));
        pressOk(next);
        QCOMPARE(sale->summaries(), 1);
        // With no customer selected, the charge sale writes a summary but no account entry, and
        // customer C7's balance stays 0.
        QCOMPARE(sale->entries(), 0);
        // Only the card number's last four digits are stored or printed.
        QCOMPARE(printer->sent.size(), size_t(1));
        QCOMPARE(sale->db("Sales.mdb")->scalar("SELECT Payments FROM Sales").toString(),
                 QStringLiteral("card ************1111"));
        QVERIFY(!printer->last().lines().join(' ').contains(QStringLiteral("4111111111111111")));
        QVERIFY(printer->last().lines().join(' ').contains(QStringLiteral("************1111")));
        QCOMPARE(sale->balance(QStringLiteral("C7")), 0.0);
    }
};

BV_GUI_TEST_MAIN(SaleCommitTest)
#include "sale_commit_guitest.moc"
