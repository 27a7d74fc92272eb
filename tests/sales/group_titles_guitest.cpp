// The group-title editor: what its OK saves, where it returns, and how it
// keeps the titles when they cannot be saved.
#include "core/flags.h"
#include "core/state.h"
#include "data/data_files.h"
#include "data/global_record.h"
#include "data/interlock.h"
#include "platform/dialogs.h"
#include "sales/group_titles_ui.h"
#include "sales/sales_screen_ui.h"
#include "settings/settings_store.h"
#include "startup/maintenance_hub_ui.h"
#include "stock/stock_window_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/window_support_ui.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace bv;
using platform::DialogScript;
using platform::MsgResult;
using sales::Form2;
using ui::Forms;

class GroupTitlesTest : public QObject {
    Q_OBJECT
    test::WindowTill till;

    QStringList stored() {
        return data::readGroupTitles(
            *platform::Database::openPrivate(till.folder().file(QStringLiteral("Prefs.mdb"))));
    }
    Form2& openEditor() {
        auto& f = Forms::show<Form2>();
        QCoreApplication::processEvents();
        return f;
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        data::openLocalFile(QStringLiteral("Prefs.mdb"))
            ->exec(QStringLiteral("UPDATE Global SET Group01 = 'Fruit', Group07 = 'Veg'"));
    }
    void cleanup() {
        const int unexpected = till.finish();
        QCOMPARE(unexpected, 0);
    }

    void okSavesOnlyTheEditedTitleAndCaptionsTheBar() {
        Form2& f = openEditor();
        QCOMPARE(f.title(1), QStringLiteral("Fruit"));
        // Another till moves the shared record on while the editor is open.
        platform::Database::openPrivate(till.folder().file(QStringLiteral("Prefs.mdb")))
            ->exec(QStringLiteral("UPDATE Global SET N1 = 1, T1 = 'Milk', RefNumber = 77, "
                                  "Group02 = 'Dairy'"));
        f.Text(7)->clear();
        f.Text(3)->setText(QStringLiteral("Bread & Cakes"));
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QVERIFY(!Forms::exists<Form2>());

        const QStringList titles = stored();
        QCOMPARE(titles[0], QStringLiteral("Fruit"));
        QCOMPARE(titles[1], QStringLiteral("Dairy"));
        QCOMPARE(titles[2], QStringLiteral("Bread & Cakes"));
        QCOMPARE(titles[6], QString());
        const auto locks = data::readGlobalLocks(
            *platform::Database::openPrivate(till.folder().file(QStringLiteral("Prefs.mdb"))));
        QCOMPARE(locks.N1, 1);
        QCOMPARE(locks.T1, QStringLiteral("Milk"));
        QCOMPARE(locks.RefNumber, 77);

        auto& screen = Forms::get<sales::Form1>();
        QCOMPARE(screen.groupButton(3)->text(), QStringLiteral("Bread && Cakes"));
        QCOMPARE(screen.groupButton(7)->text(), QString());
        QVERIFY(screen.isEnabled());
        // Opened from the hub: back to the hub.
        QVERIFY(Forms::get<startup::Form14>().designVisible());
        QVERIFY(Forms::get<startup::Form14>().isEnabled());
    }

    void aWarningWithAssistMessagesAndTheStockWindowsListRefilled() {
        core::state().settings.AssistMessages = true;
        auto& stock = Forms::get<stock::Form60>();
        QCOMPARE(stock.GroupCombo->count(), 20);
        stock.GroupCombo->clear();
        core::flags().GroupsFromStock = true;
        stock.setEnabled(false);
        Form2& f = openEditor();
        QVERIFY(f.Image1->isVisibleTo(&f));
        f.Text(7)->clear();
        till.dialogs().answer(MsgResult::Ok);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().at(0).msg.title,
                 QStringLiteral("Group Name Changes Made?"));
        QCOMPARE(stock.GroupCombo->count(), 20);
        QCOMPARE(stock.GroupCombo->itemText(0), QStringLiteral("Fruit"));
        QCOMPARE(stock.GroupCombo->itemText(6), QString());
        // Opened from the stock window: back there, the sales screen disabled.
        QVERIFY(stock.isEnabled() && stock.designVisible());
        QVERIFY(!Forms::get<sales::Form1>().isEnabled());
        QVERIFY(!Forms::exists<startup::Form14>());
    }

    void enterRunsOkAndATitleTooLongKeepsTheEditorOpen() {
        Form2& f = openEditor();
        QVERIFY(!f.Image1->isVisibleTo(&f)); // assist messages off
        f.Text(2)->setText(QStringLiteral("Deli"));
        f.Text(5)->setText(QString(51, QLatin1Char('x')));
        f.Text(5)->setFocus();
        // Enter never left the box; OK checks the limit itself.
        till.dialogs().answer(MsgResult::Ok);
        QTest::keyClick(f.Text(5), Qt::Key_Return);
        QCOMPARE(till.dialogs().shown().size(), size_t(1));
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Too Many Characters"));
        QVERIFY(Forms::exists<Form2>());
        QCOMPARE(f.Text(5)->text().size(), 51);
        QCOMPARE(stored()[1], QString()); // nothing saved, not even the good one
        QVERIFY(!Forms::exists<sales::Form1>());

        // A record that refuses the save: "Entry Error", the typed titles
        // stay and nothing else has moved.
        f.Text(5)->setText(QString(50, QLatin1Char('x')));
        auto other =
            platform::Database::openPrivate(till.folder().file(QStringLiteral("Prefs.mdb")));
        other->exec(QStringLiteral("ALTER TABLE Global RENAME TO Held"));
        till.dialogs().answer(MsgResult::Ok);
        QTest::keyClick(f.Text(2), Qt::Key_Enter);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Entry Error"));
        QVERIFY(till.dialogs().shown().back().msg.text.startsWith(
            "Your entry text(s) appears to be too long (refer Help). Please retry."));
        QVERIFY(till.dialogs().shown().back().msg.text.contains("Prefs.mdb"));
        QVERIFY(Forms::exists<Form2>());
        QCOMPARE(f.title(2), QStringLiteral("Deli"));
        QVERIFY(!Forms::exists<sales::Form1>());
        QVERIFY(!Forms::exists<startup::Form14>());

        other->exec(QStringLiteral("ALTER TABLE Held RENAME TO Global"));
        QTest::keyClick(f.Text(2), Qt::Key_Enter);
        QVERIFY(!Forms::exists<Form2>());
        QCOMPARE(stored()[1], QStringLiteral("Deli"));
        QCOMPARE(stored()[4].size(), 50);
    }

    void okPressedWithTheMouseWarnsOnceForATitleTooLong() {
        Form2& f = openEditor();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.Text(5)->setFocus();
        f.Text(5)->setText(QString(51, QLatin1Char('x')));
        // The press on OK leaves the box, whose check warns; the click that
        // follows is the same press of OK.
        till.dialogs().answer(MsgResult::Ok);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().size(), size_t(1));
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Too Many Characters"));
        QVERIFY(Forms::exists<Form2>());
        QVERIFY(f.Text(5)->hasFocus());
        // The next press of OK is another press, and warns again.
        till.dialogs().answer(MsgResult::Ok);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().size(), size_t(2));
    }

    void titlesThatCannotBeReadAreSaid() {
        data::openLocalFile(QStringLiteral("Prefs.mdb"))
            ->exec(QStringLiteral("ALTER TABLE Global RENAME TO Held"));
        till.dialogs().answer(MsgResult::Ok);
        Form2& f = Forms::get<Form2>();
        QCOMPARE(till.dialogs().shown().size(), size_t(1));
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Inventory Group Titles"));
        QVERIFY(till.dialogs().shown().back().msg.text.contains("Prefs.mdb"));
        QCOMPARE(f.title(1), QString());
        data::openLocalFile(QStringLiteral("Prefs.mdb"))
            ->exec(QStringLiteral("ALTER TABLE Held RENAME TO Global"));
    }

    void leavingABoxWithFiftyOneCharactersWarns() {
        Form2& f = openEditor();
        f.activateWindow();
        // Under a real X server the activation arrives later.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.Text(1)->setFocus();
        f.Text(1)->setText(QString(51, QLatin1Char('y')));
        till.dialogs().answer(MsgResult::Ok);
        QTest::keyClick(f.Text(1), Qt::Key_Tab);
        QCOMPARE(till.dialogs().shown().size(), size_t(1));
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Too Many Characters"));
    }
};

BV_GUI_TEST_MAIN(GroupTitlesTest)
#include "group_titles_guitest.moc"
