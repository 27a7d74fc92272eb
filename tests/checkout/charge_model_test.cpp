#include "checkout/charge_model.h"

#include "data/number_text.h"
#include "platform/dialogs.h"
#include "support/till_folder.h"

#include "qstring_print.h"

#include <gtest/gtest.h>

#include <memory>

using namespace bv::checkout;
using bv::data::formatMoney;
using bv::platform::DialogScript;
using bv::platform::MsgResult;

namespace {

// A sale handed over by Done and set up by the window's first activation.
struct Sale {
    bv::test::QuietSeams quiet;
    DialogScript dialogs;
    int saleTypeCode = kCashSaleCode;
    bool customerSelectCancelled = false;
    bool titlesEdited = false;
    QString titlesAppliedFor;
    std::unique_ptr<ChargeModel> m;

    explicit Sale(ChargeSettings s, double incl, double excl, bool jobCosting = false,
                  bool init = true) {
        SaleLinks links;
        links.SaleTypeCode = &saleTypeCode;
        links.CustomerSelectCancelled = &customerSelectCancelled;
        links.TitlesEdited = &titlesEdited;
        m = std::make_unique<ChargeModel>(s, links);
        m->onTitlesForType = [this](const QString& t) { titlesAppliedFor = t; };
        m->load();
        if (jobCosting) {
            saleTypeCode = kJobCostingCode;
            m->setText(Box::SaleType, kJobCosting);
        }
        m->setText(Box::GrossInclTaxIn, formatMoney(incl));
        m->setText(Box::GrossExclTaxIn, formatMoney(excl));
        if (init) activate(jobCosting);
    }
    Activation activate(bool jobCosting = false) {
        ChargeVisit v;
        v.CurrentRefNumber = 1001;
        v.SaleGrossInclTax = m->text(Box::GrossInclTaxIn);
        v.jobCostingLogin = jobCosting;
        return m->activate(v);
    }
    QString operator[](Box b) const { return m->text(b); }
    void type(Box b, const QString& t) { m->setText(b, t); }
};

ChargeSettings inclTax(RoundingMode mode = RoundingMode::None, double unit = 0) {
    ChargeSettings s;
    s.ItemsInclTax = true;
    s.EFTPOS = true;
    s.Rounding = mode;
    s.RoundDoll = unit;
    return s;
}

TEST(CashRounding, TableOfModesAndUnits) {
    struct Case {
        double total;
        RoundingMode mode;
        double unit;
        const char* expected;
    };
    using RM = RoundingMode;
    const Case cases[] = {
        {12.37, RM::Up, 0.05, "12.40"},
        {12.37, RM::Down, 0.05, "12.35"},
        {12.37, RM::Nearest, 0.05, "12.35"},
        {12.38, RM::Nearest, 0.05, "12.40"},
        {12.32, RM::Nearest, 0.05, "12.30"},
        {12.35, RM::Up, 0.05, "12.35"},
        {12.35, RM::Down, 0.05, "12.35"},
        {12.35, RM::Nearest, 0.05, "12.35"},
        {12.31, RM::Up, 0.05, "12.35"},
        {12.30, RM::Up, 0.05, "12.30"},
        {12.34, RM::Up, 0.10, "12.40"},
        {12.34, RM::Down, 0.10, "12.30"},
        {12.34, RM::Nearest, 0.10, "12.30"},
        {12.35, RM::Nearest, 0.10, "12.40"},
        {12.30, RM::Up, 0.10, "12.30"},
        {12.99, RM::Up, 0.10, "13.00"},
        {-12.33, RM::Up, 0.05, "-12.35"},
        {-12.33, RM::Down, 0.05, "-12.30"},
        {-12.38, RM::Nearest, 0.05, "-12.40"},
        // No unit chosen: Up and Down step by ten cents, Nearest does nothing.
        {12.34, RM::Up, 0, "12.40"},
        {12.34, RM::Down, 0, "12.30"},
        {12.37, RM::Nearest, 0, "12.37"},
        {0, RM::Up, 0.05, "0.00"},
        {0.01, RM::Down, 0.05, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatMoney(roundCash(c.total, c.mode, c.unit)), c.expected)
            << c.total << " mode " << static_cast<int>(c.mode) << " unit " << c.unit;
}

TEST(ChargeModelRounding, CashSaleRoundsOnlyWhenPaidWhollyInCash) {
    Sale sale(inclTax(RoundingMode::Nearest, 0.05), 12.33, 10.72);
    EXPECT_EQ(sale[Box::ChargeTotal], "12.33") << "no cash typed yet";
    sale.type(Box::CashTendered, "20");
    EXPECT_EQ(sale[Box::ChargeTotal], "12.35");
    EXPECT_EQ(sale[Box::ChangeAmount], "7.65");
    EXPECT_FALSE(sale.m->layout().owing);
    EXPECT_EQ(sale.m->layout().changeLabel(), "Change");

    sale.type(Box::CashTendered, "10");
    sale.type(Box::CardTendered, "2.33");
    EXPECT_EQ(sale[Box::ChargeTotal], "12.33") << "part paid by card";
    EXPECT_EQ(sale[Box::ChangeAmount], "0.00");

    sale.type(Box::CashTendered, "0");
    sale.type(Box::CardTendered, "12.33");
    EXPECT_EQ(sale[Box::ChargeTotal], "12.33");

    sale.type(Box::CardTendered, "5");
    EXPECT_EQ(sale[Box::ChangeAmount], "-7.33");
    EXPECT_TRUE(sale.m->layout().owing);
    EXPECT_EQ(sale.m->layout().changeLabel(), "owing");
}

TEST(ChargeModelTotals, ChargesExcludingAndIncludingTax) {
    ChargeSettings excl = inclTax();
    excl.ItemsInclTax = false;
    Sale ex(excl, 115, 100);
    EXPECT_DOUBLE_EQ(ex.m->taxFactor(), 1.15);
    ex.type(Box::FeesAmount, "10");
    EXPECT_EQ(ex[Box::ChargeGrossTotal], "110.00");
    EXPECT_EQ(ex[Box::ChargeNetTotal], "110.00");
    EXPECT_EQ(ex[Box::UnroundedTotal], "126.50");
    EXPECT_EQ(ex[Box::FeesForPrint], "10.00");
    ex.type(Box::CashOutAmount, "20");
    EXPECT_EQ(ex[Box::UnroundedTotal], "146.50") << "cash out is never taxed";
    EXPECT_EQ(ex[Box::ChargeTotal], "146.50");
    EXPECT_EQ(ex[Box::CashOutForPrint], "20.00");

    Sale in(inclTax(), 115, 100);
    in.type(Box::FeesAmount, "10");
    EXPECT_EQ(in[Box::ChargeGrossTotal], "125.00");
    in.m->applyDiscount(5);
    EXPECT_EQ(in[Box::DiscountAmount], "-5.00");
    EXPECT_EQ(in[Box::ChargeNetTotal], "120.00");
    in.type(Box::CashOutAmount, "20");
    EXPECT_EQ(in[Box::ChargeTotal], "140.00");
}

TEST(ChargeModelTotals, ATaxFactorOfZeroComputesWithOne) {
    ChargeSettings excl = inclTax();
    excl.ItemsInclTax = false;
    // A fresh window on a sale with no tax-excluding total: nothing to divide
    // by, so fees and discount carry no tax instead of vanishing.
    Sale sale(excl, 0, 0, false, false);
    sale.activate();
    EXPECT_EQ(sale.m->taxFactorThing(), 0);
    EXPECT_EQ(sale.m->taxFactor(), 1);
    sale.type(Box::FeesAmount, "10");
    sale.type(Box::CashOutAmount, "20");
    EXPECT_EQ(sale[Box::UnroundedTotal], "30.00");
}

TEST(ChargeModelFees, ChequeFeeFollowsTheChequeAmount) {
    ChargeSettings s = inclTax();
    s.Fee = "0.25";
    Sale sale(s, 100, 90);
    sale.type(Box::ChequeTendered, "50");
    EXPECT_EQ(sale[Box::FeesAmount], "0.25");
    EXPECT_EQ(sale[Box::ChargeGrossTotal], "100.25");
    EXPECT_EQ(sale[Box::ChargeTotal], "100.25");

    // A fee typed by hand stands until the cheque amount changes again;
    // retyping the same amount is no change and runs nothing.
    sale.type(Box::FeesAmount, "3");
    sale.type(Box::ChequeTendered, "50");
    EXPECT_EQ(sale[Box::FeesAmount], "3");
    sale.type(Box::ChequeTendered, "0");
    EXPECT_EQ(sale[Box::FeesAmount], "0.00");
    EXPECT_EQ(sale[Box::ChargeGrossTotal], "100.00");

    s.Fee = "0";
    Sale noFee(s, 100, 90);
    noFee.type(Box::FeesAmount, "2");
    noFee.type(Box::ChequeTendered, "50");
    EXPECT_EQ(noFee[Box::FeesAmount], "2") << "a fee of 0 never touches the box";

    // A fee setting that is no number charges no fee, but the cheque is
    // still named in the payment text.
    s.Fee = "abc";
    Sale badFee(s, 100, 90);
    badFee.type(Box::ChequeTendered, "50");
    EXPECT_EQ(badFee[Box::FeesAmount], "0.00");
    EXPECT_EQ(badFee[Box::ChequePaymentText], "Check : $ 50.00, ");
}

TEST(ChargeModelTypes, NegativeTotalIsARefundUntilThePositiveTypeReturns) {
    Sale sale(inclTax(), 20, 18);
    sale.saleTypeCode = kChargeSaleCode;
    sale.type(Box::SaleType, kChargeSale);
    sale.m->typeChoice();
    sale.m->applyDiscount(30); // credit larger than the sale
    EXPECT_EQ(sale[Box::ChargeTotal], "-10.00");
    EXPECT_EQ(sale.m->saleType(), kRefund);
    EXPECT_FALSE(sale.m->layout().typeBoxEnabled);
    EXPECT_EQ(sale[Box::AmountReceived], "-10.00");
    sale.activate(); // back from the calculator: still no type to pick
    EXPECT_FALSE(sale.m->layout().typeBoxEnabled);

    sale.m->applyDiscount(20); // discounted to exactly 0.00: 0 or more keeps the type
    EXPECT_EQ(sale[Box::ChargeTotal], "0.00");
    EXPECT_EQ(sale.m->saleType(), kChargeSale);
    EXPECT_TRUE(sale.m->layout().typeBoxEnabled);
    sale.m->applyDiscount(5);
    EXPECT_EQ(sale.m->saleType(), kChargeSale) << "back to the type of SaleTypeCode";
    EXPECT_TRUE(sale.m->layout().typeBoxEnabled);
    EXPECT_EQ(sale[Box::AmountReceived], "15.00");

    // A quotation stays a quotation whatever the sign of its total.
    Sale job(inclTax(), 20, 18, true);
    EXPECT_EQ(job.m->saleType(), kJobCosting);
    job.m->applyDiscount(30);
    EXPECT_EQ(job.m->saleType(), kJobCosting);
    EXPECT_FALSE(job.m->layout().typeBoxEnabled);
}

TEST(ChargeModelTypes, ChargeSaleReceivesTheWholeChargeThroughFeesAndCashOut) {
    Sale sale(inclTax(), 100, 90);
    sale.type(Box::SaleType, kChargeSale);
    const TypeChoiceResult r = sale.m->typeChoice();
    EXPECT_TRUE(r.openRegister);
    EXPECT_EQ(sale.saleTypeCode, kChargeSaleCode);
    EXPECT_EQ(sale.m->layout().receivedCaption, "Total");
    EXPECT_FALSE(sale.m->layout().paymentEnabled[0]);
    EXPECT_EQ(sale.titlesAppliedFor, kChargeSale);
    EXPECT_EQ(sale[Box::AmountReceived], "100.00");
    // The payment boxes are disabled and hold nothing: adding a fee or cash
    // out must not set what is received back to their sum.
    sale.type(Box::FeesAmount, "5");
    sale.type(Box::FeesAmount, "5.00"); // as the check on leaving rewrites it
    EXPECT_EQ(sale[Box::ChargeTotal], "105.00");
    EXPECT_EQ(sale[Box::AmountReceived], "105.00");
    EXPECT_EQ(sale[Box::ChangeAmount], "0.00");
    sale.type(Box::CashOutAmount, "20");
    EXPECT_EQ(sale[Box::AmountReceived], "125.00");
    EXPECT_FALSE(sale.m->layout().owing);
}

TEST(ChargeModelTypes, ChargeAfterACancelledRegisterDoesNotReopenIt) {
    Sale sale(inclTax(), 100, 90);
    sale.customerSelectCancelled = true;
    sale.m->setPrintCustomerDetails(true);
    sale.type(Box::SaleType, kChargeSale);
    EXPECT_FALSE(sale.m->typeChoice().openRegister);
    EXPECT_FALSE(sale.m->printCustomerDetails());
    EXPECT_FALSE(sale.customerSelectCancelled);
    EXPECT_EQ(sale.m->takeFocusRequest(), Focus::SaleDetailsEntry);
    EXPECT_TRUE(sale.m->typeChoice().openRegister) << "chosen again, the register opens";
}

TEST(ChargeModelTypes, JobCostingSummary) {
    Sale sale(inclTax(), 100, 90, true);
    EXPECT_EQ(sale.m->layout().caption, "Job Costing Summary - Serial No: 1001");
    EXPECT_EQ(sale.m->saleType(), kJobCosting);
    EXPECT_EQ(sale[Box::AmountReceived], "0.00");
    EXPECT_FALSE(sale.m->layout().changeEnabled);
    EXPECT_FALSE(sale.m->layout().typeBoxEnabled);
    EXPECT_TRUE(sale.m->printCustomerDetails());
    EXPECT_EQ(sale.titlesAppliedFor, kJobCosting);
}

TEST(ChargeModelTypes, TitlesEditedLeavesTitlesAlone) {
    Sale sale(inclTax(), 100, 90);
    EXPECT_EQ(sale.titlesAppliedFor, kCashSale);
    sale.titlesAppliedFor.clear();
    sale.titlesEdited = true;
    sale.type(Box::SaleType, kChargeSale);
    sale.m->typeChoice();
    EXPECT_TRUE(sale.titlesAppliedFor.isEmpty());
}

TEST(ChargeModelEftpos, AnAmountTurnsOkIntoNext) {
    Sale sale(inclTax(), 30, 27);
    EXPECT_EQ(sale.m->layout().okCaption, "&OK");
    sale.type(Box::EftposTendered, "25");
    EXPECT_EQ(sale.m->layout().okCaption, "&Next");
    sale.type(Box::EftposTendered, "0");
    EXPECT_EQ(sale.m->layout().okCaption, "&OK");
}

TEST(ChargeModelPayments, DescriptionsAndDetails) {
    Sale sale(inclTax(), 100, 90);
    sale.type(Box::CashTendered, "20");
    EXPECT_EQ(sale[Box::CashPaymentText], "Cash: $ 20.00, ");
    sale.type(Box::CardDetail, "Visa 4111 1111 1111 1111");
    sale.type(Box::CardTendered, "30");
    // The screen shows what was typed; the mask is where text leaves for a
    // file or a print (the commit's and the prints' own tests).
    EXPECT_EQ(sale[Box::CardPaymentText], "Visa 4111 1111 1111 1111: $ 30.00, ");
    sale.type(Box::OtherTendered, "5");
    EXPECT_EQ(sale[Box::OtherPaymentText], "Other : $ 5.00");
    sale.type(Box::OtherDetail, "voucher");
    EXPECT_EQ(sale[Box::OtherPaymentText], "Other voucher: $ 5.00, ");
    sale.type(Box::EftposTendered, "x");
    EXPECT_EQ(sale[Box::EftposPaymentText], "") << "no strict number, no description";

    sale.type(Box::SaleDetailsEntry, "card 5500000000000004 on file");
    EXPECT_EQ(sale[Box::PaymentDescriptions],
              "Cash: $ 20.00, Visa 4111 1111 1111 1111: $ 30.00, Other voucher: $ 5.00, ");
    EXPECT_EQ(sale[Box::PaymentDetails],
              sale[Box::PaymentDescriptions] + " card 5500000000000004 on file");
    EXPECT_TRUE(sale.m->leaveDetailBox(Box::SaleDetailsEntry));
    EXPECT_EQ(*sale.m->links().SaleDetailsText, "card 5500000000000004 on file");

    // The customer register sets the details to the customer alone; the
    // window's next activation puts the payments back.
    *sale.m->links().CustomerPrefix = "Cust 7 Smith : ";
    sale.type(Box::PaymentDetails, "Cust 7 Smith : ");
    sale.activate();
    EXPECT_TRUE(sale[Box::PaymentDetails].startsWith("Cust 7 Smith : Cash: $ 20.00, "));
}

TEST(ChargeModelPayments, DetailsPastTheLimitEmptyTheBox) {
    Sale sale(inclTax(), 100, 90);
    sale.type(Box::CashTendered, "20"); // "Cash: $ 20.00, " is 15 characters
    const QString detail(250 - 15 - 1, u'x');
    sale.type(Box::SaleDetailsEntry, detail);
    EXPECT_EQ(sale[Box::PaymentDetails].size(), 250);
    EXPECT_TRUE(sale.m->leaveDetailBox(Box::SaleDetailsEntry));

    sale.dialogs.answer(MsgResult::Ok);
    sale.type(Box::SaleDetailsEntry, detail + "y");
    EXPECT_FALSE(sale.m->leaveDetailBox(Box::SaleDetailsEntry));
    ASSERT_EQ(sale.dialogs.texts().size(), 1u);
    EXPECT_EQ(sale.dialogs.texts()[0],
              "Your text length is too long. The maximum combined Details field length is 250 "
              "characters. Please edit your entry.");
    EXPECT_EQ(sale[Box::SaleDetailsEntry], "");
    EXPECT_EQ(*sale.m->links().SaleDetailsText, detail) << "the last text within the limit";
}

TEST(ChargeModelVisit, ActivationChecksInitialisationAndSnapshots) {
    Sale sale(inclTax(), 100, 90);
    EXPECT_EQ(sale.m->layout().caption, "Charge Summary - Serial No: 1001");
    EXPECT_EQ(sale.m->takeFocusRequest(), Focus::CashTendered);
    sale.type(Box::CashTendered, "150");
    sale.m->takeSnapshots();
    // A later activation of the same visit only runs the every-time steps.
    EXPECT_EQ(sale.activate(), Activation::Returned);
    EXPECT_EQ(sale[Box::CashTendered], "150");

    // A new visit (Done cleared the ready flag): the payments start at 0.00
    // and the snapshots above 0 come back.
    *sale.m->links().ChargeSummaryReady = false;
    EXPECT_EQ(sale.activate(), Activation::Initialised);
    EXPECT_EQ(sale[Box::CashTendered], "150");
    EXPECT_EQ(sale[Box::ChangeAmount], "50.00");

    sale.m->back();
    EXPECT_EQ(sale[Box::AmountReceived], "0.00");
    *sale.m->links().ChargeSummaryReady = false;
    sale.activate();
    EXPECT_EQ(sale[Box::CashTendered], "0.00") << "Back dropped the snapshots";

    sale.type(Box::FeesAmount, "abc");
    sale.dialogs.answer(MsgResult::Ok);
    EXPECT_EQ(sale.activate(), Activation::InputError);
    EXPECT_EQ(sale.dialogs.shown().back().msg.title, "Data Input Error");
}

TEST(ChargeModelVisit, ZeroValueSaleFocusesCancelAndEndsWithItsVisit) {
    Sale sale(inclTax(), 0, 0, false, false);
    sale.dialogs.answer(MsgResult::Ok);
    sale.activate();
    ASSERT_EQ(sale.dialogs.shown().size(), 1u);
    EXPECT_EQ(sale.dialogs.shown()[0].msg.title, "Zero Value Transaction");
    EXPECT_TRUE(sale.m->zeroValueSale());
    EXPECT_EQ(sale.m->takeFocusRequest(), Focus::Cancel);

    // Back, a credit line, Done: the summary is set up afresh for the
    // refund, not left with the cash sale's layout.
    sale.m->back();
    EXPECT_FALSE(sale.m->zeroValueSale());
    *sale.m->links().ChargeSummaryReady = false;
    sale.type(Box::GrossInclTaxIn, "-2.24");
    sale.type(Box::GrossExclTaxIn, "-1.99");
    EXPECT_EQ(sale.activate(), Activation::Initialised);
    EXPECT_EQ(sale.m->saleType(), kRefund);
    EXPECT_TRUE(sale.m->layout().refundFrameShown);
    EXPECT_FALSE(sale.m->layout().paymentEnabled[0]);
    EXPECT_EQ(sale.titlesAppliedFor, kRefund);
    EXPECT_EQ(sale[Box::AmountReceived], "0.00");
    EXPECT_EQ(sale.dialogs.shown().size(), 1u) << "no second zero-value notice";
}

TEST(ChargeModelDiscount, OpeningClearsPaymentsAndCashOut) {
    Sale sale(inclTax(), 100, 90);
    sale.type(Box::CashOutAmount, "20");
    sale.type(Box::CashTendered, "150");
    sale.m->takeSnapshots();
    sale.m->openDiscount();
    EXPECT_TRUE(sale.m->layout().discountShown);
    for (Box b : {Box::CashTendered, Box::CashOutAmount, Box::AmountReceived, Box::ChangeAmount})
        EXPECT_EQ(sale[b], "0.00");
    EXPECT_EQ(sale.m->snapshots()[0], "0");
    sale.m->netRule(); // the calculator's Cancel
    EXPECT_EQ(sale[Box::ChargeTotal], "100.00");
}

} // namespace

namespace {

TEST(ChargeModelOk, TheChecksBeforeTheCommit) {
    Sale sale(inclTax(), 100, 90);
    // An empty floor limit counts as 0; a card amount equal to the limit
    // raises nothing.
    sale.type(Box::CardTendered, "0.01");
    EXPECT_TRUE(sale.m->floorLimitExceeded(""));
    sale.type(Box::CardTendered, "50");
    EXPECT_FALSE(sale.m->floorLimitExceeded("50"));
    EXPECT_TRUE(sale.m->floorLimitExceeded("49.99"));

    EXPECT_TRUE(sale.m->asksStandardDiscount("5"));
    EXPECT_FALSE(sale.m->asksStandardDiscount("0"));
    sale.m->applyDiscount(2);
    sale.m->layout().discountShown = true;
    EXPECT_FALSE(sale.m->asksStandardDiscount("5")) << "a discount already given";

    // Cash or charge with something owing cannot be committed; a refund or
    // a total of 0 always can.
    sale.type(Box::CardTendered, "0");
    EXPECT_TRUE(sale.m->incompleteSale());
    sale.type(Box::CashTendered, "98");
    EXPECT_FALSE(sale.m->incompleteSale());
    sale.type(Box::SaleType, kChargeSale);
    sale.m->typeChoice();
    EXPECT_FALSE(sale.m->incompleteSale()) << "a charge receives its whole total";
    sale.m->applyDiscount(150);
    EXPECT_EQ(sale.m->saleType(), kRefund);
    EXPECT_FALSE(sale.m->incompleteSale());
}

TEST(ChargeModelOk, EveryTypedAmountIsCheckedAgainStrictly) {
    const QString tooBig = QStringLiteral("1") + QString(300, u'0');
    const struct {
        Box box;
        QString typed;
        bool pastTheBound;
    } bad[] = {
        {Box::CashTendered, "20abc", false},
        {Box::CashTendered, "2O", false},
        {Box::ChequeTendered, tooBig, true},
        {Box::CardTendered, "99999999999999999999", true},
        {Box::CashTendered, "999999999999999999999", true},
        {Box::FeesAmount, "1000000000", true},
        {Box::OtherTendered, "", false},
        {Box::FeesAmount, "5x", false},
        {Box::CashOutAmount, "abc", false},
        {Box::EftposTendered, "1e3", false},
    };
    for (const auto& c : bad) {
        Sale sale(inclTax(), 10, 9);
        sale.type(Box::CashTendered, "20");
        sale.type(c.box, c.typed);
        const int beeps = sale.quiet.beeps();
        if (c.pastTheBound) sale.dialogs.answer(MsgResult::Ok);
        EXPECT_EQ(sale.m->recheckAmounts(), std::optional<Box>(c.box))
            << c.typed.left(20).toStdString();
        if (c.pastTheBound) {
            // Said, and kept for the operator to edit.
            ASSERT_EQ(sale.dialogs.shown().size(), 1u) << c.typed.left(20).toStdString();
            EXPECT_EQ(sale.dialogs.shown()[0].msg.title, "Number Too Large");
            EXPECT_EQ(sale[c.box], c.typed);
            EXPECT_EQ(sale.quiet.beeps(), beeps);
            sale.type(c.box, "0");
        } else {
            EXPECT_EQ(sale[c.box], "0.00") << "the box's own fallback";
            EXPECT_EQ(sale.quiet.beeps(), beeps + 1);
        }
        EXPECT_FALSE(sale.m->recheckAmounts()) << "passes once mended";
    }
    // Good amounts pass as typed: an EFTPOS amount confirmed by Enter is
    // sent unformatted.
    Sale sale(inclTax(), 10, 9);
    sale.type(Box::EftposTendered, "25");
    sale.type(Box::CashTendered, "999999999.99");
    EXPECT_FALSE(sale.m->recheckAmounts());
    EXPECT_EQ(sale[Box::EftposTendered], "25");
}

} // namespace
