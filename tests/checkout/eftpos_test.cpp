#include "checkout/eftpos.h"

#include "platform/dialogs.h"
#include "support/pseudo_terminal.h"

#include <gtest/gtest.h>

using namespace bv::checkout;
using bv::platform::DialogScript;
using bv::platform::MsgResult;

namespace {

class EftposOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        bv::test::ensureCoreApplication();
        ASSERT_TRUE(pty.ok());
        pty.becomePort(1);
    }
    void TearDown() override { EXPECT_EQ(dialogs.unexpected(), 0); }
    std::vector<QString> titles() const {
        std::vector<QString> out;
        for (const auto& s : dialogs.shown())
            out.push_back(s.msg.title);
        return out;
    }
    bv::test::PseudoTerminal pty;
    DialogScript dialogs;
    EftposSettings s; // port 1, 9600,N,8,1
};

TEST_F(EftposOnPty, TwoYesAnswersSendTheAmountAsTyped) {
    dialogs.answer(MsgResult::Yes).answer(MsgResult::Yes);
    const EftposResult r = runEftposExchange(QStringLiteral("25"), s);
    EXPECT_EQ(r.outcome, EftposOutcome::Sent);
    EXPECT_EQ(r.sentAmount, QStringLiteral("25"));
    EXPECT_EQ(pty.takeSent(), QByteArray("25"));
    const auto texts = dialogs.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], QStringLiteral("About to process EFT for $25. Do you wish to continue?"));
    EXPECT_TRUE(
        texts[1].startsWith(QStringLiteral("Processing Electronic Funds Transfer now for $25. ")));
    EXPECT_EQ(titles(), (std::vector<QString>{QStringLiteral("Proceed With EFTPOS?"),
                                              QStringLiteral("EFT Successful?")}));
}

TEST_F(EftposOnPty, TheOperatorsNoAnswers) {
    dialogs.answer(MsgResult::No).answer(MsgResult::Ok);
    EXPECT_EQ(runEftposExchange(QStringLiteral("25.00"), s).outcome, EftposOutcome::Cancelled);
    EXPECT_TRUE(pty.takeSent().isEmpty());
    EXPECT_EQ(titles().back(), QStringLiteral("EFTPOS Request Cancelled"));

    // The amount is already on its way when the second answer is No.
    dialogs.answer(MsgResult::Yes).answer(MsgResult::No).answer(MsgResult::Ok);
    EXPECT_EQ(runEftposExchange(QStringLiteral("25.00"), s).outcome, EftposOutcome::Unsuccessful);
    EXPECT_EQ(pty.takeSent(), QByteArray("25.00"));
    EXPECT_EQ(titles().back(), QStringLiteral("EFT Unsuccessful"));
}

TEST_F(EftposOnPty, AnAmountThatIsNotMoneyIsRefusedAndNothingIsSent) {
    for (const char* bad : {"25abc", "1,000", "12.345", "", "abc", "0", "1000000000",
                            "100000000000000000000000000000000000000000000000000"}) {
        dialogs.answer(MsgResult::Ok);
        const EftposResult r = runEftposExchange(QString::fromLatin1(bad), s);
        EXPECT_EQ(r.outcome, EftposOutcome::BadAmount) << bad;
        EXPECT_EQ(titles().back(), QStringLiteral("Data Input Error")) << bad;
    }
    EXPECT_EQ(dialogs.shown().size(), 8u); // no question was asked
    EXPECT_TRUE(pty.takeSent().isEmpty());
    for (const char* good : {"25", "25.5", "25.00", "0.01"})
        EXPECT_TRUE(isEftposAmount(QString::fromLatin1(good))) << good;
}

TEST_F(EftposOnPty, APortThatCannotBeOpenedGivesEftposError) {
    qputenv("BREVANT_COM4", "/nonexistent/tty");
    s.port = QStringLiteral("4");
    dialogs.answer(MsgResult::Yes).answer(MsgResult::Ok);
    const EftposResult r = runEftposExchange(QStringLiteral("25"), s);
    qunsetenv("BREVANT_COM4");
    EXPECT_EQ(r.outcome, EftposOutcome::PortError);
    EXPECT_TRUE(r.detail.contains(QStringLiteral("/nonexistent/tty")));
    EXPECT_EQ(titles().back(), QStringLiteral("EFTPOS Error"));

    s.port = QStringLiteral("1");
    s.settings = QStringLiteral("9600,N,8");
    dialogs.answer(MsgResult::Yes).answer(MsgResult::Ok);
    EXPECT_EQ(runEftposExchange(QStringLiteral("25"), s).outcome, EftposOutcome::PortError);
    EXPECT_TRUE(pty.takeSent().isEmpty());
}

TEST(EftposRefusalTest, SaysEftposIsDisabled) {
    DialogScript dialogs;
    dialogs.answer(MsgResult::Ok);
    EXPECT_EQ(refuseEftpos().outcome, EftposOutcome::Disabled);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].msg.title, QStringLiteral("EFTPOS Disabled"));
}

} // namespace
