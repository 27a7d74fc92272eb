// The program's start for the start-up benchmark (start_bench): Brevant's
// own main() (the application object, the real dialogs, printer and beep,
// the start screen), with the operator's two presses made the moment they
// are offered: OK, then Local. When the sales screen's first activation has
// run (the grid filled, the till balance open), it writes the monotonic
// clock and its own CPU time, in nanoseconds, and ends:
//
//     offered <clock>           the start screen's OK is there to press
//     done <clock> <cpu>        the sales screen's first activation is done
#include "app/application_ui.h"
#include "app/start_ui.h"
#include "checkout/till_balance_ui.h"
#include "core/state.h"
#include "sales/sales_screen_ui.h"
#include "startup/start_screen_ui.h"
#include "ui/forms_ui.h"

#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>

using namespace bv;
using ui::Forms;

namespace {

long long nanoseconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// Runs `step` once `ready` holds, looking again at each turn of the event
// loop: the windows' activations are queued, so a state shows only after
// the loop has run them.
void when(std::function<bool()> ready, std::function<void()> step) {
    QTimer::singleShot(0, [ready = std::move(ready), step = std::move(step)]() mutable {
        if (ready())
            step();
        else
            when(std::move(ready), std::move(step));
    });
}

bool salesScreenSetUp() {
    const core::AppState& s = core::state();
    return Forms::exists<sales::Form1>() && Forms::get<sales::Form1>().Form1Load == 0 &&
           s.session.TillBalanceShown && !s.RefreshSalesScreen &&
           Forms::exists<checkout::Form18>() && Forms::get<checkout::Form18>().designVisible();
}

} // namespace

int main(int argc, char* argv[]) {
    app::BrevantApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brevant"));
    if (!app::startBrevant()) return 1;
    when(
        [] {
            return Forms::exists<startup::Form3>() &&
                   Forms::get<startup::Form3>().Command1->isVisible();
        },
        [] {
            std::printf("offered %lld\n", nanoseconds(CLOCK_MONOTONIC));
            auto& start = Forms::get<startup::Form3>();
            start.Command1->click();
            start.Command4->click();
            when(salesScreenSetUp, [] {
                std::printf("done %lld %lld\n", nanoseconds(CLOCK_MONOTONIC),
                            nanoseconds(CLOCK_PROCESS_CPUTIME_ID));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        });
    return QApplication::exec();
}
