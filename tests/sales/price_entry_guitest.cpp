// A price typed on the non-inventory window (NotOnStock [F9]) and on the
// price change ("&Change Price"), from the sales screen of a fresh folder, as
// the line it makes is shown and stored in Temporary: a price typed with its
// tax is charged as typed, a stock item's new price is taxed at the item's
// own rate, and the profit is on the price without tax.
#include "core/flags.h"
#include "core/state.h"
#include "data/data_files.h"
#include "platform/db.h"
#include "sales/group_titles_ui.h"
#include "sales/non_inventory_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/sales_screen_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"

#include "screen_fixture.h"
#include "stock_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

using namespace bv;
using sales::Form1;
using sales::Form15;
using sales::Form55;
using ui::Forms;

namespace {

void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void activate(QWidget* w) {
    if (!w->window()->isActiveWindow()) {
        w->window()->activateWindow();
        (void)QTest::qWaitForWindowActive(w->window());
    }
}

// A touch on a bare part of the window, where no control is.
void touchBare(QWidget& w) {
    for (int y = 2; y < w.height(); y += 7)
        for (int x = 2; x < w.width(); x += 7)
            if (!w.childAt(x, y)) {
                QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(x, y));
                return;
            }
    QFAIL("the window has no bare part to touch");
}

// The operator's typing over a box's text.
void typeInto(QLineEdit* box, const QString& text) {
    activate(box);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

void clickTick(QCheckBox* tick) {
    QStyleOptionButton option;
    option.initFrom(tick);
    const QRect r = tick->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, tick);
    QTest::mouseClick(tick, Qt::LeftButton, {}, r.center());
}

struct Boxes {
    QString excl, incl, profit;
};

Boxes shown(const Form15& f) {
    return {f.Text10->text(), f.Text11->text(), f.Text6->text()};
}

bool operator==(const Boxes& a, const Boxes& b) {
    return a.excl == b.excl && a.incl == b.incl && a.profit == b.profit;
}

} // namespace

namespace QTest {
template <> char* toString(const Boxes& b) {
    return qstrdup(
        qPrintable(QStringLiteral("excl %1, incl %2, profit %3").arg(b.excl, b.incl, b.profit)));
}
} // namespace QTest

class PriceEntryTest : public QObject {
    Q_OBJECT
    test::WindowTill till;
    std::shared_ptr<platform::Database> stock;

    Form1& startScreen() {
        test::storeGroupTitle(1, QStringLiteral("Fruit"));
        return test::showSalesScreenForSelling();
    }
    // The stored line: Price, ExclTax, Tax, Total, TotExclTax, Profit.
    static QStringList storedLine(int n) {
        const auto rows = data::openLocalFile(QStringLiteral("SalesTmp.mdb"))
                              ->query(QStringLiteral("SELECT Price, ExclTax, Tax, Total, "
                                                     "TotExclTax, Profit FROM Temporary ORDER "
                                                     "BY ID"));
        if (static_cast<int>(rows.size()) <= n) return {QStringLiteral("<no line %1>").arg(n)};
        QStringList out;
        for (const QVariant& v : rows[static_cast<size_t>(n)])
            out << QString::number(v.toDouble(), 'f', 2);
        return out;
    }
    // NotOnStock [F9] from the sales screen.
    Form15& notOnStock(Form1& f) {
        // The operator touches the sales screen, where the running totals
        // strip of the line before had the keyboard, then presses F9.
        touchBare(f);
        activate(&f);
        QTest::keyClick(&f, Qt::Key_F9);
        settle();
        Form15& f15 = Forms::get<Form15>();
        f15.activateWindow();
        return f15;
    }
    // Enter on the price computer: the line is posted, and the sales screen
    // behind it becomes the active window again for the next item.
    static void post(Form55& pc) {
        activate(pc.Text1);
        QTest::keyClick(pc.Text1, Qt::Key_Return);
        settle();
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        stock = data::openLocalFile(QStringLiteral("Stock.mdb"));
        core::state().CurrentPriceGroup = QStringLiteral("Price A");
        core::state().session.CurrentUser = QStringLiteral("Kim");
    }
    void cleanup() {
        const int unexpected = till.finish();
        stock.reset();
        QCOMPARE(unexpected, 0);
    }

    // The fresh "Tax %" is 12.50. 4.50 typed shows its profit over the cost
    // 0.00; the tick takes the tax out of it and the profit follows; 4.00
    // typed with the tax is the price charged, and the line stores 3.56 and
    // 0.44 of tax worked out from it.
    void aPriceTypedWithItsTaxIsChargedAsTyped() {
        Form1& f = startScreen();
        Form15& f15 = notOnStock(f);
        QVERIFY(f15.designVisible());
        QCOMPARE(f15.Text7->text(), QStringLiteral("12.50"));
        QCOMPARE(f15.Text3->text(), QStringLiteral("0.00"));
        typeInto(f15.Text4, QStringLiteral("4.50"));
        QCOMPARE(shown(f15), (Boxes{"4.50", "5.06", "4.50"}));
        clickTick(f15.Check1);
        QVERIFY(f15.Check1->isChecked());
        QCOMPARE(shown(f15), (Boxes{"4.00", "4.50", "4.00"}));
        typeInto(f15.Text4, QStringLiteral("4.00"));
        QCOMPARE(shown(f15), (Boxes{"3.56", "4.00", "3.56"}));
        QTest::keyClick(f15.Text4, Qt::Key_Return);
        settle();
        QVERIFY(!Forms::exists<Form15>());
        Form55& pc = Forms::get<Form55>();
        QVERIFY(pc.designVisible());
        QCOMPARE(pc.Text4->text(), QStringLiteral("3.56"));
        QCOMPARE(pc.Text6->text(), QStringLiteral("4.00"));
        post(pc);
        QCOMPARE(storedLine(0), (QStringList{"4.00", "3.56", "0.44", "4.00", "3.56", "3.56"}));
    }

    // A stock item of 12.5 % priced 3.32 / 3.74 (its stored incl price
    // 3.735): the price change shows the item's rate, not the 12.65 of its
    // rounded prices, and a new price of 10.00 is charged 11.25 with 1.25
    // of tax; 11.25 typed with the tax comes back 10.00 excl. An item whose
    // hand price 4.00 held the tax keeps 4.00 when OK is pressed with no new
    // price. A non-inventory line after them has no stored rate: its rate
    // is worked out from its prices (4.98 / 5.60 gives 12.45), as an item's
    // is when it was priced 8.89 / 10.00 and its taxes kept the file's 0,
    // not at 0 % (12.49).
    void aChangedPriceOfAStockItemIsTaxedAtTheItemsOwnRate() {
        test::addStockItem(*stock, {{"Item", "Apple"},
                                    {"Group", "Fruit"},
                                    {"Cost", 2},
                                    {"PriceExclTax", 3.32},
                                    {"PriceInclTax", 3.735},
                                    {"SPITA", 3.74},
                                    {"TaxRate", 12.5}});
        test::addStockItem(*stock, {{"Item", "Banana"},
                                    {"Group", "Fruit"},
                                    {"Cost", 2},
                                    {"PriceExclTax", 3.55555555555556},
                                    {"PriceInclTax", 4},
                                    {"SPITA", 4},
                                    {"TaxRate", 12.5}});
        test::addStockItem(*stock, {{"Item", "Cherry"},
                                    {"Group", "Fruit"},
                                    {"PriceExclTax", 8.89},
                                    {"PriceInclTax", 10},
                                    {"SPITA", 10}});
        Form1& f = startScreen();
        QCOMPARE(f.itemButton(1)->text(), QStringLiteral("Apple"));
        QTest::mouseClick(f.itemButton(1), Qt::LeftButton);
        settle();
        Form55& pc = Forms::get<Form55>();
        QCOMPARE(pc.Text4->text(), QStringLiteral("3.32"));
        QCOMPARE(pc.Text6->text(), QStringLiteral("3.74"));
        QTest::mouseClick(pc.ChangePriceButton, Qt::LeftButton);
        settle();
        Form15& change = Forms::get<Form15>();
        QCOMPARE(change.windowTitle(), QStringLiteral("Change Item Price"));
        QCOMPARE(change.Text7->text(), QStringLiteral("12.50"));
        typeInto(change.Text4, QStringLiteral("10.00"));
        QCOMPARE(shown(change), (Boxes{"10.00", "11.25", "8.00"}));
        clickTick(change.Check1);
        typeInto(change.Text4, QStringLiteral("11.25"));
        QCOMPARE(shown(change), (Boxes{"10.00", "11.25", "8.00"}));
        QTest::keyClick(change.Text4, Qt::Key_Return);
        settle();
        QVERIFY(!Forms::exists<Form15>());
        QCOMPARE(pc.Text4->text(), QStringLiteral("10.00"));
        QCOMPARE(pc.Text6->text(), QStringLiteral("11.25"));
        post(pc);
        QCOMPARE(storedLine(0), (QStringList{"11.25", "10.00", "1.25", "11.25", "10.00", "8.00"}));

        QTest::mouseClick(f.itemButton(2), Qt::LeftButton);
        settle();
        QCOMPARE(pc.Text3->text(), QStringLiteral("Banana"));
        QCOMPARE(pc.Text6->text(), QStringLiteral("4.00"));
        // "&Change Price" by its access key.
        activate(&pc);
        QTest::keyClick(&pc, Qt::Key_C, Qt::AltModifier);
        settle();
        Form15& same = Forms::get<Form15>();
        QVERIFY(same.designVisible());
        QCOMPARE(same.Text7->text(), QStringLiteral("12.50"));
        QCOMPARE(shown(same), (Boxes{"3.56", "4.00", "1.56"}));
        QTest::mouseClick(same.Command1, Qt::LeftButton);
        settle();
        QCOMPARE(pc.Text6->text(), QStringLiteral("4.00"));
        post(pc);
        QCOMPARE(storedLine(1), (QStringList{"4.00", "3.56", "0.44", "4.00", "3.56", "1.56"}));

        Form15& f15 = notOnStock(f);
        typeInto(f15.Text4, QStringLiteral("4.98"));
        QTest::mouseClick(f15.Command1, Qt::LeftButton);
        settle();
        QCOMPARE(pc.Text6->text(), QStringLiteral("5.60"));
        QTest::mouseClick(pc.ChangePriceButton, Qt::LeftButton);
        settle();
        QCOMPARE(Forms::get<Form15>().Text7->text(), QStringLiteral("12.45"));
        QTest::mouseClick(Forms::get<Form15>().Command2, Qt::LeftButton);
        settle();
        QCOMPARE(pc.Text6->text(), QStringLiteral("5.60"));
        post(pc);

        QTest::mouseClick(f.itemButton(3), Qt::LeftButton);
        settle();
        QCOMPARE(pc.Text3->text(), QStringLiteral("Cherry"));
        QTest::mouseClick(pc.ChangePriceButton, Qt::LeftButton);
        settle();
        QCOMPARE(Forms::get<Form15>().Text7->text(), QStringLiteral("12.49"));
        QTest::mouseClick(Forms::get<Form15>().Command2, Qt::LeftButton);
        settle();
    }
};

BV_GUI_TEST_MAIN(PriceEntryTest)
#include "price_entry_guitest.moc"
