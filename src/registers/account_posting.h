// The posting of a committed sale to the account of the customer chosen for
// it. The checkout's commit calls it inside the sale's own transaction, so
// the sale's rows, the account entry and the customer's balance land
// together or not at all.
//
//     if (const auto as = registers::postingFor(saleType, refundToInvoice);
//         as && core::state().sale.CustomerSelected) {
//         registers::SaleAccountPosting p;
//         p.customerKey = choice.Key;  p.custNo = choice.CustNo;
//         p.when = now;  p.chargeTotal = total;  p.postAs = *as;
//         p.details = registers::saleEntryDetails(refNumber, detailsText);
//         const auto r = registers::postSaleToAccount(set.db(), set.schema("cust"), p);
//         if (!r.posted) ... show r.message; the sale still commits
//     }
#pragma once

#include "registers/accounts.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace bv::platform {
class Database;
}

namespace bv::registers {

enum class PostAs { Cash, Charge };

// Cash Sale and Cash Refund post as cash, Charge (Invoice) and Invoice Refund
// as a charge; Job Costing (and any other text): nothing. `refundToInvoice`
// is the "Invoice Refund" choice of the refund type and counts for "Refund"
// only. Whether a customer was chosen at all is the caller's test.
std::optional<PostAs> postingFor(const QString& saleType, bool refundToInvoice);

struct SaleAccountPosting {
    qint64 customerKey = 0; // core::CustomerChoice::Key
    QString custNo;         // core::CustomerChoice::CustNo
    QDateTime when;         // the commit's date and time
    double chargeTotal = 0; // ChargeTotal: negative for a refund
    PostAs postAs = PostAs::Cash;
    data::MaskedText details; // the entry's whole Details text (saleEntryDetails)
};

// "Serial No " + the serial number + ". " + the charge summary's details,
// masked apart from the serial number: "Serial No 1042. 12345678" keeps its
// order number.
data::MaskedText saleEntryDetails(qint64 refNumber, const data::MaskedText& detailsText);

// Inside the caller's open transaction on `conn`, where Customer.mdb is
// schema `schema` ("main" or an attached alias, bare or as FileSet::schema
// gives it). Re-reads the customer's row (by key, checking CustNo exactly)
// and its stored Balance, appends the AccountEntry and sets the customer's
// Balance:
//     cash:   Invoice = -T, Received = T, Balance unchanged
//     charge: Invoice = -T, Received = 0, Balance = previous - T
// all to the cent. A row gone means posted=false with a message for the
// operator and nothing written; customerKey 0 (no customer) is the same.
// Throws platform::DbError when a write fails (the caller rolls the whole
// sale back).
AccountPostingResult postSaleToAccount(platform::Database& conn, const QString& schema,
                                       const SaleAccountPosting& posting);

} // namespace bv::registers
