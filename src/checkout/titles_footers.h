// This sale's print title and two footer lines. Their defaults are settings,
// one title and one first footer per sale type and a second footer common to
// all; the sale type chosen on the charge summary puts them into the sale,
// and the operator may alter them for this sale alone.
#pragma once

#include <QString>

#include <optional>

namespace bv::checkout {

// The settings the defaults come from (as the printing page holds them).
struct TitleSettings {
    QString PrintTitle1 = QStringLiteral("CASH SALE");
    QString PrintTitle2 = QStringLiteral("INVOICE");
    QString PrintTitle4 = QStringLiteral("QUOTATION");
    QString Footer1 = QStringLiteral("Received With Thanks.");
    QString Footer2 = QStringLiteral("Payment to be made within 28 days of Invoice.");
    QString Footer3 = QStringLiteral("Thank you for your custom. Please call again.");
    QString Footer4 = QStringLiteral("Refer accompanying Quotation for further information.");
};

struct SaleTitles {
    QString SaleTitle;
    QString SaleFooter1;
    QString SaleFooter2;
    bool operator==(const SaleTitles&) const = default;
};

// The defaults of a sale type; nullopt for a text that is no sale type.
std::optional<SaleTitles> defaultTitles(const QString& saleType, const TitleSettings& settings);

enum class TitleBox { SaleTitle, SaleFooter1, SaleFooter2 };
// The limits of the three boxes: 30, 60 and 60 characters.
int titleLimit(TitleBox b);

} // namespace bv::checkout
