// Money and number text, one function each, used everywhere.
#pragma once

#include <QString>

namespace bv::data {

// The lenient parser: the number at the start of the text (leading spaces
// skipped, a sign, digits, a fraction, an exponent), else 0. "12abc" is 12,
// "" and "abc" are 0. The decimal point is always ".", whatever the locale.
double parseNumber(const QString& text);

// The strict check: the whole text is a number. Surrounding spaces, an
// optional sign, digits, and at most one "." with an optional fraction; at
// least one digit. No thousands separators, currency, exponent or hex.
bool isStrictNumber(const QString& text);

// The bound of every amount an operator types (money, a quantity, a
// percentage): no more significant digits than a double holds exactly, and
// a magnitude no small shop reaches. Past it the lenient parser would read
// "1" and 400 zeros as 0 and a receipt of 17 digits would pass the cents
// sums, so such a text is refused, never read.
inline constexpr int kAmountDigits = 15;
inline constexpr int kAmountWholeDigits = 9; // below 1,000,000,000

// What a typed amount is: a strict number (above) within the bound, a
// strict number past it (a box cannot hold it: the operator is told and
// edits it), or no number at all (the box's fallback).
enum class AmountCheck { Amount, TooLarge, NotANumber };
AmountCheck checkAmount(const QString& text);

// The strict check of a typed amount: a strict number within the bound.
bool isStrictAmount(const QString& text);
// The same with at most two decimals: an amount that is posted or sent as
// typed (a receipt, an EFTPOS amount), which a third decimal would make
// something other than what reaches the account or the terminal.
bool isStrictCents(const QString& text);

// The "0.00" format: two decimals, rounded half away from zero on the
// decimal value (1.875 -> "1.88", 23.125 -> "23.13", -0.005 -> "-0.01",
// 1.005 -> "1.01"). Never "-0.00".
QString formatMoney(double value);

// The same with `decimals` fraction digits (at least 1): 6 gives the
// "0.000000" form, 66 -> "66.000000".
QString formatFixed(double value, int decimals);

// Rounds to cents the same way formatMoney does.
double roundMoney(double value);

// A number as plain text: no trailing ".0" for whole numbers ("14", "2.5").
QString plainNumber(double value);

} // namespace bv::data
