// Two tills selling at the same time from one set of shared files: two
// processes of the program (till_driver, the program's own start-up and
// windows), each with its own working folder, reaching the stock, the
// customers, the sales records and the shared Global record on a "server"
// folder through the data paths of their Local records. Both sell the same
// items, 200 sales each, at full speed. Whatever the interleaving:
//
// - every serial number is given once, and together they run on from the
//   counter without a gap;
// - every stock count is its start less exactly what the two tills sold;
// - no lock or item slot is left held once both are back at the log-in;
// - every sale has one summary and its own lines in the sales files, and
//   each till's turnover is the sum of its sales.
#include "till_fixture.h"

#include "data/interlock.h"
#include "support/pseudo_terminal.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace bv;
using namespace bv::test::tills;
using namespace Qt::StringLiterals;

namespace {

constexpr int kSales = 200;

} // namespace

TEST(TwoTills, twoHundredSalesEachLeaveExactCountsUniqueSerialsAndNoLock) {
    test::ensureCoreApplication();
    Shop shop;
    ASSERT_TRUE(shop.root.isValid());
    ASSERT_TRUE(shop.makeServer());
    const qint64 counterBefore = data::readGlobalLocks(*shop.shared("Prefs.mdb")).RefNumber;

    // A guard against a hang, far beyond what the sales take on a slow,
    // loaded machine.
    const QDeadlineTimer guard(std::chrono::minutes(20));
    std::vector<std::unique_ptr<TillProcess>> tills;
    std::vector<QString> folders;
    for (int t = 0; t < 2; ++t) {
        const QString name = u"till%1"_s.arg(t + 1);
        folders.push_back(shop.makeTill(name));
        tills.push_back(std::make_unique<TillProcess>(name));
        ASSERT_TRUE(tills.back()->start({folders.back(), shop.mount})) << name.toStdString();
        tills.back()->send(u"start"_s);
    }
    for (auto& till : tills)
        ASSERT_EQ(till->next(guard).toStdString(), "ready") << till->name().toStdString();

    // Every sale is sent at once; each till works through its own as fast as
    // it can, so the two contend for the locks all the way.
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < kSales; ++i)
            tills[static_cast<size_t>(t)]->send(saleCommand(plannedSale(t, i)));

    std::map<qint64, std::pair<int, int>> bySerial; // serial -> (till, sale)
    std::vector<int> done(2, 0);
    int gaveUp = 0;
    int waits = 0;
    while ((done[0] < kSales || done[1] < kSales) && !guard.hasExpired()) {
        for (int t = 0; t < 2; ++t) {
            if (done[static_cast<size_t>(t)] == kSales) continue;
            TillProcess& till = *tills[static_cast<size_t>(t)];
            const std::optional<QString> line = till.poll();
            if (!line) continue;
            const QStringList w = line->split(u' ');
            ASSERT_EQ(w.value(0).toStdString(), "sold")
                << till.name().toStdString() << " sale " << done[static_cast<size_t>(t)] << ": "
                << line->toStdString();
            const qint64 serial = w.value(1).toLongLong();
            ASSERT_TRUE(bySerial.emplace(serial, std::pair(t, done[static_cast<size_t>(t)])).second)
                << "serial " << serial << " given twice";
            gaveUp += w.value(2).toInt();
            waits += w.value(3).toInt();
            EXPECT_EQ(w.value(4).toStdString(), "1") << "receipts printed for serial " << serial;
            ++done[static_cast<size_t>(t)];
        }
    }
    ASSERT_EQ(done, std::vector<int>(2, kSales)) << "the tills did not finish";
    // How much the two contended: not a check (it is the machine's timing).
    std::printf("lock polls that found a lock held: %d; waits that gave up and were pressed "
                "again: %d\n",
                waits, gaveUp);

    // Serial numbers: 400, unique (above), and running on without a gap.
    ASSERT_EQ(bySerial.size(), size_t(2 * kSales));
    EXPECT_EQ(bySerial.begin()->first, counterBefore + 1);
    EXPECT_EQ(bySerial.rbegin()->first, counterBefore + 2 * kSales);

    // Both tills idle at the log-in window: the interlock at rest, the
    // counter at the last serial.
    expectLocksAtRest(shop, counterBefore + 2 * kSales);

    // Stock: the start less what both sold, exactly.
    std::map<QString, double> sold;
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < kSales; ++i)
            for (const Line& l : plannedSale(t, i))
                sold[l.item->name] += l.quantity;
    auto stock = shop.shared("Stock.mdb");
    for (const Item& it : items())
        EXPECT_EQ(
            stock->scalar(u"SELECT StockCount FROM Table1 WHERE Item = ?"_s, {it.name}).toDouble(),
            kStartCount - sold[it.name])
            << it.name.toStdString();

    // The sales files: one summary per serial with its total, and exactly
    // the lines of that sale.
    std::map<qint64, Recorded> recorded = recordedSales(shop);
    EXPECT_EQ(recorded.size(), bySerial.size()) << "sales recorded under serials no till gave";
    std::vector<double> turnover(2, 0);
    for (const auto& [serial, who] : bySerial) {
        const std::vector<Line> planned = plannedSale(who.first, who.second);
        const auto expected = lineSet(planned);
        const Recorded& rec = recorded[serial];
        EXPECT_EQ(rec.summaries, 1) << "summaries of serial " << serial;
        EXPECT_NEAR(rec.charge, saleTotal(planned), 0.001) << "charge of serial " << serial;
        EXPECT_TRUE(rec.lines == expected) << "lines of serial " << serial;
        if (rec.lines != expected && serial < 1010) {
            for (auto& l : rec.lines)
                std::printf("  got %s x %g\n", qPrintable(l.first), l.second);
            for (auto& l : expected)
                std::printf("  want %s x %g\n", qPrintable(l.first), l.second);
        }
        turnover[static_cast<size_t>(who.first)] += saleTotal(planned);
    }

    // Each till's own files: nothing left in the sale in progress, and its
    // turnover the sum of its own sales.
    for (int t = 0; t < 2; ++t) {
        const QString& folder = folders[static_cast<size_t>(t)];
        EXPECT_EQ(shop.db(folder, "SalesTmp.mdb")
                      ->scalar(u"SELECT COUNT(*) FROM Temporary"_s)
                      .toLongLong(),
                  0);
        EXPECT_NEAR(
            shop.db(folder, "Constant.mdb")->scalar(u"SELECT Turnover FROM Table2"_s).toDouble(),
            turnover[static_cast<size_t>(t)], 0.001)
            << "turnover of till " << t + 1;
    }

    for (auto& till : tills) {
        till->send(u"quit"_s);
        EXPECT_EQ(till->finish(guard), 0) << till->name().toStdString();
    }
}
