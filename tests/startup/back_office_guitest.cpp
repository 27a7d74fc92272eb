// The back office as the owner reaches it: from the log-in window, F4 opens
// the maintenance hub; each item opens its window and comes back to the hub
// (the Till Balance to the log-in window, as its OK does); Close returns to
// the log-in window. With BREVANT_SHOTS set to a folder, the hub, the
// settings summary and a listing on the listing page are saved there as
// PNG files, to be looked at.
#include "checkout/till_balance_ui.h"
#include "core/flags.h"
#include "core/state.h"
#include "data/data_files.h"
#include "platform/dialogs.h"
#include "registers/customer_register_ui.h"
#include "registers/suppliers_register_ui.h"
#include "reports/sales_reports_ui.h"
#include "sales/group_titles_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/sales_screen_ui.h"
#include "sales/screen_fixture.h"
#include "settings/settings_store.h"
#include "startup/listing_page_ui.h"
#include "startup/log_in_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "startup/prefs_pages_ui.h"
#include "startup/settings_window_ui.h"
#include "startup/users_ui.h"
#include "stock/stock_window_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_steps_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/screen_surface_ui.h"
#include "ui/window_support_ui.h"

#include <QDir>
#include <QPushButton>
#include <QtTest>

using namespace bv;
using platform::MsgResult;
using startup::Form14;
using ui::Forms;

namespace {

using test::settle;
using test::shoot;

void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
    settle();
}

template <class T> bool up() {
    return Forms::exists<T>() && Forms::get<T>().designVisible() && Forms::get<T>().isEnabled();
}

} // namespace

class BackOfficeTest : public QObject {
    Q_OBJECT
    test::WindowTill till;

    Form14& hubFromLogIn() {
        auto& login = Forms::show<startup::Form7>();
        settle();
        QTest::keyClick(login.Command1, Qt::Key_F4);
        settle();
        Form14& hub = Forms::get<Form14>();
        if (!up<Form14>()) qWarning("the hub did not come up");
        return hub;
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        settings::settings().setFlag(QStringLiteral("StockCon1"), true);
        core::state().session.TillBalanceShown = true;
        core::state().session.LoginPending = true;
        test::storeGroupTitle(1, QStringLiteral("Fruit"));
    }
    void cleanup() {
        const int unexpected = till.finish();
        QCOMPARE(unexpected, 0);
    }

    void everyItemOpensItsWindowAndComesBack() {
        Form14& hub = hubFromLogIn();
        QVERIFY(up<Form14>());
        QVERIFY(!Forms::get<startup::Form7>().designVisible());
        QVERIFY(!Forms::get<sales::Form1>().isEnabled());
        shoot(hub, "hub");

        // No administrator password is set: each gate lets an empty entry in.
        // The locks that put the others behind it are off.
        auto pass = [&] { till.dialogs().input(QString()); };

        click(hub.Image6);
        QVERIFY(up<startup::Form6>());
        QVERIFY(!hub.designVisible());
        click(Forms::get<startup::Form6>().Command1);
        QVERIFY(up<Form14>());

        pass();
        till.dialogs().input(QStringLiteral("2001"));
        click(hub.Image3);
        QVERIFY(up<Form14>());
        QCOMPARE(data::openLocalFile(QStringLiteral("Prefs.mdb"))
                     ->scalar(QStringLiteral("SELECT RefNumber FROM Global"))
                     .toInt(),
                 2000);

        pass();
        click(hub.Image9);
        QVERIFY(up<reports::Form16>());
        QVERIFY(!hub.isEnabled());
        click(Forms::get<reports::Form16>().Command1);
        QVERIFY(up<Form14>());

        click(hub.Image4);
        QVERIFY(up<registers::Form11>());
        QVERIFY(!hub.isEnabled());
        click(Forms::get<registers::Form11>().Command7);
        QVERIFY(up<Form14>());

        click(hub.Image5);
        QVERIFY(Forms::get<stock::Form60>().designVisible());
        QVERIFY(!hub.isEnabled());
        click(Forms::get<stock::Form60>().CommandQuit);
        QVERIFY(up<Form14>());
        QVERIFY(!Forms::exists<stock::Form60>() || !Forms::get<stock::Form60>().designVisible());

        click(hub.Image12);
        QVERIFY(up<sales::Form2>());
        QVERIFY(!hub.designVisible());
        till.dialogs().answer(MsgResult::Ok); // the reminder to match the stock's groups
        click(Forms::get<sales::Form2>().Command1);
        QVERIFY(up<Form14>());

        click(hub.Image7);
        QVERIFY(up<registers::Form99>());
        QVERIFY(!hub.isEnabled());
        click(Forms::get<registers::Form99>().Command1);
        QVERIFY(up<Form14>());

        pass();
        till.dialogs().answer(MsgResult::No).answer(MsgResult::Ok);
        click(hub.Image1);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Request Cancelled"));
        QVERIFY(up<Form14>());

        pass();
        click(hub.Image14);
        QVERIFY(up<startup::Form5>());
        QVERIFY(!hub.isEnabled());
        till.dialogs().answer(MsgResult::Ok); // the note on changes that need a restart
        click(Forms::get<startup::Form5>().CommandOK);
        QVERIFY(up<Form14>());

        // The Till Balance's OK goes to the log-in window; F4 brings the hub
        // back from there.
        click(hub.Image2);
        QVERIFY(up<checkout::Form18>());
        QVERIFY(!hub.designVisible());
        click(Forms::get<checkout::Form18>().Command2);
        QVERIFY(up<startup::Form7>());
        Form14& again = hubFromLogIn();
        QVERIFY(up<Form14>());

        click(again.Command1);
        QVERIFY(!Forms::exists<Form14>());
        QVERIFY(up<startup::Form7>());
        QCOMPARE(till.dialogs().pending(), size_t(0));
    }

    // Pictures of the windows this step built, for looking at under a real
    // X server; nothing is checked beyond their coming up.
    void theSettingsSummaryAndAListingComeUp() {
        settings::settings().setFlag(QStringLiteral("DefPrint"), true);
        settings::settings().setFlag(QStringLiteral("Round4"), true);
        core::ItemSelection& sel = core::state().item;
        sel.CurrentItem = QStringLiteral("Apple");
        sel.CurrentPriceExcl = 1.99;
        sel.CurrentPriceIncl = 2.24;
        auto& pc = Forms::show<sales::Form55>();
        settle();
        click(pc.SettingsButton);
        auto& summary = Forms::get<startup::Form13>();
        QVERIFY(summary.designVisible());
        shoot(summary, "settings");
        click(summary.CloseButton);

        core::state().settings.PreviewPageHeight = 720;
        auto& page = Forms::get<startup::Form61>();
        page.setWindowTitle(QStringLiteral("Sales for Day"));
        page.showPage();
        settle();
        platform::ListingPager pager = page.pager([] { return false; });
        pager.begin();
        platform::TwipsSurface& s = page.surface();
        s.Font.bold = true;
        s.Print(QStringLiteral("Sales for Day"));
        s.Font.bold = false;
        for (int row = 1; row <= 40 && !pager.stopped(); ++row) {
            s.CurrentX = 300;
            s.Print(QStringLiteral("Item %1").arg(row), false);
            const QString amount = QStringLiteral("%1.50").arg(row * 3);
            s.CurrentX = 6000 - s.TextWidth(amount);
            s.Print(amount);
            pager.lineDone();
        }
        settle();
        QVERIFY(!page.Surface->drawn().empty());
        shoot(page, "listing");
        click(page.Command1);
        QVERIFY(!Forms::exists<startup::Form61>());
    }
};

BV_GUI_TEST_MAIN(BackOfficeTest)
#include "back_office_guitest.moc"
