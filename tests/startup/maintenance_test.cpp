// The hub's rules without its window: the start number of the serial reset,
// the reset on a real shared record (with another till allocating numbers
// meanwhile), the price level box's entries and which items ask for the
// administrator password.
#include "startup/maintenance.h"

#include "core/state.h"
#include "data/interlock.h"
#include "platform/db.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using namespace bv;
using startup::HubItem;

namespace {

TEST(StartNumberTest, TheAnswerIsAWholeNumberInTheCountersRangeRoundedHalfToEven) {
    const struct {
        const char* answer;
        std::optional<qint64> number;
    } cases[] = {
        {"1001", 1001},
        {" 1001 ", 1001},
        {"+7", 7},
        {"12.5", 12},
        {"13.5", 14},
        {"12.51", 13},
        {"12.4999", 12},
        {"0.6", 1},
        {"12.", 12},
        {"007", 7},
        {"32767", 32767},
        {"40001", 40001},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"0", std::nullopt},
        {"0.5", std::nullopt}, // half to even: 0
        {"-5", std::nullopt},
        {"-0", std::nullopt},
        {"abc", std::nullopt},
        {"1e3", std::nullopt},
        {"1e3x", std::nullopt},
        {"12abc", std::nullopt},
        {".5", std::nullopt},
        {"1,001", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(startup::parseStartNumber(QString::fromLatin1(c.answer)), c.number);
    }
}

class SerialResetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        core::resetState();
        prefs = platform::Database::open(folder.file("Prefs.mdb"));
    }
    qint64 stored() { return data::readGlobalLocks(*prefs).RefNumber; }

    test::TillFolder folder;
    test::QuietSeams seams;
    std::shared_ptr<platform::Database> prefs;
};

TEST_F(SerialResetTest, TheNextSaleTakesTheStartNumber) {
    data::MultiUserInterlock till(prefs);
    startup::resetSerialCounter(till, 40001);
    EXPECT_EQ(stored(), 40000);
    EXPECT_EQ(core::state().sale.CurrentRefNumber, 40001);
    EXPECT_EQ(till.AllocateRefNumber(), 40001);
}

TEST_F(SerialResetTest, AFailedWriteChangesNeitherTheCounterNorTheSalesNumber) {
    prefs->exec(QStringLiteral("UPDATE Global SET RefNumber = 1500"));
    core::state().sale.CurrentRefNumber = 1500;
    prefs->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF RefNumber ON Global "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    data::MultiUserInterlock till(prefs);
    EXPECT_THROW(startup::resetSerialCounter(till, 1001), platform::DbError);
    EXPECT_EQ(stored(), 1500);
    EXPECT_EQ(core::state().sale.CurrentRefNumber, 1500);
}

TEST_F(SerialResetTest, ASaleThatHoldsItsNumberKeepsIt) {
    // Giving the open sale the start number too would number two sales alike.
    core::SaleHeader& sale = core::state().sale;
    sale.RefNumberAllocated = true;
    sale.CurrentRefNumber = 1005;
    data::MultiUserInterlock till(prefs);
    startup::resetSerialCounter(till, 2000);
    EXPECT_EQ(stored(), 1999);
    EXPECT_EQ(sale.CurrentRefNumber, 1005);
}

TEST_F(SerialResetTest, AnotherTillAllocatingDuringTheResetNeverGetsANumberTwice) {
    test::BusyTimeout roomy{120000};
    test::ThreadErrors errors;
    std::vector<qint64> numbers;
    std::atomic<int> allocated{0};
    // The other till goes on until it has drawn 50 numbers after the reset,
    // resting a moment between sales so that the reset gets its turn.
    std::thread other([&] {
        errors.guard([&] {
            data::MultiUserInterlock till(
                platform::Database::openPrivate(folder.file("Prefs.mdb")));
            int afterReset = 0;
            for (int i = 0; i < 20000 && afterReset < 50; ++i) {
                numbers.push_back(till.AllocateRefNumber());
                if (numbers.back() >= 40001) ++afterReset;
                ++allocated;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    });
    while (allocated.load() < 100 && errors.messages().isEmpty())
        std::this_thread::yield();
    data::MultiUserInterlock till(prefs);
    startup::resetSerialCounter(till, 40001);
    other.join();
    ASSERT_TRUE(errors.messages().isEmpty()) << errors.messages().join('\n').toStdString();
    // The reset goes up, so numbers never given twice are strictly rising,
    // and those after the reset follow on from the start number.
    for (size_t i = 1; i < numbers.size(); ++i)
        ASSERT_LT(numbers[i - 1], numbers[i]) << "at " << i;
    const auto after =
        std::count_if(numbers.begin(), numbers.end(), [](qint64 n) { return n >= 40001; });
    ASSERT_EQ(after, 50);
    EXPECT_EQ(numbers[numbers.size() - 50], 40001);
    EXPECT_EQ(stored(), 40050);
}

TEST(PriceLevelTest, OnlyTheFourLevelsGoInForceAndEmptyIsPriceA) {
    const struct {
        const char* typed;
        const char* inForce;
        const char* level;
        bool refused;
    } cases[] = {
        {"Price B", "Price A", "Price B", false},
        {"special", "Price A", "Special", false},
        {"  Price C ", "Special", "Price C", false},
        {"", "Special", "Price A", false},
        {"Trade", "Price B", "Price B", true},
        {"Price D", "Special", "Special", true},
        // A level in force that was never one of the four sells at Price A.
        {"Trade", "Wholesale", "Price A", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const startup::PriceLevelEntry e =
            startup::enterPriceLevel(QString::fromLatin1(c.typed), QString::fromLatin1(c.inForce));
        EXPECT_EQ(e.level, QString::fromLatin1(c.level));
        EXPECT_EQ(e.refused, c.refused);
    }
}

TEST(HubGateTest, EachItemAsksAlwaysNeverOrByItsSetting) {
    const struct {
        HubItem item;
        const char* setting; // "" always, nullptr never
    } cases[] = {
        {HubItem::TillBalance, "TillAccess"},
        {HubItem::UserSetup, "UserSetup"},
        {HubItem::ResetSerial, ""},
        {HubItem::Reports, ""},
        {HubItem::Customers, nullptr},
        {HubItem::StockDatabase, "StockDB"},
        {HubItem::GroupTitles, "CatSetup"},
        {HubItem::Suppliers, nullptr},
        {HubItem::TrashStock, ""},
        {HubItem::Preferences, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.item));
        for (const bool ticked : {false, true}) {
            QStringList read;
            const bool asks = startup::hubItemAsks(c.item, [&](const QString& name) {
                read << name;
                return ticked;
            });
            if (!c.setting)
                EXPECT_FALSE(asks);
            else if (!*c.setting)
                EXPECT_TRUE(asks);
            else
                EXPECT_EQ(asks, ticked);
            EXPECT_EQ(read, c.setting && *c.setting ? QStringList{QLatin1String(c.setting)}
                                                    : QStringList{});
        }
    }
}

} // namespace
