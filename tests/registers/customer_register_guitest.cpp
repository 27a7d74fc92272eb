// The customer register as the operator works it: adding, editing,
// deleting and trashing customers under the customer write lock, the find,
// the choice of the sale's customer, and receipting.
#include "checkout/charge_summary_ui.h"
#include "core/state.h"
#include "data/data_files.h"
#include "data/interlock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/password_hash.h"
#include "platform/recordset.h"
#include "registers/customer_register_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/sales_screen_ui.h"
#include "settings/settings_store.h"
#include "startup/log_in_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/value_list_view_ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace bv;
using platform::MsgResult;
using registers::Form11;
using registers::RecordState;
using ui::Forms;

class CustomerRegisterTest : public QObject {
    Q_OBJECT
    test::WindowTill till;
    std::shared_ptr<platform::Database> cust;

    qint64 add(const QString& no, const QString& surname, double balance = 0,
               const QString& group = QStringLiteral("Price A")) {
        cust->exec(QStringLiteral("INSERT INTO Table1 (CustNo, Surname, Company, Balance, "
                                  "PriceGroup) VALUES (?, ?, 'Acme', ?, ?)"),
                   {no, surname, balance, group});
        return cust->lastInsertRowId();
    }
    int n2() { return data::readGlobalLocks(*data::openLocalFile(QStringLiteral("Prefs.mdb"))).N2; }
    int count(const char* table) {
        return cust->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))
            .toInt();
    }
    double storedBalance(const QString& no) {
        return cust->scalar(QStringLiteral("SELECT Balance FROM Table1 WHERE CustNo = ?"), {no})
            .toDouble();
    }
    QStringList surnames() {
        QStringList out;
        for (const auto& r : cust->query(QStringLiteral("SELECT Surname FROM Table1 ORDER BY ID")))
            out << r[0].toString();
        return out;
    }
    Form11& shown() {
        Form11& f = Forms::get<Form11>();
        Forms::show(f);
        QCoreApplication::processEvents();
        // Focus checks hold once the window is active; a real X server on a
        // busy machine takes its time over that.
        if (!QTest::qWaitForWindowActive(&f, 60000)) qWarning("the register is not active");
        return f;
    }
    QString lastTitle() {
        const auto& s = till.dialogs().shown();
        return s.empty() ? QString() : (s.back().isInput ? s.back().in.title : s.back().msg.title);
    }
    // Typed as the keyboard gives it: the ASCII keys pressed, any other
    // character committed by the input method, as a Japanese one does.
    static void typeInto(QWidget* box, const QString& text) {
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClicks(box, QString(c));
                continue;
            }
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QCoreApplication::sendEvent(box, &commit);
        }
    }
    void refuseWith(const char* trigger) { cust->execScript(QString::fromLatin1(trigger)); }
    // Add a customer with this number and surname, stepping with Enter.
    void typeNewCustomer(Form11& f, const QString& no, const QString& surname) {
        till.dialogs().input(no);
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(f.recordState(), RecordState::Adding);
        QTest::keyClick(f.Text12, Qt::Key_Return);
        QTest::keyClicks(f.Text1, surname);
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

    void addSuggestsTheNextNumberAndEnterStepsToTheStore() {
        add(QStringLiteral("1005"), QStringLiteral("Smith"));
        Form11& f = shown();
        QCOMPARE(f.windowTitle(), QStringLiteral("Customer Register"));
        QVERIFY(f.IncludeOnPrint()->isChecked());
        till.dialogs().input(QStringLiteral("1006"));
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().back().in.title, QStringLiteral("New Customer Number"));
        QCOMPARE(till.dialogs().shown().back().in.defaultText, QStringLiteral("1006"));
        QCOMPARE(f.recordState(), RecordState::Adding);
        QCOMPARE(n2(), 1);
        QCOMPARE(f.Command2->text(), QStringLiteral("&Update"));
        QVERIFY(!f.Command1->isEnabled() && !f.Command7->isEnabled() && f.Command6->isEnabled());
        QCOMPARE(f.Combo1->currentText(), QStringLiteral("Price A"));

        QTest::keyClicks(f.Text12, QStringLiteral("Mr K."));
        QTest::keyClick(f.Text12, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(f.Text1->hasFocus(), 30000);
        QTest::keyClicks(f.Text1, QStringLiteral("Jones"));
        for (int step = 0; step < 8; ++step) // surname .. fax
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(f.Text11->hasFocus());
        QTest::keyClicks(f.Text11, QStringLiteral("abc"));
        QTest::keyClick(f.Text11, Qt::Key_Return);
        QCOMPARE(till.seams().beeps(), 1); // refused: still adding
        QCOMPARE(f.Text11->text(), QStringLiteral("0.00"));
        QCOMPARE(f.recordState(), RecordState::Adding);
        f.Text11->setText(QStringLiteral("12.5"));
        QTest::keyClick(f.Text11, Qt::Key_Return);

        QCOMPARE(f.recordState(), RecordState::Browsing);
        QCOMPARE(n2(), 0);
        const auto rows = cust->query(QStringLiteral(
            "SELECT CustNo, MrMrs, Surname, NormalDC, PriceGroup FROM Table1 ORDER BY ID"));
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[1][0].toString(), QStringLiteral("1006"));
        QCOMPARE(rows[1][1].toString(), QStringLiteral("Mr K."));
        QCOMPARE(rows[1][2].toString(), QStringLiteral("Jones"));
        QCOMPARE(rows[1][3].toDouble(), 12.5);
        QCOMPARE(rows[1][4].toString(), QStringLiteral("Price A"));
        QCOMPARE(f.Text6->text(), QStringLiteral("1006")); // the new customer is shown
        QVERIFY(f.Command1->isEnabled() && !f.Command6->isEnabled());
    }

    void refusedNumbersLeaveTheLockFreeAndTheRegisterBrowsing() {
        add(QStringLiteral("17B"), QStringLiteral("First"));
        add(QStringLiteral("1005"), QStringLiteral("Smith"));
        Form11& f = shown();
        QVERIFY(f.records()->find(QStringLiteral("Surname"), QStringLiteral("smith")));
        struct Case {
            const char* what;
            std::optional<QString> answer;
            const char* title;
        };
        const Case cases[] = {
            {"empty", QString(), "Invalid Number"},
            {"cancelled", std::nullopt, "Invalid Number"},
            {"outside the find, first row", QStringLiteral("17B"), "Duplicate Number"},
            {"21 characters", QString(21, QLatin1Char('1')), "Too Many Characters"},
        };
        for (const Case& c : cases) {
            if (c.answer)
                till.dialogs().input(*c.answer);
            else
                till.dialogs().cancelInput();
            till.dialogs().answer(MsgResult::Ok);
            QTest::mouseClick(f.Command2, Qt::LeftButton);
            QCOMPARE(lastTitle(), QString::fromLatin1(c.title));
            QVERIFY2(f.recordState() == RecordState::Browsing, c.what);
            QVERIFY2(n2() == 0, c.what);
            QVERIFY2(f.Command1->isEnabled() && f.Command7->isEnabled(), c.what);
            QVERIFY2(!f.Command6->isEnabled(), c.what);
        }
        QCOMPARE(count("Table1"), 2);
        // Letter case makes it another number.
        till.dialogs().input(QStringLiteral("17b"));
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(f.recordState(), RecordState::Adding);
        QTest::mouseClick(f.Command6, Qt::LeftButton);
        QCOMPARE(n2(), 0);
    }

    void cancelNoUpdateDiscardsTheNewRowAndDeletesNobody() {
        add(QStringLiteral("1"), QStringLiteral("Zulu"));
        add(QStringLiteral("2"), QStringLiteral("Alpha"));
        Form11& f = shown();
        // Sorted, the last row of the selection is not the last stored one.
        f.Combo2->setCurrentText(QStringLiteral("Surname"));
        f.Combo2_Click();
        f.Check7->setChecked(true);
        typeNewCustomer(f, QStringLiteral("3"), QStringLiteral("Mike"));
        QTest::mouseClick(f.Command6, Qt::LeftButton);
        QCOMPARE(surnames(), (QStringList{QStringLiteral("Zulu"), QStringLiteral("Alpha")}));
        QCOMPARE(f.recordState(), RecordState::Browsing);
        QVERIFY(!f.Check7->isChecked());
        QCOMPARE(n2(), 0);
        QVERIFY(f.Command16->isEnabled());
    }

    void aFailedStoreKeepsWhatWasTypedAndTheLock() {
        add(QStringLiteral("1"), QStringLiteral("Alpha"));
        Form11& f = shown();
        refuseWith("CREATE TRIGGER refuse BEFORE INSERT ON Table1 BEGIN "
                   "SELECT RAISE(ABORT, 'disk full'); END;");
        typeNewCustomer(f, QStringLiteral("2"), QStringLiteral("Jones"));
        till.dialogs().answer(MsgResult::Ok);
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QVERIFY(till.dialogs().texts().back().contains(QStringLiteral("disk full")));
        QCOMPARE(f.recordState(), RecordState::Adding);
        QCOMPARE(f.Text1->text(), QStringLiteral("Jones"));
        QCOMPARE(f.Text6->text(), QStringLiteral("2"));
        QCOMPARE(n2(), 1);
        QVERIFY(f.Command6->isEnabled());

        cust->execScript(QStringLiteral("DROP TRIGGER refuse;"));
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(f.recordState(), RecordState::Browsing);
        QCOMPARE(surnames(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Jones")}));
        QCOMPARE(n2(), 0);

        // An edit that cannot be stored stays Editing and can be abandoned.
        refuseWith("CREATE TRIGGER refuse BEFORE UPDATE ON Table1 BEGIN "
                   "SELECT RAISE(ABORT, 'disk full'); END;");
        QTest::mouseClick(f.Command19, Qt::LeftButton);
        QCOMPARE(f.recordState(), RecordState::Editing);
        f.Text1->setText(QStringLiteral("Changed"));
        till.dialogs().answer(MsgResult::Ok);
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(f.recordState(), RecordState::Editing);
        QCOMPARE(f.Text1->text(), QStringLiteral("Changed"));
        QCOMPARE(n2(), 1);
        QTest::mouseClick(f.Command6, Qt::LeftButton);
        QCOMPARE(f.recordState(), RecordState::Browsing);
        QCOMPARE(n2(), 0);
        QCOMPARE(surnames(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Jones")}));
    }

    void editStoresTheChangeAndTheDiscountBoxIsCheckedOnLeaving() {
        add(QStringLiteral("1"), QStringLiteral("Alpha"));
        add(QStringLiteral("2"), QStringLiteral("Bravo"));
        Form11& f = shown();
        QCOMPARE(f.Text6->text(), QStringLiteral("1"));
        QTest::mouseClick(f.Command19, Qt::LeftButton);
        QCOMPARE(f.recordState(), RecordState::Editing);
        QCOMPARE(n2(), 1);
        QVERIFY(!f.Text6->isEnabled());
        QCOMPARE(f.Text1->palette().color(QPalette::Base), QColor(0, 255, 255));
        // The check runs when the focus leaves the box, and a window that is
        // not yet active under a real X server takes no focus.
        QVERIFY(QTest::qWaitForWindowActive(&f, 30000));
        const std::pair<const char*, const char*> discounts[] = {
            {"12.5", "12.50"}, {"abc", "0.00"}, {"1,000", "0.00"}, {"", "0.00"}, {"7", "7.00"}};
        int beeps = 0;
        for (const auto& [typed, shows] : discounts) {
            f.Text11->setFocus();
            f.Text11->setText(QString::fromLatin1(typed));
            f.Text12->setFocus();
            QCoreApplication::processEvents();
            QCOMPARE(f.Text11->text(), QString::fromLatin1(shows));
            if (QString::fromLatin1(shows) == QStringLiteral("0.00")) ++beeps;
            QCOMPARE(till.seams().beeps(), beeps);
        }
        f.Text13->setText(QStringLiteral("Bravo Ltd"));
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(f.recordState(), RecordState::Browsing);
        QCOMPARE(n2(), 0);
        QCOMPARE(cust->scalar(QStringLiteral("SELECT Company || '|' || NormalDC FROM Table1 "
                                             "WHERE CustNo = '1'"))
                     .toString(),
                 QStringLiteral("Bravo Ltd|7.0"));
        QCOMPARE(f.Text6->text(), QStringLiteral("2")); // the last row of the selection

        // No current customer: Edit beeps and takes no lock.
        f.List1->setCurrentRow(f.config().listFields.indexOf(QStringLiteral("Surname")));
        QVERIFY(!f.records()->hasCurrent());
        const int before = till.seams().beeps();
        QTest::mouseClick(f.Command19, Qt::LeftButton);
        QCOMPARE(till.seams().beeps(), before + 1);
        QCOMPARE(f.recordState(), RecordState::Browsing);
        QCOMPARE(n2(), 0);
    }

    void deleteAsksFirstAndSaysWhenItFails() {
        add(QStringLiteral("1"), QStringLiteral("Alpha"));
        add(QStringLiteral("2"), QStringLiteral("Bravo"));
        Form11& f = shown();
        f.NavLast->click();
        till.dialogs().answer(MsgResult::No);
        QTest::mouseClick(f.Command5, Qt::LeftButton);
        QCOMPARE(count("Table1"), 2);

        refuseWith("CREATE TRIGGER refuse BEFORE DELETE ON Table1 BEGIN "
                   "SELECT RAISE(ABORT, 'disk full'); END;");
        till.dialogs().answer(MsgResult::Yes).answer(MsgResult::Ok);
        QTest::mouseClick(f.Command5, Qt::LeftButton);
        QVERIFY(till.dialogs().texts().back().contains(QStringLiteral("could not be deleted")));
        QCOMPARE(count("Table1"), 2);
        QCOMPARE(n2(), 0);

        cust->execScript(QStringLiteral("DROP TRIGGER refuse;"));
        till.dialogs().answer(MsgResult::Yes);
        QTest::mouseClick(f.Command5, Qt::LeftButton);
        QCOMPARE(surnames(), QStringList{QStringLiteral("Alpha")});
        QCOMPARE(f.Text6->text(), QStringLiteral("1"));
        QCOMPARE(n2(), 0);
    }

    void trashRemovesTheShownNumberOrTheSelectionAndSaysWhenItFails() {
        settings::settings().setText(QStringLiteral("AdminPW"),
                                     *platform::hashPassword(QStringLiteral("Secret")));
        add(QStringLiteral("17B"), QStringLiteral("Smith"));
        add(QStringLiteral("17B"), QStringLiteral("SMITH"));
        add(QStringLiteral("17b"), QStringLiteral("smith"));
        add(QStringLiteral("20"), QStringLiteral("Jones"));
        Form11& f = shown();
        QVERIFY(f.records()->find(QStringLiteral("Surname"), QStringLiteral("Smith")));
        f.showCurrent();
        QVERIFY(f.Check4->isChecked()); // only this customer, until cleared
        // The notice, the password, Yes, and the box that ends it.
        auto trashWithPassword = [this](Form11& reg) {
            till.dialogs()
                .answer(MsgResult::Ok)
                .input(QStringLiteral("Secret"))
                .answer(MsgResult::Yes)
                .answer(MsgResult::Ok);
            reg.Image4_Click();
        };

        // Wrong password: nothing goes.
        till.dialogs().answer(MsgResult::Ok).input(QStringLiteral("secret")).answer(MsgResult::Ok);
        f.Image4_Click();
        QCOMPARE(lastTitle(), QStringLiteral("Password Incorrect"));
        QCOMPARE(count("Table1"), 4);

        trashWithPassword(f);
        QCOMPARE(lastTitle(), QStringLiteral("Database Cleared"));
        QCOMPARE(surnames(), (QStringList{QStringLiteral("smith"), QStringLiteral("Jones")}));
        QCOMPARE(n2(), 0);

        refuseWith("CREATE TRIGGER refuse BEFORE DELETE ON Table1 BEGIN "
                   "SELECT RAISE(ABORT, 'disk full'); END;");
        f.Check4->setChecked(false);
        trashWithPassword(f);
        QVERIFY(lastTitle() != QStringLiteral("Database Cleared"));
        QVERIFY(till.dialogs().texts().back().contains(QStringLiteral("none were removed")));
        QCOMPARE(count("Table1"), 2);
        QCOMPARE(n2(), 0);
    }

    void typeAheadFindsAndSortByPicksTheOrder() {
        add(QStringLiteral("9"), QStringLiteral("Brown"));
        add(QStringLiteral("10"), QStringLiteral("SMITH"));
        add(QStringLiteral("11"), QStringLiteral("Smithers"));
        add(QStringLiteral("12"), QStringLiteral("smith"));
        Form11& f = shown();
        f.List1->setCurrentRow(f.config().listFields.indexOf(QStringLiteral("Surname")));
        QCOMPARE(f.List2->count(), 4);
        QTRY_VERIFY_WITH_TIMEOUT(f.Text14->hasFocus(), 30000);
        QVERIFY(f.Text6->text().isEmpty()); // the walk left no customer shown
        QTest::keyClicks(f.Text14, QStringLiteral("sm"));
        QCOMPARE(f.List2->currentText(), QStringLiteral("SMITH"));
        QCOMPARE(f.records()->rows().recordCount(), 2);
        QCOMPARE(f.Text1->text(), QStringLiteral("SMITH"));
        QTest::keyClicks(f.Text14, QStringLiteral("x"));
        QVERIFY(!f.List2->hasSelection());
        QCOMPARE(f.records()->rows().recordCount(), 2); // no match, no find

        f.Combo2->setCurrentIndex(f.Combo2->findText(QStringLiteral("CustNo")));
        f.Combo2_Click();
        QCOMPARE(f.Text6->text(), QStringLiteral("10")); // "10" before "9"
        QCOMPARE(f.records()->rows().recordCount(), 4);
    }

    void theBalanceBoxShowsItsSignInColour() {
        add(QStringLiteral("1"), QStringLiteral("Owes"), -12.5);
        add(QStringLiteral("2"), QStringLiteral("Square"), 0);
        add(QStringLiteral("3"), QStringLiteral("Credit"), 3);
        Form11& f = shown();
        const std::pair<const char*, QColor> cases[] = {
            {"-12.50", QColor(255, 0, 0)}, {"0.00", QColor(0, 0, 0)}, {"3.00", QColor(0, 0, 255)}};
        for (const auto& [text, colour] : cases) {
            QCOMPARE(f.Text30->text(), QString::fromLatin1(text));
            QCOMPARE(f.Text30->palette().color(QPalette::Text), colour);
            f.NavNext->click();
        }
    }

    void okChoosesTheShownCustomerAndBothGiveThePriceComputerBack() {
        add(QStringLiteral("1005"), QStringLiteral("Smith"), -10, QStringLiteral("Special"));
        auto& pc = Forms::get<sales::Form55>();
        pc.setEnabled(false);
        Form11& f = registers::openCustomerRegister(registers::RegisterOpener::PriceComputer);
        QCoreApplication::processEvents();
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        const auto& sale = core::state().sale;
        QVERIFY(sale.CustomerSelected);
        QCOMPARE(sale.Customer.CustNo, QStringLiteral("1005"));
        QCOMPARE(sale.Customer.Key, f.records()->rows().key());
        QCOMPARE(sale.Customer.Surname, QStringLiteral("Smith"));
        QCOMPARE(sale.Customer.Company, QStringLiteral("Acme"));
        QCOMPARE(sale.Customer.Balance, -10.0);
        QCOMPARE(sale.CustomerPrefix, QStringLiteral("Cust 1005 Smith Acme: "));
        QVERIFY(sale.PrintCustomerDetails);
        QCOMPARE(core::state().CurrentPriceGroup, QStringLiteral("Special"));
        QCOMPARE(Forms::get<startup::Form14>().Combo1->currentText(), QStringLiteral("Special"));
        QVERIFY(pc.isEnabled());
        QVERIFY(!f.designVisible());
        QVERIFY(Forms::exists<Form11>()); // hidden, not unloaded

        pc.setEnabled(false);
        registers::openCustomerRegister(registers::RegisterOpener::PriceComputer);
        QCoreApplication::processEvents();
        QTest::keyClick(f.Command1, Qt::Key_Escape);
        QVERIFY(!sale.CustomerSelected);
        QVERIFY(sale.CustomerSelectCancelled);
        QVERIFY(pc.isEnabled());
        QVERIFY(!f.designVisible());

        // Nobody shown: OK beeps and chooses nobody.
        Forms::show(f);
        QCoreApplication::processEvents();
        f.List1->setCurrentRow(0);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(till.seams().beeps(), 1);
        QVERIFY(!sale.CustomerSelected);
        QVERIFY(f.designVisible());
    }

    void theChargeSummaryShowsTheChoiceWhenItComesBack() {
        add(QStringLiteral("1005"), QStringLiteral("Smith"));
        // The Done hand-over of a sale of 20.00.
        core::AppState& s = core::state();
        s.sale.CurrentRefNumber = 1001;
        s.sale.SaleTypeCode = 1;
        s.totals.SaleGrossInclTax = QStringLiteral("20.00");
        s.totals.SaleGrossExclTax = QStringLiteral("18.00");
        auto& cs = Forms::get<checkout::Form17>();
        cs.GrossInclTaxIn()->setText(QStringLiteral("20.00"));
        cs.GrossExclTaxIn()->setText(QStringLiteral("18.00"));
        Forms::show(cs);
        QCoreApplication::processEvents();
        QTest::mouseClick(cs.Command12, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!cs.isEnabled());
        Form11& f = Forms::get<Form11>();
        QVERIFY(f.designVisible());
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QVERIFY(cs.isEnabled());
        QVERIFY(cs.Check2->isChecked());
        QCOMPARE(cs.Text41->text(), QStringLiteral("Cust 1005 Smith Acme: "));
        QVERIFY(cs.Text27->toPlainText().startsWith(QStringLiteral("Cust 1005 Smith Acme: ")));

        QTest::mouseClick(cs.Command12, Qt::LeftButton);
        QCoreApplication::processEvents();
        QTest::mouseClick(f.Command7, Qt::LeftButton);
        QVERIFY(cs.isEnabled());
        QVERIFY(!cs.Check2->isChecked());
        QVERIFY(cs.Text41->text().isEmpty());
        QVERIFY(!cs.Text27->toPlainText().contains(QStringLiteral("Smith")));
    }

    void aJobCostingLogInGetsTheSalesScreenBackAndItsPasswordEmptied() {
        add(QStringLiteral("1005"), QStringLiteral("Smith"));
        auto& login = Forms::get<startup::Form7>();
        login.JobCostingOption()->setChecked(true);
        login.PasswordEntry()->setText(QStringLiteral("typed"));
        auto& screen = Forms::get<sales::Form1>();
        screen.setEnabled(false);
        Form11& f = registers::openCustomerRegister(registers::RegisterOpener::JobCostingLogIn);
        QCoreApplication::processEvents();
        QTest::mouseClick(f.Command7, Qt::LeftButton);
        QVERIFY(screen.isEnabled());
        QVERIFY(login.PasswordEntry()->text().isEmpty());
        QVERIFY(!core::state().session.JobCostingMode);
        QVERIFY(core::state().sale.CustomerSelectCancelled);
    }

    void cancelFromTheChargeSummarysSwitchLoadsTheRegisterHidden() {
        core::state().sale.CustomerSelected = true;
        core::state().sale.CustomerPrefix = QStringLiteral("Cust 1 A : ");
        Forms::get<Form11>().precommand7click();
        QVERIFY(!core::state().sale.CustomerSelected);
        QVERIFY(core::state().sale.CustomerPrefix.isEmpty());
        QVERIFY(!Forms::get<Form11>().designVisible());
    }

    void receiptingPostsUnderTheLockAndRefusesWhatItCannotRead() {
        add(QStringLiteral("1005"), QStringLiteral("Smith"), -120);
        Form11& f = shown();
        QTest::mouseClick(f.Command16, Qt::LeftButton);
        QVERIFY(f.Frame6->isVisible());
        QVERIFY(!f.Command1->isEnabled() && !f.Command2->isEnabled());
        QCOMPARE(f.Text28->text(), QStringLiteral("-120.00"));
        QCOMPARE(f.Label24->text(), QStringLiteral("Debt"));

        QTest::keyClicks(f.Text27, QStringLiteral("12abc"));
        QCOMPARE(f.Text29->text(), QStringLiteral("-108.00")); // live and lenient
        QTest::mouseClick(f.Command18, Qt::LeftButton);
        QCOMPARE(till.seams().beeps(), 1);
        QCOMPARE(count("InvoiceRecord"), 0);

        f.Text27->setText(QStringLiteral("50"));
        QCOMPARE(f.Text29->text(), QStringLiteral("-70.00"));
        f.Text25->setText(QStringLiteral("the fifth"));
        till.dialogs().answer(MsgResult::Ok);
        QTest::mouseClick(f.Command18, Qt::LeftButton);
        QCOMPARE(lastTitle(), QStringLiteral("Invalid Date"));
        QCOMPARE(count("InvoiceRecord"), 0);

        f.Text25->setText(QStringLiteral("2024-03-05 14:30"));
        f.Text26->setPlainText(QStringLiteral("Cheque 123"));
        f.Check5->setChecked(true);
        QTest::mouseClick(f.Command18, Qt::LeftButton);
        const auto e = cust->query(QStringLiteral("SELECT \"Date\", Invoice, Received, Balance, "
                                                  "Details, Layby FROM InvoiceRecord"));
        QCOMPARE(e.size(), size_t(1));
        QCOMPARE(e[0][0].toString(), QStringLiteral("2024-03-05T14:30:00"));
        QCOMPARE(e[0][1].toDouble(), 0.0);
        QCOMPARE(e[0][2].toDouble(), 50.0);
        QCOMPARE(e[0][3].toDouble(), -70.0);
        QCOMPARE(e[0][4].toString(), QStringLiteral("Cheque 123"));
        QCOMPARE(e[0][5].toInt(), 1);
        QCOMPARE(storedBalance(QStringLiteral("1005")), -70.0);
        QCOMPARE(n2(), 0);
        // Apply clears the boxes for the next entry.
        QVERIFY(f.Text27->text().isEmpty() && f.Text26->toPlainText().isEmpty());
        QCOMPARE(f.Text29->text(), QStringLiteral("0.00"));
        QCOMPARE(f.Text28->text(), QStringLiteral("-70.00"));

        // Both empty: nothing posted; OK leaves the frame showing the balance.
        QTest::mouseClick(f.Command11, Qt::LeftButton);
        QCOMPARE(count("InvoiceRecord"), 1);
        QVERIFY(!f.Frame6->isVisible());
        QVERIFY(f.Command1->isEnabled() && f.Command2->isEnabled());
        QCOMPARE(f.Text30->text(), QStringLiteral("-70.00"));

        // No current customer: Receipting beeps.
        f.List1->setCurrentRow(0);
        QTest::mouseClick(f.Command16, Qt::LeftButton);
        QCOMPARE(till.seams().beeps(), 2);
        QVERIFY(!f.Frame6->isVisible());
    }

    // Typed into the Details and posted by the access keys: a card number
    // reaches the file with its last four digits only, in whatever form it
    // is typed (the "-" key of a Japanese input method gives "ー"), and
    // the shop's own numbers reach it whole.
    void aCardNumberTypedIntoTheDetailsIsStoredWithItsLastFourDigitsOnly() {
        add(QStringLiteral("1005"), QStringLiteral("Smith"));
        Form11& f = shown();
        const struct {
            QString typed;
            QString stored;
        } cases[] = {
            {QStringLiteral("Visa 4111 - 1111 - 1111 - 1111"),
             QStringLiteral("Visa **** - **** - **** - 1111")},
            {QString::fromUtf8("Visa 4242\u30FC4242\u30FC4242\u30FC4242"),
             QString::fromUtf8("Visa ****\u30FC****\u30FC****\u30FC4242")},
            {QStringLiteral("Paid inv 1021, 1022, 1023 ph +61 (0)2 9876 5432"),
             QStringLiteral("Paid inv 1021, 1022, 1023 ph +61 (0)2 9876 5432")},
            {QStringLiteral("Chq 000123 062-000 12345678 EAN 9300633606093"),
             QStringLiteral("Chq 000123 062-000 12345678 EAN 9300633606093")},
            // Each passes the card check by chance.
            {QStringLiteral("Tel +49 171 2345 0018 IBAN DE12 5001 0517 0648 4898 90"),
             QStringLiteral("Tel +49 171 2345 0018 IBAN DE12 5001 0517 0648 4898 90")},
        };
        QTest::keyClick(&f, Qt::Key_R, Qt::AltModifier);
        QVERIFY(f.Frame6->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.Text25);
        QTest::keyClick(f.Text25, Qt::Key_Tab);
        for (const auto& c : cases) {
            // Apply leaves the frame open for the next entry.
            if (QApplication::focusWidget() != f.Text26)
                QTest::mouseClick(f.Text26->viewport(), Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), f.Text26);
            typeInto(f.Text26, c.typed);
            QCOMPARE(f.Text26->toPlainText(), c.typed);
            QTest::keyClick(f.Text26, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), f.Text27);
            QTest::keyClicks(f.Text27, QStringLiteral("20"));
            QTest::keyClick(&f, Qt::Key_Y, Qt::AltModifier);
            const auto e = cust->query(QStringLiteral(
                "SELECT Details, Received FROM InvoiceRecord ORDER BY ID DESC LIMIT 1"));
            QCOMPARE(e.size(), size_t(1));
            QCOMPARE(e[0][0].toString(), c.stored);
            QCOMPARE(e[0][1].toDouble(), 20.0);
        }
        QCOMPARE(count("InvoiceRecord"), 5);
    }

    void trashOfEntriesZeroesTheBalancesWhoseEntriesWentWhateverTheFind() {
        settings::settings().setText(QStringLiteral("AdminPW"),
                                     *platform::hashPassword(QStringLiteral("Secret")));
        add(QStringLiteral("1"), QStringLiteral("Alpha"));
        add(QStringLiteral("2"), QStringLiteral("Bravo"));
        Form11& f = shown();
        for (const char* no : {"1", "2"}) {
            f.records()->find(QStringLiteral("CustNo"), QString::fromLatin1(no));
            f.showCurrent();
            QTest::mouseClick(f.Command16, Qt::LeftButton);
            f.Text27->setText(QStringLiteral("30"));
            QTest::mouseClick(f.Command11, Qt::LeftButton);
        }
        QCOMPARE(count("InvoiceRecord"), 2);
        // A find shows Bravo alone.
        QTest::mouseClick(f.Command16, Qt::LeftButton);
        QVERIFY(f.Check3->isChecked());
        till.dialogs().input(QStringLiteral("Secret")).answer(MsgResult::Yes).answer(MsgResult::Ok);
        f.Image3_Click();
        QCOMPARE(lastTitle(), QStringLiteral("Database Cleared"));
        QCOMPARE(count("InvoiceRecord"), 1);
        QCOMPARE(storedBalance(QStringLiteral("2")), 0.0);
        QCOMPARE(storedBalance(QStringLiteral("1")), 30.0);
        QCOMPARE(n2(), 0);

        f.Check3->setChecked(false);
        till.dialogs().input(QStringLiteral("Secret")).answer(MsgResult::Yes).answer(MsgResult::Ok);
        f.Image3_Click();
        QCOMPARE(count("InvoiceRecord"), 0);
        QCOMPARE(storedBalance(QStringLiteral("1")), 0.0); // outside the find, zeroed as well
        QCOMPARE(f.Text28->text(), QStringLiteral("0.00"));

        // No: everything stays.
        till.dialogs().input(QStringLiteral("Secret")).answer(MsgResult::No).answer(MsgResult::Ok);
        f.Image3_Click();
        QCOMPARE(lastTitle(), QStringLiteral("Request Cancelled"));
        QTest::mouseClick(f.Command12, Qt::LeftButton);
    }

    // The register reads its customers as it comes to them: one that cannot
    // be read when the register goes to it (another till holds the file) is
    // told and not shown, and the next move reads it once the file is free.
    void aCustomerThatCannotBeReadNowIsToldAndReadAtTheNextMove() {
        const int customers = platform::Recordset::kRowsPerRead + 10;
        {
            platform::Transaction tx(*cust);
            for (int i = 0; i < customers; ++i)
                add(QString::number(1000 + i), QStringLiteral("Smith"));
            tx.commit();
        }
        Form11& f = shown();
        QCOMPARE(f.Text6->text(), QStringLiteral("1000"));
        const int wait = platform::Database::setDefaultBusyTimeout(0);
        platform::Database::setDefaultBusyTimeout(wait);
        f.records()->database().setBusyTimeout(0);
        auto other = platform::Database::openPrivate(till.folder().file("Customer.mdb"));
        other->exec(QStringLiteral("BEGIN EXCLUSIVE"));
        till.dialogs().answer(MsgResult::Ok);
        QTest::mouseClick(f.NavLast, Qt::LeftButton);
        other->exec(QStringLiteral("COMMIT"));
        f.records()->database().setBusyTimeout(wait);
        QVERIFY(till.dialogs().texts().back().startsWith(
            QStringLiteral("The record could not be read.")));
        QCOMPARE(f.Text6->text(), QString());
        QVERIFY(!f.records()->hasCurrent());
        QTest::mouseClick(f.NavLast, Qt::LeftButton);
        QCOMPARE(f.Text6->text(), QString::number(1000 + customers - 1));
        QCOMPARE(f.Text1->text(), QStringLiteral("Smith"));

        // A customer deleted at another till before the register came to it
        // is no customer: nothing shown, nobody to choose.
        other->exec(QStringLiteral("DELETE FROM Table1 WHERE CustNo = ?"),
                    {QString::number(1000 + customers - 2)});
        QTest::mouseClick(f.NavPrevious, Qt::LeftButton);
        QCOMPARE(f.Text6->text(), QString());
        QVERIFY(!f.records()->hasCurrent());
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(till.seams().beeps(), 1);
        QTest::mouseClick(f.NavPrevious, Qt::LeftButton);
        QCOMPARE(f.Text6->text(), QString::number(1000 + customers - 3));
    }

    void activationShowsABalancePostedMeanwhile() {
        const qint64 key = add(QStringLiteral("1005"), QStringLiteral("Smith"), -10);
        Form11& f = shown();
        Forms::hide(f);
        cust->exec(QStringLiteral("UPDATE Table1 SET Balance = -45 WHERE ID = ?"), {key});
        shown();
        QCOMPARE(f.Text30->text(), QStringLiteral("-45.00"));
    }

    void theLockGoesBackWhenTheWindowGoesMidAdd() {
        Form11& f = shown();
        till.dialogs().input(QStringLiteral("1"));
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(n2(), 1);
        Forms::unload(f);
        test::flushDeferredDeletes();
        QCOMPARE(n2(), 0);
        QCOMPARE(count("Table1"), 0);
    }

    void anotherTillsLockMakesAddWaitAndGiveUp() {
        data::LockedGlobalEdit(*data::openLocalFile(QStringLiteral("Prefs.mdb")),
                               [](const data::GlobalLocks&) {
                                   return data::GlobalChange{{QStringLiteral("N2"), 1}};
                               });
        Form11& f = shown();
        till.dialogs().answer(MsgResult::Ok);
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(lastTitle(), QStringLiteral("Customer Records in Use"));
        QVERIFY(till.seams().sleeps() > 0);
        QCOMPARE(till.seams().sleptMs() / till.seams().sleeps(), data::kCustomerLockPollMs);
        QCOMPARE(f.recordState(), RecordState::Browsing);
        QCOMPARE(n2(), 1); // the other till's, left alone
    }

    void theControlMenuCannotCloseIt() {
        Form11& f = shown();
        QCloseEvent box;
        QSpontaneKeyEvent::setSpontaneous(&box);
        qApp->notify(&f, &box);
        QCOMPARE(till.seams().beeps(), 1);
        QVERIFY(Forms::exists<Form11>());
        QVERIFY(f.designVisible());
    }
};

BV_GUI_TEST_MAIN(CustomerRegisterTest)
#include "customer_register_guitest.moc"
