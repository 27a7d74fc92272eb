// The lenient and strict number parsers, and the check a number or money box
// runs when it loses the focus.
#include "data/number_text.h"
#include "fuzz_check.h"
#include "settings/conventions.h"

#include <cmath>

using namespace bv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Bytes in(data, size);
    const bool utf16 = in.flag();
    const QString text = in.rest(utf16);

    const double lenient = data::parseNumber(text);
    FUZZ_CHECK(std::isfinite(lenient));

    const bool number = data::isStrictNumber(text);
    const bool amount = data::isStrictAmount(text);
    const bool cents = data::isStrictCents(text);
    FUZZ_CHECK(!amount || number);
    FUZZ_CHECK(!cents || amount);
    // A typed amount is read by the lenient parser as the number it shows,
    // within the bound.
    if (amount) FUZZ_CHECK(std::fabs(lenient) < 1e9);

    // What is not an amount is no number at all, or a number past the bound.
    const data::AmountCheck check = data::checkAmount(text);
    FUZZ_CHECK((check == data::AmountCheck::Amount) == amount);
    FUZZ_CHECK((check == data::AmountCheck::NotANumber) == !number);

    // A money box that passes shows "0.00" text, which passes again as the
    // same text; a number past the bound keeps its text to be edited; any
    // other failure shows the fallback.
    const settings::NumberCheck money = settings::checkNumber(text, QStringLiteral("0.00"), true);
    // A money text passes when it is an amount whose cents are one too.
    FUZZ_CHECK(money.ok == (amount && data::isStrictAmount(data::formatMoney(lenient))));
    FUZZ_CHECK(!money.ok || !money.tooLarge);
    if (money.ok) {
        FUZZ_CHECK(money.text == data::formatMoney(lenient));
        FUZZ_CHECK(data::isStrictCents(money.text));
        FUZZ_CHECK(settings::checkNumber(money.text, QString(), true).text == money.text);
    } else {
        FUZZ_CHECK(money.tooLarge == number);
        FUZZ_CHECK(money.text == (money.tooLarge ? text : QStringLiteral("0.00")));
    }
    const settings::NumberCheck plain = settings::checkNumber(text, QStringLiteral("1"));
    FUZZ_CHECK(plain.ok == amount);
    FUZZ_CHECK(plain.tooLarge == (check == data::AmountCheck::TooLarge));
    FUZZ_CHECK(plain.text == (plain.ok || plain.tooLarge ? text : QStringLiteral("1")));
    return 0;
}
