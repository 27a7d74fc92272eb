// The user setup window: what its OK stores, that no stored password is
// ever shown, the checks before the write, a failed write, and the hub's
// item that opens it.
#include "data/data_files.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/password_hash.h"
#include "settings/settings_store.h"
#include "startup/maintenance_hub_ui.h"
#include "startup/users_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/window_support_ui.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace bv;
using platform::MsgResult;
using startup::Form6;
using ui::Forms;

class UsersTest : public QObject {
    Q_OBJECT
    test::WindowTill till;

    std::shared_ptr<platform::Database> constant() {
        return platform::Database::openPrivate(till.folder().file(QStringLiteral("Constant.mdb")));
    }
    QString stored(const QString& field) {
        return constant()
            ->scalar(QStringLiteral("SELECT %1 FROM Users").arg(platform::quoteIdentifier(field)))
            .toString();
    }
    Form6& openUsers() {
        startup::showUserSetup();
        QCoreApplication::processEvents();
        Form6& f = Forms::get<Form6>();
        // Under a real X server a box only loses the focus (and is checked)
        // once the window is active; the server takes its time on a busy
        // machine.
        if (!QTest::qWaitForWindowActive(&f, 60000)) qWarning("the user setup is not active");
        return f;
    }
    // The title of the last box shown, or nothing when none was.
    QString lastTitle() {
        const auto& shown = till.dialogs().shown();
        return shown.empty() ? QString() : shown.back().msg.title;
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        const QString ann =
            platform::hashPassword(QStringLiteral("Ann1"), platform::HashCost::Operator)
                .value_or(QString());
        const QString cy =
            platform::hashPassword(QStringLiteral("Cy3"), platform::HashCost::Operator)
                .value_or(QString());
        constant()->exec(QStringLiteral("UPDATE Users SET Name1 = 'Ann', PW1 = ?, Name3 = 'Cy', "
                                        "PW3 = ?"),
                         {ann, cy});
    }
    void cleanup() {
        const int unexpected = till.finish();
        QCOMPARE(unexpected, 0);
    }

    void okStoresOnlyWhatWasTypedAndNeverShowsAPassword() {
        const QString annHash = stored(QStringLiteral("PW1"));
        Form6& f = openUsers();
        QCOMPARE(f.NameBox(1)->text(), QStringLiteral("Ann"));
        for (int row : {1, 3}) {
            QVERIFY(f.PasswordBox(row)->text().isEmpty());
            QCOMPARE(f.PasswordBox(row)->placeholderText(), QStringLiteral("unchanged"));
            QCOMPARE(f.PasswordBox(row)->echoMode(), QLineEdit::Password);
        }
        QCOMPARE(f.PasswordBox(2)->placeholderText(), QString());

        f.NameBox(2)->setText(QStringLiteral("Bob"));
        f.PasswordBox(2)->setFocus();
        QTest::keyClicks(f.PasswordBox(2), QStringLiteral("Bob2"));
        // Delete in row 3's empty box takes Cy's password away.
        f.PasswordBox(3)->setFocus();
        QTest::keyClick(f.PasswordBox(3), Qt::Key_Delete);
        QCOMPARE(f.PasswordBox(3)->placeholderText(), QStringLiteral("no password"));
        // OK names whose password goes, and asks first.
        till.dialogs().answer(MsgResult::Yes);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(lastTitle(), QStringLiteral("Remove Passwords?"));
        QVERIFY(till.dialogs().shown().back().msg.text.contains(QStringLiteral(": Cy.")));
        QCOMPARE(till.dialogs().shown().back().msg.icon, platform::MsgIcon::Critical);

        QVERIFY(!Forms::exists<Form6>());
        auto& hub = Forms::get<startup::Form14>();
        QVERIFY(hub.designVisible() && hub.isEnabled());
        QCOMPARE(stored(QStringLiteral("PW1")), annHash);
        QCOMPARE(stored(QStringLiteral("Name2")), QStringLiteral("Bob"));
        QVERIFY(stored(QStringLiteral("PW2")).startsWith(QStringLiteral("$argon2id$")));
        QCOMPARE(stored(QStringLiteral("PW3")), QString());

        // The next reader loads the store again from the record.
        test::flushDeferredDeletes();
        Form6& again = Forms::get<Form6>();
        QCOMPARE(again.matchPassword(QStringLiteral("Bob2")), 2);
        QCOMPARE(again.matchPassword(QStringLiteral("Ann1")), 1);
        QCOMPARE(again.matchPassword(QStringLiteral("Cy3")), 0);
        QCOMPARE(again.names().at(2), QStringLiteral("Cy"));
    }

    void noToTheRemovalQuestionKeepsThePasswords() {
        const QString annHash = stored(QStringLiteral("PW1"));
        const QString cyHash = stored(QStringLiteral("PW3"));
        Form6& f = openUsers();
        // A typo cleared with Backspace, and Delete in another empty box.
        f.PasswordBox(1)->setFocus();
        QTest::keyClicks(f.PasswordBox(1), QStringLiteral("x"));
        QTest::keyClick(f.PasswordBox(1), Qt::Key_Backspace);
        QTest::keyClick(f.PasswordBox(1), Qt::Key_Backspace);
        f.PasswordBox(3)->setFocus();
        QTest::keyClick(f.PasswordBox(3), Qt::Key_Delete);
        f.NameBox(2)->setText(QStringLiteral("Bob"));
        till.dialogs().answer(MsgResult::No);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(lastTitle(), QStringLiteral("Remove Passwords?"));
        QVERIFY(till.dialogs().shown().back().msg.text.contains(QStringLiteral(": Ann, Cy.")));
        QCOMPARE(stored(QStringLiteral("PW1")), annHash);
        QCOMPARE(stored(QStringLiteral("PW3")), cyHash);
        QCOMPARE(stored(QStringLiteral("Name2")), QStringLiteral("Bob")); // the rest is saved
        QVERIFY(!Forms::exists<Form6>());
    }

    void aTextOverTwentyIsCaughtOnLeavingAndAgainAtOk() {
        Form6& f = openUsers();
        // Leaving the box.
        f.NameBox(5)->setFocus();
        QTest::keyClicks(f.NameBox(5), QString(21, QLatin1Char('n')));
        till.dialogs().answer(MsgResult::Ok);
        f.NameBox(6)->setFocus();
        QCOMPARE(lastTitle(), QStringLiteral("Too Many Characters"));
        QVERIFY(f.NameBox(5)->hasFocus() || QApplication::focusWidget() == f.NameBox(5));

        // Twenty pass; a password of 21 reached by Enter, which leaves no box.
        f.NameBox(5)->setText(QString(20, QLatin1Char('n')));
        f.PasswordBox(7)->setFocus();
        QTest::keyClicks(f.PasswordBox(7), QString(21, QLatin1Char('p')));
        till.dialogs().answer(MsgResult::Ok);
        QTest::keyClick(f.PasswordBox(7), Qt::Key_Return);
        QCOMPARE(till.dialogs().shown().size(), size_t(2));
        QCOMPARE(lastTitle(), QStringLiteral("Too Many Characters"));
        QVERIFY(Forms::exists<Form6>());
        QCOMPARE(stored(QStringLiteral("Name5")), QString());
        QVERIFY(!Forms::exists<startup::Form14>());
    }

    void aFailedWriteKeepsTheWindowAndTheHubAway() {
        Form6& f = openUsers();
        f.NameBox(2)->setText(QStringLiteral("Bob"));
        constant()->exec(QStringLiteral("ALTER TABLE Users RENAME TO Held"));
        till.dialogs().answer(MsgResult::Ok);
        QTest::keyClick(f.NameBox(2), Qt::Key_Enter);
        QCOMPARE(lastTitle(), QStringLiteral("Entry Error"));
        QVERIFY(Forms::exists<Form6>() && f.designVisible());
        QCOMPARE(f.NameBox(2)->text(), QStringLiteral("Bob"));
        QVERIFY(!Forms::exists<startup::Form14>() ||
                !Forms::get<startup::Form14>().designVisible());
    }

    void theHubsItemAsksTheAdministratorWhenTheSettingsSaySo() {
        settings::settings().setFlag(QStringLiteral("UserSetup"), true);
        settings::settings().setText(
            QStringLiteral("AdminPW"),
            platform::hashPassword(QStringLiteral("Boss")).value_or(QString()));
        auto& hub = Forms::show<startup::Form14>();
        QCoreApplication::processEvents();
        till.dialogs().input(QStringLiteral("boss")).answer(MsgResult::Ok);
        QTest::mouseClick(hub.Image6, Qt::LeftButton);
        QCOMPARE(lastTitle(), QStringLiteral("Password Incorrect"));
        QVERIFY(!Forms::exists<Form6>() || !Forms::get<Form6>().designVisible());

        till.dialogs().input(QStringLiteral("Boss"));
        QTest::mouseClick(hub.Image6, Qt::LeftButton);
        QVERIFY(Forms::get<Form6>().designVisible());
        QVERIFY(!hub.designVisible());
    }
};

BV_GUI_TEST_MAIN(UsersTest)
#include "users_guitest.moc"
