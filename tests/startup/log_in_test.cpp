// The log-in's rules: who an OK identifies in each security mode, and what
// every OK resets before the next operator's sale.
#include "core/state.h"
#include "settings/settings_store.h"
#include "startup/log_in.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

using namespace bv::startup;
namespace settings = bv::settings;

namespace {

// Rows as the user store holds them: 2 and 5 share a password; 9 has a
// password and no name.
std::optional<QString> owner(const QString& typed) {
    if (typed == "Shared") return QString("Bob"); // row 2 before row 5
    if (typed == "nine") return QString();
    return std::nullopt;
}

TEST(LogInIdentification, FollowsTheSecurityMode) {
    struct Case {
        const char* name;
        int mode;
        std::optional<QString> chosen;
        QString typed;
        LoginRefusal refusal;
        bool identified;
        QString user;
    };
    const Case cases[] = {
        {"free access takes nobody", 0, QString("Ann"), "Shared", LoginRefusal::None, false, {}},
        {"name chosen", 1, QString("Ann"), {}, LoginRefusal::None, true, "Ann"},
        {"no name chosen", 1, std::nullopt, {}, LoginRefusal::NoName, false, {}},
        {"a blank entry counts as none", 1, QString("  "), {}, LoginRefusal::NoName, false, {}},
        {"an empty entry counts as none", 1, QString(), {}, LoginRefusal::NoName, false, {}},
        {"shared password", 2, std::nullopt, "Shared", LoginRefusal::None, true, "Bob"},
        {"password of a nameless row", 2, std::nullopt, "nine", LoginRefusal::None, true, ""},
        {"letter case differs", 2, std::nullopt, "shared", LoginRefusal::WrongPassword, false, {}},
        {"nothing typed", 2, QString("Ann"), "", LoginRefusal::NoPassword, false, {}},
    };
    for (const Case& c : cases) {
        const Identification id = identifyOperator(c.mode, c.chosen, c.typed, owner);
        EXPECT_EQ(id.refusal, c.refusal) << c.name;
        EXPECT_EQ(id.identified, c.identified) << c.name;
        EXPECT_EQ(id.user, c.user) << c.name;
    }
    EXPECT_EQ(refusalMessage(LoginRefusal::WrongPassword).title, "Wrong User Password");
}

class LogInOkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        bv::core::resetState();
        settings::resetSettings();
    }
    void TearDown() override { settings::resetSettings(); }
    bv::test::TillFolder folder;
};

TEST_F(LogInOkTest, TheSerialNumberIsKeptOnlyByAnOpenSale) {
    auto& s = bv::core::state();
    for (bool saleOpen : {true, false}) {
        s.sale.RefNumberAllocated = true;
        s.sale.CustomerSelected = true;
        s.sale.Customer.Key = 7;
        s.sale.CustomerPrefix = "Cust 1005 Smith Acme: ";
        s.sale.PrintCustomerDetails = true;
        s.session.JobCostingMode = true;
        s.sale.SaleTypeCode = 4;
        startLogInOk(s, settings::settings(), saleOpen);
        EXPECT_EQ(s.sale.RefNumberAllocated, saleOpen);
        // No customer is carried over to the next operator, sale or not.
        EXPECT_FALSE(s.sale.CustomerSelected);
        EXPECT_EQ(s.sale.Customer.Key, 0);
        EXPECT_TRUE(s.sale.CustomerPrefix.isEmpty());
        EXPECT_FALSE(s.sale.PrintCustomerDetails);
        EXPECT_FALSE(s.session.JobCostingMode);
        EXPECT_EQ(s.sale.SaleTypeCode, 1);
    }
}

TEST_F(LogInOkTest, TemporaryPrintingEndsAtTheNextLogIn) {
    auto& s = bv::core::state();
    settings::settings().setFlag("DefPrint", true);
    s.session.TemporaryPrinting = true;
    startLogInOk(s, settings::settings(), false);
    EXPECT_FALSE(settings::settings().flag("DefPrint"));
    EXPECT_FALSE(s.session.TemporaryPrinting);
    // Printing the owner switched on stays on.
    settings::settings().setFlag("DefPrint", true);
    startLogInOk(s, settings::settings(), false);
    EXPECT_TRUE(settings::settings().flag("DefPrint"));
}

} // namespace
