#include "reports/report_dates.h"

#include <QRegularExpression>

#include <array>

namespace bv::reports {

namespace {

// A two-digit year as the shop means it: this century up to 2029, the last
// one from 30 on.
int fullYear(const QString& digits) {
    const int n = digits.toInt();
    if (digits.size() == 4) return n;
    return n < 30 ? 2000 + n : 1900 + n;
}

} // namespace

DateOrder dateOrder(const QLocale& locale) {
    const QString form = locale.dateFormat(QLocale::ShortFormat);
    // Where each field first appears; quoted literal text holds none of the
    // letters in the short forms in use, so a plain search is enough.
    const qsizetype d = form.indexOf(QLatin1Char('d'));
    const qsizetype m = form.indexOf(QLatin1Char('M'));
    const qsizetype y = form.indexOf(QLatin1Char('y'));
    if (y >= 0 && (d < 0 || y < d) && (m < 0 || y < m)) return DateOrder::YearMonthDay;
    if (m >= 0 && d >= 0 && m < d) return DateOrder::MonthDayYear;
    return DateOrder::DayMonthYear;
}

std::optional<QDate> parseReportDate(const QString& text, const QLocale& locale) {
    // Day and month one or two digits, the year two or four; blanks around
    // the separators are let pass, as some regional forms write them.
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,4})\\s*[/.-]\\s*(\\d{1,2})\\s*[/.-]\\s*(\\d{1,4})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const std::array<QString, 3> part = {m.captured(1), m.captured(2), m.captured(3)};

    DateOrder order = dateOrder(locale);
    if (part[0].size() == 4) order = DateOrder::YearMonthDay;
    QString day;
    QString month;
    QString year;
    switch (order) {
    case DateOrder::DayMonthYear:
        day = part[0];
        month = part[1];
        year = part[2];
        break;
    case DateOrder::MonthDayYear:
        month = part[0];
        day = part[1];
        year = part[2];
        break;
    case DateOrder::YearMonthDay:
        year = part[0];
        month = part[1];
        day = part[2];
        break;
    }
    if (day.size() > 2 || (year.size() != 2 && year.size() != 4)) return std::nullopt;
    const QDate date(fullYear(year), month.toInt(), day.toInt());
    if (!date.isValid()) return std::nullopt;
    return date;
}

QString isoDate(const QDate& date) {
    return date.toString(Qt::ISODate);
}

} // namespace bv::reports
