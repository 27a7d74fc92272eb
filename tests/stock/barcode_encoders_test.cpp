// The barcode encoders: the font text of every type byte for byte, the
// refusals, and a run over random byte strings that must never crash.
#include "stock/barcode_bars.h"
#include "stock/barcode_encoders.h"

#include "platform/recording_surface.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using namespace bv::stock;

QByteArray codes(std::initializer_list<int> list) {
    QByteArray out;
    for (int c : list)
        out.append(static_cast<char>(c));
    return out;
}

QString show(const QByteArray& bytes) {
    QStringList parts;
    for (char c : bytes)
        parts.append(QString::number(static_cast<unsigned char>(c)));
    return parts.join(QLatin1Char(' '));
}

BarcodeResult encode(const char* type, const QString& text, bool check = true) {
    const auto r = makeBarcode(QString::fromLatin1(type), text, check);
    EXPECT_TRUE(r.has_value()) << type;
    return r.value_or(BarcodeResult{});
}

struct Row {
    const char* type;
    bool check;
    const char* text; // Latin-1
    std::vector<int> expected;
};

// Each row: the font text, as codes, of one encoding.
const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"Code 39", true, "CODE 39", {40, 67, 79, 68, 69, 159, 51, 57, 82, 41}},
        {"Code 39", true, "", {40, 48, 41}},
        {"Code 93", false, "TEST93", {167, 84, 69, 83, 84, 57, 51, 172}},
        {"Code 128 - type A", false, "A\tB", {168, 65, 9, 66, 107, 172}},
        {"Code 128 - type A", false, "_^", {168, 95, 94, 116, 172}},
        {"Code 128 - type B", false, "a{|}", {169, 97, 123, 124, 125, 104, 172}},
        {"Extended Code 39", true, "ab", {167, 97, 98, 72, 172}},
        {"Code 93", true, "TEST93", {167, 84, 69, 83, 84, 57, 51, 43, 54, 172}},
        {"Extended Code 93", true, "ab", {167, 97, 98, 90, 37, 172}},
        {"Interleaved 2 of 5", true, "1234567", {167, 204, 34, 56, 70, 172}},
        {"Interleaved 2 of 5", false, "1234567", {167, 193, 215, 45, 67, 172}},
        {"Interleaved 2 of 5", false, "32", {167, 159, 172}},
        {"EAN-13",
         true,
         "400638133393",
         {37, 91, 65, 97, 71, 68, 105, 98, 47, 51, 51, 51, 57, 51, 49, 93, 159, 62}},
        {"EAN+2", true, "40063813339312", {37, 91, 65, 97,  71,  68,  105, 98, 47, 51, 51,  51, 57,
                                           51, 49, 93, 159, 159, 159, 43,  78, 45, 79, 159, 46}},
        {"EAN+5", true, "40063813339312345", {37, 91, 65,  97, 71, 68,  105, 98,  47, 51,  51,
                                              51, 57, 51,  49, 93, 159, 159, 159, 43, 110, 45,
                                              79, 45, 112, 45, 81, 45,  82,  159, 46}},
        {"EAN-13",
         true,
         "590123412345",
         {38, 91, 74, 97, 98, 67, 68, 101, 47, 49, 50, 51, 52, 53, 55, 93, 159, 62}},
        {"EAN-8", true, "9638507", {60, 91, 74, 71, 68, 73, 47, 53, 48, 55, 52, 93, 159, 62}},
        {"UPC-A",
         true,
         "03600029145",
         {161, 91, 193, 68, 71, 65, 65, 65, 47, 50, 57, 49, 52, 53, 178, 93, 163}},
        {"UPCA+2", true, "0360002914512", {161, 91, 193, 68,  71, 65,  65, 65, 47, 50, 57,
                                           49,  52, 53,  178, 93, 163, 43, 78, 45, 79}},
        {"UPC-E", true, "123456", {161, 123, 98, 67, 68, 101, 102, 71, 125, 166}},
        {"UPC-E", false, "1234565", {161, 123, 98, 67, 68, 101, 102, 71, 125, 166}},
        {"UPCE+2",
         false,
         "123456512",
         {161, 123, 98, 67, 68, 101, 102, 71, 125, 166, 43, 78, 45, 79}},
        {"UPC-E", true, "654321", {161, 123, 103, 70, 101, 68, 99, 66, 125, 168}},
        {"Code 128 - type A", false, "ABC", {168, 65, 66, 67, 159, 172}},
        {"Code 128 - type B", false, "ABC", {169, 65, 66, 67, 33, 172}},
        {"Code 128 - type B", false, "", {169, 33, 172}},
        {"Code 128 - type B", true, "~", {169, 126, 223, 172}},
        {"EAN 128 - type B", true, "ABC", {169, 167, 65, 66, 67, 134, 172}},
        {"Code 128 - type C", false, "12345", {170, 44, 66, 132, 53, 86, 172}},
        {"Code 128 - type C", true, "5", {170, 132, 53, 73, 172}},
        {"Code 128 - type C", true, "", {170, 34, 172}},
        {"EAN 128 - type C", false, "1234", {170, 167, 44, 66, 56, 172}},
        {"Royal Mail", true, "SN34RD1A", {40, 83, 78, 51, 52, 82, 68, 49, 65, 75, 41}},
        {"Royal Mail", true, "LS1 4AH", {40, 76, 83, 49, 159, 52, 65, 72, 75, 41}},
        {"MSI/Plessey", true, "1234567", {40, 49, 50, 51, 52, 53, 54, 55, 52, 41}},
        {"PostNet", true, "", {40, 48, 41}},
        {"PostNet", false, "", {40, 48, 41}},
        {"Telepen ASCII", true, "ABC", {167, 65, 66, 67, 56, 172}},
        {"Telepen ASCII", true, "AB", {167, 65, 66, 123, 172}},
        {"Code 11", true, "123-45", {40, 49, 50, 51, 45, 52, 53, 53, 41}},
        {"Code 11",
         true,
         "12345678901",
         {40, 49, 50, 51, 52, 53, 54, 55, 56, 57, 48, 49, 52, 45, 41}},
        {"Code 11", false, "A b", {40, 65, 159, 98, 41}},
    };
    return table;
}

TEST(BarcodeEncodersTest, EveryTypeWritesTheFontTextByteForByte) {
    for (const Row& row : rows()) {
        const BarcodeResult r = encode(row.type, QString::fromLatin1(row.text), row.check);
        QByteArray want;
        for (int c : row.expected)
            want.append(static_cast<char>(c));
        EXPECT_EQ(show(r.BarcodeText), show(want))
            << row.type << (row.check ? " ticked, " : " unticked, ") << '"' << row.text << '"';
        EXPECT_FALSE(r.isError()) << row.type << ' ' << row.text;
    }
}

// A number whose check digit is 0, for every EAN and UPC type: the digit is
// "0" (not the ':' a sum of 10 would give), and the bars are those of the
// same number with its check digit typed.
TEST(BarcodeEncodersTest, ACheckDigitOfZeroIsTheDigitZeroForEveryEanAndUpcType) {
    const struct {
        const char* type;
        const char* number;  // ticked: the check digit worked out
        const char* checked; // unticked: the same number with its check digit 0
    } rows[] = {
        {"EAN-13", "400638133006", "4006381330060"},
        {"EAN+2", "40063813300612", "400638133006012"},
        {"EAN+5", "40063813300612345", "400638133006012345"},
        {"EAN-8", "9638505", "96385050"},
        {"EAN8+2", "963850599", "9638505099"},
        {"EAN8+5", "963850512345", "9638505012345"},
        {"UPC-A", "03600029107", "036000291070"},
        {"UPCA+2", "0360002910712", "03600029107012"},
        {"UPCA+5", "0360002910752000", "03600029107052000"},
        {"UPC-E", "654324", "6543240"},
        {"UPCE+2", "65432412", "654324012"},
        {"UPCE+5", "65432412345", "654324012345"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        const BarcodeResult r = encode(row.type, QString::fromLatin1(row.number));
        ASSERT_FALSE(r.isError()) << r.BarcodeText.constData();
        EXPECT_EQ(r.CheckChars, QByteArray("0"));
        EXPECT_FALSE(r.BarcodeText.contains(':')) << show(r.BarcodeText).toStdString();
        ASSERT_FALSE(r.symbol.values.empty());
        EXPECT_EQ(r.symbol.values.back(), 0);
        const BarcodeResult typed = encode(row.type, QString::fromLatin1(row.checked), false);
        EXPECT_EQ(show(r.BarcodeText), show(typed.BarcodeText));
        EXPECT_EQ(r.symbol.values, typed.symbol.values);
    }
}

TEST(BarcodeEncodersTest, WorkingStringsHoldStartStopAndChecks) {
    const BarcodeResult c93 = encode("Code 93", QStringLiteral("TEST93"));
    EXPECT_EQ(c93.StartChars, codes({167}));
    EXPECT_EQ(c93.StopChars, codes({172}));
    EXPECT_EQ(c93.CheckChars, QByteArray("+6"));

    const BarcodeResult ean = encode("EAN 128 - type A", QStringLiteral("A"));
    EXPECT_EQ(ean.StartChars, codes({168, 167}));

    // A check value of 0 is a space: code 159 in the check characters too.
    const BarcodeResult a = encode("Code 128 - type A", QStringLiteral("ABC"));
    EXPECT_EQ(a.CheckChars, codes({159}));

    // The Interleaved 2 of 5 check digit lies inside the last pair.
    const BarcodeResult i25 = encode("Interleaved 2 of 5", QStringLiteral("1234567"));
    EXPECT_EQ(i25.CheckChars, QByteArray("0"));

    // PostNet's check digit comes without the tick.
    EXPECT_EQ(encode("PostNet", QStringLiteral("12345"), false).CheckChars, QByteArray("5"));
    // The UPC-E check digit of 654321 is that of the number it expands to,
    // 06510000432.
    EXPECT_EQ(encode("UPC-E", QStringLiteral("654321")).CheckChars, QByteArray("7"));
}

TEST(BarcodeEncodersTest, TheMsiCheckIsExactForAnyLength) {
    // The doubled number's digit sum, worked out by long multiplication:
    // 40 digits would lose digits in a double.
    const QByteArray digits("9876543210987654321098765432109876543210");
    QByteArray odd;
    int others = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if ((digits.size() - i) % 2 == 1)
            odd.append(digits[i]);
        else
            others += digits[i] - '0';
    }
    QByteArray doubled;
    int carry = 0;
    for (qsizetype i = odd.size() - 1; i >= 0; --i) {
        const int d = (odd[i] - '0') * 2 + carry;
        doubled.prepend(static_cast<char>('0' + d % 10));
        carry = d / 10;
    }
    if (carry) doubled.prepend('1');
    int sum = others;
    for (char c : doubled)
        sum += c - '0';
    EXPECT_EQ(MsiMod10Check(digits), QByteArray(1, static_cast<char>('0' + (10 - sum % 10) % 10)));
}

TEST(BarcodeEncodersTest, TheFullAsciiExpansionsFollowTheTables) {
    EXPECT_EQ(Code39FullAscii(QByteArray("a$%*+/:@`\x7f")), QByteArray("+A/D/E/J/K/O/Z%V%W%T"));
    EXPECT_EQ(Code39FullAscii(codes({1, 27, 59})), QByteArray("$A%A%F"));
    EXPECT_EQ(Code93FullAscii(QByteArray("a$%+/!:")), QByteArray("]A$%+/\\A\\Z"));
    EXPECT_EQ(Code93FullAscii(codes({1, 27, 91, 127})), QByteArray("*A[A[K[T"));
}

TEST(BarcodeEncodersTest, RefusedTextsGiveTheErrorWordsWithTheirSpaces) {
    struct Refused {
        const char* type;
        QString text;
        bool check;
        const char* word;
    };
    const std::vector<Refused> refused = {
        {"Code 39", QStringLiteral("code"), true, kErrorInCode},
        {"Code 93", QStringLiteral("a"), true, kErrorInCode},
        {"Telepen ASCII", QStringLiteral("\u00e9"), true, kErrorInCode}, // é, 233
        {"Telepen ASCII", QStringLiteral("\u20ac"), true, kErrorInCode}, // €, 128
        {"Telepen ASCII", QString(QChar(0xBF)), false, kErrorInCode},
        {"EAN-13", QStringLiteral("40063813339A"), true, kErrorInCode},
        {"EAN-13", QStringLiteral("4006381333931"), true, kIncorrectDigits},
        {"UPC-E", QStringLiteral("12345"), true, kIncorrectDigits},
        {"Code 128 - type C", QStringLiteral("12A4"), true, kErrorInCode},
        {"Code 128 - type B", QString(QChar(0xB0)), true, kErrorInCode}, // no Code 128 value
        {"Extended Code 39", QString(QChar(0)), true, kErrorInCode},
        {"Extended Code 93", QStringLiteral("\u00e9"), true, kErrorInCode},
        {"Interleaved 2 of 5", QStringLiteral("12 3"), false, kErrorInCode},
        {"Royal Mail", QStringLiteral("ls1"), true, kErrorInCode},
        {"MSI/Plessey", QStringLiteral("1-2"), false, kErrorInCode},
        {"PostNet", QStringLiteral("1a"), false, kErrorInCode},
        {"Code 11", QStringLiteral("1A"), true, kErrorInCode},
        // A character a scanner would read as another, or as the end of the
        // symbol: the start and stop of Code 39, lower case and DEL in set
        // A, control codes in set B, a Code 128 start or stop.
        {"Code 39", QStringLiteral("A*B"), false, kErrorInCode},
        {"Code 39", QStringLiteral("*"), true, kErrorInCode},
        {"Code 128 - type A", QStringLiteral("abc"), false, kErrorInCode},
        {"Code 128 - type A", QStringLiteral("A`"), false, kErrorInCode},
        {"Code 128 - type A", QStringLiteral("{"), false, kErrorInCode},
        {"Code 128 - type A", QStringLiteral("|"), false, kErrorInCode},
        {"Code 128 - type A", QStringLiteral("}"), false, kErrorInCode},
        {"Code 128 - type A", QStringLiteral("~"), false, kErrorInCode},
        {"Code 128 - type A", QStringLiteral("\x7f"), false, kErrorInCode},
        {"EAN 128 - type A", QStringLiteral("10a"), false, kErrorInCode},
        {"Code 128 - type B", QStringLiteral("A\tB"), false, kErrorInCode},
        {"Code 128 - type B", QStringLiteral("\x01"), false, kErrorInCode},
        {"EAN 128 - type B", QStringLiteral("10\x1d"), false, kErrorInCode},
        {"Code 128 - type C", QStringLiteral("123\t"), false, kErrorInCode},
        {"Code 128 - type B", QStringLiteral("A\u00a8"), false, kErrorInCode}, // 168, start A
        {"Code 128 - type B", QStringLiteral("\u00aa"), false, kErrorInCode},  // 170, start C
        {"Code 128 - type A", QStringLiteral("\u2021"), false, kErrorInCode},  // 135, start A
        {"Code 128 - type C", QStringLiteral("\u0160"), false, kErrorInCode},  // 138, stop
    };
    for (const Refused& x : refused) {
        const BarcodeResult r = encode(x.type, x.text, x.check);
        EXPECT_EQ(r.BarcodeText, QByteArray(x.word)) << x.type << ' ' << x.text.toStdString();
        EXPECT_TRUE(r.CheckChars.isEmpty()) << x.type;
        EXPECT_EQ(r.symbol.kind, Symbology::None) << x.type;
    }
    // A character without a Windows-1252 code, in any type; the type's own
    // start and stop characters stay.
    for (const QString& name : barcodeTypeNames()) {
        const auto r = makeBarcode(name, QStringLiteral("12\u03a9"), true);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->BarcodeText, QByteArray(kErrorInCode)) << name.toStdString();
        EXPECT_FALSE(r->StartChars.isEmpty()) << name.toStdString();
    }
    EXPECT_EQ(encode("Code 39", QStringLiteral("x")).StartChars, QByteArray("("));
}

TEST(BarcodeEncodersTest, TheTypeListHasTheTwentyEightNamesAndMatchesExactly) {
    QStringList names = barcodeTypeNames();
    ASSERT_EQ(names.size(), 28);
    EXPECT_EQ(names.first(), QStringLiteral("Code 39"));
    EXPECT_EQ(names[15], QStringLiteral("Telepen ASCII"));
    EXPECT_EQ(names.last(), QStringLiteral("UPCE+5"));
    EXPECT_EQ(names.removeDuplicates(), 0);
    // A name being typed, or in the wrong case, changes nothing.
    EXPECT_FALSE(makeBarcode(QStringLiteral("Code 12"), QStringLiteral("1"), true));
    EXPECT_FALSE(makeBarcode(QStringLiteral("code 39"), QStringLiteral("1"), true));
    EXPECT_FALSE(makeBarcode(QStringLiteral("EAN-1"), QStringLiteral("1"), true));
}

TEST(BarcodeEncodersTest, TheSymbolCarriesTheValuesTheBarsAreDrawnFrom) {
    // Extended Code 39 draws the expansion +A+B and its check, 17 ("H").
    EXPECT_EQ(encode("Extended Code 39", QStringLiteral("ab")).symbol.values,
              (std::vector<int>{41, 10, 41, 11, 17}));
    // Code 128 C: the start, the pair 12, CODE B, "3" and the check.
    const BarSymbol c = encode("Code 128 - type C", QStringLiteral("123")).symbol;
    EXPECT_EQ(c.kind, Symbology::Code128);
    EXPECT_EQ(c.values, (std::vector<int>{105, 12, 100, 19, (105 + 12 + 200 + 57) % 103}));
    // Code 93 bars carry their two checks, tick or not (C is "+", K "6");
    // only the font text follows the tick.
    const BarcodeResult c93 = encode("Code 93", QStringLiteral("TEST93"), false);
    EXPECT_EQ(c93.symbol.values, (std::vector<int>{29, 14, 28, 29, 9, 3, 41, 6}));
    EXPECT_TRUE(c93.CheckChars.isEmpty());
    // A function character typed into Code 128 stays: FNC1 (167) in set B.
    EXPECT_EQ(encode("Code 128 - type B", QStringLiteral("A\u00a7"), false).symbol.values,
              (std::vector<int>{104, 33, 102, (104 + 33 + 204) % 103}));
    // EAN 128 carries FNC1 after the start.
    EXPECT_EQ(encode("EAN 128 - type B", QStringLiteral("A")).symbol.values[1], 102);
    // EAN-13 with its number sets and the add-on's.
    const BarSymbol e = encode("EAN+5", QStringLiteral("40063813339312345")).symbol;
    EXPECT_EQ(e.values.size(), 13u);
    EXPECT_EQ(e.values.back(), 1); // the check digit
    EXPECT_EQ(e.sets, QByteArray("ABAABB"));
    EXPECT_EQ(e.addOn, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(e.addOnSets, QByteArray("BABAA"));
    // UPC-E: number system, six digits, check digit.
    EXPECT_EQ(encode("UPC-E", QStringLiteral("654321")).symbol.values,
              (std::vector<int>{0, 6, 5, 4, 3, 2, 1, 7}));
    // Telepen's control values 0 to 31 come from codes 192 to 223.
    EXPECT_EQ(encode("Telepen ASCII", QString(QChar(0xC1)), false).symbol.values,
              (std::vector<int>{1}));
    // An unchecked Code 11 text that Code 11 cannot show has no bars.
    EXPECT_EQ(encode("Code 11", QStringLiteral("A"), false).symbol.kind, Symbology::None);
}

// Every type, ticked and unticked, over random byte strings: no crash, and
// each result is an error word or holds its type's start and stop; its bars
// are drawn too.
TEST(BarcodeEncodersTest, RandomBytesGiveAnErrorWordOrAFramedText) {
    QRandomGenerator random(26);
    int framed = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray text;
        const int length = static_cast<int>(random.bounded(41));
        // Half the strings from the printable range, so that most types get
        // past their character checks now and then.
        const bool printable = round % 2 == 0;
        for (int i = 0; i < length; ++i)
            text.append(
                static_cast<char>(printable ? random.bounded(32, 127) : random.bounded(256)));
        if (round % 5 == 0) text.fill('7', length); // digits for the EAN and UPC types
        for (const BarcodeType& type : barcodeTypes()) {
            for (bool check : {false, true}) {
                const BarcodeResult r = encodeBarcode(type, text, check);
                if (r.isError()) {
                    EXPECT_TRUE(r.BarcodeText == kErrorInCode || r.BarcodeText == kIncorrectDigits);
                    EXPECT_EQ(r.symbol.kind, Symbology::None);
                    continue;
                }
                ++framed;
                bv::platform::RecordingSurface surface;
                drawBars(surface, barPattern(r.symbol), 12);
                if (r.symbol.kind != Symbology::None) {
                    EXPECT_FALSE(surface.rects.empty()) << type.name;
                }
                EXPECT_FALSE(r.StartChars.isEmpty());
                EXPECT_TRUE(r.BarcodeText.contains(r.StartChars))
                    << type.name << ' ' << show(text).toStdString();
                EXPECT_TRUE(r.BarcodeText.contains(r.StopChars))
                    << type.name << ' ' << show(text).toStdString();
                EXPECT_FALSE(r.BarcodeText.contains(' ')) << type.name;
            }
        }
    }
    EXPECT_GT(framed, 1000);
}

} // namespace
