// A till folder with a sale in progress: stock items, a customer, lines in
// Temporary posted the way the price computer posts them, and readers of
// what the commit and the cancel leave in each file.
#pragma once

#include "checkout/sale_commit.h"
#include "core/state.h"
#include "data/data_files.h"
#include "data/interlock.h"
#include "platform/db.h"
#include "sales/pending_lines.h"
#include "sales/sale_line.h"
#include "support/till_folder.h"

#include <QDate>

#include <memory>
#include <stdexcept>

namespace bv::test {

// Sets up a till folder with a sale under way and reads back what the sale leaves in each file.
// The constructor either makes a folder and quiet seams of its own or borrows a window test's
// folder, then checks the folder, resolves the sale files and opens the multi-user interlock on
// Prefs.mdb. Stock items and customers are inserted, lines are posted to Temporary through the
// line poster, and a commit request is built to match them. Every read opens its own private
// connection, so it sees what reached the file rather than what another connection holds.
class SaleFixture {
public:
    // In a folder of its own, or in the folder of a window test.
    explicit SaleFixture(TillFolder* existing = nullptr)
        : own_(existing ? nullptr : std::make_unique<TillFolder>()),
          seams_(existing ? nullptr : std::make_unique<QuietSeams>()),
          folder_(existing ? *existing : *own_) {
        // Throwing here stops the test before any file is opened, with the folder's own error as
        // the message.
        if (!folder_.ok()) throw std::runtime_error(folder_.error().toStdString());
        files = checkout::saleFiles(data::LocalPaths{});
        // The interlock gets its own connection to Prefs.mdb; postLines passes it to every post,
        // so it is made here before any line can be posted.
        interlock = std::make_unique<data::MultiUserInterlock>(db("Prefs.mdb"));
    }

    checkout::SaleFiles files;
    std::unique_ptr<data::MultiUserInterlock> interlock;

    TillFolder& folder() { return folder_; }
    QuietSeams& seams() { return *seams_; }
    // A connection of its own to a file of the folder, as another reader.
    std::shared_ptr<platform::Database> db(const char* file) {
        return platform::Database::openPrivate(folder_.file(QString::fromLatin1(file)));
    }
    double scalar(const char* file, const QString& sql, const platform::Params& p = {}) {
        return db(file)->scalar(sql, p).toDouble();
    }

    // The row id is read on the connection that made the insert, since the last inserted id
    // belongs to that connection.
    qint64 addItem(const QString& name, double count) {
        auto stock = db("Stock.mdb");
        stock->exec(QStringLiteral("INSERT INTO Table1 (Item, \"Group\", StockCount) VALUES (?, "
                                   "'G', ?)"),
                    {name, count});
        return stock->lastInsertRowId();
    }
    double stockCount(const QString& name) {
        return scalar("Stock.mdb", QStringLiteral("SELECT StockCount FROM Table1 WHERE Item = ?"),
                      {name});
    }
    // The choice returned mirrors the inserted row, with Key set to its new row id, so a sale can
    // be charged to it without reading Customer.mdb again.
    core::CustomerChoice addCustomer(const QString& custNo, double balance) {
        auto cust = db("Customer.mdb");
        cust->exec(QStringLiteral("INSERT INTO Table1 (CustNo, Surname, Company, Balance) VALUES "
                                  "(?, 'Smith', 'Acme', ?)"),
                   {custNo, balance});
        core::CustomerChoice c;
        c.Key = cust->lastInsertRowId();
        c.CustNo = custNo;
        c.Surname = QStringLiteral("Smith");
        c.Company = QStringLiteral("Acme");
        c.Balance = balance;
        return c;
    }
    double balance(const QString& custNo) {
        return scalar("Customer.mdb", QStringLiteral("SELECT Balance FROM Table1 WHERE CustNo = ?"),
                      {custNo});
    }

    // `n` lines of `quantity` x `name` at 1.30 excl / 1.50 incl, posted as
    // the price computer does (taking stock when `takeStock`).
    void postLines(std::int32_t ref, int n, const QString& name, double quantity = 1,
                   bool takeStock = true) {
        sales::LinePoster poster(files.temporary, files.stock);
        const sales::LineFigures f = sales::lineFigures(quantity, 1.30, 1.50, 1.00);
        for (int i = 0; i < n; ++i) {
            // Item codes run C0, C1 and so on, so n of 3 posts C0, C1 and C2, all under the same
            // ref and user.
            const auto line =
                sales::pendingSaleLine(f, QStringLiteral("C%1").arg(i), name, QStringLiteral("ea"),
                                       QStringLiteral("Ann"), {}, ref, QDate(2024, 5, 6));
            const sales::PostResult r = poster.post(line, takeStock, *interlock);
            if (!r.ok) throw std::runtime_error(r.message.toStdString());
        }
    }

    // A cash sale (or `type`) of `total` with its lines' running totals.
    checkout::CommitRequest request(std::int32_t ref, double total,
                                    const QString& type = QStringLiteral("Cash Sale")) {
        checkout::CommitRequest rq;
        rq.figures.SaleType = type;
        rq.figures.ChargeGrossTotal = total;
        rq.figures.ChargeNetTotal = total;
        rq.figures.ChargeTotal = total;
        // A cash sale is handed 5 more than its total, so there is change: a total of 3 gives 8
        // received and the payment text "Cash: $ 8,  ", which says total+5 for every type.
        rq.figures.AmountReceived = type == QLatin1String("Cash Sale") ? total + 5 : total;
        rq.figures.PaymentDetails = QStringLiteral("Cash: $ %1,  ").arg(total + 5);
        rq.figures.SaleDetailsEntry = QStringLiteral("back door");
        rq.refNumber = ref;
        rq.user = QStringLiteral("Ann");
        rq.runningGrossIncl = total;
        // The exclusive figure divides out 15 percent: a total of 11.50 gives 10.
        rq.runningGrossExcl = total / 1.15;
        rq.runningProfit = 3;
        rq.tillAfter = {QStringLiteral("100"), QStringLiteral("0"), QString::number(total),
                        QString::number(100 + total)};
        rq.when = QDateTime(QDate(2024, 5, 6), QTime(10, 30));
        return rq;
    }

    // The table and the condition are pasted into the SQL text and only the values go through p:
    // count("Sales.mdb", "Sales", "RefNumber = ?", {ref}) runs SELECT COUNT(*) FROM Sales WHERE
    // RefNumber = ?.
    int count(const char* file, const char* table, const QString& where = {},
              const platform::Params& p = {}) {
        return static_cast<int>(
            scalar(file,
                   QStringLiteral("SELECT COUNT(*) FROM %1%2")
                       .arg(QString::fromLatin1(table),
                            where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                   p));
    }
    int summaries() { return count("Sales.mdb", "Sales"); }
    int saleLines() { return count("SalesTmp.mdb", "Sales"); }
    int pending() { return count("SalesTmp.mdb", "Temporary"); }
    int entries() { return count("Customer.mdb", "InvoiceRecord"); }
    QString turnover() {
        return db("Constant.mdb")->scalar(QStringLiteral("SELECT Turnover FROM Table2")).toString();
    }
    data::GlobalLocks locks() { return data::readGlobalLocks(*db("Prefs.mdb")); }
    void setRefNumber(qint64 n) {
        db("Prefs.mdb")->exec(QStringLiteral("UPDATE Global SET RefNumber = ?"), {n});
    }

private:
    // Members are built in the order declared, so own_ exists before folder_ binds to it; moving
    // own_ below folder_ would bind the reference to an unbuilt folder.
    std::unique_ptr<TillFolder> own_;
    std::unique_ptr<QuietSeams> seams_;
    TillFolder& folder_;
};

} // namespace bv::test
