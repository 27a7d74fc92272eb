#include "stock/barcode_bars.h"

#include "platform/twips_surface.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bv::stock {

namespace {

// --- the published pattern tables ------------------------------------------------

// Code 39 by value (43 is "*", the start and stop): which of the nine
// elements, bar first, are wide.
constexpr std::array<const char*, 44> kCode39 = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000",
    "000100101", "100100100", "001100100", "100001001", "001001001", "101001000", "000011001",
    "100011000", "001011000", "000001101", "100001100", "001001100", "000011100", "100000011",
    "001000011", "101000010", "000010011", "100010010", "001010010", "000000111", "100000110",
    "001000110", "000010110", "110000001", "011000001", "111000000", "010010001", "110010000",
    "011010000", "010000101", "110000100", "011000100", "010101000", "010100010", "010001010",
    "000101010", "010010100"};

// Code 93 by value (43 to 46 the shifts ($) (%) (/) (+)): element widths in
// modules, bar first.
constexpr std::array<const char*, 47> kCode93 = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114",
    "131211", "141111", "211113", "211212", "211311", "221112", "221211", "231111",
    "112113", "112212", "112311", "122112", "132111", "111123", "111222", "111321",
    "121122", "131121", "212112", "212211", "211122", "211221", "221121", "222111",
    "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111",
    "112131", "113121", "211131", "121221", "312111", "311121", "122211"};
constexpr const char* kCode93Frame = "111141";

// Code 128 by value (103 to 105 the starts, 106 the stop).
constexpr std::array<const char*, 107> kCode128 = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// Code 11 by value (10 is "-"), and its start and stop: wide elements of
// five, bar first.
constexpr std::array<const char*, 11> kCode11 = {"00001", "10001", "01001", "11000",
                                                 "00101", "10100", "01100", "00011",
                                                 "10010", "10000", "00100"};
constexpr const char* kCode11Frame = "00110";

// Interleaved 2 of 5 and PostNet by digit: the two wide (tall) of five.
constexpr std::array<const char*, 10> kTwoOfFive = {"00110", "10001", "01001", "11000", "00101",
                                                    "10100", "01100", "00011", "10010", "01010"};
constexpr std::array<const char*, 10> kPostNet = {"11000", "00011", "00101", "00110", "01001",
                                                  "01010", "01100", "10001", "10010", "10100"};

// RM4SCC: the ascenders of the four bars by the character's row, and the
// descenders by its column (the same six patterns).
constexpr std::array<const char*, 6> kRm4scc = {"0011", "0101", "0110", "1001", "1010", "1100"};

// EAN/UPC number set A (odd parity), modules space first; set B is set C
// reversed, set C is set A inverted.
constexpr std::array<const char*, 10> kEanA = {"0001101", "0011001", "0010011", "0111101",
                                               "0100011", "0110001", "0101111", "0111011",
                                               "0110111", "0001011"};

constexpr int kCode39Wide = 3;
constexpr int kTwoOfFiveWide = 3;
constexpr int kCode11Wide = 2;
constexpr int kMsiWide = 2;
constexpr int kTelepenWide = 3;
// PostNet and RM4SCC: every bar two modules wide, two modules apart.
constexpr int kStateBar = 2;
constexpr int kStateGap = 2;

// --- building ----------------------------------------------------------------------

class Builder {
public:
    explicit Builder(BarPattern& p) : p_(p) {}

    // Elements of the given widths, alternating bar and space, the first a
    // bar when `bar` (the next element after a pattern is a space when the
    // pattern ended on a bar).
    void widths(const char* w, BarReach reach = BarReach::Full) {
        bool bar = true;
        for (const char* c = w; *c; ++c, bar = !bar)
            element(bar, *c - '0', reach);
    }
    // Elements narrow or wide by flags ('1' wide), bar first.
    void flags(const char* f, int wide, BarReach reach = BarReach::Full) {
        bool bar = true;
        for (const char* c = f; *c; ++c, bar = !bar)
            element(bar, *c == '1' ? wide : 1, reach);
    }
    // Modules '1' bar, '0' space.
    void modules(const QByteArray& m, BarReach reach) {
        for (char c : m)
            element(c == '1', 1, reach);
    }
    void element(bool bar, int width, BarReach reach = BarReach::Full) {
        if (bar) {
            if (lastWasBar_ && !p_.bars.empty() && p_.bars.back().x + p_.bars.back().width == x_ &&
                p_.bars.back().reach == reach)
                p_.bars.back().width += width;
            else
                p_.bars.push_back({x_, width, reach});
        }
        lastWasBar_ = bar;
        x_ += width;
        p_.width = x_;
    }
    void space(int width) { element(false, width); }
    int x() const { return x_; }

private:
    BarPattern& p_;
    int x_ = 0;
    bool lastWasBar_ = false;
};

int value(const std::vector<int>& values, size_t i, int max) {
    return std::clamp(values[i], 0, max);
}

QByteArray eanDigit(int d, char set) {
    QByteArray a(kEanA[std::clamp(d, 0, 9)]);
    if (set == 'A') return a;
    QByteArray c = a;
    for (char& ch : c)
        ch = ch == '1' ? '0' : '1';
    if (set == 'C') return c;
    std::reverse(c.begin(), c.end());
    return c;
}

void centreDigit(BarPattern& p, double centre, int d, bool addOn = false) {
    p.digits.push_back({centre, QChar(u'0' + std::clamp(d, 0, 9)), addOn});
}

void addOn(BarPattern& p, Builder& b, const BarSymbol& s) {
    if (s.addOn.empty()) return;
    b.space(9);
    b.modules("1011", BarReach::AddOn);
    for (size_t i = 0; i < s.addOn.size(); ++i) {
        if (i > 0) b.modules("01", BarReach::AddOn);
        centreDigit(p, b.x() + 3.5, s.addOn[i], true);
        const char set = i < static_cast<size_t>(s.addOnSets.size()) ? s.addOnSets[i] : 'A';
        b.modules(eanDigit(s.addOn[i], set), BarReach::AddOn);
    }
    p.quietRight = 5;
}

char setOf(const BarSymbol& s, size_t i) {
    return i < static_cast<size_t>(s.sets.size()) ? s.sets[static_cast<qsizetype>(i)] : 'A';
}

int digitOf(const BarSymbol& s, size_t i) {
    return i < s.values.size() ? std::clamp(s.values[i], 0, 9) : 0;
}

// The guards and the two halves of EAN-13 (six and six after its first
// digit), EAN-8 (four and four) and UPC-A (six and six, whose outer two
// digits stand outside with their bars run down as far as the guards).
void eanHalves(BarPattern& p, Builder& b, const BarSymbol& s, size_t first, size_t half,
               bool upcA) {
    const auto digit = [&](size_t i) { return digitOf(s, i); };
    b.modules("101", BarReach::Guard);
    for (size_t i = 0; i < 2 * half; ++i) {
        if (i == half) b.modules("01010", BarReach::Guard);
        const bool outer = upcA && (i == 0 || i == 2 * half - 1);
        if (!outer) centreDigit(p, b.x() + 3.5, digit(first + i));
        b.modules(eanDigit(digit(first + i), i < half ? setOf(s, i) : 'C'),
                  outer ? BarReach::Guard : BarReach::Full);
    }
    b.modules("101", BarReach::Guard);
}

void ean(BarPattern& p, const BarSymbol& s) {
    Builder b(p);
    const auto digit = [&](size_t i) { return digitOf(s, i); };
    switch (s.kind) {
    case Symbology::Ean13:
        p.quietLeft = 11;
        p.quietRight = 7;
        centreDigit(p, -4, digit(0));
        eanHalves(p, b, s, 1, 6, false);
        break;
    case Symbology::Ean8:
        p.quietLeft = 7;
        p.quietRight = 7;
        eanHalves(p, b, s, 0, 4, false);
        break;
    case Symbology::UpcA:
        p.quietLeft = 9;
        p.quietRight = 9;
        centreDigit(p, -4.5, digit(0));
        eanHalves(p, b, s, 0, 6, true);
        centreDigit(p, b.x() + 4.5, digit(11));
        break;
    default: // UPC-E
        p.quietLeft = 9;
        p.quietRight = 7;
        centreDigit(p, -4.5, digit(0));
        b.modules("101", BarReach::Guard);
        for (size_t i = 0; i < 6; ++i) {
            centreDigit(p, b.x() + 3.5, digit(1 + i));
            b.modules(eanDigit(digit(1 + i), setOf(s, i)), BarReach::Full);
        }
        b.modules("010101", BarReach::Guard);
        centreDigit(p, b.x() + 3.5, digit(7));
        break;
    }
    addOn(p, b, s);
}

void telepen(Builder& b, const std::vector<int>& values) {
    // The bits of every character, least significant first, with even
    // parity in the eighth; the start "_" and the stop "z" frame them.
    std::vector<bool> bits;
    const auto add = [&](int c) {
        c &= 0x7F;
        int ones = 0;
        for (int i = 0; i < 7; ++i)
            ones += (c >> i) & 1;
        if (ones % 2) c |= 0x80;
        for (int i = 0; i < 8; ++i)
            bits.push_back(((c >> i) & 1) != 0);
    };
    add('_');
    for (int v : values)
        add(v);
    add('z');
    // A 1 is a narrow bar and a narrow space; a block 0 1...1 0 is, by the
    // number of 1s inside, wide bar and narrow space (none), wide bar and
    // wide space (one), or narrow bar and wide space at each end with the
    // 1s between as narrow pairs.
    const auto pair = [&](int bar, int space) {
        b.element(true, bar);
        b.element(false, space);
    };
    const int w = kTelepenWide;
    size_t i = 0;
    while (i < bits.size()) {
        if (bits[i]) {
            pair(1, 1);
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < bits.size() && bits[j])
            ++j;
        if (j >= bits.size()) break; // even parity leaves no 0 alone
        const size_t ones = j - i - 1;
        if (ones == 0) {
            pair(w, 1);
        } else if (ones == 1) {
            pair(w, w);
        } else {
            pair(1, w);
            for (size_t k = 0; k + 2 < ones; ++k)
                pair(1, 1);
            pair(1, w);
        }
        i = j + 1;
    }
}

void fourState(BarPattern& p, const BarSymbol& s) {
    Builder b(p);
    p.quietLeft = p.quietRight = 8;
    const auto bar = [&](BarReach reach) {
        if (b.x() > 0) b.space(kStateGap);
        b.element(true, kStateBar, reach);
    };
    if (s.kind == Symbology::PostNet) {
        bar(BarReach::Full);
        for (size_t i = 0; i < s.values.size(); ++i)
            for (const char* c = kPostNet[value(s.values, i, 9)]; *c; ++c)
                bar(*c == '1' ? BarReach::Full : BarReach::Short);
        bar(BarReach::Full);
        return;
    }
    bar(BarReach::Ascender);
    for (size_t i = 0; i < s.values.size(); ++i) {
        const int v = value(s.values, i, 35);
        const char* up = kRm4scc[v / 6];
        const char* down = kRm4scc[v % 6];
        for (int k = 0; k < 4; ++k) {
            const bool a = up[k] == '1';
            const bool d = down[k] == '1';
            bar(a && d ? BarReach::Full
                : a    ? BarReach::Ascender
                : d    ? BarReach::Descender
                       : BarReach::Tracker);
        }
    }
    bar(BarReach::Full);
}

} // namespace

QString BarPattern::modules() const {
    QString out(width, QLatin1Char('0'));
    for (const Bar& b : bars)
        for (int i = 0; i < b.width; ++i)
            if (b.x + i >= 0 && b.x + i < width) out[b.x + i] = QLatin1Char('1');
    return out;
}

BarPattern barPattern(const BarSymbol& s) {
    BarPattern p;
    p.kind = s.kind;
    if (s.kind == Symbology::None) return p;
    Builder b(p);
    p.quietLeft = p.quietRight = 10;
    const std::vector<int>& v = s.values;
    switch (s.kind) {
    case Symbology::None:
        break;
    case Symbology::Code39:
        b.flags(kCode39[43], kCode39Wide);
        for (size_t i = 0; i < v.size(); ++i) {
            b.space(1);
            b.flags(kCode39[static_cast<size_t>(value(v, i, 43))], kCode39Wide);
        }
        b.space(1);
        b.flags(kCode39[43], kCode39Wide);
        break;
    case Symbology::Code93:
        b.widths(kCode93Frame);
        for (size_t i = 0; i < v.size(); ++i)
            b.widths(kCode93[static_cast<size_t>(value(v, i, 46))]);
        b.widths(kCode93Frame);
        b.element(true, 1); // the termination bar
        break;
    case Symbology::Code128:
        for (size_t i = 0; i < v.size(); ++i)
            b.widths(kCode128[static_cast<size_t>(value(v, i, 106))]);
        b.widths(kCode128[106]);
        break;
    case Symbology::Code11:
        b.flags(kCode11Frame, kCode11Wide);
        for (size_t i = 0; i < v.size(); ++i) {
            b.space(1);
            b.flags(kCode11[static_cast<size_t>(value(v, i, 10))], kCode11Wide);
        }
        b.space(1);
        b.flags(kCode11Frame, kCode11Wide);
        break;
    case Symbology::Msi:
        b.element(true, kMsiWide);
        b.space(1);
        for (size_t i = 0; i < v.size(); ++i) {
            const int d = value(v, i, 9);
            for (int bit = 3; bit >= 0; --bit) {
                const bool one = (d >> bit) & 1;
                b.element(true, one ? kMsiWide : 1);
                b.space(one ? 1 : kMsiWide);
            }
        }
        b.element(true, 1);
        b.space(kMsiWide);
        b.element(true, 1);
        break;
    case Symbology::Interleaved2of5: {
        b.widths("1111");
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
            const char* bars = kTwoOfFive[static_cast<size_t>(value(v, i, 9))];
            const char* spaces = kTwoOfFive[static_cast<size_t>(value(v, i + 1, 9))];
            for (int k = 0; k < 5; ++k) {
                b.element(true, bars[k] == '1' ? kTwoOfFiveWide : 1);
                b.space(spaces[k] == '1' ? kTwoOfFiveWide : 1);
            }
        }
        b.element(true, kTwoOfFiveWide);
        b.space(1);
        b.element(true, 1);
        break;
    }
    case Symbology::Telepen:
        telepen(b, v);
        break;
    case Symbology::PostNet:
    case Symbology::RoyalMail:
        fourState(p, s);
        break;
    case Symbology::Ean13:
    case Symbology::Ean8:
    case Symbology::UpcA:
    case Symbology::UpcE:
        ean(p, s);
        break;
    }
    // A pattern ends on its last bar; a space after it belongs to the quiet
    // zone.
    p.width = 0;
    for (const Bar& bar : p.bars)
        p.width = std::max(p.width, bar.x + bar.width);
    return p;
}

double moduleTwips(double points, double twipsPerPixel) {
    if (!(twipsPerPixel > 0)) twipsPerPixel = 1;
    const double wanted = points * platform::kTwipsPerPoint / 24.0;
    return std::max(1.0, std::round(wanted / twipsPerPixel)) * twipsPerPixel;
}

double drawBars(platform::TwipsSurface& s, const BarPattern& p, double points) {
    double tpp = s.TwipsPerPixel();
    if (!(tpp > 0)) tpp = 1;
    const auto snap = [tpp](double v) { return std::round(v / tpp) * tpp; };
    const double m = moduleTwips(points, tpp);
    const double startY = s.CurrentY;
    const double left = snap(s.CurrentX) + p.quietLeft * m;
    const double top = snap(startY);
    const double h = std::max(tpp, snap(points * platform::kTwipsPerPoint));

    const platform::SurfaceFont font = s.Font;
    double digitLine = 0;
    if (!p.digits.empty()) {
        // The digits are nine modules high, as on printed EAN symbols: by
        // the module as drawn, so that on a screen they keep to their bars.
        s.Font = platform::SurfaceFont{QStringLiteral("Arial"), 9 * m / platform::kTwipsPerPoint};
        digitLine = s.TextHeight();
    }
    const double ext = snap(digitLine / 2);
    const double third = snap(h / 3);
    for (const Bar& bar : p.bars) {
        double y1 = top;
        double y2 = top + h;
        switch (bar.reach) {
        case BarReach::Full:
            break;
        case BarReach::Guard:
            y2 += ext;
            break;
        case BarReach::AddOn:
            y1 = top + snap(digitLine);
            y2 += ext;
            break;
        case BarReach::Short:
            y1 = top + h - snap(h * 0.4);
            break;
        case BarReach::Ascender:
            y2 = top + h - third;
            break;
        case BarReach::Descender:
            y1 = top + third;
            break;
        case BarReach::Tracker:
            y1 = top + third;
            y2 = top + h - third;
            break;
        }
        s.FillRect(left + bar.x * m, y1, bar.width * m, y2 - y1);
    }
    for (const BarDigit& d : p.digits) {
        const QString text(d.digit);
        s.CurrentX = left + d.centre * m - s.TextWidth(text) / 2;
        s.CurrentY = d.addOn ? top : top + h;
        s.Print(text, false);
    }
    s.Font = font;
    const double height = h + digitLine;
    s.CurrentX = 0;
    s.CurrentY = startY + height;
    return height;
}

} // namespace bv::stock
