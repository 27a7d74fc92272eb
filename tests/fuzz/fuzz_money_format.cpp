// The "0.00" format and its relatives, over every double: the bytes are the
// value's bits.
#include "data/number_text.h"
#include "fuzz_check.h"

#include <QRegularExpression>

#include <cmath>
#include <cstring>

using namespace bv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    double value = 0.0;
    std::memcpy(&value, data, std::min(size, sizeof value));
    const int decimals = size > sizeof value ? 1 + data[sizeof value] % 12 : 6;

    static const QRegularExpression moneyForm(QStringLiteral("^-?[0-9]+\\.[0-9]{2}$"));
    const QString money = data::formatMoney(value);
    FUZZ_CHECK(moneyForm.match(money).hasMatch());
    FUZZ_CHECK(money != QStringLiteral("-0.00"));
    FUZZ_CHECK(data::isStrictNumber(money));

    // The round trips hold over every amount a till meets and far past it;
    // they are not asked of values near the ends of a double's range.
    const bool finite = std::isfinite(value);
    const double magnitude = std::fabs(value);
    const bool inRange = finite && magnitude < 1e15;

    const double rounded = data::roundMoney(value);
    FUZZ_CHECK(std::isfinite(rounded));
    if (inRange) {
        FUZZ_CHECK(data::formatMoney(rounded) == money);
        FUZZ_CHECK(data::parseNumber(money) == rounded);
        // Within half a cent of the value, to the 15 digits it is printed from.
        FUZZ_CHECK(std::fabs(rounded - value) <= 0.005 + magnitude * 1e-14);
    }

    const QString fixed = data::formatFixed(value, decimals);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    FUZZ_CHECK(point > 0 && fixed.size() - point - 1 == decimals);
    FUZZ_CHECK(data::isStrictNumber(fixed));
    if (inRange)
        FUZZ_CHECK(std::fabs(data::parseNumber(fixed) - value) <=
                   0.5 * std::pow(10.0, -decimals) + magnitude * 1e-14);

    const QString plain = data::plainNumber(value);
    FUZZ_CHECK(!plain.isEmpty());
    if (finite && magnitude > 1e-300 && magnitude < 1e300)
        FUZZ_CHECK(std::fabs(data::parseNumber(plain) - value) <= magnitude * 1e-14);
    return 0;
}
