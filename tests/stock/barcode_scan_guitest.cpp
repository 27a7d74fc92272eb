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
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <zbar.h>

#include <algorithm>
#include <map>

using namespace bv::stock;
using bv::platform::DrawnRect;
using namespace zbar;
using namespace Qt::StringLiterals;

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

// The labels of a selection, one item a label, each with its own barcode.
class Labels : public StockCursor {
public:
    explicit Labels(std::vector<TicketItem> items) : items_(std::move(items)) {}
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

// A selection of items with the EAN-13 numbers given.
class Items : public Labels {
public:
    explicit Items(const QStringList& numbers) : Labels(itemsOf(numbers)) {}

private:
    static std::vector<TicketItem> itemsOf(const QStringList& numbers) {
        std::vector<TicketItem> items;
        for (const QString& n : numbers) {
            TicketItem item;
            item.Barcode = *makeBarcode(QStringLiteral("EAN-13"), n, true);
            item.ItemName = QStringLiteral("Item ") + n;
            items.push_back(item);
        }
        return items;
    }
};

// One label of the scan sheet: its type, the text typed (check digits off,
// as in a fresh folder, so the EAN and UPC numbers carry theirs), and what
// zbar must read, its symbols sorted.
struct SheetCode {
    QString type;
    QString text;
    QString read;
};

// The number `body` of an EAN or UPC type with its check digit.
QString withCheck(const char* type, const QString& body) {
    const auto r = makeBarcode(QString::fromLatin1(type), body, true);
    return body + QString::fromLatin1(r->CheckChars);
}

// Every type zbar reads, six codes each, with the two-digit add-ons that
// used to be read as other numbers ("26" as "76", "42" as "47", "32" as
// "37") among them.
std::vector<SheetCode> sheetCodes() {
    std::vector<SheetCode> out;
    const auto add = [&](const char* type, const QString& text, QStringList read) {
        read.sort();
        out.push_back({QString::fromLatin1(type), text, read.join(u' ')});
    };
    const QStringList twoDigits = {"26", "42", "32", "12", "99", "05"};
    const QStringList fiveDigits = {"52000", "12345", "00001", "90000", "26042", "54321"};
    const auto eanFamily = [&](const char* plain, const char* two, const char* five,
                               const char* zbarName, const QStringList& bodies, const char* lead) {
        for (int i = 0; i < 6; ++i) {
            const QString number = withCheck(plain, bodies[i]);
            const QString data = QString::fromLatin1(lead) + number;
            const QString symbol = QString::fromLatin1(zbarName) + u':' + data;
            add(plain, number, {symbol});
            add(two, number + twoDigits[i], {symbol, u"EAN-2:"_s + twoDigits[i]});
            add(five, number + fiveDigits[i], {symbol, u"EAN-5:"_s + fiveDigits[i]});
        }
    };
    eanFamily("EAN-13", "EAN+2", "EAN+5", "EAN-13",
              {"400638133393", "590123412345", "978020137962", "501234567890", "871234567890",
               "761234567890"},
              "");
    eanFamily("EAN-8", "EAN8+2", "EAN8+5", "EAN-8",
              {"9638507", "5512345", "4012345", "7351353", "2012345", "0000001"}, "");
    eanFamily("UPC-A", "UPCA+2", "UPCA+5", "UPC-A",
              {"03600029145", "01234567890", "04210000526", "07447079720", "08858500101",
               "12345678901"},
              "");
    eanFamily("UPC-E", "UPCE+2", "UPCE+5", "UPC-E",
              {"123456", "654321", "042100", "111115", "987654", "000123"}, "0");
    const auto same = [&](const char* type, const char* zbarName, const QStringList& texts) {
        for (const QString& t : texts)
            add(type, t, {QString::fromLatin1(zbarName) + u':' + t});
    };
    same("Code 39", "CODE-39", {"CODE39", "BRVNT", "A-1.5", "12345", "$/+%", "ITEM 7"});
    for (const QString& t : {u"ab1"_s, u"Qty"_s, u"a-b"_s, u"x.y"_s, u"Ab12"_s, u"Lot 9"_s})
        add("Extended Code 39", t,
            {u"CODE-39:"_s + QString::fromLatin1(Code39FullAscii(t.toLatin1()))});
    same("Code 93", "CODE-93", {"TEST93", "CODE 93", "A-1.5", "12345678", "$/+%", "BREVANT"});
    same("Extended Code 93", "CODE-93", {"ab", "Till 7", "x.y", "Qty", "Lot 9", "a+b"});
    same("Code 128 - type A", "CODE-128", {"ABC", "CODE 128", "A-1/2", "ITEM_7", "12345", "#$%&"});
    same("Code 128 - type B", "CODE-128",
         {"Brevant", "Till 7", "abc{|}~", "a-b.c", "Item 26", "x@y.z"});
    same("Code 128 - type C", "CODE-128",
         {"123456", "12345", "0123456789", "99", "000000", "4006381333931"});
    same("EAN 128 - type A", "CODE-128",
         {"10ABC", "21XYZ123", "17991231", "00123", "3103000150", "11ABC"});
    same("EAN 128 - type B", "CODE-128", {"10abc", "21Till7", "10ABC", "91lot", "400ab", "11x"});
    same("EAN 128 - type C", "CODE-128",
         {"0104012345678901", "1234", "17991231", "3103000150", "12345", "00"});
    same("Interleaved 2 of 5", "I2/5",
         {"123456", "98765432", "000000", "4006381333", "12345678", "654321"});
    return out;
}

// The scan sheet at the fresh folder's settings (three across and eight
// down, the barcode line in our bars at its fresh size), printed to a PDF
// that stands for a printer of `dpi` and rendered as that printer's dots
// would be: no anti-aliasing, at its own resolution. Made once per
// resolution; the pages in order.
struct SheetRender {
    QString error;
    std::vector<SheetCode> codes;
    std::vector<QImage> pages;
    TicketSettings settings;
    int dialogs = 0; // boxes shown other than "No More Items"
};

const SheetRender& renderedSheet(int dpi) {
    static std::map<int, SheetRender> made;
    static QTemporaryDir dir;
    auto found = made.find(dpi);
    if (found != made.end()) return found->second;
    SheetRender& out = made[dpi];
    out.codes = sheetCodes();
    std::vector<TicketItem> items;
    TicketSettings s = TicketSettings::fresh();
    s.BC = true;
    s.AutoCount = u"1"_s;
    s.NoOfPages = u"99"_s;
    out.settings = s;
    for (size_t i = 0; i < out.codes.size(); ++i) {
        TicketItem item;
        item.Barcode = *makeBarcode(out.codes[i].type, out.codes[i].text, s.CheckDigits);
        item.ItemName = out.codes[i].type + u' ' + out.codes[i].text;
        item.NormalIncl = u"1.00"_s;
        items.push_back(item);
    }
    const QString pdf = dir.filePath(QStringLiteral("sheet-%1.pdf").arg(dpi));
    bv::platform::PdfPrinter printer(pdf, {QStringLiteral("PDF")}, 80, dpi);
    Labels labels(items);
    bv::platform::setBeep([] {});
    bv::platform::DialogScript dialogs;
    printTickets(printer, 0, s, labels, LabelContext::fromState(nullptr));
    bv::platform::setBeep({});
    for (const auto& shown : dialogs.shown())
        if (shown.msg.title != QLatin1String("No More Items")) ++out.dialogs;
    for (const QString& file : printer.writtenFiles()) {
        // One process a page: the label printer's dots, black or white.
        const QString stem = file + QStringLiteral("-page");
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-aa"),
                      QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                      QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                      QStringLiteral("-png"), file, stem});
        if (!render.waitForFinished(120000) || render.exitCode() != 0) {
            out.error = QStringLiteral("pdftoppm failed on %1 (it comes with the package "
                                       "poppler-utils): %2")
                            .arg(file, QString::fromLocal8Bit(render.readAllStandardError()));
            return out;
        }
        out.pages.emplace_back(stem + QStringLiteral(".png"));
        if (out.pages.back().isNull()) {
            out.error = QStringLiteral("no picture of ") + file;
            return out;
        }
    }
    return out;
}

// One label of the printed sheet: the picture of its cell, from its
// column's and row's start to the next ones (within the page), and the
// code it carries.
struct LabelCell {
    QImage image;
    const SheetCode* code = nullptr;
};

// Every label of the sheet in print order. Each page starts its count
// afresh, so its first label repeats the item the page before ended on.
std::vector<LabelCell> labelCells(const SheetRender& sheet, int dpi) {
    const TicketSettings& s = sheet.settings;
    const int across = s.Across.toInt();
    const int perPage = across * s.Down.toInt();
    const double k = dpi / 1440.0;
    std::vector<LabelCell> out;
    for (size_t page = 0; page < sheet.pages.size(); ++page) {
        for (int onPage = 0; onPage < perPage; ++onPage) {
            const size_t item = page * size_t(perPage - 1) + size_t(onPage);
            if (item >= sheet.codes.size()) return out;
            // The PDF's page has a quarter-inch margin, where the printable
            // area starts.
            const double x = 360 + s.LSM.toDouble() + (onPage % across) * s.GBC.toDouble();
            const double y = 360 + s.TSM.toDouble() + (onPage / across) * s.GBR.toDouble();
            const QImage& picture = sheet.pages[page];
            const QRect cell = QRect(int(x * k), int(y * k), int(s.GBC.toDouble() * k),
                                     int(s.GBR.toDouble() * k)) &
                               picture.rect();
            out.push_back({picture.copy(cell), &sheet.codes[item]});
        }
    }
    return out;
}

// The widths in dots of the bars and spaces along the row through the
// bars' middle, from the first bar to the last. The bars are the tall dark
// columns (taller than any text of the label); the row lies three quarters
// down the full bars, where add-on and guard bars run too.
std::vector<int> barRuns(const QImage& cell, double barDots) {
    const QImage g = cell.convertToFormat(QImage::Format_Grayscale8);
    const auto dark = [&](int x, int y) { return g.constScanLine(y)[x] < 128; };
    int top = -1;
    for (int x = 0; x < g.width() && top < 0; ++x) {
        int run = 0;
        for (int y = 0; y < g.height(); ++y) {
            run = dark(x, y) ? run + 1 : 0;
            if (run > barDots * 0.8) {
                top = y - run + 1;
                break;
            }
        }
    }
    if (top < 0) return {};
    const int y = std::min(g.height() - 1, top + int(barDots * 0.75));
    int first = -1;
    int last = -1;
    for (int x = 0; x < g.width(); ++x)
        if (dark(x, y)) {
            if (first < 0) first = x;
            last = x;
        }
    std::vector<int> runs;
    int run = 0;
    for (int x = first; x <= last; ++x) {
        if (x > first && dark(x, y) != dark(x - 1, y)) {
            runs.push_back(run);
            run = 0;
        }
        ++run;
    }
    runs.push_back(run);
    return runs;
}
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

    // The scan sheet, every type zbar reads at the fresh folder's settings,
    // printed for a 203-dpi and a 300-dpi label printer: every label, cut out
    // of its page, reads as exactly its own code, and the sheet prints
    // without a word about its bars.
    void everyLabelOfTheFreshSheetScansAsItsOwnCode_data() {
        QTest::addColumn<int>("dpi");
        QTest::newRow("203 dpi") << 203;
        QTest::newRow("300 dpi") << 300;
    }
    void everyLabelOfTheFreshSheetScansAsItsOwnCode() {
        QFETCH(int, dpi);
        const SheetRender& sheet = renderedSheet(dpi);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        QCOMPARE(sheet.dialogs, 0);
        const std::vector<LabelCell> cells = labelCells(sheet, dpi);
        // Every item has its label, the last on the last page.
        QVERIFY(!cells.empty());
        QCOMPARE(cells.back().code, &sheet.codes.back());
        QStringList wrong;
        int read = 0;
        for (const LabelCell& cell : cells) {
            QStringList got;
            for (const Read& r : scan(cell.image))
                got.append(r.type + u':' + r.data);
            got.sort();
            const SheetCode& c = *cell.code;
            if (got.join(u' ') == c.read)
                ++read;
            else
                wrong.append(QStringLiteral("%1 \"%2\": read [%3], not [%4]")
                                 .arg(c.type, c.text, got.join(u' '), c.read));
        }
        qInfo("%d of %d labels read as their own code at %d dpi", read, int(cells.size()), dpi);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    // On the printer's own dots every bar and space of the sheet is a whole
    // number of modules, and the module a whole number of dots: three at
    // 203 dpi, four at 300 (0.375 and 0.339 mm, above the 0.264 mm that EAN
    // and UPC need). Bars laid on a finer grid than the printer's come out
    // one or two dots of uneven width.
    void everyBarIsWholeModulesOfThePrintersDots_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("module");
        QTest::newRow("203 dpi") << 203 << 3;
        QTest::newRow("300 dpi") << 300 << 4;
    }
    void everyBarIsWholeModulesOfThePrintersDots() {
        QFETCH(int, dpi);
        QFETCH(int, module);
        const SheetRender& sheet = renderedSheet(dpi);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        const double barDots = sheet.settings.font(TicketLine::Barcode).size.toDouble() * dpi / 72;
        QStringList uneven;
        for (const LabelCell& cell : labelCells(sheet, dpi)) {
            const std::vector<int> runs = barRuns(cell.image, barDots);
            const SheetCode& c = *cell.code;
            if (runs.empty()) {
                uneven.append(c.type + u' ' + c.text + u": no bars found"_s);
                continue;
            }
            QStringList widths;
            bool whole = true;
            for (int r : runs) {
                widths.append(QString::number(r));
                whole = whole && r % module == 0;
            }
            if (!whole || *std::min_element(runs.begin(), runs.end()) != module)
                uneven.append(c.type + u' ' + c.text + u": "_s + widths.join(u' '));
        }
        QVERIFY2(uneven.isEmpty(), qPrintable(uneven.join(u'\n')));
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
