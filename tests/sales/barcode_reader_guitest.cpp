// The barcode reader driven as a scanner and an operator drive it: codes
// typed into the box and ended with Enter, the ticks, the delay, the hot keys
// and the return of an Auto line. The price computer here is the one on the
// branch; what it does with the line is its own test's business.
#include "checkout/charge_summary_ui.h"
#include "core/flags.h"
#include "core/state.h"
#include "data/interlock.h"
#include "data/number_text.h"
#include "platform/dialogs.h"
#include "sales/barcode_reader_ui.h"
#include "sales/non_inventory_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/sales_schedule_ui.h"
#include "sales/sales_screen_ui.h"
#include "sales/scan_keys_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/window_support_ui.h"

#include "screen_fixture.h"
#include "stock_fixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace bv;
using namespace Qt::StringLiterals;
using platform::MsgIcon;
using sales::Form19;
using sales::Form55;
using ui::Forms;

class BarcodeReaderTest : public QObject {
    Q_OBJECT
    test::WindowTill till;
    std::shared_ptr<platform::Database> stock;

    // The screen up with reader mode on and the reader in front of it.
    Form19& showReader() {
        test::storeSetting(u"Barcoder"_s, 1);
        // As after a log-in: the till balance done with, the screen enabled.
        test::showSalesScreenForSelling();
        auto& r = Forms::get<Form19>();
        Forms::show(r);
        QCoreApplication::processEvents();
        // Under a real X server the focus is the window's only once it is
        // active; the server takes its time on a busy machine.
        if (!QTest::qWaitForWindowActive(&r, 60000)) qWarning("the reader is not active");
        return r;
    }
    // A scanner: the code typed into the box, then Enter; the price
    // computer sets itself up with the item.
    static void scan(Form19& r, const QString& code) {
        QTest::keyClicks(r.BarcodeEntry(), code);
        QTest::keyClick(r.BarcodeEntry(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Back on the price computer (its "Cancel Selection" answered): the
    // reader comes back for the next scan.
    Form19& backToTheReader() {
        till.dialogs().answer(platform::MsgResult::Ok);
        QTest::keyClick(Forms::get<Form55>().LineQuantity(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        test::flushDeferredDeletes();
        if (!up<Form19>()) QTest::qFail("Back did not bring the reader back", __FILE__, __LINE__);
        return Forms::get<Form19>();
    }
    static bool up(ui::FormBase& w) { return w.designVisible(); }
    template <class W> static bool up() { return Forms::exists<W>() && up(Forms::get<W>()); }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        stock = data::openLocalFile(u"Stock.mdb"_s);
        core::state().CurrentPriceGroup = u"Price A"_s;
        sales::ScanKeyBuffer::instance().reset();
    }
    void cleanup() {
        sales::ScanKeyBuffer::instance().reset();
        const int unexpected = till.finish();
        stock.reset();
        QCOMPARE(unexpected, 0);
    }

    void aScanPublishesTheItemHidesTheReaderAndOpensThePriceComputer() {
        test::addStockItem(*stock, {{"Item", "Tea 'n' \"Cake\""},
                                    {"Group", "G"},
                                    {"Unit", "box"},
                                    {"BarcodeNo", "93'12\"77"},
                                    {"StockNo", "T-1"},
                                    {"Cost", 1.2},
                                    {"StockCount", 7},
                                    {"LowStockAlarm", 2},
                                    {"PriceExclTax", 2.0},
                                    {"PriceInclTax", 2.3}});
        Form19& r = showReader();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), r.BarcodeEntry(), 30000);
        scan(r, u"93'12\"77"_s);
        const core::ItemSelection& sel = core::state().item;
        QCOMPARE(sel.CurrentItem, u"Tea 'n' \"Cake\""_s);
        QCOMPARE(sel.CurrentItemCode, u"93'12\"77"_s);
        QCOMPARE(sel.CurrentPriceExcl, 2.0);
        QCOMPARE(sel.CurrentPriceIncl, 2.3);
        QCOMPARE(sel.CurrentUnit, u"box"_s);
        QCOMPARE(sel.CurrentCost, 1.2);
        QCOMPARE(sel.CurrentStockCount, 7.0);
        QCOMPARE(sel.CurrentLowStockAlarm, 2.0);
        QVERIFY(up<Form55>());
        // The price computer's set-up closed the reader.
        QVERIFY(!up<Form19>());
        QCOMPARE(Forms::get<Form55>().Text3->text(), u"Tea 'n' \"Cake\""_s);
        QCOMPARE(till.seams().beeps(), 1);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);

        // The same code again is a second visit, with the code as the item's
        // inventory number now that the settings ask for it.
        test::storeSetting(u"YN1"_s, 1);
        core::state().item.clear();
        Form19& again = backToTheReader();
        QVERIFY(again.BarcodeEntry()->text().isEmpty());
        scan(again, u"93'12\"77"_s);
        QCOMPARE(sel.CurrentItemCode, u"T-1"_s);
        QCOMPARE(Forms::get<Form55>().Text20->text(), u"T-1"_s);
        QCOMPARE(till.seams().beeps(), 2);
    }

    // Whatever level the grid sells at, a scan sells at level A unless the
    // item is on special for that level.
    void aScanSellsAtLevelAOrTheSpecialOfTheLevelInForce() {
        test::storeGroupTitle(1, u"G"_s);
        core::state().CurrentPriceGroup = u"Price B"_s;
        test::addStockItem(*stock, {{"Item", "Plain"},
                                    {"Group", "G"},
                                    {"BarcodeNo", "1"},
                                    {"PriceExclTax", 1.0},
                                    {"PriceInclTax", 1.15},
                                    {"PriceExclTaxB", 9.0},
                                    {"SPITB", 9.9}});
        test::addStockItem(*stock, {{"Item", "On special"},
                                    {"Group", "G"},
                                    {"BarcodeNo", "2"},
                                    {"PriceExclTax", 4.0},
                                    {"PriceInclTax", 4.6},
                                    {"SpecExcl", 3.0},
                                    {"SPITS", 3.45},
                                    {"UseSpecial", 0},
                                    {"UseSpecialB", 1}});
        showReader();
        const struct {
            const char* code;
            double excl, incl;
        } cases[] = {{"1", 1.0, 1.15}, {"2", 3.0, 3.45}};
        for (const auto& c : cases) {
            // The last item's set-up closed the reader; its Back brings the
            // reader back for the next scan.
            Form19& r = up<Form55>() ? backToTheReader() : Forms::get<Form19>();
            scan(r, QString::fromLatin1(c.code));
            QCOMPARE(core::state().item.CurrentPriceExcl, c.excl);
            QCOMPARE(core::state().item.CurrentPriceIncl, c.incl);
            QCOMPARE(Forms::get<Form55>().Text6->text(), data::formatMoney(c.incl));
        }
    }

    void aCodeNoItemCarriesSaysSoAndEmptiesTheClipboard() {
        test::addStockItem(*stock, {{"Item", "Milk"}, {"BarcodeNo", "100"}});
        Form19& r = showReader();
        for (const QString& code : {u"1000"_s, QString()}) {
            QGuiApplication::clipboard()->setText(u"4006381333931"_s);
            till.dialogs().answer(platform::MsgResult::Ok);
            scan(r, code);
            const auto& box = till.dialogs().shown().back().msg;
            QCOMPARE(box.title, u"Scan Unsuccessful"_s);
            QCOMPARE(box.icon, MsgIcon::Warning);
            QVERIFY(box.text.startsWith(u"Scan unsuccessful! Please check that this item is set "
                                        "up in your Stock Database."_s));
            QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
            QCOMPARE(r.BarcodeEntry()->text(), code);
            QCOMPARE(r.BarcodeEntry()->selectedText(), code);
            QVERIFY(up(r));
            QCOMPARE(core::state().item.CurrentItem, u"0"_s);
            QVERIFY(!up<Form55>());
            QVERIFY(QGuiApplication::overrideCursor() == nullptr);
            r.BarcodeEntry()->clear();
        }
        QCOMPARE(till.seams().beeps(), 0);
    }

    void theActivationShowsTheTotalsFreesTheSlotAndOnlyBeepsWhenBlocked() {
        auto& itemSlots = Forms::get<startup::Form14>().interlock();
        QCOMPARE(itemSlots.ClaimItemSlot(u"Pear"_s), data::SlotClaim::Slot1);
        core::flags().ItemLockRelease = true;
        core::state().totals.RunningGrossExcl = 10.005;
        core::state().totals.RunningGrossIncl = 11.5;
        core::flags().PriceComputerReady = true;
        Form19& r = showReader();
        QVERIFY(!core::flags().ItemLockRelease);
        QCOMPARE(data::readGlobalLocks(itemSlots.database()).T1, u"0"_s);
        QCOMPARE(r.Text1->text(), u"10.01"_s);
        QCOMPARE(r.Text2->text(), u"11.50"_s);
        QVERIFY(!core::flags().PriceComputerReady);
        QCOMPARE(ui::designVisible(r.Image1), core::state().settings.AssistMessages);

        core::state().reader.ReaderBlocked = true;
        core::flags().PriceComputerReady = true;
        core::state().totals.RunningGrossExcl = 20;
        Forms::show(r);
        QCoreApplication::processEvents();
        QCOMPARE(till.seams().beeps(), 1);
        QVERIFY(core::flags().PriceComputerReady);
        QCOMPARE(r.Text1->text(), u"10.01"_s);
    }

    void theTicksAreStoredAndComboChoosesGridOrSchedule() {
        test::storeGroupTitle(1, u"G"_s);
        test::addPlainItem(*stock, u"Apple"_s, u"G"_s);
        Form19& r = showReader();
        QVERIFY(!r.ComboSelect()->isChecked() && !r.AutoBarCode()->isChecked());
        auto& screen = Forms::get<sales::Form1>();

        // Ticked: the grid is loaded afresh and the reader stays in front.
        test::addPlainItem(*stock, u"Banana"_s, u"G"_s);
        QTest::mouseClick(r.ComboSelect(), Qt::LeftButton);
        QCOMPARE(screen.itemButton(2)->text(), u"Banana"_s);
        QCOMPARE(test::storedSetting(u"ComboSelect"_s).toInt(), 1);
        QVERIFY(up(r));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), r.BarcodeEntry(), 30000);

        // Unticked: the schedule comes up with the reader.
        core::state().reader.ReturnedToReader = true;
        QTest::mouseClick(r.ComboSelect(), Qt::LeftButton);
        QVERIFY(up<sales::Form56>() && up(r));
        QVERIFY(!core::state().reader.ReturnedToReader);
        QCOMPARE(test::storedSetting(u"ComboSelect"_s).toInt(), 0);

        QTest::mouseClick(r.AutoBarCode(), Qt::LeftButton);
        QCOMPARE(test::storedSetting(u"AutoBarCode"_s).toInt(), 1);
        // A fresh window reads both afresh.
        Forms::unload(r);
        test::flushDeferredDeletes();
        test::storeSetting(u"ComboSelect"_s, 1);
        Form19& again = Forms::get<Form19>();
        QVERIFY(again.ComboSelect()->isChecked() && again.AutoBarCode()->isChecked());
    }

    void theDelayAnswers() {
        Form19& r = showReader();
        double& delay = core::state().settings.PriceDisplayDelay;
        const struct {
            bool cancel;
            const char* answer;
            double delay;
            const char* stored;
        } cases[] = {
            {false, "500", 500, "500"}, {false, "abc", 2000, "2000"}, {false, "", 2000, "2000"},
            {true, "", 2000, "2000"},   {false, "750", 750, "750"},
        };
        for (const auto& c : cases) {
            if (c.cancel)
                till.dialogs().cancelInput();
            else
                till.dialogs().input(QString::fromLatin1(c.answer));
            QTest::mouseClick(r.Command5, Qt::LeftButton);
            QCOMPARE(delay, c.delay);
            QCOMPARE(test::storedSetting(u"Group03"_s).toString(), QString::fromLatin1(c.stored));
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), r.BarcodeEntry(), 30000);
        }
        const auto& asked = till.dialogs().shown().back().in;
        QCOMPARE(asked.title, u"Set Time Delay"_s);
        QCOMPARE(asked.defaultText, u"2000"_s);
    }

    void f11TogglesComboAndTheToolKeysTickItFirst() {
        test::storeGroupTitle(1, u"G"_s);
        Form19& r = showReader();
        auto& screen = Forms::get<sales::Form1>();
        // Each key once the reader it brought back is in use again.
        QTest::keyClick(r.BarcodeEntry(), Qt::Key_F11);
        QCoreApplication::processEvents();
        QVERIFY(r.ComboSelect()->isChecked());
        QTest::keyClick(r.BarcodeEntry(), Qt::Key_F11);
        QCoreApplication::processEvents();
        QVERIFY(!r.ComboSelect()->isChecked());

        // F9: Combo ticked (the grid reloaded, the reader shown again), then
        // the non-inventory item form in front of a disabled screen.
        test::addPlainItem(*stock, u"Fresh"_s, u"G"_s);
        QTest::keyClick(r.BarcodeEntry(), Qt::Key_F9);
        QVERIFY(r.ComboSelect()->isChecked());
        QCOMPARE(screen.itemButton(1)->text(), u"Fresh"_s);
        QVERIFY(up<sales::Form15>());
        QVERIFY(!screen.isEnabled());
        QVERIFY(!up(r));
        QCOMPARE(core::flags().PriceEntryMode, 1);
    }

    void f12IsTheReadersDone() {
        Form19& r = showReader();
        core::state().reader.ReturnedToReader = true;
        QTest::keyClick(r.BarcodeEntry(), Qt::Key_F12);
        QVERIFY(!Forms::exists<Form19>());
        QVERIFY(up<checkout::Form17>());
        QVERIFY(up<sales::Form56>());
        // The reader's own Done leaves its return path as it was.
        QVERIFY(core::state().reader.ReturnedToReader);
        QVERIFY(core::state().reader.ReaderBlocked);
    }

    // An Auto scan leaves the reader up; the price computer's set-up closes
    // it, waits, posts the line and brings a fresh reader back. A scanner
    // that starts the next code meanwhile types 13 digits and Enter into
    // whatever holds the focus: they must come out in the reader's box, and
    // scan, not in the quantity.
    void theNextScanTypedWhileAnAutoLineIsOnItsWayScansWhenTheReaderIsBack() {
        test::addStockItem(*stock, {{"Item", "First"}, {"BarcodeNo", "111"}});
        test::addStockItem(*stock, {{"Item", "Second"},
                                    {"BarcodeNo", "4006381333931"},
                                    {"PriceExclTax", 2.0},
                                    {"PriceInclTax", 2.3}});
        test::storeSetting(u"AutoBarCode"_s, 1);
        Form19& r = showReader();
        // The price computer's set-up is played by hand below, with keys
        // coming in during its wait: marked as set up, it only shows itself.
        core::flags().PriceComputerReady = true;
        scan(r, u"111"_s);
        QCOMPARE(core::state().item.CurrentItem, u"First"_s);
        QVERIFY(up(r) && up<Form55>());

        // What the price computer's set-up does, with the keys coming in
        // during its wait (one after another, as fast as events go).
        auto& pc = Forms::get<Form55>();
        Forms::unload<Form19>();
        pc.setEnabled(false);
        pc.LineQuantity()->setFocus();
        QTest::keyClicks(pc.LineQuantity(), u"4006381333931"_s);
        QTest::keyClick(pc.LineQuantity(), Qt::Key_Return);
        QCOMPARE(pc.LineQuantity()->text(), u"1"_s);
        QCOMPARE(sales::ScanKeyBuffer::instance().held(), 14);
        pc.setEnabled(true);
        Forms::hide(pc);
        auto& back = Forms::get<Form19>();
        back.BarcodeEntry()->clear();
        Forms::show(back);
        QCoreApplication::processEvents();

        // The second code scanned, as an Auto scan: the reader is up (or
        // back) with an empty box, and the quantity never saw the digits.
        QCOMPARE(core::state().item.CurrentItem, u"Second"_s);
        QVERIFY(up<Form19>());
        QVERIFY(Forms::get<Form19>().BarcodeEntry()->text().isEmpty());
        QCOMPARE(Forms::get<Form55>().LineQuantity()->text(), u"1"_s);
        QCOMPARE(sales::ScanKeyBuffer::instance().held(), 0);
    }

    // Keys held for a reader that is not coming back go where the keyboard
    // is, so nothing typed is lost.
    void heldKeysGoToTheFocusWhenTheReaderIsNotWanted() {
        test::addStockItem(*stock, {{"Item", "First"}, {"BarcodeNo", "111"}});
        test::storeSetting(u"AutoBarCode"_s, 1);
        Form19& r = showReader();
        // The steps of the price computer's set-up are played by hand here:
        // marked as set up, it only shows itself.
        core::flags().PriceComputerReady = true;
        scan(r, u"111"_s);
        auto& pc = Forms::get<Form55>();
        Forms::unload<Form19>();
        QTest::keyClicks(pc.LineQuantity(), u"25"_s);
        core::state().reader.ReaderOn = false;
        core::state().reader.ReaderResume = false;
        // The line ends with another window in front.
        QWidget front;
        auto* box = new QLineEdit(&front);
        front.show();
        front.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&front));
        box->setFocus();
        Forms::hide(pc);
        // The check after the price computer, then the delivery; under a
        // window manager the keys reach the front window in its own time.
        QTRY_COMPARE_WITH_TIMEOUT(box->text(), u"25"_s, 20000);
        QVERIFY(!sales::ScanKeyBuffer::instance().armed());
    }

    void aCodeLongerThanThirtyCharactersIsRefusedOnLeavingTheBox() {
        Form19& r = showReader();
        QTest::keyClicks(r.BarcodeEntry(), QString(31, u'7'));
        till.dialogs().answer(platform::MsgResult::Ok);
        r.Command5->setFocus();
        QVERIFY2(!till.dialogs().shown().empty(), "no box was shown");
        QCOMPARE(till.dialogs().shown().back().msg.title, u"Too Many Characters"_s);
        QVERIFY(till.dialogs().shown().back().msg.text.contains(u" 30 characters"_s));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), r.BarcodeEntry(), 30000);
    }
};

BV_GUI_TEST_MAIN(BarcodeReaderTest)
#include "barcode_reader_guitest.moc"
