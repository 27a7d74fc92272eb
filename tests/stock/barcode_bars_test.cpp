// Our own bars: the module patterns checked against another encoder (zint,
// a library used by this test only) for the types a scanner test cannot
// read here, and the sizes on a surface.
#include "stock/barcode_bars.h"

#include "platform/recording_surface.h"

#include <zint.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace bv::stock;

struct ZintSymbol {
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol{ZBarcode_Create(), ZBarcode_Delete};
    int result = 0;

    ZintSymbol(int symbology, const QByteArray& data, int option2 = 0) {
        symbol->symbology = symbology;
        symbol->option_2 = option2;
        result = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                 static_cast<int>(data.size()));
    }
    bool ok() const { return result < ZINT_ERROR; }
    QString error() const { return QString::fromLatin1(symbol->errtxt); }
    bool module(int row, int col) const {
        return (symbol->encoded_data[row][col >> 3] >> (col & 7)) & 1;
    }
    QString row(int r) const {
        QString out;
        for (int c = 0; c < symbol->width; ++c)
            out += module(r, c) ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }
};

// A one-row pattern as its runs, each N (narrow) or W (wide), bar first:
// two encoders may take different wide-to-narrow ratios and still agree. A
// space after the last bar is quiet zone to us.
QString runs(QString modules) {
    while (modules.endsWith(QLatin1Char('0')))
        modules.chop(1);
    QList<int> lengths;
    for (int i = 0; i < modules.size();) {
        int j = i;
        while (j < modules.size() && modules[j] == modules[i])
            ++j;
        lengths.append(j - i);
        i = j;
    }
    if (lengths.isEmpty()) return {};
    const int narrow = *std::min_element(lengths.begin(), lengths.end());
    QString out;
    for (int l : lengths)
        out += l == narrow ? QLatin1Char('N') : QLatin1Char('W');
    return out;
}

BarPattern ours(const char* type, const QByteArray& text, bool check) {
    const BarcodeType* t = findBarcodeType(QString::fromLatin1(type));
    EXPECT_TRUE(t) << type;
    return barPattern(encodeBarcode(*t, text, check).symbol);
}

TEST(BarcodeBarsTest, LinearPatternsMatchZint) {
    struct Case {
        const char* type;
        QByteArray text;
        bool check;
        int symbology;
        int option2;
    };
    const std::vector<Case> cases = {
        // Code 11: one check digit up to ten characters, two above, none
        // unticked.
        {"Code 11", "123-45", true, BARCODE_CODE11, 1},
        {"Code 11", "12345678901", true, BARCODE_CODE11, 0},
        {"Code 11", "0-9876", false, BARCODE_CODE11, 2},
        // MSI/Plessey with its modulo 10 check digit, and without.
        {"MSI/Plessey", "1234567", true, BARCODE_MSI_PLESSEY, 1},
        {"MSI/Plessey", "80523", true, BARCODE_MSI_PLESSEY, 1},
        {"MSI/Plessey", "0919", false, BARCODE_MSI_PLESSEY, 0},
        // Telepen always carries its check.
        {"Telepen ASCII", "AB", true, BARCODE_TELEPEN, 0},
        {"Telepen ASCII", "Brevant 26!", true, BARCODE_TELEPEN, 0},
        {"Telepen ASCII", "z_~0", true, BARCODE_TELEPEN, 0},
    };
    for (const Case& c : cases) {
        const ZintSymbol z(c.symbology, c.text, c.option2);
        ASSERT_TRUE(z.ok()) << c.type << ": " << z.error().toStdString();
        const QString mine = ours(c.type, c.text, c.check).modules();
        EXPECT_EQ(runs(mine).toStdString(), runs(z.row(0)).toStdString())
            << c.type << ' ' << c.text.constData();
    }
}

// The bars of a four-state code from top to bottom: F full, A ascender, D
// descender, T tracker (PostNet: F tall, T short).
QString ourStates(const BarPattern& p) {
    QString out;
    for (const Bar& b : p.bars) {
        switch (b.reach) {
        case BarReach::Full:
            out += QLatin1Char('F');
            break;
        case BarReach::Ascender:
            out += QLatin1Char('A');
            break;
        case BarReach::Descender:
            out += QLatin1Char('D');
            break;
        default:
            out += QLatin1Char('T');
            break;
        }
    }
    return out;
}

QString zintStates(const ZintSymbol& z) {
    // Bars stand in every other column; rows run from the top.
    const int rows = z.symbol->rows;
    QString out;
    for (int c = 0; c < z.symbol->width; c += 2) {
        const bool top = z.module(0, c);
        const bool bottom = z.module(rows - 1, c);
        if (rows == 2)
            out += top ? QLatin1Char('F') : QLatin1Char('T');
        else
            out += top && bottom ? QLatin1Char('F')
                   : top         ? QLatin1Char('A')
                   : bottom      ? QLatin1Char('D')
                                 : QLatin1Char('T');
    }
    return out;
}

TEST(BarcodeBarsTest, FourStatePatternsMatchZint) {
    struct Case {
        const char* type;
        QByteArray text;
        int symbology;
    };
    const std::vector<Case> cases = {
        {"PostNet", "12345", BARCODE_POSTNET},       {"PostNet", "555551237", BARCODE_POSTNET},
        {"PostNet", "98765432101", BARCODE_POSTNET}, {"Royal Mail", "SN34RD1A", BARCODE_RM4SCC},
        {"Royal Mail", "LS14AH", BARCODE_RM4SCC},    {"Royal Mail", "BX11LT1A", BARCODE_RM4SCC},
    };
    for (const Case& c : cases) {
        const ZintSymbol z(c.symbology, c.text);
        ASSERT_TRUE(z.ok()) << c.type << ": " << z.error().toStdString();
        EXPECT_EQ(ourStates(ours(c.type, c.text, true)).toStdString(), zintStates(z).toStdString())
            << c.type << ' ' << c.text.constData();
    }
}

TEST(BarcodeBarsTest, BarsAreTheFontSizeHighWithAModuleOfATwentyFourth) {
    bv::platform::RecordingSurface s;
    s.CurrentX = 1000;
    s.CurrentY = 500;
    const BarPattern p = ours("Code 128 - type B", "Hi", true);
    const double height = drawBars(s, p, 24);
    // 24 points: bars 480 twips high, a module of one point (20 twips),
    // after a quiet zone of ten modules.
    EXPECT_DOUBLE_EQ(height, 480);
    ASSERT_FALSE(s.rects.empty());
    EXPECT_DOUBLE_EQ(s.rects.front().x, 1000 + 10 * 20);
    EXPECT_DOUBLE_EQ(s.rects.front().y, 500);
    EXPECT_DOUBLE_EQ(s.rects.front().height, 480);
    EXPECT_DOUBLE_EQ(s.rects.front().width, 2 * 20); // the start B begins with a bar of two
    EXPECT_DOUBLE_EQ(s.CurrentX, 0);
    EXPECT_DOUBLE_EQ(s.CurrentY, 980);
    const auto& last = s.rects.back();
    EXPECT_DOUBLE_EQ(last.x + last.width, 1000 + (10 + p.width) * 20);

    // On a screen of 15 twips a pixel the module keeps to whole pixels.
    EXPECT_DOUBLE_EQ(moduleTwips(24, 15), 15);
    EXPECT_DOUBLE_EQ(moduleTwips(36, 15), 30);
    EXPECT_DOUBLE_EQ(moduleTwips(4, 15), 15); // never below one pixel
}

TEST(BarcodeBarsTest, EanDigitsStandUnderTheBarsAndTheGuardsRunDown) {
    bv::platform::RecordingSurface s;
    const BarPattern p = ours("EAN-13", "590123412345", true);
    EXPECT_EQ(p.width, 95);
    EXPECT_EQ(p.modules().left(3), QStringLiteral("101"));
    EXPECT_EQ(p.modules().mid(45, 5), QStringLiteral("01010"));
    const double height = drawBars(s, p, 24);
    QString digits;
    for (const auto& t : s.texts)
        digits += t.text;
    EXPECT_EQ(digits, QStringLiteral("5901234123457"));
    // The first digit stands in the left quiet zone, the others under the
    // bars, which are the font size high; the guards reach further down.
    EXPECT_LT(s.texts.front().x, 11 * 20);
    EXPECT_DOUBLE_EQ(s.texts[1].y, 480);
    double guard = 0;
    for (const auto& r : s.rects)
        guard = std::max(guard, r.height);
    EXPECT_GT(guard, 480);
    EXPECT_GT(height, guard);
}

} // namespace
