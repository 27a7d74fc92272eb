// Customer accounts: the one rule every writer of an account follows, and
// the writes themselves.
//
// A customer row of Table1 carries the running Balance; every movement
// appends one AccountEntry to InvoiceRecord holding the balance after it:
//
//     entry Balance = previous balance + Invoice + Received
//
// and the customer's Balance is set to it in the same transaction. Below 0
// the customer owes ("Debt"), above 0 the customer is in credit ("Credit").
// Sums are made in whole cents, so three receipts of 0.10, 0.20 and -0.30
// leave exactly 0.00 and no stray "Credit" of a binary remainder.
#pragma once

#include "data/masked_text.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace bv::platform {
class Database;
}

namespace bv::registers {

// ------------------------------------------------------------ money rule

// The most cents an account figure holds: fifteen digits, all that a double
// and the "0.00" format keep to the cent. Past them the stored balance would
// not be the sum of its entries.
inline constexpr qint64 kMaxCents = 999'999'999'999'999;

// An amount in whole cents, rounded as the "0.00" format rounds; nullopt
// for an amount that is not finite or lies past kMaxCents.
std::optional<qint64> checkedCents(double amount);
// A sum of cents, nullopt when it passes kMaxCents: an account is refused
// a movement rather than left with a wrapped balance.
std::optional<qint64> addCents(std::optional<qint64> a, std::optional<qint64> b);
// checkedCents for what is only shown: an amount past the range shows as
// the nearest end of it.
qint64 toCents(double amount);
double fromCents(qint64 cents);

enum class BalanceSign { Zero, Debt, Credit };
// Decided on the cents: -0.004 is zero, -0.005 is a debt of 0.01.
BalanceSign balanceSign(double balance);
// "Debt", "Credit" or "".
QString signLabel(BalanceSign sign);
// The colour of a balance as a number of the 16-colour palette: light blue
// (9) in credit, light red (12) in debt, black (0) at zero.
int balanceColour(double balance);

// ------------------------------------------------------------ entries

// The text a date-time field holds.
QString storedDateTime(const QDateTime& when);

// One movement on a customer's account, before the balance is known.
struct AccountMovement {
    qint64 customerKey = 0; // the customer row (Table1 ID)
    QString custNo;         // the number the row must still carry
    QDateTime when;
    double invoice = 0;       // minus a sale total; 0 for receipts and payments
    double received = 0;      // money received (+) or paid out (-)
    data::MaskedText details; // as it reaches the file: card numbers cut
    bool layby = false;
};

struct AccountPostingResult {
    bool posted = false;
    double newBalance = 0;
    QString message; // why nothing was posted
};

// Posts one movement on `conn`, where Customer.mdb is schema `schema`
// ("main" or an attached alias, bare or quoted as FileSet::schema gives it).
// Inside the caller's transaction when one is open, else in one of its own,
// so the entry and the Balance always land together. Reads the customer's
// row afresh by key (its CustNo compared exactly) and its stored Balance; a
// row that is gone gives posted=false with a message and writes nothing.
// Throws platform::DbError when a write fails.
AccountPostingResult postMovement(platform::Database& conn, const QString& schema,
                                  const AccountMovement& movement);

// The receipting frame's posting: a receipt (A above 0), a payment to the
// customer (A below 0), a layby payment, or a note with no money.
AccountPostingResult postReceipt(platform::Database& customerDb, qint64 customerKey,
                                 const QString& custNo, const QDateTime& when, double received,
                                 const QString& details, bool layby);

// ------------------------------------------------------------ trash

struct EntryTrash {
    int entriesRemoved = 0;
    int balancesZeroed = 0;
};

// Removes the account entries of one customer number (exact, letter case
// included: "17b" is not "17B"), or every entry when `onlyCustNo` is empty,
// and in the same transaction sets to 0 the Balance of exactly the customers
// whose entries went: the rows with that number, or every customer. A find
// active in the register changes nothing here. Throws platform::DbError;
// then nothing was changed.
EntryTrash trashAccountEntries(platform::Database& customerDb,
                               const std::optional<QString>& onlyCustNo);

} // namespace bv::registers
