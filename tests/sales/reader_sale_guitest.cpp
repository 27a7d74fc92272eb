// Selling by scanner and from the inventory list, end to end: the code typed
// into the reader, the price computer's line stored in Temporary, and the
// reader or the list back for the next item.
#include "core/flags.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "platform/dialogs_ui.h"
#include "platform/seams.h"
#include "sales/barcode_reader_ui.h"
#include "sales/inventory_list_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/sales_schedule_ui.h"
#include "sales/sales_screen_ui.h"
#include "sales/scan_keys_ui.h"
#include "support/desktop_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/value_list_view_ui.h"

#include "screen_fixture.h"
#include "stock_fixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace bv;
using namespace Qt::StringLiterals;
using sales::Form19;
using sales::Form55;
using ui::Forms;

class ReaderSaleTest : public QObject {
    Q_OBJECT
    test::WindowTill till;
    std::shared_ptr<platform::Database> stock;

    static void settle() {
        for (int i = 0; i < 6; ++i)
            QCoreApplication::processEvents();
    }
    static bool up(ui::FormBase& w) { return w.designVisible(); }
    template <class W> static bool up() { return Forms::exists<W>() && up(Forms::get<W>()); }

    // The screen up with reader mode on and the reader in front of it.
    Form19& startReading() {
        test::storeSetting(u"Barcoder"_s, 1);
        // As after a log-in: the till balance done with, the screen enabled.
        test::showSalesScreenForSelling();
        Forms::show<Form19>();
        settle();
        // On a desktop the reader gets the keyboard in the window manager's
        // time (after the till balance had it for a moment).
        (void)QTest::qWaitFor([] { return QApplication::activeWindow() == &Forms::get<Form19>(); },
                              10000);
        return Forms::get<Form19>();
    }
    // A scanner: the code and Enter typed into the reader's box, and then
    // whatever follows runs.
    static void scan(const QString& code) {
        QLineEdit* box = Forms::get<Form19>().BarcodeEntry();
        QTest::keyClicks(box, code);
        QTest::keyClick(box, Qt::Key_Return);
        settle();
    }
    static void enterQuantity() {
        QTest::keyClick(Forms::get<Form55>().LineQuantity(), Qt::Key_Return);
        settle();
    }
    struct Line {
        QString item;
        QString code;
        double quantity;
        double price;
        double exclTax;
    };
    std::vector<Line> lines() {
        std::vector<Line> out;
        for (const auto& r : data::openLocalFile(u"SalesTmp.mdb"_s)
                                 ->query(u"SELECT Description, StockNo, Quantity, Price, ExclTax "
                                         "FROM Temporary ORDER BY ID"_s))
            out.push_back({r[0].toString(), r[1].toString(), r[2].toDouble(), r[3].toDouble(),
                           r[4].toDouble()});
        return out;
    }
    void addItem(const QString& item, const QString& code, double excl = 2.0, double incl = 2.3) {
        test::addStockItem(*stock, {{"Item", item},
                                    {"Group", "G"},
                                    {"BarcodeNo", code},
                                    {"StockCount", 50},
                                    {"PriceExclTax", excl},
                                    {"PriceInclTax", incl}});
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        stock = data::openLocalFile(u"Stock.mdb"_s);
        core::state().CurrentPriceGroup = u"Price A"_s;
        core::state().session.CurrentUser = u"Kim"_s;
        test::storeGroupTitle(1, u"G"_s);
        sales::ScanKeyBuffer::instance().reset();
    }
    void cleanup() {
        sales::ScanKeyBuffer::instance().reset();
        const int unexpected = till.finish();
        stock.reset();
        QCOMPARE(unexpected, 0);
    }

    void twoScansOfOneCodeGiveTwoLinesAndTheReaderComesBackEachTime() {
        addItem(u"Milk"_s, u"9310001"_s);
        startReading();
        for (int n = 1; n <= 2; ++n) {
            scan(u"9310001"_s);
            QVERIFY(up<Form55>());
            QVERIFY(!up<Form19>());
            enterQuantity();
            QCOMPARE(lines().size(), size_t(n));
            QVERIFY(up<Form19>());
            QVERIFY(!up<Form55>());
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(),
                                      Forms::get<Form19>().BarcodeEntry(), 30000);
        }
        for (const Line& l : lines()) {
            QCOMPARE(l.item, u"Milk"_s);
            QCOMPARE(l.quantity, 1.0);
        }
    }

    // A scanned item sells at level A, or at its special when on special
    // for the level in force; a code is matched whole, quotes and all.
    void theLineCarriesTheScannedPrices() {
        core::state().CurrentPriceGroup = u"Price B"_s;
        addItem(u"Plain"_s, u"12'3\"4"_s, 1.0, 1.15);
        test::addStockItem(*stock, {{"Item", "Special B"},
                                    {"Group", "G"},
                                    {"BarcodeNo", "555"},
                                    {"PriceExclTax", 4.0},
                                    {"PriceInclTax", 4.6},
                                    {"PriceExclTaxB", 9.0},
                                    {"SPITB", 9.9},
                                    {"SpecExcl", 3.0},
                                    {"SPITS", 3.45},
                                    {"UseSpecialB", 1}});
        startReading();
        scan(u"12'3\"4"_s);
        enterQuantity();
        scan(u"555"_s);
        enterQuantity();
        const auto stored = lines();
        QCOMPARE(stored.size(), size_t(2));
        QCOMPARE(stored[0].code, u"12'3\"4"_s);
        QCOMPARE(stored[0].price, 1.15);
        QCOMPARE(stored[0].exclTax, 1.0);
        QCOMPARE(stored[1].item, u"Special B"_s);
        QCOMPARE(stored[1].price, 3.45);
        QCOMPARE(stored[1].exclTax, 3.0);
    }

    void autoPostsQuantityOneAfterTheBoundedDelayAndTheReaderComesBack() {
        addItem(u"Milk"_s, u"9310001"_s);
        test::storeSetting(u"AutoBarCode"_s, 1);
        startReading();
        const struct {
            double delay;
            int waitMs;
        } cases[] = {{700, 700}, {90000, 10000}, {-5, 0}};
        int slept = 0;
        for (const auto& c : cases) {
            core::state().settings.PriceDisplayDelay = c.delay;
            scan(u"9310001"_s);
            QCOMPARE(till.seams().sleptMs() - slept, c.waitMs);
            slept = till.seams().sleptMs();
            QVERIFY(up<Form19>());
            QVERIFY(!up<Form55>());
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(),
                                      Forms::get<Form19>().BarcodeEntry(), 30000);
        }
        const auto stored = lines();
        QCOMPARE(stored.size(), size_t(3));
        for (const Line& l : stored)
            QCOMPARE(l.quantity, 1.0);
    }

    // The scanner types the next code, 13 digits and Enter, while the last
    // line's Auto delay runs: into whatever holds the focus, well within the
    // delay. The next line is that item with quantity 1; nothing of the code
    // reaches a quantity.
    void aCodeTypedDuringTheAutoDelayIsTheNextLine() {
        addItem(u"First"_s, u"111"_s);
        addItem(u"Second"_s, u"4006381333931"_s);
        test::storeSetting(u"AutoBarCode"_s, 1);
        core::state().settings.PriceDisplayDelay = 1000;
        startReading();
        int delays = 0;
        const auto old = platform::setSleep([&delays](int) {
            if (delays++ > 0) return;
            QWidget* target = QApplication::focusWidget();
            if (!target) target = QApplication::activeWindow();
            if (!target) target = &Forms::get<Form55>();
            QTest::keyClicks(target, u"4006381333931"_s);
            QTest::keyClick(target, Qt::Key_Return);
        });
        scan(u"111"_s);
        settle();
        platform::setSleep(old);
        QCOMPARE(delays, 2);
        const auto stored = lines();
        QCOMPARE(stored.size(), size_t(2));
        QCOMPARE(stored[0].item, u"First"_s);
        QCOMPARE(stored[1].item, u"Second"_s);
        QCOMPARE(stored[0].quantity, 1.0);
        QCOMPARE(stored[1].quantity, 1.0);
        QVERIFY(up<Form19>());
        QVERIFY(Forms::get<Form19>().BarcodeEntry()->text().isEmpty());
        QCOMPARE(sales::ScanKeyBuffer::instance().held(), 0);
    }

    // From the reader's F10: the list, a supplier typed, Select, the line,
    // and the list back for the next item.
    // After "Scan Unsuccessful" the next scan lands in the reader: the box
    // is the real one, closed with Enter as the operator closes it, and the
    // scanner types into whatever has the keyboard, with no click first. On
    // a desktop a box closing hands the keyboard to a window of its own
    // choosing; the reader must have it back.
    void afterAnUnknownCodeTheNextScanLandsInTheReader() {
        addItem(u"Milk"_s, u"11111"_s);
        addItem(u"Bread"_s, u"22222"_s);
        platform::DialogBackend* script = platform::setDialogBackend(nullptr);
        platform::installWidgetDialogs();
        startReading();
        // The price computer closes the reader; the one shown again is new.
        const auto reader = [] { return &Forms::get<Form19>(); };
        QStringList boxes;
        // Enter on the box, once it is up and has the keyboard.
        const auto answerWithEnter = [&] {
            QTimer::singleShot(0, [&] {
                QWidget* box = nullptr;
                test::waitFor([&] {
                    box = QApplication::activeModalWidget();
                    return box && QApplication::activeWindow() == box;
                });
                if (!box) return;
                if (auto* m = qobject_cast<QMessageBox*>(box)) boxes << m->windowTitle();
                QTest::keyClick(box, Qt::Key_Return);
            });
        };
        // The scanner types where the keyboard is, once the window system
        // has put it somewhere: a scan is never typed into a box's closing.
        const auto scanner = [&](const QString& code) {
            test::waitFor([&] { return QApplication::focusWidget() == reader()->BarcodeEntry(); });
            QWidget* target = QApplication::focusWidget();
            QVERIFY2(target, "nothing has the keyboard");
            QTest::keyClicks(target, code);
            QTest::keyClick(target, Qt::Key_Return);
            settle();
        };
        const auto sellOne = [&](const QString& code, size_t lineCount) {
            scanner(code);
            QVERIFY2(up<Form55>(), qPrintable(u"the scan of "_s + code + u" was lost"_s));
            test::waitFor(
                [] { return QApplication::focusWidget() == Forms::get<Form55>().LineQuantity(); });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            settle();
            QCOMPARE(lines().size(), lineCount);
            QVERIFY(up(*reader()));
        };
        const auto unknown = [&](const QString& code) {
            const bool scheduleUp = up<sales::Form56>();
            answerWithEnter();
            scanner(code);
            QCOMPARE(boxes.size() > 0 ? boxes.back() : QString(), u"Scan Unsuccessful"_s);
            settle();
            // The window manager hands the keyboard on as the box goes, in
            // its own time and to a window of its own choosing: here the
            // sales screen behind the reader, as on the shop's desktop that
            // met this.
            Forms::get<sales::Form1>().activateWindow();
            settle();
            QVERIFY(up(*reader()));
            QCOMPARE(up<sales::Form56>(), scheduleUp);
            QVERIFY(test::waitFor([&] { return QApplication::activeWindow() == reader(); }));
            QCOMPARE(Forms::active(), reader());
        };
        unknown(u"99999"_s);
        unknown(u"88888"_s);
        sellOne(u"11111"_s, 1);
        sellOne(u"22222"_s, 2);
        // A later line of the sale.
        unknown(u"77777"_s);
        sellOne(u"11111"_s, 3);
        QCOMPARE(boxes.size(), 3);
        const auto stored = lines();
        QCOMPARE(stored[0].item, u"Milk"_s);
        QCOMPARE(stored[1].item, u"Bread"_s);
        QCOMPARE(stored[2].item, u"Milk"_s);
        platform::setDialogBackend(script);
    }

    void theListSellsTheFirstItemOfTheSupplierAndComesBack() {
        test::addStockItem(*stock, {{"Item", "Zinc"},
                                    {"Supplier", "O'Brien"},
                                    {"StockCount", 5},
                                    {"PriceExclTax", 2.0},
                                    {"PriceInclTax", 2.3}});
        test::addStockItem(*stock, {{"Item", "Axe"},
                                    {"Supplier", "O'Brien"},
                                    {"PriceExclTax", 9.0},
                                    {"PriceInclTax", 9.9}});
        // Auto-return: each line goes straight back to the item source.
        test::storeSetting(u"AutoReturn"_s, 1);
        Form19& reader = startReading();
        QTest::keyClick(reader.BarcodeEntry(), Qt::Key_F10);
        settle();
        auto& list = Forms::get<sales::Form4>();
        QVERIFY(up(list));
        const auto field = list.List1->findItems(u"Supplier"_s, Qt::MatchExactly).front();
        QTest::mouseClick(list.List1->viewport(), Qt::LeftButton, {},
                          list.List1->visualItemRect(field).center());
        QTest::keyClicks(list.Text14, u"o'b"_s);
        QTest::keyClick(list.Text14, Qt::Key_Return);
        settle();
        QVERIFY(up<Form55>());
        enterQuantity();
        const auto stored = lines();
        QCOMPARE(stored.size(), size_t(1));
        QCOMPARE(stored[0].item, u"Zinc"_s);
        QCOMPARE(stored[0].price, 2.3);
        QVERIFY(up(list));
        QVERIFY(!up<Form19>());

        // Gone on another till since the highlight: nothing is sold.
        auto other = platform::Database::openPrivate(till.folder().file(u"Stock.mdb"_s));
        other->exec(u"DELETE FROM Table1 WHERE Supplier = 'O''Brien'"_s);
        till.dialogs().answer(platform::MsgResult::Ok);
        QTest::keyClick(list.Text14, Qt::Key_Return);
        settle();
        QCOMPARE(till.dialogs().shown().back().msg.title, u"No Item Selected"_s);
        QCOMPARE(lines().size(), size_t(1));
        QVERIFY(!up<Form55>());
        QCOMPARE(list.List2->count(), 0);
    }
};

BV_GUI_TEST_MAIN(ReaderSaleTest)
#include "reader_sale_guitest.moc"
