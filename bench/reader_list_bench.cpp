// The barcode reader and the inventory list on a large stock file: 50,000
// items with 13-digit codes, stock numbers and 500 suppliers. A scan from the
// reader's Enter to the price computer shown and set up, and on to the line
// posted; the list filled for
// each of its fields; one keystroke in the list's search box (the search, the
// highlight and the narrowing to the highlighted value's first item).
#include "core/flags.h"
#include "core/state.h"
#include "data/data_files.h"
#include "data/fresh_folder.h"
#include "data/value_list.h"
#include "platform/db.h"
#include "sales/barcode_reader.h"
#include "sales/barcode_reader_ui.h"
#include "sales/inventory_list_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/sales_schedule_ui.h"
#include "sales/sales_screen_ui.h"
#include "ui/forms_ui.h"
#include "ui/value_list_view_ui.h"

#include "bench_stock.h"
#include "interleave.h"

#include "bench_app.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

using namespace bv;
using namespace Qt::StringLiterals;

namespace {

using bench::itemCode;
using bench::kItems;

struct Till {
    QTemporaryDir dir{bench::benchRoot() + u"/reader_list_XXXXXX"_s};
    std::shared_ptr<platform::Database> stock;
    Till() {
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        QDir::setCurrent(dir.path());
        // Stock control on: an accepted line takes its quantity off under N1.
        data::openLocalFile(u"Constant.mdb"_s)->exec(u"UPDATE Table2 SET StockCon1 = 1"_s);
        stock = data::openLocalFile(u"Stock.mdb"_s);
        bench::fillStock(*stock);
    }
};

Till& till() {
    static Till t;
    return t;
}

using bench::app;

void BM_ScanLookUp(benchmark::State& state) {
    auto& db = *till().stock;
    int i = 0;
    for (auto _ : state) {
        auto row = sales::lookUpScan(db, itemCode(i++ % kItems));
        if (!row) {
            state.SkipWithError("code not found");
            break;
        }
        benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(BM_ScanLookUp)->Unit(benchmark::kMicrosecond);

// Enter in the reader's box: the look-up, the publish, the reader hidden,
// the price computer shown and its set-up run (the item slot claimed in the
// shared Global record, the line filled, the focus in the quantity).
void BM_ScanToPriceComputer(benchmark::State& state) {
    app();
    till();
    core::state().CurrentPriceGroup = u"Price A"_s;
    // Reader mode on, and the sales screen's own resize handling done with.
    ui::Forms::get<sales::Form1>();
    core::state().reader.BarcoderOff = false;
    QCoreApplication::processEvents();
    core::state().session.CurrentUser = u"Kim"_s;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // As after an accepted line: the reader's activation frees the item
        // slot, and it is a fresh reader (the price computer's set-up closed
        // the last one).
        core::flags().ItemLockRelease = true;
        auto& reader = ui::Forms::get<sales::Form19>();
        ui::Forms::show(reader);
        QCoreApplication::processEvents();
        reader.BarcodeEntry()->setText(itemCode(i++ % kItems));
        state.ResumeTiming();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(reader.BarcodeEntry(), &enter);
        QCoreApplication::processEvents();
        state.PauseTiming();
        auto& pc = ui::Forms::get<sales::Form55>();
        if (!pc.designVisible()) {
            state.SkipWithError("price computer not shown");
            break;
        }
        ui::Forms::hide(pc);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScanToPriceComputer)->Unit(benchmark::kMillisecond);

// A scan to its posted line, as the operator meets it in reader mode: the
// reader's Enter, the price computer set up, Enter on its quantity, and the
// line stored in Temporary with its quantity taken off the item's count
// under N1 (stock control on), drawn on the schedule, and the reader back
// in front for the next code. Every 20 lines the sale's windows go, as
// after a commit, so the schedule does not grow past a real sale's length.
void BM_ScanToPostedLine(benchmark::State& state) {
    app();
    till();
    core::state().CurrentPriceGroup = u"Price A"_s;
    ui::Forms::get<sales::Form1>();
    core::state().reader.BarcoderOff = false;
    core::state().reader.ReaderResume = true;
    QCoreApplication::processEvents();
    core::state().session.CurrentUser = u"Kim"_s;
    auto temporary = platform::Database::openPrivate(u"SalesTmp.mdb"_s);
    const auto stored = [&] {
        return temporary->scalar(u"SELECT COUNT(*) FROM Temporary"_s).toLongLong();
    };
    const auto settle = [] {
        for (int k = 0; k < 4; ++k)
            QCoreApplication::processEvents();
    };
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (i % 20 == 0) {
            ui::Forms::unload<sales::Form55>();
            ui::Forms::unload<sales::Form56>();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            temporary->exec(u"DELETE FROM Temporary"_s);
            core::state().sale.RefNumberAllocated = false;
        }
        const qint64 before = stored();
        auto& reader = ui::Forms::get<sales::Form19>();
        if (!reader.designVisible()) {
            core::flags().ItemLockRelease = true;
            ui::Forms::show(reader);
            settle();
        }
        reader.BarcodeEntry()->setText(itemCode(i++ % kItems));
        state.ResumeTiming();
        QKeyEvent scanEnter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(reader.BarcodeEntry(), &scanEnter);
        settle();
        auto& pc = ui::Forms::get<sales::Form55>();
        QKeyEvent quantityEnter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(pc.LineQuantity(), &quantityEnter);
        settle();
        state.PauseTiming();
        if (stored() != before + 1 || pc.designVisible() ||
            !ui::Forms::get<sales::Form19>().designVisible()) {
            state.SkipWithError("the line was not posted with the reader back in front");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScanToPostedLine)->Unit(benchmark::kMillisecond)->MinTime(2.0);

sales::Form4& list() {
    app();
    till();
    return ui::Forms::get<sales::Form4>();
}

// A click in the "Field:" list: every value of the field read, sorted and put
// into the value list.
void BM_ListFill(benchmark::State& state) {
    auto& f = list();
    const int field = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            const QSignalBlocker block(f.List1);
            f.List1->setCurrentRow(field);
        }
        state.ResumeTiming();
        f.List1_Click();
        if (f.List2->count() < kItems) {
            state.SkipWithError("not every value listed");
            break;
        }
    }
}
BENCHMARK(BM_ListFill)->DenseRange(0, 3)->ArgName("field")->Unit(benchmark::kMillisecond);

// The fill of the value list beside its floor, turn about: in the logic (the
// values read in order) and in the window (a click in the "Field:" list).
void BM_ListFillBesideSelect(benchmark::State& state) {
    auto& f = list();
    const int row = static_cast<int>(state.range(0));
    const auto field = sales::kStockFields[static_cast<size_t>(row)];
    bench::BareValues bare(QDir(till().dir.path()).filePath(u"Stock.mdb"_s),
                           sales::stockFieldName(field));
    const bool window = state.range(1) != 0;
    {
        const QSignalBlocker block(f.List1);
        f.List1->setCurrentRow(row);
    }
    // Kept until the next fill replaces it, as the window keeps its list.
    data::ValueList kept;
    bench::interleaved(
        state,
        [&] {
            if (!window) kept = data::ValueList::read(*till().stock, field);
            const int n = window ? (f.List1_Click(), f.List2->count()) : kept.size();
            if (n < kItems) state.SkipWithError("not every value listed");
        },
        [&] {
            if (bare.run() < kItems) state.SkipWithError("not every value selected");
        });
}
BENCHMARK(BM_ListFillBesideSelect)
    ->ArgsProduct({{0, 3}, {0, 1}})
    ->ArgNames({"field", "window"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

// One character typed into the search box when the text before it matched
// another value: the search, the new highlight and its narrowing.
void BM_ListKeystroke(benchmark::State& state) {
    auto& f = list();
    const int field = static_cast<int>(state.range(0));
    {
        const QSignalBlocker block(f.List1);
        f.List1->setCurrentRow(field);
    }
    f.List1_Click();
    const QString base = field == 0 ? u"Item 0"_s : u"Supplier "_s;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString digits = QString::number(i++ % 400 + 100);
        f.Text14->setText(base + digits.left(digits.size() - 1));
        const QString last = digits.right(1);
        state.ResumeTiming();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + last.toInt(), Qt::NoModifier, last);
        QCoreApplication::sendEvent(f.Text14, &key);
        if (!f.currentRow()) {
            state.SkipWithError("no item current");
            break;
        }
    }
}
BENCHMARK(BM_ListKeystroke)->Arg(0)->Arg(3)->ArgName("field")->Unit(benchmark::kMicrosecond);

// The same for a value whose only item is the last in the table.
void BM_ListKeystrokeLastItem(benchmark::State& state) {
    auto& f = list();
    {
        const QSignalBlocker block(f.List1);
        f.List1->setCurrentRow(3);
    }
    f.List1_Click();
    for (auto _ : state) {
        state.PauseTiming();
        f.Text14->clear();
        state.ResumeTiming();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, u"Z"_s);
        QCoreApplication::sendEvent(f.Text14, &key);
        if (!f.currentRow() || f.currentRow()->Item != u"Last item"_s) {
            state.SkipWithError("not the last item");
            break;
        }
    }
}
BENCHMARK(BM_ListKeystrokeLastItem)->Unit(benchmark::kMicrosecond);

} // namespace
