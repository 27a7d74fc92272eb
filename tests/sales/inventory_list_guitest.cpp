// The inventory list driven as the operator drives it: a field chosen, the
// beginning of a value typed into the yellow box, Select, Close and Done,
// with the stock file changed by another till in between.
#include "checkout/charge_summary_ui.h"
#include "core/flags.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "sales/barcode_reader_ui.h"
#include "sales/inventory_list_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/sales_schedule_ui.h"
#include "sales/sales_screen_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/value_list_view_ui.h"

#include "screen_fixture.h"
#include "stock_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace bv;
using namespace Qt::StringLiterals;
using sales::Form4;
using sales::StockField;
using ui::Forms;

class InventoryListTest : public QObject {
    Q_OBJECT
    test::WindowTill till;
    std::shared_ptr<platform::Database> stock;

    // The list as the sales screen's "Inventory List [F10]" opens it, the
    // till balance done with.
    Form4& openList() {
        sales::Form1& screen = test::showSalesScreenForSelling();
        QTest::keyClick(&screen, Qt::Key_F10);
        QCoreApplication::processEvents();
        return Forms::get<Form4>();
    }
    static QStringList values(const Form4& f) {
        QStringList out;
        for (int i = 0; i < f.List2->count(); ++i)
            out << f.List2->text(i);
        return out;
    }
    static QString highlighted(const Form4& f) {
        return f.List2->hasSelection() ? f.List2->currentText() : QString();
    }
    static void chooseField(Form4& f, StockField field) {
        const auto items = f.List1->findItems(sales::stockFieldName(field), Qt::MatchExactly);
        QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {},
                          f.List1->visualItemRect(items.front()).center());
    }
    // Enter in the search box presses Select.
    static void select(Form4& f) {
        QTest::keyClick(f.Text14, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static void type(Form4& f, const QString& text) {
        f.Text14->clear();
        QTest::keyClicks(f.Text14, text);
    }
    static bool up(ui::FormBase& w) { return w.designVisible(); }
    template <class W> static bool up() { return Forms::exists<W>() && up(Forms::get<W>()); }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        stock = data::openLocalFile(u"Stock.mdb"_s);
        core::state().CurrentPriceGroup = u"Price A"_s;
    }
    void cleanup() {
        const int unexpected = till.finish();
        stock.reset();
        QCOMPARE(unexpected, 0);
    }

    void opensOnTheStoredFieldOrEmptyWhenNotLoaded() {
        test::addStockItem(*stock, {{"Item", "Tea"}, {"Supplier", "Acme"}});
        test::addStockItem(*stock, {{"Item", "cocoa"}, {"Supplier", "Bolt"}});
        test::addStockItem(*stock, {{"Item", "Cups"}, {"Supplier", "Acme"}});
        Form4& f = openList();
        QVERIFY(up(f));
        QCOMPARE(f.field(), StockField::Item);
        QCOMPARE(f.List1->currentItem()->text(), u"Item"_s);
        QCOMPARE(values(f), (QStringList{u"cocoa"_s, u"Cups"_s, u"Tea"_s}));
        QCOMPARE(core::flags().StockSortCode, 1);
        QVERIFY(!Forms::get<sales::Form1>().isEnabled());

        Forms::unload(f);
        test::flushDeferredDeletes();
        test::storeSetting(u"StockLoad"_s, u"NotLoaded"_s);
        Form4& empty = Forms::get<Form4>();
        QCOMPARE(empty.field(), std::nullopt);
        QCOMPARE(empty.List2->count(), 0);
        // Until a field is chosen; a supplier of two items is listed twice.
        chooseField(empty, StockField::Supplier);
        QCOMPARE(values(empty), (QStringList{u"Acme"_s, u"Acme"_s, u"Bolt"_s}));
    }

    void theHelpSpeaksOfTheDatabase() {
        Form4& f = openList();
        till.dialogs().answer(platform::MsgResult::Ok);
        f.Image1_Click();
        const auto& box = till.dialogs().shown().back().msg;
        QCOMPARE(box.title, u"Accessing All Database Items"_s);
        QVERIFY2(box.text.contains(u"However, the database caters for thousands of items"_s),
                 qPrintable(box.text));
        QVERIFY(!box.text.contains(u"Jet"_s));
    }

    void typingHighlightsTheFirstValueBeginningWithItInEitherCase() {
        for (const char* item : {"Apple", "CO2 bottle", "cocoa", "Coffee", "Corn"})
            test::addStockItem(
                *stock, {{"Item", item}, {"UseSpecial", QString::fromLatin1(item) == u"cocoa"_s}});
        Form4& f = openList();
        const struct {
            const char* typed;
            const char* highlight;
        } cases[] = {{"c", "CO2 bottle"}, {"co", "CO2 bottle"}, {"Coc", "cocoa"},
                     {"COF", "Coffee"},   {"cor", "Corn"},      {"a", "Apple"}};
        for (const auto& c : cases) {
            type(f, QString::fromLatin1(c.typed));
            QCOMPARE(highlighted(f), QString::fromLatin1(c.highlight));
            // The highlight makes its item current at once.
            QVERIFY(f.currentRow());
            QCOMPARE(f.currentRow()->Item, QString::fromLatin1(c.highlight));
        }
        type(f, u"coc"_s);
        QVERIFY(f.Check1->isChecked());
        // No match: no highlight, and no item left current to be sold.
        QTest::keyClicks(f.Text14, u"x"_s);
        QCOMPARE(highlighted(f), QString());
        QVERIFY(!f.currentRow());
        QVERIFY(!f.Check1->isChecked());
        till.dialogs().answer(platform::MsgResult::Ok);
        select(f);
        QCOMPARE(till.dialogs().shown().back().msg.text,
                 u"No item selected! Please try again or Cancel."_s);
        QCOMPARE(till.dialogs().shown().back().msg.title, u"No Item Selected"_s);
        QCOMPARE(core::state().item.CurrentItem, u"0"_s);
        QVERIFY(!up<sales::Form55>());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), f.Command5, 30000);
    }

    // Supplier sells the first item of the supplier in the table's order, at
    // level A or at the special price of the level in force; the item is read
    // afresh at Select.
    void selectSellsTheFirstItemOfTheValueInTableOrder() {
        core::state().CurrentPriceGroup = u"Price B"_s;
        test::addStockItem(*stock, {{"Item", "Zinc"},
                                    {"Group", "A"},
                                    {"Supplier", "O'Brien"},
                                    {"BarcodeNo", "9"},
                                    {"Unit", "kg"},
                                    {"Cost", 1.0},
                                    {"StockCount", 3},
                                    {"PriceExclTax", 2.0},
                                    {"PriceInclTax", 2.3},
                                    {"PriceExclTaxB", 7.0},
                                    {"SpecExcl", 1.5},
                                    {"SpecIncl", 1.73},
                                    {"UseSpecialB", 1}});
        test::addStockItem(*stock, {{"Item", "Axe"}, {"Group", "A"}, {"Supplier", "O'Brien"}});
        Form4& f = openList();
        chooseField(f, StockField::Supplier);
        type(f, u"o'b"_s);
        QCOMPARE(highlighted(f), u"O'Brien"_s);
        QVERIFY(f.Check1->isChecked());
        stock->exec(u"UPDATE Table1 SET StockCount = 2 WHERE Item = 'Zinc'"_s);
        select(f);

        const core::ItemSelection& sel = core::state().item;
        QCOMPARE(sel.CurrentItem, u"Zinc"_s);
        QCOMPARE(sel.CurrentPriceExcl, 1.5);
        QCOMPARE(sel.CurrentPriceIncl, 1.73);
        QCOMPARE(sel.CurrentItemCode, u"9"_s);
        QCOMPARE(sel.CurrentUnit, u"kg"_s);
        QCOMPARE(sel.CurrentStockCount, 2.0);
        QVERIFY(up<sales::Form55>());
        QCOMPARE(Forms::get<sales::Form55>().Text3->text(), u"Zinc"_s);
        QVERIFY(!up(f) && Forms::exists<Form4>());
        QVERIFY(core::state().RefreshSalesScreen);
        QVERIFY(core::flags().PickedFromList);

        // Back from the price computer brings the list back: it keeps its
        // field, values and highlight; at level A the special flag no longer
        // applies.
        core::state().CurrentPriceGroup = u"Price A"_s;
        till.dialogs().answer(platform::MsgResult::Ok); // "Cancel Selection"
        QTest::keyClick(Forms::get<sales::Form55>().LineQuantity(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(up(f) && !up<sales::Form55>());
        QCOMPARE(highlighted(f), u"O'Brien"_s);
        QVERIFY(!f.Check1->isChecked());
        QVERIFY(!Forms::get<sales::Form1>().isEnabled());

        // A name with an apostrophe is found and sold like any other.
        test::addStockItem(
            *stock, {{"Item", "Baker's Twine"}, {"PriceExclTax", 4.0}, {"PriceInclTax", 4.6}});
        chooseField(f, StockField::Item);
        type(f, u"baker's"_s);
        select(f);
        QCOMPARE(sel.CurrentItem, u"Baker's Twine"_s);
        QCOMPARE(sel.CurrentPriceExcl, 4.0);
        QCOMPARE(Forms::get<sales::Form55>().Text3->text(), u"Baker's Twine"_s);
    }

    // Another till deletes or renames the highlighted item: Select sells
    // nothing, says so and shows the values as they are now.
    void anItemGoneSinceTheFillIsNeverSold() {
        test::addStockItem(*stock, {{"Item", "Milk"}});
        test::addStockItem(*stock, {{"Item", "Bread"}});
        test::addStockItem(*stock, {{"Item", "Butter"}});
        Form4& f = openList();
        auto other = platform::Database::openPrivate(till.folder().file(u"Stock.mdb"_s));
        const struct {
            const char* typed;
            const char* change;
            QStringList after;
        } cases[] = {
            // Gone after it was highlighted.
            {"mi", "DELETE FROM Table1 WHERE Item = 'Milk'", {u"Bread"_s, u"Butter"_s}},
            // Renamed before: the narrowing finds nothing and nothing is current.
            {"bread",
             "UPDATE Table1 SET Item = 'Rye' WHERE Item = 'Bread'",
             {u"Butter"_s, u"Rye"_s}},
        };
        for (const auto& c : cases) {
            const bool before = QString::fromLatin1(c.typed) == u"bread"_s;
            if (before) other->exec(QString::fromLatin1(c.change));
            type(f, QString::fromLatin1(c.typed));
            QVERIFY(!highlighted(f).isEmpty());
            QCOMPARE(bool(f.currentRow()), !before);
            if (!before) other->exec(QString::fromLatin1(c.change));
            till.dialogs().answer(platform::MsgResult::Ok);
            QTest::mouseClick(f.Command1, Qt::LeftButton);
            QCOMPARE(core::state().item.CurrentItem, u"0"_s);
            QVERIFY(!up<sales::Form55>());
            QCOMPARE(till.dialogs().pending(), size_t(0));
            QCOMPARE(till.dialogs().shown().back().msg.text,
                     u"No item selected! Please try again or Cancel."_s);
            QCOMPARE(values(f), c.after);
            QVERIFY(up(f));
        }
    }

    void closeAfterTheReadersF10UnticksComboAndBringsBackScheduleAndReader() {
        test::storeSetting(u"Barcoder"_s, 1);
        test::storeSetting(u"ComboSelect"_s, 1);
        sales::Form1& screen = test::showSalesScreenForSelling();
        auto& reader = Forms::get<sales::Form19>();
        Forms::show(reader);
        QCoreApplication::processEvents();
        QTest::keyClick(reader.BarcodeEntry(), Qt::Key_F10);
        QCoreApplication::processEvents();
        Form4& f = Forms::get<Form4>();
        QVERIFY(up(f) && !up(reader));
        QVERIFY(core::state().reader.ReaderBlocked && core::flags().InventoryListOpen);
        reader.BarcodeEntry()->setText(u"stale"_s);

        QTest::mouseClick(f.Command5, Qt::LeftButton);
        QVERIFY(!Forms::exists<Form4>());
        QVERIFY(!reader.ComboSelect()->isChecked());
        QCOMPARE(test::storedSetting(u"ComboSelect"_s).toInt(), 0);
        QVERIFY(up<sales::Form56>() && up(reader));
        QVERIFY(reader.BarcodeEntry()->text().isEmpty());
        QVERIFY(!core::state().reader.ReaderBlocked && !core::flags().InventoryListOpen);
        QVERIFY(screen.isEnabled());
    }

    void doneClosesTheListAndHandsTheSaleOver() {
        Form4& f = openList();
        QTest::keyClick(f.Text14, Qt::Key_Escape);
        QVERIFY(!Forms::exists<Form4>());
        QVERIFY(up<checkout::Form17>());
        QVERIFY(core::state().reader.ReaderBlocked);
    }
};

BV_GUI_TEST_MAIN(InventoryListTest)
#include "inventory_list_guitest.moc"
