#include "registers/receipting.h"

#include "data/number_text.h"
#include "registers/accounts.h"

#include <QLocale>
#include <QStringList>

namespace bv::registers {

namespace {

// The locale's short date form with the year written in full, so a date
// read back never lands in the wrong century.
QString dateForm(const QLocale& locale) {
    QString form = locale.dateFormat(QLocale::ShortFormat);
    if (!form.contains(QStringLiteral("yyyy")))
        form.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return form;
}

std::optional<QDateTime> tryForms(const QString& text, const QStringList& forms,
                                  const QLocale& locale) {
    for (const QString& form : forms) {
        const QDateTime dt = locale.toDateTime(text, form);
        if (dt.isValid()) return dt;
    }
    return std::nullopt;
}

} // namespace

QString receiptDateText(const QDateTime& when) {
    const QLocale locale;
    return locale.toString(when, dateForm(locale) + QStringLiteral(" HH:mm:ss"));
}

std::optional<QDateTime> parseReceiptDate(const QString& typed) {
    const QString text = typed.simplified();
    if (text.isEmpty()) return std::nullopt;
    const QLocale locale;
    const QString date = dateForm(locale);
    if (auto dt = tryForms(text,
                           {date + QStringLiteral(" HH:mm:ss"), date + QStringLiteral(" H:mm:ss"),
                            date + QStringLiteral(" H:mm"), date},
                           locale))
        return dt;
    // Two-digit years as the regional setting writes them: 00 to 49 are this
    // century, 50 to 99 the last.
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    if (shortDate.contains(QStringLiteral("yy")) && !shortDate.contains(QStringLiteral("yyyy"))) {
        if (auto dt = tryForms(text,
                               {shortDate + QStringLiteral(" H:mm:ss"),
                                shortDate + QStringLiteral(" H:mm"), shortDate},
                               locale)) {
            if (dt->date().year() < 1950) dt = dt->addYears(100);
            return dt;
        }
    }
    for (const QString& iso :
         {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
          QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd")}) {
        const QDateTime dt = QDateTime::fromString(text, iso);
        if (dt.isValid()) return dt;
    }
    return std::nullopt;
}

double newBalancePreview(const QString& balanceToDate, const QString& received) {
    return fromCents(toCents(data::parseNumber(balanceToDate)) +
                     toCents(data::parseNumber(received)));
}

std::optional<double> receivedAmount(const QString& text) {
    if (text.trimmed().isEmpty()) return 0.0;
    // Posted as typed, never rounded to the cent behind the operator's back.
    if (!data::isStrictCents(text)) return std::nullopt;
    return data::parseNumber(text);
}

} // namespace bv::registers
