#include "checkout/till_figures.h"

#include "data/data_files.h"
#include "platform/dialogs.h"
#include "support/till_folder.h"

#include "qstring_print.h"

#include <gtest/gtest.h>

using namespace bv::checkout;

namespace {

TEST(TillModel, BalanceRuleEntryAndOk) {
    TillModel till;
    till.restore({QString("200"), QString("-20"), QString("350.50"), QString("0")}, true);
    till.setText(TillBox::StartBalance, "200");
    EXPECT_EQ(till.text(TillBox::TillBalance), "530.50");
    till.setText(TillBox::AdditionEntry, "15");
    EXPECT_EQ(till.text(TillBox::TillBalance), "545.50");

    const TillFigures stored = till.ok();
    EXPECT_EQ(stored.AddWith, "-5.00");
    EXPECT_EQ(stored.TillBalance, "545.50");
    EXPECT_EQ(stored.StartBalance, "200");
    EXPECT_EQ(till.text(TillBox::AdditionEntry), "0");
    EXPECT_EQ(till.text(TillBox::TillBalance), "545.50");

    // The float changes the balance with the total additions in it.
    till.setText(TillBox::StartBalance, "250");
    EXPECT_EQ(till.text(TillBox::TillBalance), "595.50");

    till.addTurnover(-10.5);
    EXPECT_EQ(till.text(TillBox::Turnover), "340.00");
    EXPECT_EQ(till.text(TillBox::TillBalance), "585.00");
}

TEST(TillModel, EmptyTillAndRestore) {
    TillModel till;
    till.restore({QString("200"), QString("-20"), QString("350.5"), QString("530.5")}, false);
    EXPECT_EQ(till.text(TillBox::Turnover), "350.5") << "Restore Balances takes them as stored";
    till.emptyTill();
    const TillFigures f = till.figures();
    for (const QString& v : {f.StartBalance, f.AddWith, f.Turnover, f.TillBalance})
        EXPECT_EQ(v, "0");
    // A field that could not be read is skipped.
    till.restore({QString("12"), std::nullopt, std::nullopt, QString("12")}, true);
    EXPECT_EQ(till.text(TillBox::StartBalance), "12.00");
    EXPECT_EQ(till.text(TillBox::AdditionsTotal), "0");
}

TEST(TillModel, BadNumbersFallBack) {
    bv::test::QuietSeams quiet;
    TillModel till;
    till.setText(TillBox::AdditionEntry, "");
    EXPECT_FALSE(till.leave(TillBox::AdditionEntry));
    EXPECT_EQ(till.text(TillBox::AdditionEntry), "0.00");
    till.setText(TillBox::StartBalance, "150");
    EXPECT_TRUE(till.leave(TillBox::StartBalance));
    EXPECT_EQ(till.text(TillBox::StartBalance), "150") << "a valid entry stays as typed";
    EXPECT_EQ(quiet.beeps(), 1);

    // OK checks both again: Enter presses it from inside a box.
    till.setText(TillBox::AdditionEntry, "20abc");
    EXPECT_EQ(till.recheck(), std::optional<TillBox>(TillBox::AdditionEntry));
    EXPECT_EQ(till.text(TillBox::AdditionEntry), "0.00");
    // Past the bound: said, and kept for the operator to edit.
    const QString tooBig = QStringLiteral("1") + QString(300, u'0');
    till.setText(TillBox::StartBalance, tooBig);
    bv::platform::DialogScript dialogs;
    dialogs.answer(bv::platform::MsgResult::Ok);
    EXPECT_EQ(till.recheck(), std::optional<TillBox>(TillBox::StartBalance));
    EXPECT_EQ(till.text(TillBox::StartBalance), tooBig);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].msg.title, "Number Too Large");
    till.setText(TillBox::StartBalance, "150");
    EXPECT_FALSE(till.recheck());
    EXPECT_EQ(quiet.beeps(), 2);
}

TEST(TillFiguresStore, RoundTripThroughTheSettingsRecord) {
    bv::test::TillFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
    auto constant = bv::data::openLocalFile("Constant.mdb");
    writeTillFigures(*constant, {"200", "-5.00", "350.50", "545.50"});
    const TillModel::Stored s = readTillFigures(*constant);
    EXPECT_EQ(s.StartBalance.value_or("?"), "200");
    EXPECT_EQ(s.AddWith.value_or("?"), "-5.00");
    EXPECT_EQ(s.Turnover.value_or("?"), "350.50");
    EXPECT_EQ(s.TillBalance.value_or("?"), "545.50");

    const TillFigures after = figuresAfterSale({"200", "-5.00", "350.50", "545.50"}, "0", 24.5);
    EXPECT_EQ(after.Turnover, "375.00");
    EXPECT_EQ(after.TillBalance, "570.00");

    // No record to write to is a failure, never a silent nothing.
    constant->exec("DELETE FROM Table2");
    EXPECT_THROW(writeTillFigures(*constant, {"1", "2", "3", "6"}), bv::platform::DbError);
}

} // namespace
