// The log-in's password identification, as the log-in window asks the user
// store, beside its floor: one Argon2id hash of the typed text at the
// operators' cost (12 MiB, three passes) on a bare libsodium call. Timed turn
// about one run at a time. A till with one user row set, and one with all
// twenty set (each row its own password): the first row's password, the
// last row's, and a password no row has. The goal: every case within 1.5x
// of the one-row log-in, pinned to two cores (taskset -c 0,1) as well.
#include "interleave.h"

#include "data/fresh_folder.h"
#include "settings/user_store.h"

#include <benchmark/benchmark.h>
#include <sodium.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

using namespace bv;

namespace {

QString passwordOf(int row) {
    return QStringLiteral("Password%1").arg(row);
}

// A working folder whose Users record has rows 1..`rows` set, and the
// store that reads it, as the log-in window's user store does.
struct Users {
    QTemporaryDir dir;
    std::unique_ptr<settings::UserStore> store;
    explicit Users(int rows) {
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        QDir::setCurrent(dir.path());
        settings::UserStore writer;
        QStringList names;
        std::array<settings::PasswordChange, settings::kUserRows> pw;
        for (int k = 1; k <= settings::kUserRows; ++k) {
            names << (k <= rows ? QStringLiteral("User %1").arg(k) : QString());
            if (k <= rows)
                pw[static_cast<size_t>(k - 1)] = settings::PasswordChange::set(passwordOf(k));
        }
        writer.save(names, pw);
        store = std::make_unique<settings::UserStore>();
    }
};

Users& users(int rows) {
    // Each store keeps its own connection, so the two folders live side by
    // side whatever the working folder is now.
    static Users one(1);
    static Users twenty(settings::kUserRows);
    return rows == 1 ? one : twenty;
}

// The floor: what one check of a typed text against one row costs at the
// least, the hash itself.
bool oneHash(const QByteArray& typed) {
    static const auto salt = [] {
        std::array<unsigned char, crypto_pwhash_SALTBYTES> s{};
        randombytes_buf(s.data(), s.size());
        return s;
    }();
    unsigned char out[32];
    return crypto_pwhash(out, sizeof out, typed.constData(),
                         static_cast<unsigned long long>(typed.size()), salt.data(), 3,
                         size_t(12) << 20, crypto_pwhash_ALG_ARGON2ID13) == 0;
}

// range(0): rows set; range(1): the row whose password is typed, 0 for a
// password no row has.
void BM_LogInBesideOneHash(benchmark::State& state) {
    if (sodium_init() < 0) {
        state.SkipWithError("libsodium cannot be used");
        return;
    }
    const int rows = static_cast<int>(state.range(0));
    const int row = static_cast<int>(state.range(1));
    const QString typed = row ? passwordOf(row) : QStringLiteral("nobody");
    const QByteArray typedUtf8 = typed.toUtf8();
    settings::UserStore& store = *users(rows).store;
    bool ok = store.matchPassword(typed) == row;
    bench::interleaved(
        state, [&] { ok = store.matchPassword(typed) == row && ok; },
        [&] { ok = oneHash(typedUtf8) && ok; });
    if (!ok) state.SkipWithError("a log-in found another row");
}
BENCHMARK(BM_LogInBesideOneHash)
    ->ArgNames({"rows", "typed"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({settings::kUserRows, 1})
    ->Args({settings::kUserRows, settings::kUserRows})
    ->Args({settings::kUserRows, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(31);

} // namespace
