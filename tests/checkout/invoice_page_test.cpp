#include "checkout/invoice_page.h"

#include "platform/recording_surface.h"
#include "sale_print_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace bv::checkout;
using bv::platform::DrawnText;
using bv::platform::RecordingPrinter;
using bv::platform::RecordingSurface;
using bv::test::allTexts;
using bv::test::findText;
using bv::test::rightEdge;
using bv::test::sampleSale;

namespace {

struct Figures {
    double excl, tax, total;
};

void expectLine(const TotalsLine& got, Figures want, const char* what) {
    EXPECT_NEAR(got.excl, want.excl, 0.005) << what;
    EXPECT_NEAR(got.tax, want.tax, 0.005) << what;
    EXPECT_NEAR(got.total, want.total, 0.005) << what;
}

TEST(TotalsBlockTest, TheFiguresOfBothForms) {
    PrintedSale s = sampleSale();
    s.SaleGrossExclTax = QStringLiteral("0.00");

    s.Settings.ItemsInclTax = true;
    s.FeesForPrint = QStringLiteral("11.25");
    s.ChargeGrossTotal = QStringLiteral("11.25");
    TotalsFigures f = totalsFigures(s);
    ASSERT_TRUE(f.fees);
    expectLine(*f.fees, {10.00, 1.25, 11.25}, "incl fees");

    s.Settings.ItemsInclTax = false;
    s.FeesForPrint = QStringLiteral("10.00");
    f = totalsFigures(s);
    ASSERT_TRUE(f.fees);
    expectLine(*f.fees, {10.00, 1.25, 11.25}, "excl fees");

    s.FeesForPrint = QStringLiteral("0.00");
    s.SaleGrossExclTax = QStringLiteral("100.00");
    for (bool incl : {true, false}) {
        s.Settings.ItemsInclTax = incl;
        s.ChargeGrossTotal = incl ? QStringLiteral("112.50") : QStringLiteral("100.00");
        s.DiscountAmount = incl ? QStringLiteral("-11.25") : QStringLiteral("-10.00");
        f = totalsFigures(s);
        EXPECT_FALSE(f.fees);
        expectLine(f.gross, {100.00, 12.50, 112.50}, incl ? "incl gross" : "excl gross");
        ASSERT_TRUE(f.discount);
        expectLine(*f.discount, {-10.00, -1.25, -11.25}, incl ? "incl discount" : "excl discount");
        expectLine(f.net, {90.00, 11.25, 101.25}, incl ? "incl net" : "excl net");
    }

    // No discount: no discount line and the net repeats the gross.
    s.DiscountAmount = QStringLiteral("0.00");
    f = totalsFigures(s);
    EXPECT_FALSE(f.discount);
    expectLine(f.net, {100.00, 12.50, 112.50}, "net without discount");
}

TEST(TotalsBlockTest, ATaxFactorOfZeroOrBelowComputesWithOne) {
    PrintedSale s = sampleSale();
    s.FeesForPrint = QStringLiteral("5.00");
    s.DiscountAmount = QStringLiteral("-10.00");
    for (double tf : {0.0, -1.0, std::nan(""), double(INFINITY)}) {
        for (bool incl : {true, false}) {
            s.Settings.ItemsInclTax = incl;
            s.TaxFactorThing = tf;
            const TotalsFigures f = totalsFigures(s);
            for (const TotalsLine& l : {*f.fees, f.gross, *f.discount, f.net}) {
                EXPECT_TRUE(std::isfinite(l.excl) && std::isfinite(l.tax) && std::isfinite(l.total))
                    << tf;
            }
            EXPECT_EQ(f.fees->tax, 0) << tf;
            EXPECT_EQ(f.discount->tax, 0) << tf;

            RecordingPrinter p;
            printPageTotals(p, s);
            ASSERT_TRUE(p.EndDoc());
            for (const QString& line : p.last().lines()) {
                EXPECT_FALSE(line.contains(QStringLiteral("inf"), Qt::CaseInsensitive) ||
                             line.contains(QStringLiteral("nan"), Qt::CaseInsensitive))
                    << line.toStdString();
            }
        }
    }
}

TEST(InvoicePageTest, AmountsEndAtTheirColumnsAndLabelsStartAtThem) {
    PrintedSale s = sampleSale();
    RecordingPrinter p;
    printPageHead(p, s);
    for (const auto& l : s.Lines)
        printPageLine(p, s, l);
    printPageTotals(p, s);
    ASSERT_TRUE(p.EndDoc());
    const auto texts = allTexts(p.last());
    const auto& c = s.Settings.PageColumns;

    // Headings.
    const DrawnText* h = findText(texts, QStringLiteral("Barcode No"));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->x, c[0]);
    EXPECT_EQ(h->font.name, QStringLiteral("Times New Roman"));
    EXPECT_TRUE(h->font.bold);
    for (auto [text, column] : {std::pair{"@ $", 4},
                                {"@ GST $", 5},
                                {"Excl GST $", 7},
                                {"GST $", 8},
                                {"Incl GST $", 9}}) {
        const DrawnText* t = findText(texts, QString::fromLatin1(text));
        ASSERT_TRUE(t) << text;
        EXPECT_DOUBLE_EQ(rightEdge(*t), c[static_cast<size_t>(column - 1)]) << text;
        EXPECT_EQ(t->y, h->y) << text;
    }
    // The first line: 2 x 20.00 excl, 2.50 tax each, 40.00 / 5.00 / 45.00.
    const DrawnText* item = findText(texts, QStringLiteral("Garden hose 20m"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->x, c[1]);
    EXPECT_EQ(item->font.name, QStringLiteral("Arial"));
    QStringList row;
    for (const auto& t : texts)
        if (t.y == item->y) row << t.text;
    EXPECT_EQ(row, (QStringList{"9400001", "Garden hose 20m", "2", "20.00", "2.50", "each", "40.00",
                                "5.00", "45.00"}));
    for (const auto& t : texts) {
        if (t.y == item->y && t.text == QStringLiteral("45.00")) {
            EXPECT_DOUBLE_EQ(rightEdge(t), c[8]);
        }
    }
    // The totals and closing lines of a cash sale.
    const QStringList lines = p.last().lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("GROSS  100.00 12.50 112.50")));
    EXPECT_TRUE(lines.contains(QStringLiteral("NET  100.00 12.50 112.50")));
    EXPECT_TRUE(lines.contains(QStringLiteral("TOTAL CHARGE  112.50")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Amount received  120.00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Change given  7.50")));
    const DrawnText* gross = findText(texts, QStringLiteral("GROSS "));
    ASSERT_TRUE(gross);
    EXPECT_EQ(gross->x, c[3]);
    EXPECT_FALSE(gross->font.bold); // bold on the schedule only
    const DrawnText* total = findText(texts, QStringLiteral("TOTAL CHARGE "));
    ASSERT_TRUE(total);
    EXPECT_TRUE(total->font.bold && total->font.underline);
    // Footers in order at the end.
    const qsizetype footer = lines.indexOf(QStringLiteral("Received With Thanks."));
    ASSERT_GE(footer, 0);
    EXPECT_EQ(lines.mid(footer), (QStringList{"Received With Thanks.", "Received: Cash: $ 120.00, ",
                                              "Thank you for your custom. Please call again."}));
}

TEST(InvoicePageTest, TheCompanyBlockOrTheLetterheadSpace) {
    PrintedSale s = sampleSale();
    s.Settings.PPrintSize = 10;
    for (bool coy : {true, false}) {
        s.Settings.CoyCheck = coy;
        RecordingPrinter p;
        printPageHead(p, s);
        ASSERT_TRUE(p.EndDoc());
        const auto texts = allTexts(p.last());
        const DrawnText& first = texts.front();
        const DrawnText* title = findText(texts, QStringLiteral("CASH SALE"));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->font.size, 20) << coy;
        EXPECT_TRUE(title->font.bold);
        if (coy) {
            EXPECT_EQ(first.text, QStringLiteral("Greenfield Hardware"));
            EXPECT_EQ(first.y, 100);
            EXPECT_EQ(first.font.name, QStringLiteral("Times New Roman"));
            EXPECT_EQ(first.font.size, 15);
            EXPECT_EQ(title->font.name, QStringLiteral("Arial"));
            const DrawnText* phone = findText(texts, QStringLiteral("Phone 555 0101"));
            ASSERT_TRUE(phone);
            EXPECT_EQ(phone->x, s.Settings.PageColumns[6]);
        } else {
            EXPECT_EQ(first.text, QStringLiteral("CASH SALE"));
            EXPECT_EQ(first.y, 2500 + 240); // CustTwips, then one empty line of 10 points
            EXPECT_EQ(title->font.name, QStringLiteral("Times New Roman"));
            EXPECT_FALSE(findText(texts, QStringLiteral("Greenfield Hardware")));
        }
        const DrawnText* serial = findText(texts, QStringLiteral("Serial No: 1042"));
        ASSERT_TRUE(serial);
        EXPECT_EQ(serial->y, title->y);
        EXPECT_EQ(serial->x, s.Settings.PageColumns[6]);
    }
}

TEST(InvoicePageTest, WithoutTaxDataOnlyThePriceAndTotalColumns) {
    PrintedSale s = sampleSale();
    s.Settings.PrintTax = false;
    s.Settings.ItemsInclTax = false;
    s.Settings.YN1 = true;
    s.DiscountAmount = QStringLiteral("-10.00");
    s.ChargeGrossTotal = QStringLiteral("100.00");
    RecordingPrinter p;
    printPageHead(p, s);
    printPageLine(p, s, s.Lines[0]);
    printPageTotals(p, s);
    ASSERT_TRUE(p.EndDoc());
    const QStringList lines = p.last().lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Inventory No Item Name Qty @ $ unit $")));
    EXPECT_TRUE(lines.contains(QStringLiteral("9400001 Garden hose 20m 2 20.00 each 45.00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("GROSS  112.50")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Discount -11.25")));
    EXPECT_TRUE(lines.contains(QStringLiteral("NET  101.25")));
}

TEST(InvoicePageTest, TheCustomerBlock) {
    PrintedSale s = sampleSale();
    s.PrintCustomerDetails = true;
    s.Customer = {QStringLiteral("Mrs"),         QStringLiteral("Jones"),
                  QStringLiteral("C0042"),       QString(),
                  QStringLiteral("4 Elm Road"),  QStringLiteral("Hillcrest"),
                  QStringLiteral("Springfield"), QStringLiteral("NSW")};
    RecordingPrinter p;
    printPageHead(p, s);
    ASSERT_TRUE(p.EndDoc());
    QStringList lines = p.last().lines();
    const qsizetype at = lines.indexOf(QStringLiteral("Customer:"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.mid(at, 6), (QStringList{"Customer:", "Mrs Jones Account No: C0042",
                                             "4 Elm Road", "Hillcrest", "Springfield", "NSW"}));

    // Without a name the account number still stands at column 7.
    s.Customer.MrMrs.clear();
    s.Customer.Surname.clear();
    RecordingPrinter q;
    printPageHead(q, s);
    ASSERT_TRUE(q.EndDoc());
    const auto texts = allTexts(q.last());
    const DrawnText* account = findText(texts, QStringLiteral("Account No: C0042"));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->x, s.Settings.PageColumns[6]);
}

TEST(InvoicePageTest, TheClosingLinesBySaleType) {
    struct Case {
        const char* type;
        const char* chargeTotal;
        const char* change;
        QStringList present;
        QStringList absent;
    };
    const Case cases[] = {
        {"Refund",
         "-25.00",
         "0.00",
         {"REFUND  25.00"},
         {"TOTAL CHARGE  -25.00", "Amount received  0.00"}},
        {"Cash Sale",
         "112.50",
         "-12.50",
         {"TOTAL CHARGE  112.50", "AMOUNT OWING  12.50"},
         {"Change given  -12.50"}},
        // Paid exactly: no change, and nothing owing.
        {"Cash Sale",
         "112.50",
         "0.00",
         {"TOTAL CHARGE  112.50", "Change given  0.00"},
         {"AMOUNT OWING  0.00"}},
        {"Charge (Invoice)",
         "112.50",
         "0.00",
         {"TOTAL CHARGE  112.50"},
         {"Amount received  120.00", "Change given  0.00"}},
    };
    for (const Case& c : cases) {
        PrintedSale s = sampleSale();
        s.SaleType = QString::fromLatin1(c.type);
        if (s.SaleType == QLatin1String("Refund")) s.SaleTitle = QStringLiteral("REFUND");
        s.ChargeTotal = QString::fromLatin1(c.chargeTotal);
        s.ChangeAmount = QString::fromLatin1(c.change);
        s.SaleDetailsEntry = QStringLiteral("Order 77");
        RecordingPrinter p;
        printPageTotals(p, s);
        ASSERT_TRUE(p.EndDoc());
        const QStringList lines = p.last().lines();
        for (const QString& want : c.present)
            EXPECT_TRUE(lines.contains(want)) << c.type << ": " << want.toStdString();
        for (const QString& not_ : c.absent)
            EXPECT_FALSE(lines.contains(not_)) << c.type << ": " << not_.toStdString();
        EXPECT_EQ(lines.contains(QStringLiteral("Details: Order 77")), s.SaleType != "Cash Sale")
            << c.type;
    }
}

TEST(ScheduleTotalsTest, GrossBoldTotalRedAndTheFiguresInColour) {
    PrintedSale s = sampleSale();
    RecordingSurface schedule;
    drawScheduleTotals(schedule, s);
    const auto& t = schedule.texts;
    const DrawnText* gross = findText(t, QStringLiteral("GROSS "));
    ASSERT_TRUE(gross);
    EXPECT_TRUE(gross->font.bold);
    EXPECT_EQ(gross->x, s.Settings.ScreenColumns[3]);
    const DrawnText* total = findText(t, QStringLiteral("TOTAL CHARGE "));
    ASSERT_TRUE(total);
    EXPECT_EQ(total->color, 0xFF0000u);
    const DrawnText* change = findText(t, QStringLiteral("7.50"));
    ASSERT_TRUE(change);
    EXPECT_EQ(change->color, bv::platform::kBlue);
    EXPECT_DOUBLE_EQ(rightEdge(*change), s.Settings.ScreenColumns[8]);
    EXPECT_EQ(schedule.ForeColor, bv::platform::kBlack);

    // Paid exactly: the schedule shows no change owing either.
    s.ChangeAmount = QStringLiteral("0.00");
    RecordingSurface exact;
    drawScheduleTotals(exact, s);
    EXPECT_TRUE(findText(exact.texts, QStringLiteral("Change given ")));
    EXPECT_FALSE(findText(exact.texts, QStringLiteral("AMOUNT OWING ")));
}

TEST(PageCopiesTest, OneQuestionAndARefusalDiscardsEveryCopy) {
    PrintedSale s = sampleSale();
    EXPECT_EQ(pageCopies(QStringLiteral("3"), true), 3);
    // No count, or none worth a copy: one copy, never none.
    for (const char* none : {"", "0", "-2", "0.5", "abc"})
        EXPECT_EQ(pageCopies(QString::fromLatin1(none), true), 1) << none;
    EXPECT_EQ(pageCopies(QStringLiteral("3"), false), 1);

    RecordingPrinter p;
    int asked = 0;
    PrintReport r = printPageCopies(p, s, 3, [&](int n) {
        ++asked;
        EXPECT_EQ(n, 3);
        return false;
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(r.discarded, 3);
    EXPECT_TRUE(p.sent.empty());

    r = printPageCopies(p, s, 2, [](int) { return true; });
    EXPECT_EQ(r.sent, 2);
    ASSERT_EQ(p.sent.size(), 2u);
    EXPECT_EQ(p.sent[0].lines(), p.sent[1].lines());
    EXPECT_EQ(pagePrintQuestion(1).left(36),
              QStringLiteral("Do you want a Print? (1 copy request"));
    EXPECT_TRUE(pagePrintQuestion(3).startsWith(
        QStringLiteral("Do you want a Print? (3 copies requested).")));
}

TEST(PageCopiesTest, APrinterProblemIsReportedNotDropped) {
    PrintedSale s = sampleSale();
    s.Settings.A4Index = 5;
    RecordingPrinter p({QStringLiteral("Office")});
    p.failNext = QStringLiteral("The printer \"Office\" could not start the document.");
    const PrintReport r = printPageCopies(p, s, 1);
    EXPECT_EQ(r.sent, 0);
    ASSERT_EQ(r.notices.size(), 1);
    EXPECT_TRUE(r.notices[0].startsWith(QStringLiteral("There is no printer with index 5")));
    ASSERT_EQ(r.problems.size(), 1);
    EXPECT_EQ(r.problems[0],
              QStringLiteral("The printer \"Office\" could not start the document."));
    // The copy is kept, to be printed again.
    EXPECT_EQ(p.unsentCount(), 1);
    EXPECT_EQ(p.failed.back().title, QStringLiteral("Brevant receipt 1042"));
}

TEST(InvoicePageTest, CardNumbersShowOnlyTheirLastFourDigits) {
    PrintedSale s = sampleSale();
    s.PaymentDescriptions = QStringLiteral("Visa 4111111111111111: $ 112.50, ");
    RecordingPrinter p;
    printPageTotals(p, s);
    ASSERT_TRUE(p.EndDoc());
    EXPECT_TRUE(
        p.last().lines().contains(QStringLiteral("Received: Visa ************1111: $ 112.50, ")));
}

} // namespace
