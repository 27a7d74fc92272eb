// The painted printers: a real PDF written by the PDF backend and read back
// with pdftotext, and the Num Lock switch where there is an X display.
#include "platform/keyboard_ui.h"
#include "platform/printer_ui.h"
#include "platform/surface_font_ui.h"

#include "support/gui_main_ui.h"
#include "support/printed_text.h"
#include "support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QProcess>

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

// A PDF printer that keeps each job it sends, and lets its resolution be
// set as the system printer's is for each printer.
class KeptPdf : public PdfPrinter {
public:
    using PaintedPrinter::setResolution;
    using PdfPrinter::PdfPrinter;
    std::vector<PrintJob> kept;

protected:
    PrintResult send(const PrintJob& job) override {
        kept.push_back(job);
        return PdfPrinter::send(job);
    }
};

// The PDF printer's page, A4 with a quarter inch clear all round, on `dpi`
// dots to the inch.
std::unique_ptr<QPrinter> pdfPage(const QString& path, int dpi) {
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                 QMarginsF(18, 18, 18, 18), QPageLayout::Point));
    p->setResolution(dpi);
    p->setOutputFileName(path);
    return p;
}

// The width and line height of `text` in `font` measured afresh on `dpi`
// dots to the inch, in twips.
double freshWidth(const SurfaceFont& font, const QString& text, int dpi) {
    auto device = pdfPage({}, dpi);
    return QFontMetricsF(qtFont(font), device.get()).horizontalAdvance(text) * kTwipsPerInch / dpi;
}
double freshHeight(const SurfaceFont& font, int dpi) {
    auto device = pdfPage({}, dpi);
    return QFontMetricsF(qtFont(font), device.get()).lineSpacing() * kTwipsPerInch / dpi;
}

// The pages of a PDF file as pdftoppm renders them, page after page.
QList<QByteArray> rendered(const QString& pdf, const QString& prefix) {
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("36"), pdf, prefix});
    if (!render.waitForFinished(60000) || render.exitCode() != 0) return {};
    const QFileInfo p(prefix);
    QList<QByteArray> pages;
    for (const QString& name : QDir(p.path()).entryList({p.fileName() + QStringLiteral("-*.ppm")},
                                                        QDir::Files, QDir::Name)) {
        QFile f(p.path() + QLatin1Char('/') + name);
        if (f.open(QIODevice::ReadOnly)) pages << f.readAll();
    }
    return pages;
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

    // Texts in several fonts and colours over two pages, each line a name
    // and one figure right-aligned in its own font: every figure ends at its
    // column by a fresh measure of that font, and the pages paint as each
    // text painted with its own font, pen and metrics would.
    void aDocumentInSeveralFontsPaintsAsEachTextOnItsOwnWould() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString ours = dir.filePath(QStringLiteral("ours.pdf"));
        const QString alone = dir.filePath(QStringLiteral("alone.pdf"));
        const SurfaceFont fonts[] = {{QStringLiteral("Arial"), 10},
                                     {QStringLiteral("Times New Roman"), 14, true},
                                     {QStringLiteral("Courier New"), 9, false, true},
                                     {QStringLiteral("Arial"), 10, true}};
        const unsigned colours[] = {kBlack, 0xC00000, kBlue};
        const QString figure = QStringLiteral("1234.50");
        KeptPdf p(ours);
        for (int page = 0; page < 2; ++page) {
            if (page > 0) p.NewPage();
            for (int i = 0; i < 12; ++i) {
                p.Font = fonts[i % 4];
                p.ForeColor = colours[(i / 2 + page) % 3];
                p.CurrentX = 500;
                p.Print(QStringLiteral("Line %1").arg(i), false);
                p.CurrentX = 7000 - p.TextWidth(figure);
                p.Print(figure);
            }
        }
        QVERIFY(p.EndDoc());
        QCOMPARE(p.kept.size(), size_t(1));
        const PrintJob& job = p.kept.front();
        QCOMPARE(job.pages.size(), size_t(2));
        for (const auto& page : job.pages)
            for (const DrawnText& t : page)
                if (t.text == figure)
                    QVERIFY2(qAbs(t.x + freshWidth(t.font, figure, PaintedPrinter::kDefaultDpi) -
                                  7000) < 1e-6,
                             qPrintable(t.font.name));

        {
            auto device = pdfPage(alone, PaintedPrinter::kDefaultDpi);
            QPainter painter(device.get());
            const double k = PaintedPrinter::kDefaultDpi / double(kTwipsPerInch);
            for (size_t i = 0; i < job.pages.size(); ++i) {
                if (i > 0) QVERIFY(device->newPage());
                for (const DrawnText& t : job.pages[i]) {
                    const QFont f = qtFont(t.font);
                    painter.setFont(f);
                    painter.setPen(QColor::fromRgb(t.color));
                    painter.drawText(
                        QPointF(t.x * k, t.y * k + QFontMetricsF(f, device.get()).ascent()),
                        t.text);
                }
            }
        }
        const QList<QByteArray> a = rendered(ours, dir.filePath(QStringLiteral("ours")));
        const QList<QByteArray> b = rendered(alone, dir.filePath(QStringLiteral("alone")));
        QCOMPARE(a.size(), 2);
        QVERIFY(a == b);
    }

    // The metrics follow the resolution the document is laid on (the system
    // printer's changes with the printer chosen).
    void theMetricsFollowAChangeOfResolution() {
        QTemporaryDir dir;
        KeptPdf p(dir.filePath(QStringLiteral("dots.pdf")), {QStringLiteral("PDF")}, 80, 72);
        p.Font = SurfaceFont{QStringLiteral("Arial"), 10};
        const QString text = QStringLiteral("Widget 12.50");
        QVERIFY(freshWidth(p.Font, text, 72) != freshWidth(p.Font, text, 1200) ||
                freshHeight(p.Font, 72) != freshHeight(p.Font, 1200));
        QCOMPARE(p.TextWidth(text), freshWidth(p.Font, text, 72));
        QCOMPARE(p.TextHeight(), freshHeight(p.Font, 72));
        p.setResolution(1200);
        QCOMPARE(p.TextWidth(text), freshWidth(p.Font, text, 1200));
        QCOMPARE(p.TextHeight(), freshHeight(p.Font, 1200));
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
