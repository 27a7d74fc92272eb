// The sales screen driven as the operator drives it: the first activation,
// the grid per group, the item press, the tools and keys, the close box.
#include "app/flags.h"
#include "app/forms.h"
#include "app/state.h"
#include "app/window_support_ui.h"
#include "data/data_files.h"
#include "platform/dialogs.h"
#include "sales/group_titles_ui.h"
#include "sales/sales_screen_ui.h"
#include "sales/standins_ui.h"
#include "startup/settings_store.h"
#include "support/gui_main.h"
#include "support/till_folder.h"

#include "stock_fixture.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

#include <memory>

using namespace bv;
using app::Forms;
using platform::DialogScript;
using sales::Form1;

class SalesScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TillFolder> folder;
    std::unique_ptr<test::QuietSeams> seams;
    std::unique_ptr<DialogScript> dialogs;
    std::shared_ptr<db::Database> stock;

    void setTitles(const QStringList& titles) {
        auto prefs = data::openLocalFile(QStringLiteral("Prefs.mdb"));
        for (int i = 0; i < titles.size(); ++i)
            prefs->exec(QStringLiteral("UPDATE Global SET %1 = ?")
                            .arg(db::quoteIdentifier(
                                QStringLiteral("Group%1").arg(i + 1, 2, 10, QLatin1Char('0')))),
                        {titles[i]});
    }
    void setSetting(const QString& field, const QVariant& value) {
        data::openLocalFile(QStringLiteral("Constant.mdb"))
            ->exec(QStringLiteral("UPDATE Table2 SET %1 = ?").arg(db::quoteIdentifier(field)),
                   {value});
    }
    // Start-up's hand-over: group 1 selected, the set-up due, the screen shown.
    Form1& startScreen() {
        app::state().SelectedGroup = Forms::get<sales::Form2>().title(1);
        app::state().RefreshSalesScreen = true;
        Form1& f = Forms::get<Form1>();
        Forms::show(f);
        QCoreApplication::processEvents();
        return f;
    }
    static QStringList captions(const Form1& f) {
        QStringList out;
        for (int k = 1; k <= Form1::kItemButtons; ++k)
            out << f.itemButton(k)->text();
        while (!out.isEmpty() && out.back().isEmpty())
            out.removeLast();
        return out;
    }

private slots:
    void init() {
        app::resetState();
        app::resetFlags();
        startup::resetSettings();
        folder = std::make_unique<test::TillFolder>();
        QVERIFY2(folder->ok(), qPrintable(folder->error()));
        seams = std::make_unique<test::QuietSeams>();
        dialogs = std::make_unique<DialogScript>();
        stock = data::openLocalFile(QStringLiteral("Stock.mdb"));
        app::state().CurrentPriceGroup = QStringLiteral("Price A");
    }
    void cleanup() {
        Forms::unloadAll();
        test::flushDeferredDeletes();
        const int unexpected = dialogs->unexpected();
        for (const QString& t : dialogs->texts())
            if (unexpected) qWarning("box shown: %s", qPrintable(t));
        dialogs.reset();
        seams.reset();
        stock.reset();
        startup::resetSettings();
        folder.reset();
        QCOMPARE(unexpected, 0);
    }

    void firstActivationFillsTheGridOnceAndOpensTheTillBalanceOnce() {
        setTitles({QStringLiteral("Fruit"), QStringLiteral("Veg")});
        test::addPlainItem(*stock, QStringLiteral("Pear"), QStringLiteral("Fruit"));
        test::addPlainItem(*stock, QStringLiteral("Apple"), QStringLiteral("Fruit"));
        Form1& f = startScreen();
        QCOMPARE(captions(f), (QStringList{QStringLiteral("Apple"), QStringLiteral("Pear")}));
        QCOMPARE(f.windowTitle(),
                 QStringLiteral("Brevant 98 - Fruit. Selected Price Group: Price A."));
        QCOMPARE(f.groupButton(1)->text(), QStringLiteral("Fruit"));
        QCOMPARE(f.groupButton(2)->text(), QStringLiteral("Veg"));
        QCOMPARE(f.groupButton(3)->text(), QString());
        QVERIFY(Forms::exists<sales::Form18>());
        QVERIFY(Forms::get<sales::Form18>().designVisible());
        QVERIFY(app::state().reader.ReaderOn && app::state().reader.ReaderResume);
        QVERIFY(!app::state().RefreshSalesScreen);
        // The store closed after captioning the bar.
        QVERIFY(!Forms::exists<sales::Form2>());

        // A later set-up neither reloads the grid nor opens the balance again.
        Forms::hide(Forms::get<sales::Form18>());
        test::addPlainItem(*stock, QStringLiteral("Banana"), QStringLiteral("Fruit"));
        app::state().RefreshSalesScreen = true;
        Forms::show(f);
        QCoreApplication::processEvents();
        QCOMPARE(captions(f).size(), 2);
        QVERIFY(!Forms::get<sales::Form18>().designVisible());
    }

    void anEmptyGroupShowsNothingAndOnlyButtonFourBeeps() {
        setTitles({QStringLiteral("Empty")});
        test::addPlainItem(*stock, QStringLiteral("Elsewhere"), QStringLiteral("Other"));
        Form1& f = startScreen();
        QVERIFY(captions(f).isEmpty());
        QTest::mouseClick(f.itemButton(5), Qt::LeftButton);
        QCOMPARE(seams->beeps(), 0);
        QTest::mouseClick(f.Command(4), Qt::LeftButton);
        QCOMPARE(seams->beeps(), 1);
        QVERIFY(!Forms::exists<sales::Form55>());
        QCOMPARE(app::state().item.CurrentItem, QStringLiteral("0"));
    }

    void aBigGroupFillsSixtyTwoAndAReloadEmptiesStaleButtons() {
        setTitles({QStringLiteral("Big"), QStringLiteral("Small")});
        for (int i = 1; i <= 70; ++i)
            test::addPlainItem(*stock, QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0')),
                               QStringLiteral("Big"));
        test::addPlainItem(*stock, QStringLiteral("Only"), QStringLiteral("Small"));
        Form1& f = startScreen();
        const QStringList big = captions(f);
        QCOMPARE(big.size(), 62);
        QCOMPARE(f.Command(82)->text(), QStringLiteral("Item 62"));

        stock->exec(
            QStringLiteral("DELETE FROM Table1 WHERE \"Group\" = 'Big' AND Item > 'Item 02'"));
        QTest::mouseClick(f.groupButton(1), Qt::LeftButton);
        QCOMPARE(captions(f), (QStringList{QStringLiteral("Item 01"), QStringLiteral("Item 02")}));
        QVERIFY(f.itemButton(3)->toolTip().isEmpty());
        QVERIFY(f.itemCache(62).caption.isEmpty());

        QTest::mouseClick(f.groupButton(2), Qt::LeftButton);
        QCOMPARE(captions(f), QStringList{QStringLiteral("Only")});
        QCOMPARE(app::state().SelectedGroup, QStringLiteral("Small"));
        QCOMPARE(f.windowTitle(),
                 QStringLiteral("Brevant 98 - Small. Selected Price Group: Price A."));
    }

    void levelBWithInventoryNumbersAndTheSpecialFlagPublishTheSnapshot() {
        setTitles({QStringLiteral("G")});
        setSetting(QStringLiteral("YN1"), 1);
        app::state().CurrentPriceGroup = QStringLiteral("Price B");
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
        QCOMPARE(f.itemButton(1)->toolTip(), QStringLiteral("$ 2.24 each - Stock: 14"));

        QTest::mouseClick(f.itemButton(1), Qt::LeftButton);
        const app::ItemSelection& sel = app::state().item;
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
        setTitles({QStringLiteral("Mum's & Dad's")});
        test::addPlainItem(*stock, QStringLiteral("R&D"), QStringLiteral("Mum's & Dad's"));
        test::addPlainItem(*stock, QStringLiteral("Lower"), QStringLiteral("mum's & dad's"));
        Form1& f = startScreen();
        QCOMPARE(captions(f), QStringList{QStringLiteral("R&&D")});
        QCOMPARE(f.groupButton(1)->text(), QStringLiteral("Mum's && Dad's"));
        // Alt+D belongs to Done, not to the item.
        QTest::mouseClick(f.itemButton(1), Qt::LeftButton);
        QCOMPARE(app::state().item.CurrentItem, QStringLiteral("R&D"));
    }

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
    }

    void f12HandsTheSaleToTheChargeSummary() {
        setTitles({QStringLiteral("G")});
        test::addPlainItem(*stock, QStringLiteral("Pear"), QStringLiteral("G"));
        Form1& f = startScreen();
        QTest::mouseClick(f.itemButton(1), Qt::LeftButton);
        app::state().totals.SaleGrossInclTax = QStringLiteral("11.00");
        app::state().totals.SaleGrossExclTax = QStringLiteral("10.00");
        QTest::keyClick(&f, Qt::Key_F12);
        QVERIFY(Forms::exists<sales::Form17>());
        auto& cs = Forms::get<sales::Form17>();
        QVERIFY(cs.designVisible());
        QCOMPARE(cs.GrossInclTaxIn()->text(), QStringLiteral("11.00"));
        QCOMPARE(cs.GrossExclTaxIn()->text(), QStringLiteral("10.00"));
        QCOMPARE(cs.DCAgainCalls, 0);
        QVERIFY(Forms::get<sales::Form56>().designVisible());
        auto& pc = Forms::get<sales::Form55>();
        QCOMPARE(pc.LineQuantity()->text(), QStringLiteral("0"));
        QVERIFY(!pc.CustomerButton->isEnabled());
        QVERIFY(!app::designVisible(pc.BackButton));
        QCOMPARE(app::state().item.CurrentItem, QStringLiteral("0"));
        QVERIFY(app::state().reader.ReaderBlocked && !app::state().reader.ReaderOn);
        QVERIFY(app::designVisible(f.ScannerOffIcon()));
        QVERIFY(app::flags().NumLockRequest);

        // Back from the charge summary with a discount given: Done works the
        // discount out again.
        cs.DiscountAmount()->setText(QStringLiteral("-5.00"));
        cs.ChargeTotal()->setText(QStringLiteral("6.00"));
        QTest::mouseClick(f.Command83, Qt::LeftButton);
        QCOMPARE(cs.DCAgainCalls, 1);
    }

    void theCloseBoxOnlyBeeps() {
        Form1& f = startScreen();
        // What the window system sends for the close box.
        QCloseEvent box;
        QSpontaneKeyEvent::setSpontaneous(&box);
        qApp->notify(&f, &box);
        QCOMPARE(seams->beeps(), 1);
        QVERIFY(Forms::exists<Form1>());
        QVERIFY(f.designVisible());
        // A close the program asks for goes ahead.
        f.close();
        QVERIFY(!Forms::exists<Form1>());
        QCOMPARE(seams->beeps(), 1);
    }

    void aZeroSumSaleWithLinesIsStillOpen() {
        Form1& f = startScreen();
        data::openLocalFile(QStringLiteral("SalesTmp.mdb"))
            ->exec(QStringLiteral("INSERT INTO Temporary (Description, Quantity, Total) VALUES "
                                  "('Pear', 1, 2.5), ('Pear', -1, -2.5)"));
        QCOMPARE(app::state().totals.SaleGrossExclTax, QStringLiteral("0.00"));
        dialogs->answer(platform::MsgResult::Ok);
        QTest::keyClick(&f, Qt::Key_F5);
        QCOMPARE(dialogs->texts().size(), size_t(1));
        QCOMPARE(dialogs->shown().back().msg.title, QStringLiteral("Incomplete Transaction"));
        QVERIFY(!Forms::exists<sales::Form7>());
        QVERIFY(f.isEnabled());

        // Quit asks the strong warning, No by default; No sends the sale on.
        dialogs->answer(platform::MsgResult::No);
        QTest::mouseClick(f.Image4, Qt::LeftButton);
        QCOMPARE(dialogs->shown().back().msg.icon, platform::MsgIcon::Critical);
        QCOMPARE(dialogs->shown().back().msg.defaultButton, platform::MsgResult::No);
        QVERIFY(Forms::exists<sales::Form17>() && Forms::get<sales::Form17>().designVisible());
    }

    void logInWithNoSaleOpensTheLogInWindow() {
        Form1& f = startScreen();
        QTest::keyClick(&f, Qt::Key_F5);
        QVERIFY(Forms::exists<sales::Form7>() && Forms::get<sales::Form7>().designVisible());
        QVERIFY(!f.isEnabled());
    }

    void theScannerFacesSwitchReaderMode() {
        Form1& f = startScreen();
        QVERIFY(app::designVisible(f.ScannerOffIcon())); // Barcoder unticked
        QTest::mouseClick(f.Image11, Qt::LeftButton);
        QVERIFY(!app::state().reader.BarcoderOff && app::state().reader.ReaderOn);
        QVERIFY(!app::designVisible(f.Image11));
        QVERIFY(Forms::get<sales::Form19>().designVisible());
        QTest::mouseClick(f.Image9, Qt::LeftButton);
        QVERIFY(app::state().reader.BarcoderOff && !app::state().reader.ReaderResume);
        QVERIFY(app::designVisible(f.Image11));
        QVERIFY(!Forms::get<sales::Form19>().designVisible());
    }

    void f11TurnsAutoReturnOffAndShowsTheSchedule() {
        setSetting(QStringLiteral("AutoReturn"), 1);
        Form1& f = startScreen();
        QVERIFY(!app::designVisible(f.AutoReturnOffIcon()));
        dialogs->answer(platform::MsgResult::Ok); // messages are on at load
        QTest::keyClick(&f, Qt::Key_F11);
        QVERIFY(app::designVisible(f.AutoReturnOffIcon()));
        auto& schedule = Forms::get<sales::Form56>();
        QVERIFY(schedule.designVisible() && schedule.isEnabled());
        QVERIFY(app::designVisible(schedule.Command1) && app::designVisible(schedule.Command83));
    }
};

BV_GUI_TEST_MAIN(SalesScreenTest)
#include "sales_screen_guitest.moc"
