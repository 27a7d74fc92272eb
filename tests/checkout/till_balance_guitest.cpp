// The till balance window: the balance rule through its boxes, what its OK
// stores, Empty Till and the restores.
#include "checkout/till_balance_ui.h"
#include "checkout/till_figures.h"
#include "core/state.h"
#include "data/data_files.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "reports/sales_rows.h"
#include "sale_fixture.h"
#include "settings/settings_store.h"
#include "startup/log_in_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/window_support_ui.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace bv;
using checkout::Form18;
using platform::MsgResult;
using ui::Forms;

class TillBalanceTest : public QObject {
    Q_OBJECT
    test::WindowTill till;

    checkout::TillModel::Stored stored() {
        return checkout::readTillFigures(
            *platform::Database::openPrivate(till.folder().file(QStringLiteral("Constant.mdb"))));
    }
    void store(const checkout::TillFigures& f) {
        checkout::writeTillFigures(*data::openLocalFile(QStringLiteral("Constant.mdb")), f);
    }
    Form18& open() {
        auto& f = Forms::show<Form18>();
        QCoreApplication::processEvents();
        return f;
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        core::state().session.TillBalanceShown = true;
        core::state().session.RestoreBalancesPending = true;
    }
    void cleanup() { QCOMPARE(till.finish(), 0); }

    void theBalanceFollowsTheBoxesAndOkStoresTheFigures() {
        store({QStringLiteral("200"), QStringLiteral("-20"), QStringLiteral("350.50"),
               QStringLiteral("530.50")});
        settings::settings().setFlag(QStringLiteral("RestBal"), true);
        Form18& f = open();
        QCOMPARE(f.StartBalance->text(), QStringLiteral("200.00"));
        QCOMPARE(f.TillBalance->text(), QStringLiteral("530.50"));
        QVERIFY(!f.Command1->isEnabled());
        QTest::keyClicks(f.Text2, QStringLiteral("15"));
        QCOMPARE(f.TillBalance->text(), QStringLiteral("545.50"));

        QTest::mouseClick(f.Command2, Qt::LeftButton);
        const auto s = stored();
        QCOMPARE(s.AddWith.value_or(QString()), QStringLiteral("-5.00"));
        QCOMPARE(s.TillBalance.value_or(QString()), QStringLiteral("545.50"));
        QCOMPARE(s.StartBalance.value_or(QString()), QStringLiteral("200.00"));
        QCOMPARE(f.Text2->text(), QStringLiteral("0"));
        QVERIFY(!f.designVisible());
        QVERIFY(Forms::get<startup::Form7>().designVisible());

        // The float changed later counts the total additions in.
        Forms::show(f);
        QCoreApplication::processEvents();
        f.StartBalance->setText(QStringLiteral("250"));
        QCOMPARE(f.TillBalance->text(), QStringLiteral("595.50"));
    }

    void emptyTillThenOkStoresZeroAndRestoreBringsTheStoredBack() {
        store({QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("50"),
               QStringLiteral("150")});
        Form18& f = open();
        // Without RestBal the first opening shows the design values.
        QCOMPARE(f.StartBalance->text(), QStringLiteral("0"));
        till.dialogs().answer(MsgResult::Ok);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(f.Turnover->text(), QStringLiteral("50"));
        QCOMPARE(f.TillBalance->text(), QStringLiteral("150"));

        till.dialogs().answer(MsgResult::Yes);
        f.Image1_Click();
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Empty Till?"));
        QCOMPARE(f.TillBalance->text(), QStringLiteral("0"));
        QCOMPARE(stored().Turnover.value_or(QString()), QStringLiteral("50"));
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        const auto s = stored();
        for (const auto& v : {s.StartBalance, s.AddWith, s.Turnover, s.TillBalance})
            QCOMPARE(data::parseNumber(v.value_or(QStringLiteral("x"))), 0.0);
    }

    void theFirstOkRemovesAnEarlierRunsLinesButNotTheOpenSales() {
        test::SaleFixture sale(&till.folder());
        sale.addItem(QStringLiteral("Pear"), 10);
        sale.postLines(990, 2, QStringLiteral("Pear"));  // left by a run that ended mid-sale
        sale.postLines(1001, 1, QStringLiteral("Pear")); // the sale open in this run
        core::state().sale.CurrentRefNumber = 1001;
        core::state().sale.RefNumberAllocated = true;
        Form18& f = open();
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(sale.pending(), 1);
        QCOMPARE(sale.stockCount(QStringLiteral("Pear")), 9.0);
        QCOMPARE(sale.locks().N1, 0);
        // Later OKs of the run leave Temporary alone.
        sale.postLines(990, 1, QStringLiteral("Pear"));
        Forms::show(f);
        QCoreApplication::processEvents();
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(sale.pending(), 2);
    }

    // The tick trashes the sales lines after the figures are stored, with
    // the trash's own question and message; the hub's opening disables it.
    void theClearTickTrashesTheSalesLinesAtOk() {
        for (qint64 ref : {1001, 1002})
            test::addLine(till.folder(), {.ref = ref});
        Form18& f = open();
        QVERIFY(f.Check1->isEnabled());
        QVERIFY(!f.Check1->isChecked());
        f.Check1->setChecked(true);
        till.dialogs().answer(MsgResult::Yes).answer(MsgResult::Ok);
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(test::rowCount(till.folder(), "SalesTmp.mdb"), 0);
        QCOMPARE(till.dialogs().shown().front().msg.title, QStringLiteral("Trash Sales Records?"));
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Database Cleared"));
        QVERIFY(stored().StartBalance.has_value());
        QVERIFY(!QApplication::overrideCursor());

        test::addLine(till.folder(), {.ref = 1003});
        f.allowClearDailySales(false);
        QVERIFY(!f.Check1->isEnabled());
        QVERIFY(!f.Check1->isChecked());
        Forms::show(f);
        QCoreApplication::processEvents();
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(test::rowCount(till.folder(), "SalesTmp.mdb"), 1);
    }

    void aFloatThatIsNoNumberFallsBack() {
        Form18& f = open();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.StartBalance->setFocus();
        f.StartBalance->setText(QStringLiteral("lots"));
        f.Text2->setFocus();
        QCOMPARE(f.StartBalance->text(), QStringLiteral("0.00"));
        QCOMPARE(till.seams().beeps(), 1);
        QCOMPARE(QApplication::focusWidget(), f.StartBalance);
    }

    void enterInABoxChecksItBeforeAnythingIsStored() {
        store({QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("50"),
               QStringLiteral("150")});
        Form18& f = open();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f, 60000));
        f.Text2->setFocus();
        QTest::keyClicks(f.Text2, QStringLiteral("20abc"));
        QTest::keyClick(f.Text2, Qt::Key_Return);
        QCOMPARE(till.seams().beeps(), 1);
        QCOMPARE(f.Text2->text(), QStringLiteral("0.00"));
        QCOMPARE(QApplication::focusWidget(), f.Text2);
        QVERIFY(f.designVisible());
        QCOMPARE(stored().AddWith.value_or(QString()), QStringLiteral("0"));
        QCOMPARE(stored().TillBalance.value_or(QString()), QStringLiteral("150"));
    }
};

BV_GUI_TEST_MAIN(TillBalanceTest)
#include "till_balance_guitest.moc"
