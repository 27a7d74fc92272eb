#include "checkout/charge_model.h"
#include "checkout/titles_footers.h"

#include "qstring_print.h"

#include <gtest/gtest.h>

using namespace bv::checkout;

namespace {

TEST(TitlesFooters, DefaultsBySaleType) {
    const TitleSettings s;
    const QString thanks = "Thank you for your custom. Please call again.";
    const std::pair<QString, SaleTitles> cases[] = {
        {kCashSale, {"CASH SALE", "Received With Thanks.", thanks}},
        {kChargeSale, {"INVOICE", "Payment to be made within 28 days of Invoice.", thanks}},
        {kJobCosting,
         {"QUOTATION", "Refer accompanying Quotation for further information.", thanks}},
        {kRefund, {"REFUND", "Refund to customer", thanks}},
    };
    for (const auto& [type, expected] : cases) {
        const auto got = defaultTitles(type, s);
        ASSERT_TRUE(got) << type.toStdString();
        EXPECT_EQ(*got, expected) << type.toStdString();
    }
    EXPECT_FALSE(defaultTitles("Layby", s));

    TitleSettings blank;
    blank.PrintTitle1.clear();
    EXPECT_EQ(defaultTitles(kCashSale, blank)->SaleTitle, "") << "blank stays blank";
    EXPECT_EQ(titleLimit(TitleBox::SaleTitle), 30);
    EXPECT_EQ(titleLimit(TitleBox::SaleFooter2), 60);
}

} // namespace
