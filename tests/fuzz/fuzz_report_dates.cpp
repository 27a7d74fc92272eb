// The dates typed in the reports window, in the regional orders: a date read
// is a valid date, and its stored form reads back as the same date in every
// order.
#include "fuzz_check.h"
#include "reports/report_dates.h"

#include <array>

using namespace bv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Day first, month first, year first, and one with dots.
    static const std::array<QLocale, 4> locales = {QLocale(QLocale::English, QLocale::Australia),
                                                   QLocale(QLocale::English, QLocale::UnitedStates),
                                                   QLocale(QLocale::Chinese, QLocale::China),
                                                   QLocale(QLocale::German, QLocale::Germany)};

    fuzz::Bytes in(data, size);
    const QLocale& locale = locales[in.take() % locales.size()];
    const bool utf16 = in.flag();
    const QString text = in.rest(utf16);

    const std::optional<QDate> date = reports::parseReportDate(text, locale);
    if (!date) return 0;
    FUZZ_CHECK(date->isValid());
    FUZZ_CHECK(date->year() >= 1 && date->year() <= 9999);
    const QString iso = reports::isoDate(*date);
    FUZZ_CHECK(iso.size() == 10);
    for (const QLocale& l : locales)
        FUZZ_CHECK(reports::parseReportDate(iso, l) == date);
    return 0;
}
