// A sale of three lines in a row through the real program and its windows,
// on a fresh till folder's own settings (stock control off, no reader, no
// auto-return, free access), with stock control ticked, and in Job Costing
// mode; the three items chosen by each of the item sources: NotOnStock
// [F9], the item buttons, the barcode reader and the inventory list.
//
// Each line must be the item just chosen: the price computer comes up with
// it (never the one before), the pending lines hold exactly the lines
// chosen so far, the item slot of the shared record is free again once the
// line is accepted and the window the items come from has the keyboard, and
// the running totals are the lines' sums. The quantities differ from line to
// line, so a line posted twice shows.
//
// Then the keys a cashier types on while the till is held up: typed at once
// into the window system's keyboard queue (through the X server where there
// is one) and taken by the program only when it runs again, each must do
// what it would have done typed a moment later.
#include "app/start_ui.h"
#include "checkout/charge_summary_ui.h"
#include "checkout/till_balance_ui.h"
#include "checkout/trans_complete_ui.h"
#include "core/state.h"
#include "data/interlock.h"
#include "data/number_text.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/dialogs_ui.h"
#include "platform/printer_ui.h"
#include "platform/recording_printer.h"
#include "platform/seams.h"
#include "platform/sound.h"
#include "registers/customer_register_ui.h"
#include "road/road_steps_ui.h"
#include "sales/barcode_reader_ui.h"
#include "sales/inventory_list_ui.h"
#include "sales/non_inventory_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/running_totals_ui.h"
#include "sales/sales_schedule_ui.h"
#include "sales/sales_screen_ui.h"
#include "settings/settings_store.h"
#include "startup/log_in_ui.h"
#include "startup/start_screen_ui.h"
#include "support/desktop_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/value_list_view_ui.h"
#include "ui/window_support_ui.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using namespace bv;
using namespace bv::test::road;
using namespace Qt::StringLiterals;
using platform::MsgResult;
using ui::Forms;

namespace {

enum class Mode { FreshStockOff, StockOn, JobCosting };
enum class Source { NotOnStock, ItemButtons, Reader, InventoryList };

// One line of the sale: the item, the price typed for it on NotOnStock, the
// quantity, and the line's totals.
struct Line {
    QString name;
    QString barcode;
    QString typedPrice;
    QString quantity;
    double totalExcl;
    double totalIncl;
};

struct StockItem {
    const char* name;
    const char* barcode;
    double count;
    double cost;
    double excl;
    double incl;
};
constexpr StockItem kApple{"Apple", "9300001", 20, 1.20, 1.99, 2.24};
constexpr StockItem kBanana{"Banana", "9300004", 30, 0.40, 0.80, 0.90};
constexpr StockItem kCherry{"Cherry", "9300005", 10, 2.00, 4.00, 4.50};

// The three stock items at quantities 1, 3 and 2.
std::vector<Line> stockLines() {
    return {{u"Apple"_s, u"9300001"_s, {}, u"1"_s, 1.99, 2.24},
            {u"Banana"_s, u"9300004"_s, {}, u"3"_s, 2.40, 2.70},
            {u"Cherry"_s, u"9300005"_s, {}, u"2"_s, 8.00, 9.00}};
}
// Typed on NotOnStock, without tax, taxed at the fresh folder's 12.5 %.
std::vector<Line> typedLines() {
    return {{u"Aaa"_s, {}, u"2.00"_s, u"1"_s, 2.00, 2.25},
            {u"Bbb"_s, {}, u"4.00"_s, u"3"_s, 12.00, 13.50},
            {u"Ccc"_s, {}, u"8.00"_s, u"2"_s, 16.00, 18.00}};
}

QString money(double v) {
    return data::formatMoney(v);
}

} // namespace

Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(Source)

// Stops the test function at the first failed check of a step.
#define STEP(x)                                                                                    \
    do {                                                                                           \
        x;                                                                                         \
        if (QTest::currentTestFailed()) return;                                                    \
    } while (false)

class ThreeLinesTest : public QObject {
    Q_OBJECT
    test::WindowTill till;
    std::unique_ptr<platform::ScopedPrinter> printer;
    QStringList boxesExpected;
    // Where the flow came back to after the last line.
    ui::FormBase* itemsWindow = nullptr;

    // --- the folder -----------------------------------------------------------

    std::shared_ptr<platform::Database> file(const char* name) {
        return platform::Database::openPrivate(till.folder().file(QString::fromLatin1(name)));
    }
    data::GlobalLocks global() { return data::readGlobalLocks(*file("Prefs.mdb")); }
    double stockCount(const QString& item) {
        return file("Stock.mdb")
            ->scalar(u"SELECT StockCount FROM Table1 WHERE Item = ?"_s, {item})
            .toDouble();
    }
    void addItem(const StockItem& i) {
        file("Stock.mdb")
            ->exec(u"INSERT INTO Table1 (Item, \"Group\", BarcodeNo, StockNo, StockCount, Cost, "
                   "PriceExclTax, PriceInclTax, SPITA) VALUES (?, 'Fruit', ?, ?, ?, ?, ?, ?, ?)"_s,
                   {QString::fromLatin1(i.name), QString::fromLatin1(i.barcode),
                    u"S-"_s + QString::fromLatin1(i.barcode), i.count, i.cost, i.excl, i.incl,
                    i.incl});
    }

    // --- the operator -----------------------------------------------------------

    // A box the program is to show next, with the operator's answer.
    void expectBox(const QString& title, MsgResult answer) {
        till.dialogs().answer(answer);
        boxesExpected << title;
    }
    QStringList boxesShown() {
        QStringList titles;
        for (const auto& s : till.dialogs().shown())
            titles << (s.isInput ? s.in.title : s.msg.title);
        return titles;
    }

    // The window has the keyboard (on an X display in the server's time;
    // on a desktop the window manager's too).
    static bool keysAt(QWidget& w) {
        return test::desktopRunning() ? test::hasKeyboard(w) : QApplication::activeWindow() == &w;
    }
    static void hasTheKeys(QWidget& w) {
        QVERIFY2(test::waitFor([&w] { return keysAt(w); }, 30000),
                 qPrintable(u"\"%1\" did not get the keyboard; \"%2\" has it"_s.arg(
                     w.windowTitle(), QApplication::activeWindow()
                                          ? QApplication::activeWindow()->windowTitle()
                                          : u"nothing"_s)));
    }
    // A key as from the keyboard, to the window that has it, until what it
    // does is done. On a desktop it goes through the X server, so that the
    // window manager knows its time as it knows an operator's and lets the
    // window the key brings up have the keyboard; elsewhere to whatever has
    // the focus in the window.
    static void press(QWidget& w, int k, const std::function<bool()>& done) {
        STEP(hasTheKeys(w));
        if (test::desktopRunning()) {
            const char* name = k == Qt::Key_Return ? "Return"
                               : k == Qt::Key_F5   ? "F5"
                               : k == Qt::Key_F9   ? "F9"
                               : k == Qt::Key_F10  ? "F10"
                                                   : "F12";
            test::pressKey(name);
            QVERIFY2(test::waitFor(done, 30000), qPrintable(QKeySequence(k).toString()));
        } else {
            QWidget* target = QApplication::focusWidget();
            if (!target || target->window() != &w) target = &w;
            key(target, k);
            QVERIFY2(done(), qPrintable(QKeySequence(k).toString()));
        }
        settle();
    }
    // A touch on a button that closes its window (through the X server on a
    // desktop, for the same reason).
    static void closeBy(QWidget* button) {
        // Named before the press: the button may be gone with its window.
        const QString name = button->objectName();
        QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(name));
        QVERIFY2(test::pressToClose(*button), qPrintable(name));
        settle();
    }
    // A touch on a button that brings up a window.
    static void tapFor(QWidget* button, const std::function<bool()>& done) {
        QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(button->objectName()));
        if (test::desktopRunning()) {
            QVERIFY(test::tap(*button, button->rect().center()));
            QVERIFY(test::waitFor(done, 30000));
        } else {
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(done());
        }
        settle();
    }
    // Keys typed where the keyboard is, which must be `box`.
    static void typeAt(QLineEdit* box, const QString& text) {
        STEP(hasTheKeys(*box->window()));
        QVERIFY2(test::waitFor([box] { return QApplication::focusWidget() == box; }, 30000),
                 qPrintable(u"the keys do not go to %1 of \"%2\""_s.arg(
                     box->objectName(), box->window()->windowTitle())));
        QTest::keyClicks(box, text);
        settle();
    }

    // Keys typed at once while the program is busy: each goes to the window
    // that has the keyboard as it is typed, and the program takes them when
    // it next runs its events. Through the X server on an X display (its
    // keyboard queue); elsewhere posted to the control with the focus, as a
    // window system would queue them. Keys by their X names ("F9", "Return",
    // "Tab", or a character).
    static void typeAhead(const QStringList& keys) {
        if (QGuiApplication::platformName() == u"xcb"_s) {
            for (const QString& k : keys)
                test::pressKey(k.toLatin1().constData());
            return;
        }
        for (const QString& k : keys) {
            const int code = k == u"Return"_s ? Qt::Key_Return
                             : k == u"Tab"_s  ? Qt::Key_Tab
                             : k == u"F9"_s   ? Qt::Key_F9
                             : k == u"F12"_s  ? Qt::Key_F12
                                              : QKeySequence(k)[0].key();
            const QString text = k.size() == 1 ? k : k == u"Return"_s ? u"\r"_s
                                                 : k == u"Tab"_s      ? u"\t"_s
                                                                      : QString();
            QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget()
                                                      : QApplication::activeWindow();
            QVERIFY2(to, "no window has the keyboard");
            QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, code, {}, text));
            QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, code, {}, text));
        }
    }
    static QStringList keysOf(const QString& text) {
        QStringList keys;
        for (QChar c : text)
            keys << QString(c);
        return keys;
    }
    // The program runs until `done` holds, however long the machine takes.
    static void until(const std::function<bool()>& done, const char* what) {
        QVERIFY2(test::waitFor(done, 60000), what);
        settle();
    }

    // Start-up as the program runs it: OK, Local, a float of 100, OK.
    void startTheTill(Mode mode) {
        QVERIFY(app::startBrevant());
        platform::setDialogBackend(&till.dialogs());
        platform::setBeep([] {});
        printer = std::make_unique<platform::ScopedPrinter>(
            std::make_unique<platform::RecordingPrinter>(QStringList{u"Page"_s, u"Roll"_s}));
        settle();
        auto& start = window<startup::Form3>();
        click(start.Command1);
        STEP(closeBy(start.Command4));
        auto& balance = window<checkout::Form18>();
        QVERIFY(balance.designVisible());
        QTest::keyClicks(balance.StartBalance, u"100"_s);
        // The log-in window warns once a run while stock control is off.
        if (mode != Mode::StockOn) expectBox(u"Stock Control Off"_s, MsgResult::Ok);
        STEP(closeBy(balance.Command2));
        QVERIFY(up<startup::Form7>());
    }

    // The log-in window's OK at free access (the fresh folder's mode), for
    // Sales or for Job Costing; the sales screen is then in use.
    void logIn(Mode mode) {
        auto& login = window<startup::Form7>();
        if (mode == Mode::JobCosting) {
            tick(login.JobCostingOption());
            QVERIFY(login.JobCostingOption()->isChecked());
            // Printing is off in a fresh folder: on for this session.
            expectBox(u"Enable Temporary Printing?"_s, MsgResult::Yes);
            expectBox(u"Stock Control Off"_s, MsgResult::Ok);
        }
        STEP(closeBy(login.Command1));
        QVERIFY(!up<startup::Form7>());
        if (mode == Mode::JobCosting) {
            // The job's customer, chosen in the register that comes up.
            auto& reg = window<registers::Form11>();
            QVERIFY(reg.designVisible());
            QCOMPARE(reg.Text6->text(), u"1005"_s);
            STEP(closeBy(reg.Command1));
            QVERIFY(!reg.designVisible());
            QVERIFY(core::state().session.JobCostingMode);
        }
        auto& screen = window<sales::Form1>();
        QVERIFY(screen.isEnabled());
        QCOMPARE(Forms::active(), &screen);
        // A fresh folder's own settings: no reader, no auto-return.
        QVERIFY(screen.ScannerOffIcon()->isVisible());
        QVERIFY(screen.AutoReturnOffIcon()->isVisible());
        STEP(hasTheKeys(screen));
    }

    // The window the items come from, in use between the lines.
    ui::FormBase& sourceWindow(Source s) {
        switch (s) {
        case Source::Reader:
            return window<sales::Form19>();
        case Source::InventoryList:
            return window<sales::Form4>();
        default:
            return window<sales::Form1>();
        }
    }

    // Ready to choose the first item: reader mode on through the Scanner
    // tool, or the list opened by F10.
    void openSource(Source s) {
        auto& screen = window<sales::Form1>();
        if (s == Source::Reader) {
            QVERIFY(screen.ScannerOffIcon()->isVisible());
            STEP(tapFor(screen.ScannerOffIcon(), [] { return up<sales::Form19>(); }));
        } else if (s == Source::InventoryList) {
            STEP(press(screen, Qt::Key_F10, [] { return up<sales::Form4>(); }));
        }
        QCOMPARE(Forms::active(), &sourceWindow(s));
    }

    QPushButton* buttonCaptioned(const QString& caption, bool group) {
        auto& screen = window<sales::Form1>();
        const int n = group ? sales::Form1::kGroupButtons : sales::Form1::kItemButtons;
        for (int k = 1; k <= n; ++k) {
            QPushButton* b = group ? screen.groupButton(k) : screen.itemButton(k);
            if (b->text() == caption) return b;
        }
        return nullptr;
    }

    // The item chosen from the source, until the price computer is up.
    void choose(Source s, const Line& l) {
        switch (s) {
        case Source::NotOnStock: {
            STEP(press(window<sales::Form1>(), Qt::Key_F9, [] { return up<sales::Form15>(); }));
            auto& nse = window<sales::Form15>();
            QVERIFY(nse.designVisible());
            // The name typed over the default text, a touch on the price
            // box, the price, Enter.
            QCOMPARE(nse.Text1->text(), u"Sundry"_s);
            STEP(typeAt(nse.Text1, l.name));
            QCOMPARE(nse.Text1->text(), l.name);
            click(nse.Text4);
            STEP(typeAt(nse.Text4, l.typedPrice));
            QCOMPARE(nse.Text4->text(), l.typedPrice);
            STEP(press(nse, Qt::Key_Return, [] { return !Forms::exists<sales::Form15>(); }));
            break;
        }
        case Source::ItemButtons: {
            QPushButton* group = buttonCaptioned(u"Fruit"_s, true);
            QVERIFY(group);
            click(group);
            QPushButton* item = buttonCaptioned(l.name, false);
            QVERIFY2(item, qPrintable(l.name));
            STEP(tapFor(item, [] { return up<sales::Form55>(); }));
            break;
        }
        case Source::Reader: {
            auto& reader = window<sales::Form19>();
            STEP(hasTheKeys(reader));
            // The scanner types the code where the keyboard is and ends
            // with Return.
            STEP(typeAt(reader.BarcodeEntry(), l.barcode));
            STEP(press(reader, Qt::Key_Return, [] { return up<sales::Form55>(); }));
            break;
        }
        case Source::InventoryList: {
            if (!up<sales::Form4>()) STEP(openSource(s));
            auto& list = window<sales::Form4>();
            STEP(hasTheKeys(list));
            click(list.Text14);
            STEP(typeAt(list.Text14, l.name.left(3)));
            QCOMPARE(list.List2->currentText(), l.name);
            STEP(closeBy(list.Command1));
            break;
        }
        }
        QVERIFY2(up<sales::Form55>(), qPrintable(l.name));
    }

    // The quantity and the line's accept: on the keypad and "+" at the
    // touch screen, from the keyboard and Enter elsewhere; a quantity of 1
    // is the one offered.
    void enterQuantity(Source s, const Line& l) {
        auto& pc = window<sales::Form55>();
        STEP(hasTheKeys(pc));
        if (s == Source::ItemButtons) {
            if (l.quantity != u"1"_s)
                for (QChar c : l.quantity)
                    click(pc.Keypad.at(static_cast<size_t>(u"1234567890."_s.indexOf(c))));
            QCOMPARE(pc.LineQuantity()->text(), l.quantity);
            STEP(closeBy(pc.AcceptImage));
        } else {
            if (l.quantity != u"1"_s) STEP(typeAt(pc.LineQuantity(), l.quantity));
            QCOMPARE(pc.LineQuantity()->text(), l.quantity);
            STEP(press(pc, Qt::Key_Return, [] { return !up<sales::Form55>(); }));
        }
        QVERIFY(!up<sales::Form55>());
    }

    // What comes up after the line and leads back to the items: the
    // running totals or the schedule, each left by Enter. The window the
    // items come from is then the active one; the running totals' way back
    // is to the sales screen, whatever the source.
    void backToTheItems(Source s, double excl, double incl) {
        if (up<sales::Form22>()) {
            auto& totals = window<sales::Form22>();
            QCOMPARE(totals.Text1->text(), money(excl));
            QCOMPARE(totals.Text2->text(), money(incl));
            STEP(press(totals, Qt::Key_Return, [] { return !up<sales::Form22>(); }));
            if (s == Source::InventoryList) s = Source::ItemButtons;
        }
        if (up<sales::Form56>() && Forms::active() == &window<sales::Form56>()) {
            auto& schedule = window<sales::Form56>();
            QVERIFY(schedule.isEnabled() && schedule.Command1->isVisible());
            STEP(press(schedule, Qt::Key_Return, [&schedule] { return !schedule.isEnabled(); }));
        }
        ui::FormBase& from = sourceWindow(s);
        itemsWindow = &from;
        QVERIFY2(Forms::active() == &from,
                 qPrintable(u"\"%1\" is in use, not \"%2\""_s.arg(
                     Forms::active() ? Forms::active()->windowTitle() : u"nothing"_s,
                     from.windowTitle())));
        QVERIFY(from.designVisible() && from.isEnabled());
        STEP(hasTheKeys(from));
    }

    // The pending lines, in order, are exactly `sold`.
    void pendingLinesAre(const std::vector<Line>& sold) {
        const auto rows =
            file("SalesTmp.mdb")
                ->query(u"SELECT Description, Quantity, Total, TotExclTax FROM Temporary "
                        "ORDER BY ID"_s);
        QStringList got, want;
        for (const auto& r : rows)
            got << u"%1 x%2 %3/%4"_s.arg(r[0].toString(), data::plainNumber(r[1].toDouble()),
                                         money(r[3].toDouble()), money(r[2].toDouble()));
        for (const Line& l : sold)
            want << u"%1 x%2 %3/%4"_s.arg(l.name, l.quantity, money(l.totalExcl),
                                          money(l.totalIncl));
        QCOMPARE(got, want);
    }

    int pendingCount() {
        return file("SalesTmp.mdb")->scalar(u"SELECT COUNT(*) FROM Temporary"_s).toInt();
    }
    void setStockControl(Mode mode) {
        if (mode != Mode::StockOn) return;
        // As the preference page stores it.
        file("Constant.mdb")->exec(u"UPDATE Table2 SET StockCon1 = 1"_s);
        settings::resetSettings();
    }

    // The rows of a test run with a fresh folder's stock control (off) and
    // with it ticked.
    static void stockControlRows() {
        QTest::addColumn<Mode>("mode");
        QTest::newRow("stock control off (fresh)") << Mode::FreshStockOff;
        QTest::newRow("stock control on") << Mode::StockOn;
    }

    void itemSlotsAreFree() {
        const data::GlobalLocks g = global();
        QCOMPARE(g.T1, u"0"_s);
        QCOMPARE(g.T2, u"0"_s);
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        // A run of the program has yet to give the log-in's warning.
        core::state().session.StockControlWarned = false;
        boxesExpected.clear();
        itemsWindow = nullptr;
        platform::setSoundPlayer([](const QString&, const QString&) {});
        // The shop: a group of three items, and a customer for the job.
        file("Prefs.mdb")->exec(u"UPDATE Global SET Group01 = 'Fruit'"_s);
        for (const StockItem& i : {kApple, kBanana, kCherry})
            addItem(i);
        file("Customer.mdb")
            ->exec(u"INSERT INTO Table1 (CustNo, Surname, Company, Balance) VALUES "
                   "('1005', 'Smith', 'Acme', 0)"_s);
    }

    void cleanup() {
        const int unexpected = till.finish();
        printer.reset();
        platform::setSoundPlayer({});
        QCOMPARE(unexpected, 0);
    }

    void threeLinesInARowAreTheThreeItemsChosen_data() {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<Source>("source");
        const struct {
            Mode mode;
            const char* name;
        } modes[] = {{Mode::FreshStockOff, "stock control off (fresh)"},
                     {Mode::StockOn, "stock control on"},
                     {Mode::JobCosting, "Job Costing"}};
        const struct {
            Source source;
            const char* name;
        } sources[] = {{Source::NotOnStock, "NotOnStock"},
                       {Source::ItemButtons, "item buttons"},
                       {Source::Reader, "barcode reader"},
                       {Source::InventoryList, "inventory list"}};
        for (const auto& m : modes)
            for (const auto& s : sources)
                QTest::newRow(
                    qPrintable(u"%1, %2"_s.arg(QLatin1String(m.name), QLatin1String(s.name))))
                    << m.mode << s.source;
    }
    void threeLinesInARowAreTheThreeItemsChosen() {
        QFETCH(Mode, mode);
        QFETCH(Source, source);
        setStockControl(mode);
        const bool takesStock = mode == Mode::StockOn && source != Source::NotOnStock;
        const std::vector<Line> lines = source == Source::NotOnStock ? typedLines() : stockLines();

        STEP(startTheTill(mode));
        STEP(logIn(mode));
        STEP(openSource(source));

        std::vector<Line> sold;
        double excl = 0;
        double incl = 0;
        for (const Line& l : lines) {
            const double countBefore = stockCount(l.name);
            STEP(choose(source, l));
            // The item just chosen, set up afresh: its slot claimed, the
            // quantity offered, nothing left waiting ("WAIT" stays lit on a
            // line never set up: Banana at 3 again for a touch on Cherry),
            // the sale so far.
            auto& pc = window<sales::Form55>();
            QCOMPARE(pc.Text3->text(), l.name);
            QCOMPARE(pc.LineQuantity()->text(), u"1"_s);
            QVERIFY2(!pc.Label15->isVisible(), qPrintable(pc.Label15->text()));
            QCOMPARE(pc.SaleGrossInclTax()->text(), money(incl));
            QCOMPARE(pc.SaleGrossExclTax()->text(), money(excl));
            QCOMPARE(global().T1, l.name);
            QCOMPARE(global().T2, u"0"_s);

            STEP(enterQuantity(source, l));
            sold.push_back(l);
            excl += l.totalExcl;
            incl += l.totalIncl;
            STEP(backToTheItems(source, excl, incl));

            STEP(itemSlotsAreFree());
            STEP(pendingLinesAre(sold));
            QCOMPARE(core::state().totals.SaleGrossInclTax, money(incl));
            QCOMPARE(core::state().totals.SaleGrossExclTax, money(excl));
            QCOMPARE(pc.SaleGrossInclTax()->text(), money(incl));
            QCOMPARE(pc.SaleGrossExclTax()->text(), money(excl));
            if (source == Source::Reader) {
                auto& reader = window<sales::Form19>();
                QCOMPARE(reader.Text1->text(), money(excl));
                QCOMPARE(reader.Text2->text(), money(incl));
            }
            QCOMPARE(stockCount(l.name), countBefore - (takesStock ? l.quantity.toDouble() : 0));
        }

        // Done where the flow came back to: the charge summary is of the
        // three lines.
        STEP(press(*itemsWindow, Qt::Key_F12, [] { return up<checkout::Form17>(); }));
        auto& cs = window<checkout::Form17>();
        QVERIFY(cs.designVisible());
        // The fresh folder's prices are without tax: the gross is, and the
        // charge has the tax on it.
        QCOMPARE(cs.Text13->text(), money(excl));
        QCOMPARE(cs.ChargeTotal()->text(), money(incl));
        STEP(pendingLinesAre(sold));

        // Cancelled, the sale leaves nothing behind.
        expectBox(u"Cancel Transaction?"_s, MsgResult::Yes);
        STEP(press(cs, Qt::Key_F5, [] { return up<startup::Form7>(); }));
        QVERIFY(up<startup::Form7>());
        STEP(itemSlotsAreFree());
        STEP(pendingLinesAre({}));
        for (const StockItem& i : {kApple, kBanana, kCherry})
            QCOMPARE(stockCount(QString::fromLatin1(i.name)), i.count);
        QCOMPARE(boxesShown(), boxesExpected);
        QCOMPARE(till.dialogs().pending(), size_t(0));
    }

    // The operator does not leave what came up after a line (the running
    // totals strip, or the schedule): the next item is touched on the sales
    // screen beside it, and is the one set up.
    void theNextItemTouchedBesideWhatCameUpIsTheOneSold_data() { stockControlRows(); }
    void theNextItemTouchedBesideWhatCameUpIsTheOneSold() {
        QFETCH(Mode, mode);
        setStockControl(mode);
        STEP(startTheTill(mode));
        STEP(logIn(mode));
        STEP(openSource(Source::ItemButtons));
        std::vector<Line> sold;
        for (const Line& l : stockLines()) {
            STEP(choose(Source::ItemButtons, l));
            auto& pc = window<sales::Form55>();
            QCOMPARE(pc.Text3->text(), l.name);
            QVERIFY2(!pc.Label15->isVisible(), qPrintable(pc.Label15->text()));
            // The line before was ended by the screen's activation: only
            // this item holds a slot.
            QCOMPARE(global().T1, l.name);
            QCOMPARE(global().T2, u"0"_s);
            STEP(enterQuantity(Source::ItemButtons, l));
            sold.push_back(l);
            STEP(pendingLinesAre(sold));
        }
        // Left the usual way at last, the screen frees the last slot.
        double excl = 0;
        double incl = 0;
        for (const Line& l : sold) {
            excl += l.totalExcl;
            incl += l.totalIncl;
        }
        STEP(backToTheItems(Source::ItemButtons, excl, incl));
        STEP(itemSlotsAreFree());
        QCOMPARE(core::state().totals.SaleGrossInclTax, money(incl));
        QCOMPARE(core::state().totals.SaleGrossExclTax, money(excl));
        QCOMPARE(boxesShown(), boxesExpected);
    }

    // --- keys typed ahead ---------------------------------------------------

    // F9 and the whole line typed at once at the sales screen: the name over
    // "Sundry", five Tabs to the price, the price, Enter there and Enter at
    // the price computer. The line is the one typed.
    void aNotOnStockLineTypedAheadIsTheLineTyped_data() { stockControlRows(); }
    void aNotOnStockLineTypedAheadIsTheLineTyped() {
        QFETCH(Mode, mode);
        setStockControl(mode);
        STEP(startTheTill(mode));
        STEP(logIn(mode));
        QStringList keys{u"F9"_s};
        keys << keysOf(u"tea"_s);
        for (int i = 0; i < 5; ++i)
            keys << u"Tab"_s;
        keys << u"2"_s << u"Return"_s << u"Return"_s;
        STEP(typeAhead(keys));
        STEP(until([this] { return pendingCount() == 1 && !up<sales::Form55>(); },
                   "the line typed ahead was not accepted"));
        STEP(backToTheItems(Source::NotOnStock, 2.00, 2.25));
        STEP(pendingLinesAre({{u"tea"_s, {}, u"2.00"_s, u"1"_s, 2.00, 2.25}}));
        STEP(itemSlotsAreFree());
        QCOMPARE(boxesShown(), boxesExpected);
    }

    // A scan and its quantity typed at once at the reader: one line of two,
    // and the next scan is a scan again.
    void aScanAndItsQuantityTypedAheadAreOneLine_data() { stockControlRows(); }
    void aScanAndItsQuantityTypedAheadAreOneLine() {
        QFETCH(Mode, mode);
        setStockControl(mode);
        STEP(startTheTill(mode));
        STEP(logIn(mode));
        STEP(openSource(Source::Reader));
        auto& reader = window<sales::Form19>();
        STEP(hasTheKeys(reader));
        QVERIFY(test::waitFor([&] { return QApplication::focusWidget() == reader.BarcodeEntry(); }));
        QStringList keys = keysOf(QString::fromLatin1(kApple.barcode));
        keys << u"Return"_s << u"2"_s << u"Return"_s;
        STEP(typeAhead(keys));
        STEP(until([this] { return pendingCount() == 1 && !up<sales::Form55>(); },
                   "the scan typed ahead was not accepted"));
        const Line apples{u"Apple"_s, u"9300001"_s, {}, u"2"_s, 3.98, 4.48};
        STEP(backToTheItems(Source::Reader, 3.98, 4.48));
        STEP(pendingLinesAre({apples}));
        const Line banana = stockLines()[1];
        const Line oneBanana{banana.name, banana.barcode, {}, u"1"_s, 0.80, 0.90};
        STEP(choose(Source::Reader, oneBanana));
        QCOMPARE(window<sales::Form55>().Text3->text(), banana.name);
        STEP(enterQuantity(Source::Reader, oneBanana));
        STEP(backToTheItems(Source::Reader, 4.78, 5.38));
        STEP(pendingLinesAre({apples, oneBanana}));
        QCOMPARE(stockCount(u"Apple"_s), kApple.count - (mode == Mode::StockOn ? 2 : 0));
        QCOMPARE(boxesShown(), boxesExpected);
    }

    // Enter twice at the real "Continue?" box that commits the sale: the
    // first answers it, the second acknowledges "Transaction Complete". One
    // sale, its locks free, the log-in window back for the next.
    void aDoubleEnterAtTheLastBoxCommitsTheSaleOnce_data() { stockControlRows(); }
    void aDoubleEnterAtTheLastBoxCommitsTheSaleOnce() {
        QFETCH(Mode, mode);
        setStockControl(mode);
        STEP(startTheTill(mode));
        STEP(logIn(mode));
        const Line l = typedLines()[0];
        STEP(choose(Source::NotOnStock, l));
        STEP(enterQuantity(Source::NotOnStock, l));
        STEP(backToTheItems(Source::NotOnStock, l.totalExcl, l.totalIncl));
        STEP(press(window<sales::Form1>(), Qt::Key_F12, [] { return up<checkout::Form17>(); }));
        auto& cs = window<checkout::Form17>();
        STEP(typeAt(cs.CashTendered(), u"10"_s));

        // From here the boxes are the real ones. Once "Continue?" has the
        // keyboard, Enter twice while the program is held up in it.
        platform::installWidgetDialogs();
        bool typed = false;
        QTimer atTheBox;
        atTheBox.setInterval(20);
        QObject::connect(&atTheBox, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->windowTitle() != u"Continue?"_s || !keysAt(*box)) return;
            atTheBox.stop();
            typed = true;
            typeAhead({u"Return"_s, u"Return"_s});
        });
        atTheBox.start();
        press(cs, Qt::Key_Return, [] { return up<startup::Form7>(); });
        atTheBox.stop();
        platform::setDialogBackend(&till.dialogs());
        if (QTest::currentTestFailed()) return;
        QVERIFY(typed);

        QCOMPARE(file("Sales.mdb")->scalar(u"SELECT COUNT(*) FROM Sales"_s).toInt(), 1);
        QCOMPARE(pendingCount(), 0);
        const data::GlobalLocks g = global();
        QCOMPARE(g.N1, 0);
        QCOMPARE(g.N2, 0);
        STEP(itemSlotsAreFree());
        QVERIFY(!Forms::exists<checkout::TransComplete>());
        QVERIFY(window<startup::Form7>().isEnabled());
        QCOMPARE(Forms::active(), &window<startup::Form7>());
        QCOMPARE(boxesShown(), boxesExpected);
    }
};

BV_GUI_TEST_MAIN(ThreeLinesTest)
#include "three_lines_guitest.moc"
