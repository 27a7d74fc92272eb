#include "registers/accounts.h"

#include "data/number_text.h"
#include "platform/db.h"

#include <cmath>
#include <memory>

namespace bv::registers {

using platform::Database;
using platform::DbError;

namespace {

QString qualifiedTable(const QString& schema, const QString& table) {
    QString s = schema.isEmpty() ? QStringLiteral("main") : schema;
    if (!s.startsWith(QLatin1Char('"'))) s = platform::quoteIdentifier(s);
    return s + QLatin1Char('.') + platform::quoteIdentifier(table);
}

} // namespace

std::optional<qint64> checkedCents(double amount) {
    const double cents = data::roundMoney(amount) * 100.0;
    if (!std::isfinite(cents) || std::fabs(cents) > static_cast<double>(kMaxCents))
        return std::nullopt;
    return static_cast<qint64>(std::llround(cents));
}

std::optional<qint64> addCents(std::optional<qint64> a, std::optional<qint64> b) {
    if (!a || !b) return std::nullopt;
    const qint64 sum = *a + *b; // both within fifteen digits: no overflow here
    if (sum > kMaxCents || sum < -kMaxCents) return std::nullopt;
    return sum;
}

qint64 toCents(double amount) {
    if (const auto c = checkedCents(amount)) return *c;
    return amount < 0 ? -kMaxCents : kMaxCents;
}

double fromCents(qint64 cents) {
    return static_cast<double>(cents) / 100.0;
}

BalanceSign balanceSign(double balance) {
    const qint64 c = toCents(balance);
    if (c < 0) return BalanceSign::Debt;
    if (c > 0) return BalanceSign::Credit;
    return BalanceSign::Zero;
}

QString signLabel(BalanceSign sign) {
    switch (sign) {
    case BalanceSign::Debt:
        return QStringLiteral("Debt");
    case BalanceSign::Credit:
        return QStringLiteral("Credit");
    case BalanceSign::Zero:
        break;
    }
    return {};
}

int balanceColour(double balance) {
    switch (balanceSign(balance)) {
    case BalanceSign::Debt:
        return 12;
    case BalanceSign::Credit:
        return 9;
    case BalanceSign::Zero:
        break;
    }
    return 0;
}

QString storedDateTime(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

AccountPostingResult postMovement(Database& conn, const QString& schema, const AccountMovement& m) {
    AccountPostingResult result;
    const QString customers = qualifiedTable(schema, QStringLiteral("Table1"));
    const QString entries = qualifiedTable(schema, QStringLiteral("InvoiceRecord"));

    // The entry and the balance must never land one without the other.
    std::unique_ptr<platform::Transaction> own;
    if (!conn.inTransaction()) own = std::make_unique<platform::Transaction>(conn);

    // Afresh, inside the transaction: another till may have posted to this
    // customer since the register showed the balance.
    const auto rows =
        m.customerKey == 0
            ? std::vector<platform::Row>{}
            : conn.query(QStringLiteral("SELECT Surname, Company, Balance FROM ") + customers +
                             QStringLiteral(" WHERE ID = ? AND CustNo = ? "
                                            "COLLATE BINARY"),
                         {m.customerKey, m.custNo});
    if (rows.empty()) {
        result.message = QStringLiteral("Customer %1 is no longer in the customer register, so "
                                        "nothing was posted to a customer account.")
                             .arg(m.custNo.isEmpty() ? QStringLiteral("(no number)") : m.custNo);
        return result;
    }
    const platform::Row& row = rows.front();
    const std::optional<qint64> invoiceCents = checkedCents(m.invoice);
    const std::optional<qint64> receivedCents = checkedCents(m.received);
    const std::optional<qint64> balanceCents =
        addCents(addCents(checkedCents(row[2].toDouble()), invoiceCents), receivedCents);
    if (!balanceCents) {
        result.message = QStringLiteral("The amount is too large for the account of customer "
                                        "%1, so nothing was posted to it. Please check the "
                                        "amount.")
                             .arg(m.custNo);
        return result;
    }
    const qint64 invoice = *invoiceCents;
    const qint64 received = *receivedCents;
    const qint64 balance = *balanceCents;

    conn.exec(QStringLiteral("INSERT INTO ") + entries +
                  QStringLiteral(" (CustomerNo, CustomerSurname, Company, \"Date\", Invoice, "
                                 "Received, Balance, Details, Layby) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {m.custNo, row[0].toString(), row[1].toString(), storedDateTime(m.when),
               fromCents(invoice), fromCents(received), fromCents(balance), m.details.text(),
               m.layby ? 1 : 0});
    if (conn.exec(QStringLiteral("UPDATE ") + customers +
                      QStringLiteral(" SET Balance = ? WHERE ID = ?"),
                  {fromCents(balance), m.customerKey}) != 1)
        throw DbError(
            QStringLiteral("The balance of customer %1 could not be stored.").arg(m.custNo));
    if (own) own->commit();
    result.posted = true;
    result.newBalance = fromCents(balance);
    return result;
}

AccountPostingResult postReceipt(Database& customerDb, qint64 customerKey, const QString& custNo,
                                 const QDateTime& when, double received, const QString& details,
                                 bool layby) {
    AccountMovement m;
    m.customerKey = customerKey;
    m.custNo = custNo;
    m.when = when;
    m.received = received;
    m.details = details;
    m.layby = layby;
    return postMovement(customerDb, QStringLiteral("main"), m);
}

EntryTrash trashAccountEntries(Database& customerDb, const std::optional<QString>& onlyCustNo) {
    EntryTrash done;
    platform::Transaction tx(customerDb);
    if (onlyCustNo) {
        done.entriesRemoved = customerDb.exec(
            QStringLiteral("DELETE FROM InvoiceRecord WHERE CustomerNo = ? COLLATE BINARY"),
            {*onlyCustNo});
        done.balancesZeroed = customerDb.exec(
            QStringLiteral("UPDATE Table1 SET Balance = 0 WHERE CustNo = ? COLLATE BINARY"),
            {*onlyCustNo});
    } else {
        done.entriesRemoved = customerDb.exec(QStringLiteral("DELETE FROM InvoiceRecord"));
        done.balancesZeroed = customerDb.exec(QStringLiteral("UPDATE Table1 SET Balance = 0"));
    }
    tx.commit();
    return done;
}

} // namespace bv::registers
