// The administrator password's boxes of the General page, the real ones,
// reached as the owner reaches them (the hub's Preferences, then "Set Admin
// &Password") and answered by keys: each box stands over
// the Preferences window, the window in use (a window manager keeps it
// there and leaves the full-screen Preferences in front of the hub), and
// each is wide enough for its title in bold, as a window manager's title
// bar draws it.
#include "app/start_ui.h"
#include "platform/dialogs.h"
#include "platform/password_hash.h"
#include "sales/screen_fixture.h"
#include "settings/settings_store.h"
#include "startup/maintenance_hub_ui.h"
#include "startup/prefs_pages_ui.h"
#include "support/box_keys_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_steps_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/window_support_ui.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QtTest>

using namespace bv;
using ui::Forms;
using namespace Qt::StringLiterals;

class AdminPasswordBoxesTest : public QObject {
    Q_OBJECT
    test::WindowTill till;

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        app::installProgramDialogs();
    }
    void cleanup() {
        platform::setDialogBackend(&till.dialogs());
        const int unexpected = till.finish();
        QCOMPARE(unexpected, 0);
    }

    void theBoxesStandOverThePreferencesAndShowTheirTitlesWhole() {
        sales::Form1& screen = test::showSalesScreenForSelling();
        test::settle();
        QTest::mouseClick(screen.Image6, Qt::LeftButton);
        test::settle();
        auto& hub = Forms::get<startup::Form14>();
        QVERIFY(hub.designVisible());

        test::BoxKeys boxes;
        boxes.answer(Qt::Key_Return); // the hub's gate: no password is set
        QTest::mouseClick(hub.Image14, Qt::LeftButton);
        test::settle();
        QCOMPARE(boxes.unexpected(), 0);
        auto& general = Forms::get<startup::Form5>();
        QVERIFY(general.designVisible());
        QVERIFY(general.windowState() & Qt::WindowFullScreen);
        const size_t before = boxes.seen().size();

        const QString typed = u"new-admin-pw"_s;
        boxes.answer(Qt::Key_Return)           // the old password: none is set
            .answer(Qt::Key_Return, typed)     // the new one
            .answer(Qt::Key_Return, typed)     // again
            .answer(Qt::Key_Return);           // "Password changed!"
        // "Set Admin &Password" by its access key, as the operator gives it.
        general.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(general.isActiveWindow(), 20000);
        QTest::keyClick(&general, Qt::Key_P, Qt::AltModifier);
        test::settle();
        QCOMPARE(boxes.unexpected(), 0);
        QVERIFY2(boxes.pending() == 0, qPrintable(boxes.titles().join(u", "_s)));
        QVERIFY(platform::verifyPassword(typed, settings::settings().text(u"AdminPW"_s)));

        const std::vector<test::BoxKeys::Seen> seen(boxes.seen().begin() + long(before),
                                                    boxes.seen().end());
        QStringList titles;
        for (const auto& s : seen)
            titles << s.title;
        QCOMPARE(titles, (QStringList{u"Change Admin Password"_s, u"Change Admin Password."_s,
                                      u"Change Admin Password"_s, u"New Password Logged"_s}));
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        for (const auto& s : seen) {
            QVERIFY2(s.owner == &general,
                     qPrintable(s.title + u" stands over "_s +
                                (s.owner ? QString::fromLatin1(s.owner->metaObject()->className())
                                         : u"no window"_s)));
            // The bold title and, beside it, the title bar's icon and close
            // button.
            const int needed = metrics.horizontalAdvance(s.title) + 3 * metrics.height();
            QVERIFY2(s.geometry.width() >= needed,
                     qPrintable(u"%1: %2 wide, %3 needed"_s.arg(s.title)
                                    .arg(s.geometry.width())
                                    .arg(needed)));
        }
    }
};

BV_GUI_TEST_MAIN(AdminPasswordBoxesTest)
#include "admin_password_boxes_guitest.moc"
