// The charge summary and the windows it opens, driven as an operator does:
// the boxes' chain through real typing, the type choice, the keys, the
// discount calculator and the titles window.
#include "checkout/charge_summary_ui.h"
#include "checkout/details_captions.h"
#include "checkout/discount_ui.h"
#include "checkout/titles_ui.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "platform/seams.h"
#include "registers/customer_register_ui.h"
#include "sales/barcode_reader_ui.h"
#include "sales/running_totals_ui.h"
#include "sales/sales_schedule_ui.h"
#include "sales/sales_screen_ui.h"
#include "settings/settings_store.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "window_input.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace bv;
using checkout::Form17;
using checkout::Form21;
using checkout::Form58;
using platform::MsgResult;
using ui::Forms;

class ChargeSummaryTest : public QObject {
    Q_OBJECT
    test::WindowTill till;

    // The Done hand-over of a sale with these two gross totals.
    Form17& handOver(const QString& incl, const QString& excl) {
        // Sets the sale's reference, type and gross totals in the shared state before any window
        // is shown, so the title and totals the charge summary builds on showing come from these
        // values.
        core::AppState& s = core::state();
        s.sale.CurrentRefNumber = 1001;
        s.sale.SaleTypeCode = 1;
        s.totals.SaleGrossInclTax = incl;
        s.totals.SaleGrossExclTax = excl;
        // Cleared before every show, so a second handOver in the same test, as in the Back test,
        // finds its payments started afresh rather than carried over.
        core::flags().ChargeSummaryReady = false;
        // The same two totals go into the form's own gross boxes as well as the state, so the
        // boxes and the state agree from the start.
        Form17& cs = Forms::get<Form17>();
        cs.GrossInclTaxIn()->setText(incl);
        cs.GrossExclTaxIn()->setText(excl);
        // As the hand-over does: the sale's schedule first, then the charge
        // summary over it.
        Forms::show<sales::Form56>();
        Forms::show(cs);
        // Lets the work queued by the two shows run before a test reads any box or the focus.
        QCoreApplication::processEvents();
        return cs;
    }

private slots:
    // Each test gets a freshly started till and fails with its error text if the start fails;
    // items are priced including tax in every test.
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        settings::settings().setFlag(QStringLiteral("ItemsInclTax"), true);
    }
    // Every test must leave the till so that finish() returns 0.
    void cleanup() { QCOMPARE(till.finish(), 0); }

    void cashSaleRoundsAndShowsTheChange() {
        // With RoundDoll at 0.05, the 12.33 total is expected to show as 12.35 once cash is
        // tendered.
        settings::settings().set(QStringLiteral("RoundDoll"), QStringLiteral("0.05"));
        core::state().settings.RoundingMode = 3;
        Form17& cs = handOver(QStringLiteral("12.33"), QStringLiteral("10.72"));
        QCOMPARE(cs.windowTitle(), QStringLiteral("Charge Summary - Serial No: 1001"));
        QCOMPARE(cs.Text13->text(), QStringLiteral("12.33"));
        QCOMPARE(cs.ChargeTotal()->text(), QStringLiteral("12.33"));
        // The focus reaches the cash box only after queued events run, so the test polls for it
        // for up to 30 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), cs.CashTendered(), 30000);
        QCOMPARE(core::flags().CalculatorTarget, 22); // what the calculator's Apply writes
        test::typeInto(cs.CashTendered(), QStringLiteral("20"));
        // Worked through: 12.33 rounds up to 12.35, and 20 − 12.35 gives the 7.65 change below.
        QCOMPARE(cs.ChargeTotal()->text(), QStringLiteral("12.35"));
        QCOMPARE(cs.ChangeAmount()->text(), QStringLiteral("7.65"));
        QCOMPARE(cs.ChangeLabel->text(), QStringLiteral("Change"));
        QCOMPARE(cs.Text40->text(), QStringLiteral("Cash: $ 20.00, "));
        test::leaveBox(cs.CashTendered());
        // Leaving the box rewrites what was typed with two decimals, so 20 becomes 20.00.
        QCOMPARE(cs.CashTendered()->text(), QStringLiteral("20.00"));

        // Less than the total: the change reads as owing.
        test::typeInto(cs.CashTendered(), QStringLiteral("10"));
        // 10 − 12.35 = −2.35; a negative change swaps the label from Change to owing.
        QCOMPARE(cs.ChangeAmount()->text(), QStringLiteral("-2.35"));
        QCOMPARE(cs.ChangeLabel->text(), QStringLiteral("owing"));

        // Letters in a money box: a beep, 0.00 and the focus back.
        test::typeInto(cs.CashTendered(), QStringLiteral("ab"));
        test::leaveBox(cs.CashTendered());
        QCOMPARE(cs.CashTendered()->text(), QStringLiteral("0.00"));
        // The count is taken since the till started, so this beep is the only one in the test.
        QCOMPARE(till.seams().beeps(), 1);
        QCOMPARE(cs.Text7->text(), QStringLiteral("0.00"));
    }

    void chargeSaleOpensTheRegisterAndReceivesTheWholeCharge() {
        Form17& cs = handOver(QStringLiteral("100.00"), QStringLiteral("90.00"));
        cs.Combo1->setFocus();
        // One step down the type list moves from the cash type to Charge (Invoice), and
        // SaleTypeCode goes from 1 to 2.
        QTest::keyClick(cs.Combo1, Qt::Key_Down);
        QCOMPARE(cs.Combo1->currentText(), QStringLiteral("Charge (Invoice)"));
        QCOMPARE(core::state().sale.SaleTypeCode, 2);
        QVERIFY(Forms::get<registers::Form11>().designVisible());
        // The charge summary stays disabled while the register window is up.
        QVERIFY(!cs.isEnabled());
        QCOMPARE(cs.AmountReceived()->text(), QStringLiteral("100.00"));
        QVERIFY(!cs.CashTendered()->isEnabled());
        QCOMPARE(cs.Label10->text(), QStringLiteral("Total"));
        QVERIFY(!cs.Text29->isVisibleTo(&cs));
        QCOMPARE(cs.DetailsLabel->text(), QStringLiteral("Charge details:"));
        // The title and footers of an invoice, in the titles window.
        QCOMPARE(Forms::get<Form21>().Text8->text(), QStringLiteral("INVOICE"));

        // The register returns: the charge summary is usable again, and a
        // fee keeps the whole charge received.
        Forms::hide(Forms::get<registers::Form11>());
        // The test enables the summary itself, as the register's return does.
        cs.setEnabled(true);
        // Typed once the charge summary is the window in use again.
        QCoreApplication::processEvents();
        test::typeInto(cs.FeesAmount(), QStringLiteral("5"));
        test::leaveBox(cs.FeesAmount());
        QCOMPARE(cs.ChargeTotal()->text(), QStringLiteral("105.00"));
        // Worked through: 100.00 plus a fee of 5 gives 105.00, and on a charge sale the amount
        // received follows the whole total.
        QCOMPARE(cs.AmountReceived()->text(), QStringLiteral("105.00"));
        QCOMPARE(cs.ChangeLabel->text(), QStringLiteral("Change"));
    }

    // Each caption of the details label shows whole: the details box begins
    // after the longest, as drawn in the label's own font.
    void everyDetailsCaptionShowsWhole() {
        Form17& cs = handOver(QStringLiteral("100.00"), QStringLiteral("90.00"));
        const QFontMetrics metrics(cs.DetailsLabel->font());
        const QRect label = cs.DetailsLabel->geometry();
        for (const QString& caption : checkout::detailsCaptions()) {
            // Each caption's right edge is the label's left edge plus the caption's drawn width in
            // the label's font.
            const int right = label.left() + metrics.horizontalAdvance(caption);
            // QRect::right() is left + width − 1, so right() + 1 is the label's true right edge.
            QVERIFY2(right <= label.right() + 1, qPrintable(caption));
            QVERIFY2(right < cs.Text1->geometry().left(), qPrintable(caption));
        }
        // The box still ends where the column does.
        QVERIFY(qAbs(cs.Text1->geometry().right() - cs.Text27->geometry().right()) <= 1);
    }

    // A card amount over the floor limit: the warning flashes three times,
    // each time whole and over none of the controls that stay shown (the
    // heading of the payments among them), and the question follows.
    void theFloorLimitWarningFlashesInARoomOfItsOwn() {
        // A floor limit of 50 puts the card amount of 100 typed below over it.
        settings::settings().setText(QStringLiteral("FloorLimit"), QStringLiteral("50"));
        Form17& cs = handOver(QStringLiteral("100.00"), QStringLiteral("90.00"));
        test::typeInto(cs.Text24, QStringLiteral("100"));
        int flashes = 0;
        QStringList under;
        // While Command3 runs, each sleep call is replaced by this hook, and a flash counts as one
        // call made while the warning label is visible. setSleep hands back the previous function,
        // which is put back right after the click.
        const platform::SleepFn quiet = platform::setSleep([&](int) {
            QLabel* warning = cs.Label18;
            if (!warning->isVisible()) return;
            ++flashes;
            // Text wider than the label is recorded as a cut flash.
            if (warning->fontMetrics().horizontalAdvance(warning->text()) > warning->width())
                under << QStringLiteral("(cut)");
            // Only the form's direct children are checked, and only those shown and overlapping
            // the warning.
            for (QWidget* w : cs.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w != warning && w->isVisible() && w->geometry().intersects(warning->geometry()))
                    under << w->objectName();
        });
        // The Continue? question that follows the flashes is answered No.
        till.dialogs().answer(MsgResult::No);
        QTest::mouseClick(cs.Command3, Qt::LeftButton);
        platform::setSleep(quiet);
        // Exactly three sleeps see the warning shown.
        QCOMPARE(flashes, 3);
        QVERIFY2(under.isEmpty(), qPrintable(under.join(QLatin1Char(' '))));
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Continue?"));
        QVERIFY(!cs.Label18->isVisible());
        QVERIFY(cs.Text27->isVisible());
    }

    void detailsPastTheLimitAreRefusedOnLeaving() {
        Form17& cs = handOver(QStringLiteral("30.00"), QStringLiteral("27.00"));
        test::typeInto(cs.Text29, QStringLiteral("Visa 4111 1111 1111 1111"));
        test::typeInto(cs.Text24, QStringLiteral("30"));
        // The details box is built from the card detail and the card amount, as name, then ": $ ",
        // then the amount with two decimals, then ",  ".
        QCOMPARE(cs.Text27->toPlainText(), QStringLiteral("Visa 4111 1111 1111 1111: $ 30.00,  "));
        // The answer is queued for the warning that leaving the over-long box raises.
        till.dialogs().answer(MsgResult::Ok);
        // The text is set at once rather than typed, so the check runs only when the box is left.
        cs.SaleDetailsEntry()->setText(QString(240, u'x'));
        test::leaveBox(cs.SaleDetailsEntry());
        // Exactly one dialog comes up, and no other message joins it.
        QCOMPARE(till.dialogs().shown().size(), size_t(1));
        QCOMPARE(till.dialogs().shown()[0].msg.title, QStringLiteral("Too Many Characters"));
        QCOMPARE(cs.SaleDetailsEntry()->text(), QString());
        // The refused text is cleared from both the box and the sale's state.
        QCOMPARE(core::state().sale.SaleDetailsText, QString());
    }

    void eftposAmountTurnsOkIntoNextAndCardNamesFillTheDetail() {
        Form17& cs = handOver(QStringLiteral("30.00"), QStringLiteral("27.00"));
        test::typeInto(cs.Text25, QStringLiteral("25"));
        // Any nonzero EFTPOS amount relabels OK as Next, and going back to 0 restores OK.
        QCOMPARE(cs.Command3->text(), QStringLiteral("&Next"));
        test::typeInto(cs.Text25, QStringLiteral("0"));
        QCOMPARE(cs.Command3->text(), QStringLiteral("&OK"));

        QTest::mouseClick(cs.Command11, Qt::LeftButton);
        QVERIFY(cs.List1->isVisibleTo(&cs));
        cs.List1->setCurrentRow(5);
        // The list's click handler is called directly after the row is set, as a click would do.
        cs.List1_Click();
        QVERIFY(!cs.List1->isVisibleTo(&cs));
        // The chosen card name is written with a trailing space, so digits typed next follow it
        // directly.
        QCOMPARE(cs.Text29->text(), QStringLiteral("Visa "));
        QTest::keyClicks(cs.Text29, QStringLiteral("1234"));
        QCOMPARE(cs.Text29->text(), QStringLiteral("Visa 1234"));
    }

    void printToggleChangesTheSettingForTheRun() {
        Form17& cs = handOver(QStringLiteral("30.00"), QStringLiteral("27.00"));
        // In a fresh hand-over printing starts off, and the print-only button and check box are
        // disabled.
        QCOMPARE(cs.PrintToggle()->text(), QStringLiteral("Turn &Print ON"));
        QCOMPARE(cs.Label25->text(), QStringLiteral("Printing is OFF"));
        QVERIFY(!cs.Command5->isEnabled());
        QVERIFY(!cs.Check2->isEnabled());
        // The toggle is enabled by the test before it is clicked.
        cs.PrintToggle()->setEnabled(true);
        QTest::mouseClick(cs.PrintToggle(), Qt::LeftButton);
        QCOMPARE(cs.PrintToggle()->text(), QStringLiteral("Turn &Print OFF"));
        QCOMPARE(cs.Label25->text(), QStringLiteral("Printing is ON"));
        // The click also writes the DefPrint setting, not only the labels.
        QVERIFY(settings::settings().flag(QStringLiteral("DefPrint")));
        QVERIFY(cs.Command5->isEnabled());
        QVERIFY(cs.Check2->isEnabled());
    }

    // F9 is the Discount button's key: it checks the box being left as a
    // click on the button does, and a box holding letters keeps the focus
    // with its fallback, the command not run over it.
    void f9ChecksTheBoxBeingLeftFirst() {
        Form17& cs = handOver(QStringLiteral("200.00"), QStringLiteral("180.00"));
        test::typeInto(cs.CashTendered(), QStringLiteral("abc"));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), cs.CashTendered(), 20000);
        // The beeps are counted from here, so earlier beeps do not affect the counts below.
        const int beeps = till.seams().beeps();
        QTest::keyClick(cs.CashTendered(), Qt::Key_F9);
        QCOMPARE(till.seams().beeps() - beeps, 1);
        // F9 over a box holding letters beeps once and sets the box to 0.00, leaving the focus
        // there.
        QCOMPARE(cs.CashTendered()->text(), QStringLiteral("0.00"));
        QCOMPARE(QApplication::focusWidget(), cs.CashTendered());
        // The calculator may never have been created, so either it does not exist or it is hidden.
        QVERIFY(!Forms::exists<Form58>() || !Forms::get<Form58>().designVisible());
        QVERIFY(cs.isEnabled());
        // A number: checked, then the command runs on it.
        test::typeInto(cs.CashTendered(), QStringLiteral("250"));
        QTest::keyClick(cs.CashTendered(), Qt::Key_F9);
        QVERIFY(Forms::get<Form58>().designVisible());
        QVERIFY(!cs.isEnabled());
        // A valid number raises no further beep: the count is still the one from the letters.
        QCOMPARE(till.seams().beeps() - beeps, 1);
    }

    void discountCalculatorThroughF9() {
        Form17& cs = handOver(QStringLiteral("200.00"), QStringLiteral("180.00"));
        test::typeInto(cs.CashTendered(), QStringLiteral("250"));
        // F9 is sent to the form itself rather than to a box.
        QTest::keyClick(&cs, Qt::Key_F9);
        QCoreApplication::processEvents();
        Form58& dc = Forms::get<Form58>();
        QVERIFY(dc.designVisible());
        QVERIFY(!cs.isEnabled());
        // The opening clears the payments.
        QCOMPARE(cs.CashTendered()->text(), QStringLiteral("0.00"));
        // The calculator starts from the gross total including tax.
        QCOMPARE(dc.Text2->text(), QStringLiteral("200.00"));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), dc.Text4, 30000);

        // The net total typed: the discount follows, the net box keeps the text.
        QTest::keyClicks(dc.Text4, QStringLiteral("180"));
        // Worked through: 200.00 − 180 = 20.00 discount, and the net box keeps the raw 180 while
        // it is being typed.
        QCOMPARE(dc.Text3->text(), QStringLiteral("20.00"));
        QCOMPARE(dc.Text4->text(), QStringLiteral("180"));

        // 12.5 % picked from the list.
        QTest::mouseClick(dc.Option1, Qt::LeftButton);
        // Option1 switches entry from the amount box to the percentage list.
        QVERIFY(dc.Combo1->isEnabled() && !dc.Text1->isEnabled());
        dc.Combo1->setCurrentIndex(dc.Combo1->findText(QStringLiteral("12.5")));
        // 12.5 % of 200.00 is 25.00, which leaves 175.00 net.
        QCOMPARE(dc.Text3->text(), QStringLiteral("25.00"));
        QCOMPARE(dc.Text4->text(), QStringLiteral("175.00"));
        // Applying the discount closes the calculator, re-enables the summary and carries −25.00
        // and the 175.00 net into it.
        QTest::mouseClick(dc.Command1, Qt::LeftButton);
        QVERIFY(!dc.designVisible());
        QVERIFY(cs.isEnabled());
        QVERIFY(cs.DiscountAmount()->isVisibleTo(&cs));
        QCOMPARE(cs.DiscountAmount()->text(), QStringLiteral("-25.00"));
        QCOMPARE(cs.Text4->text(), QStringLiteral("175.00"));
        QCOMPARE(cs.ChargeTotal()->text(), QStringLiteral("175.00"));

        // An amount larger than the sale is warned of and applied.
        cs.DCAgain();
        QCoreApplication::processEvents();
        // Reopening the calculator resets the discount box to 0.
        QCOMPARE(dc.Text3->text(), QStringLiteral("0"));
        dc.Text1->setFocus();
        QTest::keyClicks(dc.Text1, QStringLiteral("250"));
        // 200.00 − 250 = −50.00.
        QCOMPARE(dc.Text4->text(), QStringLiteral("-50.00"));
        // The Ok is queued for the Unusual Discount Selected warning raised on applying.
        till.dialogs().answer(MsgResult::Ok);
        QTest::mouseClick(dc.Command1, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().back().msg.title,
                 QStringLiteral("Unusual Discount Selected"));
        QCOMPARE(cs.DiscountAmount()->text(), QStringLiteral("-250.00"));
        // A discount larger than the sale turns the type to Refund and locks the type list.
        QCOMPARE(cs.Combo1->currentText(), QStringLiteral("Refund"));
        QVERIFY(!cs.Combo1->isEnabled());
    }

    void enterInTheDiscountCalculatorChecksItsBoxesFirst() {
        Form17& cs = handOver(QStringLiteral("200.00"), QStringLiteral("180.00"));
        QTest::mouseClick(cs.Command1, Qt::LeftButton);
        QCoreApplication::processEvents();
        Form58& dc = Forms::get<Form58>();
        dc.activateWindow();
        // Keys go to the calculator only once it is the active window, so the test waits for that
        // for up to 60 seconds.
        QVERIFY(QTest::qWaitForWindowActive(&dc, 60000));
        QCOMPARE(QApplication::focusWidget(), dc.Text4);
        // The last character is a letter O, so the net total is no number.
        QTest::keyClicks(dc.Text4, QStringLiteral("18O"));
        QTest::keyClick(dc.Text4, Qt::Key_Return);
        QVERIFY2(dc.designVisible(), "OK refused: the net total is no number");
        // The refused box goes back to the gross 200.00, with one beep, and no discount reaches
        // the summary.
        QCOMPARE(dc.Text4->text(), QStringLiteral("200.00"));
        QCOMPARE(till.seams().beeps(), 1);
        QCOMPARE(QApplication::focusWidget(), dc.Text4);
        QCOMPARE(cs.DiscountAmount()->text(), QStringLiteral("0.00"));
        // The operator comes back to the box and types it right.
        dc.Text1->setFocus();
        // The focus is moved away and back so that the box is entered again, and selectAll makes
        // the typing replace its text.
        dc.Text4->setFocus();
        dc.Text4->selectAll();
        QTest::keyClicks(dc.Text4, QStringLiteral("180"));
        QTest::keyClick(dc.Text4, Qt::Key_Return);
        QVERIFY(!dc.designVisible());
        QCOMPARE(cs.DiscountAmount()->text(), QStringLiteral("-20.00"));
    }

    void discountNeedsThePasswordWhenPriceChangingIsLocked() {
        settings::settings().setFlag(QStringLiteral("YN3"), true);
        settings::settings().setText(QStringLiteral("AdminPW"), QString());
        Form17& cs = handOver(QStringLiteral("20.00"), QStringLiteral("18.00"));
        // The password prompt is cancelled, and the message that follows is answered Ok.
        till.dialogs().cancelInput().answer(MsgResult::Ok);
        QTest::mouseClick(cs.Command1, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Cancelled"));
        // A cancelled password leaves the calculator closed and the summary usable.
        QVERIFY(!Forms::exists<Form58>() || !Forms::get<Form58>().designVisible());
        QVERIFY(cs.isEnabled());
    }

    void titlesFollowTheTypeUntilEditedAndResetBringsTheDefaults() {
        Form17& cs = handOver(QStringLiteral("20.00"), QStringLiteral("18.00"));
        Form21& tf = Forms::get<Form21>();
        // A cash sale opens with the cash title and footers.
        QCOMPARE(tf.Text8->text(), QStringLiteral("CASH SALE"));
        QCOMPARE(tf.Text7->text(), QStringLiteral("Received With Thanks."));
        QCOMPARE(tf.Text1->text(), QStringLiteral("Thank you for your custom. Please call again."));

        // Printing is off: the button asks for temporary printing first.
        cs.Command5->setEnabled(true);
        till.dialogs().answer(MsgResult::Yes);
        QTest::mouseClick(cs.Command5, Qt::LeftButton);
        QVERIFY(tf.designVisible());
        QVERIFY(!cs.isEnabled());
        // Answering Yes to temporary printing turns the DefPrint setting on.
        QVERIFY(settings::settings().flag(QStringLiteral("DefPrint")));

        // A title over its 30 characters: warned on leaving, kept, focus back.
        tf.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tf));
        tf.Text8->setFocus();
        tf.Text8->setText(QString(31, u'T'));
        till.dialogs().answer(MsgResult::Ok);
        // Moving the focus out of the title box is what runs its length check.
        tf.Text7->setFocus();
        QCOMPARE(tf.Text8->text(), QString(31, u'T'));
        QCOMPARE(QApplication::focusWidget(), tf.Text8);

        tf.Text8->setText(QStringLiteral("SPECIAL"));
        QTest::mouseClick(tf.Command1, Qt::LeftButton);
        QVERIFY(!tf.designVisible());
        // Closing with an edited title marks the titles as edited in the sale's state.
        QVERIFY(core::state().sale.TitlesEdited);
        QVERIFY(cs.isEnabled());

        // A credit that makes the total negative: the edited title stays.
        cs.model().applyDiscount(30);
        cs.sync();
        QCOMPARE(cs.Combo1->currentText(), QStringLiteral("Refund"));
        // The type change is run directly; because the titles are marked edited, SPECIAL is kept.
        cs.Combo1_Click();
        QCOMPARE(tf.Text8->text(), QStringLiteral("SPECIAL"));

        Forms::show(tf);
        QCoreApplication::processEvents();
        // Escape resets the titles to the Refund defaults and clears the edited mark, but the
        // window stays open.
        QTest::keyClick(tf.Text8, Qt::Key_Escape);
        QCOMPARE(tf.Text8->text(), QStringLiteral("REFUND"));
        QCOMPARE(tf.Text7->text(), QStringLiteral("Refund to customer"));
        QVERIFY(!core::state().sale.TitlesEdited);
        QVERIFY2(tf.designVisible(), "Reset leaves the window open");
    }

    void backReturnsToItemEntryWithTheSaleKept() {
        Form17& cs = handOver(QStringLiteral("20.00"), QStringLiteral("18.00"));
        test::typeInto(cs.FeesAmount(), QStringLiteral("2"));
        test::typeInto(cs.CashTendered(), QStringLiteral("30"));
        cs.SaleDetailsEntry()->setText(QStringLiteral("deliver Tuesday"));
        // F11 is the Back key, which hides the summary and re-enables item entry with its schedule
        // still shown.
        QTest::keyClick(&cs, Qt::Key_F11);
        QVERIFY(!cs.designVisible());
        QVERIFY(Forms::get<sales::Form1>().designVisible());
        QVERIFY(Forms::get<sales::Form1>().isEnabled());
        QVERIFY(Forms::get<sales::Form56>().designVisible());
        QVERIFY(core::flags().ReturnedFromCheckout && core::flags().CheckoutBackPending);
        QCOMPARE(cs.SaleDetailsEntry()->text(), QString());
        QCOMPARE(cs.AmountReceived()->text(), QStringLiteral("0.00"));
        // Back clears the details and what was received but keeps the fees.
        QCOMPARE(cs.FeesAmount()->text(), QStringLiteral("2.00")); // fees stay

        // Done again: payments start afresh.
        handOver(QStringLiteral("25.00"), QStringLiteral("22.50"));
        QCOMPARE(cs.CashTendered()->text(), QStringLiteral("0.00"));
        // The second hand-over's 25.00 plus the kept 2.00 fee shows as 27.00.
        QCOMPARE(cs.Text13->text(), QStringLiteral("27.00"));

        // With the reader's Combo ticked, Back brings up the running totals.
        Forms::get<sales::Form19>().ComboSelect()->setChecked(true);
        // F11 once what the hand-over queued has run.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        // With the reader's Combo ticked, Back shows the running totals and leaves the schedule
        // enabled.
        QTest::keyClick(&cs, Qt::Key_F11);
        QVERIFY(Forms::get<sales::Form22>().designVisible());
        QVERIFY(Forms::get<sales::Form56>().isEnabled());
    }
};

BV_GUI_TEST_MAIN(ChargeSummaryTest)
#include "charge_summary_guitest.moc"
