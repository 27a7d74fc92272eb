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
#include "data/fresh_folder.h"
#include "data/interlock.h"
#include "platform/db.h"
#include "support/pseudo_terminal.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

using namespace bv;
using namespace Qt::StringLiterals;

namespace {

constexpr int kSales = 200;
constexpr double kStartCount = 5000;

// The shop's items, in the grid's order (by name): button, name, price incl
// tax. Prices in whole five cents, so no cash rounding moves a total.
struct Item {
    int button;
    QString name;
    double excl;
    double incl;
};
const std::vector<Item> kItems = {
    {1, u"Apple"_s, 1.30, 1.50}, {2, u"Bread"_s, 2.00, 2.30}, {3, u"Cheese"_s, 6.00, 6.90}};

struct Line {
    const Item* item;
    int quantity;
};

// Sale i of till t: one to three lines, the tills' items overlapping.
std::vector<Line> plannedSale(int till, int i) {
    std::vector<Line> lines;
    const int n = 1 + (i + till) % 3;
    for (int j = 0; j < n; ++j)
        lines.push_back(
            {&kItems[static_cast<size_t>((i + j) % 3)], 1 + (i * 7 + j * 3 + till) % 4});
    return lines;
}

double saleTotal(const std::vector<Line>& lines) {
    double total = 0;
    for (const Line& l : lines)
        total += l.quantity * l.item->incl;
    return total;
}

// The server: one shared folder under the mount root, reached as
// \\SRV\DATA\Brevant\<file> (the folder fields keep their backslashes, so
// the joined path has doubled separators, as a fresh Local record gives).
struct Shop {
    // In memory where the machine has a tmpfs: the test is about how the
    // two tills meet, and a loaded shared disk's flushes would only stretch
    // its run to minutes.
    QTemporaryDir root{(QFileInfo(u"/dev/shm"_s).isWritable() ? u"/dev/shm"_s : QDir::tempPath()) +
                       u"/two_tills_XXXXXX"_s};
    QString mount = root.filePath(u"mnt"_s);
    QString server = mount + u"/SRV/DATA/Brevant"_s;

    std::shared_ptr<platform::Database> db(const QString& folder, const char* file) const {
        return platform::Database::openPrivate(QDir(folder).filePath(QLatin1String(file)));
    }
    std::shared_ptr<platform::Database> shared(const char* file) const { return db(server, file); }

    void makeServer() {
        QString error;
        ASSERT_TRUE(data::makeFreshFolder(server, &error)) << error.toStdString();
        auto stock = shared("Stock.mdb");
        for (const Item& it : kItems)
            stock->exec(u"INSERT INTO Table1 (Item, \"Group\", Unit, Cost, StockCount, "
                        "PriceExclTax, SPITA, PriceGroup) VALUES (?, 'Deli', 'each', 1, ?, ?, "
                        "?, 'Price A')"_s,
                        {it.name, kStartCount, it.excl, it.incl});
        shared("Prefs.mdb")->exec(u"UPDATE Global SET Group01 = 'Deli'"_s);
    }

    QString makeTill(const QString& name) {
        const QString folder = root.filePath(name);
        QString error;
        EXPECT_TRUE(data::makeFreshFolder(folder, &error)) << error.toStdString();
        db(folder, "Prefs.mdb")
            ->exec(u"UPDATE Local SET LocalNetwork = 1, CompName = 'SRV', ShareName = 'DATA', "
                   "InventoryNetwork = 1, CustomerNetwork = 1, GlobalNetwork = 1, YN6 = 1"_s);
        // Stock control on, the receipt on the roll printer, no drawer.
        db(folder, "Constant.mdb")
            ->exec(u"UPDATE Table2 SET StockCon1 = 1, Drawer = 0, DefPrint = 1, RollDefault = 1, "
                   "PrintAsk = 0"_s);
        return folder;
    }
};

// One driver process and its lines. Every wait is bounded only as a guard
// against a till that hangs; nothing depends on how long a step takes.
class TillProcess {
public:
    explicit TillProcess(QString name) : name_(std::move(name)) {
        // What the program says on its error channel goes to the test's log.
        proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~TillProcess() {
        if (proc_.state() != QProcess::NotRunning) {
            proc_.kill();
            proc_.waitForFinished(30000);
        }
    }
    bool start(const QString& folder, const QString& mount) {
        proc_.start(QStringLiteral(BREVANT_TILL_DRIVER), {folder, mount});
        return proc_.waitForStarted(60000);
    }
    void send(const QString& line) {
        proc_.write((line + u'\n').toUtf8());
        proc_.waitForBytesWritten(60000);
    }
    // The next reply, or nothing yet.
    std::optional<QString> poll() {
        if (!proc_.canReadLine()) proc_.waitForReadyRead(50);
        if (!proc_.canReadLine()) return std::nullopt;
        return QString::fromUtf8(proc_.readLine()).trimmed();
    }
    QString next(QDeadlineTimer guard) {
        while (!guard.hasExpired()) {
            if (auto line = poll()) return *line;
            if (proc_.state() == QProcess::NotRunning && !proc_.canReadLine())
                return u"error the process ended"_s;
        }
        return u"error no answer"_s;
    }
    int finish(QDeadlineTimer guard) {
        proc_.closeWriteChannel();
        if (!proc_.waitForFinished(static_cast<int>(guard.remainingTime()))) return -1;
        return proc_.exitStatus() == QProcess::NormalExit ? proc_.exitCode() : -1;
    }
    const QString& name() const { return name_; }

private:
    QString name_;
    QProcess proc_;
};

QString saleCommand(const std::vector<Line>& lines) {
    QString c = u"sale"_s;
    for (const Line& l : lines)
        c += u" %1x%2"_s.arg(l.item->button).arg(l.quantity);
    return c + u" 500"_s;
}

// What one committed sale left in the files.
struct Recorded {
    int summaries = 0;
    double charge = 0;
    std::multiset<std::pair<QString, double>> lines;
};

} // namespace

TEST(TwoTills, twoHundredSalesEachLeaveExactCountsUniqueSerialsAndNoLock) {
    test::ensureCoreApplication();
    Shop shop;
    ASSERT_TRUE(shop.root.isValid());
    shop.makeServer();
    if (::testing::Test::HasFatalFailure()) return;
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
        ASSERT_TRUE(tills.back()->start(folders.back(), shop.mount)) << name.toStdString();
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
    const data::GlobalLocks locks = data::readGlobalLocks(*shop.shared("Prefs.mdb"));
    EXPECT_EQ(locks.N1, 0);
    EXPECT_EQ(locks.N2, 0);
    EXPECT_EQ(locks.T1.toStdString(), "0");
    EXPECT_EQ(locks.T2.toStdString(), "0");
    EXPECT_EQ(locks.RefNumber, counterBefore + 2 * kSales);

    // Stock: the start less what both sold, exactly.
    std::map<QString, double> sold;
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < kSales; ++i)
            for (const Line& l : plannedSale(t, i))
                sold[l.item->name] += l.quantity;
    auto stock = shop.shared("Stock.mdb");
    for (const Item& it : kItems)
        EXPECT_EQ(
            stock->scalar(u"SELECT StockCount FROM Table1 WHERE Item = ?"_s, {it.name}).toDouble(),
            kStartCount - sold[it.name])
            << it.name.toStdString();

    // The sales files: one summary per serial with its total, and exactly
    // the lines of that sale.
    std::map<qint64, Recorded> recorded;
    for (const auto& r :
         shop.shared("Sales.mdb")->query(u"SELECT RefNumber, Charge FROM Sales"_s)) {
        Recorded& rec = recorded[r[0].toLongLong()];
        ++rec.summaries;
        rec.charge = r[1].toDouble();
    }
    for (const auto& r : shop.shared("SalesTmp.mdb")
                             ->query(u"SELECT RefNumber, Description, Quantity FROM Sales"_s))
        recorded[r[0].toLongLong()].lines.emplace(r[1].toString(), r[2].toDouble());
    EXPECT_EQ(recorded.size(), bySerial.size()) << "sales recorded under serials no till gave";
    std::vector<double> turnover(2, 0);
    for (const auto& [serial, who] : bySerial) {
        const std::vector<Line> planned = plannedSale(who.first, who.second);
        std::multiset<std::pair<QString, double>> expected;
        for (const Line& l : planned)
            expected.emplace(l.item->name, l.quantity);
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
