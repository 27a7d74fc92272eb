// The way into the back office and the listing page: each must answer within
// 50 ms.
// - F4 on the log-in window until the maintenance hub is up (the log-in, the
//   sales screen's Maintenance tool, the hub's load with its two files over a
//   50,000-item stock file, and its activation).
// - One paint of the listing page holding 2,000 drawn lines.
#include "bench_stock.h"

#include "core/state.h"
#include "data/data_files.h"
#include "data/fresh_folder.h"
#include "platform/db.h"
#include "platform/listing_pager.h"
#include "settings/settings_store.h"
#include "startup/listing_page_ui.h"
#include "startup/log_in_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "ui/forms_ui.h"
#include "ui/screen_surface_ui.h"

#include "bench_app.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>

using namespace bv;
using ui::Forms;

namespace {

struct Till {
    QTemporaryDir dir{bench::benchRoot() + QStringLiteral("/back_office_bench-XXXXXX")};
    Till() {
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        QDir::setCurrent(dir.path());
        auto stock = data::openLocalFile(QStringLiteral("Stock.mdb"));
        bench::fillStock(*stock);
        stock->exec(QStringLiteral("UPDATE Table1 SET PriceGroup = 'Price B' WHERE ID = 1"));
        // No question on the way: stock control on, the balances done.
        settings::settings().setFlag(QStringLiteral("StockCon1"), true);
        core::state().session.TillBalanceShown = true;
        core::state().session.StockControlWarned = true;
    }
};

QApplication& app() {
    QApplication& a = bench::app();
    a.setAttribute(Qt::AA_Use96Dpi, true);
    return a;
}

Till& till() {
    app();
    static Till t;
    return t;
}

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_HubFromLogIn(benchmark::State& state) {
    till();
    for (auto _ : state) {
        state.PauseTiming();
        core::state().session.LoginPending = true;
        auto& login = Forms::show<startup::Form7>();
        settle();
        state.ResumeTiming();

        QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
        QCoreApplication::sendEvent(login.Command1, &press);
        settle();

        state.PauseTiming();
        if (!Forms::exists<startup::Form14>() || !Forms::get<startup::Form14>().designVisible()) {
            state.SkipWithError("the hub did not come up");
            break;
        }
        // The Close of the hub unloads it: the next F4 loads it afresh.
        Forms::get<startup::Form14>().Command1_Click();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HubFromLogIn)->Unit(benchmark::kMillisecond)->UseRealTime();

// The hub's own part of it: its load, show and activation.
void BM_HubShown(benchmark::State& state) {
    till();
    for (auto _ : state) {
        Forms::show<startup::Form14>();
        settle();
        state.PauseTiming();
        Forms::unload<startup::Form14>();
        settle();
        state.ResumeTiming();
    }
    Forms::unloadAll();
    settle();
}
BENCHMARK(BM_HubShown)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListingPagePaint(benchmark::State& state) {
    till();
    auto& page = Forms::get<startup::Form61>();
    page.showPage();
    settle();
    platform::TwipsSurface& s = page.surface();
    platform::ListingPager pager = page.pager([] { return true; });
    pager.begin();
    // 2,000 drawn lines on the one page: a listing of 500 rows of four
    // columns, or the 2,000 rows of a long one, cost the painter alike.
    for (int i = 0; i < 2000; ++i) {
        s.CurrentX = 300 + (i % 4) * 2000;
        s.CurrentY = 100 + (i / 4) * 12;
        s.Print(QStringLiteral("Item %1   12.50").arg(i), false);
    }
    if (page.Surface->drawn().size() != 2000) state.SkipWithError("expected 2,000 lines");
    for (auto _ : state) {
        page.Surface->repaint();
    }
    Forms::unloadAll();
    settle();
}
BENCHMARK(BM_ListingPagePaint)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
