#include "reports/report_dates.h"

#include "reports/report_values.h"

#include "checkout/qstring_print.h"

#include <gtest/gtest.h>

using namespace bv::reports;

namespace {

TEST(ReportDates, OrderFollowsTheRegionalSetting) {
    EXPECT_EQ(dateOrder(QLocale(QStringLiteral("en_GB"))), DateOrder::DayMonthYear);
    EXPECT_EQ(dateOrder(QLocale(QStringLiteral("de_DE"))), DateOrder::DayMonthYear);
    EXPECT_EQ(dateOrder(QLocale(QStringLiteral("en_US"))), DateOrder::MonthDayYear);
    EXPECT_EQ(dateOrder(QLocale(QStringLiteral("ja_JP"))), DateOrder::YearMonthDay);
}

// What the reports write, the date boxes read back: in every region, and
// where none is set (the C locale names the month in its short form).
TEST(ReportDates, AWrittenDateReadsBack) {
    struct Case {
        QLocale locale;
        const char* written;
    };
    const Case cases[] = {{QLocale(QStringLiteral("en_GB")), "16/12/2026"},
                          {QLocale(QStringLiteral("en_US")), "12/16/2026"},
                          {QLocale(QStringLiteral("ja_JP")), "2026/12/16"},
                          {QLocale::c(), "16/12/2026"}};
    const QDate day(2026, 12, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(shortDate(day, c.locale), QString::fromLatin1(c.written));
        EXPECT_EQ(parseReportDate(shortDate(day, c.locale), c.locale), day);
    }
}

TEST(ReportDates, TypedDatesByLocale) {
    struct Case {
        const char* locale;
        const char* typed;
        const char* iso; // "" = no date
    };
    const Case cases[] = {
        {"en_GB", "31/12/2024", "2024-12-31"},
        {"en_US", "12/31/2024", "2024-12-31"},
        {"en_US", "31/12/2024", ""},
        {"en_GB", "12/31/2024", ""},
        {"en_GB", "29/2/2023", ""},
        {"en_US", "2/29/2023", ""},
        {"en_GB", "29/2/2024", "2024-02-29"},
        {"en_GB", "1/1/24", "2024-01-01"},
        {"en_US", "1/1/24", "2024-01-01"},
        // The two-digit window: 00 to 29 this century, 30 on the last.
        {"en_GB", "1/1/29", "2029-01-01"},
        {"en_GB", "1/1/30", "1930-01-01"},
        {"en_GB", "1/1/99", "1999-01-01"},
        {"en_GB", "1/1/1990", "1990-01-01"},
        {"en_GB", "5-3-2024", "2024-03-05"},
        {"de_DE", "5.3.2024", "2024-03-05"},
        {"en_GB", " 05/03/2024 ", "2024-03-05"},
        // Four digits first are the year in any order.
        {"en_US", "2024-12-31", "2024-12-31"},
        {"en_GB", "2024.1.5", "2024-01-05"},
        {"ja_JP", "2024/12/31", "2024-12-31"},
        {"ja_JP", "24/12/31", "2024-12-31"},
        // Not dates: letters, missing parts, other lengths, out of range.
        {"en_GB", "", ""},
        {"en_GB", "today", ""},
        {"en_GB", "1/1", ""},
        {"en_GB", "1/1/2024/1", ""},
        {"en_GB", "1/1/202", ""},
        {"en_GB", "1/1/2", ""},
        {"en_GB", "123/1/2024", ""},
        {"en_GB", "0/1/2024", ""},
        {"en_GB", "1/13/2024", ""},
        {"en_GB", "32/1/2024", ""},
        {"en_GB", "1/1/0000", ""},
        {"en_GB", "1 1 2024", ""},
        {"en_GB", "1/1/2024x", ""},
    };
    for (const Case& c : cases) {
        const auto d =
            parseReportDate(QString::fromUtf8(c.typed), QLocale(QLatin1String(c.locale)));
        const QString got = d ? isoDate(*d) : QString();
        EXPECT_EQ(got, QLatin1String(c.iso)) << c.locale << " '" << c.typed << "'";
    }
}

} // namespace
