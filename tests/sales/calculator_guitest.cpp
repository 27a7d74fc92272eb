// The calculator's Apply and Close for the windows that open it: the box of
// the charge summary or the discount calculator that had the focus, and the
// caller enabled again.
#include "checkout/charge_summary_ui.h"
#include "checkout/discount_ui.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "sales/calculator_ui.h"
#include "sales/sales_schedule_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace bv;
using sales::Calculator;
using ui::Forms;

class CalculatorWindowTest : public QObject {
    Q_OBJECT
    test::WindowTill till;

    // A caller's calculator icon: the code, the calculator up, the caller
    // disabled.
    static Calculator& open(int caller, int target, QWidget& from) {
        core::flags().CalculatorCaller = caller;
        core::flags().CalculatorTarget = target;
        auto& calc = Forms::show<Calculator>();
        from.setEnabled(false);
        QCoreApplication::processEvents();
        return calc;
    }
    static void keys(Calculator& c, const QString& typed) {
        for (QChar k : typed)
            QTest::mouseClick(k == QLatin1Char('.') ? c.DecimalP : c.Number[k.digitValue()],
                              Qt::LeftButton);
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
    }
    void cleanup() { QCOMPARE(till.finish(), 0); }

    void applyWritesTheCallersTargetBoxAsMoney() {
        // A sale handed to the charge summary.
        core::AppState& s = core::state();
        s.sale.CurrentRefNumber = 1001;
        s.sale.SaleTypeCode = 1;
        s.totals.SaleGrossInclTax = QStringLiteral("11.25");
        s.totals.SaleGrossExclTax = QStringLiteral("10.00");
        auto& cs = Forms::get<checkout::Form17>();
        cs.GrossInclTaxIn()->setText(s.totals.SaleGrossInclTax);
        cs.GrossExclTaxIn()->setText(s.totals.SaleGrossExclTax);
        Forms::show<sales::Form56>();
        Forms::show(cs);
        QCoreApplication::processEvents();

        Calculator& c = open(17, 23, cs);
        QVERIFY(c.Command1->isEnabled());
        keys(c, QStringLiteral("12.5"));
        QTest::mouseClick(c.Command1, Qt::LeftButton);
        QVERIFY(cs.isEnabled());
        QCOMPARE(cs.Text23->text(), QStringLiteral("12.50"));
        QVERIFY(!Forms::exists<Calculator>());

        // A box Apply does not write: the key stays disabled.
        Calculator& none = open(17, 3, cs);
        QVERIFY(!none.Command1->isEnabled());
        QTest::mouseClick(none.OK, Qt::LeftButton);
        QVERIFY(cs.isEnabled());

        auto& dc = Forms::show<checkout::Form58>();
        QCoreApplication::processEvents();
        Calculator& d = open(58, 4, dc);
        keys(d, QStringLiteral("7"));
        QTest::mouseClick(d.Command1, Qt::LeftButton);
        QVERIFY(dc.isEnabled());
        QCOMPARE(dc.Text4->text(), QStringLiteral("7.00"));

        // The other window's target: enabled, writes nothing, closes.
        const QString cash = cs.Text22->text();
        Calculator& other = open(17, 1, cs);
        QVERIFY(other.Command1->isEnabled());
        keys(other, QStringLiteral("9"));
        QTest::mouseClick(other.Command1, Qt::LeftButton);
        QCOMPARE(cs.Text22->text(), cash);
        QVERIFY(cs.isEnabled() && !Forms::exists<Calculator>());
    }
};

BV_GUI_TEST_MAIN(CalculatorWindowTest)
#include "calculator_guitest.moc"
