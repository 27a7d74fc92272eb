// The EFTPOS exchange: the amount typed in the charge summary's EFTPOS box is
// sent to the terminal, unframed, on its serial port, between two questions
// to the operator. Nothing comes back from the terminal; the operator's
// second answer says whether the payment went through.
//
// The questions and warnings go through platform/dialogs; the window acts on
// the outcome:
//   Sent          lock the sale against change (the payment inputs, type,
//                 fees, cash out, discount, Back); "Charge (Invoice)",
//                 "Refund" and "Job Costing" take AmountReceived :=
//                 ChargeTotal; caption "&OK", OK focused. The next OK commits.
//   Cancelled,    EftposTendered := "0.00" focused and selected, EFTDoll := 0,
//   Unsuccessful  caption "&OK".
//   Disabled      (refuseEftpos) the same as Cancelled.
//   PortError,    caption stays "&Next" and the amount stays, so OK tries
//   BadAmount     again; BadAmount also focuses EftposTendered selected.
// Every outcome: Cancel, PrintToggle and Customers enabled, normal pointer.
#pragma once

#include <QString>

namespace bv::checkout {

// The EFTPOS port settings (POS Settings page).
struct EftposSettings {
    QString port = QStringLiteral("1");              // CommPort
    QString settings = QStringLiteral("9600,N,8,1"); // CommSet

    static EftposSettings fromStore();
};

enum class EftposOutcome { Sent, Cancelled, Unsuccessful, PortError, BadAmount, Disabled };

struct EftposResult {
    EftposOutcome outcome = EftposOutcome::Cancelled;
    // The text sent to the terminal (EftposSentAmount); empty unless sent.
    QString sentAmount;
    // What failed underneath, for a PortError.
    QString detail;
};

// An amount the terminal may be sent: the strict number check, at most two
// decimals (cents), above 0. "25", "25.5" and "25.00" pass; "25abc", "1,000",
// "12.345", "" and "0" do not.
bool isEftposAmount(const QString& text);

// The exchange for the EFTPOS box's present text, sent as typed ("25" goes
// out as the two characters 2 and 5). An amount that fails the check is
// refused with "Data Input Error" and nothing is asked or sent.
EftposResult runEftposExchange(const QString& amountText, const EftposSettings& s);
EftposResult runEftposExchange(const QString& amountText);

// OK with "&Next" while EFTPOS is unticked: the "EFTPOS Disabled" warning.
EftposResult refuseEftpos();

} // namespace bv::checkout
