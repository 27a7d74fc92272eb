// Card numbers never leave the till in full. Every free text that reaches a
// file or a print (a sale's payment details and details, an account entry's
// details, the receipts and invoices) is held as a MaskedText, whose only
// way in is the mask, so no writer or printer can forget it.
#pragma once

#include <QString>

namespace bv::data {

// A card number keeps its last four digits and has the others replaced by
// '*'; every other digit is kept. Digits are any Unicode decimal digits
// (full-width ones, and those outside the basic plane). Groups of digits
// joined by anything but letters, one character or several, make a run
// ("4242.4242.4242.4242", "3782  822463  10005", "4111 - 1111 / ...", or a
// Japanese input method's long mark "ー"); a card number is whole groups of
// a run, 12 to 19 digits, that pass the check every card number carries in
// its last digit (Luhn) and begin with a card network's leading digits at a
// length that network issues. A card number with an expiry, an amount or
// another number before or after it in its run is found among them
// ("4111 1111 1111 1111 12/26" shows "**** **** **** 1111 12/26").
//
// A number that fails the check (a card number mistyped by one digit) or
// that no network issues (a barcode of 13 digits beginning with 9, a phone
// number beginning with 0) keeps every digit, and so do dates, times and
// amounts written with their marks ("24/12/2026-24/01/2027",
// "4,120.00 + 1,500.00"): they are no part of a card number, but for their
// first group, which may be a card's last ("5555 5555 5555 2026-12-26"). Of
// the other numbers that begin as a network's do, at its length, one in
// ten passes the check by chance and is masked: "4111+1111+1111+1111" is a
// card, whatever sum it may also be.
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
