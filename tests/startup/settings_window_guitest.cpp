// The settings summary through its window: its lines by the settings, read
// afresh at each showing, and its Close giving the price computer back
// exactly the five controls its "&Settings" took.
#include "core/state.h"
#include "registers/customer_register_ui.h"
#include "sales/price_computer_ui.h"
#include "settings/settings_store.h"
#include "startup/settings_summary.h"
#include "startup/settings_window_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/window_support_ui.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <map>

using namespace bv;
using startup::Form13;
using ui::Forms;

namespace {

QString valueOf(const QLabel* l) {
    const QColor c = l->palette().color(QPalette::WindowText);
    const char* colour = c == QColor(0, 128, 0)   ? "green"
                         : c == QColor(255, 0, 0) ? "red"
                         : c == QColor(0, 0, 255) ? "blue"
                                                  : "other";
    return l->text() + QLatin1Char(' ') + QLatin1String(colour);
}

} // namespace

class SettingsWindowTest : public QObject {
    Q_OBJECT
    test::WindowTill till;

    void setFlags(const QStringList& ticked) {
        for (const char* f : {"StockCon1", "DCYN", "Round1", "Round2", "Round3", "Round4",
                              "DefPrint", "CoyCheck", "PrintTax"})
            settings::settings().setFlag(QLatin1String(f), ticked.contains(QLatin1String(f)));
    }
    QStringList lines(const Form13& f) {
        return {valueOf(f.Label2),  valueOf(f.Label16), valueOf(f.Label18),
                valueOf(f.Label10), valueOf(f.Label20), valueOf(f.Label7)};
    }
    Form13& showSummary() {
        auto& f = Forms::show<Form13>();
        QCoreApplication::processEvents();
        return f;
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
    }
    void cleanup() {
        const int unexpected = till.finish();
        QCOMPARE(unexpected, 0);
    }

    void theLinesFollowTheSettings_data() {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QStringList>("shown");
        // Stock control, Auto-Discount, rounding, hard copy, letterhead, tax.
        QTest::newRow("nothing ticked")
            << QStringList{}
            << QStringList{"OFF red", "OFF red", "OFF blue", "OFF red", "OFF red", "OFF red"};
        QTest::newRow("everything, rounding up")
            << QStringList{"StockCon1", "DCYN", "Round1", "DefPrint", "CoyCheck", "PrintTax"}
            << QStringList{"ON green", "ON green", "UP blue", "ON green", "ON green", "ON green"};
        QTest::newRow("down") << QStringList{"Round2"}
                              << QStringList{"OFF red", "OFF red", "DOWN blue",
                                             "OFF red", "OFF red", "OFF red"};
        QTest::newRow("nearest") << QStringList{"Round4", "StockCon1"}
                                 << QStringList{"ON green", "OFF red", "NEAREST blue",
                                                "OFF red",  "OFF red", "OFF red"};
        QTest::newRow("no rounding chosen")
            << QStringList{"Round3"}
            << QStringList{"OFF red", "OFF red", "OFF blue", "OFF red", "OFF red", "OFF red"};
        QTest::newRow("prints off: letterhead and tax off too")
            << QStringList{"CoyCheck", "PrintTax", "DCYN"}
            << QStringList{"OFF red", "ON green", "OFF blue", "OFF red", "OFF red", "OFF red"};
        QTest::newRow("prints on, letterhead only")
            << QStringList{"DefPrint", "CoyCheck"}
            << QStringList{"OFF red", "OFF red", "OFF blue", "ON green", "ON green", "OFF red"};
    }
    void theLinesFollowTheSettings() {
        QFETCH(QStringList, ticked);
        QFETCH(QStringList, shown);
        setFlags(ticked);
        Form13& f = showSummary();
        QCOMPARE(f.windowTitle(), QStringLiteral("Settings"));
        QCOMPARE(lines(f), shown);
        QCOMPARE(f.HardCopyStatus(), f.Label10);
    }

    void eachShowingReadsTheSettingsAfresh() {
        setFlags({QStringLiteral("DefPrint"), QStringLiteral("PrintTax")});
        Form13& f = showSummary();
        QCOMPARE(valueOf(f.Label10), QStringLiteral("ON green"));
        // The checkout switches prints off for the rest of the run.
        settings::settings().setFlag(QStringLiteral("DefPrint"), false);
        Forms::hide(f);
        showSummary();
        QCOMPARE(valueOf(f.Label10), QStringLiteral("OFF red"));
        QCOMPARE(valueOf(f.Label7), QStringLiteral("OFF red"));
    }

    void theRegistersIncludeOnPrintTickCountsForHardCopy() {
        setFlags({QStringLiteral("DefPrint")});
        auto& reg = Forms::get<registers::Form11>();
        QVERIFY(reg.IncludeOnPrint()->isChecked());
        QCOMPARE(valueOf(showSummary().Label10), QStringLiteral("ON green"));
        Forms::unload<Form13>();
        reg.IncludeOnPrint()->setChecked(false);
        QCOMPARE(valueOf(showSummary().Label10), QStringLiteral("OFF red"));
    }

    void closeGivesThePriceComputerBackExactlyItsFiveControls() {
        core::ItemSelection& sel = core::state().item;
        sel.CurrentItem = QStringLiteral("Apple");
        sel.CurrentPriceExcl = 1.99;
        sel.CurrentPriceIncl = 2.24;
        sel.CurrentUnit = QStringLiteral("each");
        sales::Form55& pc = Forms::show<sales::Form55>();
        QCoreApplication::processEvents();
        // A control switched off for a reason of its own stays off.
        pc.ClearButton->setEnabled(false);
        std::map<QWidget*, bool> before;
        for (QWidget* w : pc.findChildren<QWidget*>())
            before[w] = w->isEnabled();
        const QList<QWidget*> five{pc.ChangePriceButton, pc.SettingsButton, pc.BackButton,
                                   pc.AcceptImage, pc.CreditImage};

        QTest::mouseClick(pc.SettingsButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        Form13& f = Forms::get<Form13>();
        QVERIFY(f.designVisible());
        QVERIFY(!pc.isEnabled());
        for (QWidget* w : five)
            QVERIFY(!w->isEnabled());

        QTest::keyClick(f.CloseButton, Qt::Key_Return); // Close is the default button
        QCoreApplication::processEvents();
        test::flushDeferredDeletes();
        QVERIFY(!Forms::exists<Form13>());
        QVERIFY(pc.isEnabled());
        for (QWidget* w : pc.findChildren<QWidget*>()) {
            const bool expected = five.contains(w) ? true : before[w];
            QVERIFY2(w->isEnabled() == expected, qPrintable(w->objectName()));
        }
        QVERIFY(!pc.ClearButton->isEnabled());
    }
};

BV_GUI_TEST_MAIN(SettingsWindowTest)
#include "settings_window_guitest.moc"
