// The stock window as the owner works it: adding items with the keyboard,
// editing, Quick Update in the price block, deleting and browsing, the input
// checks of its boxes, and the ways it hands over to other windows.
#include "core/state.h"
#include "data/data_files.h"
#include "data/interlock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/printer_ui.h"
#include "platform/recording_surface.h"
#include "sales/group_titles_ui.h"
#include "sales/sales_screen_ui.h"
#include "settings/settings_store.h"
#include "startup/listing_page_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "stock/stock_window_ui.h"
#include "stock/ticket_writer_ui.h"
#include "support/gui_main_ui.h"
#include "support/printed_text.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/screen_surface_ui.h"
#include "ui/value_list_view_ui.h"
#include "ui/window_support_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace bv;
using platform::MsgResult;
using stock::EntryState;
using stock::Form60;
using stock::Level;
using stock::PriceColumn;
using ui::Forms;

class StockWindowTest : public QObject {
    Q_OBJECT
    test::WindowTill till;
    std::shared_ptr<platform::Database> stockDb;

    Form60& shown() {
        core::flags().StockFormPrepared = false;
        Form60& f = Forms::get<Form60>();
        Forms::show(f);
        QCoreApplication::processEvents();
        f.activateWindow();
        if (!QTest::qWaitForWindowActive(&f, 60000)) qWarning("the stock window is not active");
        return f;
    }
    void addRow(const QString& item, const QString& group, double cost, double margin = 0) {
        stockDb->exec(QStringLiteral("INSERT INTO Table1 (Item, \"Group\", Cost, Margin, TaxRate, "
                                     "PriceExclTax, SPITA) VALUES (?, ?, ?, ?, 12.5, ?, ?)"),
                      {item, group, cost, margin, cost * (1 + margin / 100),
                       cost * (1 + margin / 100) * 1.125});
    }
    QVariant stored(const QString& item, const char* field) {
        return stockDb->scalar(QStringLiteral("SELECT %1 FROM Table1 WHERE Item = ?")
                                   .arg(platform::quoteIdentifier(QLatin1String(field))),
                               {item});
    }
    int rows() { return stockDb->scalar(QStringLiteral("SELECT count(*) FROM Table1")).toInt(); }
    QStringList titles() {
        QStringList t;
        for (const auto& s : till.dialogs().shown())
            t << s.msg.title;
        return t;
    }
    // A choice in a drop-down list, as a click on its entry makes it.
    void choose(QComboBox* box, const QString& text) {
        const int i = box->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    void clickEntry(QListWidget* list, const QString& text) {
        const auto found = list->findItems(text, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.first()).center());
    }
    QStringList pageLines() {
        return platform::textLines(Forms::get<startup::Form61>().Surface->drawn());
    }
    // Types into a box that has the focus, as from the keyboard.
    void typeInto(QWidget* box, const QString& text) {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        data::openLocalFile(QStringLiteral("Prefs.mdb"))
            ->exec(QStringLiteral("UPDATE Global SET Group01 = 'Fruit', Group02 = 'Veg'"));
        data::openLocalFile(QStringLiteral("Customer.mdb"))
            ->exec(QStringLiteral("INSERT INTO Suppliers (SupplierNo, Company) VALUES ('1', "
                                  "'Acme'), ('2', 'Bolt')"));
        stockDb = data::openLocalFile(QStringLiteral("Stock.mdb"));
    }
    void cleanup() {
        const int unexpected = till.finish();
        stockDb.reset();
        QCOMPARE(unexpected, 0);
    }

    void addEditQuickUpdateDeleteAndBrowseThenClose() {
        Form60& f = shown();
        QCOMPARE(f.windowTitle(), QStringLiteral("Inventory (Stock) Database"));
        QVERIFY(f.Text1->isReadOnly());
        QVERIFY(!f.GroupCombo->isEnabled());

        // Three items, one after the other with Cycle Add Item and Enter.
        f.CycleAddItem->setChecked(true);
        QTest::mouseClick(f.AddNew, Qt::LeftButton);
        const char* names[] = {"Apples", "Bananas", "Cherries"};
        const char* costs[] = {"2", "3", "4"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(f.entry()->state(), EntryState::Add);
            QCOMPARE(f.AddNew->text(), QStringLiteral("&Update"));
            QCOMPARE(f.CancelAdd->text(), QStringLiteral("&Cancel"));
            QVERIFY(!f.CommandQuit->isEnabled() && !f.Command9->isEnabled());
            QCOMPARE(f.GroupCombo->currentText(), QStringLiteral("Fruit"));
            QCOMPARE(f.Combo9->currentText(), QStringLiteral("Acme"));
            QCOMPARE(f.Text5->text(), QStringLiteral("each"));
            QVERIFY(f.Text4->hasFocus());
            QCOMPARE(f.Text4->selectedText(), QStringLiteral("1.00"));
            QTest::keyClicks(f.Text4, QLatin1String(costs[i]));
            QTest::keyClick(f.Text4, Qt::Key_Tab);
            QCOMPARE(f.Text4->text(), QLatin1String(costs[i]) + QStringLiteral(".00"));
            typeInto(f.Text1, QLatin1String(names[i]));
            QTest::keyClick(f.Text1, Qt::Key_Return); // Update
            QCOMPARE(rows(), i + 1);
            QVERIFY(f.AddNew->hasFocus());
            if (i < 2) QTest::keyClick(f.AddNew, Qt::Key_Return); // the next Add
        }
        QCOMPARE(f.entry()->state(), EntryState::Browse);
        QCOMPARE(stored(QStringLiteral("Cherries"), "Cost").toDouble(), 4.0);
        // The default profit of 66 on the cost.
        QCOMPARE(stored(QStringLiteral("Bananas"), "PriceExclTax").toDouble(), 4.98);

        // Edit the second item.
        QTest::mouseClick(f.Command7, Qt::LeftButton);
        QTest::mouseClick(f.Command9, Qt::LeftButton);
        QCOMPARE(f.Text1->text(), QStringLiteral("Bananas"));
        QTest::mouseClick(f.CancelAdd, Qt::LeftButton);
        QCOMPARE(f.CancelAdd->text(), QStringLiteral("&Update"));
        QVERIFY(!f.Text1->isReadOnly());
        QCOMPARE(f.Text1->palette().color(QPalette::Base), QColor(0, 255, 255));
        QVERIFY(!f.Navigation->isEnabled() && !f.CommandDelete->isEnabled());
        typeInto(f.Text28, QStringLiteral("Imported"));
        QVERIFY(!f.UserCaptions[0]->isReadOnly());
        typeInto(f.UserCaptions[0], QStringLiteral("Origin"));
        QTest::mouseClick(f.CancelAdd, Qt::LeftButton);
        QCOMPARE(f.CancelAdd->text(), QStringLiteral("Ed&it"));
        QCOMPARE(stored(QStringLiteral("Bananas"), "Category").toString(),
                 QStringLiteral("Imported"));

        // Quick Update of a profit typed in browse state.
        QTest::mouseClick(f.Command10, Qt::LeftButton);
        QCOMPARE(f.Text1->text(), QStringLiteral("Cherries"));
        QLineEdit* profit = f.priceBox(Level::A, PriceColumn::Profit);
        QTest::mouseClick(profit, Qt::LeftButton);
        QCOMPARE(profit->selectedText(), QStringLiteral("66.000000"));
        QTest::keyClicks(profit, QStringLiteral("100"));
        QCOMPARE(f.priceBox(Level::A, PriceColumn::ExclShown)->text(), QStringLiteral("8.00"));
        QTest::mouseClick(f.QuickUpdate, Qt::LeftButton);
        QCOMPARE(stored(QStringLiteral("Cherries"), "Margin").toDouble(), 100.0);
        QCOMPARE(stored(QStringLiteral("Cherries"), "SPITA").toDouble(), 9.0);
        QCOMPARE(f.Text1->text(), QStringLiteral("Cherries"));

        // Delete the first item.
        QTest::mouseClick(f.Command7, Qt::LeftButton);
        till.dialogs().answer(MsgResult::Yes);
        QTest::mouseClick(f.CommandDelete, Qt::LeftButton);
        QCOMPARE(titles().back(), QStringLiteral("Delete Item?"));
        QCOMPARE(rows(), 2);
        QCOMPARE(f.Text1->text(), QStringLiteral("Bananas"));

        // Browse, then Close.
        for (QPushButton* b : {f.Command10, f.Command8, f.Command7, f.Command9})
            QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(f.Text1->text(), QStringLiteral("Cherries"));
        QTest::mouseClick(f.CommandQuit, Qt::LeftButton);
        test::flushDeferredDeletes();
        QVERIFY(!Forms::exists<Form60>());
        QVERIFY(Forms::get<startup::Form14>().designVisible());
        QVERIFY(Forms::get<startup::Form14>().isEnabled());

        const auto back = stockDb->query(
            QStringLiteral("SELECT Item, \"Group\", Category, Cost, Margin FROM Table1 ORDER BY "
                           "Item"));
        QCOMPARE(back.size(), size_t(2));
        QCOMPARE(back[0][0].toString(), QStringLiteral("Bananas"));
        QCOMPARE(back[0][1].toString(), QStringLiteral("Fruit"));
        QCOMPARE(back[0][2].toString(), QStringLiteral("Imported"));
        QCOMPARE(back[1][0].toString(), QStringLiteral("Cherries"));
        QCOMPARE(back[1][4].toDouble(), 100.0);
        QCOMPARE(data::readGlobalLocks(*data::openLocalFile(QStringLiteral("Prefs.mdb"))).N1, 0);
        // The caption of a user-defined field went to the settings at Close.
        QCOMPARE(data::openLocalFile(QStringLiteral("Constant.mdb"))
                     ->scalar(QStringLiteral("SELECT UserDef1 FROM Table2"))
                     .toString(),
                 QStringLiteral("Origin"));
    }

    void theBoxesCheckWhatIsTypedWhenLeft_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("focusBack");
        QTest::addColumn<int>("beeps");
        QTest::newRow("51 characters in Item Name")
            << "Text1" << QString(51, QLatin1Char('x')) << QString(51, QLatin1Char('x'))
            << "Too Many Characters" << true << 0;
        QTest::newRow("abc in Stock") << "Text12"
                                      << "abc"
                                      << "0.00"
                                      << "" << true << 1;
        QTest::newRow("empty Stock") << "Text12"
                                     << ""
                                     << "0.00"
                                     << "" << true << 1;
        QTest::newRow("12.5 in Min Stock stays") << "Text13"
                                                 << "12.5"
                                                 << "12.5"
                                                 << "" << false << 0;
        QTest::newRow("empty Stock No") << "Text2"
                                        << ""
                                        << "0"
                                        << "" << false << 0;
        QTest::newRow("empty Notes") << "Text20"
                                     << ""
                                     << "."
                                     << "" << false << 0;
        QTest::newRow("a cost takes two decimals") << "Text4"
                                                   << "2.5"
                                                   << "2.50"
                                                   << "" << false << 0;
        QTest::newRow("abc in Cost") << "Text4"
                                     << "abc"
                                     << "0.00"
                                     << "" << true << 1;
        QTest::newRow("11 characters in Unit") << "Text5"
                                               << "abcdefghijk"
                                               << "abcdefghijk"
                                               << "Too Many Characters" << true << 0;
        QTest::newRow("an empty Group takes the first title") << "GroupCombo"
                                                              << ""
                                                              << "Fruit"
                                                              << "" << true << 0;
    }

    void theBoxesCheckWhatIsTypedWhenLeft() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, title);
        QFETCH(bool, focusBack);
        QFETCH(int, beeps);
        addRow(QStringLiteral("Tea"), QStringLiteral("Veg"), 5);
        Form60& f = this->shown();
        QTest::mouseClick(f.CancelAdd, Qt::LeftButton); // Edit
        auto* w = f.findChild<QWidget*>(box);
        QVERIFY(w);
        auto* edit = qobject_cast<QComboBox*>(w) ? qobject_cast<QComboBox*>(w)->lineEdit()
                                                 : qobject_cast<QLineEdit*>(w);
        w->setFocus(Qt::TabFocusReason);
        QVERIFY(w->hasFocus());
        edit->setText(typed);
        if (!title.isEmpty()) till.dialogs().answer(MsgResult::Ok);
        const int beepsBefore = till.seams().beeps();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(till.seams().beeps() - beepsBefore, beeps);
        QCOMPARE(titles(), title.isEmpty() ? QStringList() : QStringList{title});
        if (!title.isEmpty())
            QVERIFY(till.dialogs().shown().back().msg.text.contains(
                QString::number(box == QLatin1String("Text5") ? 10 : 50)));
        QCOMPARE(w->hasFocus(), focusBack);
        if (focusBack) QCOMPARE(edit->selectedText(), QString()); // no select-all
    }

    void theBarcodeGivesTheStockNumberWhileAutoStockNoIsTicked() {
        addRow(QStringLiteral("Tea"), QStringLiteral("Veg"), 5);
        Form60& f = shown();
        QTest::mouseClick(f.CancelAdd, Qt::LeftButton);
        f.AutoStockNo->setChecked(true);
        QVERIFY(!f.Text2->isEnabled());
        typeInto(f.Text8, QStringLiteral("9300000012345"));
        QTest::keyClick(f.Text8, Qt::Key_Tab);
        QCOMPARE(f.Text2->text(), QStringLiteral("9300000012345"));
        QTest::mouseClick(f.CancelAdd, Qt::LeftButton);
        QCOMPARE(stored(QStringLiteral("Tea"), "StockNo").toString(),
                 QStringLiteral("9300000012345"));
    }

    void priceModeShowsTheHandPricesAndAHandPriceIsTakenInclusiveOfTax() {
        addRow(QStringLiteral("Tea"), QStringLiteral("Veg"), 5, 66);
        Form60& f = shown();
        QLineEdit* hand = f.priceBox(Level::A, PriceColumn::Hand);
        QVERIFY(!hand->isVisibleTo(&f));
        QTest::mouseClick(f.Option2, Qt::LeftButton);
        QVERIFY(f.Check2->isChecked());
        QVERIFY(hand->isVisibleTo(&f) && f.TaxInPrice(Level::A)->isVisibleTo(&f));
        QVERIFY(!f.priceBox(Level::A, PriceColumn::Profit)->isEnabled());
        QCOMPARE(hand->text(), QStringLiteral("8.3"));
        f.TaxInPrice(Level::A)->setChecked(true);
        QTest::mouseClick(hand, Qt::LeftButton);
        QTest::keyClicks(hand, QStringLiteral("11.25"));
        QCOMPARE(f.priceBox(Level::A, PriceColumn::ExclShown)->text(), QStringLiteral("10.00"));
        QCOMPARE(f.priceBox(Level::A, PriceColumn::Profit)->text(), QStringLiteral("100"));
        QTest::keyClick(hand, Qt::Key_Tab);
        QCOMPARE(hand->text(), QStringLiteral("10"));
        QVERIFY(!f.TaxInPrice(Level::A)->isChecked());
        QCOMPARE(f.priceBox(Level::A, PriceColumn::InclShown)->text(), QStringLiteral("11.25"));
        // A hand price that is no number: a beep, "0.00" and the focus kept.
        QTest::mouseClick(hand, Qt::LeftButton);
        QTest::keyClicks(hand, QStringLiteral("abc"));
        const int beeps = till.seams().beeps();
        QTest::keyClick(hand, Qt::Key_Tab);
        QCOMPARE(till.seams().beeps() - beeps, 1);
        QCOMPARE(hand->text(), QStringLiteral("0.00"));
        QVERIFY(hand->hasFocus());
        QTest::mouseClick(f.Option1, Qt::LeftButton);
        QVERIFY(!hand->isVisibleTo(&f));
        QVERIFY(f.priceBox(Level::A, PriceColumn::Tax2)->isEnabled());
    }

    // An item priced on all four levels: cost 2.25, tax 12.50 on each.
    void addPricedRow(const QString& item, const QString& group) {
        QStringList fields{QStringLiteral("Item"), QStringLiteral("\"Group\""),
                           QStringLiteral("Cost")};
        platform::Params values{item, group, 2.25};
        for (const char* f : {"TaxRate", "TaxRateB", "TaxRateC", "TaxRateS"}) {
            fields << QLatin1String(f);
            values.emplace_back(12.5);
        }
        for (const char* f : {"Margin", "MarginB", "MarginC", "SpecMargin"}) {
            fields << QLatin1String(f);
            values.emplace_back(100);
        }
        for (const char* f : {"HandPrice", "HandPriceB", "HandPriceC", "SpecHandPrice",
                              "PriceExclTax", "PriceExclTaxB", "PriceExclTaxC", "SpecExcl"}) {
            fields << QLatin1String(f);
            values.emplace_back(4.5);
        }
        for (const char* f : {"PriceInclTax", "PriceInclTaxB", "PriceInclTaxC", "SpecIncl", "SPITA",
                              "SPITB", "SPITC", "SPITS"}) {
            fields << QLatin1String(f);
            values.emplace_back(5.0625);
        }
        QStringList marks;
        for (int i = 0; i < fields.size(); ++i)
            marks << QStringLiteral("?");
        stockDb->exec(QStringLiteral("INSERT INTO Table1 (%1) VALUES (%2)")
                          .arg(fields.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                      values);
    }
    // A click on a tick's box, where the operator aims.
    static void clickTick(QCheckBox* tick) {
        QStyleOptionButton option;
        option.initFrom(tick);
        const QRect r = tick->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, tick);
        QTest::mouseClick(tick, Qt::LeftButton, {}, r.center());
    }
    static QString money(const QVariant& v) { return QString::number(v.toDouble(), 'f', 2); }

    // Price mode, a level's "Tax in Price?" ticked and a price typed with
    // the tax in, then a command by its access key while the price box has
    // the focus: the item is stored at the price the panel showed, as the
    // same click stores it, on every level and for every command.
    void aCommandByItsAccessKeyStoresThePriceThePanelShows() {
        addPricedRow(QStringLiteral("Apple"), QStringLiteral("Fruit"));
        addPricedRow(QStringLiteral("Bean"), QStringLiteral("Veg"));
        Form60& f = shown();
        QTest::mouseClick(f.Option2, Qt::LeftButton);
        QVERIFY(f.Check2->isChecked());
        QCOMPARE(f.Text1->text(), QStringLiteral("Apple"));
        struct LevelFields {
            Level level;
            const char* excl;
            const char* incl;
            const char* spit;
        };
        const LevelFields levels[] = {{Level::A, "PriceExclTax", "PriceInclTax", "SPITA"},
                                      {Level::B, "PriceExclTaxB", "PriceInclTaxB", "SPITB"},
                                      {Level::C, "PriceExclTaxC", "PriceInclTaxC", "SPITC"},
                                      {Level::Special, "SpecExcl", "SpecIncl", "SPITS"}};
        // Next, Prev, Last and First go between the two rows; Quick Update
        // stays.
        const Qt::Key keys[] = {Qt::Key_N, Qt::Key_R, Qt::Key_L, Qt::Key_F, Qt::Key_U};
        int step = 0;
        for (const LevelFields& l : levels) {
            for (Qt::Key key : keys) {
                const QString what = QStringLiteral("level %1, Alt+%2")
                                         .arg(static_cast<int>(l.level))
                                         .arg(QKeySequence(key).toString());
                // 9.00 with the tax in is 8.00 without, and so on by steps.
                const QString incl = QString::number(9.00 + 0.09 * step, 'f', 2);
                const QString excl = QString::number(8.00 + 0.08 * step, 'f', 2);
                ++step;
                const QString item = f.Text1->text();
                QCheckBox* tick = f.TaxInPrice(l.level);
                QVERIFY2(!tick->isChecked(), qPrintable(what));
                clickTick(tick);
                QVERIFY2(tick->isChecked(), qPrintable(what));
                QLineEdit* hand = f.priceBox(l.level, PriceColumn::Hand);
                QTest::mouseClick(hand, Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(hand->hasFocus(), 20000);
                QTest::keyClicks(hand, incl);
                QCOMPARE(f.priceBox(l.level, PriceColumn::ExclShown)->text(), excl);
                QCOMPARE(f.priceBox(l.level, PriceColumn::InclShown)->text(), incl);
                const QString before = money(stored(item, l.excl));
                QTest::keyClick(hand, key, Qt::AltModifier);
                if (key == Qt::Key_U)
                    QTRY_VERIFY2_WITH_TIMEOUT(money(stored(item, l.excl)) != before,
                                              qPrintable(what), 20000);
                else
                    QTRY_VERIFY2_WITH_TIMEOUT(f.Text1->text() != item, qPrintable(what), 20000);
                QCOMPARE(money(stored(item, l.excl)), excl);
                QCOMPARE(money(stored(item, l.incl)), incl);
                QCOMPARE(money(stored(item, l.spit)), incl);
            }
        }
        QCOMPARE(till.dialogs().shown().size(), 0u);
    }

    // Price mode with the tax in every price, AutoFill on, category 1 at B
    // +10 %, C +20 % and Special -10 %, tax 15: an Add priced at Price A
    // stores each level as A's price raised, the tax in it once.
    void anAutoFilledAddWithTheTaxInStoresEachLevelRaisedFromPriceA() {
        auto& s = settings::settings();
        for (const char* flag : {"InclTaxInPrice", "DefaultAutoFill", "StockPriceEntry"})
            s.set(QLatin1String(flag), true);
        s.set(QStringLiteral("PriceB1"), QStringLiteral("10"));
        s.set(QStringLiteral("PriceC1"), QStringLiteral("20"));
        s.set(QStringLiteral("PriceS1"), QStringLiteral("-10"));
        for (const char* tax : {"TaxDef", "TaxDefB", "TaxDefC", "TaxDefS"})
            s.set(QLatin1String(tax), QStringLiteral("15"));
        Form60& f = shown();
        QVERIFY(f.Check2->isChecked());
        QTest::mouseClick(f.AddNew, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f.Text4->hasFocus(), 20000);
        QTest::keyClicks(f.Text4, QStringLiteral("5"));
        typeInto(f.Text1, QStringLiteral("Pears"));
        QLineEdit* hand = f.priceBox(Level::A, PriceColumn::Hand);
        QTest::mouseClick(hand, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(hand->hasFocus(), 20000);
        QTest::keyClicks(hand, QStringLiteral("11.50"));
        QTest::mouseClick(f.AddNew, Qt::LeftButton); // Update, the box left
        QCOMPARE(rows(), 1);
        struct Want {
            const char* excl;
            const char* spit;
            const char* margin;
            const char* exclText;
            const char* spitText;
            const char* marginText;
        };
        for (const Want& w : {Want{"PriceExclTax", "SPITA", "Margin", "10.00", "11.50", "100.00"},
                              Want{"PriceExclTaxB", "SPITB", "MarginB", "11.00", "12.65", "120.00"},
                              Want{"PriceExclTaxC", "SPITC", "MarginC", "12.00", "13.80", "140.00"},
                              Want{"SpecExcl", "SPITS", "SpecMargin", "9.00", "10.35", "80.00"}}) {
            QCOMPARE(money(stored(QStringLiteral("Pears"), w.excl)), QLatin1String(w.exclText));
            QCOMPARE(money(stored(QStringLiteral("Pears"), w.spit)), QLatin1String(w.spitText));
            QCOMPARE(money(stored(QStringLiteral("Pears"), w.margin)), QLatin1String(w.marginText));
        }
        QCOMPARE(till.dialogs().shown().size(), 0u);
    }

    // An Add priced at Price A alone would sell for nothing at the other
    // levels: the operator is asked, No the default; No stores nothing and
    // keeps what was typed.
    void anAddPricedOnlyAtPriceAIsStoredOnlyWhenTheOperatorSaysSo() {
        settings::settings().set(QStringLiteral("StockPriceEntry"), true);
        Form60& f = shown();
        QTest::mouseClick(f.AddNew, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f.Text4->hasFocus(), 20000);
        QTest::keyClicks(f.Text4, QStringLiteral("2.25"));
        typeInto(f.Text1, QStringLiteral("Figs"));
        QLineEdit* hand = f.priceBox(Level::A, PriceColumn::Hand);
        QTest::mouseClick(hand, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(hand->hasFocus(), 20000);
        QTest::keyClicks(hand, QStringLiteral("4.50"));
        till.dialogs().answer(MsgResult::No);
        QTest::mouseClick(f.AddNew, Qt::LeftButton);
        QCOMPARE(titles(), QStringList{QStringLiteral("Price of 0.00")});
        const auto& asked = till.dialogs().shown().back().msg;
        QCOMPARE(asked.text,
                 QStringLiteral("Price B, Price C and Special are 0.00 while Price A is not, so "
                                "this item would sell for nothing at those price levels. Do you "
                                "wish to store it as it is?"));
        QCOMPARE(asked.defaultButton, MsgResult::No);
        QCOMPARE(rows(), 0);
        QCOMPARE(f.entry()->state(), EntryState::Add);
        QCOMPARE(f.Text1->text(), QStringLiteral("Figs"));
        QCOMPARE(f.priceBox(Level::A, PriceColumn::ExclShown)->text(), QStringLiteral("4.50"));
        // Update again, by its key this time, and Yes.
        till.dialogs().answer(MsgResult::Yes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
        QCOMPARE(rows(), 1);
        QCOMPARE(stored(QStringLiteral("Figs"), "PriceExclTax").toDouble(), 4.5);
        QCOMPARE(titles().size(), 2);
    }

    void aPriceBelowCostIsYellowAfterAMove() {
        addRow(QStringLiteral("Cheap"), QStringLiteral("Fruit"), 10, -10);
        addRow(QStringLiteral("Dear"), QStringLiteral("Fruit"), 10, 10);
        Form60& f = shown();
        QLineEdit* excl = f.priceBox(Level::A, PriceColumn::ExclShown);
        const int beeps = till.seams().beeps();
        QTest::mouseClick(f.Command7, Qt::LeftButton);
        QCOMPARE(excl->text(), QStringLiteral("9.00"));
        QCOMPARE(excl->palette().color(QPalette::Base), QColor(255, 255, 0));
        QCOMPARE(till.seams().beeps() - beeps, 1);
        QTest::mouseClick(f.Command9, Qt::LeftButton);
        QCOMPARE(excl->palette().color(QPalette::Base), QColor(192, 192, 192));
    }

    void theCloseBoxOnlyBeepsAndMinimisingHidesTheHub() {
        // The hub is there first, as it opens this window.
        auto& hub = Forms::get<startup::Form14>();
        Forms::show(hub);
        QCoreApplication::processEvents();
        Form60& f = shown();
        const int beeps = till.seams().beeps();
        // What the window system sends for the close box.
        QCloseEvent box;
        QSpontaneKeyEvent::setSpontaneous(&box);
        qApp->notify(&f, &box);
        QCOMPARE(till.seams().beeps() - beeps, 1);
        QVERIFY(Forms::exists<Form60>());
        QVERIFY(f.designVisible());
        f.showMinimized();
        QTRY_VERIFY(!hub.isVisible());
        f.setWindowState(Qt::WindowFullScreen);
        QTRY_VERIFY(hub.isVisible());
    }

    void theGroupsIconAndTheTicketWriterHandOverAndComeBack() {
        addRow(QStringLiteral("Tea"), QStringLiteral("Veg"), 5, 100);
        stockDb->exec(QStringLiteral("UPDATE Table1 SET BarcodeNo = '93001', StockNo = 'T1'"));
        Form60& f = shown();
        // The Groups icon is enabled once an Add has ended.
        QVERIFY(!f.GroupsIcon->isEnabled());
        QTest::mouseClick(f.AddNew, Qt::LeftButton);
        QVERIFY(!f.GroupsIcon->isEnabled());
        QTest::mouseClick(f.CancelAdd, Qt::LeftButton);
        QVERIFY(f.GroupsIcon->isEnabled());
        // The group-titles editor: the list is refilled, the row's group stays.
        QTest::mouseClick(f.GroupsIcon, Qt::LeftButton);
        QVERIFY(!f.isEnabled());
        QCOMPARE(f.GroupCombo->count(), 0);
        QCOMPARE(f.GroupCombo->currentText(), QStringLiteral("Veg"));
        auto& editor = Forms::get<sales::Form2>();
        QTest::mouseClick(editor.Command1, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(f.isEnabled());
        QCOMPARE(f.GroupCombo->count(), 20);
        QCOMPARE(f.GroupCombo->currentText(), QStringLiteral("Veg"));
        QVERIFY(f.entry()->pendingFields().isEmpty());

        // The ticket writer (not built yet) gets the current item.
        QTest::mouseClick(f.Command18, Qt::LeftButton);
        QVERIFY(core::flags().TicketWriterOpen);
        QVERIFY(!f.isEnabled());
        auto& writer = Forms::get<stock::Form9>();
        QCOMPARE(writer.windowTitle(), QStringLiteral("Brevant Ticket Writer"));
        QCOMPARE(writer.Text1->text(), QStringLiteral("93001"));
        QCOMPARE(writer.Text2->text(), QStringLiteral("Tea"));
        QCOMPARE(writer.Text4->text(), QStringLiteral("T1"));
        QCOMPARE(writer.Text9->text(), QStringLiteral("10.00"));
        QCOMPARE(writer.Text10->text(), QStringLiteral("11.25"));
        QTest::mouseClick(writer.Command2, Qt::LeftButton);
        test::flushDeferredDeletes();
        QVERIFY(f.isEnabled());
        QVERIFY(!Forms::exists<stock::Form9>());

        // Its calls into this window: a step past the last item says so.
        core::flags().EndOfStockSelection = false;
        f.PreCmd9Click();
        QVERIFY(core::flags().EndOfStockSelection);
        QCOMPARE(f.Text1->text(), QStringLiteral("Tea"));
    }

    void theFramesSortQueryAndSearchTheSelection() {
        addRow(QStringLiteral("Tea"), QStringLiteral("Veg"), 3);
        addRow(QStringLiteral("Cocoa"), QStringLiteral("Fruit"), 4);
        addRow(QStringLiteral("Tea"), QStringLiteral("Fruit"), 2);
        addRow(QStringLiteral("Coffee"), QStringLiteral("Veg"), 5);
        Form60& f = shown();
        QCOMPARE(f.StockOrderLabel->text(), QStringLiteral("Group"));
        QCOMPARE(f.Text1->text(), QStringLiteral("Cocoa"));
        QCOMPARE(f.StockSortBy->currentText(), QStringLiteral("Group"));
        QCOMPARE(f.StockQueryField->currentText(), QStringLiteral("Item"));
        QCOMPARE(f.StockQueryOperator->currentText(), QStringLiteral("Like"));

        // A sort, counted once the box is ticked (and the tick is stored).
        choose(f.StockSortBy, QStringLiteral("Cost"));
        QCOMPARE(f.StockOrderLabel->text(), QStringLiteral("Item Cost"));
        QCOMPARE(f.Text1->text(), QStringLiteral("Tea"));
        QCOMPARE(f.Text4->text(), QStringLiteral("2.00"));
        QVERIFY(!f.CancelAdd->isEnabled());
        QCOMPARE(core::flags().StockSortCode, 10);
        QTest::mouseClick(f.CountRecords, Qt::LeftButton);
        QCOMPARE(f.StockRecordCount->text(), QStringLiteral("4"));
        QCOMPARE(data::openLocalFile(QStringLiteral("Constant.mdb"))
                     ->scalar(QStringLiteral("SELECT CountStock FROM Table2"))
                     .toInt(),
                 1);

        // A query, ordered by the sort box.
        typeInto(f.StockQueryValue, QStringLiteral("co*"));
        QTest::mouseClick(f.CommandRunQuery, Qt::LeftButton);
        QCOMPARE(f.StockOrderLabel->text(), QStringLiteral("Query"));
        QCOMPARE(f.StockRecordCount->text(), QStringLiteral("2"));
        QCOMPARE(f.Text1->text(), QStringLiteral("Cocoa"));
        QTest::mouseClick(f.Command10, Qt::LeftButton); // Last
        QCOMPARE(f.Text1->text(), QStringLiteral("Coffee"));
        QVERIFY(core::flags().StockQueryMode);
        // A value that is no number for a number field changes nothing.
        choose(f.StockQueryField, QStringLiteral("Cost"));
        choose(f.StockQueryOperator, QStringLiteral(">"));
        f.StockQueryValue->setText(QStringLiteral("abc"));
        till.dialogs().answer(MsgResult::Ok);
        QTest::mouseClick(f.CommandRunQuery, Qt::LeftButton);
        QCOMPARE(titles(), QStringList{QStringLiteral("Incomplete Query")});
        QVERIFY(f.StockQueryValue->hasFocus());
        QCOMPARE(f.Text1->text(), QStringLiteral("Coffee"));
        QCOMPARE(f.StockOrderLabel->text(), QStringLiteral("Query"));

        // The search: a field fills the list and finds its first value.
        clickEntry(f.SearchFieldList, QStringLiteral("Item"));
        auto* values = f.SearchValueList->model();
        QCOMPARE(values->rowCount(), 4);
        QCOMPARE(values->index(3, 0).data().toString(), QStringLiteral("Tea"));
        QCOMPARE(f.SearchText->text(), QStringLiteral("Cocoa"));
        QVERIFY(f.SearchText->hasFocus());
        QCOMPARE(f.StockOrderLabel->text(), QStringLiteral("Find"));
        QCOMPARE(core::flags().StockSortCode, 1);
        // Typing narrows it to the rows of the first value it begins.
        f.SearchText->clear();
        QTest::keyClicks(f.SearchText, QStringLiteral("te"));
        QCOMPARE(f.SearchValueList->currentIndex().row(), 2);
        QCOMPARE(f.Text1->text(), QStringLiteral("Tea"));
        // "t" chose the entry and found it; "e" kept it chosen, so no find.
        QCOMPARE(f.StockOrderLabel->text(), QStringLiteral("Search"));
        QTest::mouseClick(f.Command10, Qt::LeftButton);
        QCOMPARE(f.Text4->text(), QStringLiteral("2.00")); // the second Tea
        QTest::keyClicks(f.SearchText, QStringLiteral("x"));
        QVERIFY(!f.SearchValueList->selectionModel()->hasSelection());
        QCOMPARE(f.StockOrderLabel->text(), QStringLiteral("Search"));
        QCOMPARE(f.Text1->text(), QStringLiteral("Tea"));
        // A click on an entry finds it.
        QTest::mouseClick(f.SearchValueList->viewport(), Qt::LeftButton, {},
                          f.SearchValueList->visualRect(values->index(1, 0)).center());
        QCOMPARE(f.Text1->text(), QStringLiteral("Coffee"));

        // Reset is a step back: on the first row it stays there.
        QTest::mouseClick(f.CommandReset, Qt::LeftButton);
        QCOMPARE(f.Text1->text(), QStringLiteral("Coffee"));
        // The Group sort empties the search box without a search.
        choose(f.StockSortBy, QStringLiteral("Group"));
        QCOMPARE(f.StockOrderLabel->text(), QStringLiteral("Group"));
        QCOMPARE(f.StockRecordCount->text(), QStringLiteral("4"));
        QVERIFY(f.SearchText->text().isEmpty());
        // "Lo&w Stock": every count 0 is at or below its alarm of 0.
        QTest::mouseClick(f.CommandLowStock, Qt::LeftButton);
        QCOMPARE(f.StockOrderLabel->text(), QStringLiteral("Low Stock"));
        QVERIFY(!core::flags().StockQueryMode);
    }

    // A stock larger than the open reads before its first item shows: the
    // window opens on the first item of the Group order with the count
    // ("Count Records?" ticked), and Next past the first read, Last and Prev
    // show the items of the whole order.
    void aLargeStockOpensOnItsFirstItemWithItsCountAndBrowsesTheWholeOrder() {
        data::openLocalFile(QStringLiteral("Constant.mdb"))
            ->exec(QStringLiteral("UPDATE Table2 SET CountStock = 1"));
        {
            platform::Transaction tx(*stockDb);
            for (int i = 0; i < 400; ++i) {
                const int k = i * 37 % 400;
                addRow(QStringLiteral("Item %1").arg(k, 3, 10, QLatin1Char('0')),
                       k % 2 ? QStringLiteral("Veg") : QStringLiteral("Fruit"), 1);
            }
            tx.commit();
        }
        QStringList order;
        for (const auto& r : stockDb->query(
                 QStringLiteral("SELECT Item FROM Table1 ORDER BY \"Group\" COLLATE CASEFOLD, "
                                "Item COLLATE CASEFOLD, rowid")))
            order << r[0].toString();
        Form60& f = shown();
        QCOMPARE(f.Text1->text(), order.front());
        QCOMPARE(f.StockRecordCount->text(), QStringLiteral("400"));
        QVERIFY(!f.entry()->selection().rows().allKeysRead());
        const int past = static_cast<int>(stock::StockSelection::kFirstRows) + 4;
        for (int i = 1; i <= past; ++i) {
            if (i % 2)
                QTest::mouseClick(f.Command9, Qt::LeftButton);
            else
                QTest::keyClick(&f, Qt::Key_N, Qt::AltModifier);
            QCOMPARE(f.Text1->text(), order[i]);
        }
        QTest::mouseClick(f.Command10, Qt::LeftButton); // Last
        QCOMPARE(f.Text1->text(), order.back());
        QTest::mouseClick(f.Command8, Qt::LeftButton); // Prev
        QCOMPARE(f.Text1->text(), order[order.size() - 2]);
        QCOMPARE(f.StockRecordCount->text(), QStringLiteral("400"));
    }

    void theViewPagesTheReportOnTheListingPageAndItsCloseComesBack() {
        for (int i = 1; i <= 30; ++i)
            addRow(QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Veg"),
                   1);
        Forms::show(Forms::get<sales::Form1>());
        Forms::show(Forms::get<startup::Form14>());
        Form60& f = shown();
        core::state().settings.PreviewPageHeight = 420;
        bool hiddenWhileAsked = false;
        till.dialogs().onShow = [&](const platform::DialogScript::Shown&) {
            hiddenWhileAsked = !f.isVisible() && !Forms::get<startup::Form14>().isVisible() &&
                               !Forms::get<sales::Form1>().isVisible() &&
                               core::flags().PagingPromptActive;
        };
        till.dialogs().answer(MsgResult::Yes);
        QTest::mouseClick(f.CommandView, Qt::LeftButton);
        till.dialogs().onShow = {};
        QCOMPARE(titles(), QStringList{QStringLiteral("Next?")});
        QVERIFY(hiddenWhileAsked);
        QVERIFY(!core::flags().PagingPromptActive);
        QVERIFY(core::flags().StockReportPreview);
        auto& page = Forms::get<startup::Form61>();
        QVERIFY(page.isVisible());
        const QStringList lines = pageLines();
        QVERIFY(!lines.first().startsWith(QStringLiteral("Stocklist")));
        QVERIFY(lines.last().startsWith(QStringLiteral("Printed at ")));
        QCOMPARE(lines.filter(QStringLiteral("TOTALS")).size(), 1);
        QVERIFY(lines.filter(QStringLiteral("Item 30")).size() == 1);

        QTest::mouseClick(page.Command1, Qt::LeftButton);
        QCoreApplication::processEvents();
        test::flushDeferredDeletes();
        QVERIFY(!Forms::exists<startup::Form61>());
        QVERIFY(f.isVisible());
        QVERIFY(Forms::get<startup::Form14>().designVisible());
        QVERIFY(!core::flags().StockReportPreview);
    }

    void thePrintIsOneJobOfPagesThatLoseNoRow() {
        for (int i = 1; i <= 150; ++i)
            addRow(QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Veg"),
                   1.5, 100);
        stockDb->exec(QStringLiteral("UPDATE Table1 SET StockCount = 1"));
        QTemporaryDir tmp;
        const QString keep = qEnvironmentVariable("BREVANT_KEEP_PRINTS");
        if (!keep.isEmpty()) QDir().mkpath(keep);
        const QString path = (keep.isEmpty() ? tmp.path() : keep) + QStringLiteral("/stock.pdf");
        platform::ScopedPrinter installed(std::make_unique<platform::PdfPrinter>(path));
        Form60& f = shown();
        core::state().settings.AssistMessages = false;
        QTest::mouseClick(f.CommandPrint, Qt::LeftButton);
        QCOMPARE(titles(), QStringList());
        const test::PdfText pdf = test::pdfToText(path);
        QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
        QCOMPARE(pdf.text.count(QLatin1Char('\f')), 3);
        const QStringList lines = test::pdfLines(path);
        const QStringList rows = lines.filter(QStringLiteral("Item"));
        QCOMPARE(rows.size(), 1 + 150); // the headings' "Item Name" and the rows
        for (int i = 1; i <= 150; ++i)
            QVERIFY2(
                rows[i].startsWith(QStringLiteral("VegItem%1").arg(i, 3, 10, QLatin1Char('0'))),
                qPrintable(rows[i]));
        QCOMPARE(lines.filter(QStringLiteral("TOTALS")).size(), 1);
        QVERIFY2(lines.filter(QStringLiteral("TOTALS"))
                     .first()
                     .endsWith(QStringLiteral("225.00450.000.000.00")),
                 qPrintable(lines.filter(QStringLiteral("TOTALS")).first()));
        QCOMPARE(lines.filter(QStringLiteral("Printedat")).size(), 1);
        QCOMPARE(f.StockOrderLabel->text(), QStringLiteral("Group"));
        QCOMPARE(core::flags().StockSortCode, 1);

        // Column 5's heading, figures and total end at one x in the PDF.
        const test::PdfText boxes = test::pdfToText(path, {QStringLiteral("-bbox")});
        QVERIFY2(boxes.error.isEmpty(), qPrintable(boxes.error));
        QRegularExpression word(QStringLiteral(
            R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
        QList<double> ends;
        for (const auto& m : word.globalMatch(boxes.text)) {
            const QString w = m.captured(3);
            if (w == QLatin1String("ExclTax") || w == QLatin1String("3.00") ||
                w == QLatin1String("450.00"))
                ends << m.captured(2).toDouble();
        }
        QVERIFY(ends.size() >= 3);
        for (double e : ends)
            QVERIFY2(std::abs(e - ends.first()) < 0.6, qPrintable(QString::number(e)));

        // A 13-digit barcode as each stock number, beside a cost in the
        // thousands: at a fresh folder's layout each stands whole, clear of it.
        const QString code = QStringLiteral("9300000000017");
        stockDb->exec(QStringLiteral("UPDATE Table1 SET StockNo = ?, Cost = 1234.56"), {code});
        QTest::mouseClick(f.CommandPrint, Qt::LeftButton);
        const QList<test::PdfWord> words =
            test::pdfWords(QFileInfo(path).path() + QStringLiteral("/stock-2.pdf"));
        int codes = 0;
        for (const test::PdfWord& w : words) {
            if (w.text != code) continue;
            ++codes;
            const std::optional<test::PdfWord> cost = test::nextOnLine(words, w);
            QVERIFY(cost && cost->text == QStringLiteral("1234.56"));
            QVERIFY2(w.xMax < cost->xMin, qPrintable(QString::number(cost->xMin - w.xMax)));
        }
        QCOMPARE(codes, 150);
    }

    // Pictures of the window for a person to look at: written only when
    // BREVANT_SCREENSHOTS names a folder.
    void screenshots() {
        const QString dir = qEnvironmentVariable("BREVANT_SCREENSHOTS");
        if (dir.isEmpty()) QSKIP("BREVANT_SCREENSHOTS is not set");
        addRow(QStringLiteral("Granny Smith Apples"), QStringLiteral("Fruit"), 2.4, 66);
        addRow(QStringLiteral("Bananas"), QStringLiteral("Fruit"), 10, -10);
        core::state().settings.AssistMessages = true;
        Form60& f = shown();
        const QSize screen = f.screen()->size();
        auto grab = [&](const char* state) {
            QCoreApplication::processEvents();
            const QString name = QStringLiteral("%1/stock_%2_%3x%4.png")
                                     .arg(dir, QLatin1String(state))
                                     .arg(screen.width())
                                     .arg(screen.height());
            QVERIFY(f.grab().save(name));
        };
        grab("browse");
        QTest::mouseClick(f.CancelAdd, Qt::LeftButton);
        grab("edit");
        QTest::mouseClick(f.CancelAdd, Qt::LeftButton);
        QTest::mouseClick(f.Option2, Qt::LeftButton);
        grab("price");
        QTest::mouseClick(f.Option1, Qt::LeftButton);
        QTest::mouseClick(f.AddNew, Qt::LeftButton);
        grab("add");
        QTest::mouseClick(f.CancelAdd, Qt::LeftButton);
        clickEntry(f.SearchFieldList, QStringLiteral("Item"));
        typeInto(f.StockQueryValue, QStringLiteral("B*"));
        grab("search");
        QTest::mouseClick(f.CommandView, Qt::LeftButton);
        auto& page = Forms::get<startup::Form61>();
        QCoreApplication::processEvents();
        QVERIFY(page.grab().save(QStringLiteral("%1/stock_report_%2x%3.png")
                                     .arg(dir)
                                     .arg(screen.width())
                                     .arg(screen.height())));
        QTest::mouseClick(page.Command1, Qt::LeftButton);
        test::flushDeferredDeletes();
    }
};

BV_GUI_TEST_MAIN(StockWindowTest)
#include "stock_window_guitest.moc"
