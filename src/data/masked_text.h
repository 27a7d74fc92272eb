// Card numbers never leave the till in full. Every free text that reaches a
// file or a print (a sale's payment details and details, an account entry's
// details, the receipts and invoices) is held as a MaskedText, whose only
// way in is the mask, so no writer or printer can forget it.
#pragma once

#include <QString>

namespace bv::data {

// Every run of 12 or more digits (any Unicode decimal digit, full-width ones
// included) whose groups are joined by anything but letters, one character
// or several ("4242.4242.4242.4242", "3782  822463  10005", "4111+1111|...",
// "4111 - 1111 / ...") keeps its last four digits and has the others
// replaced by '*'. Card numbers have 12 to 19 digits; a longer run is masked
// as well, since a card number joined to a serial number or a phone number
// by a separator is still a card number. Dates, times and amounts
// ("17/12/2026", "10:30", "$ 120.00", "17/12/2026-17/01/2027") join no run:
// none holds 12 digits, and a shop's "17/12/2026 12.50" or
// "20.00 + 30.00 + 15.50 = 65.50" keeps every digit, as does the amount
// after a card number ("Visa **** **** **** 1111: $ 120.00"). The text keeps
// its length, so the limits on the details count what the operator typed.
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
