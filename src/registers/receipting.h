// The rules of the register's "Receipts and Payments" frame: the date text
// it offers and reads back, the live "New Balance", and the check of the
// amount before anything is posted (the posting itself is postReceipt).
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace bv::registers {

// The "Date" box's text for a moment, in the system's date order with a
// four-digit year and the time to the second.
QString receiptDateText(const QDateTime& when);

// A typed "Date" text as a date and time: the form receiptDateText gives,
// the same without seconds or without a time (then midnight), the short
// date forms of the system's regional setting, and ISO (2024-03-05 14:30).
// Nothing for a text that is not a real date ("31/02/2024", "soon").
std::optional<QDateTime> parseReceiptDate(const QString& text);

// The live "New Balance": the leading numbers of the two texts added to the
// cent, a text that does not read as a number counting 0 ("12abc" is 12).
double newBalancePreview(const QString& balanceToDate, const QString& received);

// The "Received" amount as posted: empty is 0; anything else must be a whole
// number text within the bound of a typed amount, with at most two decimals
// ("12abc", "1,000" and "12.345" are refused).
std::optional<double> receivedAmount(const QString& text);

} // namespace bv::registers
