// The price computer driven as the operator drives it: an item from the grid,
// the keypad, Enter and the credit key, what lands in Temporary and the stock
// file, the schedule's line, the slots, the alarms, Auto mode and the tools.
#include "core/flags.h"
#include "core/state.h"
#include "data/data_files.h"
#include "data/interlock.h"
#include "platform/dialogs.h"
#include "platform/password_hash.h"
#include "registers/customer_register_ui.h"
#include "sales/calculator_ui.h"
#include "sales/group_titles_ui.h"
#include "sales/non_inventory_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/sales_schedule_ui.h"
#include "sales/sales_screen_ui.h"
#include "settings/settings_store.h"
#include "startup/settings_window_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/screen_surface_ui.h"
#include "ui/window_support_ui.h"

#include "screen_fixture.h"
#include "stock_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace bv;
using platform::MsgResult;
using sales::Form1;
using sales::Form55;
using ui::Forms;

// Qt Test runs each private slot as a test, with init before it and cleanup after it. The till
// member supplies a fresh folder, scripted dialog answers and seam counters for each slot.
class PriceComputerTest : public QObject {
    Q_OBJECT
    test::WindowTill till;
    std::shared_ptr<platform::Database> stock;

    // Events are processed three times so that events posted while handling earlier ones, such as
    // a form shown from a slot, are also delivered before the test checks.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Apple is item code A1, excl 1.99, incl 2.24, cost 1.2, in group Fruit. The default count is
    // 10 and the default alarm level is 0, meaning no low-stock warning.
    void addApple(double count = 10, double alarm = 0) {
        test::addStockItem(*stock, {{"Item", "Apple"},
                                    {"Group", "Fruit"},
                                    {"BarcodeNo", "A1"},
                                    {"Unit", "each"},
                                    {"Cost", 1.2},
                                    {"StockCount", count},
                                    {"LowStockAlarm", alarm},
                                    {"PriceExclTax", 1.99},
                                    {"SPITA", 2.24}});
    }
    Form1& startScreen() {
        // Group title 1 is set to Fruit so that Apple appears on the sales screen's item grid.
        test::storeGroupTitle(1, QStringLiteral("Fruit"));
        return test::showSalesScreenForSelling();
    }
    // An item source's hand-over.
    Form55& publish(const QString& item, double excl = 1.99, double incl = 2.24, double count = 10,
                    double alarm = 0) {
        // This fills the shared item selection the way an item source would, then shows the price
        // computer directly. It bypasses the grid and the stock file, so the count and alarm
        // passed in need not match the stored row.
        core::ItemSelection& sel = core::state().item;
        sel.CurrentItem = item;
        sel.CurrentItemCode = QStringLiteral("A1");
        sel.CurrentPriceExcl = excl;
        sel.CurrentPriceIncl = incl;
        sel.CurrentUnit = QStringLiteral("each");
        sel.CurrentCost = 1.2;
        sel.CurrentStockCount = count;
        sel.CurrentLowStockAlarm = alarm;
        Form55& pc = Forms::show<Form55>();
        settle();
        return pc;
    }
    double count(const QString& item = QStringLiteral("Apple")) {
        return stock->scalar(QStringLiteral("SELECT StockCount FROM Table1 WHERE Item = ?"), {item})
            .toDouble();
    }
    // Tests index the columns as 0 Description, 1 Quantity, 2 Total, 3 RefNumber and 4 StockTaken,
    // in ID order, so back() is the newest line.
    std::vector<platform::Row> lines() {
        return data::openLocalFile(QStringLiteral("SalesTmp.mdb"))
            ->query(QStringLiteral("SELECT Description, Quantity, Total, RefNumber, StockTaken "
                                   "FROM Temporary ORDER BY ID"));
    }
    data::GlobalLocks locks() {
        return data::readGlobalLocks(*data::openLocalFile(QStringLiteral("Prefs.mdb")));
    }
    QStringList shownTitles() const {
        QStringList out;
        // The const_cast is needed because dialogs() is called on a const till from a const
        // helper.
        for (const auto& s : const_cast<test::WindowTill&>(till).dialogs().shown())
            out << s.msg.title;
        return out;
    }
    // "<< Stock [Enter]" on the schedule a line brought up: the sales screen
    // is back, and its activation ends the line.
    void backToStock() {
        auto& schedule = Forms::get<sales::Form56>();
        QVERIFY(schedule.designVisible() && schedule.isEnabled());
        // Command1 has focus handling of its own, so a Return key press is sent to it rather than
        // a click.
        QTest::keyClick(schedule.Command1, Qt::Key_Return);
        settle();
        QVERIFY(!schedule.designVisible());
        QCOMPARE(Forms::active(), &Forms::get<Form1>());
    }
    static QStringList scheduleTexts() {
        QStringList out;
        for (const auto& d : Forms::get<sales::Form56>().Surface->drawn())
            out << d.text;
        return out;
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        stock = data::openLocalFile(QStringLiteral("Stock.mdb"));
        // Every slot starts with price group Price A, user Kim and stock control on. StockCon1 at
        // 0 is the case in which the price computer shows "Disabled".
        core::state().CurrentPriceGroup = QStringLiteral("Price A");
        core::state().session.CurrentUser = QStringLiteral("Kim");
        test::storeSetting(QStringLiteral("StockCon1"), 1);
    }
    void cleanup() {
        const int unexpected = till.finish();
        // The database is released before the comparison. A failing QCOMPARE returns from the
        // slot, and releasing first keeps the connection from outliving the test.
        stock.reset();
        QCOMPARE(unexpected, 0);
    }

    void anAcceptedLineIsStoredTakesItsStockAndIsDrawnOnTheSchedule() {
        addApple();
        // Reader and grid together: the grid is reloaded after the line.
        test::storeSetting(QStringLiteral("ComboSelect"), 1);
        Form1& f = startScreen();
        // Clicking item 1 opens the price computer, disables the sales screen, and claims slot T1
        // in the shared record for Apple.
        QTest::mouseClick(f.itemButton(1), Qt::LeftButton);
        settle();
        Form55& pc = Forms::get<Form55>();
        QVERIFY(pc.designVisible());
        QVERIFY(!f.isEnabled());
        QCOMPARE(pc.Text3->text(), QStringLiteral("Apple"));
        QCOMPARE(pc.Text4->text(), QStringLiteral("1.99"));
        QCOMPARE(pc.Text6->text(), QStringLiteral("2.24"));
        QCOMPARE(pc.Text21->text(), QStringLiteral("10"));
        QCOMPARE(locks().T1, QStringLiteral("Apple"));
        QVERIFY(core::flags().PriceComputerReady);

        // The first key replaces the quantity, the next ones append.
        QTest::mouseClick(pc.Keypad[4], Qt::LeftButton);
        QCOMPARE(pc.Text1->text(), QStringLiteral("5"));
        QTest::mouseClick(pc.Keypad[9], Qt::LeftButton);
        QCOMPARE(pc.Text1->text(), QStringLiteral("50"));
        QTest::mouseClick(pc.ClearButton, Qt::LeftButton);
        QTest::keyClicks(pc.Text1, QStringLiteral("3"));
        QCOMPARE(pc.Text19->text(), QStringLiteral("5.97"));
        QCOMPARE(pc.Text2->text(), QStringLiteral("6.72"));

        QTest::keyClick(pc.Text1, Qt::Key_Return);
        settle();
        const auto stored = lines();
        QCOMPARE(stored.size(), size_t(1));
        QCOMPARE(stored[0][1].toDouble(), 3.0);
        QCOMPARE(stored[0][2].toDouble(), 6.72);
        // The first accepted line took the sale's serial number.
        QCOMPARE(stored[0][3].toInt(), 1001);
        QCOMPARE(stored[0][4].toInt(), 1);
        QCOMPARE(count(), 7.0);
        QCOMPARE(locks().N1, 0);
        QCOMPARE(core::state().totals.SaleGrossExclTax, QStringLiteral("5.97"));
        QCOMPARE(pc.SaleGrossInclTax()->text(), QStringLiteral("6.72"));
        QCOMPARE(pc.SaleGrossExclTax()->text(), QStringLiteral("5.97"));
        // ItemLockRelease stays set until the sales screen is next activated. Slot T1 is still
        // "Apple" here and is freed only at the show below.
        QVERIFY(core::flags().ItemLockRelease);
        QVERIFY(!pc.designVisible());
        QCOMPARE(pc.Text1->text(), QStringLiteral("1"));
        QVERIFY(!pc.CustomerButton->isEnabled());
        QVERIFY(f.isEnabled());
        // The grid was reloaded with the new count.
        QCOMPARE(f.itemButton(1)->toolTip(), QStringLiteral("$ 2.24 each - Stock: 7"));

        auto& schedule = Forms::get<sales::Form56>();
        QVERIFY(schedule.designVisible() && schedule.isEnabled());
        QVERIFY(ui::designVisible(schedule.Command1) && ui::designVisible(schedule.Command83));
        const QStringList drawn = scheduleTexts();
        QVERIFY(drawn.contains(QStringLiteral("Sold by: Kim")));
        // The last nine texts drawn are one schedule row: code, item, quantity 3, excl 1.99, unit
        // tax 2.24 − 1.99 = 0.25, unit, total excl 5.97, tax 0.75 and total incl 6.72.
        QCOMPARE(drawn.mid(drawn.size() - 9),
                 (QStringList{"A1", "Apple", "3", "1.99", "0.25", "each", "5.97", "0.75", "6.72"}));
        // A sale line's last text is drawn in black. A credit's is drawn in blue, as the next test
        // checks.
        QCOMPARE(schedule.Surface->drawn().back().color, platform::kBlack);

        // The next activation of the sales screen frees this till's slot.
        Forms::show(f);
        settle();
        QCOMPARE(locks().T1, QStringLiteral("0"));
        QVERIFY(!core::flags().ItemLockRelease);
    }

    void theCreditKeyAlwaysCreditsAndGivesTheStockBack() {
        addApple();
        startScreen();
        Form55& pc = publish(QStringLiteral("Apple"));
        // Typed with its own minus sign: still a credit of 2.
        pc.Text1->setText(QStringLiteral("-2"));
        QTest::mouseClick(pc.CreditImage, Qt::LeftButton);
        settle();
        const auto stored = lines();
        QCOMPARE(stored.size(), size_t(1));
        QCOMPARE(stored[0][1].toDouble(), -2.0);
        QCOMPARE(stored[0][2].toDouble(), -4.48);
        QCOMPARE(count(), 12.0);
        QCOMPARE(core::state().totals.SaleGrossExclTax, QStringLiteral("-3.98"));
        const auto& drawn = Forms::get<sales::Form56>().Surface->drawn();
        QCOMPARE(drawn.back().text, QStringLiteral("-4.48"));
        QCOMPARE(drawn.back().color, platform::kBlue);

        backToStock();
        publish(QStringLiteral("Apple"));
        // A positive 2 through the credit key is also stored as −2, so the stock rises again to
        // 14.
        pc.Text1->setText(QStringLiteral("2"));
        QTest::mouseClick(pc.CreditImage, Qt::LeftButton);
        QCOMPARE(lines().back()[1].toDouble(), -2.0);
        QCOMPARE(count(), 14.0);
    }

    void quantitiesThatAreNoQuantityOrABarcodePostNothing() {
        addApple();
        Form55& pc = publish(QStringLiteral("Apple"));
        struct Case {
            QString typed;
            bool credit;
            QString title;
        };
        // Each case gets its own OK answer for the warning dialog. No row, total, schedule form or
        // lock release may follow. The price computer also stays open so the operator can correct
        // the entry.
        const Case cases[] = {
            {QStringLiteral("."), false, QStringLiteral("Not Finished Yet")},
            {QString(), true, QStringLiteral("Not Finished Yet")},
            {QStringLiteral("0"), false, QStringLiteral("Not Finished Yet")},
            // A barcode scanned into the quantity box.
            {QStringLiteral("9300000012345"), false, QStringLiteral("Too Many Characters")},
            {QStringLiteral("9300000012345"), true, QStringLiteral("Too Many Characters")},
        };
        for (const Case& c : cases) {
            pc.Text1->setText(c.typed);
            till.dialogs().answer(MsgResult::Ok);
            if (c.credit)
                QTest::mouseClick(pc.CreditImage, Qt::LeftButton);
            else
                QTest::keyClick(pc.Text1, Qt::Key_Return);
            QCOMPARE(till.dialogs().shown().back().msg.title, c.title);
            QVERIFY(lines().empty());
            QCOMPARE(core::state().totals.SaleGrossExclTax, QStringLiteral("0.00"));
            QVERIFY(pc.designVisible());
            QVERIFY(!core::flags().ItemLockRelease);
        }
        // The Enter path and the credit path show "No Quantity" texts that differ only by a final
        // period. Both texts are pinned as they are.
        QCOMPARE(till.dialogs().texts()[0],
                 QStringLiteral("No Quantity entered! Complete entry or Cancel."));
        QCOMPARE(till.dialogs().texts()[1],
                 QStringLiteral("No Quantity entered! Complete entry or Cancel"));
        QCOMPARE(count(), 10.0);
        QVERIFY(!Forms::exists<sales::Form56>());
    }

    // These rows cover both ways of reaching Clear Quantity, a click and Alt+L. Each is tried with
    // and without an earlier refusal of the same too-long text.
    void clearQuantityClearsWhateverTheBoxHolds_data() {
        QTest::addColumn<bool>("refusedFirst");
        QTest::addColumn<bool>("accessKey");
        QTest::newRow("typed, then a click") << false << false;
        QTest::newRow("typed, then its access key") << false << true;
        QTest::newRow("refused by Enter, then a click") << true << false;
        QTest::newRow("refused by Enter, then its access key") << true << true;
    }
    // A quantity too long for the box is emptied by Clear Quantity, which
    // says nothing of the text it throws away; the box then takes the
    // quantity typed next.
    void clearQuantityClearsWhateverTheBoxHolds() {
        QFETCH(bool, refusedFirst);
        QFETCH(bool, accessKey);
        addApple();
        startScreen();
        Form55& pc = publish(QStringLiteral("Apple"));
        QVERIFY(pc.Text1->hasFocus());
        // Eleven digits is past the length the quantity accepts, so Enter would refuse it as "Too
        // Many Characters".
        QTest::keyClicks(pc.Text1, QStringLiteral("99999999999"));
        QCOMPARE(pc.Text1->text(), QStringLiteral("99999999999"));
        if (refusedFirst) {
            till.dialogs().answer(MsgResult::Ok);
            QTest::keyClick(pc.Text1, Qt::Key_Return);
            settle();
            QCOMPARE(shownTitles(), QStringList{QStringLiteral("Too Many Characters")});
            QVERIFY(lines().empty());
        }
        const QStringList before = shownTitles();
        if (accessKey)
            QTest::keyClick(&pc, Qt::Key_L, Qt::AltModifier);
        else
            QTest::mouseClick(pc.ClearButton, Qt::LeftButton);
        // QTRY_COMPARE polls, giving the access-key path time to clear the box, rather than
        // checking once.
        QTRY_COMPARE(pc.Text1->text(), QString());
        settle();
        // An unchanged list of titles proves Clear showed no dialog of its own.
        QCOMPARE(shownTitles(), before);
        QVERIFY(pc.Text1->hasFocus());
        QTest::keyClicks(pc.Text1, QStringLiteral("3"));
        QTest::keyClick(pc.Text1, Qt::Key_Return);
        settle();
        QCOMPARE(lines().size(), size_t(1));
        QCOMPARE(lines()[0][1].toDouble(), 3.0);
        QCOMPARE(shownTitles(), before);
    }

    void aStockLockThatIsNotFreedWritesNothingAndSaysSo() {
        addApple();
        // A separate connection to the same preferences file acts as another till holding N1
        // during the Enter press.
        data::MultiUserInterlock otherTill(
            platform::Database::openPrivate(till.folder().file("Prefs.mdb")));
        QVERIFY(otherTill.TakeWriteLock(data::WriteLock::N1, data::kStockLockPollMs));
        Form55& pc = publish(QStringLiteral("Apple"));
        pc.Text1->setText(QStringLiteral("3"));
        till.dialogs().answer(MsgResult::Ok);
        QTest::keyClick(pc.Text1, Qt::Key_Return);
        QCOMPARE(shownTitles(), QStringList{QStringLiteral("Stock Database Busy")});
        QVERIFY(till.seams().beeps() > 0);
        QVERIFY(lines().empty());
        QCOMPARE(count(), 10.0);
        QCOMPARE(core::state().totals.SaleGrossExclTax, QStringLiteral("0.00"));
        QCOMPARE(pc.SaleGrossExclTax()->text(), QStringLiteral("0.00"));
        QVERIFY(!core::flags().ItemLockRelease);
        QVERIFY(pc.designVisible());
        // After the busy refusal, the typed quantity and the open price computer are kept, so the
        // same Enter can be tried again once the lock is free.
        QCOMPARE(pc.Text1->text(), QStringLiteral("3"));
        QVERIFY(!Forms::exists<sales::Form56>());
        QCOMPARE(locks().N1, 1);

        otherTill.ReleaseWriteLock(data::WriteLock::N1);
        QTest::keyClick(pc.Text1, Qt::Key_Return);
        QCOMPARE(lines().size(), size_t(1));
        QCOMPARE(count(), 7.0);
    }

    void anItemBothSlotsHoldIsRefusedAndBackFreesOnlyThisTillsSlot() {
        addApple();
        Form1& f = startScreen();
        auto prefs = data::openLocalFile(QStringLiteral("Prefs.mdb"));
        // With both slots holding Apple, a third opening of Apple is refused with one beep and
        // "Cancel Selection". Neither slot is changed.
        prefs->exec(QStringLiteral("UPDATE Global SET T1 = 'Apple', T2 = 'Apple'"));
        till.dialogs().answer(MsgResult::Ok);
        QTest::mouseClick(f.itemButton(1), Qt::LeftButton);
        settle();
        QCOMPARE(till.seams().beeps(), 1);
        QCOMPARE(shownTitles(), QStringList{QStringLiteral("Cancel Selection")});
        QVERIFY(!Forms::get<Form55>().designVisible());
        QCOMPARE(locks().T1, QStringLiteral("Apple"));
        QCOMPARE(locks().T2, QStringLiteral("Apple"));
        QVERIFY(f.isEnabled());

        // Another till has Apple open in slot 1: this till opens it without
        // a slot, and its Back must leave the other till's slot alone.
        prefs->exec(QStringLiteral("UPDATE Global SET T2 = '0'"));
        Form55& pc = publish(QStringLiteral("Apple"));
        QCOMPARE(locks().T1, QStringLiteral("Apple"));
        QCOMPARE(locks().T2, QStringLiteral("0"));
        till.dialogs().answer(MsgResult::Ok);
        QTest::keyClick(pc.Text1, Qt::Key_Escape);
        settle();
        QCOMPARE(locks().T1, QStringLiteral("Apple"));
        QVERIFY(!pc.designVisible());
        QCOMPARE(core::flags().PriceEntryMode, 0);

        // A slot this till did claim is freed by its Back; the sales screen
        // behind then has the keyboard, and the next item is set up afresh.
        publish(QStringLiteral("Pear"));
        QCOMPARE(locks().T2, QStringLiteral("Pear"));
        till.dialogs().answer(MsgResult::Ok);
        QTest::keyClick(pc.Text1, Qt::Key_Escape);
        settle();
        QCOMPARE(locks().T1, QStringLiteral("Apple"));
        QCOMPARE(locks().T2, QStringLiteral("0"));
    }

    void theItemAfterABackIsSetUpAfresh() {
        addApple();
        // Pear is added after Apple, so it is item 2 on the grid.
        test::addStockItem(*stock, {{"Item", "Pear"},
                                    {"Group", "Fruit"},
                                    {"BarcodeNo", "P1"},
                                    {"Unit", "each"},
                                    {"Cost", 0.5},
                                    {"StockCount", 10},
                                    {"PriceExclTax", 0.8},
                                    {"SPITA", 0.9}});
        Form1& f = startScreen();
        QTest::mouseClick(f.itemButton(1), Qt::LeftButton);
        settle();
        Form55& pc = Forms::get<Form55>();
        QCOMPARE(pc.Text3->text(), QStringLiteral("Apple"));
        till.dialogs().answer(MsgResult::Ok); // "Cancel Selection"
        QTest::keyClick(pc.Text1, Qt::Key_Escape);
        settle();
        QCOMPARE(shownTitles(), QStringList{QStringLiteral("Cancel Selection")});
        QVERIFY(!pc.designVisible());
        QVERIFY(f.isEnabled());

        // Back hands the keyboard to the sales screen, whose activation ends
        // the line that was given up: the next item is the one shown.
        QTest::mouseClick(f.itemButton(2), Qt::LeftButton);
        settle();
        QVERIFY(pc.designVisible());
        // The fields show Pear's prices, incl formatted as 0.90, and T1 now holds Pear, not the
        // item that was given up.
        QCOMPARE(pc.Text3->text(), QStringLiteral("Pear"));
        QCOMPARE(pc.Text6->text(), QStringLiteral("0.90"));
        QCOMPARE(locks().T1, QStringLiteral("Pear"));
        // Focus is checked only when the window is active, since a test run may not give it
        // activation.
        QVERIFY(pc.Text1->hasFocus() || !pc.isActiveWindow());
    }

    void lowStockShowsAtSetUpAndAfterTheLineThatCrossesIt() {
        // Count 5 against alarm level 5 is not below the level. At set-up there is no label and no
        // beep.
        addApple(5, 5);
        startScreen();
        Form55& pc = publish(QStringLiteral("Apple"), 1.99, 2.24, 5, 5);
        QVERIFY(!ui::designVisible(pc.Label3));
        QCOMPARE(till.seams().beeps(), 0);
        // Enter with the default quantity 1 takes the count to 4, below the level of 5. That shows
        // the label, updates the shown count and beeps once.
        QTest::keyClick(pc.Text1, Qt::Key_Return);
        QCOMPARE(pc.Label3->text(), QStringLiteral("Check Stock!"));
        QCOMPARE(pc.Text21->text(), QStringLiteral("4"));
        QCOMPARE(till.seams().beeps(), 1);

        // Below the level at set-up: the label, one beep per item, two
        // flashes of a quarter second each way.
        backToStock();
        const int sleeps = till.seams().sleeps();
        publish(QStringLiteral("Apple"), 1.99, 2.24, 4, 5);
        QVERIFY(ui::designVisible(pc.Label3));
        QCOMPARE(pc.Label3->text(), QStringLiteral("Check Stock!"));
        QCOMPARE(till.seams().beeps(), 2);
        // Two flashes, each with an on and an off pause of a quarter second, make four sleeps.
        QCOMPARE(till.seams().sleeps() - sleeps, 4);
        QVERIFY(core::flags().LowStockWarned);

        // The audible alarm off: the label still shows, without the beep.
        till.dialogs().answer(MsgResult::Ok); // "Alarm Toggle"
        // Clicking the alarm image turns the audible alarm off. The label still shows below the
        // level, but the beep count stays at 2.
        QTest::mouseClick(pc.AlarmOnImage, Qt::LeftButton);
        QVERIFY(!core::flags().LowStockAlarmOn);
        QVERIFY(ui::designVisible(pc.AlarmOffImage));
        QTest::keyClick(pc.Text1, Qt::Key_Return);
        backToStock();
        publish(QStringLiteral("Apple"), 1.99, 2.24, 3, 5);
        QCOMPARE(pc.Label3->text(), QStringLiteral("Check Stock!"));
        QCOMPARE(till.seams().beeps(), 2);

        // Stock control off: "Disabled", no stock written. Back gives the
        // keyboard to the sales screen, whose activation ends the line.
        till.dialogs().answer(MsgResult::Ok); // "Cancel Selection"
        QTest::keyClick(pc.Text1, Qt::Key_Escape);
        settle();
        // With stock control off the label reads "Disabled". The line is stored with StockTaken 0
        // and the count stays at 3.
        test::storeSetting(QStringLiteral("StockCon1"), 0);
        publish(QStringLiteral("Apple"));
        QCOMPARE(pc.Label3->text(), QStringLiteral("Disabled"));
        QTest::keyClick(pc.Text1, Qt::Key_Return);
        QCOMPARE(count(), 3.0);
        QCOMPARE(lines().back()[4].toInt(), 0);
    }

    void autoModePostsAfterTheDelayAndTheNextItemIsSetUpAfresh() {
        addApple();
        test::addStockItem(*stock, {{"Item", "Pear"}, {"StockCount", 20}});
        // With AutoBarCode on, publishing an item sleeps for the display delay, 1500 ms through
        // the sleep seam, and then posts quantity 1 by itself.
        test::storeSetting(QStringLiteral("AutoBarCode"), 1);
        core::state().settings.PriceDisplayDelay = 1500;
        publish(QStringLiteral("Apple"));
        QCOMPARE(till.seams().sleptMs(), 1500);
        QCOMPARE(lines().size(), size_t(1));
        QVERIFY(!Forms::get<Form55>().designVisible());
        // Nothing activated an item source in between (the reader came
        // straight back): the next item must still be set up.
        QVERIFY(!core::flags().PriceComputerReady);
        publish(QStringLiteral("Pear"));
        const auto stored = lines();
        QCOMPARE(stored.size(), size_t(2));
        QCOMPARE(stored[1][0].toString(), QStringLiteral("Pear"));
        QCOMPARE(count(QStringLiteral("Pear")), 19.0);
    }

    void aZeroPriceIsSaidAndCanBePosted() {
        till.dialogs().answer(MsgResult::Ok);
        // A zero price shows "Item Not Priced" but does not block the line. Enter still stores it.
        Form55& pc = publish(QStringLiteral("Free"), 0, 0);
        QCOMPARE(shownTitles(), QStringList{QStringLiteral("Item Not Priced")});
        QTest::keyClick(pc.Text1, Qt::Key_Return);
        QCOMPARE(lines().size(), size_t(1));
    }

    void changePriceIsBehindTheGateAndWritesTheLinesPrices() {
        // YN3 puts Change Price behind the admin password. The stored hash of "secret" makes
        // "Secret" fail, since the check is case-sensitive.
        test::storeSetting(QStringLiteral("YN3"), 1);
        test::storeSetting(QStringLiteral("AdminPW"),
                           *platform::hashPassword(QStringLiteral("secret")));
        Form55& pc = publish(QStringLiteral("Apple"), 8.89, 10.00);
        pc.Text1->setText(QStringLiteral("2"));
        till.dialogs().input(QStringLiteral("Secret")).answer(MsgResult::Ok);
        QTest::mouseClick(pc.ChangePriceButton, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().back().msg.text,
                 QStringLiteral("Incorrect Admin Password entered - no access allowed. Remember "
                                "passwords are case-sensitive."));
        QVERIFY(!Forms::exists<sales::Form15>());

        till.dialogs().input(QStringLiteral("secret"));
        QTest::mouseClick(pc.ChangePriceButton, Qt::LeftButton);
        settle();
        auto& f15 = Forms::get<sales::Form15>();
        QVERIFY(f15.designVisible());
        QVERIFY(!pc.isEnabled());
        QCOMPARE(f15.windowTitle(), QStringLiteral("Change Item Price"));
        // The tax percentage is derived from the line's prices: (10.00 − 8.89) / 8.89 ≈ 12.49%.
        QCOMPARE(f15.Text7->text(), QStringLiteral("12.49"));
        QVERIFY(f15.Text1->isReadOnly());
        f15.Text4->setText(QStringLiteral("20.00"));
        QCOMPARE(f15.Text10->text(), QStringLiteral("20.00"));
        QCOMPARE(f15.Text11->text(), QStringLiteral("22.50"));
        QTest::mouseClick(f15.Command1, Qt::LeftButton);
        settle();
        QVERIFY(pc.isEnabled());
        // The new unit prices 20.00 and 22.50 feed the totals for quantity 2: 40.00 and 45.00.
        // PriceEntryMode 2 marks a changed price.
        QCOMPARE(pc.Text4->text(), QStringLiteral("20.00"));
        QCOMPARE(pc.Text6->text(), QStringLiteral("22.50"));
        QCOMPARE(pc.Text19->text(), QStringLiteral("40.00"));
        QCOMPARE(pc.Text2->text(), QStringLiteral("45.00"));
        QCOMPARE(core::flags().PriceEntryMode, 2);

        // Cancel keeps the line's prices; a line with no price excluding tax
        // shows 0.00 as its tax percentage.
        pc.Text4->setText(QStringLiteral("0.00"));
        till.dialogs().input(QStringLiteral("secret"));
        QTest::mouseClick(pc.ChangePriceButton, Qt::LeftButton);
        settle();
        auto& again = Forms::get<sales::Form15>();
        QCOMPARE(again.Text7->text(), QStringLiteral("0.00"));
        QTest::mouseClick(again.Command2, Qt::LeftButton);
        QCOMPARE(pc.Text6->text(), QStringLiteral("22.50"));
        QVERIFY(pc.isEnabled());
        QCOMPARE(core::flags().PriceEntryMode, 0);
    }

    void aNonInventoryLineNeverTouchesStockWhateverItsName() {
        addApple(10, 20);
        Form1& f = startScreen();
        // F9 opens the non-inventory form, which defaults to "Sundry" at 12.50% tax.
        QTest::keyClick(&f, Qt::Key_F9);
        settle();
        auto& f15 = Forms::get<sales::Form15>();
        QVERIFY(f15.designVisible());
        QCOMPARE(f15.windowTitle(), QStringLiteral("Non-Inventory Items (NSE) and Refunds"));
        QCOMPARE(f15.Text1->text(), QStringLiteral("Sundry"));
        QCOMPARE(f15.Text7->text(), QStringLiteral("12.50"));
        f15.Text1->setText(QStringLiteral("Apple"));
        f15.Text4->setText(QStringLiteral("11.25"));
        // An excl price of 11.25 gives 11.25 × 1.125 = 12.656, shown as 12.66. Check1 makes 11.25
        // the incl price instead, giving excl 10.00.
        QCOMPARE(f15.Text10->text(), QStringLiteral("11.25"));
        QCOMPARE(f15.Text11->text(), QStringLiteral("12.66"));
        f15.Check1->click();
        QCOMPARE(f15.Text10->text(), QStringLiteral("10.00"));
        QCOMPARE(f15.Text11->text(), QStringLiteral("11.25"));
        QTest::mouseClick(f15.Command1, Qt::LeftButton);
        settle();
        QVERIFY(!Forms::exists<sales::Form15>());
        auto& pc = Forms::get<Form55>();
        QVERIFY(pc.designVisible());
        QCOMPARE(pc.Text6->text(), QStringLiteral("11.25"));
        // Apple's alarm level 20 is above its count of 10, yet no label shows. A non-inventory
        // line skips stock checks even under a stock item's name.
        QVERIFY(!ui::designVisible(pc.Label3));
        QTest::keyClick(pc.Text1, Qt::Key_Return);
        settle();
        QCOMPARE(lines().size(), size_t(1));
        QCOMPARE(lines()[0][4].toInt(), 0);
        QCOMPARE(count(), 10.0);
    }

    void customerSettingsAndCalculatorHandTheScreenOverAndBack() {
        Form55& pc = publish(QStringLiteral("Apple"));
        till.dialogs().answer(MsgResult::Ok);
        // Without DefPrint the customer button only says print options are unavailable. With
        // DefPrint 1 it opens the customer register and disables the price computer until that is
        // hidden.
        pc.CustomerButton_Click();
        QCOMPARE(shownTitles().back(), QStringLiteral("Print Options Not Available"));
        test::storeSetting(QStringLiteral("DefPrint"), 1);
        pc.CustomerButton_Click();
        auto& reg = Forms::get<registers::Form11>();
        QVERIFY(reg.designVisible());
        QVERIFY(!pc.isEnabled());
        Forms::hide(reg);
        QVERIFY(pc.isEnabled());

        QTest::mouseClick(pc.SettingsButton, Qt::LeftButton);
        // While the settings window is open, the price computer and its Back and Credit controls
        // are all disabled. Closing the window re-enables all three.
        QVERIFY(!pc.isEnabled() && !pc.BackButton->isEnabled() && !pc.CreditImage->isEnabled());
        QTest::mouseClick(Forms::get<startup::Form13>().CloseButton, Qt::LeftButton);
        QVERIFY(pc.isEnabled() && pc.BackButton->isEnabled() && pc.CreditImage->isEnabled());

        QTest::mouseClick(pc.CalculatorIcon, Qt::LeftButton);
        settle();
        auto& calc = Forms::get<sales::Calculator>();
        QVERIFY(!pc.isEnabled());
        QVERIFY(calc.Command1->isEnabled());
        for (auto* key : {calc.Number[1], calc.Number[2], calc.DecimalP, calc.Number[5]})
            QTest::mouseClick(key, Qt::LeftButton);
        QCOMPARE(calc.Readout->text(), QStringLiteral("12.5"));
        // The calculator's Command1 copies the readout 12.5 into the quantity, giving 12.5 × 2.24
        // = 28.00.
        QTest::mouseClick(calc.Command1, Qt::LeftButton);
        QVERIFY(pc.isEnabled());
        QCOMPARE(pc.Text1->text(), QStringLiteral("12.5"));
        QCOMPARE(pc.Text2->text(), QStringLiteral("28.00"));

        QTest::mouseClick(pc.CalculatorIcon, Qt::LeftButton);
        settle();
        auto& fresh = Forms::get<sales::Calculator>();
        // A second opening starts from a fresh readout of "0.", not the previous 12.5.
        QCOMPARE(fresh.Readout->text(), QStringLiteral("0."));
        QTest::mouseClick(fresh.Number[7], Qt::LeftButton);
        QTest::mouseClick(fresh.Operator[0], Qt::LeftButton);
        QTest::mouseClick(fresh.Number[0], Qt::LeftButton);
        till.dialogs().answer(MsgResult::Ok);
        // Dividing by zero shows "Can't divide by zero" and leaves the readout at 7.00.
        QTest::mouseClick(fresh.Operator[4], Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().back().msg.text, QStringLiteral("Can't divide by zero"));
        QCOMPARE(fresh.Readout->text(), QStringLiteral("7.00"));
        // Pressing OK here returns to the price computer with the quantity still 12.5.
        QTest::mouseClick(fresh.OK, Qt::LeftButton);
        QVERIFY(pc.isEnabled());
        QCOMPARE(pc.Text1->text(), QStringLiteral("12.5"));
    }
};

BV_GUI_TEST_MAIN(PriceComputerTest)
#include "price_computer_guitest.moc"
