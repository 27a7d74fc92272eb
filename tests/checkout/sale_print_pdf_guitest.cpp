// An invoice page and a roll receipt printed to real PDF files and read back
// with pdftotext: the right lines in the right order, and a long invoice
// going on to a second page with every line on paper. Set
// BREVANT_KEEP_PRINTS to a folder to keep the files and look at them.
#include "checkout/invoice_page.h"
#include "checkout/roll_receipt.h"
#include "platform/printer_ui.h"

#include "sale_print_fixture.h"
#include "support/gui_main_ui.h"
#include "support/printed_text.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace bv::checkout;
using bv::platform::PdfPrinter;
using bv::test::inOrder;
using bv::test::pdfLines;
using bv::test::squeezed;

namespace {

// The pages pdftotext finds (each ends in a form feed); -1 when it could not
// read the file, the reason being in the log.
int pageCount(const QString& path) {
    const bv::test::PdfText pdf = bv::test::pdfToText(path);
    return pdf.error.isEmpty() ? static_cast<int>(pdf.text.count(QLatin1Char('\f'))) : -1;
}

PrintedSale invoiceSale() {
    PrintedSale s = bv::test::sampleSale();
    s.SaleTitle = QStringLiteral("INVOICE");
    s.SaleType = QStringLiteral("Charge (Invoice)");
    s.SaleFooter1 = QStringLiteral("Payment to be made within 28 days of Invoice.");
    s.SaleDetailsEntry = QStringLiteral("Order 77, deliver Friday");
    s.ReceivedForPrint = s.ChargeTotal;
    s.ChangeAmount = QStringLiteral("0.00");
    s.DiscountAmount = QStringLiteral("-11.25");
    s.ChargeNetTotal = QStringLiteral("101.25");
    s.ChargeTotal = QStringLiteral("101.25");
    s.PrintCustomerDetails = true;
    s.Customer = {QStringLiteral("Mrs"),         QStringLiteral("Jones"),
                  QStringLiteral("C0042"),       QStringLiteral("Jones Landscaping"),
                  QStringLiteral("4 Elm Road"),  QStringLiteral("Hillcrest"),
                  QStringLiteral("Springfield"), QStringLiteral("NSW")};
    return s;
}

} // namespace

class SalePrintPdfTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir tmp;
    QString folder() const {
        const QString keep = qEnvironmentVariable("BREVANT_KEEP_PRINTS");
        if (!keep.isEmpty()) QDir().mkpath(keep);
        return keep.isEmpty() ? tmp.path() : keep;
    }

private slots:
    void anInvoicePageReadsInOrder() {
        const QString path = folder() + QStringLiteral("/invoice.pdf");
        PdfPrinter p(path, {QStringLiteral("Office laser")});
        const PrintReport r = printPageCopies(p, invoiceSale(), 1);
        QVERIFY2(r.problems.isEmpty(), qPrintable(r.problems.join(QLatin1Char('|'))));
        QCOMPARE(r.sent, 1);
        const QStringList got = pdfLines(path);
        const QStringList want{
            QStringLiteral("Greenfield Hardware"),
            QStringLiteral("INVOICE Serial No: 1042"),
            QStringLiteral("Sold by: Mary"),
            QStringLiteral("Customer:"),
            QStringLiteral("Mrs Jones Account No: C0042"),
            QStringLiteral("Jones Landscaping"),
            QStringLiteral("Barcode No Item Name Qty @ $ @ GST $ unit Excl GST $ GST $ Incl GST $"),
            QStringLiteral("9400001 Garden hose 20m 2 20.00 2.50 each 40.00 5.00 45.00"),
            QStringLiteral("9400002 Tap fitting 3 20.00 2.50 each 60.00 7.50 67.50"),
            QStringLiteral("GROSS 100.00 12.50 112.50"),
            QStringLiteral("Discount -10.00 -1.25 -11.25"),
            QStringLiteral("NET 90.00 11.25 101.25"),
            QStringLiteral("TOTAL CHARGE 101.25"),
            QStringLiteral("Payment to be made within 28 days of Invoice."),
            QStringLiteral("Details: Order 77, deliver Friday"),
            QStringLiteral("Thank you for your custom. Please call again."),
        };
        QCOMPARE(inOrder(got, want), squeezed(want));
        QCOMPARE(pageCount(path), 1);
    }

    void aRollReceiptReadsInOrder() {
        const QString path = folder() + QStringLiteral("/receipt.pdf");
        PdfPrinter p(path, {QStringLiteral("Office laser"), QStringLiteral("Receipt printer")});
        PrintedSale s = bv::test::sampleSale();
        s.Settings.RollSize = 9;
        const PrintReport r = printRollReceipt(p, s);
        QVERIFY2(r.problems.isEmpty(), qPrintable(r.problems.join(QLatin1Char('|'))));
        const QStringList got = pdfLines(path);
        const QStringList want{
            QStringLiteral("Greenfield Hardware"),
            QStringLiteral("CASH SALE Serial No: 1042"),
            QStringLiteral("14:05, 16 Dec 26"),
            QStringLiteral("Sold by: Mary"),
            QStringLiteral("Garden hose 20m 2 @ 22.50 45.00"),
            QStringLiteral("Tap fitting 3 @ 22.50 67.50"),
            QStringLiteral("GROSS 112.50"),
            QStringLiteral("NET 112.50"),
            QStringLiteral("(includes GST of $ 12.50)"),
            QStringLiteral("TOTAL CHARGE 112.50"),
            QStringLiteral("Amount received 120.00"),
            QStringLiteral("Change given 7.50"),
            QStringLiteral("Received With Thanks."),
            QStringLiteral("Received: Cash: $ 120.00,"),
        };
        QCOMPARE(inOrder(got, want), squeezed(want));
        QCOMPARE(pageCount(path), 1);
    }

    void aLongInvoiceGoesOnToASecondPage() {
        const QString path = folder() + QStringLiteral("/long-invoice.pdf");
        PdfPrinter p(path);
        PrintedSale s = invoiceSale();
        s.Lines.clear();
        for (int i = 1; i <= 70; ++i)
            s.Lines.push_back({QStringLiteral("94%1").arg(i, 5, 10, QLatin1Char('0')),
                               QStringLiteral("Item number %1 (boxed)").arg(i), 1, 1.00, 1.125,
                               QStringLiteral("each"), 1.00, 1.125});
        QCOMPARE(printPageCopies(p, s, 1).sent, 1);
        QCOMPARE(pageCount(path), 2);
        QStringList items;
        const QRegularExpression item(QStringLiteral("^94\\d{5}Itemnumber(\\d+)\\(boxed\\)"));
        for (const QString& l : pdfLines(path)) {
            const auto m = item.match(l);
            if (m.hasMatch()) items << m.captured(1);
        }
        QStringList want;
        for (int i = 1; i <= 70; ++i)
            want << QString::number(i);
        QCOMPARE(items, want);
        QVERIFY(pdfLines(path).contains(QStringLiteral("Thankyouforyourcustom.Pleasecallagain.")));
    }
};

BV_GUI_TEST_MAIN(SalePrintPdfTest)
#include "sale_print_pdf_guitest.moc"
