// The maintenance hub through its window: each item's gate, the serial
// reset, the trash of the stock table, the price level and its keeping, the
// keys, Close, and the holder of the shared record and the till's side of
// the interlock. The program runs without superuser rights, as a till's own
// user does, so that a write-protected file stays write-protected.
#include "checkout/till_balance_ui.h"
#include "core/flags.h"
#include "core/state.h"
#include "core/till_interlock.h"
#include "data/data_files.h"
#include "data/data_path.h"
#include "data/interlock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/password_hash.h"
#include "platform/recordset.h"
#include "registers/customer_register_ui.h"
#include "registers/suppliers_register_ui.h"
#include "reports/sales_reports_ui.h"
#include "sales/group_titles_ui.h"
#include "sales/sales_screen_ui.h"
#include "sales/screen_fixture.h"
#include "settings/settings_store.h"
#include "startup/log_in_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "startup/prefs_pages_ui.h"
#include "startup/users_ui.h"
#include "stock/stock_window_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/window_support_ui.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace bv;
using platform::DialogScript;
using platform::MsgIcon;
using platform::MsgResult;
using startup::Form14;
using startup::HubItem;
using ui::Forms;

Q_DECLARE_METATYPE(HubItem)

namespace {

// How the gate's box is answered.
enum class Answer { Right, Wrong, Cancel, NoPasswordSet };

const char* kPassword = "Boss";

} // namespace

Q_DECLARE_METATYPE(Answer)

class MaintenanceHubTest : public QObject {
    Q_OBJECT
    test::WindowTill till;
    std::shared_ptr<platform::Database> stock;
    QString passwordHash;

    void addItem(const QString& item, const QVariant& priceGroup = {}) {
        stock->exec(QStringLiteral("INSERT INTO Table1 (Item, PriceGroup) VALUES (?, ?)"),
                    {item, priceGroup});
    }
    int stockRows() { return stock->scalar(QStringLiteral("SELECT COUNT(*) FROM Table1")).toInt(); }
    QStringList storedPriceGroups() {
        QStringList out;
        for (const auto& r :
             stock->query(QStringLiteral("SELECT PriceGroup FROM Table1 ORDER BY ID")))
            out << r[0].toString();
        return out;
    }
    void unloadHub() {
        Forms::unload<Form14>();
        test::flushDeferredDeletes();
    }
    std::shared_ptr<platform::Database> prefs() {
        return data::openLocalFile(QStringLiteral("Prefs.mdb"));
    }
    data::GlobalLocks global() { return data::readGlobalLocks(*prefs()); }
    void setPassword(bool set) {
        settings::settings().setText(QStringLiteral("AdminPW"), set ? passwordHash : QString());
    }
    // The gate's box answered as the column says; `refused` queues the OK of
    // the refusal's message.
    void answerGate(Answer a) {
        switch (a) {
        case Answer::Right:
            till.dialogs().input(QLatin1String(kPassword));
            break;
        case Answer::Wrong:
            till.dialogs().input(QStringLiteral("boss"));
            break;
        case Answer::Cancel:
            till.dialogs().cancelInput();
            break;
        case Answer::NoPasswordSet:
            till.dialogs().input(QString());
            break;
        }
    }
    const DialogScript::Shown* shownTitled(const QString& title) {
        for (const auto& s : till.dialogs().shown())
            if ((s.isInput ? s.in.title : s.msg.title) == title) return &s;
        return nullptr;
    }
    QStringList shownTitles() {
        QStringList out;
        for (const auto& s : till.dialogs().shown())
            out << (s.isInput ? s.in.title : s.msg.title);
        return out;
    }
    Form14& showHub() {
        test::showSalesScreenForSelling();
        auto& hub = Forms::show<Form14>();
        QCoreApplication::processEvents();
        return hub;
    }
    void click(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The gate box is up: answer it, then the reset's own box.
    void resetWith(Form14& hub, const std::function<void()>& answerStartNumber) {
        till.dialogs().input(QString()); // no password set: OK on an empty entry
        answerStartNumber();
        click(hub.Image3);
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(test::dropSuperuserRights(&error), qPrintable(error));
        passwordHash =
            platform::hashPassword(QLatin1String(kPassword), platform::HashCost::Operator)
                .value_or(QString());
        QVERIFY(!passwordHash.isEmpty());
    }
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        stock = data::openLocalFile(QStringLiteral("Stock.mdb"));
        core::state().session.TillBalanceShown = true;
    }
    void cleanup() {
        const int unexpected = till.finish();
        stock.reset();
        platform::Database::closeAll();
        QCOMPARE(unexpected, 0);
    }

    void theWindowHasItsTenItemsAndCentresItself() {
        Form14& hub = showHub();
        QCOMPARE(hub.windowTitle(), QStringLiteral("Maintenance"));
        const QStringList captions{"Float and Till Balance",
                                   "User Names and Passwords",
                                   "Reset Serial No",
                                   "Reports [F9]",
                                   "Customer  and Debtors Registers [F10]",
                                   "Inventory Database and Barcode Printer/Ticket Writer [F11]",
                                   "Groups (alternative access)",
                                   "Suppliers Register and Purchase Orders [F12]",
                                   "Trash Stock Database",
                                   "Preferences [F4]"};
        for (HubItem item : startup::kHubItems) {
            QVERIFY(hub.icon(item)->isVisible());
            QCOMPARE(hub.label(item)->text(), captions[static_cast<int>(item)]);
        }
        QCOMPARE(hub.Image14, hub.icon(HubItem::Preferences));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), hub.Command1, 30000);
        const QRect screen = hub.screen()->geometry();
        // Centred, give or take the rounding and, under a window manager,
        // the frame it puts round the window.
        const int frameW = hub.frameGeometry().width() - hub.width();
        const int frameH = hub.frameGeometry().height() - hub.height();
        QVERIFY(qAbs(hub.geometry().center().x() - screen.center().x()) <= 3 + frameW);
        QVERIFY(qAbs(hub.geometry().center().y() - screen.center().y()) <= 3 + frameH);
    }

    // ------------------------------------------------------------ the gates

    void gatesAskByItemAndSetting_data() {
        QTest::addColumn<HubItem>("item");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<Answer>("answer");
        const struct {
            HubItem item;
            const char* name;
        } items[] = {{HubItem::TillBalance, "till balance"}, {HubItem::UserSetup, "users"},
                     {HubItem::ResetSerial, "reset"},        {HubItem::Reports, "reports"},
                     {HubItem::Customers, "customers"},      {HubItem::StockDatabase, "stock"},
                     {HubItem::GroupTitles, "groups"},       {HubItem::Suppliers, "suppliers"},
                     {HubItem::TrashStock, "trash"},         {HubItem::Preferences, "prefs"}};
        const struct {
            Answer answer;
            const char* name;
        } answers[] = {{Answer::Right, "right"},
                       {Answer::Wrong, "wrong"},
                       {Answer::Cancel, "cancel"},
                       {Answer::NoPasswordSet, "no password set"}};
        for (const auto& i : items)
            for (const bool ticked : {true, false})
                for (const auto& a : answers)
                    QTest::newRow(qPrintable(
                        QStringLiteral("%1, %2, %3")
                            .arg(QLatin1String(i.name),
                                 ticked ? QStringLiteral("ticked") : QStringLiteral("unticked"),
                                 QLatin1String(a.name))))
                        << i.item << ticked << a.answer;
    }
    void gatesAskByItemAndSetting() {
        QFETCH(HubItem, item);
        QFETCH(bool, ticked);
        QFETCH(Answer, answer);
        for (const char* lock : {"TillAccess", "UserSetup", "StockDB", "CatSetup"})
            settings::settings().setFlag(QLatin1String(lock), ticked);
        setPassword(answer != Answer::NoPasswordSet);
        test::storeGroupTitle(1, QStringLiteral("Fruit"));
        Form14& hub = showHub();

        const std::optional<startup::HubGate> gate = startup::hubGate(item);
        const bool asks = gate && (gate->setting.isEmpty() || ticked);
        const bool granted = !asks || answer == Answer::Right || answer == Answer::NoPasswordSet;
        if (asks) answerGate(answer);
        if (!granted) till.dialogs().answer(MsgResult::Ok);
        if (granted && item == HubItem::ResetSerial) till.dialogs().input(QStringLiteral("1501"));
        if (granted && item == HubItem::TrashStock)
            till.dialogs().answer(MsgResult::No).answer(MsgResult::Ok);
        core::state().session.TillBalanceShown = false;
        click(hub.icon(item));

        // Asked: the gate's box, masked, with the item's own prompt.
        const DialogScript::Shown* box = asks ? shownTitled(gate->title) : nullptr;
        QCOMPARE(box != nullptr, asks);
        if (box) {
            QVERIFY(box->isInput && box->in.masked);
            QCOMPARE(box->in.prompt, gate->prompt);
        }
        // Refused: the form's message, and nothing opened.
        if (!granted) {
            const auto& refusal = till.dialogs().shown().back().msg;
            if (item == HubItem::TillBalance)
                QCOMPARE(refusal.title, QStringLiteral("Password Fail"));
            else
                QCOMPARE(refusal.title, answer == Answer::Cancel
                                            ? QStringLiteral("Cancelled")
                                            : QStringLiteral("Password Incorrect"));
        }
        bool opened = false;
        switch (item) {
        case HubItem::TillBalance:
            opened =
                Forms::exists<checkout::Form18>() && Forms::get<checkout::Form18>().designVisible();
            // Set before the gate, so also when it refuses.
            QVERIFY(core::state().session.TillBalanceShown);
            break;
        case HubItem::UserSetup:
            opened = Forms::exists<startup::Form6>();
            break;
        case HubItem::ResetSerial:
            opened = global().RefNumber == 1500;
            break;
        case HubItem::Reports:
            opened = Forms::exists<reports::Form16>();
            break;
        case HubItem::Customers:
            opened = Forms::exists<registers::Form11>() &&
                     Forms::get<registers::Form11>().designVisible();
            break;
        case HubItem::StockDatabase:
            opened = Forms::exists<stock::Form60>();
            break;
        case HubItem::GroupTitles:
            opened = Forms::get<sales::Form2>().designVisible();
            break;
        case HubItem::Suppliers:
            opened = Forms::exists<registers::Form99>();
            break;
        case HubItem::TrashStock:
            opened = shownTitled(QStringLiteral("Trash All Stock Records?")) != nullptr;
            break;
        case HubItem::Preferences:
            opened = Forms::exists<startup::Form5>();
            break;
        }
        QCOMPARE(opened, granted);
        if (!granted) QVERIFY(hub.designVisible() && hub.isEnabled());
    }

    // -------------------------------------------------------- serial reset

    void resetSetsTheCounterOnlyForAStartNumber_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("current");
        // The counter starts at 1500 (the last sale's number); -1: unchanged.
        QTest::newRow("default 1001") << QStringLiteral("1001") << false << qint64(1000) << 1001;
        QTest::newRow("12.5 half to even") << QStringLiteral("12.5") << false << qint64(11) << 12;
        QTest::newRow("13.5 half to even") << QStringLiteral("13.5") << false << qint64(13) << 14;
        QTest::newRow("32767") << QStringLiteral("32767") << false << qint64(32766) << 32767;
        QTest::newRow("past 16 bits") << QStringLiteral("40001") << false << qint64(40000) << 40001;
        QTest::newRow("0") << QStringLiteral("0") << false << qint64(-1) << -1;
        QTest::newRow("negative") << QStringLiteral("-3") << false << qint64(-1) << -1;
        QTest::newRow("abc") << QStringLiteral("abc") << false << qint64(-1) << -1;
        QTest::newRow("1e3x") << QStringLiteral("1e3x") << false << qint64(-1) << -1;
        QTest::newRow("cancel") << QString() << true << qint64(-1) << -1;
    }
    void resetSetsTheCounterOnlyForAStartNumber() {
        QFETCH(QString, answer);
        QFETCH(bool, cancelled);
        QFETCH(qint64, stored);
        QFETCH(int, current);
        prefs()->exec(QStringLiteral("UPDATE Global SET RefNumber = 1500"));
        core::state().sale.CurrentRefNumber = 1500;
        Form14& hub = showHub();
        resetWith(hub, [&] {
            if (cancelled)
                till.dialogs().cancelInput();
            else
                till.dialogs().input(answer);
            if (stored < 0) till.dialogs().answer(MsgResult::Ok);
        });
        const DialogScript::Shown* ask = shownTitled(QStringLiteral("Start Ref No"));
        QVERIFY(ask && ask->isInput && !ask->in.masked);
        QCOMPARE(ask->in.defaultText, QStringLiteral("1001"));
        QCOMPARE(global().RefNumber, stored < 0 ? 1500 : stored);
        QCOMPARE(core::state().sale.CurrentRefNumber, current < 0 ? 1500 : current);
        if (stored < 0) {
            const auto& box = till.dialogs().shown().back().msg;
            QCOMPARE(box.title, QStringLiteral("Integer Required"));
            QCOMPARE(box.text, QStringLiteral("Please try again. Start Number must be integer!"));
            QCOMPARE(box.icon, MsgIcon::Warning);
        }
    }

    void aResetTheFileRefusesIsSaidAndChangesNothing() {
        prefs()->exec(QStringLiteral("UPDATE Global SET RefNumber = 1500"));
        core::state().sale.CurrentRefNumber = 1500;
        Form14& hub = showHub();
        prefs()->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF RefNumber ON Global "
                                     "BEGIN SELECT RAISE(ABORT, 'the server refused'); END"));
        resetWith(hub, [&] { till.dialogs().input(QStringLiteral("2001")).answer(MsgResult::Ok); });
        const auto& box = till.dialogs().shown().back().msg;
        QCOMPARE(box.title, QStringLiteral("Serial No Not Reset"));
        QVERIFY2(box.text.contains(QStringLiteral("the server refused")), qPrintable(box.text));
        QCOMPARE(global().RefNumber, 1500);
        QCOMPARE(core::state().sale.CurrentRefNumber, 1500);
    }

    // --------------------------------------------------------------- trash

    void trashClearsEveryItemOnceAnswered() {
        for (const char* item : {"Bread", "Milk", "Eggs"})
            addItem(QLatin1String(item));
        Form14& hub = showHub();
        // No: nothing goes.
        till.dialogs().input(QString()).answer(MsgResult::No).answer(MsgResult::Ok);
        click(hub.Image1);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Request Cancelled"));
        QCOMPARE(stockRows(), 3);
        const DialogScript::Shown* ask = shownTitled(QStringLiteral("Trash All Stock Records?"));
        QVERIFY(ask);
        QCOMPARE(ask->msg.icon, MsgIcon::Critical);
        QCOMPARE(platform::effectiveDefault(ask->msg), MsgResult::No);

        // A stock window left loaded (hidden) shows the emptied table after
        // the trash, not rows that are gone.
        auto& stockWindow = Forms::show<stock::Form60>();
        QCoreApplication::processEvents();
        Forms::hide(stockWindow);
        QVERIFY(stockWindow.entry());
        QCOMPARE(stockWindow.entry()->selection().recordCount(), 3);
        QVERIFY(!stockWindow.Text1->text().isEmpty());

        till.dialogs().input(QString()).answer(MsgResult::Yes).answer(MsgResult::Ok);
        click(hub.Image1);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Database Cleared"));
        QCOMPARE(stockRows(), 0);
        QCOMPARE(global().N1, 0);
        QVERIFY(hub.Data2->eof());
        QVERIFY(Forms::exists<stock::Form60>());
        QCOMPARE(stockWindow.entry()->selection().recordCount(), 0);
        QVERIFY(stockWindow.Text1->text().isEmpty());
    }

    void trashWaitsForTheStockLockAndGivesUpDeletingNothing() {
        for (const char* item : {"Bread", "Milk", "Eggs"})
            addItem(QLatin1String(item));
        data::MultiUserInterlock other(
            platform::Database::openPrivate(till.folder().file("Prefs.mdb")));
        QVERIFY(other.TakeWriteLock(data::WriteLock::N1, data::kStockLockPollMs));
        Form14& hub = showHub();
        till.dialogs().input(QString()).answer(MsgResult::Yes).answer(MsgResult::Ok);
        click(hub.Image1);
        const auto& box = till.dialogs().shown().back().msg;
        QCOMPARE(box.title, QStringLiteral("Stock Database Busy"));
        QVERIFY(box.text.contains(QStringLiteral("all records remain")));
        QCOMPARE(stockRows(), 3);
        QCOMPARE(global().N1, 1);
        QVERIFY(till.seams().sleeps() > 0);
    }

    void trashOfAWriteProtectedStockFileDeletesNothingAndSaysSo() {
        for (const char* item : {"Bread", "Milk", "Eggs"})
            addItem(QLatin1String(item));
        stock.reset();
        platform::Database::closeAll();
        const QString file = till.folder().file("Stock.mdb");
        const auto writable = QFile::permissions(file);
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup));
        Form14& hub = Forms::show<Form14>();
        QCoreApplication::processEvents();
        till.dialogs().input(QString()).answer(MsgResult::Yes).answer(MsgResult::Ok);
        click(hub.Image1);
        const auto& box = till.dialogs().shown().back().msg;
        QCOMPARE(box.title, QStringLiteral("Trash Stock Database"));
        QVERIFY2(box.text.contains(QStringLiteral("all records remain")) &&
                     box.text.contains(QStringLiteral("Stock.mdb")),
                 qPrintable(box.text));
        unloadHub();
        QVERIFY(QFile::setPermissions(file, writable));
        stock = data::openLocalFile(QStringLiteral("Stock.mdb"));
        QCOMPARE(stockRows(), 3);
        QCOMPARE(global().N1, 0);
    }

    void thePriceLevelSurvivesATrash() {
        addItem(QStringLiteral("Bread"), QStringLiteral("Price C"));
        {
            Form14& hub = showHub();
            QCOMPARE(hub.Combo1->currentText(), QStringLiteral("Price C"));
            till.dialogs().input(QString()).answer(MsgResult::Yes).answer(MsgResult::Ok);
            click(hub.Image1);
            QCOMPARE(stockRows(), 0);
            unloadHub();
        }
        QCOMPARE(Forms::get<Form14>().Combo1->currentText(), QStringLiteral("Price C"));
        unloadHub();
        // The first item added after the trash takes it at the hub's unload.
        addItem(QStringLiteral("Cheese"));
        QCOMPARE(Forms::get<Form14>().Combo1->currentText(), QStringLiteral("Price C"));
        QCOMPARE(core::state().CurrentPriceGroup, QStringLiteral("Price C"));
        unloadHub();
        QCOMPARE(storedPriceGroups(), QStringList{QStringLiteral("Price C")});
    }

    // --------------------------------------------------------- price level

    void priceLevelIsTheFirstRowsAndIsWrittenBackOnlyWhenChanged() {
        addItem(QStringLiteral("Pear"), QStringLiteral("Price C"));
        addItem(QStringLiteral("Apple"), QStringLiteral("Special"));
        {
            Form14& hub = Forms::get<Form14>();
            QVERIFY(!hub.designVisible());
            QVERIFY(hub.Combo1->isEditable());
            QCOMPARE(hub.Combo1->count(), 4);
            QCOMPARE(hub.Combo1->currentText(), QStringLiteral("Price C"));
            QCOMPARE(core::state().CurrentPriceGroup, QStringLiteral("Price C"));
            // The first row is all the hub holds of the stock file.
            QCOMPARE(hub.Data2->recordCount(), 1);
            // A change written by another window meanwhile is not overwritten
            // by an unchanged box.
            stock->exec(QStringLiteral("UPDATE Table1 SET PriceGroup = ? WHERE Item = ?"),
                        {QStringLiteral("Price B"), QStringLiteral("Pear")});
            unloadHub();
        }
        QCOMPARE(storedPriceGroups(),
                 (QStringList{QStringLiteral("Price B"), QStringLiteral("Special")}));

        Form14& hub = Forms::get<Form14>();
        QCOMPARE(hub.Combo1->currentText(), QStringLiteral("Price B"));
        hub.Combo1->setCurrentIndex(3);
        QCOMPARE(core::state().CurrentPriceGroup, QStringLiteral("Special"));
        unloadHub();
        QCOMPARE(storedPriceGroups(),
                 (QStringList{QStringLiteral("Special"), QStringLiteral("Special")}));
    }

    void anUnknownLevelIsRefusedWithABeepAndTheLevelInForceStays() {
        addItem(QStringLiteral("Pear"), QStringLiteral("Price B"));
        Form14& hub = showHub();
        // Focus moves within the window only once it has the keyboard.
        QVERIFY(QTest::qWaitForWindowActive(&hub, 10000));
        QLineEdit* box = hub.Combo1->lineEdit();
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, QStringLiteral("Trade"));
        // While typing, the level in force stays.
        QCOMPARE(core::state().CurrentPriceGroup, QStringLiteral("Price B"));
        const int beeps = till.seams().beeps();
        hub.Command1->setFocus();
        QCOMPARE(till.seams().beeps(), beeps + 1);
        QCOMPARE(hub.Combo1->currentText(), QStringLiteral("Price B"));
        QCOMPARE(core::state().CurrentPriceGroup, QStringLiteral("Price B"));

        // A level typed in another letter case is the level.
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, QStringLiteral("price c"));
        hub.Command1->setFocus();
        QCOMPARE(hub.Combo1->currentText(), QStringLiteral("Price C"));
        QCOMPARE(core::state().CurrentPriceGroup, QStringLiteral("Price C"));
        unloadHub();
        QCOMPARE(storedPriceGroups(), QStringList{QStringLiteral("Price C")});
    }

    void emptyStockTableShowsPriceAAndWritesNoRow() {
        Form14& hub = Forms::get<Form14>();
        QCOMPARE(hub.Combo1->currentText(), QStringLiteral("Price A"));
        QCOMPARE(core::state().CurrentPriceGroup, QStringLiteral("Price A"));
        hub.Combo1->setCurrentText(QStringLiteral("Special"));
        unloadHub();
        QCOMPARE(stockRows(), 0);
        QCOMPARE(core::state().CurrentPriceGroup, QStringLiteral("Special"));
        // Kept for the next start all the same.
        QCOMPARE(Forms::get<Form14>().Combo1->currentText(), QStringLiteral("Special"));
    }

    void closeWithAnEmptyLevelSellsAtPriceAAndReturnsToLogIn() {
        addItem(QStringLiteral("Pear"), QStringLiteral("Price C"));
        Form14& hub = showHub();
        auto& screen = Forms::get<sales::Form1>();
        hub.Combo1->setCurrentText(QString());
        click(hub.Command1);
        test::flushDeferredDeletes();
        QVERIFY(!Forms::exists<Form14>());
        QVERIFY(Forms::get<startup::Form7>().designVisible());
        QCOMPARE(core::state().CurrentPriceGroup, QStringLiteral("Price A"));
        QCOMPARE(screen.Columns.PriceExclTaxColumn, QStringLiteral("PriceExclTax"));
        QCOMPARE(storedPriceGroups(), QStringList{QStringLiteral("Price A")});
    }

    void closeBindsThePriceColumnsOfTheLevel() {
        Form14& hub = showHub();
        auto& screen = Forms::get<sales::Form1>();
        hub.Combo1->setCurrentIndex(2);                // Price C
        QTest::keyClick(hub.Command1, Qt::Key_Return); // Enter: the default button
        QCoreApplication::processEvents();
        QVERIFY(!Forms::exists<Form14>() || !Forms::get<Form14>().designVisible());
        QCOMPARE(screen.Columns.PriceExclTaxColumn, QStringLiteral("PriceExclTaxC"));
        QCOMPARE(screen.Columns.PriceInclTaxColumn, QStringLiteral("SPITC"));
    }

    // ----------------------------------------------------------- the keys

    void functionKeysRunTheirItems_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("title");
        QTest::newRow("F4 preferences") << int(Qt::Key_F4) << QStringLiteral("Restricted Access");
        QTest::newRow("F9 reports") << int(Qt::Key_F9) << QStringLiteral("Restricted Access");
        QTest::newRow("F10 customers") << int(Qt::Key_F10) << QString();
        QTest::newRow("F11 stock") << int(Qt::Key_F11) << QStringLiteral("Restricted Access");
        QTest::newRow("F12 suppliers") << int(Qt::Key_F12) << QString();
    }
    void functionKeysRunTheirItems() {
        QFETCH(int, key);
        QFETCH(QString, title);
        settings::settings().setFlag(QStringLiteral("StockDB"), true);
        setPassword(true);
        test::storeGroupTitle(1, QStringLiteral("Fruit"));
        Form14& hub = showHub();
        if (!title.isEmpty()) till.dialogs().cancelInput().answer(MsgResult::Ok);
        QTest::keyClick(hub.Command1, Qt::Key(key));
        QCoreApplication::processEvents();
        if (title.isEmpty()) {
            QVERIFY(!hub.isEnabled());
            QVERIFY(key == Qt::Key_F10 ? Forms::get<registers::Form11>().designVisible()
                                       : Forms::get<registers::Form99>().designVisible());
        } else {
            QCOMPARE(till.dialogs().shown().front().in.title, title);
            const QString prompt = till.dialogs().shown().front().in.prompt;
            QVERIFY2(prompt.contains(key == Qt::Key_F4   ? QStringLiteral("Preferences")
                                     : key == Qt::Key_F9 ? QStringLiteral("Reports")
                                                         : QStringLiteral("Stock Database")),
                     qPrintable(prompt));
        }
    }

    // ---------------------------------------------------- the other items

    void stockWithoutAFirstGroupLeadsToTheGroupTitles() {
        settings::settings().setFlag(QStringLiteral("CatSetup"), true);
        setPassword(true);
        Form14& hub = showHub();
        till.dialogs().answer(MsgResult::Ok).input(QLatin1String(kPassword));
        click(hub.Image5);
        QCOMPARE(shownTitles(), (QStringList{QStringLiteral("No Groups Entered"),
                                             QStringLiteral("Restricted Access")}));
        QVERIFY(till.dialogs().shown().back().in.prompt.contains(QStringLiteral("Group names")));
        QVERIFY(Forms::get<sales::Form2>().designVisible());
        QVERIFY(!hub.designVisible());
        QVERIFY(!Forms::exists<stock::Form60>());
    }

    void theStockWindowOpensOverADisabledHubAndScreenAndPreparesItself() {
        test::storeGroupTitle(1, QStringLiteral("Fruit"));
        settings::settings().setFlag(QStringLiteral("LocalNetwork"), true);
        Form14& hub = showHub();
        core::flags().StockFormPrepared = true;
        till.dialogs().answer(MsgResult::Ok);
        click(hub.Image5);
        QCOMPARE(shownTitles(), QStringList{QStringLiteral("Avoiding Conflicts")});
        QVERIFY(till.dialogs().shown().back().msg.text.contains(QStringLiteral("Inventory")));
        QVERIFY(Forms::get<stock::Form60>().designVisible());
        // The hub left it unprepared; its activation then locked its entry
        // fields and marked it prepared.
        QVERIFY(core::flags().StockFormPrepared);
        QVERIFY(!hub.isEnabled());
        QVERIFY(!Forms::get<sales::Form1>().isEnabled());
    }

    void theCustomerRegisterIsTheHubsToReturnTo() {
        settings::settings().setFlag(QStringLiteral("LocalNetwork"), true);
        Form14& hub = showHub();
        till.dialogs().answer(MsgResult::Ok);
        click(hub.Image4);
        QCOMPARE(shownTitles(), QStringList{QStringLiteral("Avoiding Conflicts")});
        QVERIFY(till.dialogs().shown().back().msg.text.contains(QStringLiteral("Customer")));
        auto& reg = Forms::get<registers::Form11>();
        QVERIFY(reg.designVisible());
        QVERIFY(!hub.isEnabled());
        QVERIFY(core::flags().CustomersFromMaintenance && core::flags().RegisterFromMaintenance);
        click(reg.Command7);
        QVERIFY(!reg.designVisible());
        QVERIFY(hub.designVisible() && hub.isEnabled());
        QVERIFY(!core::flags().CustomersFromMaintenance);
    }

    // ------------------------------------------- the holder of the record

    void theTillsClaimOutlivesTheHub() {
        QCOMPARE(Forms::get<Form14>().interlock().ClaimItemSlot(QStringLiteral("Pear")),
                 data::SlotClaim::Slot1);
        QCOMPARE(global().T1, QStringLiteral("Pear"));
        unloadHub();
        // A newly loaded hub still knows this till's claim and frees it.
        Forms::get<Form14>().interlock().FreeItemSlot(QStringLiteral("Pear"));
        QCOMPARE(global().T1, QStringLiteral("0"));
    }

    void sharedRecordFollowsTheRunsNetworkAnswer() {
        QTemporaryDir mount;
        const QString oldMount = data::mountRoot();
        data::setMountRoot(mount.path());
        QVERIFY(QDir(mount.path()).mkpath(QStringLiteral("SERVER/DATA/SHOP")));
        const QString server = mount.path() + QStringLiteral("/SERVER/DATA/SHOP/Prefs.mdb");
        QVERIFY(QFile::copy(till.folder().file("Prefs.mdb"), server));
        prefs()->exec(QStringLiteral("UPDATE Local SET CompName = ?, ShareName = ?, "
                                     "GlobalLocation = ?, GlobalNetwork = 1"),
                      {QStringLiteral("SERVER"), QStringLiteral("DATA"), QStringLiteral("SHOP")});
        // The start screen's answer is held in the store, not yet written.
        settings::settings().setFlag(QStringLiteral("LocalNetwork"), true);

        Form14& hub = Forms::get<Form14>();
        QVERIFY2(hub.Data1, qPrintable(hub.Data1Error));
        QCOMPARE(QFileInfo(hub.Data1->path()).canonicalFilePath(),
                 QFileInfo(server).canonicalFilePath());
        // The stock file's own switch is unticked: it stays local.
        QVERIFY(hub.Data2);
        QCOMPARE(QFileInfo(hub.Data2->database().path()).canonicalFilePath(),
                 QFileInfo(till.folder().file("Stock.mdb")).canonicalFilePath());
        unloadHub();
        platform::Database::closeAll();
        data::setMountRoot(oldMount);
    }
};

BV_GUI_TEST_MAIN(MaintenanceHubTest)
#include "maintenance_hub_guitest.moc"
