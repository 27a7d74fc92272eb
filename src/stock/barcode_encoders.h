// The barcode encoders of the ticket writer: the barcode text of an item
// turned into the font text of one of 28 barcode types, as a barcode font
// expects it (start, stop, guard and shift characters, check characters),
// and into the symbol that our own bars are drawn from when no barcode font
// is installed (barcode_bars.h).
//
// Texts are byte strings in the Windows-1252 code page, the code page the
// barcode fonts were made for; makeBarcode takes the window's text and
// converts it. Every encoder is total: any byte string gives a result, an
// error word at worst, so typing or scanning never meets a failure.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace bv::stock {

// The symbologies the bars know.
enum class Symbology {
    None, // nothing to draw as bars (an error word, or a Code 11 text that
          // was not checked and holds characters Code 11 cannot show)
    Code39,
    Code93,
    Code11,
    Msi,
    PostNet,
    RoyalMail,
    Code128,
    Interleaved2of5,
    Telepen,
    Ean13,
    Ean8,
    UpcA,
    UpcE,
};

// What the bars are drawn from: the symbology's own values in order, the
// check values included and the start and stop left out.
// - Code 39, Code 93: the character values (0 to 43, 0 to 46), after the
//   full-ASCII expansion for the extended types.
// - Code 128: the start value, FNC1 (102) for the EAN 128 types, the body's
//   values and the check value.
// - Code 11: 0 to 9 and 10 for "-"; MSI, PostNet, Interleaved 2 of 5: the
//   digits; Royal Mail: the positions 0 to 35 in its table of six by six;
//   Telepen: the ASCII values.
// - EAN-13 (13 digits), EAN-8 (8), UPC-A (12), UPC-E (the number system 0,
//   the six digits and the check digit): `sets` holds the number set, 'A' or
//   'B', of each left-hand digit (UPC-E: of each of its six digits); the
//   right-hand digits are always of set C. `addOn` and `addOnSets` are the
//   two or five add-on digits and their sets.
struct BarSymbol {
    Symbology kind = Symbology::None;
    std::vector<int> values;
    QByteArray sets;
    std::vector<int> addOn;
    QByteArray addOnSets;

    bool operator==(const BarSymbol&) const = default;
};

enum class BarcodeError { None, ErrorInCode, IncorrectDigits };

inline constexpr const char* kErrorInCode = "Error in code";
inline constexpr const char* kIncorrectDigits = "Incorrect number of digits";

// The working strings of one encoding, in Windows-1252 bytes, and the symbol.
struct BarcodeResult {
    QByteArray StartChars;
    QByteArray StopChars;
    QByteArray CheckChars;
    // The font text, or one of the two error words.
    QByteArray BarcodeText;
    BarcodeError error = BarcodeError::None;
    BarSymbol symbol;

    bool isError() const { return error != BarcodeError::None; }
};

// The encoders and their arguments.
enum class Encoder {
    Code39,
    Code93,
    RoyalMail,
    Code11,
    MsiPlessey,
    PostNet,
    Code128,
    Interleaved2of5,
    Telepen,
    Ean13,
    Ean8,
    UpcA,
    UpcE,
};

struct BarcodeType {
    const char* name;
    Encoder encoder;
    // Code 39 and 93: 1 for the extended type; Code 128: the kind 0 to 5
    // (A, B, C, EAN 128 A, B, C); EAN and UPC: the add-on length 0, 2 or 5.
    int argument;
};

inline constexpr int kBarcodeTypeCount = 28;

// The type list in its order ("Code 39" first).
const std::array<BarcodeType, kBarcodeTypeCount>& barcodeTypes();
QStringList barcodeTypeNames();
// The type of exactly that name (case counts); nullptr for any other text,
// such as a name being typed.
const BarcodeType* findBarcodeType(const QString& name);

// One encoding: the encoder of `type` over `text`, then every space of the
// check characters and of the font text turned into code 159 (an error word
// keeps its spaces).
BarcodeResult encodeBarcode(const BarcodeType& type, const QByteArray& text, bool checkDigits);

// MakeBarcode over the panel's inputs: the text of the type box, of the
// barcode text box and the check-digit tick. Nothing when the type text
// names no type (the result box keeps what it shows). A text with a
// character that has no code in Windows-1252 gives "Error in code".
std::optional<BarcodeResult> makeBarcode(const QString& typeName, const QString& text,
                                         bool checkDigits);

// The encoders, each with its argument. They set the working strings before
// the spaces are turned into code 159.
BarcodeResult EncodeCode39(const QByteArray& text, bool check, bool extended);
BarcodeResult EncodeCode93(const QByteArray& text, bool check, bool extended);
BarcodeResult EncodeRoyalMail(const QByteArray& text, bool check);
BarcodeResult EncodeCode11(const QByteArray& text, bool check);
BarcodeResult EncodeMsiPlessey(const QByteArray& text, bool check);
BarcodeResult EncodePostNet(const QByteArray& text, bool check);
BarcodeResult EncodeTelepen(const QByteArray& text, bool check);
BarcodeResult EncodeInterleaved2of5(const QByteArray& text, bool check);
BarcodeResult EncodeCode128(const QByteArray& text, bool check, int kind);
BarcodeResult EncodeEan13(const QByteArray& text, bool check, int addOnLength);
BarcodeResult EncodeEan8(const QByteArray& text, bool check, int addOnLength);
BarcodeResult EncodeUpcA(const QByteArray& text, bool check, int addOnLength);
BarcodeResult EncodeUpcE(const QByteArray& text, bool check, int addOnLength);

// The helpers.
// The text in full-ASCII pairs; code 0 and codes above 127 give nothing.
QByteArray Code39FullAscii(const QByteArray& text);
QByteArray Code93FullAscii(const QByteArray& text);
// The MSI check digit of a digit text, exact for any length.
QByteArray MsiMod10Check(const QByteArray& digits);
QByteArray SpacesToChr159(QByteArray text);

} // namespace bv::stock
