// The sale's serial number: once per log-in, in one edit of the shared
// record, consecutive across tills, and never pretended when it failed.
#include "core/state.h"
#include "core/till_interlock.h"
#include "data/data_files.h"
#include "data/interlock.h"
#include "sales/ref_number.h"
#include "settings/settings_store.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <thread>

using namespace bv;

namespace {

class RefNumberTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        core::resetState();
        settings::resetSettings();
        core::resetTillInterlocks();
        prefs = platform::Database::openPrivate(folder.file("Prefs.mdb"));
    }
    void TearDown() override {
        core::resetTillInterlocks();
        settings::resetSettings();
    }
    void setCounter(qint64 v) {
        prefs->exec(QStringLiteral("UPDATE Global SET RefNumber = ?"), {v});
    }
    qint64 counter() { return data::readGlobalLocks(*prefs).RefNumber; }

    test::TillFolder folder;
    std::shared_ptr<platform::Database> prefs;
};

TEST_F(RefNumberTest, TakesOneNumberPerLogInAndKeepsIt) {
    setCounter(1000);
    const auto r = sales::ensureRefNumber();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const core::SaleHeader& sale = core::state().sale;
    EXPECT_EQ(sale.CurrentRefNumber, 1001);
    EXPECT_EQ(sale.PrevRefNumber, 1000);
    EXPECT_TRUE(sale.RefNumberAllocated);
    EXPECT_EQ(counter(), 1001);
    // Further calls until the next log-in take nothing.
    EXPECT_TRUE(sales::ensureRefNumber().ok);
    EXPECT_EQ(counter(), 1001);
    // The log-in clears the flag; the next sale takes the next number.
    core::state().sale.RefNumberAllocated = false;
    EXPECT_TRUE(sales::ensureRefNumber().ok);
    EXPECT_EQ(core::state().sale.CurrentRefNumber, 1002);
}

TEST_F(RefNumberTest, NumbersBeyondSixteenBitsAreIssued) {
    for (qint64 start : {32767, 39999}) {
        setCounter(start);
        core::SaleHeader sale;
        data::MultiUserInterlock il(prefs);
        ASSERT_TRUE(sales::ensureRefNumber(sale, il).ok);
        EXPECT_EQ(sale.CurrentRefNumber, start + 1);
        EXPECT_EQ(counter(), start + 1);
    }
}

TEST_F(RefNumberTest, AnAllocationThatFailsAtTheCeilingTakesNothing) {
    // The counter at its ceiling: the edit refuses, and the sale must not
    // go on under the number of the sale before (two sales would share it).
    setCounter(data::kRefNumberCeiling);
    core::SaleHeader sale;
    sale.CurrentRefNumber = 1234;
    data::MultiUserInterlock il(prefs);
    const auto r = sales::ensureRefNumber(sale, il);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(sale.RefNumberAllocated);
    EXPECT_EQ(sale.CurrentRefNumber, 1234);
    EXPECT_TRUE(r.message.contains(QStringLiteral("Reset the Serial No counter")))
        << r.message.toStdString();
    EXPECT_EQ(counter(), data::kRefNumberCeiling);
    // Asked again, it tries again (and fails again) rather than pretending.
    EXPECT_FALSE(sales::ensureRefNumber(sale, il).ok);
}

TEST_F(RefNumberTest, APrefsFileReplacedWhileTheTillRunsIsUsedAtOnce) {
    setCounter(1000);
    ASSERT_TRUE(sales::ensureRefNumber().ok);
    EXPECT_EQ(core::state().sale.CurrentRefNumber, 1001);
    // A restore from a backup puts another file under the name.
    const QString path = folder.file("Prefs.mdb");
    ASSERT_TRUE(QFile::copy(path, path + ".restored"));
    platform::Database::openPrivate(path + ".restored")
        ->exec(QStringLiteral("UPDATE Global SET RefNumber = 2000"));
    ASSERT_TRUE(QFile::rename(path, path + ".old"));
    ASSERT_TRUE(QFile::rename(path + ".restored", path));
    prefs = platform::Database::openPrivate(path);

    core::state().sale.RefNumberAllocated = false; // the next log-in
    const auto r = sales::ensureRefNumber();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(core::state().sale.CurrentRefNumber, 2001);
    EXPECT_EQ(counter(), 2001);
    // The lock the commit takes lands in the same file.
    auto& il = core::tillInterlock(data::openLocalFile(QStringLiteral("Prefs.mdb")));
    ASSERT_TRUE(il.TakeWriteLock(data::WriteLock::N1, 10));
    EXPECT_EQ(data::readGlobalLocks(*prefs).N1, 1);
    il.ReleaseWriteLock(data::WriteLock::N1);
}

TEST_F(RefNumberTest, TwoTillsAtOnceGetConsecutiveNumbers) {
    setCounter(1000);
    core::SaleHeader sales[2];
    auto run = [&](int t) {
        data::MultiUserInterlock il(platform::Database::openPrivate(folder.file("Prefs.mdb")));
        (void)sales::ensureRefNumber(sales[t], il);
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    ASSERT_TRUE(sales[0].RefNumberAllocated && sales[1].RefNumberAllocated);
    EXPECT_EQ(sales[0].CurrentRefNumber + sales[1].CurrentRefNumber, 1001 + 1002);
    EXPECT_NE(sales[0].CurrentRefNumber, sales[1].CurrentRefNumber);
    EXPECT_EQ(counter(), 1002);
}

TEST_F(RefNumberTest, AFailedAllocationLeavesTheFlagClearAndSaysSo) {
    // The shared record's file is gone (a server that went away).
    prefs.reset();
    platform::Database::closeAll();
    ASSERT_TRUE(QFile::rename(folder.file("Prefs.mdb"), folder.file("Prefs.away")));
    core::state().sale.CurrentRefNumber = 0;
    const auto r = sales::ensureRefNumber();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(core::state().sale.RefNumberAllocated);
    EXPECT_EQ(core::state().sale.CurrentRefNumber, 0);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(r.title, QStringLiteral("Serial No Not Available"));

    ASSERT_TRUE(QFile::rename(folder.file("Prefs.away"), folder.file("Prefs.mdb")));
    prefs = platform::Database::openPrivate(folder.file("Prefs.mdb"));
    setCounter(1000);
    EXPECT_TRUE(sales::ensureRefNumber().ok);
    EXPECT_EQ(core::state().sale.CurrentRefNumber, 1001);
}

} // namespace
