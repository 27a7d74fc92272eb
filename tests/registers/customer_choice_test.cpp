// The register's OK and Cancel: what they write for the sale, and where
// each opener's register returns to.
#include "registers/customer_choice.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace bv;
using registers::ChoiceReturns;

namespace {

// Records what OK and Cancel do to the other windows.
class Windows : public ChoiceReturns {
public:
    std::set<std::string> did;
    QString priceLevel = QStringLiteral("<unset>");
    bool jobCostingOption = false;

    void showAndEnableHub() override { did.insert("hub"); }
    void enableSalesScreen() override { did.insert("sales screen"); }
    void enableCheckout() override { did.insert("checkout"); }
    void enablePriceComputer() override { did.insert("price computer"); }
    void setPriceLevel(const QString& g) override { priceLevel = g; }
    void checkoutCustomerChanged() override {}
    void clearLogIn() override { did.insert("log-in cleared"); }
    bool jobCostingChosenAtLogIn() override { return jobCostingOption; }
    void hideRegister() override { did.insert("hidden"); }
};

core::CustomerChoice smith() {
    core::CustomerChoice c;
    c.Key = 7;
    c.CustNo = QStringLiteral("1005");
    c.Surname = QStringLiteral("Smith");
    c.Company = QStringLiteral("Acme");
    c.PriceGroup = QStringLiteral("Special");
    c.NormalDC = 12.5;
    return c;
}

enum class Opener { Hub, CheckoutSales, CheckoutJobCosting, LogInJobCosting, PriceComputer };

void open(core::AppState& s, Windows& w, Opener o) {
    switch (o) {
    case Opener::Hub:
        s.flags.CustomersFromMaintenance = s.flags.RegisterFromMaintenance = true;
        break;
    case Opener::CheckoutSales:
        s.flags.RegisterFromCheckout = true;
        break;
    case Opener::CheckoutJobCosting:
        s.flags.RegisterFromCheckout = true;
        s.session.JobCostingMode = true;
        w.jobCostingOption = true;
        break;
    case Opener::LogInJobCosting:
        s.session.JobCostingMode = true;
        w.jobCostingOption = true;
        break;
    case Opener::PriceComputer:
        break;
    }
}

TEST(CustomerChoice, EachOpenersRegisterReturnsWhereItCameFrom) {
    using Set = std::set<std::string>;
    const Set always{"hidden", "log-in cleared", "price computer"};
    struct Case {
        const char* what;
        Opener opener;
        Set okDoes;
        bool okTicksPrint;
        Set cancelDoes;
    };
    const Case cases[] = {
        {"hub", Opener::Hub, {"hub", "sales screen"}, false, {"hub"}},
        {"checkout, sales", Opener::CheckoutSales, {"checkout"}, true, {"checkout"}},
        {"checkout, job costing",
         Opener::CheckoutJobCosting,
         {"checkout", "sales screen"},
         false,
         {"checkout", "sales screen"}},
        {"log-in, job costing",
         Opener::LogInJobCosting,
         {"checkout", "sales screen"},
         false,
         {"checkout", "sales screen"}},
        {"price computer", Opener::PriceComputer, {"checkout"}, true, {"checkout"}},
    };
    for (const Case& c : cases) {
        core::AppState s;
        Windows w;
        open(s, w, c.opener);
        registers::chooseCustomer(s, smith(), QStringLiteral("12.50"), w);
        Set expected = c.okDoes;
        expected.insert(always.begin(), always.end());
        EXPECT_EQ(w.did, expected) << "OK from " << c.what;
        EXPECT_EQ(s.sale.PrintCustomerDetails, c.okTicksPrint) << c.what;
        EXPECT_FALSE(s.flags.CustomersFromMaintenance || s.flags.RegisterFromMaintenance ||
                     s.flags.RegisterFromCheckout)
            << c.what;

        core::AppState t;
        Windows v;
        open(t, v, c.opener);
        t.sale.PrintCustomerDetails = true;
        registers::dropCustomer(t, v);
        expected = c.cancelDoes;
        expected.insert(always.begin(), always.end());
        EXPECT_EQ(v.did, expected) << "Cancel from " << c.what;
        EXPECT_FALSE(t.sale.PrintCustomerDetails) << c.what;
        EXPECT_FALSE(t.session.JobCostingMode) << c.what;
    }
}

TEST(CustomerChoice, OkHandsTheCustomerToTheSale) {
    core::AppState s;
    s.flags.RegisterFromCheckout = true;
    s.flags.PreviewFromCustomerRegister = true;
    s.sale.CustomerSelectCancelled = true;
    Windows w;
    registers::chooseCustomer(s, smith(), QStringLiteral("12.50"), w);
    EXPECT_TRUE(s.sale.CustomerSelected);
    EXPECT_FALSE(s.sale.CustomerSelectCancelled);
    EXPECT_FALSE(s.flags.PreviewFromCustomerRegister);
    EXPECT_EQ(s.sale.Customer.Key, 7);
    EXPECT_EQ(s.sale.SaleCustomerNo, QStringLiteral("1005"));
    EXPECT_EQ(s.sale.CustomerPrefix, QStringLiteral("Cust 1005 Smith Acme: "));
    EXPECT_EQ(s.sale.CustomerStandardDiscount, QStringLiteral("12.5"));
    EXPECT_EQ(w.priceLevel, QStringLiteral("Special"));
    EXPECT_EQ(s.CurrentPriceGroup, QStringLiteral("Special"));

    // Cancel drops the customer; the price level and the number stay.
    registers::dropCustomer(s, w);
    EXPECT_FALSE(s.sale.CustomerSelected);
    EXPECT_TRUE(s.sale.CustomerSelectCancelled);
    EXPECT_EQ(s.sale.Customer.Key, 0);
    EXPECT_EQ(s.sale.CustomerPrefix, QString());
    EXPECT_EQ(s.sale.CustomerStandardDiscount, QStringLiteral("0"));
    EXPECT_EQ(s.sale.SaleCustomerNo, QStringLiteral("1005"));
    EXPECT_EQ(s.CurrentPriceGroup, QStringLiteral("Special"));

    // A Cancel of the register opened at the hub is no sale's choice: the
    // next "Charge (Invoice)" still brings the register up.
    s.sale.CustomerSelectCancelled = false;
    s.flags.CustomersFromMaintenance = true;
    registers::dropCustomer(s, w);
    EXPECT_FALSE(s.sale.CustomerSelectCancelled);
    EXPECT_FALSE(s.flags.CustomersFromMaintenance);
}

TEST(CustomerChoice, PrefixDiscountAndAnEmptyPriceGroup) {
    EXPECT_EQ(registers::customerPrefix(QStringLiteral("1005"), QStringLiteral("Smith"), QString()),
              QStringLiteral("Cust 1005 Smith : "));
    const std::pair<const char*, const char*> discounts[] = {
        {"12.50", "12.5"}, {"0.00", "0"}, {"", "0"}, {"7abc", "7"}};
    for (const auto& [box, text] : discounts)
        EXPECT_EQ(registers::standardDiscountText(QString::fromLatin1(box)),
                  QString::fromLatin1(text));

    core::AppState s;
    s.CurrentPriceGroup = QStringLiteral("Price B");
    Windows w;
    core::CustomerChoice c = smith();
    c.PriceGroup.clear();
    registers::chooseCustomer(s, c, {}, w);
    EXPECT_EQ(w.priceLevel, QString()); // the window leaves the columns for such a text
    EXPECT_EQ(s.CurrentPriceGroup, QString());
}

} // namespace
