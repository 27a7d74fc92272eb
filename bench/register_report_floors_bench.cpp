// The register reports beside their floors, turn about one run at a time:
// the Debtors report and the whole customer register of 20,000 customers,
// a customer's history of 2,000 entries and the layby report of the same
// account, each laid out on the recording surface as the register's Print
// lays it out, and each floor the same rows read on a bare connection in
// the same order with the same texts made from them. Before the timing each
// floor's texts are checked against what the report drew.
//
// BREVANT_BENCH_DUMP=FILE writes every text each report drew, with its
// position and font, so that two builds can be compared byte for byte.
#include "data/fresh_folder.h"
#include "data/number_text.h"
#include "platform/db.h"
#include "platform/recording_surface.h"
#include "platform/recordset.h"
#include "registers/accounts.h"
#include "registers/register_records.h"
#include "registers/register_reports.h"

#include "bench_stock.h"
#include "interleave.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>
#include <vector>

using namespace bv;

namespace {

constexpr int kCustomers = 20000;
constexpr int kEntries = 2000; // of the customer whose history is reported
constexpr int kOtherEntries = 20000;
const QString kHistoryCustomer = QStringLiteral("10777");

// Surnames in mixed case, some with letters beyond A to Z that differ only in
// their case ("Émond", "émond"): the order of the case-folding comparison.
QString surnameOf(int i) {
    static const char* stems[] = {"Smith",  "brown", "JONES", "Müller", "o'Neil",
                                  "Taylor", "Émond", "émond", "Nguyen", "Clarke"};
    const QString s = QString::fromUtf8(stems[i % 10]) + QString::number((i / 10) % 300);
    return i % 3 == 0 ? s.toUpper() : s;
}

// Three customers in five owe nothing; a few hold a float's residue of a
// cent, which shows as 0.00 and is left out as well.
double balanceOf(int i) {
    if (i % 5 < 3) return i % 97 == 0 ? 0.001 : 0.0;
    const double b = double((i * 37) % 4000 - 2000) / 4;
    return b == 0 ? -12.5 : b;
}

struct Shop {
    QTemporaryDir dir{bench::benchRoot() + QStringLiteral("/register-reports-XXXXXX")};
    std::shared_ptr<platform::Database> db;
    std::unique_ptr<registers::RegisterRecords> records;
    int owing = 0;
    int laybys = 0;
    Shop() {
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        QDir::setCurrent(dir.path());
        db = platform::Database::open(QDir(dir.path()).filePath("Customer.mdb"));
        platform::Transaction tx(*db);
        for (int i = 0; i < kCustomers; ++i) {
            const double balance = balanceOf(i);
            if (registers::toCents(balance) != 0) ++owing;
            db->exec("INSERT INTO Table1 (CustNo, MrMrs, Surname, Company, Address1, Address2, "
                     "City, State, Phone, Fax, PriceGroup, Balance, Notes) VALUES (?, ?, ?, ?, ?, "
                     "?, ?, ?, ?, ?, ?, ?, ?)",
                     {QString::number(10000 + (i * 7919) % kCustomers), i % 4 ? "Mr" : "Mrs",
                      surnameOf(i), QString("Company %1").arg(i % 900),
                      QString("%1 Long Street").arg(i), i % 7 ? QString() : QString("Unit 4"),
                      "Springfield", "NSW 2000", QString("02 9555 %1").arg(i, 4, 10, QChar('0')),
                      i % 3 ? QVariant() : QVariant(QString("02 9555 0000")), "Price A", balance,
                      i % 2 ? QString("pays monthly") : QString()});
        }
        // The account reported, among the entries of other customers.
        double balance = 0;
        for (int i = 0; i < kEntries + kOtherEntries; ++i) {
            const bool ours = i % 11 == 0 && i / 11 < kEntries;
            const bool layby = i % 4 == 0;
            const double invoice = layby ? 0 : -double(i % 300) - 0.95;
            const double received = layby || i % 3 == 0 ? double(i % 50) + 0.5 : 0;
            balance += invoice + received;
            if (ours && layby) ++laybys;
            QString other = QString::number(10000 + i % kCustomers);
            if (other == kHistoryCustomer) other = QStringLiteral("10778");
            db->exec(
                "INSERT INTO InvoiceRecord (CustomerNo, CustomerSurname, Company, Date, "
                "Invoice, Received, Balance, Details, Layby) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                "?)",
                {ours ? kHistoryCustomer : other, "Smith", "Acme",
                 QDateTime(QDate(2026, 1, 1).addDays(i / 40), QTime(9, 0).addSecs(i % 40 * 600))
                     .toString(Qt::ISODate),
                 invoice, received, balance,
                 i % 5 == 0 ? QString::number(i % 70 + 0.25)
                            : QString("Serial No %1. garden hose").arg(1000 + i),
                 layby ? 1 : 0});
        }
        tx.commit();
        if (laybys == 0) qFatal("no layby entries");
        records =
            std::make_unique<registers::RegisterRecords>(db, registers::customerRegisterConfig());
    }
};

Shop& shop() {
    static Shop s;
    return s;
}

registers::ReportStyle style() {
    registers::ReportStyle st;
    st.companyName = QStringLiteral("Greenfield Hardware");
    st.timestamp = QStringLiteral("14:05, 16 Dec 26");
    return st;
}

const registers::HistoryCustomer kCustomer{kHistoryCustomer, QStringLiteral("Mr"),
                                           QStringLiteral("Smith"), QStringLiteral("Acme")};

// What the register does after its report: the whole register in the
// report's order again, read afresh, on its first row.
void settle(registers::RegisterRecords& records, const QString& sortEntry, bool onlyOwing) {
    if (onlyOwing)
        records.reportOrder(sortEntry);
    else
        records.requery();
}

// The register report as the register's Print runs it, on `surface`, sorted
// by `sortEntry` (an entry of "Sort by").
registers::ReportOutcome registerReport(platform::TwipsSurface& surface, const QString& sortEntry,
                                        bool onlyOwing) {
    registers::RegisterRecords& records = *shop().records;
    std::unique_ptr<registers::RecordsetRows> rows;
    const registers::ReportOutcome r = registers::drawRegisterReport(
        surface, style(), registers::customerRegisterConfig(), onlyOwing,
        [&]() -> registers::ReportRows& {
            records.reportOrder(sortEntry, onlyOwing);
            rows = std::make_unique<registers::RecordsetRows>(records.rows());
            return *rows;
        },
        {});
    rows.reset();
    settle(records, sortEntry, onlyOwing);
    return r;
}

registers::ReportOutcome historyReport(platform::TwipsSurface& surface, bool layby) {
    std::unique_ptr<platform::Recordset> entries;
    std::unique_ptr<registers::RecordsetRows> rows;
    return registers::drawHistoryReport(
        surface, style(), kCustomer, layby,
        [&]() -> registers::ReportRows& {
            entries = registers::historyEntries(shop().db, kHistoryCustomer, layby);
            rows = std::make_unique<registers::RecordsetRows>(*entries);
            return *rows;
        },
        {});
}

// A bare connection to the customer file, with the program's collation.
class Bare {
public:
    explicit Bare(const char* sql) {
        const QByteArray file = QDir(shop().dir.path()).filePath("Customer.mdb").toUtf8();
        sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        platform::registerSqlFunctions(db_);
        if (sqlite3_prepare_v2(db_, sql, -1, &st_, nullptr) != SQLITE_OK)
            qFatal("%s", sqlite3_errmsg(db_));
    }
    ~Bare() {
        sqlite3_finalize(st_);
        sqlite3_close(db_);
    }
    Bare(const Bare&) = delete;
    Bare& operator=(const Bare&) = delete;
    sqlite3_stmt* st() { return st_; }
    QString text(int i) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, i)),
                                 sqlite3_column_bytes(st_, i));
    }
    double number(int i) const { return sqlite3_column_double(st_, i); }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

// The register's floor: the rows in the report's order and the texts of
// their items, then the total.
class RegisterFloor {
public:
    RegisterFloor(bool onlyOwing, const char* sortField)
        : bare_(
              QStringLiteral("SELECT CustNo, MrMrs, Surname, Company, Address1, Address2, "
                             "City, State, Phone, Fax, PriceGroup, Balance, Notes FROM Table1 "
                             "%1 ORDER BY %2 COLLATE CASEFOLD, Surname COLLATE CASEFOLD, rowid")
                  .arg(onlyOwing ? "WHERE round(Balance * 100) <> 0" : "", QLatin1String(sortField))
                  .toUtf8()
                  .constData()) {}
    std::vector<QString> run() {
        std::vector<QString> out;
        sqlite3_stmt* st = bare_.st();
        const QChar sp(u' ');
        qint64 total = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const double balance = bare_.number(11);
            total += registers::toCents(balance);
            out.push_back(bare_.text(0));
            out.push_back(bare_.text(1) + sp + bare_.text(2));
            out.push_back(bare_.text(3));
            out.push_back(bare_.text(4) + sp + bare_.text(5) + sp + bare_.text(6) + sp +
                          bare_.text(7));
            out.push_back(bare_.text(8));
            out.push_back(bare_.text(9));
            out.push_back(bare_.text(10));
            out.push_back(data::formatMoney(balance));
            out.push_back(bare_.text(12));
        }
        sqlite3_reset(st);
        out.push_back(data::formatMoney(registers::fromCents(total)));
        return out;
    }

private:
    Bare bare_;
};

// The history's floor: the account's entries in table order, their texts
// and the totals.
class HistoryFloor {
public:
    explicit HistoryFloor(bool layby)
        : layby_(layby),
          bare_(layby ? "SELECT Date, Invoice, Received, Balance, Details FROM InvoiceRecord "
                        "WHERE CustomerNo = ?1 AND CustomerNo = ?1 COLLATE BINARY AND Layby <> 0 "
                        "ORDER BY ID"
                      : "SELECT Date, Invoice, Received, Balance, Details FROM InvoiceRecord "
                        "WHERE CustomerNo = ?1 AND CustomerNo = ?1 COLLATE BINARY ORDER BY ID") {
        no_ = kHistoryCustomer.toUtf8();
    }
    std::vector<QString> run() {
        std::vector<QString> out;
        sqlite3_stmt* st = bare_.st();
        sqlite3_bind_text(st, 1, no_.constData(), static_cast<int>(no_.size()), SQLITE_STATIC);
        const QLocale locale = QLocale::system();
        qint64 charged = 0, received = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString date = bare_.text(0);
            const QDateTime when = QDateTime::fromString(date, Qt::ISODate);
            out.push_back(when.isValid() ? locale.toString(when, QLocale::ShortFormat) : date);
            if (!layby_) {
                out.push_back(data::formatMoney(bare_.number(1)));
                charged += registers::toCents(bare_.number(1));
            }
            out.push_back(data::formatMoney(bare_.number(2)));
            received += registers::toCents(bare_.number(2));
            if (!layby_) out.push_back(data::formatMoney(bare_.number(3)));
            const QString details = bare_.text(4);
            out.push_back(data::isStrictNumber(details)
                              ? data::formatMoney(data::parseNumber(details))
                              : details);
        }
        sqlite3_reset(st);
        if (!layby_) out.push_back(data::formatMoney(registers::fromCents(charged)));
        out.push_back(data::formatMoney(registers::fromCents(received)));
        if (!layby_) out.push_back(data::formatMoney(registers::fromCents(charged + received)));
        return out;
    }

private:
    bool layby_;
    Bare bare_;
    QByteArray no_;
};

// The texts a report drew between its headings and its totals label, and
// the totals' figures: what the floor makes.
std::vector<QString> rowTexts(const platform::RecordingSurface& s, int headings,
                              const QString& totalLabel) {
    std::vector<QString> out;
    for (size_t i = 2 + static_cast<size_t>(headings); i < s.texts.size(); ++i) {
        const QString& t = s.texts[i].text;
        if (t == totalLabel) continue;
        if (t.startsWith(QStringLiteral("Printed at "))) break;
        out.push_back(t);
    }
    return out;
}

void dump(const char* name, const platform::RecordingSurface& s) {
    const QString path = qEnvironmentVariable("BREVANT_BENCH_DUMP");
    if (path.isEmpty()) return;
    QFile f(path);
    if (!f.open(QIODevice::Append | QIODevice::Text)) qFatal("cannot write %s", qPrintable(path));
    QTextStream out(&f);
    out << "== " << name << " " << s.texts.size() << "\n";
    for (const platform::DrawnText& t : s.texts)
        out << t.x << ' ' << t.y << ' ' << t.font.name << ' ' << t.font.size << ' ' << t.font.bold
            << t.font.italic << t.font.underline << t.font.strikethrough << ' ' << t.color << ' '
            << t.text << '\n';
}

// Checks the floor against the report once, then times both turn about.
template <class Ours, class Floor>
void beside(benchmark::State& state, const char* name, int headings, const QString& totalLabel,
            int rows, Ours&& ours, Floor&& floor) {
    {
        platform::RecordingSurface s;
        const registers::ReportOutcome r = ours(s);
        dump(name, s);
        const std::vector<QString> drawn = rowTexts(s, headings, totalLabel);
        // An empty item draws nothing.
        std::vector<QString> floorTexts = floor();
        std::erase_if(floorTexts, [](const QString& t) { return t.isEmpty(); });
        if (r.end != registers::ReportEnd::Complete || r.rows != rows) {
            state.SkipWithError("the report did not list every row");
            return;
        }
        if (drawn != floorTexts) {
            state.SkipWithError("the floor's texts differ from the report's");
            return;
        }
        state.counters["rows"] = r.rows;
    }
    bench::interleaved(
        state,
        [&] {
            platform::RecordingSurface s;
            benchmark::DoNotOptimize(ours(s).rows);
        },
        [&] { benchmark::DoNotOptimize(floor().size()); });
}

// sort:0 by customer number, sort:1 by surname (the names that differ only
// in the case of a letter beyond A to Z lie together, in table order).
const char* sortField(const benchmark::State& state) {
    return state.range(0) ? "Surname" : "CustNo";
}

void BM_DebtorsBesideFloor(benchmark::State& state) {
    const QString sortBy = QLatin1String(sortField(state));
    RegisterFloor floor(true, sortField(state));
    beside(
        state, state.range(0) ? "debtors by surname" : "debtors", 9, QStringLiteral("TOTAL DEBT $"),
        shop().owing, [&](platform::TwipsSurface& s) { return registerReport(s, sortBy, true); },
        [&] { return floor.run(); });
}
BENCHMARK(BM_DebtorsBesideFloor)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("sort")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21);

void BM_WholeRegisterBesideFloor(benchmark::State& state) {
    const QString sortBy = QLatin1String(sortField(state));
    RegisterFloor floor(false, sortField(state));
    beside(
        state, state.range(0) ? "register by surname" : "register", 9,
        QStringLiteral("TOTAL DEBT $"), kCustomers,
        [&](platform::TwipsSurface& s) { return registerReport(s, sortBy, false); },
        [&] { return floor.run(); });
}
BENCHMARK(BM_WholeRegisterBesideFloor)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("sort")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21);

void BM_HistoryBesideFloor(benchmark::State& state) {
    HistoryFloor floor(false);
    beside(
        state, "history", 5, QStringLiteral("TOTAL $"), kEntries,
        [](platform::TwipsSurface& s) { return historyReport(s, false); },
        [&] { return floor.run(); });
}
BENCHMARK(BM_HistoryBesideFloor)->Unit(benchmark::kMillisecond)->Iterations(101);

void BM_LaybyBesideFloor(benchmark::State& state) {
    HistoryFloor floor(true);
    beside(
        state, "layby", 3, QStringLiteral("TOTAL $"), shop().laybys,
        [](platform::TwipsSurface& s) { return historyReport(s, true); },
        [&] { return floor.run(); });
}
BENCHMARK(BM_LaybyBesideFloor)->Unit(benchmark::kMillisecond)->Iterations(101);

} // namespace
