// The painted printers: a real PDF written by the PDF backend and read back
// with pdftotext, and the Num Lock switch where there is an X display.
#include "platform/keyboard_ui.h"
#include "platform/printer_ui.h"

#include "support/gui_main_ui.h"
#include "support/printed_text.h"
#include "support/small_disk.h"

#include <QDir>
#include <QFile>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace bv::platform;
using bv::test::PdfText;
using bv::test::pdfToText;

namespace {

// pdftotext's text of a file, -layout keeping each printed line on one line;
// why pdftotext could not read it in its place.
QString pdfText(const QString& path, bool layout = true) {
    const PdfText pdf =
        pdfToText(path, layout ? QStringList{QStringLiteral("-layout")} : QStringList{});
    return pdf.error.isEmpty() ? pdf.text : pdf.error;
}

// The right edge in points of the first word `word` in the file.
double wordRight(const QString& path, const QString& word) {
    const PdfText pdf = pdfToText(path, {QStringLiteral("-bbox")});
    const QRegularExpression re(
        QStringLiteral("xMax=\"([0-9.]+)\"[^>]*>%1<").arg(QRegularExpression::escape(word)));
    const auto m = re.match(pdf.text);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

} // namespace

class PrinterPdfTest : public QObject {
    Q_OBJECT
private slots:
    void writesTheTextInOrderAndRightAlignsByTheDevicesMetrics() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("page.pdf"));
        PdfPrinter p(path);
        p.Font = SurfaceFont{QStringLiteral("Arial"), 12};
        // Measured by the font, not by counting characters.
        QVERIFY(p.TextWidth(QStringLiteral("WWWW")) > 2 * p.TextWidth(QStringLiteral("iiii")));
        p.CurrentX = 500;
        p.Print(QStringLiteral("Widget"), false);
        const QString amount = QStringLiteral("1234.50");
        p.CurrentX = 6000 - p.TextWidth(amount);
        p.Print(amount);
        p.CurrentX = 500;
        p.Print(QStringLiteral("Gadget"));
        QVERIFY(p.EndDoc());
        QCOMPARE(p.writtenFiles(), QStringList{path});
        const QStringList lines = pdfText(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.size() >= 2, qPrintable(lines.join(QLatin1Char('|'))));
        QVERIFY(lines[0].contains(QRegularExpression(QStringLiteral("Widget\\s+1234\\.50"))));
        QVERIFY(lines[1].contains(QStringLiteral("Gadget")));
        // The amount ends at 6000 twips (300 points) from the margin of 18.
        const double right = wordRight(path, amount);
        QVERIFY2(qAbs(right - 318) < 1.0, qPrintable(QString::number(right)));
    }

    void aLongDocumentGoesOnToASecondPageWithNothingLost() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.pdf"));
        PdfPrinter p(path);
        const int lines = static_cast<int>(p.ScaleHeight() / p.TextHeight()) + 20;
        for (int i = 1; i <= lines; ++i)
            p.Print(QStringLiteral("Line %1 end").arg(i));
        QCOMPARE(p.pageCount(), 2);
        QVERIFY(p.EndDoc());
        const QString text = pdfText(path, false);
        QCOMPARE(text.count(QLatin1Char('\f')), 2); // two pages
        QStringList want;
        for (int i = 1; i <= lines; ++i)
            want << QStringLiteral("Line %1 end").arg(i);
        const QStringList got =
            text.split(QRegularExpression(QStringLiteral("[\\n\\f]")), Qt::SkipEmptyParts);
        QCOMPARE(got, want);
    }

    // A long document's pages spooled out of memory are painted in their
    // turn: the file reads as the one painted from memory.
    void aSpooledDocumentPaintsEveryPage() {
        QTemporaryDir dir;
        const QString inMemory = dir.filePath(QStringLiteral("memory.pdf"));
        const QString spooled = dir.filePath(QStringLiteral("spooled.pdf"));
        int pages = 0;
        for (const QString& path : {inMemory, spooled}) {
            PdfPrinter p(path);
            if (path == spooled) p.setSpoolAfter(20);
            const int lines = static_cast<int>(p.ScaleHeight() / p.TextHeight()) * 3 + 5;
            for (int i = 1; i <= lines; ++i) {
                p.CurrentX = 300;
                p.Print(QStringLiteral("Line %1").arg(i), false);
                p.CurrentX = 4000;
                p.Print(QStringLiteral("%1.00").arg(i));
            }
            if (path == spooled) QVERIFY(p.heldPages() < p.pageCount());
            pages = p.pageCount();
            QVERIFY(p.EndDoc());
        }
        QCOMPARE(pages, 4);
        const QString text = pdfText(spooled);
        QCOMPARE(text.count(QLatin1Char('\f')), 4);
        QCOMPARE(text, pdfText(inMemory));
    }

    void aRollIsOnePageAsLongAsItsText() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("roll.pdf"));
        PdfPrinter p(path);
        p.Roll = true;
        const int lines = static_cast<int>(p.ScaleHeight() / p.TextHeight()) * 2;
        for (int i = 1; i <= lines; ++i)
            p.Print(QStringLiteral("Roll %1").arg(i));
        QVERIFY(p.EndDoc());
        QCOMPARE(pdfText(path, false).count(QLatin1Char('\f')), 1);
        // A second document goes to a file of its own.
        p.Print(QStringLiteral("next"));
        QVERIFY(p.EndDoc());
        QCOMPARE(p.writtenFiles().value(1), dir.filePath(QStringLiteral("roll-2.pdf")));
    }

    void aFileThatCannotBeWrittenIsReported() {
        PdfPrinter p(QStringLiteral("/nonexistent/folder/x.pdf"));
        p.Print(QStringLiteral("lost?"));
        const PrintResult r = p.EndDoc();
        QVERIFY(!r);
        QVERIFY2(r.message.contains(QStringLiteral("/nonexistent/folder/x.pdf")),
                 qPrintable(r.message));
        QVERIFY(p.writtenFiles().isEmpty());
    }

    // A PDF on a disk that fills as it is written: the full disk is told,
    // the file written before stays as it was and no part file is left;
    // with room again the next one goes in its place.
    void aFullDiskIsToldAndTheFileBeforeStays() {
        bv::test::SmallDisk disk(256);
        if (!disk.mounted()) QSKIP(qPrintable(disk.why()));
        const QString path = disk.file(QStringLiteral("report.pdf"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the report before");
        }
        QVERIFY(disk.fill());
        PdfPrinter p(path);
        for (int i = 1; i <= 200; ++i)
            p.Print(QStringLiteral("Line %1 of a report that does not fit").arg(i));
        const PrintResult r = p.EndDoc();
        QVERIFY(!r);
        QVERIFY2(r.message.startsWith(QStringLiteral("The disk is full: the PDF file")),
                 qPrintable(r.message));
        QVERIFY(p.writtenFiles().isEmpty());
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the report before"));
        QCOMPARE(QDir(disk.path()).entryList({QStringLiteral("report*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("report.pdf")});

        disk.makeRoom();
        PdfPrinter again(path);
        again.Print(QStringLiteral("Room again"));
        QVERIFY(again.EndDoc());
        QVERIFY(pdfText(path).contains(QStringLiteral("Room again")));
    }

    void numLockIsSwitchedOnWhereThereIsAnXDisplay() {
        if (numLockState() == NumLockState::Unknown) {
            switchNumLockOn(); // nothing to do and nothing to fail
            QSKIP("no X display");
        }
        switchNumLockOn();
        QCOMPARE(numLockState(), NumLockState::On);
        switchNumLockOn(); // already on: left alone
        QCOMPARE(numLockState(), NumLockState::On);
    }
};

BV_GUI_TEST_MAIN(PrinterPdfTest)
#include "printer_pdf_guitest.moc"
