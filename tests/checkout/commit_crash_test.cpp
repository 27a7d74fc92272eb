// Crash safety of the commit: a child process sells and commits sales in a
// loop and is killed with SIGKILL at random moments. After every kill each
// file passes the engine's integrity check, and each sale is either wholly
// recorded (summary, lines, account entry, till figures, Temporary empty of
// it) or wholly absent.
#include "checkout/charge_model.h"
#include "checkout/sale_commit.h"

#include "qstring_print.h"
#include "sale_fixture.h"

#include "data/number_text.h"

#include <QDir>
#include <QSet>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

using namespace bv;

namespace {

constexpr int kLinesPerSale = 10;
constexpr double kSaleTotal = 15.0; // ten lines at 1.50

// The child: the sale cycle of a till, telling the parent where it is ('c'
// just before a sale's commit, 'd' once it is done). Never returns.
[[noreturn]] void sellUntilKilled(int progress) {
    try {
        test::QuietSeams quiet;
        const checkout::SaleFiles files = checkout::saleFiles(data::LocalPaths{});
        auto prefs = platform::Database::openPrivate(QStringLiteral("Prefs.mdb"));
        // What a till killed mid-sale leaves: its locks and its lines.
        prefs->exec(QStringLiteral("UPDATE Global SET N1 = 0, N2 = 0"));
        platform::Database::openPrivate(files.temporary)
            ->exec(QStringLiteral("DELETE FROM Temporary"));
        data::MultiUserInterlock interlock(prefs);
        auto cust = platform::Database::openPrivate(files.customer);
        core::CustomerChoice customer;
        customer.Key = cust->scalar(QStringLiteral("SELECT ID FROM Table1")).toLongLong();
        customer.CustNo = QStringLiteral("C7");
        auto summaries = platform::Database::openPrivate(files.summaries);
        auto constant = platform::Database::openPrivate(files.constant);
        std::int32_t ref =
            summaries->scalar(QStringLiteral("SELECT COALESCE(MAX(RefNumber), 1000) FROM Sales"))
                .toInt() +
            1;
        sales::LinePoster poster(files.temporary, files.stock);
        const sales::LineFigures f = sales::lineFigures(1, 1.30, 1.50, 1.00);
        for (;; ++ref) {
            for (int i = 0; i < kLinesPerSale; ++i) {
                const auto line =
                    sales::pendingSaleLine(f, QStringLiteral("C%1").arg(i), QStringLiteral("Pear"),
                                           {}, {}, {}, ref, QDate(2024, 5, 6));
                if (!poster.post(line, false, interlock).ok) _exit(3);
            }
            checkout::CommitRequest rq;
            rq.figures.SaleType = checkout::kChargeSale;
            rq.figures.ChargeTotal = rq.figures.AmountReceived = kSaleTotal;
            rq.refNumber = ref;
            rq.customerSelected = true;
            rq.customer = customer;
            const auto stored = checkout::readTillFigures(*constant);
            rq.tillAfter = checkout::figuresAfterSale(
                {stored.StartBalance.value_or(QString()), stored.AddWith.value_or(QString()),
                 stored.Turnover.value_or(QString()), stored.TillBalance.value_or(QString())},
                QStringLiteral("0"), kSaleTotal);
            rq.when = QDateTime(QDate(2024, 5, 6), QTime(9, 0));
            if (write(progress, "c", 1) != 1) _exit(2);
            if (!checkout::commitSale(rq, files, interlock).committed) _exit(4);
            if (write(progress, "d", 1) != 1) _exit(2);
            interlock.ReleaseHeldLocks();
        }
    } catch (...) {
        _exit(5);
    }
}

// What the folder holds after a kill: every check of the header.
void expectWholeSales(const test::TillFolder& folder, int kill) {
    auto db = [&](const char* f) {
        return platform::Database::openPrivate(folder.file(QString::fromLatin1(f)));
    };
    for (const char* f :
         {"Sales.mdb", "SalesTmp.mdb", "Customer.mdb", "Constant.mdb", "Prefs.mdb", "Stock.mdb"})
        ASSERT_EQ(db(f)->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok")
            << f << " after kill " << kill;

    QSet<int> recorded;
    for (const auto& r : db("Sales.mdb")->query(QStringLiteral("SELECT RefNumber FROM Sales")))
        recorded.insert(r[0].toInt());
    auto lines = db("SalesTmp.mdb");
    auto cust = db("Customer.mdb");
    for (int ref : recorded) {
        EXPECT_EQ(
            lines->scalar(QStringLiteral("SELECT COUNT(*) FROM Sales WHERE RefNumber = ?"), {ref})
                .toInt(),
            kLinesPerSale)
            << "sale " << ref << " after kill " << kill;
        EXPECT_EQ(lines
                      ->scalar(QStringLiteral("SELECT COUNT(*) FROM Temporary WHERE RefNumber = ?"),
                               {ref})
                      .toInt(),
                  0);
        EXPECT_EQ(
            cust->scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceRecord WHERE Details = ?"),
                         {QStringLiteral("Serial No %1. ").arg(ref)})
                .toInt(),
            1)
            << "sale " << ref;
    }
    const int n = static_cast<int>(recorded.size());
    EXPECT_EQ(lines->scalar(QStringLiteral("SELECT COUNT(*) FROM Sales")).toInt(),
              n * kLinesPerSale)
        << "lines of a sale without its summary, after kill " << kill;
    EXPECT_EQ(cust->scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceRecord")).toInt(), n);
    EXPECT_DOUBLE_EQ(cust->scalar(QStringLiteral("SELECT Balance FROM Table1")).toDouble(),
                     -kSaleTotal * n);
    EXPECT_DOUBLE_EQ(
        data::parseNumber(
            db("Constant.mdb")->scalar(QStringLiteral("SELECT Turnover FROM Table2")).toString()),
        kSaleTotal * n)
        << "till figures after kill " << kill;
}

TEST(CommitCrash, EverySaleIsWhollyThereOrWhollyAbsentAfterAKill) {
    test::TillFolder folder;
    ASSERT_TRUE(folder.ok());
    platform::Database::openPrivate(folder.file("Customer.mdb"))
        ->exec(
            QStringLiteral("INSERT INTO Table1 (CustNo, Surname, Balance) VALUES ('C7', 'Smith', "
                           "0)"));
    // No connection crosses the fork.
    platform::Database::closeAll();
    checkout::releaseCommitFiles();

    using Clock = std::chrono::steady_clock;
    std::mt19937 random(std::random_device{}());
    // The longest commit seen so far; a first guess until one is seen.
    Clock::duration commitTime = std::chrono::milliseconds(5);
    constexpr int kKills = 30;
    int committed = 0;
    for (int round = 1; round <= kKills; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipeFds[0]);
            sellUntilKilled(pipeFds[1]);
        }
        close(pipeFds[1]);
        // Let the child reach the start of its first or second commit (as
        // it reports, not by time), then kill it at a random moment within
        // the time a commit has been seen to take, so that most kills land
        // in the middle of a commit.
        const int commits = std::uniform_int_distribution<int>(1, 2)(random);
        Clock::time_point started{};
        char c = 0;
        for (int seen = 0; seen < commits && read(pipeFds[0], &c, 1) == 1;) {
            if (c == 'c') {
                started = Clock::now();
                ++seen;
            } else if (c == 'd') {
                commitTime = std::max(commitTime, Clock::now() - started);
            }
        }
        const auto until =
            Clock::now() + std::chrono::nanoseconds(std::uniform_int_distribution<long long>(
                               0, std::chrono::nanoseconds(commitTime).count())(random));
        while (Clock::now() < until) {
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);
        expectWholeSales(folder, round);
        if (::testing::Test::HasFailure()) return;
        platform::Database::closeAll();
        committed = platform::Database::openPrivate(folder.file("Sales.mdb"))
                        ->scalar(QStringLiteral("SELECT COUNT(*) FROM Sales"))
                        .toInt();
        platform::Database::closeAll();
    }
    EXPECT_GT(committed, 0) << "no sale was ever committed";
}

} // namespace
