#include "stock/barcode_encoders.h"

#include "platform/cp1252.h"

#include <algorithm>

namespace bv::stock {

namespace {

constexpr unsigned char kSection = 167; // start of most types, FNC1 of EAN 128
constexpr unsigned char kNot = 172;     // their stop
constexpr unsigned char kSpace = 159;

unsigned code(const QByteArray& text, qsizetype i) {
    return static_cast<unsigned char>(text[i]);
}

bool isDigit(unsigned c) {
    return c >= '0' && c <= '9';
}

bool allDigits(const QByteArray& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return isDigit(static_cast<unsigned char>(c)); });
}

QByteArray byte(unsigned c) {
    return QByteArray(1, static_cast<char>(c));
}

BarcodeResult started(QByteArray start, QByteArray stop) {
    BarcodeResult r;
    r.StartChars = std::move(start);
    r.StopChars = std::move(stop);
    return r;
}

BarcodeResult& fail(BarcodeResult& r, BarcodeError error = BarcodeError::ErrorInCode) {
    r.CheckChars.clear();
    r.error = error;
    r.BarcodeText = error == BarcodeError::IncorrectDigits ? QByteArray(kIncorrectDigits)
                                                           : QByteArray(kErrorInCode);
    r.symbol = {};
    return r;
}

// Start + body + check + stop, the rule of most types.
BarcodeResult& assemble(BarcodeResult& r, const QByteArray& body) {
    r.BarcodeText = r.StartChars + body + r.CheckChars + r.StopChars;
    return r;
}

// --- Code 39 and Code 93 -----------------------------------------------------

// The Code 39 characters by value; "*" (43) is the start and stop character
// of the symbol and has no place inside it: a scanner reads an asterisk in
// the middle as the end, so a text holding one is refused.
constexpr char kCode39Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
constexpr int kCode39Start = 43;
// Code 93's own 43 characters; 43 to 46 are its four shifts.
constexpr char kCode93Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

int code39Value(unsigned c) {
    if (c == 0) return -1;
    const char* p = std::char_traits<char>::find(kCode39Chars, kCode39Start, static_cast<char>(c));
    return p ? static_cast<int>(p - kCode39Chars) : -1;
}

int code93Value(unsigned c) {
    switch (c) {
    case '*':
        return 43; // ($)
    case '[':
        return 44; // (%)
    case '\\':
        return 45; // (/)
    case ']':
        return 46; // (+)
    default:
        break;
    }
    if (c == 0) return -1;
    const char* p = std::char_traits<char>::find(kCode93Chars, 43, static_cast<char>(c));
    return p ? static_cast<int>(p - kCode93Chars) : -1;
}

// The values of every character of `text`, or nothing when one has none.
template <typename ValueOf>
std::optional<std::vector<int>> valuesOf(const QByteArray& text, ValueOf valueOf) {
    std::vector<int> values;
    values.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int v = valueOf(code(text, i));
        if (v < 0) return std::nullopt;
        values.push_back(v);
    }
    return values;
}

bool hasCodeOutsideAscii(const QByteArray& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const unsigned u = static_cast<unsigned char>(c);
        return u == 0 || u > 127;
    });
}

// One character of the full-ASCII tables, by the shift letters of the
// symbology (Code 39: $ % / +; Code 93 as we write its shifts: * [ \ ]).
QByteArray fullAscii(unsigned c, char dollar, char percent, char slash, char plus, bool code93) {
    const auto pair = [](char shift, unsigned letter) {
        QByteArray out(1, shift);
        out.append(static_cast<char>(letter));
        return out;
    };
    if ((c >= 'A' && c <= 'Z') || isDigit(c) || c == ' ' || c == '-' || c == '.') return byte(c);
    if (code93 && (c == '$' || c == '%' || c == '+' || c == '/')) return byte(c);
    if (c >= 'a' && c <= 'z') return pair(plus, c - 32);
    if (c >= 1 && c <= 26) return pair(dollar, c + 64);
    if (c >= 27 && c <= 31) return pair(percent, c + 38);
    if (c >= 33 && c <= 44) return pair(slash, c + 32);
    if (c == '/') return pair(slash, 'O');
    if (c == ':') return pair(slash, 'Z');
    if (c >= 59 && c <= 63) return pair(percent, c + 11);
    if (c == 64) return pair(percent, 'V');
    if (c >= 91 && c <= 95) return pair(percent, c - 16);
    if (c == 96) return pair(percent, 'W');
    if (c >= 123 && c <= 127) return pair(percent, c - 43);
    return {};
}

QByteArray code93CheckChar(int v) {
    return v <= 42 ? byte(static_cast<unsigned char>(kCode93Chars[v])) : byte(168 + (v - 43));
}

// --- EAN and UPC ---------------------------------------------------------------

// Number sets of the six left-hand digits of EAN-13 by the first digit.
constexpr const char* kEan13Parity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                          "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
// Number sets of the six digits of UPC-E, number system 0, by the check digit.
constexpr const char* kUpcEParity[10] = {"BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA",
                                         "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};
// Number sets of a five-digit add-on by its checksum.
constexpr const char* kAddOn5Parity[10] = {"BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA",
                                           "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};
constexpr const char* kAddOn2Parity[4] = {"AA", "AB", "BA", "BB"};

int digitAt(const QByteArray& text, qsizetype i) {
    return static_cast<int>(code(text, i)) - '0';
}

// The EAN/UPC check digit of `digits`; the weight of the first digit is
// `firstWeight` (1 or 3), the weights alternating from there.
int eanCheck(const QByteArray& digits, int firstWeight) {
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i)
        sum += digitAt(digits, i) * ((i % 2 == 0) ? firstWeight : 4 - firstWeight);
    return (10 - sum % 10) % 10;
}

std::vector<int> digitValues(const QByteArray& digits) {
    std::vector<int> out;
    for (qsizetype i = 0; i < digits.size(); ++i)
        out.push_back(digitAt(digits, i));
    return out;
}

// The digit in set A (65 + d) or set B (97 + d).
char setChar(int d, char set) {
    return static_cast<char>((set == 'A' ? 65 : 97) + d);
}

void AppendAddOn(BarcodeResult& r, const QByteArray& digits, int n) {
    const char* sets = nullptr;
    if (n == 2) {
        sets = kAddOn2Parity[(digitAt(digits, 0) * 10 + digitAt(digits, 1)) % 4];
    } else {
        const int sum = 3 * (digitAt(digits, 0) + digitAt(digits, 2) + digitAt(digits, 4)) +
                        9 * (digitAt(digits, 1) + digitAt(digits, 3));
        sets = kAddOn5Parity[sum % 10];
    }
    r.BarcodeText.append('+');
    for (int i = 0; i < n; ++i) {
        if (i > 0) r.BarcodeText.append('-');
        const int d = digitAt(digits, i);
        r.BarcodeText.append(static_cast<char>((sets[i] == 'A' ? 77 : 109) + d));
    }
    r.symbol.addOn = digitValues(digits);
    r.symbol.addOnSets = QByteArray(sets);
}

// The common start of the EAN and UPC encoders: the length, then the digits.
// `numberLength` is the number's length with the check digit.
bool eanInput(BarcodeResult& r, const QByteArray& text, bool check, int numberLength, int n) {
    const qsizetype want = numberLength - (check ? 1 : 0) + n;
    if (text.size() != want) {
        fail(r, BarcodeError::IncorrectDigits);
        return false;
    }
    // A letter in a number of the right length would print a barcode that
    // scans as some other number.
    if (!allDigits(text)) {
        fail(r);
        return false;
    }
    return true;
}

// The number with its check digit: worked out by the weights from
// `firstWeight` (and kept in CheckChars) with the tick, else as typed.
QByteArray eanNumber(BarcodeResult& r, const QByteArray& text, bool check, int length,
                     int firstWeight) {
    QByteArray number = text.left(check ? length - 1 : length);
    if (check) {
        r.CheckChars = byte('0' + eanCheck(number, firstWeight));
        number += r.CheckChars;
    }
    return number;
}

// The ending of EAN-13 and EAN-8: a space and ">", or three spaces, the
// add-on, a space and ".".
void eanEnding(BarcodeResult& r, const QByteArray& text, int n) {
    if (n == 0) {
        r.BarcodeText.append(" >");
        return;
    }
    r.BarcodeText.append("   ");
    AppendAddOn(r, text.right(n), n);
    r.BarcodeText.append(" .");
}

int addOnLength(int argument) {
    return argument == 2 || argument == 5 ? argument : 0;
}

// The UPC-E number expanded into the UPC-A number it stands for, number
// system 0 first.
QByteArray upcEExpanded(const QByteArray& six) {
    const QByteArray d = six;
    QByteArray out("0");
    switch (code(d, 5)) {
    case '0':
    case '1':
    case '2':
        out += d.mid(0, 2) + d.mid(5, 1) + "0000" + d.mid(2, 3);
        break;
    case '3':
        out += d.mid(0, 3) + "00000" + d.mid(3, 2);
        break;
    case '4':
        out += d.mid(0, 4) + "00000" + d.mid(4, 1);
        break;
    default:
        out += d.mid(0, 5) + "0000" + d.mid(5, 1);
        break;
    }
    return out;
}

} // namespace

// --- the helpers ---------------------------------------------------------------

QByteArray Code39FullAscii(const QByteArray& text) {
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i)
        out += fullAscii(code(text, i), '$', '%', '/', '+', false);
    return out;
}

QByteArray Code93FullAscii(const QByteArray& text) {
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i)
        out += fullAscii(code(text, i), '*', '[', '\\', ']', true);
    return out;
}

QByteArray MsiMod10Check(const QByteArray& digits) {
    // The digits at odd places from the right, read as one number and
    // doubled: each of them doubles, and a doubled digit of 5 or more
    // carries 1 into the next, so the digit sum of the double is the sum of
    // the doubled digits' own digit sums. Exact for any length.
    int sum = 0;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        const int d = digitAt(digits, i);
        if ((n - i) % 2 == 1) {
            const int twice = 2 * d;
            sum += twice / 10 + twice % 10;
        } else {
            sum += d;
        }
    }
    return byte('0' + (10 - sum % 10) % 10);
}

QByteArray SpacesToChr159(QByteArray text) {
    text.replace(' ', static_cast<char>(kSpace));
    return text;
}

// --- the encoders ----------------------------------------------------------------

BarcodeResult EncodeCode39(const QByteArray& text, bool check, bool extended) {
    BarcodeResult r = extended ? started(byte(kSection), byte(kNot)) : started("(", ")");
    QByteArray counted = text;
    if (extended) {
        if (hasCodeOutsideAscii(text)) return fail(r);
        counted = Code39FullAscii(text);
    }
    const auto values = valuesOf(counted, code39Value);
    if (!values) return fail(r);
    r.symbol = {Symbology::Code39, *values, {}, {}, {}};
    if (check) {
        int sum = 0;
        for (int v : *values)
            sum += v;
        const int c = sum % 43;
        r.CheckChars = byte(static_cast<unsigned char>(kCode39Chars[c]));
        r.symbol.values.push_back(c);
    }
    return assemble(r, text);
}

BarcodeResult EncodeCode93(const QByteArray& text, bool check, bool extended) {
    BarcodeResult r = started(byte(kSection), byte(kNot));
    QByteArray counted = text;
    if (extended) {
        if (hasCodeOutsideAscii(text)) return fail(r);
        counted = Code93FullAscii(text);
    }
    const auto values = valuesOf(counted, code93Value);
    if (!values) return fail(r);
    const size_t n = values->size();
    int c = 0;
    int k = 0;
    for (size_t i = 0; i < n; ++i) {
        const int p = static_cast<int>(n - i); // 1 for the last
        c += (*values)[i] * (((p - 1) % 20) + 1);
        k += (*values)[i] * ((p % 15) + 1);
    }
    c %= 47;
    k = (k + c) % 47;
    // The two check characters are part of every Code 93 symbol: scanners
    // read none without them. The tick decides only whether the font text
    // (and the digits a barcode font prints under it) carries them.
    r.symbol = {Symbology::Code93, *values, {}, {}, {}};
    r.symbol.values.push_back(c);
    r.symbol.values.push_back(k);
    if (check) r.CheckChars = code93CheckChar(c) + code93CheckChar(k);
    return assemble(r, text);
}

BarcodeResult EncodeRoyalMail(const QByteArray& text, bool check) {
    BarcodeResult r = started("(", ")");
    std::vector<int> values;
    int top = 0;
    int bottom = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const unsigned c = code(text, i);
        if (c == ' ') continue;
        int v = -1;
        if (isDigit(c))
            v = static_cast<int>(c - '0');
        else if (c >= 'A' && c <= 'Z')
            v = static_cast<int>(c - 'A') + 10;
        if (v < 0) return fail(r);
        values.push_back(v);
        const int row = v / 6;
        const int col = v % 6;
        top += row < 5 ? row + 1 : 0;
        bottom += col < 5 ? col + 1 : 0;
    }
    r.symbol = {Symbology::RoyalMail, values, {}, {}, {}};
    if (check) {
        const int row = top % 6 == 0 ? 6 : top % 6;
        const int col = bottom % 6 == 0 ? 6 : bottom % 6;
        const int v = 6 * (row - 1) + (col - 1);
        r.CheckChars = byte(v < 10 ? '0' + v : 'A' + (v - 10));
        r.symbol.values.push_back(v);
    }
    return assemble(r, text);
}

BarcodeResult EncodeCode11(const QByteArray& text, bool check) {
    BarcodeResult r = started("(", ")");
    const auto valueOf = [](unsigned c) {
        return isDigit(c) ? static_cast<int>(c - '0') : c == '-' ? 10 : -1;
    };
    const auto values = valuesOf(text, valueOf);
    if (!check) {
        // Unchecked, the text goes to the font as it stands; bars are drawn
        // only when every character is one of Code 11's.
        if (values) r.symbol = {Symbology::Code11, *values, {}, {}, {}};
        return assemble(r, text);
    }
    if (!values) return fail(r);
    const auto checkOf = [](const std::vector<int>& vs, int wrap) {
        int sum = 0;
        int w = 1;
        for (auto it = vs.rbegin(); it != vs.rend(); ++it) {
            sum += *it * w;
            w = w == wrap ? 1 : w + 1;
        }
        return sum % 11;
    };
    const auto charOf = [](int v) { return v == 10 ? byte('-') : byte('0' + v); };
    std::vector<int> all = *values;
    const int c = checkOf(all, 10);
    all.push_back(c);
    r.CheckChars = charOf(c);
    if (text.size() > 10) {
        const int k = checkOf(all, 9);
        all.push_back(k);
        r.CheckChars += charOf(k);
    }
    r.symbol = {Symbology::Code11, all, {}, {}, {}};
    return assemble(r, text);
}

BarcodeResult EncodeMsiPlessey(const QByteArray& text, bool check) {
    BarcodeResult r = started("(", ")");
    if (!allDigits(text)) return fail(r);
    if (check) r.CheckChars = MsiMod10Check(text);
    r.symbol = {Symbology::Msi, digitValues(text + r.CheckChars), {}, {}, {}};
    return assemble(r, text);
}

BarcodeResult EncodePostNet(const QByteArray& text, bool /*check*/) {
    BarcodeResult r = started("(", ")");
    if (!allDigits(text)) return fail(r);
    int sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        sum += digitAt(text, i);
    r.CheckChars = byte('0' + (10 - sum % 10) % 10);
    r.symbol = {Symbology::PostNet, digitValues(text + r.CheckChars), {}, {}, {}};
    return assemble(r, text);
}

BarcodeResult EncodeTelepen(const QByteArray& text, bool check) {
    BarcodeResult r = started(byte(kSection), byte(kNot));
    std::vector<int> values;
    int sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const unsigned c = code(text, i);
        // Telepen carries ASCII; 192 to 223 stand for the control values 0
        // to 31, and nothing else above 127 has a Telepen value.
        int v = -1;
        if (c <= 127)
            v = static_cast<int>(c);
        else if (c >= 192 && c <= 223)
            v = static_cast<int>(c) - 192;
        if (v < 0) return fail(r);
        values.push_back(v);
        sum = (sum + v) % 127;
    }
    if (check) {
        const int v = sum == 0 ? 0 : 127 - sum;
        r.CheckChars = byte(v < 32 ? v + 192 : v);
        values.push_back(v);
    }
    r.symbol = {Symbology::Telepen, values, {}, {}, {}};
    return assemble(r, text);
}

BarcodeResult EncodeInterleaved2of5(const QByteArray& text, bool check) {
    BarcodeResult r = started(byte(kSection), byte(kNot));
    if (!allDigits(text)) return fail(r);
    QByteArray digits = text;
    if (check) {
        if (digits.size() % 2 == 0) digits.prepend('0');
        int sum = 0;
        for (qsizetype i = 0; i < digits.size(); ++i) {
            const bool weighted = (digits.size() - 1 - i) % 2 == 0; // the last and every second
            sum += digitAt(digits, i) * (weighted ? 3 : 1);
        }
        r.CheckChars = byte('0' + (10 - sum % 10) % 10);
        digits += r.CheckChars;
    } else if (digits.size() % 2 == 1) {
        digits.prepend('0');
    }
    QByteArray pairs;
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        const int v = digitAt(digits, i) * 10 + digitAt(digits, i + 1);
        pairs.append(static_cast<char>(v <= 31 ? v + 192 : v));
    }
    r.symbol = {Symbology::Interleaved2of5, digitValues(digits), {}, {}, {}};
    // The check digit lies inside the last pair.
    r.BarcodeText = r.StartChars + pairs + r.StopChars;
    return r;
}

BarcodeResult EncodeCode128(const QByteArray& text, bool /*check*/, int kind) {
    kind = std::clamp(kind, 0, 5);
    const int set = kind % 3; // A, B, C
    const bool ean = kind >= 3;
    QByteArray start = byte(168 + set);
    if (ean) start.append(static_cast<char>(kSection));
    BarcodeResult r = started(start, byte(kNot));
    const int startValue = 103 + set;

    QByteArray body;
    if (set == 2) {
        const qsizetype pairs = text.size() / 2;
        for (qsizetype i = 0; i < pairs; ++i) {
            // A pair that is not two digits has no value in set C.
            if (!isDigit(code(text, 2 * i)) || !isDigit(code(text, 2 * i + 1))) return fail(r);
            body.append(
                static_cast<char>(digitAt(text, 2 * i) * 10 + digitAt(text, 2 * i + 1) + 32));
        }
        if (text.size() % 2 == 1) {
            body.append(static_cast<char>(132)); // CODE B
            body.append(text.back());
        }
    } else {
        body = text;
    }

    std::vector<int> values{startValue};
    if (ean) values.push_back(102); // FNC1
    // The body after the pairs of type C is a character of set B.
    const qsizetype pairsEnd = set == 2 ? text.size() / 2 : 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const unsigned c = code(body, i);
        int v = -1;
        if (c <= 31)
            v = static_cast<int>(c) + 64;
        else if (c <= 138)
            v = static_cast<int>(c) - 32;
        else if (c >= 161 && c <= 170)
            v = static_cast<int>(c) - 65;
        if (v < 0) return fail(r);
        // A character outside its set would scan as another one (lower case
        // in set A as control codes, control codes in set B as lower case),
        // and a start or stop inside the symbol ends it for the scanner.
        if (v >= 103) return fail(r);
        const bool character = c <= 127;
        const bool inSetB = set == 1 || (set == 2 && i > pairsEnd);
        if (character && set == 0 && c >= 96) return fail(r);
        if (character && inSetB && c <= 31) return fail(r);
        values.push_back(v);
    }
    long long sum = startValue;
    for (size_t i = 1; i < values.size(); ++i)
        sum += static_cast<long long>(values[i]) * static_cast<long long>(i);
    const int checkValue = static_cast<int>(sum % 103);
    values.push_back(checkValue);
    r.CheckChars = byte(static_cast<unsigned>(checkValue + 32));
    r.symbol = {Symbology::Code128, values, {}, {}, {}};
    assemble(r, body);
    for (char& c : r.BarcodeText) {
        const unsigned u = static_cast<unsigned char>(c);
        if (u == 127)
            c = static_cast<char>(223);
        else if (u == 128)
            c = static_cast<char>(161);
        else if (u == 129)
            c = static_cast<char>(162);
    }
    return r;
}

BarcodeResult EncodeEan13(const QByteArray& text, bool check, int addOn) {
    const int n = addOnLength(addOn);
    BarcodeResult r = started("[", "]");
    if (!eanInput(r, text, check, 13, n)) return r;
    const QByteArray number = eanNumber(r, text, check, 13, 1);
    const int first = digitAt(number, 0);
    const char* sets = kEan13Parity[first];
    r.BarcodeText = byte(33 + first) + "[";
    for (int i = 0; i < 6; ++i)
        r.BarcodeText.append(setChar(digitAt(number, 1 + i), sets[i]));
    r.BarcodeText += "/" + number.mid(7, 6) + "]";
    r.symbol = {Symbology::Ean13, digitValues(number), QByteArray(sets), {}, {}};
    eanEnding(r, text, n);
    return r;
}

BarcodeResult EncodeEan8(const QByteArray& text, bool check, int addOn) {
    const int n = addOnLength(addOn);
    BarcodeResult r = started("[", "]");
    if (!eanInput(r, text, check, 8, n)) return r;
    const QByteArray number = eanNumber(r, text, check, 8, 3);
    r.BarcodeText = QByteArray("<[");
    for (int i = 0; i < 4; ++i)
        r.BarcodeText.append(setChar(digitAt(number, i), 'A'));
    r.BarcodeText += "/" + number.mid(4, 4) + "]";
    r.symbol = {Symbology::Ean8, digitValues(number), QByteArray("AAAA"), {}, {}};
    eanEnding(r, text, n);
    return r;
}

BarcodeResult EncodeUpcA(const QByteArray& text, bool check, int addOn) {
    const int n = addOnLength(addOn);
    BarcodeResult r = started("[", "]");
    if (!eanInput(r, text, check, 12, n)) return r;
    const QByteArray number = eanNumber(r, text, check, 12, 3);
    const int last = digitAt(number, 11);
    r.BarcodeText = byte(161) + "[" + byte(193 + digitAt(number, 0));
    for (int i = 1; i < 6; ++i)
        r.BarcodeText.append(setChar(digitAt(number, i), 'A'));
    r.BarcodeText += "/" + number.mid(6, 5) + byte(176 + last) + "]" + byte(161 + last);
    r.symbol = {Symbology::UpcA, digitValues(number), QByteArray("AAAAAA"), {}, {}};
    if (n > 0) AppendAddOn(r, text.right(n), n);
    return r;
}

BarcodeResult EncodeUpcE(const QByteArray& text, bool check, int addOn) {
    const int n = addOnLength(addOn);
    BarcodeResult r = started("{", "}");
    if (!eanInput(r, text, check, 7, n)) return r;
    const QByteArray six = text.left(6);
    int checkDigit = 0;
    if (check) {
        checkDigit = eanCheck(upcEExpanded(six), 3);
        r.CheckChars = byte('0' + checkDigit);
    } else {
        checkDigit = digitAt(text, 6);
    }
    const char* sets = kUpcEParity[checkDigit];
    r.BarcodeText = byte(161) + "{";
    for (int i = 0; i < 6; ++i)
        r.BarcodeText.append(setChar(digitAt(six, i), sets[i]));
    r.BarcodeText += "}" + byte(161 + checkDigit);
    std::vector<int> values{0};
    for (int d : digitValues(six))
        values.push_back(d);
    values.push_back(checkDigit);
    r.symbol = {Symbology::UpcE, values, QByteArray(sets), {}, {}};
    if (n > 0) AppendAddOn(r, text.right(n), n);
    return r;
}

// --- the type list and MakeBarcode -------------------------------------------------

const std::array<BarcodeType, kBarcodeTypeCount>& barcodeTypes() {
    static const std::array<BarcodeType, kBarcodeTypeCount> types = {{
        {"Code 39", Encoder::Code39, 0},
        {"Extended Code 39", Encoder::Code39, 1},
        {"Code 93", Encoder::Code93, 0},
        {"Extended Code 93", Encoder::Code93, 1},
        {"Royal Mail", Encoder::RoyalMail, 0},
        {"Code 11", Encoder::Code11, 0},
        {"MSI/Plessey", Encoder::MsiPlessey, 0},
        {"PostNet", Encoder::PostNet, 0},
        {"Code 128 - type A", Encoder::Code128, 0},
        {"Code 128 - type B", Encoder::Code128, 1},
        {"Code 128 - type C", Encoder::Code128, 2},
        {"EAN 128 - type A", Encoder::Code128, 3},
        {"EAN 128 - type B", Encoder::Code128, 4},
        {"EAN 128 - type C", Encoder::Code128, 5},
        {"Interleaved 2 of 5", Encoder::Interleaved2of5, 0},
        {"Telepen ASCII", Encoder::Telepen, 0},
        {"EAN-13", Encoder::Ean13, 0},
        {"EAN+2", Encoder::Ean13, 2},
        {"EAN+5", Encoder::Ean13, 5},
        {"EAN-8", Encoder::Ean8, 0},
        {"EAN8+2", Encoder::Ean8, 2},
        {"EAN8+5", Encoder::Ean8, 5},
        {"UPC-A", Encoder::UpcA, 0},
        {"UPCA+2", Encoder::UpcA, 2},
        {"UPCA+5", Encoder::UpcA, 5},
        {"UPC-E", Encoder::UpcE, 0},
        {"UPCE+2", Encoder::UpcE, 2},
        {"UPCE+5", Encoder::UpcE, 5},
    }};
    return types;
}

QStringList barcodeTypeNames() {
    QStringList out;
    for (const BarcodeType& t : barcodeTypes())
        out.append(QString::fromLatin1(t.name));
    return out;
}

const BarcodeType* findBarcodeType(const QString& name) {
    for (const BarcodeType& t : barcodeTypes())
        if (name == QLatin1String(t.name)) return &t;
    return nullptr;
}

BarcodeResult encodeBarcode(const BarcodeType& type, const QByteArray& text, bool check) {
    const int a = type.argument;
    BarcodeResult r;
    switch (type.encoder) {
    case Encoder::Code39:
        r = EncodeCode39(text, check, a != 0);
        break;
    case Encoder::Code93:
        r = EncodeCode93(text, check, a != 0);
        break;
    case Encoder::RoyalMail:
        r = EncodeRoyalMail(text, check);
        break;
    case Encoder::Code11:
        r = EncodeCode11(text, check);
        break;
    case Encoder::MsiPlessey:
        r = EncodeMsiPlessey(text, check);
        break;
    case Encoder::PostNet:
        r = EncodePostNet(text, check);
        break;
    case Encoder::Code128:
        r = EncodeCode128(text, check, a);
        break;
    case Encoder::Interleaved2of5:
        r = EncodeInterleaved2of5(text, check);
        break;
    case Encoder::Telepen:
        r = EncodeTelepen(text, check);
        break;
    case Encoder::Ean13:
        r = EncodeEan13(text, check, a);
        break;
    case Encoder::Ean8:
        r = EncodeEan8(text, check, a);
        break;
    case Encoder::UpcA:
        r = EncodeUpcA(text, check, a);
        break;
    case Encoder::UpcE:
        r = EncodeUpcE(text, check, a);
        break;
    }
    r.CheckChars = SpacesToChr159(r.CheckChars);
    if (!r.isError()) r.BarcodeText = SpacesToChr159(r.BarcodeText);
    return r;
}

std::optional<BarcodeResult> makeBarcode(const QString& typeName, const QString& text,
                                         bool checkDigits) {
    const BarcodeType* type = findBarcodeType(typeName);
    if (!type) return std::nullopt;
    const std::optional<QByteArray> bytes = platform::toCp1252(text);
    if (!bytes) {
        BarcodeResult r = encodeBarcode(*type, {}, checkDigits);
        fail(r);
        return r;
    }
    return encodeBarcode(*type, *bytes, checkDigits);
}

} // namespace bv::stock
