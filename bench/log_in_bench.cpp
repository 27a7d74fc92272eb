// The log-in's password identification with all twenty user rows set: the
// till must answer within 0.3 s. Measured as the log-in does it (the rows
// checked side by side), and one by one for comparison.
#include "data/fresh_folder.h"
#include "platform/password_hash.h"
#include "settings/user_store.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

using namespace bv;

namespace {

struct Users {
    QTemporaryDir dir;
    std::unique_ptr<settings::UserStore> store;
    QStringList hashes;
    Users() {
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        QDir::setCurrent(dir.path());
        settings::UserStore writer;
        QStringList names;
        std::array<settings::PasswordChange, settings::kUserRows> pw;
        for (int k = 1; k <= settings::kUserRows; ++k) {
            names << QStringLiteral("User %1").arg(k);
            pw[static_cast<size_t>(k - 1)] =
                settings::PasswordChange::set(QStringLiteral("Password%1").arg(k));
        }
        writer.save(names, pw);
        store = std::make_unique<settings::UserStore>();
        for (int k = 1; k <= settings::kUserRows; ++k)
            hashes << *platform::hashPassword(QStringLiteral("Password%1").arg(k),
                                              platform::HashCost::Operator);
    }
};

Users& users() {
    static Users u;
    return u;
}

// The worst cases: the last row's password, and one that no row has.
void BM_LogInByPassword(benchmark::State& state) {
    const QString typed = state.range(0) ? QStringLiteral("Password20") : QStringLiteral("nobody");
    users(); // the folder and its twenty hashes, made outside the timing
    for (auto _ : state) {
        const int row = users().store->matchPassword(typed);
        benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(BM_LogInByPassword)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TwentyRowsOneByOne(benchmark::State& state) {
    users();
    for (auto _ : state) {
        int row = 0;
        for (int k = 0; k < users().hashes.size() && !row; ++k)
            if (platform::verifyPassword(QStringLiteral("nobody"), users().hashes[k])) row = k + 1;
        benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(BM_TwentyRowsOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
