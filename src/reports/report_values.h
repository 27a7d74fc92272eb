// How the reports and exports show a stored value of the sales files: dates
// in the system's short date form, numbers as plain number text, money as
// "0.00", text as stored, and NULL as nothing.
#pragma once

#include "data/schema.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>

namespace bv::reports {

// The locale's short date form with the year in four digits ("dd/MM/yyyy",
// "M/d/yyyy"): a two-digit year would not say which century a sale was in,
// and the reports window reads four digits back as it wrote them. A short
// form that names the month (the C locale's "d MMM yyyy", where no region
// is set) is written in numbers in the same order instead ("dd/MM/yyyy"):
// the reports window could not read a month's name back, and the name
// overruns the reports' date columns.
QString shortDateFormat(const QLocale& locale = QLocale());
QString shortDate(const QDate& date, const QLocale& locale = QLocale());
// The same form in the spreadsheet's number-format codes ("dd/mm/yyyy").
QString spreadsheetDateFormat(const QLocale& locale = QLocale());

// A stored date ("yyyy-MM-dd", or a date and time beginning so); nothing
// for a NULL or a text that is no date.
std::optional<QDate> storedDate(const QVariant& value);

// The value is stored as a number (not as a text, nor NULL).
bool holdsNumber(const QVariant& value);

// A stored value as a number: a number as it is, a text by the lenient
// parser (so NULL, "" and "abc" are 0).
double numberOf(const QVariant& value);

// A value's plain text for a field of `kind`: a date in the short form
// above, a number without thousands separators or fixed decimals (10.5, 3),
// a text as stored, NULL as "". A value that is not of its field's kind (a
// text in a number field, a date field holding no date) is its text.
QString plainText(const QVariant& value, data::FieldKind kind, const QLocale& locale = QLocale());

// plainText for many rows: the short date form worked out once, and a date
// stored as the one before it (the rows of a day) given the text made for
// that one.
class PlainTexts {
public:
    explicit PlainTexts(const QLocale& locale = QLocale());
    QString operator()(const QVariant& value, data::FieldKind kind);

private:
    QLocale locale_;
    QString dateFormat_;
    QString lastStored_; // the last date value, as stored
    QString lastText_;   // and as shown
};

// A money value as "0.00"; NULL and an empty text as "".
QString moneyText(const QVariant& value);

} // namespace bv::reports
