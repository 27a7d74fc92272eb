#include "checkout/sale_commit.h"

#include "checkout/charge_model.h"
#include "core/till_interlock.h"
#include "data/data_files.h"
#include "data/file_set.h"
#include "data/interlock.h"
#include "data/number_text.h"
#include "platform/db.h"
#include "registers/account_posting.h"
#include "sales/pending_lines.h"

#include <QFile>

#include <memory>

#include <sys/stat.h>

namespace bv::checkout {

using data::roundMoney;
using data::WriteLock;

namespace {

const QString kTmp = QStringLiteral("tmp");
const QString kLines = QStringLiteral("lines");
const QString kSales = QStringLiteral("sales");
const QString kCust = QStringLiteral("cust");
const QString kConstant = QStringLiteral("constant");
const QString kStock = QStringLiteral("stock");
const QString kGlobal = QStringLiteral("global");

QString lockBusy(const QString& what) {
    return QStringLiteral("The %1 is being updated by another till and did not become free. "
                          "Nothing of this sale has been written; press OK again to retry. If "
                          "this persists, check the other tills (Networking Preferences can "
                          "defeat a lock left by a till that was shut down incorrectly).")
        .arg(what);
}

CommitOutcome notRecorded(const QString& why) {
    CommitOutcome out;
    out.message = QStringLiteral("The sale could not be recorded: %1\n\nNothing of it has been "
                                 "written to any file and nothing was printed or charged. Press "
                                 "OK to try again once the problem is mended.")
                      .arg(why);
    out.title = QStringLiteral("Sale Not Recorded");
    return out;
}

CancelOutcome notCancelled(const QString& why) {
    CancelOutcome out;
    out.message = QStringLiteral("The sale could not be cancelled: %1\n\nNothing was given back "
                                 "and the sale is still open; press Cancel again once the "
                                 "problem is mended.")
                      .arg(why);
    out.title = QStringLiteral("Sale Not Cancelled");
    return out;
}

// The commit's files stay attached from one sale to the next: opening and
// attaching four files for every sale costs more than the sale's own
// writes. The set is used again only while every path still names the
// same file (device and inode), so a file replaced or moved in the meantime
// is never written through a stale connection; and every file and folder
// is asked at each commit whether it may still be written, since an open
// connection would go on writing a file made read-only since.
class CommitFiles {
public:
    data::FileSet& get(const std::vector<data::FileSet::File>& files) {
        std::vector<QString> paths;
        std::vector<std::pair<dev_t, ino_t>> ids;
        for (const data::FileSet::File& f : files) {
            platform::requireWritable(f.path);
            paths.push_back(f.alias + QLatin1Char('=') + f.path);
            struct stat st {};
            const QByteArray local = QFile::encodeName(platform::Database::resolvedPath(f.path));
            if (::stat(local.constData(), &st) != 0) {
                set_.reset();
                break;
            }
            ids.emplace_back(st.st_dev, st.st_ino);
        }
        if (!set_ || paths != paths_ || ids != ids_ || set_->db().inTransaction()) {
            set_.reset();
            set_ = std::make_unique<data::FileSet>(files);
            paths_ = std::move(paths);
            ids_ = std::move(ids);
        }
        return *set_;
    }
    // After a failure the connection is not trusted again.
    void drop() { set_.reset(); }

private:
    std::unique_ptr<data::FileSet> set_;
    std::vector<QString> paths_;
    std::vector<std::pair<dev_t, ino_t>> ids_;
};

CommitFiles& commitFiles() {
    static CommitFiles files;
    return files;
}

data::MultiUserInterlock& tillInterlock(const data::LocalPaths& local) {
    return core::tillInterlock(data::openDataFile(data::MovableFile::Prefs, local));
}

std::vector<PrintedLine> readLines(platform::Database& db, const QString& temporary,
                                   std::vector<platform::Row>* raw) {
    *raw = db.query(QStringLiteral("SELECT StockNo, Description, Quantity, Price, ExclTax, Unit, "
                                   "Total, TotExclTax, Profit, Tax FROM %1 ORDER BY ID")
                        .arg(temporary));
    std::vector<PrintedLine> lines;
    for (const platform::Row& r : *raw) {
        PrintedLine l;
        l.StockNo = r[0].toString();
        l.Description = r[1].toString();
        l.Quantity = r[2].toDouble();
        l.Price = r[3].toDouble();
        l.ExclTax = r[4].toDouble();
        l.Unit = r[5].toString();
        l.Total = r[6].toDouble();
        l.TotExclTax = r[7].toDouble();
        lines.push_back(l);
    }
    return lines;
}

} // namespace

bool SaleFigures::isQuotation() const {
    return jobCosting || SaleType == kJobCosting;
}

SaleFigures saleFigures(const ChargeModel& m, bool jobCosting) {
    SaleFigures f;
    f.SaleType = m.saleType();
    f.jobCosting = jobCosting;
    f.refundToInvoice = m.layout().refundToInvoice;
    f.ChargeGrossTotal = m.number(Box::ChargeGrossTotal);
    f.DiscountAmount = m.number(Box::DiscountAmount);
    f.ChargeNetTotal = m.number(Box::ChargeNetTotal);
    f.CashOutAmount = m.number(Box::CashOutAmount);
    f.FeesForPrint = m.number(Box::FeesForPrint);
    f.ChargeTotal = m.number(Box::ChargeTotal);
    f.AmountReceived = m.number(Box::AmountReceived);
    f.PaymentDetails = m.text(Box::PaymentDetails);
    f.SaleDetailsEntry = m.text(Box::SaleDetailsEntry);
    return f;
}

QString paymentsText(const SaleFigures& f) {
    return f.SaleType == kCashSale ? f.PaymentDetails : f.SaleDetailsEntry;
}

SaleFiles saleFiles(const data::LocalPaths& local) {
    using data::MovableFile;
    SaleFiles f;
    f.temporary = data::localFilePath(QStringLiteral("SalesTmp.mdb"));
    f.saleLines = data::dataFilePath(MovableFile::SalesTmp, local);
    f.summaries = data::dataFilePath(MovableFile::Sales, local);
    f.customer = data::dataFilePath(MovableFile::Customer, local);
    f.constant = data::localFilePath(QStringLiteral("Constant.mdb"));
    f.stock = data::dataFilePath(MovableFile::Stock, local);
    f.global = data::dataFilePath(MovableFile::Prefs, local);
    return f;
}

CommitOutcome commitSale(const CommitRequest& rq, const SaleFiles& files,
                         data::MultiUserInterlock& interlock) {
    CommitOutcome out;
    const SaleFigures& f = rq.figures;
    const bool quotation = f.isQuotation();
    const auto postAs =
        quotation ? std::nullopt : registers::postingFor(f.SaleType, f.refundToInvoice);
    const bool posting = rq.customerSelected && postAs.has_value();

    data::WriteLockGuard n1(interlock, WriteLock::N1, data::kStockLockPollMs);
    if (!n1) {
        out.message = lockBusy(QStringLiteral("stock database"));
        out.title = QStringLiteral("Stock Database Busy");
        return out;
    }
    // One N2 for the whole transaction: the account and the sales records.
    data::WriteLockGuard n2(interlock, WriteLock::N2,
                            posting ? data::kCustomerLockPollMs : data::kSalesRecordsLockPollMs);
    if (!n2) {
        out.message = lockBusy(QStringLiteral("customer and sales records file"));
        out.title = QStringLiteral("Records Busy");
        return out;
    }

    std::vector<data::FileSet::File> set{{kTmp, files.temporary}};
    if (!quotation) {
        set.push_back({kLines, files.saleLines});
        set.push_back({kSales, files.summaries});
        set.push_back({kConstant, files.constant});
    }
    if (posting) set.push_back({kCust, files.customer});
    try {
        data::FileSet& fs = commitFiles().get(set);
        platform::Database& db = fs.db();
        platform::Transaction tx(db);

        std::vector<platform::Row> raw;
        out.lines = readLines(db, fs.table(kTmp, QStringLiteral("Temporary")), &raw);
        if (!quotation) {
            if (posting) {
                registers::SaleAccountPosting p;
                p.customerKey = rq.customer.Key;
                p.custNo = rq.customer.CustNo;
                p.when = rq.when;
                p.chargeTotal = f.ChargeTotal;
                p.postAs = *postAs;
                p.details = registers::saleEntryDetails(rq.refNumber, f.SaleDetailsEntry);
                const registers::AccountPostingResult r =
                    registers::postSaleToAccount(db, fs.schema(kCust), p);
                out.postedToAccount = r.posted;
                if (!r.posted) {
                    out.message = r.message;
                    out.title = QStringLiteral("Customer Account");
                }
            }
            const QString date = rq.when.date().toString(Qt::ISODate);
            const QString lineSql =
                QStringLiteral("INSERT INTO %1 (SaleDate, StockNo, Description, Quantity, Price, "
                               "Unit, Total, UserName, Customer, RefNumber, Profit, Tax) VALUES "
                               "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(fs.table(kLines, QStringLiteral("Sales")));
            for (const platform::Row& r : raw)
                db.exec(lineSql,
                        {date, r[0], r[1], r[2], roundMoney(r[4].toDouble()), r[5],
                         roundMoney(r[6].toDouble()), rq.user, rq.saleCustomerNo, rq.refNumber,
                         roundMoney(r[8].toDouble()), roundMoney(r[9].toDouble())});
            writeTillFigures(db, rq.tillAfter, fs.schema(kConstant));
            db.exec(QStringLiteral("INSERT INTO %1 (SaleDate, Gross, Discount, Purchase, Cash, "
                                   "Other, Charge, UserName, Customer, RefNumber, Recd, Outstand, "
                                   "Type, Payments, Profit, Tax) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(fs.table(kSales, QStringLiteral("Sales"))),
                    {date, roundMoney(f.ChargeGrossTotal), roundMoney(f.DiscountAmount),
                     roundMoney(f.ChargeNetTotal), roundMoney(f.CashOutAmount),
                     roundMoney(f.FeesForPrint), roundMoney(f.ChargeTotal), rq.user,
                     rq.saleCustomerNo, rq.refNumber, roundMoney(f.AmountReceived),
                     roundMoney(f.ChargeTotal - f.AmountReceived), f.SaleType, paymentsText(f),
                     roundMoney(rq.runningProfit),
                     roundMoney(rq.runningGrossIncl - rq.runningGrossExcl)});
        }
        db.exec(QStringLiteral("DELETE FROM %1").arg(fs.table(kTmp, QStringLiteral("Temporary"))));
        tx.commit();
    } catch (const platform::DbError& e) {
        commitFiles().drop();
        // The engine names the connection's first file whichever file was
        // busy; the one another program holds is found and named.
        if (e.busy())
            for (const data::FileSet::File& f : set)
                if (platform::Database::heldElsewhere(f.path))
                    return notRecorded(platform::fileInUseMessage(
                        platform::Database::withDefaultExtension(f.path)));
        return notRecorded(e.message());
    }
    n1.keep();
    n2.keep();
    out.committed = true;
    out.interlock = &interlock;
    return out;
}

void releaseCommitFiles() {
    commitFiles().drop();
}

CommitOutcome commitSale(const CommitRequest& request, const data::LocalPaths& local) {
    try {
        return commitSale(request, saleFiles(local), tillInterlock(local));
    } catch (const platform::DbError& e) {
        return notRecorded(e.message());
    }
}

CancelOutcome cancelSale(std::int32_t refNumber, const SaleFiles& files,
                         data::MultiUserInterlock& interlock) {
    CancelOutcome out;
    data::WriteLockGuard n1(interlock, WriteLock::N1, data::kStockLockPollMs);
    if (!n1) {
        out.message = QStringLiteral("The stock database is being updated by another till and "
                                     "did not become free. Nothing was given back and the sale "
                                     "is still open; press Cancel again to retry.");
        out.title = QStringLiteral("Stock Database Busy");
        return out;
    }
    try {
        data::FileSet fs({{kTmp, files.temporary}, {kStock, files.stock}, {kGlobal, files.global}});
        platform::Database& db = fs.db();
        platform::Transaction tx(db);
        sales::ensureStockTakenColumn(db, fs.schema(kTmp));
        const QString temporary = fs.table(kTmp, QStringLiteral("Temporary"));
        out.stockGivenBack =
            sales::giveBackPendingStock(db, temporary, fs.table(kStock, QStringLiteral("Table1")));
        db.exec(QStringLiteral("DELETE FROM %1").arg(temporary));
        // Another till may have drawn a number since: the counter is then
        // left alone.
        out.refNumberGivenBack =
            db.exec(QStringLiteral("UPDATE %1 SET RefNumber = RefNumber - 1 WHERE RefNumber = ?")
                        .arg(fs.table(kGlobal, QStringLiteral("Global"))),
                    {refNumber}) > 0;
        tx.commit();
    } catch (const platform::DbError& e) {
        return notCancelled(e.message());
    }
    out.cancelled = true;
    try {
        n1.release();
    } catch (const platform::DbError&) {
        // The sale is cancelled; the lock is left for the start-up warning.
    }
    return out;
}

CancelOutcome cancelSale(std::int32_t refNumber, const data::LocalPaths& local) {
    try {
        return cancelSale(refNumber, saleFiles(local), tillInterlock(local));
    } catch (const platform::DbError& e) {
        return notCancelled(e.message());
    }
}

std::optional<int> clearLeftoverLines(std::optional<std::int32_t> openSale,
                                      const data::LocalPaths& local) {
    return clearLeftoverLines(openSale, saleFiles(local), tillInterlock(local));
}

std::optional<int> clearLeftoverLines(std::optional<std::int32_t> openSale, const SaleFiles& files,
                                      data::MultiUserInterlock& interlock) {
    {
        // Nothing to do is the common case: no lock, no transaction.
        auto tmp = platform::Database::openPrivate(files.temporary);
        if (tmp->scalar(QStringLiteral("SELECT COUNT(*) FROM Temporary")).toLongLong() == 0)
            return 0;
    }
    data::WriteLockGuard n1(interlock, WriteLock::N1, data::kStockLockPollMs);
    if (!n1) return std::nullopt;
    int removed = 0;
    {
        data::FileSet fs({{kTmp, files.temporary}, {kStock, files.stock}});
        platform::Database& db = fs.db();
        platform::Transaction tx(db);
        sales::ensureStockTakenColumn(db, fs.schema(kTmp));
        const QString temporary = fs.table(kTmp, QStringLiteral("Temporary"));
        const QString stock = fs.table(kStock, QStringLiteral("Table1"));
        const auto rows =
            db.query(QStringLiteral("SELECT ID, RefNumber FROM %1 ORDER BY ID").arg(temporary));
        for (const platform::Row& r : rows) {
            if (openSale && r[1].toLongLong() == *openSale) continue;
            sales::giveBackPendingStock(db, temporary, stock, r[0].toLongLong());
            db.exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(temporary), {r[0]});
            ++removed;
        }
        tx.commit();
    }
    n1.release();
    return removed;
}

} // namespace bv::checkout
