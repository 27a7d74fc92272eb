// Customer register figures on a 20,000-customer Customer.mdb: a find by
// surname, one type-ahead keystroke (the entry it selects and the find that
// follows), and filling the value list for a field, in the logic and in the
// register window itself.
#include "data/fresh_folder.h"
#include "platform/db.h"
#include "registers/customer_register_ui.h"
#include "registers/register_records.h"
#include "ui/forms_ui.h"
#include "ui/value_list_view_ui.h"

#include "interleave.h"

#include "bench_app.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>

#include <sqlite3.h>

using namespace bv;

namespace {

constexpr int kCustomers = 20000;

QString surnameOf(int i) {
    // 2,000 surnames, ten customers each, in mixed letter case.
    static const char* stems[] = {"Smith",  "brown", "JONES",  "Müller", "o'Neil",
                                  "Taylor", "Émond", "wilson", "Nguyen", "Clarke"};
    QString s = QString::fromUtf8(stems[i % 10]) + QString::number((i / 10) % 200);
    return i % 3 == 0 ? s.toUpper() : s;
}

struct Register {
    QTemporaryDir dir;
    std::shared_ptr<platform::Database> db;
    std::unique_ptr<registers::RegisterRecords> records;
    data::ValueList surnames;
    Register() {
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        QDir::setCurrent(dir.path());
        db = platform::Database::open(QDir(dir.path()).filePath("Customer.mdb"));
        platform::Transaction tx(*db);
        for (int i = 0; i < kCustomers; ++i)
            db->exec("INSERT INTO Table1 (CustNo, MrMrs, Surname, Company, Address1, City, "
                     "State, Phone, NormalDC, PriceGroup, Balance) VALUES (?, ?, ?, ?, ?, ?, ?, "
                     "?, ?, ?, ?)",
                     {QString::number(1000 + i), "Mr", surnameOf(i),
                      QString("Company %1").arg(i % 5000), QString("%1 Long Street").arg(i),
                      "Springfield", "NSW 2000", QString("02 9555 %1").arg(i, 4, 10, QChar('0')),
                      double(i % 20), "Price A", double((i % 400) - 200) / 4});
        tx.commit();
        records =
            std::make_unique<registers::RegisterRecords>(db, registers::customerRegisterConfig());
        surnames = records->fillValueList("Surname");
    }
};

Register& reg() {
    static Register r;
    return r;
}

void BM_FindBySurname(benchmark::State& state) {
    auto& r = reg();
    int i = 0;
    for (auto _ : state) {
        const bool ok = r.records->find("Surname", surnameOf((i++ * 7919) % kCustomers).toLower());
        benchmark::DoNotOptimize(ok);
    }
    state.counters["rows"] = r.records->rows().recordCount();
}
BENCHMARK(BM_FindBySurname)->Unit(benchmark::kMillisecond);

// The find beside its floor, turn about: the same rows looked up through
// the surname's index on a bare connection, every column of each read. A
// name typed in ASCII (ascii:1) or with a letter beyond it (ascii:0, where
// the engine's own index cannot fold the case and finds fewer rows).
void BM_FindBySurnameBesideIndex(benchmark::State& state) {
    auto& r = reg();
    const bool ascii = state.range(0) != 0;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QDir(r.dir.path()).filePath("Customer.mdb").toUtf8().constData(), &db,
                    SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid, * FROM Table1 WHERE Surname = ?", -1, &st, nullptr);
    int i = 0;
    QByteArray name;
    bench::interleaved(
        state,
        [&] {
            if (!r.records->find("Surname", QString::fromUtf8(name)) ||
                r.records->rows().recordCount() != 10)
                state.SkipWithError("not ten customers found");
            // The register reads its rows when they are reached: every
            // column of each, as the floor reads them.
            platform::Recordset& found = r.records->rows();
            for (int row = 0; row < found.recordCount(); ++row) {
                found.moveTo(row);
                benchmark::DoNotOptimize(found.hasCurrent());
            }
        },
        [&] {
            sqlite3_bind_text(st, 1, name.constData(), static_cast<int>(name.size()),
                              SQLITE_TRANSIENT);
            int rows = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                ++rows;
            }
            sqlite3_reset(st);
            if (ascii && rows != 10) state.SkipWithError("not ten rows selected");
        },
        [&] {
            // The next name for both, made outside the timing of either.
            do
                name = surnameOf((i++ * 7919) % kCustomers).toLower().toUtf8();
            while (ascii != std::all_of(name.begin(), name.end(), [](char c) {
                       return static_cast<unsigned char>(c) < 0x80;
                   }));
        });
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_FindBySurnameBesideIndex)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("ascii")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1000);

void BM_TypeAheadKeystroke(benchmark::State& state) {
    auto& r = reg();
    int i = 0;
    for (auto _ : state) {
        const QString name = surnameOf((i * 7919) % kCustomers).toLower();
        const QString typed = name.left(1 + i % name.size());
        ++i;
        const int at = registers::typeAheadIndex(r.surnames, typed);
        // Selecting the entry runs its find.
        if (at >= 0) r.records->find("Surname", r.surnames.at(at));
        benchmark::DoNotOptimize(at);
    }
}
BENCHMARK(BM_TypeAheadKeystroke)->Unit(benchmark::kMillisecond);

void BM_FillValueList(benchmark::State& state) {
    auto& r = reg();
    for (auto _ : state) {
        auto values = r.records->fillValueList("Surname");
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_FillValueList)->Unit(benchmark::kMillisecond);

// The window: the register loaded on the same file, the field picked in
// the field list (selection, walk, sort and the list box filled), and one
// keystroke in the type-ahead box.
using bench::app;

registers::Form11& window() {
    app();
    reg();
    return ui::Forms::get<registers::Form11>();
}

void BM_WindowFillValueList(benchmark::State& state) {
    auto& f = window();
    const int surname = f.config().listFields.indexOf("Surname");
    const int city = f.config().listFields.indexOf("City");
    int i = 0;
    for (auto _ : state) {
        f.List1->setCurrentRow(i++ % 2 ? city : surname);
        benchmark::DoNotOptimize(f.List2->count());
    }
}
BENCHMARK(BM_WindowFillValueList)->Unit(benchmark::kMillisecond);

// The value list beside its floor, turn about, for the surname (indexed) and
// the city (not): in the logic (window:0) and picked in the window's field
// list (window:1).
void BM_ValueListBesideSelect(benchmark::State& state) {
    const char* field = state.range(0) ? "City" : "Surname";
    const bool inWindow = state.range(1) != 0;
    auto& r = reg();
    registers::Form11* f = inWindow ? &window() : nullptr;
    bench::BareValues bare(QDir(r.dir.path()).filePath("Customer.mdb"), field);
    if (f) f->List1->setCurrentRow(registers::customerRegisterConfig().listFields.indexOf(field));
    bench::interleaved(
        state,
        [&] {
            int n = 0;
            if (f) {
                f->Command13_Click();
                n = f->List2->count();
            } else {
                n = static_cast<int>(r.records->fillValueList(field).size());
            }
            if (n != kCustomers) state.SkipWithError("not every value listed");
        },
        [&] {
            if (bare.run() != kCustomers) state.SkipWithError("not every value selected");
        });
}
BENCHMARK(BM_ValueListBesideSelect)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"city", "window"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

void BM_WindowTypeAheadKeystroke(benchmark::State& state) {
    auto& f = window();
    f.List1->setCurrentRow(f.config().listFields.indexOf("Surname"));
    int i = 0;
    for (auto _ : state) {
        const QString name = surnameOf((i++ * 7919) % kCustomers).toLower();
        f.Text14->setText(name.left(4));
        benchmark::DoNotOptimize(f.List2->currentRow());
    }
}
BENCHMARK(BM_WindowTypeAheadKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
