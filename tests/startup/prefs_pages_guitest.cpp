#include "core/state.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "startup/log_in_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "startup/prefs_pages_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/window_support_ui.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

using bv::core::state;
using bv::platform::Database;
using bv::ui::Forms;
using namespace bv::startup;
namespace settings = bv::settings;

namespace {

// Runs the queued activations, then deletes what was unloaded.
void settle() {
    QCoreApplication::processEvents();
    bv::test::flushDeferredDeletes();
}

// A check box takes a click on its box or its caption only.
void clickCheck(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

} // namespace

class PrefsPagesGuiTest : public QObject {
    Q_OBJECT
    bv::test::WindowTill till;

    QVariant stored(const QString& field) {
        return Database::openPrivate(till.folder().file("Constant.mdb"))
            ->scalar(
                QStringLiteral("SELECT %1 FROM Table2").arg(bv::platform::quoteIdentifier(field)));
    }
    void store(const QString& field, const QVariant& value) {
        Database::openPrivate(till.folder().file("Constant.mdb"))
            ->exec(QStringLiteral("UPDATE Table2 SET %1 = ?")
                       .arg(bv::platform::quoteIdentifier(field)),
                   {value});
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
    }
    void cleanup() {
        // The folder goes before the check, so a failure leaves nothing
        // behind for the next test.
        const int unexpected = till.finish();
        QCOMPARE(unexpected, 0);
    }

    void tabButtonWritesThisPageAndShowsTheTarget() {
        Form5& general = Forms::show<Form5>();
        settle();
        QVERIFY(!general.TabGeneral->isEnabled());
        clickCheck(general.Check16);
        QVERIFY(general.Check16->isChecked());
        QCOMPARE(stored("YN3").toInt(), 0);

        QTest::mouseClick(general.TabSettings, Qt::LeftButton);
        settle();
        QCOMPARE(stored("YN3").toInt(), 1);
        QVERIFY(!general.designVisible());
        QVERIFY(Forms::exists<Prefs2>());
        Prefs2& pos = Forms::get<Prefs2>();
        QVERIFY(pos.designVisible());
        QVERIFY(!pos.TabSettings->isEnabled());
        QVERIFY(pos.TabGeneral->isEnabled());
        // The activation restored the rounding choice of a fresh record.
        QVERIFY(pos.Option3->isChecked());

        // A fresh record's empty auto-discount boxes keep the page.
        till.dialogs().answer(bv::platform::MsgResult::Ok);
        QTest::mouseClick(pos.TabGeneral, Qt::LeftButton);
        settle();
        QVERIFY(pos.designVisible());
        QCOMPARE(till.dialogs().shown().size(), size_t(1));
        QCOMPARE(till.dialogs().shown()[0].msg.title, QStringLiteral("Data Input Error"));
    }

    void okDestroysAllFivePagesAndWritesTheirChanges() {
        for (settings::Page p : settings::kAllPages)
            pageWindow(p);
        Prefs4& printing2 = Forms::get<Prefs4>();
        Prefs3& printing1 = Forms::get<Prefs3>();
        QVERIFY(printing1.Check204->isEnabled());
        // Unticking the tax data unticks and disables the Printing 1 box.
        settings::settings().setFlag(QStringLiteral("ItemsInclTax"), true);
        QVERIFY(printing1.Check204->isChecked());
        clickCheck(printing2.Check102);
        QVERIFY(!printing1.Check204->isChecked());
        QVERIFY(!printing1.Check204->isEnabled());

        Form5& general = Forms::show<Form5>();
        settle();
        QTest::mouseClick(general.CommandOK, Qt::LeftButton);
        settle();
        QVERIFY(!Forms::exists<Form5>());
        QVERIFY(!Forms::exists<Prefs2>());
        QVERIFY(!Forms::exists<Prefs3>());
        QVERIFY(!Forms::exists<Prefs4>());
        QVERIFY(!Forms::exists<MorePrefs>());
        for (settings::Page p : settings::kAllPages)
            QVERIFY(!settings::settings().exists(p));
        QCOMPARE(stored("PrintTax").toInt(), 0);
        QCOMPARE(stored("ItemsInclTax").toInt(), 0);
    }

    void okReturnsToWhereThePreferencesWereEntered() {
        // From the hub: its Close is the only way back, so OK enables it.
        store(QStringLiteral("Sec5"), 1);
        auto& hub = Forms::get<Form14>();
        hub.setEnabled(false);
        Form5& general = enterPreferences();
        settle();
        QVERIFY(general.designVisible() && general.isEnabled());
        QVERIFY(general.Option5->isChecked());
        QCOMPARE(state().session.SecurityMode, 1);
        QTest::mouseClick(general.CommandOK, Qt::LeftButton);
        settle();
        QVERIFY(hub.isEnabled());
        QVERIFY(!Forms::exists<bv::startup::Form7>());
        Forms::unload(hub);
        settle();

        // From the log-in window, which comes back made anew, whether it was
        // still loaded or not.
        for (bool loginLoaded : {false, true}) {
            QPointer<bv::startup::Form7> before;
            if (loginLoaded) before = &Forms::get<bv::startup::Form7>();
            state().PrefsFromLogin = true;
            QTest::mouseClick(enterPreferences().CommandOK, Qt::LeftButton);
            settle();
            QVERIFY(!state().PrefsFromLogin);
            QVERIFY(Forms::exists<bv::startup::Form7>());
            QVERIFY(Forms::get<bv::startup::Form7>().designVisible());
            QVERIFY(before.isNull());
            QVERIFY(!Forms::exists<Form14>());
        }
    }

    void aTooLongTextThatSkippedItsCheckKeepsThePage() {
        Prefs4& printing2 = Forms::show<Prefs4>();
        settle();
        QVERIFY(QTest::qWaitForWindowActive(&printing2));
        // Typed while another window had the focus: never checked on leaving.
        printing2.Text102->setFocus();
        printing2.Text121->setText(QString(31, u'x'));
        const QString tooLong = QStringLiteral("Your text length is too long. The maximum length "
                                               "for this field is 30 characters. Please edit "
                                               "your entry.");
        till.dialogs().answer(bv::platform::MsgResult::Ok).answer(bv::platform::MsgResult::Ok);
        QTest::mouseClick(printing2.CommandOK, Qt::LeftButton);
        settle();
        QTest::mouseClick(printing2.TabGeneral, Qt::LeftButton);
        settle();
        QCOMPARE(till.dialogs().texts(), (std::vector<QString>{tooLong, tooLong}));
        QCOMPARE(till.dialogs().shown()[0].msg.title, QStringLiteral("Too Many Characters"));
        QVERIFY(printing2.Text121->hasFocus());
        QVERIFY(Forms::exists<Prefs4>() && printing2.designVisible());
        QVERIFY(!Forms::exists<Form5>());
        QCOMPARE(stored("PrintTitle1").toString(), QStringLiteral("CASH SALE"));
    }

    void delTotalsShowsInBothBoxesAndFreeAccessOnlyDisablesIt() {
        Form5& general = Forms::show<Form5>();
        settle();
        clickCheck(general.Check15);
        QVERIFY(general.Check2->isChecked());
        QVERIFY(settings::settings().flag(QStringLiteral("DelTotals")));
        // Forced log-in goes with identified users, whichever way they are
        // identified; free access only disables it.
        const struct {
            QRadioButton* radio;
            int mode;
            bool forcedLogInEnabled;
        } modes[] = {{general.Option6, 0, false},
                     {general.Option5, 1, true},
                     {general.Option6, 0, false},
                     {general.Option4, 2, true}};
        for (const auto& m : modes) {
            QTest::mouseClick(m.radio, Qt::LeftButton, {}, QPoint(6, m.radio->height() / 2));
            QCOMPARE(state().session.SecurityMode, m.mode);
            QCOMPARE(general.Check2->isEnabled(), m.forcedLogInEnabled);
            QVERIFY(general.Check2->isChecked());
        }
        QVERIFY(settings::settings().flag(QStringLiteral("Sec4")));
        clickCheck(general.Check2);
        QVERIFY(!general.Check15->isChecked());
    }

    void theNetworkingPagesDefeatClearsTheInterlockOnlyWhenAskedYes() {
        auto global = [&] { return Database::openPrivate(till.folder().file("Prefs.mdb")); };
        global()->exec("UPDATE Global SET N1 = 1, N2 = 1, T1 = 'Milk', T2 = 'Bread'");
        MorePrefs& net = Forms::show<MorePrefs>();
        settle();
        QCOMPARE(net.Label10->text(), QStringLiteral("Defeat MultiUser Interlock"));

        till.dialogs().answer(bv::platform::MsgResult::No);
        QTest::mouseClick(net.Image7, Qt::LeftButton);
        QCOMPARE(global()->scalar("SELECT N1 + N2 FROM Global").toInt(), 2);

        till.dialogs().answer(bv::platform::MsgResult::Yes).answer(bv::platform::MsgResult::Ok);
        QTest::mouseClick(net.Image7, Qt::LeftButton);
        const auto& shown = till.dialogs().shown();
        QCOMPARE(shown.size(), size_t(3));
        for (size_t i : {size_t(0), size_t(1)}) {
            QCOMPARE(shown[i].msg.title,
                     QStringLiteral("MultiUser Interlock About To Be Defeated"));
            QVERIFY(shown[i].msg.text.startsWith(
                "This operation is unlikely to be necessary unless Brevant was previously shut "
                "down incorrectly (such as through a power or system failure)."));
            QCOMPARE(shown[i].msg.buttons, bv::platform::MsgButtons::YesNo);
            QCOMPARE(shown[i].msg.defaultButton, bv::platform::MsgResult::No);
        }
        QCOMPARE(shown[2].msg.text, QStringLiteral("MultiUser interlock defeated."));
        QCOMPARE(shown[2].msg.title, QStringLiteral("MultiUser Interlock"));
        const auto rest = global()->query("SELECT N1, N2, T1, T2 FROM Global").front();
        QCOMPARE(rest[0].toInt() + rest[1].toInt(), 0);
        QCOMPARE(rest[2].toString(), QStringLiteral("0"));
        QCOMPARE(rest[3].toString(), QStringLiteral("0"));

        till.dialogs().answer(bv::platform::MsgResult::Ok).answer(bv::platform::MsgResult::Ok);
        QTest::mouseClick(net.I01, Qt::LeftButton);
        QTest::mouseClick(net.Image1, Qt::LeftButton);
        QCOMPARE(shown[3].msg.title, QStringLiteral("Settings Assistance"));
        QVERIFY(shown[3].msg.text.startsWith("Notes: Currently only Microsoft Access databases"));
        QCOMPARE(shown[4].msg.title, QStringLiteral("Defeating MultiUser Interlock"));
        QVERIFY(shown[4].msg.text.startsWith("Defeat Multiuser Interlock only needs to used"));
    }

    void pulseCountIsNeverEmptyOrZero() {
        Prefs2& pos = Forms::get<Prefs2>();
        pos.Text13->clear();
        QCOMPARE(pos.Text13->text(), QStringLiteral("1"));
        pos.Text13->setText(QStringLiteral("0"));
        QCOMPARE(pos.Text13->text(), QStringLiteral("1"));
        QCOMPARE(till.seams().beeps(), 2);
        QCOMPARE(settings::settings().text(QStringLiteral("Group10")), QStringLiteral("1"));
        QTest::keyClicks(pos.Text13, QStringLiteral("2"));
        QCOMPARE(settings::settings().text(QStringLiteral("Group10")), QStringLiteral("12"));
    }
};

BV_GUI_TEST_MAIN(PrefsPagesGuiTest)
#include "prefs_pages_guitest.moc"
