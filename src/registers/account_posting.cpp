#include "registers/account_posting.h"

namespace bv::registers {

std::optional<PostAs> postingFor(const QString& saleType, bool refundToInvoice) {
    if (saleType == QLatin1String("Cash Sale")) return PostAs::Cash;
    if (saleType == QLatin1String("Charge (Invoice)")) return PostAs::Charge;
    if (saleType == QLatin1String("Refund")) return refundToInvoice ? PostAs::Charge : PostAs::Cash;
    return std::nullopt;
}

data::MaskedText saleEntryDetails(qint64 refNumber, const data::MaskedText& detailsText) {
    return data::MaskedText::joined(QStringLiteral("Serial No ") + QString::number(refNumber) +
                                        QStringLiteral(". "),
                                    detailsText);
}

AccountPostingResult postSaleToAccount(platform::Database& conn, const QString& schema,
                                       const SaleAccountPosting& posting) {
    if (posting.customerKey == 0) {
        AccountPostingResult none;
        none.message = QStringLiteral("No customer was chosen for this sale, so it was not "
                                      "posted to a customer account.");
        return none;
    }
    AccountMovement m;
    m.customerKey = posting.customerKey;
    m.custNo = posting.custNo;
    m.when = posting.when;
    m.invoice = -posting.chargeTotal;
    m.received = posting.postAs == PostAs::Cash ? posting.chargeTotal : 0.0;
    m.details = posting.details;
    AccountPostingResult r = postMovement(conn, schema, m);
    if (!r.posted)
        r.message =
            QStringLiteral("Customer %1 is no longer in the customer register, so this "
                           "sale was not posted to a customer account. The sale itself "
                           "is recorded.")
                .arg(posting.custNo.isEmpty() ? QStringLiteral("(no number)") : posting.custNo);
    return r;
}

} // namespace bv::registers
