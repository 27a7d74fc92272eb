/*
 * Turns stored values of the sales files into the text the reports and exports show.
 * shortDateFormat derives a numeric short date form with a four-digit year from the locale, and
 * shortDate, spreadsheetDateFormat and PlainTexts all build on it. storedDate reads the ISO date
 * at the head of a stored value, and holdsNumber and numberOf tell stored numbers from text.
 * PlainTexts keeps the last date it formatted, so a run of rows of one day is formatted once.
 */
#include "reports/report_values.h"

#include "data/number_text.h"
#include "reports/report_dates.h"

#include <QRegularExpression>

namespace bv::reports {

using data::FieldKind;

QString shortDateFormat(const QLocale& locale) {
    QString form = locale.dateFormat(QLocale::ShortFormat);
    // "MMM" also matches "MMMM", so a full month name takes this numeric branch too, in the order
    // dateOrder reports.
    if (form.contains(QStringLiteral("MMM"))) {
        switch (dateOrder(locale)) {
        case DateOrder::DayMonthYear:
            return QStringLiteral("dd/MM/yyyy");
        case DateOrder::MonthDayYear:
            return QStringLiteral("MM/dd/yyyy");
        case DateOrder::YearMonthDay:
            return QStringLiteral("yyyy/MM/dd");
        }
    }
    // The lookarounds match only a lone "yy", so "M/d/yy" becomes "M/d/yyyy" while an existing
    // "yyyy" is left alone; the static expression is compiled once.
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    form.replace(twoDigitYear, QStringLiteral("yyyy"));
    return form;
}

QString shortDate(const QDate& date, const QLocale& locale) {
    return locale.toString(date, shortDateFormat(locale));
}

QString spreadsheetDateFormat(const QLocale& locale) {
    // Day, month and year letters are the same in both, but for the case
    // of the month: the spreadsheet reads "m" next to days and years as the
    // month.
    return shortDateFormat(locale).toLower();
}

std::optional<QDate> storedDate(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    const QString text = value.toString();
    // Only the first ten characters are parsed. Anything after them must start with 'T' or a
    // space, so a date and time is accepted but "yyyy-MM-ddX" is refused.
    const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    if (!d.isValid() ||
        (text.size() > 10 && text.at(10) != QLatin1Char('T') && text.at(10) != QLatin1Char(' ')))
        return std::nullopt;
    return d;
}

// Only these three stored types count, so a text that reads as a number is still false here.
bool holdsNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return true;
    default:
        return false;
    }
}

double numberOf(const QVariant& value) {
    if (holdsNumber(value)) return value.toDouble();
    return data::parseNumber(value.toString());
}

QString plainText(const QVariant& value, FieldKind kind, const QLocale& locale) {
    return PlainTexts(locale)(value, kind);
}

PlainTexts::PlainTexts(const QLocale& locale)
    : locale_(locale), dateFormat_(shortDateFormat(locale)) {}

QString PlainTexts::operator()(const QVariant& value, FieldKind kind) {
    if (value.isNull()) return {};
    if (kind == FieldKind::Date || kind == FieldKind::DateTime) {
        QString stored = value.toString();
        // A default QString is null, so the first date is always formatted. A non-date text is
        // cached as itself, and a NULL returns before reaching the cache.
        if (!lastStored_.isNull() && stored == lastStored_) return lastText_;
        const std::optional<QDate> d = storedDate(stored);
        lastText_ = d ? locale_.toString(*d, dateFormat_) : stored;
        lastStored_ = std::move(stored);
        return lastText_;
    }
    // A 64-bit integer is printed directly, because passing it through a double would lose digits
    // beyond 2^53.
    if (value.typeId() == QMetaType::LongLong) return QString::number(value.toLongLong());
    if (holdsNumber(value)) return data::plainNumber(value.toDouble());
    return value.toString();
}

QString moneyText(const QVariant& value) {
    if (value.isNull()) return {};
    // Any other text goes through the lenient parser, so "abc" is shown as the money form of 0.
    if (!holdsNumber(value) && value.toString().isEmpty()) return {};
    return data::formatMoney(numberOf(value));
}

} // namespace bv::reports
