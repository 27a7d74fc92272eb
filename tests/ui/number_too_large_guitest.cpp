// A number too large for a box (past the bound of every typed amount), typed
// into each money and quantity box of the counter and the back office: the
// box says so in a box of its own ("Number Too Large"), keeps what was typed
// for it to be edited, and nothing is taken from it; the number edited is
// then taken. Each box is left by Tab and then saved by a click, and saved
// from inside it by a key, since a save does not always leave the box.
#include "checkout/charge_summary_sale_ui.h"
#include "checkout/charge_summary_ui.h"
#include "checkout/discount_ui.h"
#include "checkout/sale_fixture.h"
#include "checkout/till_balance_ui.h"
#include "checkout/till_figures.h"
#include "core/flags.h"
#include "core/state.h"
#include "data/data_files.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "registers/customer_register_ui.h"
#include "sales/non_inventory_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/screen_fixture.h"
#include "settings/settings_store.h"
#include "startup/prefs_pages_ui.h"
#include "stock/stock_window_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_steps_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/window_support_ui.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace bv;
using namespace Qt::StringLiterals;
using platform::MsgResult;
using ui::Forms;

namespace {

enum class Row {
    CashTendered,
    FeesAmount,
    CashOutAmount,
    Quantity,
    NonInventoryPrice,
    DiscountNet,
    TillFloat,
    StockCost,
    CustomerDiscount,
    CustomerReceipt,
    FloorLimit,
};

const QString kTooLarge = u"999999999999999999999"_s;
const QString kTitle = u"Number Too Large"_s;

bool makeActive(QWidget* w) {
    if (w->window()->isActiveWindow()) return true;
    w->window()->activateWindow();
    return QTest::qWaitForWindowActive(w->window(), 60000);
}

} // namespace

Q_DECLARE_METATYPE(Row)

class NumberTooLargeTest : public QObject {
    Q_OBJECT
    test::WindowTill till;
    std::unique_ptr<test::SaleFixture> sale;

    // A box under test: where it is, how its window saves, and whether what
    // the box holds was taken (stored, posted or handed on).
    struct Box {
        QLineEdit* box = nullptr;
        // What is typed once the refusal is over, and is taken.
        QString good;
        // The box is checked as it is left (the quantity and the receipt are
        // checked only when saved).
        bool checkedOnLeaving = true;
        std::function<void()> saveByClick;
        std::function<void()> saveByKey;
        // The boxes the good save brings, answered before it.
        std::vector<MsgResult> goodSaveAnswers;
        std::function<bool()> taken;
    };

    std::shared_ptr<platform::Database> file(const char* name) {
        return platform::Database::openPrivate(till.folder().file(QString::fromLatin1(name)));
    }
    int titled(const QString& title) const {
        int n = 0;
        for (const auto& s : const_cast<test::WindowTill&>(till).dialogs().shown())
            if (!s.isInput && s.msg.title == title) ++n;
        return n;
    }
    static void click(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton);
        test::settle();
    }
    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(w, k, m);
        test::settle();
    }

    // Two pears rung up and on the charge summary.
    Box chargeSummary(QLineEdit* checkout::Form17::*box) {
        sale = std::make_unique<test::SaleFixture>(&till.folder());
        checkout::Form17& cs = test::ringUpTwoOnTheChargeSummary(*sale, u"Pear"_s, 1001, 1);
        // As the hand-over leaves it: the charge summary in use over the
        // schedule its first activation brought up.
        Forms::show(cs);
        QCoreApplication::processEvents();
        Box b;
        b.box = cs.*box;
        b.good = box == &checkout::Form17::Text22 ? u"10"_s : u"0"_s;
        b.saveByClick = [&cs] { click(cs.Command3); };
        b.saveByKey = [b] { key(b.box, Qt::Key_Return); };
        // "Continue?" Yes, with 10.00 in cash for the fees and cash out.
        b.goodSaveAnswers = {MsgResult::Yes};
        b.taken = [this] { return sale->summaries() == 1; };
        if (box != &checkout::Form17::Text22) cs.Text22->setText(u"10"_s);
        return b;
    }

    Box quantity() {
        test::showSalesScreenForSelling();
        core::ItemSelection& sel = core::state().item;
        sel.CurrentItem = u"Apple"_s;
        sel.CurrentItemCode = u"A1"_s;
        sel.CurrentPriceExcl = 1.99;
        sel.CurrentPriceIncl = 2.24;
        sel.CurrentUnit = u"each"_s;
        sales::Form55& pc = Forms::show<sales::Form55>();
        test::settle();
        Box b;
        b.box = pc.Text1;
        // Ten characters: within the box's length, past the bound.
        b.good = u"2"_s;
        b.checkedOnLeaving = false;
        b.saveByClick = [&pc] { click(pc.AcceptImage); };
        b.saveByKey = [b] { key(b.box, Qt::Key_Return); };
        b.taken = [this] {
            return file("SalesTmp.mdb")->scalar(u"SELECT COUNT(*) FROM Temporary"_s).toInt() == 1;
        };
        return b;
    }

    Box nonInventoryPrice() {
        sales::Form1& f = test::showSalesScreenForSelling();
        core::flags().PriceEntryMode = 1;
        sales::Form15& f15 = Forms::show<sales::Form15>();
        test::settle();
        (void)f;
        Box b;
        b.box = f15.Text4;
        b.good = u"4.50"_s;
        b.saveByClick = [&f15] { click(f15.Command1); };
        b.saveByKey = [b] { key(b.box, Qt::Key_Return); };
        b.taken = [] {
            return !Forms::exists<sales::Form15>() && core::state().item.CurrentPriceExcl == 4.50;
        };
        return b;
    }

    Box discountNet() {
        sale = std::make_unique<test::SaleFixture>(&till.folder());
        checkout::Form17& cs = test::ringUpTwoOnTheChargeSummary(*sale, u"Pear"_s, 1001, 1);
        // As the hand-over leaves it: the charge summary in use over the
        // schedule its first activation brought up.
        Forms::show(cs);
        QCoreApplication::processEvents();
        key(&cs, Qt::Key_F9);
        checkout::Form58& dc = Forms::get<checkout::Form58>();
        Box b;
        b.box = dc.Text4;
        b.good = u"2.50"_s;
        b.saveByClick = [&dc] { click(dc.Command1); };
        b.saveByKey = [b] { key(b.box, Qt::Key_Return); };
        b.taken = [&cs] { return cs.DiscountAmount()->text() == u"-0.50"_s; };
        return b;
    }

    Box tillFloat() {
        core::state().session.TillBalanceShown = true;
        checkout::Form18& f = Forms::show<checkout::Form18>();
        test::settle();
        Box b;
        b.box = f.StartBalance;
        b.good = u"150"_s;
        b.saveByClick = [&f] { click(f.Command2); };
        b.saveByKey = [b] { key(b.box, Qt::Key_Return); };
        b.taken = [this] {
            return checkout::readTillFigures(*file("Constant.mdb"))
                       .StartBalance.value_or(QString()) == u"150"_s;
        };
        return b;
    }

    Box stockCost() {
        core::flags().StockFormPrepared = false;
        stock::Form60& f = Forms::show<stock::Form60>();
        test::settle();
        makeActive(&f);
        click(f.AddNew);
        f.Text1->setText(u"Figs"_s);
        Box b;
        b.box = f.Text4;
        b.good = u"2"_s;
        b.saveByClick = [&f] { click(f.AddNew); };
        b.saveByKey = [b] { key(b.box, Qt::Key_U, Qt::AltModifier); };
        b.taken = [this] {
            return file("Stock.mdb")
                       ->scalar(u"SELECT COUNT(*) FROM Table1 WHERE Cost = 2"_s)
                       .toInt() == 1;
        };
        return b;
    }

    registers::Form11& register1005() {
        file("Customer.mdb")
            ->exec(u"INSERT INTO Table1 (CustNo, Surname, Company, Balance, PriceGroup) VALUES "
                   "('1005', 'Smith', 'Acme', 0, 'Price A')"_s);
        registers::Form11& f = Forms::show<registers::Form11>();
        test::settle();
        makeActive(&f);
        return f;
    }

    Box customerDiscount() {
        registers::Form11& f = register1005();
        click(f.Command19); // Edit
        Box b;
        b.box = f.Text11;
        b.good = u"5"_s;
        b.saveByClick = [&f] { click(f.Command2); };
        b.saveByKey = [b] { key(b.box, Qt::Key_U, Qt::AltModifier); };
        b.taken = [this] {
            return file("Customer.mdb")->scalar(u"SELECT NormalDC FROM Table1"_s).toDouble() == 5;
        };
        return b;
    }

    Box customerReceipt() {
        registers::Form11& f = register1005();
        click(f.Command16); // Receipting
        Box b;
        b.box = f.Text27;
        b.good = u"5"_s;
        b.checkedOnLeaving = false;
        b.saveByClick = [&f] { click(f.Command18); };
        b.saveByKey = [b] { key(b.box, Qt::Key_Y, Qt::AltModifier); };
        b.taken = [this] {
            return file("Customer.mdb")->scalar(u"SELECT COUNT(*) FROM InvoiceRecord"_s).toInt() ==
                   1;
        };
        return b;
    }

    Box floorLimit() {
        startup::Prefs2& pos = Forms::get<startup::Prefs2>();
        Forms::show(pos);
        test::settle();
        makeActive(&pos);
        Box b;
        b.box = qobject_cast<QLineEdit*>(pos.control(u"FloorLimit"_s));
        b.good = u"150"_s;
        // Left for the General page by its tab, which stores the page.
        b.saveByClick = [&pos] { key(&pos, Qt::Key_G, Qt::AltModifier); };
        b.saveByKey = b.saveByClick;
        b.taken = [this] {
            return file("Constant.mdb")->scalar(u"SELECT FloorLimit FROM Table2"_s).toString() ==
                   u"150"_s;
        };
        return b;
    }

    Box open(Row row) {
        switch (row) {
        case Row::CashTendered:
            return chargeSummary(&checkout::Form17::Text22);
        case Row::FeesAmount:
            return chargeSummary(&checkout::Form17::Text5);
        case Row::CashOutAmount:
            return chargeSummary(&checkout::Form17::Text2);
        case Row::Quantity:
            return quantity();
        case Row::NonInventoryPrice:
            return nonInventoryPrice();
        case Row::DiscountNet:
            return discountNet();
        case Row::TillFloat:
            return tillFloat();
        case Row::StockCost:
            return stockCost();
        case Row::CustomerDiscount:
            return customerDiscount();
        case Row::CustomerReceipt:
            return customerReceipt();
        case Row::FloorLimit:
            return floorLimit();
        }
        return {};
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        settings::settings().setFlag(u"ItemsInclTax"_s, true);
    }
    void cleanup() {
        const int unexpected = till.finish();
        sale.reset();
        QCOMPARE(unexpected, 0);
    }

    void aNumberTooLargeIsSaidKeptAndNotTaken_data() {
        QTest::addColumn<Row>("row");
        QTest::addColumn<bool>("leftFirst");
        const std::pair<const char*, Row> rows[] = {
            {"charge summary cash", Row::CashTendered},
            {"charge summary fees", Row::FeesAmount},
            {"charge summary cash out", Row::CashOutAmount},
            {"price computer quantity", Row::Quantity},
            {"non-inventory selling price", Row::NonInventoryPrice},
            {"discount calculator net total", Row::DiscountNet},
            {"till balance float", Row::TillFloat},
            {"stock window cost", Row::StockCost},
            {"customer's standard discount", Row::CustomerDiscount},
            {"customer receipt", Row::CustomerReceipt},
            {"POS settings floor limit", Row::FloorLimit},
        };
        for (const auto& [name, row] : rows) {
            QTest::addRow("%s, left by Tab, then saved by a click", name) << row << true;
            QTest::addRow("%s, saved from inside it", name) << row << false;
        }
    }

    void aNumberTooLargeIsSaidKeptAndNotTaken() {
        QFETCH(Row, row);
        QFETCH(bool, leftFirst);
        Box b = open(row);
        QVERIFY(b.box);
        QVERIFY(makeActive(b.box));
        // The quantity box holds ten characters: the largest number it takes
        // whole is past the bound.
        const QString typed = row == Row::Quantity ? u"9999999999"_s : kTooLarge;
        b.box->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(b.box->hasFocus(), 30000);
        b.box->selectAll();
        QTest::keyClicks(b.box, typed);
        QCOMPARE(b.box->text(), typed);

        int warnings = 0;
        if (leftFirst) {
            if (b.checkedOnLeaving) {
                till.dialogs().answer(MsgResult::Ok);
                ++warnings;
            }
            key(b.box, Qt::Key_Tab);
            QCOMPARE(titled(kTitle), warnings);
            QCOMPARE(b.box->text(), typed);
            if (b.checkedOnLeaving) QTRY_VERIFY_WITH_TIMEOUT(b.box->hasFocus(), 30000);
        }
        // One press, one warning: the box left by the click and the save it
        // makes are one refusal.
        till.dialogs().answer(MsgResult::Ok);
        ++warnings;
        if (leftFirst) {
            QVERIFY(makeActive(b.box));
            b.saveByClick();
        } else {
            b.saveByKey();
        }
        QCOMPARE(titled(kTitle), warnings);
        QCOMPARE(till.dialogs().shown().size(), size_t(warnings));
        QCOMPARE(till.dialogs().shown().back().msg.text,
                 u"This number is too large for the box, which holds at most 9 digits before "
                 "the decimal point and 15 digits in all. Please edit your entry."_s);
        QCOMPARE(b.box->text(), typed);
        QVERIFY(!b.taken());
        QTRY_VERIFY_WITH_TIMEOUT(b.box->hasFocus(), 30000);

        // Edited, it is taken.
        b.box->selectAll();
        QTest::keyClicks(b.box, b.good);
        for (MsgResult r : b.goodSaveAnswers)
            till.dialogs().answer(r);
        b.saveByKey();
        QVERIFY(b.taken());
        QCOMPARE(titled(kTitle), warnings);
    }
};

BV_GUI_TEST_MAIN(NumberTooLargeTest)
#include "number_too_large_guitest.moc"
