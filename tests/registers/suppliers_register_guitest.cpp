// The suppliers register as the operator works it: adding, editing, finding,
// sorting and deleting suppliers without any lock, Cancel (no update), the
// Orders button that is not there yet, and Close, which unloads the window.
#include "core/state.h"
#include "data/data_files.h"
#include "data/interlock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "registers/supplier_names.h"
#include "registers/suppliers_register_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/value_list_view_ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace bv;
using platform::MsgResult;
using registers::Form99;
using registers::RecordState;
using ui::Forms;

class SuppliersRegisterTest : public QObject {
    Q_OBJECT
    test::WindowTill till;
    std::shared_ptr<platform::Database> cust;

    void add(const QString& no, const QString& surname, const QString& company, double balance) {
        cust->exec(QStringLiteral("INSERT INTO Suppliers (SupplierNo, Surname, Company, Balance) "
                                  "VALUES (?, ?, ?, ?)"),
                   {no, surname, company, balance});
    }
    QStringList numbers() {
        QStringList out;
        for (const auto& r :
             cust->query(QStringLiteral("SELECT SupplierNo FROM Suppliers ORDER BY ID")))
            out << r[0].toString();
        return out;
    }
    // The suppliers of the register's selection, in its order.
    static QStringList shownOrder(Form99& f) {
        QStringList out;
        auto& rows = f.records()->rows();
        for (int i = 0; i < rows.recordCount(); ++i) {
            rows.moveTo(i);
            out << f.records()->currentNumber();
        }
        return out;
    }
    int n2() { return data::readGlobalLocks(*data::openLocalFile(QStringLiteral("Prefs.mdb"))).N2; }
    Form99& opened() {
        auto& hub = Forms::show<startup::Form14>();
        hub.setEnabled(false);
        Form99& f = Forms::get<Form99>();
        Forms::show(f);
        QCoreApplication::processEvents();
        if (!QTest::qWaitForWindowActive(&f, 60000)) qWarning("the register is not active");
        return f;
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        cust = data::openLocalFile(QStringLiteral("Customer.mdb"));
    }
    void cleanup() {
        const int unexpected = till.finish();
        cust.reset();
        QCOMPARE(unexpected, 0);
    }

    void itIsTheRegisterInTheSuppliersWords() {
        add(QStringLiteral("1"), QStringLiteral("Wong"), QStringLiteral("Bolts Ltd"), -12.5);
        Form99& f = opened();
        QCOMPARE(f.windowTitle(), QStringLiteral("Suppliers Register"));
        QCOMPARE(f.Label1->text(), QStringLiteral("The Suppliers Register is a record of all "
                                                  "inventory suppliers, together with orders "
                                                  "made."));
        QCOMPARE(f.Combo2->currentText(), QStringLiteral("SupplierNo"));
        QCOMPARE(f.Command2->text(), QStringLiteral("&Add Supplier"));
        QCOMPARE(f.NavCaption->text(), QStringLiteral("Find Supplier"));
        QCOMPARE(f.Option2->text(), QStringLiteral("Orders"));
        QVERIFY(f.Option1->isChecked() && !f.Check6->isChecked());
        // "Orders" shows the balance, display only; no discount, no price group.
        QCOMPARE(f.Text30->text(), QStringLiteral("-12.50"));
        QVERIFY(!f.Text30->isEnabled());
        QVERIFY(f.Text11->isHidden() && f.Combo1->isHidden());
        QVERIFY(f.Command1->isEnabled() && f.Command16->isEnabled());

        till.dialogs().answer(MsgResult::Ok);
        QTest::mouseClick(f.Command16, Qt::LeftButton);
        const auto& box = till.dialogs().shown().back().msg;
        QCOMPARE(box.title, QStringLiteral("Not Yet Available"));
        QCOMPARE(box.text, QStringLiteral("Orders module to be released in later version."));
        QCOMPARE(box.icon, platform::MsgIcon::Information);
    }

    void addStoresFromTheFaxBoxWithPriceAAndTakesNoLock() {
        add(QStringLiteral("7"), QStringLiteral("Wong"), QStringLiteral("Bolts Ltd"), 0);
        Form99& f = opened();
        till.dialogs().input(QStringLiteral("8"));
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        const auto& prompt = till.dialogs().shown().back().in;
        QCOMPARE(prompt.title, QStringLiteral("New Supplier Number"));
        QCOMPARE(prompt.defaultText, QStringLiteral("8"));
        QCOMPARE(f.recordState(), RecordState::Adding);
        QCOMPARE(n2(), 0);
        QVERIFY(!f.Command1->isEnabled() && !f.Command16->isEnabled() && f.Command6->isEnabled());
        QTest::keyClicks(f.Text12, QStringLiteral("Ms"));
        QTest::keyClick(f.Text12, Qt::Key_Return);
        QTest::keyClicks(f.Text1, QStringLiteral("Adams"));
        QTest::keyClick(f.Text1, Qt::Key_Return);
        QTest::keyClicks(f.Text13, QStringLiteral("Alloy Supplies"));
        for (int step = 0; step < 6; ++step) // company .. phone
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(f.Text10->hasFocus());
        QCOMPARE(f.recordState(), RecordState::Adding);
        // Enter in the fax box, the last one shown, stores the supplier.
        QTest::keyClick(f.Text10, Qt::Key_Return);
        QCOMPARE(f.recordState(), RecordState::Browsing);
        const auto rows = cust->query(QStringLiteral(
            "SELECT SupplierNo, MrMrs, Surname, Company, PriceGroup, NormalDC FROM Suppliers "
            "ORDER BY ID"));
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[1][0].toString(), QStringLiteral("8"));
        QCOMPARE(rows[1][2].toString(), QStringLiteral("Adams"));
        QCOMPARE(rows[1][3].toString(), QStringLiteral("Alloy Supplies"));
        QCOMPARE(rows[1][4].toString(), QStringLiteral("Price A"));
        // No discount given: the number the file holds for none.
        QCOMPARE(rows[1][5].toDouble(), 0.0);
        QCOMPARE(f.Text6->text(), QStringLiteral("8"));
        QVERIFY(f.Command1->isEnabled() && !f.Command6->isEnabled());
        // The stock window's list, from the table itself, in stored order.
        QCOMPARE(registers::supplierNames(*cust),
                 (QStringList{QStringLiteral("Bolts Ltd"), QStringLiteral("Alloy Supplies")}));

        // A number any supplier has is refused.
        till.dialogs().input(QStringLiteral("7")).answer(MsgResult::Ok);
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Duplicate Number"));
        QCOMPARE(till.dialogs().shown().back().msg.text,
                 QStringLiteral("This Supplier Number exists! Please use a different number."));
        QCOMPARE(f.recordState(), RecordState::Browsing);
        QVERIFY(f.Command1->isEnabled() && !f.Command6->isEnabled());
    }

    void cancelNoUpdateLeavesNoNewRow() {
        add(QStringLiteral("1"), QStringLiteral("Zulu"), QStringLiteral("Zinc"), 0);
        add(QStringLiteral("2"), QStringLiteral("Alpha"), QStringLiteral("Alloy"), 0);
        Form99& f = opened();
        f.Check7->setChecked(true);
        till.dialogs().input(QStringLiteral("3"));
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QTest::keyClicks(f.Text12, QStringLiteral("Mr"));
        QTest::mouseClick(f.Command6, Qt::LeftButton);
        QCOMPARE(numbers(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(f.recordState(), RecordState::Browsing);
        QVERIFY(!f.Check7->isChecked());
        QVERIFY(f.Command1->isEnabled() && f.Command16->isEnabled() && !f.Command6->isEnabled());
    }

    void aFailedStoreOrDeleteSaysWhatFailedAndLosesNothing() {
        add(QStringLiteral("1"), QStringLiteral("Alpha"), QStringLiteral("Acme"), 0);
        Form99& f = opened();
        cust->execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Suppliers BEGIN "
                                        "SELECT RAISE(ABORT, 'disk full'); END;"));
        till.dialogs().input(QStringLiteral("2"));
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QTest::keyClicks(f.Text12, QStringLiteral("Mr"));
        QTest::keyClick(f.Text12, Qt::Key_Return);
        QTest::keyClicks(f.Text1, QStringLiteral("Jones"));
        till.dialogs().answer(MsgResult::Ok);
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QVERIFY(till.dialogs().texts().back().contains(QStringLiteral("disk full")));
        QCOMPARE(f.recordState(), RecordState::Adding);
        QCOMPARE(f.Text1->text(), QStringLiteral("Jones"));
        // Given up: no row, and the register browses again.
        QTest::mouseClick(f.Command6, Qt::LeftButton);
        QCOMPARE(f.recordState(), RecordState::Browsing);
        QCOMPARE(numbers(), QStringList{QStringLiteral("1")});

        cust->execScript(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON Suppliers BEGIN "
                                        "SELECT RAISE(ABORT, 'file locked'); END;"));
        till.dialogs().answer(MsgResult::Yes).answer(MsgResult::Ok);
        QTest::mouseClick(f.Command5, Qt::LeftButton);
        QVERIFY(till.dialogs().texts().back().contains(QStringLiteral("file locked")));
        QCOMPARE(numbers(), QStringList{QStringLiteral("1")});
        QCOMPARE(f.recordState(), RecordState::Browsing);
    }

    void editFindSortByOrdersAndDelete() {
        add(QStringLiteral("S1"), QStringLiteral("Wong"), QStringLiteral("Zinc"), 300);
        add(QStringLiteral("S2"), QStringLiteral("Adams"), QStringLiteral("Alloy"), -12.5);
        add(QStringLiteral("S3"), QStringLiteral("Brown"), QStringLiteral("Mica"), 300);
        Form99& f = opened();

        // Edit: the number stays, the change is stored.
        QTest::mouseClick(f.Command19, Qt::LeftButton);
        QCOMPARE(f.recordState(), RecordState::Editing);
        QVERIFY(!f.Text6->isEnabled());
        f.Text13->setText(QStringLiteral("Zinc & Tin"));
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(f.recordState(), RecordState::Browsing);
        QCOMPARE(cust->scalar(QStringLiteral("SELECT Company FROM Suppliers WHERE SupplierNo = "
                                             "'S1'"))
                     .toString(),
                 QStringLiteral("Zinc & Tin"));
        QCOMPARE(n2(), 0);

        // "Orders" lists the balances as the box shows them and finds by number.
        f.List1->setCurrentRow(f.config().listFields.indexOf(QStringLiteral("Orders")));
        QStringList values;
        for (int i = 0; i < f.List2->count(); ++i)
            values << f.List2->text(i);
        QCOMPARE(values, (QStringList{QStringLiteral("-12.50"), QStringLiteral("300.00"),
                                      QStringLiteral("300.00")}));
        QTest::keyClicks(f.Text14, QStringLiteral("300"));
        QCOMPARE(shownOrder(f), (QStringList{QStringLiteral("S1"), QStringLiteral("S3")}));

        // Sort by "Orders": the balance, then the surname.
        f.Combo2->setCurrentIndex(f.Combo2->findText(QStringLiteral("Orders")));
        f.Combo2_Click();
        QCOMPARE(shownOrder(f),
                 (QStringList{QStringLiteral("S2"), QStringLiteral("S3"), QStringLiteral("S1")}));
        // Typed text that names no entry sorts nothing.
        f.records()->rows().moveFirst();
        f.Combo2->setEditText(QStringLiteral("Balance DESC"));
        f.Combo2_Click();
        QCOMPARE(f.reportSortEntry(), QStringLiteral("Orders"));

        // Delete asks first and takes no lock.
        f.records()->rows().moveFirst();
        f.showCurrent();
        QCOMPARE(f.Text6->text(), QStringLiteral("S2"));
        till.dialogs().answer(MsgResult::Yes);
        QTest::mouseClick(f.Command5, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Delete Item?"));
        QCOMPARE(numbers(), (QStringList{QStringLiteral("S1"), QStringLiteral("S3")}));
        QCOMPARE(n2(), 0);
    }

    void closeGivesTheHubBackAndReopeningShowsTheWholeTable() {
        add(QStringLiteral("2"), QStringLiteral("Brown"), QStringLiteral("Bolt"), 0);
        add(QStringLiteral("1"), QStringLiteral("Adams"), QStringLiteral("Acme"), 0);
        add(QStringLiteral("3"), QStringLiteral("Clark"), QStringLiteral("Cogs"), 0);
        Form99& f = opened();
        QVERIFY(f.records()->find(QStringLiteral("Surname"), QStringLiteral("clark")));
        f.Combo2->setCurrentIndex(f.Combo2->findText(QStringLiteral("Surname")));
        core::flags().PreviewFromSupplierRegister = true;
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QVERIFY(!Forms::exists<Form99>());
        QVERIFY(!core::flags().PreviewFromSupplierRegister);
        auto& hub = Forms::get<startup::Form14>();
        QVERIFY(hub.isVisible() && hub.isEnabled());

        Form99& again = opened();
        QCOMPARE(again.Combo2->currentText(), QStringLiteral("SupplierNo"));
        QCOMPARE(shownOrder(again),
                 (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")}));
    }
};

BV_GUI_TEST_MAIN(SuppliersRegisterTest)
#include "suppliers_register_guitest.moc"
