// The soak: two tills (till_driver, the program's own windows) selling from
// one set of shared files while the back office (stock_editor, the stock
// window's records) adds, edits and deletes stock items beside them, and the
// first till is killed (SIGKILL, as at a power cut) at random moments and
// started again. Whatever the interleaving and wherever a kill lands:
//
// - every serial number is given to one sale at the most, and the counter
//   runs on without a gap but for the serials of sales a kill cut off (one
//   a kill at the most, with nothing of that sale in the sales files);
// - every sale in the files is whole: one summary, exactly its own lines,
//   its own total, and a sale the kill cut off at its commit is either all
//   there or not at all;
// - every stock count is its start less exactly what the recorded sales
//   took, plus the counts the back office added; the items it added are
//   there with their counts, those it deleted are gone, and the notes it
//   wrote between the sales' counts are kept;
// - a restarted till needs no defeat of the interlock: nothing it held
//   when it was killed stays held, and once the tills are back at the
//   log-in no lock or item slot is held at all.
//
// The counts come from the environment, so that the same test runs short in
// the suite and long by hand (scripts/soak):
//   BREVANT_SOAK_SALES  sales each till makes (200)
//   BREVANT_SOAK_KILLS  kills of the first till (3)
//   BREVANT_SOAK_SEED   the seed of the kill moments (from the clock)
#include "till_fixture.h"

#include "support/pseudo_terminal.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <cstdio>
#include <deque>
#include <map>
#include <random>

using namespace bv;
using namespace bv::test::tills;
using namespace Qt::StringLiterals;

namespace {

int fromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v >= 0 ? v : fallback;
}

// One till of the soak: its process (replaced at each restart) and where it
// stands in its sales. A few sales are sent ahead, so that the till never
// waits for the test.
struct Till {
    int index = 0;
    QString folder;
    std::unique_ptr<TillProcess> proc;
    int nextToSend = 0;
    std::deque<int> outstanding; // sent, not yet answered
    bool starting = false;
    int restarts = 0;
    // The first sale since the last start: the till balance at the start
    // begins a new period (Restore Balances is the operator's, not the
    // soak's), so the turnover is of the sales from here on.
    int firstOfPeriod = 0;
};

constexpr size_t kAhead = 3;

// The back office's work: what it asked and what it confirmed.
struct BackOffice {
    std::unique_ptr<TillProcess> proc;
    int ops = 0;
    bool waiting = false;
    QString asked;
    int busy = 0;
    int done = 0;
    std::map<QString, double> delta; // counts added to the sold items
    std::map<QString, double> added; // its own items alive, with counts
    std::deque<QString> addedOrder;
    std::map<QString, QString> notes; // the last note written
    int deleted = 0;

    // The k-th operation, in a cycle of six.
    QString command(int k) {
        const int n = k / 6;
        switch (k % 6) {
        case 0:
            return u"add Soak%1 %2"_s.arg(n, 5, 10, QChar(u'0')).arg(50 + n % 7);
        case 1:
            return u"count Apple 7"_s;
        case 2:
            return u"note Bread soak%1"_s.arg(n);
        case 3:
            return addedOrder.empty() ? u"count Cheese 1"_s
                                      : u"count %1 3"_s.arg(addedOrder.back());
        case 4:
            return u"count Cheese -2"_s;
        default:
            return addedOrder.size() > 2 ? u"delete %1"_s.arg(addedOrder.front())
                                         : u"note Apple soak%1"_s.arg(n);
        }
    }
    // What the answer confirms; false with a failure for any other answer.
    bool confirmed(const QString& answer) {
        const QStringList a = asked.split(u' ');
        const QStringList w = answer.split(u' ');
        if (answer == u"busy"_s) {
            ++busy;
            return true;
        }
        ++done;
        if (w[0] == u"added"_s && a[0] == u"add"_s) {
            added[a[1]] = a[2].toDouble();
            addedOrder.push_back(a[1]);
        } else if (w[0] == u"counted"_s && a[0] == u"count"_s) {
            if (added.count(a[1])) {
                added[a[1]] += a[2].toDouble();
                EXPECT_EQ(w.value(2).toDouble(), added[a[1]]) << "count of " << a[1].toStdString();
            } else {
                delta[a[1]] += a[2].toDouble();
            }
        } else if (w[0] == u"noted"_s && a[0] == u"note"_s) {
            notes[a[1]] = a[2];
        } else if (w[0] == u"deleted"_s && a[0] == u"delete"_s) {
            added.erase(a[1]);
            addedOrder.erase(std::find(addedOrder.begin(), addedOrder.end(), a[1]));
            ++deleted;
        } else {
            ADD_FAILURE() << "the back office, asked " << asked.toStdString() << ", answered "
                          << answer.toStdString();
            return false;
        }
        return true;
    }
};

} // namespace

TEST(Soak, twoTillsAndTheBackOfficeWithKillsLeaveEveryFigureExactAndNoLock) {
    test::ensureCoreApplication();
    const int kSales = fromEnvironment("BREVANT_SOAK_SALES", 200);
    const int kKills = fromEnvironment("BREVANT_SOAK_KILLS", 3);
    const auto seed = static_cast<unsigned>(fromEnvironment(
        "BREVANT_SOAK_SEED", static_cast<int>(QDateTime::currentMSecsSinceEpoch() % 1000000)));
    std::printf("soak: %d sales each, %d kills, seed %u\n", kSales, kKills, seed);
    std::mt19937 random(seed);

    Shop shop;
    ASSERT_TRUE(shop.root.isValid());
    ASSERT_TRUE(shop.makeServer());
    const qint64 counterBefore =
        shop.shared("Prefs.mdb")->scalar(u"SELECT RefNumber FROM Global"_s).toLongLong();

    // A guard against a hang only, far beyond what the sales take.
    const QDeadlineTimer guard(std::chrono::minutes(20 + kSales / 20));
    QElapsedTimer clock;
    clock.start();

    std::vector<Till> tills(2);
    auto startTill = [&](Till& t) {
        t.proc = std::make_unique<TillProcess>(u"till%1"_s.arg(t.index + 1));
        ASSERT_TRUE(t.proc->start({t.folder, shop.mount})) << t.index;
        t.proc->send(u"start"_s);
        t.starting = true;
        t.firstOfPeriod = t.nextToSend;
    };
    for (int i = 0; i < 2; ++i) {
        tills[static_cast<size_t>(i)].index = i;
        tills[static_cast<size_t>(i)].folder = shop.makeTill(u"till%1"_s.arg(i + 1));
        startTill(tills[static_cast<size_t>(i)]);
    }
    BackOffice office;
    office.proc =
        std::make_unique<TillProcess>(u"back office"_s, QStringLiteral(BREVANT_STOCK_EDITOR));
    ASSERT_TRUE(office.proc->start({shop.server}));

    // The kills: spread over the first till's sales, each at a random moment
    // after it has answered a random sale of its stretch.
    std::vector<int> killAfter;
    for (int k = 0; k < kKills; ++k) {
        const int stretch = std::max(1, kSales / (kKills + 1));
        killAfter.push_back((k + 1) * kSales / (kKills + 1) +
                            static_cast<int>(random() % static_cast<unsigned>(stretch)) -
                            stretch / 2);
    }
    size_t killsMade = 0;
    std::optional<QDeadlineTimer> killAt;
    std::vector<int> cutOff; // the sale each kill found in hand, if any

    std::map<qint64, std::pair<int, int>> bySerial; // serial -> (till, sale)
    std::vector<int> answered(2, 0);
    int gaveUp = 0;
    auto finished = [&](const Till& t) {
        return !t.starting && t.nextToSend == kSales && t.outstanding.empty();
    };

    while (!(finished(tills[0]) && finished(tills[1]) && !office.waiting) && !guard.hasExpired()) {
        for (Till& t : tills) {
            if (!t.starting)
                while (t.outstanding.size() < kAhead && t.nextToSend < kSales) {
                    t.proc->send(saleCommand(plannedSale(t.index, t.nextToSend)));
                    t.outstanding.push_back(t.nextToSend++);
                }
            const std::optional<QString> line = t.proc->poll();
            if (!line) continue;
            if (t.starting) {
                ASSERT_EQ(line->toStdString(), "ready") << t.proc->name().toStdString();
                t.starting = false;
                continue;
            }
            const QStringList w = line->split(u' ');
            ASSERT_FALSE(t.outstanding.empty()) << line->toStdString();
            const int sale = t.outstanding.front();
            ASSERT_EQ(w.value(0).toStdString(), "sold")
                << t.proc->name().toStdString() << " sale " << sale << ": " << line->toStdString();
            t.outstanding.pop_front();
            const qint64 serial = w.value(1).toLongLong();
            ASSERT_TRUE(bySerial.emplace(serial, std::pair(t.index, sale)).second)
                << "serial " << serial << " given twice";
            gaveUp += w.value(2).toInt();
            ++answered[static_cast<size_t>(t.index)];
        }

        // The first till's kills and restarts.
        Till& victim = tills[0];
        if (!killAt && killsMade < killAfter.size() && answered[0] >= killAfter[killsMade])
            killAt = QDeadlineTimer(static_cast<qint64>(random() % 900));
        if (killAt && killAt->hasExpired()) {
            victim.proc->kill();
            ++killsMade;
            killAt.reset();
            if (!victim.outstanding.empty()) {
                // It may have been committed or not: the files say which.
                cutOff.push_back(victim.outstanding.front());
                victim.nextToSend = victim.outstanding.front() + 1;
            }
            victim.outstanding.clear();
            ++victim.restarts;
            startTill(victim);
        }

        // The back office: one operation in hand at a time, one for every
        // few sales.
        if (office.waiting) {
            if (const auto line = office.proc->poll()) {
                office.waiting = false;
                ASSERT_TRUE(office.confirmed(*line));
            }
        } else if (office.ops * 4 < answered[0] + answered[1] &&
                   !(finished(tills[0]) && finished(tills[1]))) {
            office.asked = office.command(office.ops++);
            office.proc->send(office.asked);
            office.waiting = true;
        }
    }
    ASSERT_FALSE(guard.hasExpired()) << "the soak did not finish";
    const double seconds = static_cast<double>(clock.elapsed()) / 1000;

    // The tills idle at the log-in window, the back office between its
    // operations: nothing may be held now.
    const qint64 counterAfter =
        shop.shared("Prefs.mdb")->scalar(u"SELECT RefNumber FROM Global"_s).toLongLong();
    expectLocksAtRest(shop, counterAfter);

    // The sales in the files. A serial no till answered with is the sale a
    // kill found in hand, committed before the till could answer.
    std::map<qint64, Recorded> recorded = recordedSales(shop);
    std::vector<bool> cutOffUsed(cutOff.size(), false);
    int committedAtKill = 0;
    for (const auto& [serial, rec] : recorded) {
        if (bySerial.count(serial)) continue;
        bool found = false;
        for (size_t k = 0; k < cutOff.size() && !found; ++k)
            if (!cutOffUsed[k] && rec.lines == lineSet(plannedSale(0, cutOff[k]))) {
                cutOffUsed[k] = found = true;
                bySerial.emplace(serial, std::pair(0, cutOff[k]));
                ++committedAtKill;
            }
        EXPECT_TRUE(found) << "serial " << serial << " is in the files but no till sold it";
    }

    // Serial numbers: each sale's own, and the gaps only those of sales a
    // kill cut off.
    const qint64 drawn = counterAfter - counterBefore;
    const qint64 gaps = drawn - static_cast<qint64>(recorded.size());
    EXPECT_GE(gaps, 0);
    EXPECT_LE(gaps, static_cast<qint64>(killsMade)) << "serials lost beyond one a kill";
    for (const auto& [serial, rec] : recorded) {
        EXPECT_GT(serial, counterBefore);
        EXPECT_LE(serial, counterAfter);
    }

    // Every sale whole, and the stock it took.
    std::map<QString, double> sold;
    std::vector<double> turnover(2, 0);
    auto ofPeriod = [&](int till, int sale) {
        return sale >= tills[static_cast<size_t>(till)].firstOfPeriod;
    };
    for (const auto& [serial, who] : bySerial) {
        const std::vector<Line> planned = plannedSale(who.first, who.second);
        const Recorded& rec = recorded[serial];
        EXPECT_EQ(rec.summaries, 1) << "summaries of serial " << serial;
        EXPECT_NEAR(rec.charge, saleTotal(planned), 0.001) << "charge of serial " << serial;
        EXPECT_TRUE(rec.lines == lineSet(planned)) << "lines of serial " << serial;
        for (const Line& l : planned)
            sold[l.item->name] += l.quantity;
        if (ofPeriod(who.first, who.second))
            turnover[static_cast<size_t>(who.first)] += saleTotal(planned);
    }

    auto stock = shop.shared("Stock.mdb");
    for (const Item& it : items())
        EXPECT_EQ(
            stock->scalar(u"SELECT StockCount FROM Table1 WHERE Item = ?"_s, {it.name}).toDouble(),
            kStartCount - sold[it.name] + office.delta[it.name])
            << it.name.toStdString();
    EXPECT_EQ(stock->scalar(u"SELECT COUNT(*) FROM Table1"_s).toLongLong(),
              static_cast<qint64>(items().size() + office.added.size()));
    for (const auto& [name, count] : office.added)
        EXPECT_EQ(
            stock->scalar(u"SELECT StockCount FROM Table1 WHERE Item = ?"_s, {name}).toDouble(),
            count)
            << name.toStdString();
    for (const auto& [name, note] : office.notes)
        EXPECT_EQ(stock->scalar(u"SELECT Notes FROM Table1 WHERE Item = ?"_s, {name})
                      .toString()
                      .toStdString(),
                  note.toStdString());

    // Each till's own files: no sale left in progress (the restart gave back
    // what a cut-off sale had taken), and its turnover the sum of its sales
    // since its last start.
    for (const Till& t : tills) {
        EXPECT_EQ(shop.db(t.folder, "SalesTmp.mdb")
                      ->scalar(u"SELECT COUNT(*) FROM Temporary"_s)
                      .toLongLong(),
                  0)
            << "till " << t.index + 1;
        EXPECT_NEAR(
            shop.db(t.folder, "Constant.mdb")->scalar(u"SELECT Turnover FROM Table2"_s).toDouble(),
            turnover[static_cast<size_t>(t.index)], 0.001)
            << "turnover of till " << t.index + 1;
    }

    std::printf("soak figures: %lld sales recorded (till 1 %d answered, till 2 %d answered, %d "
                "committed at a kill), %zu kills, %lld serials cut off, back office %d operations "
                "done (%d added items deleted) and %d gave up busy, %d lock waits of the tills "
                "gave up and were pressed again, %.0f s\n",
                static_cast<long long>(recorded.size()), answered[0], answered[1], committedAtKill,
                killsMade, static_cast<long long>(gaps), office.done, office.deleted, office.busy,
                gaveUp, seconds);

    office.proc->send(u"quit"_s);
    EXPECT_EQ(office.proc->finish(guard), 0);
    for (Till& t : tills) {
        t.proc->send(u"quit"_s);
        EXPECT_EQ(t.proc->finish(guard), 0) << t.index + 1;
    }
    // The program's own end leaves nothing held either.
    expectLocksAtRest(shop, counterAfter);
}
