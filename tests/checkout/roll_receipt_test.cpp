/*
 * Tests printing a sale's receipt to a roll printer, plus reading the sale print settings from a
 * fresh store. Each roll test starts from sampleSale, changes one setting or field, and prints
 * through a RecordingPrinter. It then checks the recorded job's joined lines, drawn texts, fonts
 * and right edges. The receipt helper checks that exactly one job went out with no problems, so
 * most tests only inspect the job it returns. The settings test resets the store before and after
 * reading it, so its defaults do not leak into other tests.
 */
#include "checkout/roll_receipt.h"

#include "sale_print_fixture.h"

#include <gtest/gtest.h>

using namespace bv::checkout;
using bv::platform::DrawnText;
using bv::platform::PrintJob;
using bv::platform::RecordingPrinter;
using bv::test::allTexts;
using bv::test::findText;
using bv::test::rightEdge;
using bv::test::sampleSale;

namespace {

// Prints the sale to a recording printer that offers "Page" and "Roll" and returns the last job
// sent. If nothing was sent, it returns an empty PrintJob, so the caller's own checks fail instead
// of reading a job that is not there.
PrintJob receipt(const PrintedSale& s) {
    RecordingPrinter p({QStringLiteral("Page"), QStringLiteral("Roll")});
    const PrintReport r = printRollReceipt(p, s);
    EXPECT_EQ(r.sent, 1);
    // The problems are joined with '|' into the failure message, so one failed expectation shows
    // every problem reported.
    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join(QLatin1Char('|')).toStdString();
    return p.sent.empty() ? PrintJob{} : p.last();
}

TEST(RollReceiptTest, AReceiptOnTheRollPrinterWithItsColumns) {
    PrintedSale s = sampleSale();
    // T2 is expected as the company block's font name (checked below), and RollSize as the item
    // lines' font size (8, checked at the item).
    s.Settings.T2 = QStringLiteral("Arial Narrow");
    s.Settings.RollSize = 8;
    const PrintJob job = receipt(s);
    EXPECT_EQ(job.printerName, QStringLiteral("Roll"));
    EXPECT_TRUE(job.roll);
    ASSERT_EQ(job.pages.size(), 1u);
    const QStringList lines = job.lines();
    // The header block in order: three address lines, the tax number, the merchant line, the title
    // with the serial, time and date, the seller, and the currency heading over the amount column.
    EXPECT_EQ(lines.mid(0, 9), (QStringList{"Greenfield Hardware", "12 Main Street Riverside",
                                            "Springfield 4410  Phone 555 0101", "GST No 12-345-678",
                                            "Merchant 99001", "CASH SALE    Serial No: 1042",
                                            "14:05, 16 Dec 26", "Sold by: Mary", "$"}));
    const auto texts = allTexts(job);
    // The first drawn text is the company name: at (100, 100), 12 point, bold, in the T2 font.
    const DrawnText& coy = texts.front();
    EXPECT_EQ(coy.y, 100);
    EXPECT_EQ(coy.font.name, QStringLiteral("Arial Narrow"));
    EXPECT_EQ(coy.font.size, 12);
    EXPECT_TRUE(coy.font.bold);
    EXPECT_EQ(coy.x, 100);

    // Item at Twips1, quantity ending at Twips2, price at Twips3, total at Twips4.
    QStringList row;
    // Every text drawn at the item's y belongs to its row, so the row is rebuilt from all texts
    // that share that y.
    const DrawnText* item = findText(texts, QStringLiteral("Garden hose 20m"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->font.size, 8);
    for (const auto& t : texts)
        if (t.y == item->y) row << t.text;
    EXPECT_EQ(row, (QStringList{"Garden hose 20m", "2", " @", "22.50", "45.00"}));
    for (const auto& t : texts) {
        if (t.y != item->y) continue;
        // Expected right edges: quantity at 2300, price at 3200, total at 4000, the last three
        // column edges. Texts with no checked edge, the item name and " @", get -1 and are skipped
        // by the want > 0 test.
        const double want = t.text == QStringLiteral("2")       ? 2300
                            : t.text == QStringLiteral("22.50") ? 3200
                            : t.text == QStringLiteral("45.00") ? 4000
                                                                : -1;
        if (want > 0) {
            EXPECT_DOUBLE_EQ(rightEdge(t), want) << t.text.toStdString();
        }
    }
    const DrawnText* currency = findText(texts, QStringLiteral("$"));
    ASSERT_TRUE(currency);
    // The currency heading is right-aligned on the total column, the same 4000 edge as the line
    // totals.
    EXPECT_DOUBLE_EQ(rightEdge(*currency), 4000);

    EXPECT_TRUE(lines.contains(QStringLiteral("GROSS  112.50")));
    EXPECT_TRUE(lines.contains(QStringLiteral("TOTAL CHARGE 112.50")));
    // Change is received minus total: 120.00 - 112.50 = 7.50.
    EXPECT_TRUE(lines.contains(QStringLiteral("Amount received  120.00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Change given  7.50")));
    // The total amount must also be drawn as a text of its own, not only inside a joined line.
    const DrawnText* total = findText(texts, QStringLiteral("112.50"));
    ASSERT_TRUE(total);
}

// With the company block off, nothing comes before the title, so it starts at y 0 in
// defaultRollFont rather than in T2.
TEST(RollReceiptTest, WithoutTheCompanyBlockItStartsAtTheTopInOurDefaultFont) {
    PrintedSale s = sampleSale();
    s.Settings.CoyCheck = false;
    s.Settings.RollSize = 8;
    const PrintJob job = receipt(s);
    const auto texts = allTexts(job);
    ASSERT_FALSE(texts.empty());
    // The title text ends in three spaces; the serial is drawn as a separate text.
    EXPECT_EQ(texts.front().text, QStringLiteral("CASH SALE   "));
    EXPECT_EQ(texts.front().y, 0);
    EXPECT_EQ(texts.front().font.name, defaultRollFont().name);
    EXPECT_EQ(texts.front().font.size, defaultRollFont().size);
    // The second footer sets the roll size, the font name stays the default.
    const DrawnText* footer = findText(texts, s.SaleFooter2);
    ASSERT_TRUE(footer);
    // Size 12 here, unlike the items' 8 from RollSize, even though the font name is the default.
    EXPECT_EQ(footer->font.size, 12);
    EXPECT_EQ(footer->font.name, defaultRollFont().name);
}

// Each case sets whether item prices include tax and the tax factor. Only a factor above 1 gives a
// tax line. For 1.125, both layouts expect 12.50: 112.50 less 112.50 / 1.125 for the inclusive
// net, and 100.00 times 0.125 for the exclusive one. Factors of 1, 0 and -2 must print no GST
// line.
TEST(RollReceiptTest, TheTaxLine) {
    struct Case {
        bool incl;
        double tf;
        const char* net;
        const char* line; // "" for none
    };
    const Case cases[] = {
        {true, 1.125, "112.50", "  (includes GST of $ 12.50)"},
        {false, 1.125, "100.00", "  plus  GST @  12.50"},
        {true, 1.0, "112.50", ""},
        {false, 1.0, "100.00", ""},
        {true, 0.0, "112.50", ""},
        {false, -2.0, "100.00", ""},
    };
    for (const Case& c : cases) {
        PrintedSale s = sampleSale();
        s.Settings.ItemsInclTax = c.incl;
        s.TaxFactorThing = c.tf;
        s.ChargeNetTotal = QString::fromLatin1(c.net);
        const PrintJob job = receipt(s);
        const QStringList lines = job.lines();
        // The tax line, when there is one, is expected directly after the NET line, so everything
        // is located relative to it.
        const qsizetype net = lines.indexOf(QStringLiteral("NET  ") + s.ChargeNetTotal);
        ASSERT_GE(net, 0) << c.tf;
        // QStringList::value returns an empty string past the end, so a NET line that comes last
        // still gives a comparable next line.
        const QString next = lines.value(net + 1);
        // A case with expected text compares the next line exactly. A case without one only checks
        // that the next line has no GST in it.
        if (*c.line) {
            EXPECT_EQ(next, QString::fromLatin1(c.line)) << c.incl << " " << c.tf;
        } else {
            EXPECT_FALSE(next.contains(QStringLiteral("GST"))) << next.toStdString();
        }
        // Only the exclusive case with tax draws the tax amount as its own text, right-aligned on
        // the total column.
        if (!c.incl && c.tf == 1.125) {
            const auto texts = allTexts(job);
            const DrawnText* tax = findText(texts, QStringLiteral("12.50"));
            ASSERT_TRUE(tax);
            EXPECT_DOUBLE_EQ(rightEdge(*tax), 4000);
        }
    }
}

TEST(RollReceiptTest, TheClosingLinesBySaleType) {
    PrintedSale s = sampleSale();
    // Received equals the total, so the change line still prints with 0.00 and there is no
    // amount-to-pay line.
    s.ReceivedForPrint = QStringLiteral("112.50");
    s.ChangeAmount = QStringLiteral("0.00");
    QStringList lines = receipt(s).lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Change given  0.00")));
    EXPECT_FALSE(lines.filter(QStringLiteral("AMOUNT TO PAY")).size());

    s.ReceivedForPrint = QStringLiteral("100.00");
    // A negative change of -12.50 prints as "AMOUNT TO PAY  12.50" without the sign, bold and
    // underlined, and replaces the change line.
    s.ChangeAmount = QStringLiteral("-12.50");
    PrintJob job = receipt(s);
    lines = job.lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("AMOUNT TO PAY  12.50")));
    EXPECT_FALSE(lines.filter(QStringLiteral("Change given")).size());
    const auto owingTexts = allTexts(job);
    const DrawnText* owing = findText(owingTexts, QStringLiteral("AMOUNT TO PAY "));
    ASSERT_TRUE(owing);
    EXPECT_TRUE(owing->font.bold && owing->font.underline);

    // A refund prints its title in place of TOTAL CHARGE. The amount is shown without its minus
    // sign, bold, underlined and right-aligned at 4000. The title is bold but not underlined, and
    // a details line follows.
    s = sampleSale();
    s.SaleType = QStringLiteral("Refund");
    s.SaleTitle = QStringLiteral("REFUND");
    s.ChargeTotal = QStringLiteral("-25.00");
    s.SaleDetailsEntry = QStringLiteral("Faulty tap returned");
    job = receipt(s);
    lines = job.lines();
    EXPECT_FALSE(lines.filter(QStringLiteral("TOTAL CHARGE")).size());
    EXPECT_TRUE(lines.contains(QStringLiteral("REFUND  25.00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Details: Faulty tap returned")));
    const auto texts = allTexts(job);
    const DrawnText* amount = findText(texts, QStringLiteral("25.00"));
    ASSERT_TRUE(amount);
    EXPECT_TRUE(amount->font.bold && amount->font.underline);
    EXPECT_DOUBLE_EQ(rightEdge(*amount), 4000);
    const DrawnText* title = findText(texts, QStringLiteral("REFUND "));
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->font.bold);
    EXPECT_FALSE(title->font.underline);
}

TEST(RollReceiptTest, ADiscountHasItsLineBetweenGrossAndNet) {
    PrintedSale s = sampleSale();
    s.DiscountAmount = QStringLiteral("-12.50");
    s.ChargeNetTotal = QStringLiteral("100.00");
    s.ChargeTotal = QStringLiteral("100.00");
    s.ChangeAmount = QStringLiteral("20.00");
    const QStringList lines = receipt(s).lines();
    const qsizetype gross = lines.indexOf(QStringLiteral("GROSS  112.50"));
    // Discount -12.50 on gross 112.50 leaves net 100.00. Received 120.00 gives change 20.00.
    const qsizetype discount = lines.indexOf(QStringLiteral("Discount  -12.50"));
    const qsizetype net = lines.indexOf(QStringLiteral("NET  100.00"));
    ASSERT_GE(gross, 0) << lines.join(u'|').toStdString();
    EXPECT_GT(discount, gross) << lines.join(u'|').toStdString();
    EXPECT_GT(net, discount);
    // No discount, no line.
    EXPECT_TRUE(receipt(sampleSale()).lines().filter(QStringLiteral("Discount")).isEmpty());
}

TEST(RollReceiptTest, TheTrailerFeedsTheRollPastTheCutter) {
    // Both settings of AutoAdvance are run; the only difference expected is the number of empty
    // lines before the final space.
    for (bool advance : {false, true}) {
        PrintedSale s = sampleSale();
        s.Settings.AutoAdvance = advance;
        const PrintJob job = receipt(s);
        const auto texts = allTexts(job);
        const DrawnText* footer = findText(texts, s.SaleFooter2);
        ASSERT_TRUE(footer);
        ASSERT_EQ(texts.back().text, QStringLiteral(" "));
        // Line heights come from fixedTextHeight of each text's own font, because the footer is
        // drawn in a larger size than the trailer.
        const double line = bv::platform::fixedTextHeight(texts.back().font);
        const double footerLine = bv::platform::fixedTextHeight(footer->font);
        // The footer's line, then (12 +) 2 empty lines, then the line of one space.
        const int empty = advance ? 14 : 2;
        // Example: without advance, the space sits at footer.y + footer line height + 2 trailer
        // lines; with advance, it sits 14 trailer lines below the footer's line.
        EXPECT_DOUBLE_EQ(texts.back().y, footer->y + footerLine + empty * line) << advance;
        // The job's height ends exactly one line below the final space, so the whole trailer is
        // fed out.
        EXPECT_DOUBLE_EQ(job.height, texts.back().y + line);
    }
}

TEST(RollReceiptTest, ARefusedPrintIsDiscardedAndAMissingRollPrinterSaysSo) {
    PrintedSale s = sampleSale();
    // Only "Page" exists, so the roll index has no matching printer to use.
    RecordingPrinter p({QStringLiteral("Page")});
    // The third argument answers the print question; returning false refuses it, so the job is
    // killed and counted as discarded, never sent.
    const PrintReport r = printRollReceipt(p, s, [] { return false; });
    EXPECT_EQ(r.discarded, 1);
    EXPECT_EQ(p.killed, 1);
    EXPECT_TRUE(p.sent.empty());
    // RollIndex 1 names no printer: the receipt goes to the one there is,
    // and the operator is told where (the print itself is no problem).
    EXPECT_TRUE(r.problems.isEmpty());
    ASSERT_EQ(r.notices.size(), 1);
    EXPECT_TRUE(r.notices[0].contains(QStringLiteral("\"Page\"")));
    EXPECT_EQ(rollPrintQuestion().left(20), QStringLiteral("Do you want a Print?"));
}

// The roll's tax line names the tax; a till whose tax has no name prints no
// line about it rather than "  plus   @".
TEST(RollReceiptTest, ATaxWithNoNamePrintsNoTaxLine) {
    // A tax name of a single space counts as having no name, in both layouts; the line after NET
    // must then be TOTAL CHARGE itself.
    for (const bool incl : {true, false}) {
        PrintedSale s = sampleSale();
        s.Settings.ItemsInclTax = incl;
        s.TaxFactorThing = 1.125;
        s.TaxName = QStringLiteral(" ");
        const QStringList lines = receipt(s).lines();
        const qsizetype net = lines.indexOf(QStringLiteral("NET  ") + s.ChargeNetTotal);
        ASSERT_GE(net, 0);
        EXPECT_FALSE(lines.value(net + 1).contains(QStringLiteral("plus"))) << incl;
        EXPECT_FALSE(lines.value(net + 1).contains(QStringLiteral("includes"))) << incl;
        EXPECT_TRUE(lines.value(net + 1).startsWith(QStringLiteral("TOTAL CHARGE")))
            << lines.value(net + 1).toStdString();
    }
}

TEST(RollReceiptTest, TheJobIsNamedForTheSale) {
    PrintedSale s = sampleSale();
    // The job title carries the sale type and the serial 1042; a refund changes only the type
    // word.
    EXPECT_EQ(receipt(s).title, QStringLiteral("Brevant receipt 1042"));
    s.SaleType = QStringLiteral("Refund");
    s.ChargeTotal = QStringLiteral("-25.00");
    EXPECT_EQ(receipt(s).title, QStringLiteral("Brevant refund 1042"));
}

TEST(RollReceiptTest, LongFooterTextsWrapOnTheRoll) {
    PrintedSale s = sampleSale();
    RecordingPrinter p({QStringLiteral("Page"), QStringLiteral("Roll")});
    // A width narrower than the default, so that the long payment text must wrap rather than
    // overrun.
    p.width = 4700; // a narrow roll
    s.PaymentDescriptions =
        QStringLiteral("Cash: $ 20.00, Cheque 000123: $ 50.00, Visa 4111111111111111: $ 42.50, ");
    printRollReceipt(p, s);
    ASSERT_EQ(p.sent.size(), 1u);
    QString joined;
    for (const auto& t : allTexts(p.last())) {
        // Every drawn text must end within the roll's width; 1e-9 absorbs floating-point rounding
        // of the right edge.
        EXPECT_LE(rightEdge(t), 4700 + 1e-9) << t.text.toStdString();
        // Texts below the top are joined with spaces, so a masked card number split across wrapped
        // lines can still be found in one piece.
        if (t.y > 0 && !t.text.isEmpty()) joined += t.text + QLatin1Char(' ');
    }
    // The long card number appears masked, with only its last four digits kept.
    EXPECT_TRUE(joined.contains(QStringLiteral("Visa ************1111:")));
}

} // namespace

#include "settings/settings_store.h"
#include "support/till_folder.h"

namespace {

TEST(SalePrintSettingsTest, ReadsTheStoreAndBothSalesLayouts) {
    // A temporary till folder gives the store a fresh place to read from; ok() must hold before
    // anything is read.
    bv::test::TillFolder till;
    ASSERT_TRUE(till.ok()) << till.error().toStdString();
    // Reset before reading, so fromStore sees only defaults; reset again at the end for the tests
    // that follow.
    bv::settings::resetSettings();
    const SalePrintSettings s = SalePrintSettings::fromStore();
    EXPECT_EQ(s.PageColumns[0], 200);
    EXPECT_EQ(s.PageColumns[8], 10900);
    EXPECT_EQ(s.ScreenColumns[8], 9500);
    // The default column edges are the same four the roll tests above expect.
    EXPECT_EQ(s.Twips, (std::array<double, 4>{100, 2300, 3200, 4000}));
    EXPECT_EQ(s.RollSize, 10);
    // Fresh settings print to the system's default printer.
    EXPECT_EQ(s.RollIndex, bv::platform::kSystemDefaultPrinter);
    EXPECT_EQ(s.A4Index, bv::platform::kSystemDefaultPrinter);
    EXPECT_EQ(s.T2, QStringLiteral("Arial"));
    EXPECT_EQ(s.CustTwips, 2500);
    EXPECT_TRUE(s.CoyCheck);
    EXPECT_TRUE(s.PrintTax);
    bv::settings::resetSettings();
}

} // namespace
