// The dates typed in the reports window's "Start:" and "End:" boxes.
//
// A date is three whole numbers separated by "/", "-" or ".", in the order
// the system's regional setting writes dates: day first (31/12/2024), month
// first (12/31/2024) or year first (2024/12/31). A first number of four
// digits is always the year, so 2024-12-31 reads the same everywhere. Years
// are four digits, or two: 00 to 29 are 2000 to 2029, 30 to 99 are 1930 to
// 1999. A day or month out of range (31/2/2024, 29/2/2023) is no date.
//
// The sales files store dates as ISO text ("2024-12-31"), which sorts and
// compares as the dates do, so a date goes to the engine as that text.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

namespace bv::reports {

enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// The order of the locale's short date form (the system's by default).
DateOrder dateOrder(const QLocale& locale = QLocale());

// A typed date, read in the locale's order; nothing when it is no date.
std::optional<QDate> parseReportDate(const QString& text, const QLocale& locale = QLocale());

// The stored form of a date: "yyyy-MM-dd".
QString isoDate(const QDate& date);

} // namespace bv::reports
