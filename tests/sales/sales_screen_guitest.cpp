// The sales screen driven as the operator drives it: the first activation,
// the grid per group, the item press, the tools and keys, the close box.
#include "checkout/charge_summary_ui.h"
#include "checkout/discount_ui.h"
#include "checkout/till_balance_ui.h"
#include "core/flags.h"
#include "core/state.h"
#include "data/data_files.h"
#include "data/interlock.h"
#include "platform/dialogs.h"
#include "platform/help_ui.h"
#include "sales/barcode_reader_ui.h"
#include "sales/calculator_ui.h"
#include "sales/group_titles_ui.h"
#include "sales/inventory_list_ui.h"
#include "sales/non_inventory_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/sales_schedule_ui.h"
#include "sales/sales_screen_ui.h"
#include "settings/settings_store.h"
#include "startup/log_in_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "support/gui_main_ui.h"
#include "support/pseudo_terminal.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/window_support_ui.h"

#include "stock_fixture.h"

#include <QCloseEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

#include <functional>
#include <memory>

using namespace bv;
using platform::DialogScript;
using sales::Form1;
using ui::Forms;

class SalesScreenTest : public QObject {
    Q_OBJECT
    test::WindowTill till;
    // Handle on Stock.mdb, opened in init and released in cleanup; the test items are added
    // through it.
    std::shared_ptr<platform::Database> stock;

    // Writes the titles in order into the Global columns of Prefs.mdb, numbered from 1 and padded
    // to two digits, so the second title goes to Group02. Columns past the list's length are not
    // touched.
    void setTitles(const QStringList& titles) {
        auto prefs = data::openLocalFile(QStringLiteral("Prefs.mdb"));
        // The column name is built per title and quoted with quoteIdentifier, while the title goes
        // in as a bound value, so quotes and ampersands in titles reach the database unchanged.
        for (int i = 0; i < titles.size(); ++i)
            prefs->exec(QStringLiteral("UPDATE Global SET %1 = ?")
                            .arg(platform::quoteIdentifier(
                                QStringLiteral("Group%1").arg(i + 1, 2, 10, QLatin1Char('0')))),
                        {titles[i]});
    }
    // As a preference OK leaves it: stored, and read afresh by the next use.
    void setSetting(const QString& field, const QVariant& value) {
        // The UPDATE has no WHERE clause, so every row of Table2 gets the value.
        data::openLocalFile(QStringLiteral("Constant.mdb"))
            ->exec(QStringLiteral("UPDATE Table2 SET %1 = ?").arg(platform::quoteIdentifier(field)),
                   {value});
        settings::resetSettings();
    }
    // Start-up's hand-over: group 1 selected, the set-up due, the screen shown.
    Form1& startScreen() {
        // The first title Form2 reports becomes the selected group. With no titles stored, that is
        // the empty first slot, which the fresh-folder test expects to leave out of the window
        // title.
        core::state().SelectedGroup = Forms::get<sales::Form2>().title(1);
        // Asks for the screen's set-up on its next activation; the first-activation test checks
        // that the set-up clears this flag.
        core::state().RefreshSalesScreen = true;
        Form1& f = Forms::get<Form1>();
        Forms::show(f);
        // Lets the activation queued by the show run, and with it the first set-up.
        QCoreApplication::processEvents();
        // The first set-up opens the till balance, whose activation disables
        // the screen until the log-in after it enables it again.
        QCoreApplication::processEvents();
        // Qt delivers no mouse or key input to a disabled widget, so without this the clicks and
        // keys the tests send would be ignored.
        f.setEnabled(true);
        return f;
    }
    // Reads buttons 1 to kItemButtons and drops only trailing empty captions. A group of two items
    // gives a list of two, and an empty group gives an empty list.
    static QStringList captions(const Form1& f) {
        QStringList out;
        for (int k = 1; k <= Form1::kItemButtons; ++k)
            out << f.itemButton(k)->text();
        while (!out.isEmpty() && out.back().isEmpty())
            out.removeLast();
        return out;
    }

private slots:
    // The error text from start() becomes the failure message. Price A is set for every test, and
    // the window titles the tests compare include it.
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        stock = data::openLocalFile(QStringLiteral("Stock.mdb"));
        core::state().CurrentPriceGroup = QStringLiteral("Price A");
    }
    // finish() runs and the stock handle is released before the comparison, because a failing
    // QCOMPARE returns from cleanup at once.
    void cleanup() {
        const int unexpected = till.finish();
        stock.reset();
        QCOMPARE(unexpected, 0);
    }

    // Renaming the Currency column makes the read of that setting fail. The test checks that the
    // preset symbol survives, and that exactly one dialog shows, titled Settings Error and naming
    // Constant.mdb.
    void aCurrencySymbolThatCannotBeReadIsSaidAndTheSymbolKept() {
        data::openLocalFile(QStringLiteral("Constant.mdb"))
            ->exec(QStringLiteral("ALTER TABLE Table2 RENAME COLUMN Currency TO Unreadable"));
        settings::resetSettings();
        core::state().settings.CurrencySymbol = QStringLiteral("$");
        // The Ok is queued before startScreen, because the error dialog appears during the first
        // set-up.
        till.dialogs().answer(platform::MsgResult::Ok);
        startScreen();
        QCOMPARE(core::state().settings.CurrencySymbol, QStringLiteral("$"));
        QCOMPARE(till.dialogs().shown().size(), size_t(1));
        QCOMPARE(till.dialogs().shown()[0].msg.title, QStringLiteral("Settings Error"));
        QVERIFY(till.dialogs().shown()[0].msg.text.contains(QStringLiteral("Constant.mdb")));
    }

    // No titles were stored, so the title carries only the price group, with no " - group" part.
    void aFreshFolderWithNoGroupTitlesLeavesTheGroupOutOfTheTitle() {
        Form1& f = startScreen();
        QCOMPARE(f.windowTitle(), QStringLiteral("Brevant 98. Selected Price Group: Price A."));
    }

    // Two titles are stored, so the third group button must stay blank.
    void firstActivationFillsTheGridOnceAndOpensTheTillBalanceOnce() {
        setTitles({QStringLiteral("Fruit"), QStringLiteral("Veg")});
        test::addPlainItem(*stock, QStringLiteral("Pear"), QStringLiteral("Fruit"));
        test::addPlainItem(*stock, QStringLiteral("Apple"), QStringLiteral("Fruit"));
        Form1& f = startScreen();
        // Apple comes before Pear, although Pear was added first.
        QCOMPARE(captions(f), (QStringList{QStringLiteral("Apple"), QStringLiteral("Pear")}));
        QCOMPARE(f.windowTitle(),
                 QStringLiteral("Brevant 98 - Fruit. Selected Price Group: Price A."));
        QCOMPARE(f.groupButton(1)->text(), QStringLiteral("Fruit"));
        QCOMPARE(f.groupButton(2)->text(), QStringLiteral("Veg"));
        QCOMPARE(f.groupButton(3)->text(), QString());
        // The till balance exists and is shown after the first set-up, and reader mode is on.
        QVERIFY(Forms::exists<checkout::Form18>());
        QVERIFY(Forms::get<checkout::Form18>().designVisible());
        QVERIFY(core::state().reader.ReaderOn && core::state().reader.ReaderResume);
        QVERIFY(!core::state().RefreshSalesScreen);
        // The store closed after captioning the bar.
        QVERIFY(!Forms::exists<sales::Form2>());

        // The fresh settings' font sizes: 10 for items, 8 for groups.
        QCOMPARE(f.itemButton(1)->font().pointSizeF(), 10.0);
        QCOMPARE(f.groupButton(1)->font().pointSizeF(), 8.0);

        // A later set-up neither reloads the grid nor opens the balance
        // again, and leaves the fonts alone until a preference OK asks.
        Forms::hide(Forms::get<checkout::Form18>());
        // Between the two activations Banana is added and Constant.mdb's Group01 is set to 14.
        // This is a Table2 setting, not the Prefs.mdb title column of the same name; the later
        // check that button 62 has 14 points ties it to the item font. Two captions afterwards
        // prove the grid was not reloaded.
        test::addPlainItem(*stock, QStringLiteral("Banana"), QStringLiteral("Fruit"));
        setSetting(QStringLiteral("Group01"), QStringLiteral("14"));
        core::state().RefreshSalesScreen = true;
        Forms::show(f);
        QCoreApplication::processEvents();
        // The till balance stays hidden, so the second set-up did not open it again.
        QCOMPARE(captions(f).size(), 2);
        QVERIFY(!Forms::get<checkout::Form18>().designVisible());
        QCOMPARE(f.itemButton(1)->font().pointSizeF(), 10.0);

        // Clearing FontsApplied is what lets the next set-up apply the stored sizes. Button 62 is
        // checked because it has no caption, which shows the font reaches every button, not just
        // the filled ones. The captions stay at two because the grid is still not reloaded.
        core::state().FontsApplied = false;
        core::state().RefreshSalesScreen = true;
        Forms::show(f);
        QCoreApplication::processEvents();
        QCOMPARE(f.itemButton(62)->font().pointSizeF(), 14.0);
        QCOMPARE(captions(f).size(), 2);
    }

    void activationFreesTheItemSlotOfTheLineJustAccepted() {
        // Claims a slot for Pear through the hub's interlock; Slot1 is expected on a fresh till.
        auto& hubSlots = Forms::get<startup::Form14>().interlock();
        QCOMPARE(hubSlots.ClaimItemSlot(QStringLiteral("Pear")), data::SlotClaim::Slot1);
        core::state().item.CurrentItem = QStringLiteral("Pear");
        // With ItemLockRelease set and Pear as the current item, the activation must clear the
        // flag and set the T1 field of the global lock record back to "0".
        core::flags().ItemLockRelease = true;
        startScreen();
        QVERIFY(!core::flags().ItemLockRelease);
        QCOMPARE(data::readGlobalLocks(hubSlots.database()).T1, QStringLiteral("0"));
    }

    // The only stock item belongs to another group, so the grid stays empty.
    void anEmptyGroupShowsNothingAndOnlyButtonFourBeeps() {
        setTitles({QStringLiteral("Empty")});
        test::addPlainItem(*stock, QStringLiteral("Elsewhere"), QStringLiteral("Other"));
        Form1& f = startScreen();
        QVERIFY(captions(f).isEmpty());
        // A press on an empty item button does nothing, with no beep. Command(4) beeps once, no
        // Form55 is created, and CurrentItem keeps "0".
        QTest::mouseClick(f.itemButton(5), Qt::LeftButton);
        QCOMPARE(till.seams().beeps(), 0);
        QTest::mouseClick(f.Command(4), Qt::LeftButton);
        QCOMPARE(till.seams().beeps(), 1);
        QVERIFY(!Forms::exists<sales::Form55>());
        QCOMPARE(core::state().item.CurrentItem, QStringLiteral("0"));
    }

    // The names are padded to two digits, so name order matches number order: Item 01 to Item 62
    // fill the grid and Item 63 to Item 70 are left out.
    void aBigGroupFillsSixtyTwoAndAReloadEmptiesStaleButtons() {
        setTitles({QStringLiteral("Big"), QStringLiteral("Small")});
        for (int i = 1; i <= 70; ++i)
            test::addPlainItem(*stock, QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0')),
                               QStringLiteral("Big"));
        test::addPlainItem(*stock, QStringLiteral("Only"), QStringLiteral("Small"));
        Form1& f = startScreen();
        const QStringList big = captions(f);
        QCOMPARE(big.size(), 62);
        // The last filled button, which holds Item 62, is reached as Command(82).
        QCOMPARE(f.Command(82)->text(), QStringLiteral("Item 62"));

        // The comparison is between strings, so every Big item after 'Item 02' is deleted and only
        // Item 01 and Item 02 remain.
        stock->exec(
            QStringLiteral("DELETE FROM Table1 WHERE \"Group\" = 'Big' AND Item > 'Item 02'"));
        // Pressing the group button reloads the grid. Button 3's tooltip and cache slot 62 must be
        // blank afterwards, not left over from the load of 62.
        QTest::mouseClick(f.groupButton(1), Qt::LeftButton);
        QCOMPARE(captions(f), (QStringList{QStringLiteral("Item 01"), QStringLiteral("Item 02")}));
        QVERIFY(f.itemButton(3)->toolTip().isEmpty());
        QVERIFY(f.itemCache(62).caption.isEmpty());

        // Switching groups changes SelectedGroup and the window title, as well as the grid.
        QTest::mouseClick(f.groupButton(2), Qt::LeftButton);
        QCOMPARE(captions(f), QStringList{QStringLiteral("Only")});
        QCOMPARE(core::state().SelectedGroup, QStringLiteral("Small"));
        QCOMPARE(f.windowTitle(),
                 QStringLiteral("Brevant 98 - Small. Selected Price Group: Price A."));
    }

    // Price B is selected. "A plain" has plain B prices; "B special" has UseSpecialB set with
    // special prices of 3.0 and 3.3 beside its B prices of 5.0 and 5.5.
    void levelBWithInventoryNumbersAndTheSpecialFlagPublishTheSnapshot() {
        setTitles({QStringLiteral("G")});
        setSetting(QStringLiteral("YN1"), 1);
        core::state().CurrentPriceGroup = QStringLiteral("Price B");
        test::addStockItem(*stock, {{"Item", "A plain"},
                                    {"Group", "G"},
                                    {"Unit", "each"},
                                    {"StockNo", "P-1"},
                                    {"BarcodeNo", "111"},
                                    {"Cost", 1.5},
                                    {"StockCount", 14},
                                    {"LowStockAlarm", 2},
                                    {"PriceExclTax", 9.0},
                                    {"SPITA", 9.9},
                                    {"PriceExclTaxB", 2.0},
                                    {"SPITB", 2.24}});
        test::addStockItem(*stock, {{"Item", "B special"},
                                    {"Group", "G"},
                                    {"StockNo", "S-1"},
                                    {"PriceExclTaxB", 5.0},
                                    {"SPITB", 5.5},
                                    {"SpecExcl", 3.0},
                                    {"SPITS", 3.3},
                                    {"UseSpecialB", 1}});
        Form1& f = startScreen();
        // The tooltip combines the currency symbol, the SPITB price 2.24, the unit and the stock
        // count 14.
        QCOMPARE(f.itemButton(1)->toolTip(), QStringLiteral("$ 2.24 each - Stock: 14"));

        // The press copies the loaded row into core::state().item, with the B prices 2.0 and 2.24,
        // and opens Form55.
        QTest::mouseClick(f.itemButton(1), Qt::LeftButton);
        const core::ItemSelection& sel = core::state().item;
        QCOMPARE(sel.CurrentItem, QStringLiteral("A plain"));
        QCOMPARE(sel.CurrentItemCode, QStringLiteral("P-1"));
        QCOMPARE(sel.CurrentPriceExcl, 2.0);
        QCOMPARE(sel.CurrentPriceIncl, 2.24);
        QCOMPARE(sel.CurrentUnit, QStringLiteral("each"));
        QCOMPARE(sel.CurrentCost, 1.5);
        QCOMPARE(sel.CurrentStockCount, 14.0);
        QCOMPARE(sel.CurrentLowStockAlarm, 2.0);
        QVERIFY(Forms::exists<sales::Form55>() && Forms::get<sales::Form55>().designVisible());

        // The press sells the snapshot of the last load, not today's price.
        stock->exec(QStringLiteral("UPDATE Table1 SET SPITS = 4.4"));
        QTest::mouseClick(f.itemButton(2), Qt::LeftButton);
        QCOMPARE(sel.CurrentItemCode, QStringLiteral("S-1"));
        QCOMPARE(sel.CurrentPriceExcl, 3.0);
        QCOMPARE(sel.CurrentPriceIncl, 3.3);
    }

    void titlesAreMatchedLiterallyAndNamesShowTheirAmpersand() {
        // The title contains an ampersand and an apostrophe. A second item's group differs only in
        // case and must not appear.
        setTitles({QStringLiteral("Mum's & Dad's")});
        test::addPlainItem(*stock, QStringLiteral("R&D"), QStringLiteral("Mum's & Dad's"));
        test::addPlainItem(*stock, QStringLiteral("Lower"), QStringLiteral("mum's & dad's"));
        Form1& f = startScreen();
        // A QPushButton treats a single & as a mnemonic marker, so a literal ampersand has to be
        // written as && to show.
        QCOMPARE(captions(f), QStringList{QStringLiteral("R&&D")});
        QCOMPARE(f.groupButton(1)->text(), QStringLiteral("Mum's && Dad's"));
        // Alt+D belongs to Done, not to the item.
        QTest::mouseClick(f.itemButton(1), Qt::LeftButton);
        // CurrentItem holds the raw name, with a single ampersand.
        QCOMPARE(core::state().item.CurrentItem, QStringLiteral("R&D"));
    }

    // Sorting by Cost, descending. As strings, "9" would sort above "100", so the order 100, 10,
    // 10, 9 shows the costs are compared as numbers. The two items at 10 come out in ascending
    // name order: Ten a, then ten b.
    void descendingCostOrdersNumbersAsNumbersTiesByName() {
        setTitles({QStringLiteral("G")});
        setSetting(QStringLiteral("TSSortOrder"), QStringLiteral("Cost"));
        setSetting(QStringLiteral("TSSortOrient"), QStringLiteral("DESC"));
        test::addPlainItem(*stock, QStringLiteral("Nine"), QStringLiteral("G"), 9);
        test::addPlainItem(*stock, QStringLiteral("ten b"), QStringLiteral("G"), 10);
        test::addPlainItem(*stock, QStringLiteral("Ten a"), QStringLiteral("G"), 10);
        test::addPlainItem(*stock, QStringLiteral("Hundred"), QStringLiteral("G"), 100);
        Form1& f = startScreen();
        QCOMPARE(captions(f), (QStringList{QStringLiteral("Hundred"), QStringLiteral("Ten a"),
                                           QStringLiteral("ten b"), QStringLiteral("Nine")}));

        // A direction outside its list loads nothing rather than guessing.
        setSetting(QStringLiteral("TSSortOrient"), QStringLiteral("DESC, Item"));
        QTest::mouseClick(f.groupButton(1), Qt::LeftButton);
        QVERIFY(captions(f).isEmpty());
    }

    void f12HandsTheSaleToTheChargeSummary() {
        setTitles({QStringLiteral("G")});
        test::addPlainItem(*stock, QStringLiteral("Pear"), QStringLiteral("G"));
        Form1& f = startScreen();
        // The press opens Form55. The next event pass runs its activation, and Return in its
        // quantity box accepts the line.
        QTest::mouseClick(f.itemButton(1), Qt::LeftButton);
        // The line accepted on the price computer: the screen is in use again.
        QCoreApplication::processEvents();
        QVERIFY(Forms::active() == &Forms::get<sales::Form55>());
        QTest::keyClick(Forms::get<sales::Form55>().LineQuantity(), Qt::Key_Return);
        QCoreApplication::processEvents();
        // The totals are stored as strings, and F12 must copy them into Form17's two boxes as they
        // are.
        core::state().totals.SaleGrossInclTax = QStringLiteral("11.00");
        core::state().totals.SaleGrossExclTax = QStringLiteral("10.00");
        core::state().reader.ReturnedToReader = true;
        QTest::keyClick(&f, Qt::Key_F12);
        QVERIFY(Forms::exists<checkout::Form17>());
        auto& cs = Forms::get<checkout::Form17>();
        QVERIFY(cs.designVisible());
        QCOMPARE(cs.GrossInclTaxIn()->text(), QStringLiteral("11.00"));
        QCOMPARE(cs.GrossExclTaxIn()->text(), QStringLiteral("10.00"));
        // After F12, Form58 has not been created yet, Form56 is shown, and Form55 is reset:
        // quantity "0", Customer disabled, Back hidden.
        QVERIFY(!Forms::exists<checkout::Form58>());
        QVERIFY(Forms::get<sales::Form56>().designVisible());
        auto& pc = Forms::get<sales::Form55>();
        QCOMPARE(pc.LineQuantity()->text(), QStringLiteral("0"));
        QVERIFY(!pc.CustomerButton->isEnabled());
        QVERIFY(!ui::designVisible(pc.BackButton));
        // The item is cleared back to "0", reader mode is blocked and off, ReturnedToReader is
        // cleared, the scanner-off icon shows, and NumLockRequest is raised.
        QCOMPARE(core::state().item.CurrentItem, QStringLiteral("0"));
        QVERIFY(core::state().reader.ReaderBlocked && !core::state().reader.ReaderOn);
        QVERIFY(!core::state().reader.ReturnedToReader);
        QVERIFY(ui::designVisible(f.ScannerOffIcon()));
        QVERIFY(core::flags().NumLockRequest);

        // A discount given: Done works the discount out again once the
        // charge summary's activation has the new total (the road test goes
        // through the real Back).
        cs.DiscountAmount()->setText(QStringLiteral("-5.00"));
        // Command83 is pressed with a discount of -5.00 in Form17's box. Once events have run, and
        // the queued dialog is answered Ok, Form58 must exist and be shown.
        QTest::mouseClick(f.Command83, Qt::LeftButton);
        // The price computer this test left open without a line gives up
        // its empty item when its activation runs at last.
        till.dialogs().answer(platform::MsgResult::Ok);
        QCoreApplication::processEvents();
        QVERIFY(Forms::exists<checkout::Form58>() &&
                Forms::get<checkout::Form58>().designVisible());
    }

    void theCloseBoxOnlyBeeps() {
        Form1& f = startScreen();
        // What the window system sends for the close box.
        QCloseEvent box;
        // The event is marked spontaneous, as if the window system had sent it, and is delivered
        // straight through notify. The screen must beep once and stay loaded and shown.
        QSpontaneKeyEvent::setSpontaneous(&box);
        qApp->notify(&f, &box);
        QCOMPARE(till.seams().beeps(), 1);
        QVERIFY(Forms::exists<Form1>());
        QVERIFY(f.designVisible());
        // A close the program asks for goes ahead.
        f.close();
        QVERIFY(!Forms::exists<Form1>());
        QCOMPARE(till.seams().beeps(), 1);
    }

    void aZeroSumSaleWithLinesIsStillOpen() {
        Form1& f = startScreen();
        // Two lines that cancel each other are inserted into SalesTmp.mdb.
        data::openLocalFile(QStringLiteral("SalesTmp.mdb"))
            ->exec(QStringLiteral("INSERT INTO Temporary (Description, Quantity, Total) VALUES "
                                  "('Pear', 1, 2.5), ('Pear', -1, -2.5)"));
        // The totals read "0.00", so only the lines in SalesTmp.mdb mark the sale as open.
        QCOMPARE(core::state().totals.SaleGrossExclTax, QStringLiteral("0.00"));
        till.dialogs().answer(platform::MsgResult::Ok);
        // F5 shows one "Incomplete Transaction" dialog instead of the log-in window, and the
        // screen stays enabled.
        QTest::keyClick(&f, Qt::Key_F5);
        QCOMPARE(till.dialogs().texts().size(), size_t(1));
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Incomplete Transaction"));
        QVERIFY(!Forms::exists<startup::Form7>());
        QVERIFY(f.isEnabled());

        // Quit asks the strong warning, No by default; No sends the sale on.
        till.dialogs().answer(platform::MsgResult::No);
        // Image4 asks with a critical icon and No as the default button. Answering No creates and
        // shows Form17.
        QTest::mouseClick(f.Image4, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().back().msg.icon, platform::MsgIcon::Critical);
        QCOMPARE(till.dialogs().shown().back().msg.defaultButton, platform::MsgResult::No);
        QVERIFY(Forms::exists<checkout::Form17>() &&
                Forms::get<checkout::Form17>().designVisible());

        // Yes ends the program: nothing more is handed anywhere.
        Forms::unload<checkout::Form17>();
        till.dialogs().answer(platform::MsgResult::Yes);
        QTest::mouseClick(f.Image4, Qt::LeftButton);
        QVERIFY(!Forms::exists<checkout::Form17>());
    }

    void logInWithNoSaleOpensTheLogInWindow() {
        Form1& f = startScreen();
        // With no lines in the sale, F5 shows Form7 and disables the screen.
        QTest::keyClick(&f, Qt::Key_F5);
        QVERIFY(Forms::exists<startup::Form7>() && Forms::get<startup::Form7>().designVisible());
        QVERIFY(!f.isEnabled());
    }

    void theScannerFacesSwitchReaderMode() {
        Form1& f = startScreen();
        // With the Barcoder setting unticked, the screen starts with reader mode off and the
        // scanner-off icon shown.
        QVERIFY(ui::designVisible(f.ScannerOffIcon())); // Barcoder unticked
        // Image11 turns reader mode on: BarcoderOff is cleared, ReaderOn is set, Image11 hides and
        // Form19 shows. Image9 undoes this and also clears ReaderResume.
        QTest::mouseClick(f.Image11, Qt::LeftButton);
        QVERIFY(!core::state().reader.BarcoderOff && core::state().reader.ReaderOn);
        QVERIFY(!ui::designVisible(f.Image11));
        QVERIFY(Forms::get<sales::Form19>().designVisible());
        QTest::mouseClick(f.Image9, Qt::LeftButton);
        QVERIFY(core::state().reader.BarcoderOff && !core::state().reader.ReaderResume);
        QVERIFY(ui::designVisible(f.Image11));
        QVERIFY(!Forms::get<sales::Form19>().designVisible());
    }

    void f11TurnsAutoReturnOffAndShowsTheSchedule() {
        // AutoReturn is on, so the auto-return-off icon starts hidden.
        setSetting(QStringLiteral("AutoReturn"), 1);
        Form1& f = startScreen();
        QVERIFY(!ui::designVisible(f.AutoReturnOffIcon()));
        till.dialogs().answer(platform::MsgResult::Ok); // messages are on at load
        // F11 turns the icon on and shows Form56 enabled, with its Command1 and Command83 visible.
        // The Ok answers the message shown while assist messages are on.
        QTest::keyClick(&f, Qt::Key_F11);
        QVERIFY(ui::designVisible(f.AutoReturnOffIcon()));
        auto& schedule = Forms::get<sales::Form56>();
        QVERIFY(schedule.designVisible() && schedule.isEnabled());
        QVERIFY(ui::designVisible(schedule.Command1) && ui::designVisible(schedule.Command83));
    }

    // Each tool's key hands the screen to its window and disables the
    // screen; the maintenance hub also turns reader mode off, and warns first
    // while a sale is open.
    void theToolKeysOpenTheirWindows() {
        Form1& f = startScreen();
        // Reader mode is turned on first, so every key is sent while the reader window is showing.
        QTest::mouseClick(f.Image11, Qt::LeftButton); // reader mode on
        struct Case {
            Qt::Key key;
            // Called only after the key, so it looks up the window the key has just opened.
            std::function<ui::FormBase*()> window;
        };
        const Case cases[] = {
            // The list last: shown again, the reader hands over to the list
            // the flags say is open.
            {Qt::Key_F9, [] { return &Forms::get<sales::Form15>(); }},
            {Qt::Key_F4, [] { return &Forms::get<startup::Form14>(); }},
            {Qt::Key_F10, [] { return &Forms::get<sales::Form4>(); }},
        };
        // Each round re-enables the screen, shows Form19 again and runs four event passes before
        // the key. It then checks that the window is shown and enabled, the screen is disabled and
        // the reader is hidden. The window title labels any failure.
        for (const Case& c : cases) {
            f.setEnabled(true);
            Forms::show(Forms::get<sales::Form19>());
            // The key once what the reader's showing brought about is done.
            for (int i = 0; i < 4; ++i)
                QCoreApplication::processEvents();
            QTest::keyClick(&f, c.key);
            ui::FormBase* w = c.window();
            QVERIFY2(w->designVisible() && w->isEnabled(), qPrintable(w->windowTitle()));
            QVERIFY2(!f.isEnabled(), qPrintable(w->windowTitle()));
            QVERIFY2(!Forms::get<sales::Form19>().designVisible(), qPrintable(w->windowTitle()));
            Forms::hide(*w);
        }
        // After all three keys, PriceEntryMode is 1, InventoryListOpen is set and reader mode is
        // blocked.
        QCOMPARE(core::flags().PriceEntryMode, 1);
        QVERIFY(core::flags().InventoryListOpen && core::state().reader.ReaderBlocked);
        // The hub left reader mode off.
        QVERIFY(core::state().reader.BarcoderOff && ui::designVisible(f.ScannerOffIcon()));

        f.setEnabled(true);
        // One line in SalesTmp.mdb makes a sale open. The Ok is queued for the warning F4 gives.
        data::openLocalFile(QStringLiteral("SalesTmp.mdb"))
            ->exec(QStringLiteral("INSERT INTO Temporary (Description) VALUES ('Pear')"));
        till.dialogs().answer(platform::MsgResult::Ok);
        // The key at the screen in use.
        Forms::show(f);
        // Shows the screen again and runs four event passes before F4, so the key arrives at the
        // screen in use.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        // F4 warns with "Transaction Requires Completion", then still shows Form14 and disables
        // the screen.
        QTest::keyClick(&f, Qt::Key_F4);
        QVERIFY(!till.dialogs().shown().empty());
        QCOMPARE(till.dialogs().shown().back().msg.title,
                 QStringLiteral("Transaction Requires Completion"));
        QVERIFY(Forms::get<startup::Form14>().designVisible());
        QVERIFY(!f.isEnabled());
    }

    void theDrawerToolSendsItsPulsesOrSaysWhyNot() {
        // A pseudo terminal takes the place of port 3. The settings turn the drawer on, name port
        // 3, give an opening value of 7 with the Chr form, and set Group10 to 2.
        test::PseudoTerminal port;
        QVERIFY(port.ok());
        port.becomePort(3);
        setSetting(QStringLiteral("Drawer"), 1);
        setSetting(QStringLiteral("DCommPort"), QStringLiteral("3"));
        setSetting(QStringLiteral("DOpening"), QStringLiteral("7"));
        setSetting(QStringLiteral("DrawerASCII"), QStringLiteral("Chr"));
        setSetting(QStringLiteral("Group10"), QStringLiteral("2"));
        Form1& f = startScreen();
        // The click handler is called directly. The port must receive exactly two bytes, each
        // equal to the DOpening value, and no dialog may be shown.
        f.Image2_Click();
        QCOMPARE(port.takeSent(), QByteArray("\x07\x07"));
        QCOMPARE(till.dialogs().texts().size(), size_t(0));

        // A port with no device behind it: the drawer did not open, and the
        // operator is told so.
        setSetting(QStringLiteral("DCommPort"), QStringLiteral("9"));
        // The environment variable points COM9 at a path that does not exist, so opening the port
        // fails. It is cleared right after the click, before any comparison can return early, so
        // later tests do not see it.
        qputenv("BREVANT_COM9", "/nonexistent/ttyS8");
        till.dialogs().answer(platform::MsgResult::Ok);
        f.Image2_Click();
        qunsetenv("BREVANT_COM9");
        // The failure shows a Cash Drawer Error dialog, and nothing reaches the pseudo terminal.
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Cash Drawer Error"));
        QVERIFY(port.takeSent().isEmpty());
    }

    void helpTurnsReaderModeOffEvenWithMessagesOffAndOpensTheHelpFile() {
        QStringList opened;
        // A recorder replaces the help opener: it collects each path and reports success. The
        // previous opener is restored at the end.
        const auto old = platform::setHelpOpener([&](const QString& path) {
            opened << path;
            return true;
        });
        // An empty help file is created in the till's folder, so the help file is there to open.
        QFile help(till.folder().file(QStringLiteral("Bvhelp.hlp")));
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.close();
        Form1& f = startScreen();
        QTest::mouseClick(f.Image11, Qt::LeftButton);
        // Answers the one dialog that Image7 shows when assist messages are turned off.
        till.dialogs().answer(platform::MsgResult::Ok);
        QTest::mouseClick(f.Image7, Qt::LeftButton); // messages off
        QVERIFY(!core::state().settings.AssistMessages);
        // With messages off, help adds no dialog, still turns reader mode off and hides Form19,
        // and hands the file's path to the opener.
        QTest::mouseClick(f.Image8, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().size(), size_t(1));
        QVERIFY(core::state().reader.BarcoderOff && ui::designVisible(f.ScannerOffIcon()));
        QVERIFY(!Forms::get<sales::Form19>().designVisible());
        QCOMPARE(opened, QStringList{help.fileName()});

        // Without the file the operator is told, not left waiting.
        QVERIFY(help.remove());
        till.dialogs().answer(platform::MsgResult::Ok);
        QTest::mouseClick(f.Image8, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Brevant Help"));
        QCOMPARE(opened.size(), 1);
        platform::setHelpOpener(old);
    }

    void aGroupPressBringsTheWantedReaderBackEmpty() {
        // Reader mode is set on and the scanner-off icon is shown by hand. Half-typed digits are
        // left in the reader's entry box.
        Form1& f = startScreen(); // the first set-up wants the reader
        core::state().reader.BarcoderOff = false;
        f.ScannerOffIcon()->show();
        Forms::get<sales::Form19>().BarcodeEntry()->setText(QStringLiteral("9300"));
        // The group press hides the icon, shows Form19 and empties its entry box.
        QTest::mouseClick(f.groupButton(2), Qt::LeftButton);
        QVERIFY(!ui::designVisible(f.ScannerOffIcon()));
        QVERIFY(Forms::get<sales::Form19>().designVisible());
        QVERIFY(Forms::get<sales::Form19>().BarcodeEntry()->text().isEmpty());
    }

    void minimisingHidesTheReaderAndRestoringBringsItBack() {
        Form1& f = startScreen();
        // Selling: the log-in has hidden the till balance.
        Forms::hide(Forms::get<checkout::Form18>());
        QTest::mouseClick(f.Image11, Qt::LeftButton);
        auto& reader = Forms::get<sales::Form19>();
        QVERIFY(reader.designVisible());
        // Minimising hides the reader window. Restoring to full screen shows it again, but only
        // while reader mode is on.
        f.setWindowState(f.windowState() | Qt::WindowMinimized);
        QCoreApplication::processEvents();
        QVERIFY(!reader.designVisible());
        f.setWindowState(Qt::WindowFullScreen);
        QCoreApplication::processEvents();
        QVERIFY(reader.designVisible());

        // With reader mode off, restoring leaves the reader away.
        QTest::mouseClick(f.Image9, Qt::LeftButton);
        f.setWindowState(f.windowState() | Qt::WindowMinimized);
        QCoreApplication::processEvents();
        f.setWindowState(Qt::WindowFullScreen);
        QCoreApplication::processEvents();
        QVERIFY(!reader.designVisible());
    }
};

BV_GUI_TEST_MAIN(SalesScreenTest)
#include "sales_screen_guitest.moc"
