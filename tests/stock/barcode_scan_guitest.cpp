// Our bars read back by a scanner that is not ours: zbar (a library used by
// this test only) decodes the bars drawn into a 300-dpi image, as a printed
// label would be seen, back to their text.
#include "stock/barcode_bars.h"
#include "stock/barcode_encoders.h"
#include "stock/label_engine.h"

#include "platform/dialogs.h"
#include "platform/printer_ui.h"
#include "platform/recording_surface.h"
#include "platform/seams.h"
#include "platform/surface_font_ui.h"
#include "platform/surface_paint_ui.h"
#include "ui/screen_surface_ui.h"

#include "support/gui_main_ui.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <zbar.h>

using namespace bv::stock;
using bv::platform::DrawnRect;
using namespace zbar;

namespace {

constexpr double kDpi = 300;

// A recorder with the pixels of a 300-dpi image, so bars keep to its dots.
class ImageSurface : public bv::platform::RecordingSurface {
public:
    double TwipsPerPixel() const override { return bv::platform::kTwipsPerInch / kDpi; }
};

// The bars of an encoding at `points`, on white with room around them.
QImage drawn(const BarcodeResult& r, double points) {
    ImageSurface s;
    s.CurrentX = 300;
    s.CurrentY = 300;
    drawBars(s, barPattern(r.symbol), points);
    double right = 0;
    double bottom = 0;
    for (const DrawnRect& d : s.rects) {
        right = std::max(right, d.x + d.width);
        bottom = std::max(bottom, d.y + d.height);
    }
    const double k = kDpi / bv::platform::kTwipsPerInch;
    QImage image(static_cast<int>((right + 600) * k), static_cast<int>((bottom + 300) * k),
                 QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    bv::platform::paintRects(painter, s.rects, k);
    return image;
}

struct Read {
    QString type;
    QString data;
};

// Every symbol zbar finds in the image, add-ons as symbols of their own.
std::vector<Read> scan(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_Grayscale8);
    const int w = image.width();
    const int h = image.height();
    std::vector<unsigned char> raw(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        std::copy_n(image.constScanLine(y), w, raw.begin() + static_cast<ptrdiff_t>(y) * w);

    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    zbar_image_scanner_set_config(scanner, ZBAR_EAN2, ZBAR_CFG_ENABLE, 1);
    zbar_image_scanner_set_config(scanner, ZBAR_EAN5, ZBAR_CFG_ENABLE, 1);
    zbar_image_scanner_set_config(scanner, ZBAR_UPCA, ZBAR_CFG_ENABLE, 1);
    zbar_image_scanner_set_config(scanner, ZBAR_UPCE, ZBAR_CFG_ENABLE, 1);
    zbar_image_scanner_set_config(scanner, ZBAR_ISBN10, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_ISBN13, ZBAR_CFG_ENABLE, 0);
    zbar_image_t* zimage = zbar_image_create();
    zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zimage, static_cast<unsigned>(w), static_cast<unsigned>(h));
    zbar_image_set_data(zimage, raw.data(), raw.size(), nullptr);
    zbar_scan_image(scanner, zimage);
    std::vector<Read> out;
    const auto add = [&](const zbar_symbol_t* s) {
        out.push_back({QString::fromLatin1(zbar_get_symbol_name(zbar_symbol_get_type(s))),
                       QString::fromLatin1(zbar_symbol_get_data(s))});
    };
    for (const zbar_symbol_t* s = zbar_image_first_symbol(zimage); s; s = zbar_symbol_next(s)) {
        // A number with its add-on comes as one composite of the two.
        if (zbar_symbol_get_type(s) == ZBAR_COMPOSITE)
            for (const zbar_symbol_t* c = zbar_symbol_first_component(s); c;
                 c = zbar_symbol_next(c))
                add(c);
        else
            add(s);
    }
    zbar_image_destroy(zimage);
    zbar_image_scanner_destroy(scanner);
    return out;
}

QString shown(const std::vector<Read>& reads) {
    QStringList parts;
    for (const Read& r : reads)
        parts.append(r.type + QLatin1Char(':') + r.data);
    return parts.join(QStringLiteral(", "));
}

// A selection of items with the EAN-13 numbers given.
class Items : public StockCursor {
public:
    explicit Items(const QStringList& numbers) {
        for (const QString& n : numbers) {
            TicketItem item;
            item.Barcode = *makeBarcode(QStringLiteral("EAN-13"), n, true);
            item.ItemName = QStringLiteral("Item ") + n;
            items_.push_back(item);
        }
    }
    TicketItem current() override { return items_[pos_]; }
    void next() override {
        if (pos_ + 1 < items_.size())
            ++pos_;
        else
            end_ = true;
    }
    bool endOfSelection() const override { return end_; }
    void clearEndOfSelection() override { end_ = false; }

private:
    std::vector<TicketItem> items_;
    size_t pos_ = 0;
    bool end_ = false;
};

} // namespace

class BarcodeScanTest : public QObject {
    Q_OBJECT
private slots:
    void theScannerReadsOurBars_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("check");
        QTest::addColumn<double>("points");
        // What zbar reports, symbols in the order it finds them.
        QTest::addColumn<QString>("read");
        const auto row = [](const char* name, const char* type, const char* text, bool check,
                            double points, const char* read) {
            QTest::newRow(name) << QString::fromLatin1(type) << QString::fromLatin1(text) << check
                                << points << QString::fromLatin1(read);
        };
        // Code 39 carries its check character as data.
        row("code 39", "Code 39", "CODE 39", true, 24, "CODE-39:CODE 39R");
        row("code 39 unticked", "Code 39", "BREVANT-26/$.", false, 18, "CODE-39:BREVANT-26/$.");
        row("extended code 39", "Extended Code 39", "Brevant", true, 24, "CODE-39:B+R+E+V+A+N+T4");
        row("code 93", "Code 93", "TEST93", true, 24, "CODE-93:TEST93");
        row("extended code 93", "Extended Code 93", "ab", true, 24, "CODE-93:ab");
        row("code 128 A", "Code 128 - type A", "ABC", false, 24, "CODE-128:ABC");
        row("code 128 B", "Code 128 - type B", "Brevant 26!", false, 24, "CODE-128:Brevant 26!");
        row("code 128 C", "Code 128 - type C", "123456", false, 24, "CODE-128:123456");
        row("code 128 C odd", "Code 128 - type C", "12345", false, 24, "CODE-128:12345");
        row("ean 128 C", "EAN 128 - type C", "0104012345678901", false, 24,
            "CODE-128:0104012345678901");
        row("ean 128 B", "EAN 128 - type B", "10ABC", false, 24, "CODE-128:10ABC");
        row("i2of5", "Interleaved 2 of 5", "1234567", true, 24, "I2/5:12345670");
        row("i2of5 unticked", "Interleaved 2 of 5", "98765432", false, 24, "I2/5:98765432");
        row("ean-13", "EAN-13", "590123412345", true, 24, "EAN-13:5901234123457");
        row("ean-13 small", "EAN-13", "400638133393", true, 12, "EAN-13:4006381333931");
        row("ean-13 unticked", "EAN-13", "4006381333931", false, 30, "EAN-13:4006381333931");
        row("ean+2", "EAN+2", "40063813339312", true, 24, "EAN-13:4006381333931, EAN-2:12");
        row("ean+5", "EAN+5", "40063813339312345", true, 24, "EAN-13:4006381333931, EAN-5:12345");
        row("ean-8", "EAN-8", "9638507", true, 24, "EAN-8:96385074");
        row("ean8+2", "EAN8+2", "963850799", true, 24, "EAN-8:96385074, EAN-2:99");
        row("upc-a", "UPC-A", "03600029145", true, 24, "UPC-A:036000291452");
        row("upca+5", "UPCA+5", "0360002914552000", true, 24, "UPC-A:036000291452, EAN-5:52000");
        row("upc-e", "UPC-E", "123456", true, 24, "UPC-E:01234565");
        row("upce+2", "UPCE+2", "65432107", true, 24, "UPC-E:06543217, EAN-2:07");
        // Numbers whose check digit is 0.
        row("ean-13 check 0", "EAN-13", "400638133006", true, 24, "EAN-13:4006381330060");
        row("ean-8 check 0", "EAN-8", "9638505", true, 24, "EAN-8:96385050");
        row("upc-a check 0", "UPC-A", "03600029107", true, 24, "UPC-A:036000291070");
        row("upce+2 check 0", "UPCE+2", "65432412", true, 24, "UPC-E:06543240, EAN-2:12");
    }
    void theScannerReadsOurBars() {
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(bool, check);
        QFETCH(double, points);
        QFETCH(QString, read);
        const auto r = makeBarcode(type, text, check);
        QVERIFY(r);
        QVERIFY2(!r->isError(), r->BarcodeText.constData());
        const std::vector<Read> reads = scan(drawn(*r, points));
        QCOMPARE(shown(reads), read);
    }

    // A barcode font that is not installed gives our bars; a family that is
    // installed draws the font text.
    void fontsAreInstalledOnlyUnderTheirOwnName() {
        QVERIFY(bv::platform::fontFamilyInstalled(QStringLiteral("Liberation Sans")));
        QVERIFY(!bv::platform::fontFamilyInstalled(QStringLiteral("No Such Barcode Font")));
        QVERIFY(!bv::platform::fontFamilyInstalled(QString()));
        QVERIFY(drawsOwnBars(QStringLiteral("No Such Barcode Font"),
                             bv::platform::fontFamilyInstalled));
        QVERIFY(
            !drawsOwnBars(QStringLiteral("Liberation Sans"), bv::platform::fontFamilyInstalled));
    }

    // The screen paints the bars too, in whole pixels.
    void theScreenPaintsBarsTheScannerReads() {
        bv::ui::ScreenSurface screen;
        screen.resize(500, 160);
        const auto r =
            makeBarcode(QStringLiteral("Code 128 - type B"), QStringLiteral("Till 7"), true);
        screen.CurrentX = 150;
        screen.CurrentY = 150;
        drawBars(screen, barPattern(r->symbol), 36);
        QCOMPARE(shown(scan(screen.grab().toImage())), QStringLiteral("CODE-128:Till 7"));
        screen.Cls();
        QVERIFY(screen.drawnRects().empty());
    }

    // EAN-13 labels through paper: printed to PDF by the label engine,
    // rendered at 300 dpi by pdftoppm, and every label read back.
    void printedLabelsScanFromThePdf() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
        bv::platform::PdfPrinter printer(pdf);
        TicketSettings s = TicketSettings::fresh();
        s.Across = QStringLiteral("3");
        s.Down = QStringLiteral("4");
        s.AutoCount = QStringLiteral("1");
        s.NPIT = false;
        s.BC = true;
        s.font(TicketLine::Barcode).name = QString::fromLatin1(kBuiltInBars);
        s.font(TicketLine::Barcode).size = QStringLiteral("24");
        QStringList numbers;
        QStringList wanted;
        for (int i = 0; i < 12; ++i) {
            numbers.append(QStringLiteral("40063813%1").arg(3300 + i * 7));
            const auto r = makeBarcode(QStringLiteral("EAN-13"), numbers.last(), true);
            wanted.append(QStringLiteral("EAN-13:") + numbers.last() +
                          QString::fromLatin1(r->CheckChars));
        }
        Items items(numbers);
        bv::platform::setBeep([] {});
        bv::platform::DialogScript dialogs;
        const TicketRun run = printTickets(printer, 0, s, items, LabelContext::fromState(nullptr));
        bv::platform::setBeep({});
        QCOMPARE(run.jobs, 1);
        QCOMPARE(printer.writtenFiles(), QStringList{pdf});

        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                      QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("page"))});
        QVERIFY2(render.waitForFinished(60000) && render.exitCode() == 0,
                 "pdftoppm failed: it comes with the package poppler-utils");
        const QStringList pngs =
            QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
        QCOMPARE(pngs.size(), 1);
        const QImage page(dir.filePath(pngs.first()));
        QVERIFY(!page.isNull());
        QStringList reads;
        for (const Read& r : scan(page))
            reads.append(r.type + QLatin1Char(':') + r.data);
        reads.sort();
        wanted.sort();
        QCOMPARE(reads, wanted);
    }
};

BV_GUI_TEST_MAIN(BarcodeScanTest)
#include "barcode_scan_guitest.moc"
