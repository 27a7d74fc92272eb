// The till's main loop end to end through the real windows, as an operator
// works it on a fresh till folder: start-up, the till balance, log in, items
// from the grid and by scan, the charge summary, the commit with its receipt
// and drawer kick, the transaction-complete window and the log-in window
// again; then the sale's variants: the cancel, a credit line, a charge to a
// customer, the reader in Auto mode and a commit that fails and is retried.
//
// The program runs as a till's own user (the superuser's rights are dropped
// at the start), so that a write-protected file is one for the program too.
#include "app/start_ui.h"
#include "checkout/charge_summary_ui.h"
#include "checkout/discount_ui.h"
#include "checkout/till_balance_ui.h"
#include "checkout/trans_complete_ui.h"
#include "core/state.h"
#include "data/data_files.h"
#include "data/interlock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/keyboard_ui.h"
#include "platform/printer_ui.h"
#include "platform/recording_printer.h"
#include "platform/seams.h"
#include "platform/sound.h"
#include "registers/customer_register_ui.h"
#include "road/road_steps_ui.h"
#include "sales/barcode_reader_ui.h"
#include "sales/calculator_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/running_totals_ui.h"
#include "sales/sales_schedule_ui.h"
#include "sales/sales_screen_ui.h"
#include "settings/settings_store.h"
#include "startup/log_in_ui.h"
#include "startup/quit.h"
#include "startup/start_screen_ui.h"
#include "support/desktop_ui.h"
#include "support/gui_main_ui.h"
#include "support/printed_text.h"
#include "support/pseudo_terminal.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/window_support_ui.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace bv;
using namespace bv::test::road;
using namespace Qt::StringLiterals;
using platform::MsgResult;
using ui::Forms;

namespace {

// The item of the stock fixture that the road sells.
struct Item {
    const char* name;
    const char* group;
    const char* barcode;
    double count;
    double cost;
    double excl;
    double incl;
};
constexpr Item kBread{"Bread", "Bakery", "9300002", 10, 2.00, 3.00, 3.45};
constexpr Item kApple{"Apple", "Fruit", "9300001", 20, 1.20, 1.99, 2.24};
constexpr Item kPear{"Pear", "Fruit", "9300003", 5, 0.50, 0.80, 0.92};

} // namespace

class RoadTest : public QObject {
    Q_OBJECT
    test::WindowTill till;
    std::unique_ptr<test::PseudoTerminal> drawer;
    std::unique_ptr<platform::ScopedPrinter> scopedPrinter;
    platform::RecordingPrinter* recorder = nullptr;
    QStringList sounds;
    int numLockSwitches = 0;
    startup::Form3::ExitFn oldExit;

    // --- the folder -----------------------------------------------------------

    std::shared_ptr<platform::Database> file(const char* name) {
        return platform::Database::openPrivate(till.folder().file(QString::fromLatin1(name)));
    }
    QVariant scalar(const char* name, const QString& sql, const platform::Params& p = {}) {
        return file(name)->scalar(sql, p);
    }
    void store(const QString& field, const QVariant& value) {
        file("Constant.mdb")
            ->exec(u"UPDATE Table2 SET %1 = ?"_s.arg(platform::quoteIdentifier(field)), {value});
    }
    void addItem(const Item& i) {
        file("Stock.mdb")
            ->exec(u"INSERT INTO Table1 (Item, \"Group\", BarcodeNo, StockNo, StockCount, Cost, "
                   "PriceExclTax, PriceInclTax, SPITA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                   {QString::fromLatin1(i.name), QString::fromLatin1(i.group),
                    QString::fromLatin1(i.barcode), u"S-"_s + QString::fromLatin1(i.barcode),
                    i.count, i.cost, i.excl, i.incl, i.incl});
    }
    double stockCount(const Item& i) {
        return scalar("Stock.mdb", u"SELECT StockCount FROM Table1 WHERE Item = ?"_s,
                      {QString::fromLatin1(i.name)})
            .toDouble();
    }
    int rows(const char* name, const char* table) {
        return scalar(name, u"SELECT COUNT(*) FROM %1"_s.arg(QString::fromLatin1(table))).toInt();
    }
    data::GlobalLocks global() { return data::readGlobalLocks(*file("Prefs.mdb")); }
    QString setting(const char* field) {
        return scalar("Constant.mdb", u"SELECT %1 FROM Table2"_s.arg(QString::fromLatin1(field)))
            .toString();
    }

    // --- the operator -----------------------------------------------------------

    // With BREVANT_ROAD_SCREENSHOTS naming a folder, the screen is saved
    // there as a picture at the steps that show a window of the road, to be
    // looked at (under Xvfb at 1024x768). The wait lets the X server paint;
    // nothing is checked on the pictures. A step that several tests pass
    // through keeps the picture of the first, the road of one cash sale.
    static void shot(const char* name) {
        const QString folder = qEnvironmentVariable("BREVANT_ROAD_SCREENSHOTS");
        if (folder.isEmpty()) return;
        const QString path = folder + u'/' + QString::fromLatin1(name) + u".png"_s;
        if (QFile::exists(path)) return;
        QTest::qWait(300);
        QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    }

    static bool readerIsUsable() {
        return up<sales::Form19>() && window<sales::Form19>().isEnabled();
    }

    // Start-up as the program runs it: OK, Local, a float of 100 in the till
    // balance (`atBalance` runs while it is up), its OK; the log-in window is
    // up.
    void startTheTill(const std::function<void()>& atBalance = {}) {
        QVERIFY(app::startBrevant());
        // The program's start installed the real boxes, beep and printer; the
        // test's take their places again.
        platform::setDialogBackend(&till.dialogs());
        platform::setBeep([] {});
        auto printer =
            std::make_unique<platform::RecordingPrinter>(QStringList{u"Page"_s, u"Roll"_s});
        recorder = printer.get();
        usePrinter(std::move(printer));
        settle();
        auto& start = window<startup::Form3>();
        QCOMPARE(sounds.value(0), QString::fromLatin1(platform::kSoundStart));
        shot("01-start-screen");
        click(start.Command1);
        QVERIFY(start.Frame1->isVisible());
        shot("02-start-screen-multi-user");
        click(start.Command4);
        QVERIFY(!Forms::exists<startup::Form3>());

        auto& balance = window<checkout::Form18>();
        QVERIFY(balance.designVisible());
        QVERIFY(!window<sales::Form1>().isEnabled());
        if (atBalance) atBalance();
        QTest::keyClicks(balance.StartBalance, u"100"_s);
        shot("03-till-balance");
        click(balance.Command2);
        QVERIFY(!balance.designVisible());
        QVERIFY(up<startup::Form7>());
        shot("04-log-in");
    }
    platform::RecordingPrinter& recorderOf() {
        if (!recorder) qFatal("no recording printer");
        return *recorder;
    }
    void usePrinter(std::unique_ptr<platform::Printer> p) {
        scopedPrinter.reset();
        scopedPrinter = std::make_unique<platform::ScopedPrinter>(std::move(p));
    }
    void logIn(int row) {
        auto& login = window<startup::Form7>();
        QListWidget* list = login.UserList();
        QListWidgetItem* item = list->item(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
        QVERIFY(item->isSelected());
        click(login.Command1);
        QVERIFY(!up<startup::Form7>());
        QVERIFY(window<sales::Form1>().isEnabled());
    }
    // A group on the bar, then an item of it: the price computer comes up
    // with the item.
    void chooseFromGrid(int group, int item) {
        auto& screen = window<sales::Form1>();
        click(screen.groupButton(group));
        click(screen.itemButton(item));
        QVERIFY(up<sales::Form55>());
    }
    // The keypad's keys for a quantity ("3", "1.5"), laid out "1".."9", "0", ".".
    void typeQuantity(const QString& digits) {
        auto& pc = window<sales::Form55>();
        for (QChar c : digits)
            click(pc.Keypad.at(static_cast<size_t>(u"1234567890."_s.indexOf(c))));
    }
    void acceptLine() {
        key(window<sales::Form55>().LineQuantity(), Qt::Key_Return);
        QVERIFY(!up<sales::Form55>());
    }
    // The scanner types the code into the reader and ends with Enter.
    void scan(const Item& i) {
        QVERIFY(readerIsUsable());
        QLineEdit* box = window<sales::Form19>().BarcodeEntry();
        // The scanner types where the keyboard is. Offscreen that is known at
        // once; on an X display it follows the server's focus events, in the
        // window manager's time, and the scan waits for them.
        if (QGuiApplication::platformName() == u"offscreen"_s)
            QCOMPARE(QApplication::focusWidget(), box);
        else
            test::waitFor([box] { return QApplication::focusWidget() == box; });
        QTest::keyClicks(box, QString::fromLatin1(i.barcode));
        key(box, Qt::Key_Return);
    }
    // Done [F12] on the reader: the charge summary is up, its cash box
    // ready for the amount.
    checkout::Form17& done() {
        key(window<sales::Form19>().BarcodeEntry(), Qt::Key_F12);
        auto& cs = window<checkout::Form17>();
        if (!cs.designVisible())
            QTest::qFail("Done did not bring up the charge summary", __FILE__, __LINE__);
        // On a desktop the keyboard comes to it in the window manager's time.
        test::waitFor([&] { return QApplication::focusWidget() == cs.CashTendered(); });
        return cs;
    }
    // OK of the charge summary with the commit's question answered Yes (and
    // `more` answers for what follows).
    void pressOk(checkout::Form17& cs, std::initializer_list<MsgResult> more = {}) {
        till.dialogs().answer(MsgResult::Yes);
        for (MsgResult r : more)
            till.dialogs().answer(r);
        click(cs.Command3);
    }
    // "Serial No N Completed", then Enter: the log-in window again with no
    // user selected.
    void acknowledge(int serial) {
        auto& complete = window<checkout::TransComplete>();
        QVERIFY(complete.designVisible());
        shot("09-transaction-complete");
        QCOMPARE(complete.windowTitle(), u"Serial No %1 Completed"_s.arg(serial));
        key(&complete, Qt::Key_Return);
        QVERIFY(!Forms::exists<checkout::TransComplete>());
        loginIsBackEmpty();
    }
    void loginIsBackEmpty() {
        QVERIFY(up<startup::Form7>());
        auto& login = window<startup::Form7>();
        QVERIFY(login.isEnabled());
        QVERIFY(login.UserList()->selectedItems().isEmpty());
        QCOMPARE(login.UserList()->currentRow(), -1);
        QVERIFY(login.PasswordEntry()->text().isEmpty());
        QVERIFY(!up<sales::Form19>());
        QVERIFY(!up<checkout::Form17>());
        QVERIFY(!Forms::exists<sales::Form55>());
        QVERIFY(!Forms::exists<sales::Form56>());
        QVERIFY(!window<sales::Form1>().isEnabled());
    }
    // The folder after the sale was committed or cancelled: nothing pending,
    // no lock held, no item slot taken, the serial number where it belongs.
    void sharedRecordIsFree(qint64 refNumber) {
        const data::GlobalLocks g = global();
        QCOMPARE(g.N1, 0);
        QCOMPARE(g.N2, 0);
        QCOMPARE(g.T1, u"0"_s);
        QCOMPARE(g.T2, u"0"_s);
        QCOMPARE(g.RefNumber, refNumber);
        QCOMPARE(rows("SalesTmp.mdb", "Temporary"), 0);
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(test::dropSuperuserRights(&error), qPrintable(error));
    }

    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        sounds.clear();
        numLockSwitches = 0;
        platform::setSoundPlayer([this](const QString& name, const QString&) { sounds << name; });
        platform::setNumLockSwitch([this] { ++numLockSwitches; });
        oldExit = startup::Form3::setExitProgram([](int) { QFAIL("the program ended"); });

        // The shop: two groups, three items, two operators chosen by name.
        file("Prefs.mdb")->exec(u"UPDATE Global SET Group01 = 'Fruit', Group02 = 'Bakery'"_s);
        for (const Item& i : {kApple, kBread, kPear})
            addItem(i);
        file("Constant.mdb")->exec(u"UPDATE Users SET Name1 = 'Ann', Name2 = 'Bob'"_s);
        // As the preference pages store them: user-name log-in, stock control,
        // the reader by default, cash rounded to the nearest 5 cents, prices
        // including tax, roll receipts asked for, and a serial drawer that
        // opens on the one character 7 on port 2.
        for (const auto& [field, value] : std::initializer_list<std::pair<QString, QVariant>>{
                 {u"Sec5"_s, 1},
                 {u"StockCon1"_s, 1},
                 {u"Barcoder"_s, 1},
                 {u"AutoReturn"_s, 1},
                 {u"RoundDoll"_s, u"0.05"_s},
                 {u"Round4"_s, 1},
                 {u"ItemsInclTax"_s, 1},
                 {u"DefPrint"_s, 1},
                 {u"PrintAsk"_s, 1},
                 {u"RollDefault"_s, 1},
                 // The shop's page and roll printers, as List Printers numbers them.
                 {u"A4Index"_s, u"0"_s},
                 {u"RollIndex"_s, u"1"_s},
                 {u"CoyName"_s, u"Corner Store"_s},
                 {u"Drawer"_s, 1},
                 {u"DCommPort"_s, u"2"_s},
                 {u"DrawerASCII"_s, u"Chr"_s},
                 {u"DOpening"_s, u"7"_s},
             })
            store(field, value);
        settings::resetSettings();
        drawer = std::make_unique<test::PseudoTerminal>();
        QVERIFY(drawer->ok());
        drawer->becomePort(2);
    }

    void cleanup() {
        const int unexpected = till.finish();
        scopedPrinter.reset();
        recorder = nullptr;
        drawer.reset();
        platform::setSoundPlayer({});
        platform::setNumLockSwitch({});
        startup::Form3::setExitProgram(oldExit);
        QCOMPARE(unexpected, 0);
    }

    // ------------------------------------------------------------- the road

    void theRoadOfOneCashSale_data() {
        QTest::addColumn<bool>("pdf");
        QTest::newRow("receipt recorded") << false;
        QTest::newRow("receipt on a PDF") << true;
    }
    void theRoadOfOneCashSale() {
        QFETCH(bool, pdf);
        QTemporaryDir prints;
        startTheTill();
        const QString pdfPath = prints.path() + u"/receipt.pdf"_s;
        platform::PdfPrinter* pdfPrinter = nullptr;
        if (pdf) {
            auto p =
                std::make_unique<platform::PdfPrinter>(pdfPath, QStringList{u"Page"_s, u"Roll"_s});
            pdfPrinter = p.get();
            recorder = nullptr;
            usePrinter(std::move(p));
        }
        logIn(0);
        QVERIFY(readerIsUsable());
        QCOMPARE(global().RefNumber, 1000);
        shot("05-sales-screen-and-reader");

        // Three loaves from the grid's second group.
        chooseFromGrid(2, 1);
        auto& pc = window<sales::Form55>();
        QCOMPARE(pc.Text3->text(), u"Bread"_s);
        typeQuantity(u"3"_s);
        QCOMPARE(pc.LineQuantity()->text(), u"3"_s);
        QCOMPARE(pc.Text2->text(), u"10.35"_s);
        shot("06-price-computer");
        acceptLine();
        shot("07-schedule-and-reader");
        QCOMPARE(stockCount(kBread), 7.0);
        QCOMPARE(rows("SalesTmp.mdb", "Temporary"), 1);
        // The sale took its serial number with its first line.
        QCOMPARE(global().RefNumber, 1001);
        QVERIFY(readerIsUsable());

        // An apple by scan, quantity 1 as the price computer offers it.
        scan(kApple);
        QVERIFY(up<sales::Form55>());
        QCOMPARE(window<sales::Form55>().Text3->text(), u"Apple"_s);
        QCOMPARE(global().T1, u"Apple"_s);
        acceptLine();
        QCOMPARE(stockCount(kApple), 19.0);
        QVERIFY(readerIsUsable());

        checkout::Form17& cs = done();
        QCOMPARE(cs.windowTitle(), u"Charge Summary - Serial No: 1001"_s);
        QCOMPARE(cs.Text13->text(), u"12.59"_s);
        // A real X server on a busy machine makes the window active (and so
        // its focus the keyboard's) in its own time.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), cs.CashTendered(), 60000);
        QCOMPARE(numLockSwitches, 1);
        QTest::keyClicks(cs.CashTendered(), u"20"_s);
        QCOMPARE(cs.ChargeTotal()->text(), u"12.60"_s);
        QCOMPARE(cs.ChangeAmount()->text(), u"7.40"_s);
        shot("08-charge-summary");
        QVERIFY(drawer->takeSent().isEmpty());

        // OK: "Continue?" and "Print?" answered Yes.
        pressOk(cs, {MsgResult::Yes});
        QCOMPARE(till.dialogs().shown().back().msg.title, u"Print?"_s);
        QCOMPARE(drawer->takeSent(), QByteArray("\x07"));
        const QStringList want{
            u"Corner Store"_s,          u"CASH SALE   Serial No: 1001"_s, u"Sold by: Ann"_s,
            u"Bread 3 @ 3.45 10.35"_s,  u"Apple 1 @ 2.24 2.24"_s,         u"GROSS 12.59"_s,
            u"TOTAL CHARGE12.60"_s,     u"Amount received 20.00"_s,       u"Change given 7.40"_s,
            u"Received With Thanks."_s,
        };
        QStringList got;
        if (pdf) {
            QCOMPARE(pdfPrinter->writtenFiles(), QStringList{pdfPath});
            got = test::pdfLines(pdfPath);
        } else {
            QCOMPARE(recorder->sent.size(), size_t(1));
            QVERIFY(recorder->last().roll);
            QCOMPARE(recorder->last().printerName, u"Roll"_s);
            got = test::squeezed(recorder->last().lines());
        }
        // Every line of the receipt that matters, in its order.
        QCOMPARE(test::inOrder(got, want), test::squeezed(want));

        acknowledge(1001);
        shot("10-log-in-again");
        QCOMPARE(sounds.count(QString::fromLatin1(platform::kSoundChimes)), 1);

        QCOMPARE(stockCount(kBread), 7.0);
        QCOMPARE(stockCount(kApple), 19.0);
        QCOMPARE(stockCount(kPear), 5.0);
        QCOMPARE(rows("Sales.mdb", "Sales"), 1);
        QCOMPARE(rows("SalesTmp.mdb", "Sales"), 2);
        const auto summary =
            file("Sales.mdb")
                ->query(
                    u"SELECT RefNumber, UserName, Type, Gross, Charge, Recd, Payments FROM Sales"_s);
        QCOMPARE(summary[0][0].toInt(), 1001);
        QCOMPARE(summary[0][1].toString(), u"Ann"_s);
        QCOMPARE(summary[0][2].toString(), u"Cash Sale"_s);
        QCOMPARE(summary[0][3].toDouble(), 12.59);
        QCOMPARE(summary[0][4].toDouble(), 12.60);
        QCOMPARE(summary[0][5].toDouble(), 20.00);
        QCOMPARE(summary[0][6].toString(), u"Cash: $ 20.00,  "_s);
        const auto lines =
            file("SalesTmp.mdb")
                ->query(u"SELECT Description, Quantity, Total, RefNumber FROM Sales ORDER BY ID"_s);
        QCOMPARE(lines[0][0].toString(), u"Bread"_s);
        QCOMPARE(lines[0][1].toDouble(), 3.0);
        QCOMPARE(lines[0][2].toDouble(), 10.35);
        QCOMPARE(lines[1][0].toString(), u"Apple"_s);
        QCOMPARE(lines[1][3].toInt(), 1001);
        QCOMPARE(setting("StartBalance").toDouble(), 100.0);
        QCOMPARE(setting("Turnover").toDouble(), 12.60);
        QCOMPARE(setting("TillBalance").toDouble(), 112.60);
        sharedRecordIsFree(1001);

        // The day ends at the log-in window: its quit icon, and Yes.
        bool ended = false;
        const auto oldEnd = startup::setProgramEnd([&ended] { ended = true; });
        till.dialogs().answer(MsgResult::Yes);
        click(window<startup::Form7>().Image1);
        startup::setProgramEnd(oldEnd);
        QCOMPARE(till.dialogs().shown().back().msg.text, u"Are you sure you wish to quit?"_s);
        QVERIFY(ended);
        QCOMPARE(sounds.last(), QString::fromLatin1(platform::kSoundTada));
    }

    // ------------------------------------------------------------- variants

    void theCancelPutsEverythingBackAndTheNextSaleGetsTheSameNumber() {
        startTheTill();
        logIn(1);
        chooseFromGrid(2, 1);
        typeQuantity(u"3"_s);
        acceptLine();
        scan(kApple);
        acceptLine();
        QCOMPARE(stockCount(kBread), 7.0);
        QCOMPARE(global().RefNumber, 1001);
        checkout::Form17& cs = done();
        // The cash worked out on the touch calculator: its Apply writes the
        // box that had the focus.
        click(cs.Image10);
        auto& calc = window<sales::Calculator>();
        QVERIFY(!cs.isEnabled());
        click(calc.Number[2]);
        click(calc.Number[0]);
        shot("12-calculator");
        click(calc.Command1);
        QVERIFY(!Forms::exists<sales::Calculator>());
        QVERIFY(cs.isEnabled());
        QCOMPARE(cs.CashTendered()->text(), u"20.00"_s);
        if (QGuiApplication::platformName() == u"offscreen"_s)
            QCOMPARE(QApplication::focusWidget(), cs.CashTendered());
        QCOMPARE(cs.ChangeAmount()->text(), u"7.40"_s);
        // The drawer opened from the charge summary, by its key.
        key(cs.CashTendered(), Qt::Key_F8);
        QCOMPARE(drawer->takeSent(), QByteArray("\x07"));

        // F5, and the question answered No: the sale stays open.
        till.dialogs().answer(MsgResult::No);
        key(cs.CashTendered(), Qt::Key_F5);
        QCOMPARE(till.dialogs().shown().back().msg.title, u"Cancel Transaction?"_s);
        QVERIFY(up<checkout::Form17>());
        QCOMPARE(rows("SalesTmp.mdb", "Temporary"), 2);

        till.dialogs().answer(MsgResult::Yes);
        key(cs.CashTendered(), Qt::Key_F5);
        loginIsBackEmpty();
        QCOMPARE(stockCount(kBread), 10.0);
        QCOMPARE(stockCount(kApple), 20.0);
        sharedRecordIsFree(1000);
        QCOMPARE(rows("Sales.mdb", "Sales"), 0);
        QCOMPARE(rows("SalesTmp.mdb", "Sales"), 0);
        QCOMPARE(setting("Turnover").toDouble(), 0.0);
        QCOMPARE(setting("TillBalance").toDouble(), 100.0);
        QVERIFY(drawer->takeSent().isEmpty());
        QVERIFY(recorderOf().sent.empty());

        // The next sale starts afresh, with a charge summary set up for it,
        // and takes the number given back.
        logIn(0);
        QVERIFY(readerIsUsable());
        scan(kPear);
        QCOMPARE(window<sales::Form55>().LineQuantity()->text(), u"1"_s);
        acceptLine();
        checkout::Form17& next = done();
        QCOMPARE(next.windowTitle(), u"Charge Summary - Serial No: 1001"_s);
        QVERIFY(!window<sales::Form1>().isEnabled());
        QCOMPARE(next.Text13->text(), u"0.92"_s);
        QTest::keyClicks(next.CashTendered(), u"1"_s);
        pressOk(next, {MsgResult::Yes});
        acknowledge(1001);
        QCOMPARE(stockCount(kPear), 4.0);
        QCOMPARE(rows("SalesTmp.mdb", "Sales"), 1);
        // The summary's profit and tax are this sale's alone.
        const auto summary = file("Sales.mdb")->query(u"SELECT Profit, Tax FROM Sales"_s);
        QCOMPARE(summary[0][0].toDouble(), 0.30);
        QCOMPARE(summary[0][1].toDouble(), 0.12);
        sharedRecordIsFree(1001);
    }

    void aCreditLineGivesStockBackAndLowersTheSale() {
        startTheTill();
        logIn(0);
        // The reader together with the touch screen ("Combo"): after a line
        // from the grid the screen is back, and the reader in front of it
        // takes the next scan.
        click(window<sales::Form19>().ComboSelect());
        QCOMPARE(setting("ComboSelect").toInt(), 1);
        chooseFromGrid(2, 1);
        typeQuantity(u"3"_s);
        acceptLine();
        QVERIFY(!up<sales::Form56>());
        // An apple brought back: scanned, then "-".
        scan(kApple);
        click(window<sales::Form55>().CreditImage);
        QVERIFY(!up<sales::Form55>());
        QCOMPARE(stockCount(kApple), 21.0);
        QVERIFY(readerIsUsable());

        checkout::Form17& cs = done();
        QCOMPARE(cs.Text13->text(), u"8.11"_s);
        QCOMPARE(cs.Combo1->currentText(), u"Cash Sale"_s);
        QTest::keyClicks(cs.CashTendered(), u"10"_s);
        QCOMPARE(cs.ChargeTotal()->text(), u"8.10"_s);
        QCOMPARE(cs.ChangeAmount()->text(), u"1.90"_s);
        pressOk(cs, {MsgResult::Yes});
        QStringList got = test::squeezed(recorderOf().last().lines());
        QVERIFY2(got.contains(u"Apple-1@2.24-2.24"_s), qPrintable(got.join(u'|')));
        acknowledge(1001);

        const auto lines =
            file("SalesTmp.mdb")->query(u"SELECT Quantity, Total FROM Sales ORDER BY ID"_s);
        QCOMPARE(lines.size(), size_t(2));
        QCOMPARE(lines[1][0].toDouble(), -1.0);
        QCOMPARE(lines[1][1].toDouble(), -2.24);
        QCOMPARE(scalar("Sales.mdb", u"SELECT Charge FROM Sales"_s).toDouble(), 8.10);
        QCOMPARE(stockCount(kApple), 21.0);
        QCOMPARE(stockCount(kBread), 7.0);
        QCOMPARE(setting("Turnover").toDouble(), 8.10);
        sharedRecordIsFree(1001);

        // The next operator's Done before any item: nothing of this sale is
        // handed on.
        logIn(1);
        till.dialogs().answer(MsgResult::Ok);
        checkout::Form17& empty = done();
        QCOMPARE(till.dialogs().shown().back().msg.title, u"Zero Value Transaction"_s);
        QCOMPARE(empty.Text13->text(), u"0.00"_s);
        till.dialogs().answer(MsgResult::Yes);
        key(empty.CashTendered(), Qt::Key_F5);
        loginIsBackEmpty();
        sharedRecordIsFree(1001);
    }

    void aChargeToACustomerIsPostedToTheAccount() {
        file("Customer.mdb")
            ->exec(u"INSERT INTO Table1 (CustNo, Surname, Company, Balance) VALUES "
                   "('1005', 'Smith', 'Acme', -20)"_s);
        store(u"T4"_s, u"1"_s);
        settings::resetSettings();
        startTheTill();
        logIn(0);
        chooseFromGrid(2, 1);
        typeQuantity(u"2"_s);
        acceptLine();
        checkout::Form17& cs = done();

        // "Charge (Invoice)" from the type box: the register comes up for
        // the customer, and its OK brings the charge summary back.
        cs.Combo1->showPopup();
        QAbstractItemView* types = cs.Combo1->view();
        QTest::mouseClick(types->viewport(), Qt::LeftButton, {},
                          types->visualRect(types->model()->index(1, 0)).center());
        settle();
        QCOMPARE(cs.Combo1->currentText(), u"Charge (Invoice)"_s);
        auto& reg = window<registers::Form11>();
        QVERIFY(reg.designVisible());
        shot("11-customer-register");
        QVERIFY(!cs.isEnabled());
        click(reg.Command1);
        QVERIFY(!reg.designVisible());
        QVERIFY(cs.isEnabled());
        QCOMPARE(cs.AmountReceived()->text(), u"6.90"_s);
        QVERIFY(cs.Text27->toPlainText().startsWith(u"Cust 1005 Smith Acme: "_s));
        cs.SaleDetailsEntry()->setFocus();
        QTest::keyClicks(cs.SaleDetailsEntry(), u"Order 77"_s);

        pressOk(cs, {MsgResult::Yes});
        // An invoice on the page printer, with the customer's details.
        QCOMPARE(recorderOf().sent.size(), size_t(1));
        QVERIFY(!recorderOf().last().roll);
        const QStringList page = test::squeezed(recorderOf().last().lines());
        QVERIFY2(page.contains(u"SmithAccountNo:1005"_s), qPrintable(page.join(u'|')));
        // No cash in the drawer for a charge.
        QVERIFY(drawer->takeSent().isEmpty());
        acknowledge(1001);

        const auto entry =
            file("Customer.mdb")
                ->query(
                    u"SELECT CustomerNo, Invoice, Received, Balance, Details FROM InvoiceRecord"_s);
        QCOMPARE(entry.size(), size_t(1));
        QCOMPARE(entry[0][0].toString(), u"1005"_s);
        QCOMPARE(entry[0][1].toDouble(), -6.90);
        QCOMPARE(entry[0][2].toDouble(), 0.0);
        QCOMPARE(entry[0][3].toDouble(), -26.90);
        QCOMPARE(entry[0][4].toString(), u"Serial No 1001. Order 77"_s);
        QCOMPARE(scalar("Customer.mdb", u"SELECT Balance FROM Table1"_s).toDouble(), -26.90);
        const auto summary =
            file("Sales.mdb")->query(u"SELECT Type, Customer, Charge, Recd, Payments FROM Sales"_s);
        QCOMPARE(summary[0][0].toString(), u"Charge (Invoice)"_s);
        QCOMPARE(summary[0][1].toString(), u"1005"_s);
        QCOMPARE(summary[0][2].toDouble(), 6.90);
        QCOMPARE(summary[0][3].toDouble(), 6.90);
        QCOMPARE(summary[0][4].toString(), u"Order 77"_s);
        QCOMPARE(scalar("SalesTmp.mdb", u"SELECT Customer FROM Sales"_s).toString(), u"1005"_s);
        sharedRecordIsFree(1001);
        // The next operator's sale is nobody's charge.
        QVERIFY(!core::state().sale.CustomerSelected);
    }

    void theReaderInAutoModePostsEachScanAtQuantityOneAndEftposPays() {
        test::PseudoTerminal terminal;
        QVERIFY(terminal.ok());
        terminal.becomePort(1);
        startTheTill();
        logIn(0);
        auto& reader = window<sales::Form19>();
        click(reader.AutoBarCode());
        QVERIFY(reader.AutoBarCode()->isChecked());
        QCOMPARE(setting("AutoBarCode").toInt(), 1);
        const int sleptBefore = till.seams().sleptMs();
        for (int n = 1; n <= 2; ++n) {
            scan(kApple);
            // Shown for the display delay, then posted without a key.
            QVERIFY(!up<sales::Form55>());
            QCOMPARE(rows("SalesTmp.mdb", "Temporary"), n);
            QVERIFY(readerIsUsable());
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(),
                                      window<sales::Form19>().BarcodeEntry(), 60000);
        }
        QCOMPARE(till.seams().sleptMs() - sleptBefore, 2 * 2000);
        QCOMPARE(stockCount(kApple), 18.0);

        checkout::Form17& cs = done();
        QCOMPARE(cs.Text13->text(), u"4.48"_s);
        // Paid on the EFTPOS terminal: "&Next" sends the amount, the
        // operator confirms the terminal's result, and OK commits.
        cs.Text25->setFocus();
        QTest::keyClicks(cs.Text25, u"4.48"_s);
        QCOMPARE(cs.Command3->text(), u"&Next"_s);
        till.dialogs().answer(MsgResult::Yes).answer(MsgResult::Yes);
        click(cs.Command3);
        QCOMPARE(till.dialogs().shown().back().msg.title, u"EFT Successful?"_s);
        QCOMPARE(terminal.takeSent(), QByteArray("4.48"));
        QCOMPARE(cs.Command3->text(), u"&OK"_s);
        QVERIFY(!cs.CashTendered()->isEnabled());
        QCOMPARE(rows("Sales.mdb", "Sales"), 0);
        // No "Continue?" for a sale paid by EFTPOS: the next box is "Print?".
        till.dialogs().answer(MsgResult::Yes);
        click(cs.Command3);
        QCOMPARE(till.dialogs().shown().back().msg.title, u"Print?"_s);
        acknowledge(1001);
        QVERIFY(terminal.takeSent().isEmpty());
        QCOMPARE(scalar("Sales.mdb", u"SELECT Payments FROM Sales"_s).toString(),
                 u"EFTPOS : $ 4.48,  "_s);
        const auto lines = file("SalesTmp.mdb")->query(u"SELECT Quantity FROM Sales"_s);
        QCOMPARE(lines.size(), size_t(2));
        QCOMPARE(lines[0][0].toDouble(), 1.0);
        QCOMPARE(lines[1][0].toDouble(), 1.0);
        sharedRecordIsFree(1001);
    }

    // ------------------------------------------------------- on a desktop

    // A tap on the window behind, as a finger gives it: the window in use
    // stays in front and keeps the keyboard.
    void tapBehind(QWidget& front, QWidget& behind, const char* what) {
        QVERIFY2(test::waitFor([&] { return test::hasKeyboard(front); }),
                 qPrintable(u"%1 did not get the keyboard"_s.arg(QLatin1String(what))));
        QVERIFY2(test::tap(behind, test::uncovered(behind, front)),
                 qPrintable(u"the window manager did not take the tap behind %1"_s.arg(
                     QLatin1String(what))));
        // The window manager alone did not cover the window in use...
        QVERIFY2(test::stackedAbove(front, behind),
                 qPrintable(u"a tap behind %1 raised the window behind over it"_s.arg(
                     QLatin1String(what))));
        // ... and once the program has had the tap, the window in use is in
        // front with the keyboard.
        QVERIFY2(test::waitFor(
                     [&] { return test::stackedAbove(front, behind) && test::hasKeyboard(front); }),
                 qPrintable(
                     u"a tap behind %1 took the front or the keyboard"_s.arg(QLatin1String(what))));
        settle();
    }

    void theWindowInUseStaysInFrontOfATapBehindIt() {
        if (!test::desktopRunning())
            QSKIP("needs a window manager: the window tests' pass under openbox");
        startTheTill([this] {
            tapBehind(window<checkout::Form18>(), window<sales::Form1>(), "the till balance");
        });
        auto& screen = window<sales::Form1>();
        auto& login = window<startup::Form7>();
        tapBehind(login, screen, "the log-in window");
        // The sales screen has a taskbar entry, the way back to a minimised
        // till; the till's other windows have none.
        QVERIFY(!test::windowState(screen).contains(u"SKIP_TASKBAR"_s));
        QVERIFY(test::windowState(screen).contains(u"FULLSCREEN"_s));

        // Minimised, the log-in window takes the sales screen with it;
        // restored from the taskbar, both come back, the log-in in front.
        test::minimise(login);
        QVERIFY(test::waitFor([&] { return !screen.isVisible(); }));
        test::restoreAsTaskbar(login);
        QVERIFY2(test::waitFor([&] {
                     return screen.isVisible() && test::stackedAbove(login, screen) &&
                            test::hasKeyboard(login) &&
                            test::windowState(screen).contains(u"FULLSCREEN"_s);
                 }),
                 "the restored log-in window is not in front of the full-screen sales screen");

        logIn(0);
        QVERIFY(readerIsUsable());
        QVERIFY(test::windowState(window<sales::Form19>()).contains(u"SKIP_TASKBAR"_s));
        chooseFromGrid(2, 1);
        auto& pc = window<sales::Form55>();
        QVERIFY(test::windowState(pc).contains(u"SKIP_TASKBAR"_s));
        tapBehind(pc, screen, "the price computer");
        // The keyboard is the price computer's: Enter posts the line.
        test::pressKey("Return");
        QVERIFY(test::waitFor([] { return !up<sales::Form55>(); }));
        settle();
        QCOMPARE(rows("SalesTmp.mdb", "Temporary"), 1);
        auto& schedule = window<sales::Form56>();
        QVERIFY(test::windowState(schedule).contains(u"SKIP_TASKBAR"_s));
        QVERIFY(test::windowState(schedule).contains(u"FULLSCREEN"_s));

        checkout::Form17& cs = done();
        tapBehind(cs, schedule, "the charge summary");
        test::typeKeys(u"20"_s);
        QVERIFY(test::waitFor([&] { return cs.CashTendered()->text() == u"20"_s; }));
        pressOk(cs, {MsgResult::Yes});
        auto& complete = window<checkout::TransComplete>();
        QVERIFY(complete.designVisible());
        tapBehind(complete, schedule, "the transaction-complete window");
        test::pressKey("Return");
        QVERIFY(test::waitFor([] { return !Forms::exists<checkout::TransComplete>(); }));
        settle();
        loginIsBackEmpty();
        // After the sale the sales screen is full screen as before.
        QVERIFY(test::waitFor([&] { return test::windowState(screen).contains(u"FULLSCREEN"_s); }));
        QCOMPARE(rows("Sales.mdb", "Sales"), 1);
    }

    void aCommitThatFailsIsRecordedOnceWhenTheFileIsWritableAgain() {
        startTheTill();
        logIn(0);
        chooseFromGrid(2, 1);
        typeQuantity(u"3"_s);
        acceptLine();
        checkout::Form17& cs = done();
        QTest::keyClicks(cs.CashTendered(), u"20"_s);

        // The sales summaries' file is write-protected while the sale is open.
        const QString summaries = till.folder().file(u"Sales.mdb"_s);
        const auto writable = QFile::permissions(summaries);
        QVERIFY(QFile::setPermissions(summaries,
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        till.dialogs().answer(MsgResult::Yes).answer(MsgResult::Ok);
        click(cs.Command3);
        const auto& box = till.dialogs().shown().back().msg;
        QCOMPARE(box.title, u"Sale Not Recorded"_s);
        QVERIFY2(box.text.contains(summaries) && box.text.contains(u"write-protected"_s),
                 qPrintable(box.text));
        // Nothing of it anywhere, nothing printed or opened, no lock held; the
        // charge summary is there for another OK.
        QVERIFY(up<checkout::Form17>() && cs.isEnabled());
        QVERIFY(cs.Command3->isEnabled() && cs.Command6->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), cs.CashTendered(), 30000);
        QCOMPARE(rows("SalesTmp.mdb", "Temporary"), 1);
        QCOMPARE(rows("SalesTmp.mdb", "Sales"), 0);
        QCOMPARE(global().N1, 0);
        QCOMPARE(global().N2, 0);
        QCOMPARE(setting("Turnover").toDouble(), 0.0);
        QVERIFY(drawer->takeSent().isEmpty());
        QVERIFY(recorderOf().sent.empty());
        QVERIFY(!Forms::exists<checkout::TransComplete>());

        QVERIFY(QFile::setPermissions(summaries, writable));
        QCOMPARE(rows("Sales.mdb", "Sales"), 0);
        pressOk(cs, {MsgResult::Yes});
        acknowledge(1001);
        QCOMPARE(rows("Sales.mdb", "Sales"), 1);
        QCOMPARE(rows("SalesTmp.mdb", "Sales"), 1);
        QCOMPARE(recorderOf().sent.size(), size_t(1));
        QCOMPARE(drawer->takeSent(), QByteArray("\x07"));
        QCOMPARE(setting("Turnover").toDouble(), 10.35);
        QCOMPARE(stockCount(kBread), 7.0);
        sharedRecordIsFree(1001);
    }

    void aDiscountGivenBeforeBackIsWorkedOutAgainAtTheNextDone() {
        startTheTill();
        logIn(0);
        chooseFromGrid(2, 1);
        acceptLine();
        checkout::Form17& cs = done();
        QCOMPARE(cs.Text13->text(), u"3.45"_s);
        // A discount of 1.00 on the loaf.
        click(cs.Command1);
        auto& dc = window<checkout::Form58>();
        QVERIFY(dc.designVisible());
        click(dc.Text1);
        QTest::keyClicks(dc.Text1, u"1"_s);
        click(dc.Command1);
        QCOMPARE(cs.DiscountAmount()->text(), u"-1.00"_s);
        QCOMPARE(cs.ChargeTotal()->text(), u"2.45"_s);

        // Back for an apple; Done works the discount out again on the new
        // total, through the calculator, before anything is paid.
        key(cs.CashTendered(), Qt::Key_F11);
        QVERIFY(!cs.designVisible());
        scan(kApple);
        acceptLine();
        checkout::Form17& again = done();
        QVERIFY2(dc.designVisible(), "the discount calculator did not open again");
        QCOMPARE(dc.Text2->text(), u"5.69"_s);
        QVERIFY(!again.isEnabled());
        click(dc.Text1);
        QTest::keyClicks(dc.Text1, u"1.50"_s);
        click(dc.Command1);
        QCOMPARE(again.DiscountAmount()->text(), u"-1.50"_s);
        QCOMPARE(again.ChargeTotal()->text(), u"4.19"_s);
        QTest::keyClicks(again.CashTendered(), u"5"_s);
        pressOk(again, {MsgResult::Yes});
        acknowledge(1001);
        const auto summary =
            file("Sales.mdb")->query(u"SELECT Gross, Discount, Purchase, Charge FROM Sales"_s);
        QCOMPARE(summary[0][0].toDouble(), 5.69);
        QCOMPARE(summary[0][1].toDouble(), -1.50);
        QCOMPARE(summary[0][2].toDouble(), 4.19);
        QCOMPARE(summary[0][3].toDouble(), 4.20);
        sharedRecordIsFree(1001);
    }

    void withoutTheReaderBackFromTheChargeSummaryShowsTheScreenThatHasTheKeys_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("Enter") << 0;
        QTest::newRow("the click") << 1;
        QTest::newRow("F11") << 2;
    }
    void withoutTheReaderBackFromTheChargeSummaryShowsTheScreenThatHasTheKeys() {
        QFETCH(int, way);
        // No reader and no auto-return, as on a fresh folder: after the line
        // the schedule is up with the keys on its "<< Stock [Enter]".
        store(u"Barcoder"_s, 0);
        store(u"AutoReturn"_s, 0);
        settings::resetSettings();
        int beeps = 0;
        startTheTill();
        platform::setBeep([&beeps] { ++beeps; });
        logIn(0);
        chooseFromGrid(2, 1);
        acceptLine();
        auto& schedule = window<sales::Form56>();
        QVERIFY(schedule.designVisible() && schedule.isEnabled());
        QCOMPARE(schedule.focusWidget(), schedule.Command1);
        key(schedule.Command1, Qt::Key_F12);
        auto& cs = window<checkout::Form17>();
        QVERIFY(cs.designVisible());

        // Back: the schedule comes up as it was left, with the keys, not
        // greyed in front of the sales screen; its way back to stock leads
        // there, by Enter, a click or F11, and does not beep as it does while
        // the charge summary is up.
        key(cs.CashTendered(), Qt::Key_F11);
        QVERIFY(!cs.designVisible());
        QVERIFY2(schedule.designVisible() && schedule.isEnabled(),
                 "Back left the schedule greyed in front");
        QCOMPARE(schedule.focusWidget(), schedule.Command1);
        if (way == 0)
            key(schedule.Command1, Qt::Key_Return);
        else if (way == 1)
            click(schedule.Command1);
        else
            key(schedule.Command1, Qt::Key_F11);
        QVERIFY2(!schedule.designVisible(), "the schedule stayed: its way back to stock beeped");
        QCOMPARE(beeps, 0);
        platform::setBeep([] {});
        auto& screen = window<sales::Form1>();
        QVERIFY(screen.designVisible() && screen.isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(screen.focusWidget(), screen.Command83, 30000);

        // A second line, and Done on the sales screen: the sale has both.
        chooseFromGrid(1, 1);
        acceptLine();
        key(screen.Command83, Qt::Key_F12);
        QVERIFY(window<checkout::Form17>().designVisible());
        QCOMPARE(window<checkout::Form17>().Text13->text(), u"5.69"_s);
    }

    // Reader mode on with its Combo tick clear (reader plus schedule), and
    // auto-return off: each line goes back to the reader, and the running
    // totals strip, which belongs to the Combo and to selling without the
    // reader, never comes up, nor after the charge summary's Back.
    void theRunningTotalsStayAwayFromTheReaderWithoutItsCombo() {
        store(u"AutoReturn"_s, 0);
        store(u"ComboSelect"_s, 0);
        settings::resetSettings();
        startTheTill();
        logIn(0);
        QVERIFY(!window<sales::Form19>().ComboSelect()->isChecked());
        for (int n = 1; n <= 2; ++n) {
            scan(n == 1 ? kApple : kBread);
            QVERIFY(up<sales::Form55>());
            acceptLine();
            QCOMPARE(rows("SalesTmp.mdb", "Temporary"), n);
            QVERIFY(readerIsUsable());
            QVERIFY2(!up<sales::Form22>(), "the running totals came up after a stock line");
        }
        auto& cs = done();
        key(cs.CashTendered(), Qt::Key_F11);
        QVERIFY(!cs.designVisible());
        QVERIFY(up<sales::Form19>());
        QVERIFY2(!up<sales::Form22>(), "the running totals came up after Back");
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(),
                                  window<sales::Form19>().BarcodeEntry(), 30000);
        // The next scan is a line of the same sale.
        scan(kPear);
        acceptLine();
        QCOMPARE(rows("SalesTmp.mdb", "Temporary"), 3);
        QVERIFY(!up<sales::Form22>());
    }

    void aZeroValueVisitLeavesTheNextDoneOfTheSaleSetUpAfresh() {
        // What sales cut off mid-commit left: no journal names it, so the
        // start removes it.
        const QString orphan = till.folder().file(u"SalesTmp.mdb-mj0123459AB"_s);
        {
            QFile f(orphan);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("a super-journal no journal names");
        }
        startTheTill();
        QVERIFY2(!QFile::exists(orphan), "the orphan super-journal is still there");
        logIn(0);
        // Done with no item: the zero-value notice, then Back.
        till.dialogs().answer(MsgResult::Ok);
        checkout::Form17& cs = done();
        QCOMPARE(till.dialogs().shown().back().msg.title, u"Zero Value Transaction"_s);
        key(cs.CashTendered(), Qt::Key_F11);
        // An apple brought back, and Done: the summary is a refund's.
        scan(kApple);
        click(window<sales::Form55>().CreditImage);
        checkout::Form17& refund = done();
        QCOMPARE(refund.Combo1->currentText(), u"Refund"_s);
        QVERIFY(refund.Frame5->isVisible());
        QVERIFY(!refund.CashTendered()->isEnabled());
        QCOMPARE(refund.windowTitle(), u"Charge Summary - Serial No: 1001"_s);
        QCOMPARE(refund.AmountReceived()->text(), u"0.00"_s);
        pressOk(refund, {MsgResult::Yes});
        const QStringList receipt = test::squeezed(recorderOf().last().lines());
        QVERIFY2(receipt.contains(u"REFUNDSerialNo:1001"_s), qPrintable(receipt.join(u'|')));
        QVERIFY2(receipt.filter(u"CASHSALE"_s).isEmpty(), qPrintable(receipt.join(u'|')));
        QVERIFY2(receipt.filter(u"ReceivedWithThanks"_s).isEmpty(), qPrintable(receipt.join(u'|')));
        acknowledge(1001);
        const auto summary = file("Sales.mdb")->query(u"SELECT Type, Charge, Recd FROM Sales"_s);
        QCOMPARE(summary[0][0].toString(), u"Refund"_s);
        QCOMPARE(summary[0][1].toDouble(), -2.24);
        QCOMPARE(summary[0][2].toDouble(), 0.0);
        QCOMPARE(stockCount(kApple), 21.0);
        sharedRecordIsFree(1001);
    }
};

BV_GUI_TEST_MAIN(RoadTest)
#include "road_guitest.moc"
