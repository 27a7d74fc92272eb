// The log-in window through its controls: identification in each security
// mode against the real user store, Log Out, Job Costing, the once-a-run
// warning, the checks before anything changes, the quit icon, the keys and
// the window's states.
#include "checkout/titles_ui.h"
#include "core/state.h"
#include "data/data_files.h"
#include "platform/dialogs.h"
#include "platform/password_hash.h"
#include "registers/customer_register_ui.h"
#include "sales/sales_screen_ui.h"
#include "settings/settings_store.h"
#include "settings/user_store.h"
#include "startup/log_in_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "startup/prefs_pages_ui.h"
#include "startup/quit.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/window_support_ui.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

using namespace bv;
using platform::MsgIcon;
using platform::MsgResult;
using settings::settings;
using startup::Form7;
using ui::Forms;

class LogInTest : public QObject {
    Q_OBJECT
    test::WindowTill till;

    core::AppState& st() { return core::state(); }

    // Row 2 and row 4 share a password; row 3 is blank. Each hash on a salt
    // of its own, as a program that knows no shared salt stores them.
    void storeUsers() {
        auto constant = data::openLocalFile(QStringLiteral("Constant.mdb"));
        const struct {
            int row;
            const char* name;
            const char* password;
        } users[] = {{1, "Ann", "Ann1"}, {2, "Bob", "Shared"}, {3, "", ""}, {4, "Cy", "Shared"}};
        for (const auto& u : users) {
            const QString hash =
                platform::hashPassword(QLatin1String(u.password), platform::HashCost::Operator)
                    .value_or(QString());
            constant->exec(QStringLiteral("UPDATE Users SET Name%1 = ?, PW%1 = ?").arg(u.row),
                           {QLatin1String(u.name), hash});
        }
    }
    // The security mode as the General page stores it.
    void setSecurity(const char* flag) { settings::settings().setFlag(QLatin1String(flag), true); }
    Form7& openLogIn() {
        auto& f = Forms::show<Form7>();
        QCoreApplication::processEvents();
        return f;
    }
    void pressOk(Form7& f) {
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void openSale() {
        data::openLocalFile(QStringLiteral("SalesTmp.mdb"))
            ->exec(QStringLiteral("INSERT INTO Temporary (Description) VALUES ('Pear')"));
    }
    QString lastTitle() { return till.dialogs().shown().back().msg.title; }
    QString storedPassword(int row) {
        return data::openLocalFile(QStringLiteral("Constant.mdb"))
            ->scalar(QStringLiteral("SELECT PW%1 FROM Users").arg(row))
            .toString();
    }
    QByteArray folderSalt() {
        return QByteArray::fromBase64(data::openLocalFile(QStringLiteral("Constant.mdb"))
                                          ->scalar(QStringLiteral("SELECT Salt FROM PasswordSalt"))
                                          .toString()
                                          .toLatin1());
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        storeUsers();
        // Stock control on, as the Sales option would otherwise ask to turn
        // it on; the till balance already done.
        settings::settings().setFlag(QStringLiteral("StockCon1"), true);
        st().session.TillBalanceShown = true;
        st().session.LoginPending = true; // as the start screen leaves it
    }
    void cleanup() {
        startup::setProgramEnd({});
        const int unexpected = till.finish();
        QCOMPARE(unexpected, 0);
    }

    void passwordAccessTakesTheLowerOfTwoRowsAndRefusesLetterCase() {
        setSecurity("Sec4");
        Form7& f = openLogIn();
        QVERIFY(!f.List1->isEnabled() && f.Text1->isEnabled());
        QCOMPARE(f.List1->count(), 20);
        QCOMPARE(f.List1->item(2)->text(), QString()); // blank names are entries too

        QTest::keyClicks(f.Text1, QStringLiteral("shared"));
        till.dialogs().answer(MsgResult::Ok);
        pressOk(f);
        QCOMPARE(lastTitle(), QStringLiteral("Wrong User Password"));
        QVERIFY(f.designVisible());
        QVERIFY(f.Text1->text().isEmpty());
        QVERIFY(st().session.LoginPending);

        const QString cyHash = storedPassword(4);
        QTest::keyClicks(f.Text1, QStringLiteral("Shared"));
        QTest::keyClick(f.Text1, Qt::Key_Return);
        QCOMPARE(st().session.CurrentUser, QStringLiteral("Bob"));
        QVERIFY(!st().session.LoginPending);
        QVERIFY(!f.designVisible());
        auto& screen = Forms::get<sales::Form1>();
        QVERIFY(screen.designVisible() && screen.isEnabled());
        QCOMPARE(st().sale.SaleTypeCode, 1);
        // Bob's row moved onto the folder's salt at his log-in; Cy's, whose
        // password was not the answer, is as it was.
        QVERIFY(platform::madeWithSalt(storedPassword(2), folderSalt()));
        QCOMPARE(storedPassword(4), cyHash);

        // The next log-in still takes the lower row.
        st().session.LoginPending = true;
        Forms::show(f);
        QCoreApplication::processEvents();
        QTest::keyClicks(f.Text1, QStringLiteral("Shared"));
        QTest::keyClick(f.Text1, Qt::Key_Return);
        QCOMPARE(st().session.CurrentUser, QStringLiteral("Bob"));
    }

    void twentyUsersLogInWithOneHashWhicheverAnswers() {
        {
            settings::UserStore writer;
            QStringList names;
            std::array<settings::PasswordChange, settings::kUserRows> pw;
            for (int k = 1; k <= settings::kUserRows; ++k) {
                names << QStringLiteral("User %1").arg(k);
                pw[size_t(k - 1)] = settings::PasswordChange::set(QStringLiteral("Pass%1").arg(k));
            }
            writer.save(names, pw);
        }
        setSecurity("Sec4");
        settings::settings().setFlag(QStringLiteral("DelTotals"), true); // after every sale
        Form7& f = openLogIn();
        const struct {
            const char* typed;
            const char* user; // nullptr: refused
        } cases[] = {
            {"Pass20", "User 20"}, {"Pass1", "User 1"}, {"pass1", nullptr}, {"Pass21", nullptr}};
        for (const auto& c : cases) {
            if (!c.user) till.dialogs().answer(MsgResult::Ok);
            const auto before = platform::passwordHashesWorkedOut();
            QTest::keyClicks(f.Text1, QLatin1String(c.typed));
            QTest::keyClick(f.Text1, Qt::Key_Return);
            QCOMPARE(platform::passwordHashesWorkedOut() - before, std::uint64_t(1));
            if (!c.user) {
                QCOMPARE(lastTitle(), QStringLiteral("Wrong User Password"));
                QVERIFY(f.designVisible());
                continue;
            }
            QCOMPARE(st().session.CurrentUser, QLatin1String(c.user));
            QVERIFY(!f.designVisible());
            Forms::show(f);
            QCoreApplication::processEvents();
        }
    }

    void freeAccessWithForcedLogInKeepsTheUser() {
        settings::settings().setFlag(QStringLiteral("DelTotals"), true);
        st().session.CurrentUser = QStringLiteral("Ann");
        st().session.LoginPending = false;
        Form7& f = openLogIn();
        QVERIFY(!f.Command3->isEnabled()); // no Log Out with forced log-in
        QVERIFY(!f.List1->isEnabled() && !f.Text1->isEnabled());
        // The free-access radio is what the activation restored.
        QVERIFY(settings::settings().flag(QStringLiteral("Sec6")));
        pressOk(f);
        QCOMPARE(st().session.CurrentUser, QStringLiteral("Ann"));
        QVERIFY(!f.designVisible());
    }

    void afterLogOutTheNextOkIdentifiesAndABlankNameIsNone() {
        setSecurity("Sec5");
        st().session.LoginPending = false;
        Form7& f = openLogIn();
        // Without forced log-in and nothing pending, OK identifies nobody.
        pressOk(f);
        QVERIFY(!f.designVisible());
        QCOMPARE(st().session.CurrentUser, QString());

        Forms::show(f);
        QCoreApplication::processEvents();
        QVERIFY(f.Command3->isEnabled());
        till.dialogs().answer(MsgResult::Ok);
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        QCOMPARE(lastTitle(), QStringLiteral("Log In"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Log In"));
        QVERIFY(!f.Command3->isEnabled());

        for (int row : {-1, 2}) { // nothing chosen, then the blank row 3
            f.List1->setCurrentRow(row);
            till.dialogs().answer(MsgResult::Ok);
            pressOk(f);
            QCOMPARE(lastTitle(), QStringLiteral("No Name Selected"));
            QVERIFY(f.designVisible());
        }
        f.List1->setCurrentRow(3);
        pressOk(f);
        QCOMPARE(st().session.CurrentUser, QStringLiteral("Cy"));
    }

    void jobCostingWithPrintingOffAnsweredNoThenYes() {
        auto& screen = Forms::show<sales::Form1>();
        Form7& f = openLogIn();
        QVERIFY(!screen.isEnabled());
        f.Option4->setChecked(true);
        till.dialogs().answer(MsgResult::No).answer(MsgResult::Ok);
        pressOk(f);
        QCOMPARE(till.dialogs().shown().at(0).msg.title,
                 QStringLiteral("Enable Temporary Printing?"));
        QCOMPARE(lastTitle(), QStringLiteral("Cancelling Request"));
        QVERIFY(f.designVisible());
        QVERIFY(st().session.JobCostingMode);
        QCOMPARE(st().sale.SaleTypeCode, 4);
        QVERIFY(!settings::settings().flag(QStringLiteral("DefPrint")));

        st().reader.ReaderOn = true;
        till.dialogs().answer(MsgResult::Yes).answer(MsgResult::Ok);
        pressOk(f);
        QCOMPARE(lastTitle(), QStringLiteral("Stock Control Off"));
        QVERIFY(settings::settings().flag(QStringLiteral("DefPrint")));
        QVERIFY(st().session.TemporaryPrinting);
        QVERIFY(!settings::settings().flag(QStringLiteral("StockCon1")));
        QVERIFY(Forms::get<registers::Form11>().designVisible());
        QVERIFY(!f.designVisible());
        QVERIFY(!screen.isEnabled());
        QVERIFY(!st().reader.ReaderOn && !st().reader.ReaderResume);
        QVERIFY(ui::designVisible(screen.ScannerOffIcon()));

        // The next log-in, a sale: temporary printing ends; turning stock
        // control back on is declined.
        Forms::show(f);
        QCoreApplication::processEvents();
        till.dialogs().answer(MsgResult::No).answer(MsgResult::Ok);
        QTest::mouseClick(f.Option1, Qt::LeftButton);
        QCOMPARE(lastTitle(), QStringLiteral("Stock Control Off"));
        pressOk(f);
        QVERIFY(!settings::settings().flag(QStringLiteral("DefPrint")));
        QVERIFY(!st().session.TemporaryPrinting);
        QVERIFY(!st().session.JobCostingMode);
        QVERIFY(screen.isEnabled());
    }

    void theCustomerRegisterEmptiesTheInputsAndReadsTheJobCostingOption() {
        setSecurity("Sec5");
        auto& screen = Forms::show<sales::Form1>();
        Form7& f = openLogIn();
        f.List1->setCurrentRow(0);
        f.Option4->setChecked(true);
        // Job Costing chosen here, though the mode is not (yet) set.
        auto& reg = Forms::get<registers::Form11>();
        Forms::show(reg);
        QCoreApplication::processEvents();
        reg.Command7_Click();
        QVERIFY(!f.List1->currentItem() || !f.List1->currentItem()->isSelected());
        QVERIFY(screen.isEnabled());
    }

    void theActivationStartsTheNextSaleFromItsOwnTitles() {
        Forms::get<checkout::Form21>();
        st().sale.TitlesEdited = true;
        st().sale.CustomerStandardDiscount = QStringLiteral("5");
        openLogIn();
        QVERIFY(!Forms::exists<checkout::Form21>());
        QVERIFY(!st().sale.TitlesEdited);
        QCOMPARE(st().sale.CustomerStandardDiscount, QStringLiteral("0"));
    }

    void theStockControlWarningComesOncePerRun() {
        settings::settings().setFlag(QStringLiteral("StockCon1"), false);
        st().session.StockControlWarned = false; // as a fresh run starts
        till.dialogs().answer(MsgResult::Ok);
        Forms::get<Form7>();
        QCOMPARE(lastTitle(), QStringLiteral("Stock Control Off"));
        // A preference OK loads the window again.
        Forms::unload<Form7>();
        test::flushDeferredDeletes();
        openLogIn();
        QCOMPARE(till.dialogs().shown().size(), size_t(1));
    }

    void aPasswordOverTwentyIsRefusedBeforeAnythingChanges() {
        setSecurity("Sec4");
        st().sale.RefNumberAllocated = true;
        Form7& f = openLogIn();
        f.Text1->setFocus();
        QTest::keyClicks(f.Text1, QString(21, QLatin1Char('x')));
        // Enter presses OK without leaving the box.
        till.dialogs().answer(MsgResult::Ok);
        QTest::keyClick(f.Text1, Qt::Key_Return);
        QCOMPARE(till.dialogs().shown().size(), size_t(1));
        QCOMPARE(lastTitle(), QStringLiteral("Too Many Characters"));
        QVERIFY(till.dialogs().shown().back().msg.text.contains(QStringLiteral(" 20 ")));
        QVERIFY(st().sale.RefNumberAllocated);
        QCOMPARE(f.Text1->text().size(), 21);

        // Twenty pass the check and go on to the password test.
        f.Text1->setText(QString(20, QLatin1Char('x')));
        till.dialogs().answer(MsgResult::Ok);
        QTest::keyClick(f.Text1, Qt::Key_Return);
        QCOMPARE(lastTitle(), QStringLiteral("Wrong User Password"));
    }

    void aSaleReachingTheLogInKeepsItsNumberAndNoCustomerCarriesOver() {
        Form7& f = openLogIn();
        for (bool saleOpen : {true, false}) {
            if (saleOpen)
                openSale();
            else
                data::openLocalFile(QStringLiteral("SalesTmp.mdb"))
                    ->exec(QStringLiteral("DELETE FROM Temporary"));
            st().sale.RefNumberAllocated = true;
            st().sale.CustomerSelected = true;
            Forms::show(f);
            QCoreApplication::processEvents();
            pressOk(f);
            QCOMPARE(st().sale.RefNumberAllocated, saleOpen);
            QVERIFY(!st().sale.CustomerSelected);
        }
    }

    void quittingWithASaleOpenWarnsAndNoKeepsTheSale() {
        int ends = 0;
        startup::setProgramEnd([&ends] { ++ends; });
        openSale();
        Form7& f = openLogIn();
        till.dialogs().answer(MsgResult::No);
        QTest::mouseClick(f.Image1, Qt::LeftButton);
        const auto& box = till.dialogs().shown().back().msg;
        QCOMPARE(box.text, QLatin1String(Form7::kQuitWarning));
        QCOMPARE(box.icon, MsgIcon::Critical);
        QCOMPARE(platform::effectiveDefault(box), MsgResult::No);
        QCOMPARE(ends, 0);
        QVERIFY(f.designVisible());
        QCOMPARE(data::openLocalFile(QStringLiteral("SalesTmp.mdb"))
                     ->scalar(QStringLiteral("SELECT COUNT(*) FROM Temporary"))
                     .toInt(),
                 1);
    }

    void f4LogsInAndOpensTheHub() {
        Form7& f = openLogIn();
        QTest::keyClick(f.Command1, Qt::Key_F4);
        QVERIFY(!f.designVisible());
        auto& hub = Forms::get<startup::Form14>();
        QVERIFY(hub.designVisible() && hub.isEnabled());
        QVERIFY(!Forms::get<sales::Form1>().isEnabled());
        // A refused OK opens nothing.
        Forms::hide(hub);
        setSecurity("Sec4");
        st().session.LoginPending = true;
        Forms::show(f);
        QCoreApplication::processEvents();
        till.dialogs().answer(MsgResult::Ok);
        QTest::keyClick(f.Command1, Qt::Key_F4);
        QCOMPARE(lastTitle(), QStringLiteral("No Password Entered"));
        QVERIFY(!hub.designVisible());
    }

    void preferencesOpenOnlyForTheAdministratorPassword() {
        settings::settings().setText(
            QStringLiteral("AdminPW"),
            platform::hashPassword(QStringLiteral("Boss")).value_or(QString()));
        Form7& f = openLogIn();
        till.dialogs().input(QStringLiteral("boss")).answer(MsgResult::Ok);
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(lastTitle(), QStringLiteral("Wrong Password"));
        QVERIFY(f.designVisible());
        QVERIFY(!Forms::exists<startup::Form5>());

        till.dialogs().input(QStringLiteral("Boss"));
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QVERIFY(Forms::get<startup::Form5>().designVisible());
        QVERIFY(st().PrefsFromLogin);
        QVERIFY(!f.designVisible());
    }

    void theWindowRefusesItsCloseBoxAndMinimisingHidesTheSalesScreen() {
        auto& screen = Forms::show<sales::Form1>();
        Form7& f = openLogIn();
        QCloseEvent box;
        QSpontaneKeyEvent::setSpontaneous(&box);
        qApp->notify(&f, &box);
        QCOMPARE(till.seams().beeps(), 1);
        QVERIFY(Forms::exists<Form7>() && f.designVisible());

        f.setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        QVERIFY(!screen.designVisible());
        f.setWindowState(Qt::WindowNoState);
        QCoreApplication::processEvents();
        QVERIFY(screen.designVisible());
        // A window manager gives the state back in its own time.
        QTRY_VERIFY_WITH_TIMEOUT(screen.windowState() & Qt::WindowFullScreen, 30000);
    }

    void activationRestoresNearestRoundingAndTheClockReplacesWelcome() {
        settings::settings().setFlag(QStringLiteral("Round4"), true);
        // The clock's own ticks are stopped, so a slow machine cannot replace
        // "Welcome" before it is read; the tick is then run by hand.
        auto& f = Forms::get<Form7>();
        QCOMPARE(f.Timer1->interval(), 500);
        QVERIFY(f.Timer1->isActive());
        f.Timer1->stop();
        Forms::show(f);
        QCoreApplication::processEvents();
        QCOMPARE(st().settings.RoundingMode, 3);
        QCOMPARE(f.Label3->text(), QStringLiteral("Welcome"));
        f.Timer1_Timer();
        QVERIFY(f.Label3->text() != QStringLiteral("Welcome"));
        QVERIFY(f.Label3->text().contains(QRegularExpression(QStringLiteral("\\d:\\d\\d:\\d\\d"))));
    }
};

BV_GUI_TEST_MAIN(LogInTest)
#include "log_in_guitest.moc"
