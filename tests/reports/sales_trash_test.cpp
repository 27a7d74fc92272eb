#include "reports/sales_trash.h"

#include "core/till_interlock.h"
#include "data/interlock.h"
#include "platform/dialogs.h"
#include "platform/password_hash.h"
#include "reports/sales_rows.h"
#include "settings/settings_store.h"

#include "checkout/qstring_print.h"

#include <gtest/gtest.h>

using namespace bv;
using namespace bv::reports;
using bv::platform::DialogScript;
using bv::platform::MsgIcon;
using bv::platform::MsgResult;

namespace {

class SalesTrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        settings::resetSettings();
        core::resetTillInterlocks();
        for (int i = 1; i <= 3; ++i) {
            test::addLine(folder, {.user = i == 2 ? "Bob" : "Ann", .ref = 1000 + i});
            test::addSummary(folder, {.ref = 1000 + i});
        }
    }
    void TearDown() override {
        EXPECT_EQ(dialogs.unexpected(), 0);
        EXPECT_EQ(dialogs.pending(), 0u);
        settings::resetSettings();
        core::resetTillInterlocks();
    }
    void lock(const char* setting, const QString& password) {
        settings::settings().setFlag(setting, true);
        settings::settings().setText("AdminPW", *platform::hashPassword(password));
    }
    qint64 lines() { return test::rowCount(folder, "SalesTmp.mdb"); }
    qint64 summaries() { return test::rowCount(folder, "Sales.mdb"); }
    const DialogScript::Shown& shown(size_t i) { return dialogs.shown().at(i); }

    test::TillFolder folder;
    test::QuietSeams seams;
    DialogScript dialogs;
};

TEST_F(SalesTrashTest, UnlockedSalesTrashAsksThenClears) {
    dialogs.answer(MsgResult::Yes).answer(MsgResult::Ok);
    int busy = 0;
    EXPECT_EQ(TrashSalesRecords([&busy](bool on) { busy += on ? 1 : -1; }), TrashOutcome::Cleared);
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(summaries(), 3);
    EXPECT_EQ(busy, 0);
    const auto& q = shown(0).msg;
    EXPECT_EQ(q.text, "Do you wish to DELETE ALL previous sales records ready for new period?");
    EXPECT_EQ(q.title, "Trash Sales Records?");
    EXPECT_EQ(q.icon, MsgIcon::Critical);
    EXPECT_EQ(q.buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(platform::effectiveDefault(q), MsgResult::Yes);
    EXPECT_EQ(shown(1).msg.text, "All sales records cleared from database, ready for new period.");
    EXPECT_EQ(shown(1).msg.title, "Database Cleared");
    // The lock was given back.
    EXPECT_EQ(data::readGlobalLocks(*platform::Database::openPrivate(folder.file("Prefs.mdb"))).N2,
              0);
}

TEST_F(SalesTrashTest, TheLockedGateComesFirst) {
    lock("DelSales", "Secret");
    struct Case {
        bool cancel;
        const char* typed;
        const char* message;
        const char* title;
    };
    const Case refusals[] = {
        {true, "", "Cancelled or no password entered.", "Cancelled"},
        {false, "", "Cancelled or no password entered.", "Cancelled"},
        {false, "secret",
         "Incorrect Admin Password entered. No access allowed. Remember passwords are "
         "case-sensitive.",
         "Password Incorrect"},
    };
    for (const Case& c : refusals) {
        if (c.cancel)
            dialogs.cancelInput();
        else
            dialogs.input(c.typed);
        dialogs.answer(MsgResult::Ok);
        EXPECT_EQ(ClearDailySales(), TrashOutcome::Refused) << c.typed;
        const auto& box = dialogs.shown().back().msg;
        EXPECT_EQ(box.text, QLatin1String(c.message));
        EXPECT_EQ(box.title, QLatin1String(c.title));
    }
    EXPECT_EQ(lines(), 3);
    const auto& ask = shown(0).in;
    EXPECT_EQ(ask.prompt, "Enter Administrator Password to trash Sales Records.");
    EXPECT_EQ(ask.title, "Restricted Access");
    EXPECT_TRUE(ask.masked);

    // The right password, then No: everything stays.
    dialogs.input("Secret").answer(MsgResult::No).answer(MsgResult::Ok);
    EXPECT_EQ(ClearDailySales(), TrashOutcome::Cancelled);
    EXPECT_EQ(dialogs.shown().at(dialogs.shown().size() - 2).msg.text,
              "Do you wish to DELETE ALL previous (daily) sales records ready for new period?");
    EXPECT_EQ(dialogs.shown().back().msg.text, "Request cancelled - all records remain.");
    EXPECT_EQ(dialogs.shown().back().msg.title, "Request Cancelled");
    EXPECT_EQ(lines(), 3);

    dialogs.input("Secret").answer(MsgResult::Yes).answer(MsgResult::Ok);
    EXPECT_EQ(ClearDailySales(), TrashOutcome::Cleared);
    EXPECT_EQ(lines(), 0);
}

TEST_F(SalesTrashTest, SummaryTrashHasItsOwnGateAndTexts) {
    lock("DelTotals", "Secret");
    dialogs.input("Secret").answer(MsgResult::Yes).answer(MsgResult::Ok);
    int busy = 0;
    EXPECT_EQ(TrashSummaryRecords([&busy](bool on) { busy += on ? 1 : 0; }), TrashOutcome::Cleared);
    EXPECT_EQ(busy, 1);
    EXPECT_EQ(summaries(), 0);
    EXPECT_EQ(lines(), 3);
    EXPECT_EQ(shown(0).in.prompt, "Enter Administrator Password to trash Summary.");
    EXPECT_EQ(shown(1).msg.text,
              "Do you wish to delete Summary? Please note that you can NOT recover trashed "
              "records!");
    EXPECT_EQ(shown(1).msg.title, "Trash Summary?");
    EXPECT_EQ(shown(2).msg.text, "All Summary records cleared from database.");

    // Unlocked: no password, and the pointer stays normal.
    settings::settings().setFlag("DelTotals", false);
    test::addSummary(folder, {});
    dialogs.answer(MsgResult::Yes).answer(MsgResult::Ok);
    busy = 0;
    EXPECT_EQ(TrashSummaryRecords([&busy](bool on) { busy += on ? 1 : 0; }), TrashOutcome::Cleared);
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(summaries(), 0);
}

TEST_F(SalesTrashTest, TheWholeTableGoesWhateverTheSelection) {
    SalesReports reports;
    FrameState s(Frame::SalesLines);
    s.userName = "Bob";
    dialogs.answer(MsgResult::Ok);
    ASSERT_TRUE(reports.Generate(s, {true}));
    ASSERT_EQ(reports.SalesSelection().rows().recordCount(), 1);
    dialogs.answer(MsgResult::Yes).answer(MsgResult::Ok);
    EXPECT_EQ(trashFrame(reports, Frame::SalesLines), TrashOutcome::Cleared);
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(shown(2).msg.title, "Database Cleared");
    EXPECT_EQ(reports.SalesSelection().rows().recordCount(), 0);
}

TEST_F(SalesTrashTest, AnotherTillHoldingTheRecordsLockDeletesNothing) {
    data::MultiUserInterlock other(platform::Database::openPrivate(folder.file("Prefs.mdb")));
    ASSERT_TRUE(other.TakeWriteLock(data::WriteLock::N2, data::kSalesRecordsLockPollMs));
    dialogs.answer(MsgResult::Yes).answer(MsgResult::Ok);
    EXPECT_EQ(TrashSalesRecords(), TrashOutcome::Busy);
    EXPECT_EQ(lines(), 3);
    // It waited, bounded, and gave up.
    EXPECT_EQ(seams.sleeps(), data::MultiUserInterlock::pollBound(data::kSalesRecordsLockPollMs));
    EXPECT_EQ(dialogs.shown().back().msg.title, "Database Not Cleared");
    EXPECT_TRUE(dialogs.shown().back().msg.text.contains("Nothing was deleted"));
    EXPECT_TRUE(other.holds(data::WriteLock::N2));
    other.ReleaseWriteLock(data::WriteLock::N2);
}

TEST_F(SalesTrashTest, ClearedIsSaidOnlyOfAnEmptyTable) {
    auto db = platform::Database::openPrivate(folder.file("SalesTmp.mdb"));
    // A row that will not go (as a file another program keeps rows in).
    db->exec("CREATE TRIGGER keep BEFORE DELETE ON Sales WHEN old.RefNumber = 1002 BEGIN SELECT "
             "RAISE(IGNORE); END");
    dialogs.answer(MsgResult::Yes).answer(MsgResult::Ok);
    EXPECT_EQ(TrashSalesRecords(), TrashOutcome::Failed);
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(dialogs.shown().back().msg.text,
              "The sales records could not be cleared from the database. 1 records remain.");

    // A deletion the file refuses part-way is rolled back whole.
    test::addLine(folder, {.ref = 1004});
    db->exec("DROP TRIGGER keep");
    db->exec("CREATE TRIGGER refuse BEFORE DELETE ON Sales WHEN old.RefNumber = 1004 BEGIN SELECT "
             "RAISE(ABORT, 'refused'); END");
    dialogs.answer(MsgResult::Yes).answer(MsgResult::Ok);
    EXPECT_EQ(TrashSalesRecords(), TrashOutcome::Failed);
    EXPECT_EQ(lines(), 2);
    EXPECT_TRUE(dialogs.shown().back().msg.text.contains("Nothing was deleted."));
    EXPECT_EQ(data::readGlobalLocks(*platform::Database::openPrivate(folder.file("Prefs.mdb"))).N2,
              0);
}

} // namespace
