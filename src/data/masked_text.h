// Card numbers never leave the till in full. Every free text that reaches a
// file or a print (a sale's payment details and details, an account entry's
// details, the receipts and invoices) is held as a MaskedText, whose only
// way in is the mask, so no writer or printer can forget it.
#pragma once

#include <QString>

namespace bv::data {

// A card number keeps its last four digits and has the others replaced by
// '*'; every other digit is kept. Digits are any Unicode decimal digits
// (full-width ones, and those outside the basic plane).
//
// A card number is 12 to 19 digits that pass the check every card number
// carries in its last digit (Luhn) and begin with a card network's leading
// digits at a length that network issues, written as a card number is
// written: plain, or in its own groups (4-4-4-4, 4-4-4-4-3, 4-4-4-2, 4-4-4,
// 4-6-5, 4-6-4) joined throughout by one and the same join: one or two
// spaces (the ideographic space too), a tab, "-", ".", "/", " - ", or a
// Japanese input method's long mark "ー" or "ｰ" (its full-width marks are
// the marks they stand for). An expiry, a date or an amount may follow it
// ("4111 1111 1111 1111 12/26", "... 1111: $ 120.00"), another number may
// come before it ("Inv 1021 4111 1111 1111 1111"), and another card number
// may follow it.
//
// The shop's own numbers stay as typed, also when they pass the check by
// chance: numbers joined by anything else (a list by ", " or " / ", a sum
// by " + "); a number after a '+' (a phone number in international form);
// a run of groups glued to a letter (an IBAN, with its country code) or to
// the mask's own '*'; 13 digits whose barcode check digit holds (EAN-13); a
// card-length stretch of a longer number that goes on after it ("4111 1111
// 1111 1111 4321", a tracking number in fours), or that follows another
// number and ends in a short group (the end of a number in fours); and
// numbers of one size each less than 100 above the one before ("Paid inv
// 4503 4504 4517 4522 4560"). Dates, times and amounts are numbers of their
// own, so an amount the program wrote before a card number ("Other: $ 5.00
// ...") joins none. Of the rest, the numbers written as a card number is
// and beginning as a network's do, one in ten passes the check by chance
// and is masked.
//
// The text the mask wrote passes it as it is: masking twice is masking once.
//
// Each masked character, one digit, becomes one '*', so the text is never
// longer than it was and the limits on the details count what the operator
// typed.
QString maskCardNumbers(const QString& text);

class MaskedText {
public:
    MaskedText() = default;
    // Implicit on purpose: assigning a text masks it.
    MaskedText(const QString& text) : text_(maskCardNumbers(text)) {} // NOLINT
    // The program's own words before a masked text, each masked on its own:
    // a number in the words (a sale's serial number) is no part of the text
    // and joins no run of its digits.
    static MaskedText joined(const QString& ownWords, const MaskedText& text) {
        MaskedText t(ownWords);
        t.text_ += text.text_;
        return t;
    }
    const QString& text() const { return text_; }
    operator const QString&() const { return text_; } // NOLINT
    bool isEmpty() const { return text_.isEmpty(); }
    friend bool operator==(const MaskedText& a, const MaskedText& b) { return a.text_ == b.text_; }
    friend bool operator==(const MaskedText& a, const QString& b) { return a.text_ == b; }

private:
    QString text_;
};

} // namespace bv::data
