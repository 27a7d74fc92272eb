// The barcode reader and the inventory list on a large stock file: 50,000
// items with 13-digit codes, stock numbers and 500 suppliers. A scan from the
// reader's Enter to the price computer shown and set up; the list filled for
// each of its fields; one keystroke in the list's search box (the search, the
// highlight and the narrowing to the highlighted value's first item).
#include "core/flags.h"
#include "core/state.h"
#include "data/data_files.h"
#include "data/fresh_folder.h"
#include "platform/db.h"
#include "sales/barcode_reader.h"
#include "sales/barcode_reader_ui.h"
#include "sales/inventory_list_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/sales_screen_ui.h"
#include "ui/forms_ui.h"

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

constexpr int kItems = 50000;

QString code(int i) {
    return u"93%1"_s.arg((i * 7919) % kItems + 1000000000, 11, 10, QChar('0'));
}

struct Till {
    QTemporaryDir dir;
    std::shared_ptr<platform::Database> stock;
    Till() {
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        QDir::setCurrent(dir.path());
        stock = data::openLocalFile(u"Stock.mdb"_s);
        platform::Transaction tx(*stock);
        for (int i = 0; i < kItems; ++i)
            stock->exec(u"INSERT INTO Table1 (Item, \"Group\", BarcodeNo, StockNo, Supplier, Unit, "
                        "Cost, StockCount, PriceExclTax, PriceInclTax, SPITA) VALUES (?, ?, ?, ?, "
                        "?, ?, ?, ?, ?, ?, ?)"_s,
                        {u"Item %1"_s.arg((i * 7919) % kItems, 5, 10, QChar('0')),
                         u"Group %1"_s.arg(i % 20), code(i), u"S-%1"_s.arg(i, 6, 10, QChar('0')),
                         u"Supplier %1"_s.arg(i % 500, 3, 10, QChar('0')), u"each"_s,
                         (i % 97) * 0.5, 100, 1.0 + (i % 13), 1.15 + (i % 13), 1.15 + (i % 13)});
        // A supplier of one item, the last one added: its narrowing cannot
        // stop early in the table's order.
        stock->exec(u"INSERT INTO Table1 (Item, Supplier) VALUES ('Last item', 'Zulu')"_s);
        tx.commit();
        stock->exec(u"PRAGMA cache_size=-65536"_s);
    }
};

Till& till() {
    static Till t;
    return t;
}

QApplication& app() {
    static int argc = 1;
    static char name[] = "reader_list_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication a(argc, argv);
    return a;
}

void BM_ScanLookUp(benchmark::State& state) {
    auto& db = *till().stock;
    int i = 0;
    for (auto _ : state) {
        auto row = sales::lookUpScan(db, code(i++ % kItems));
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
        reader.BarcodeEntry()->setText(code(i++ % kItems));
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
