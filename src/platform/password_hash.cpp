#include "platform/password_hash.h"

#include <QByteArray>

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace bv::platform {

namespace {

bool sodiumReady() {
    // sodium_init is safe to call again, but once is enough; -1 means the
    // library cannot be used at all.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The clear text's UTF-8 bytes, wiped when the holder goes.
class WipedUtf8 {
public:
    explicit WipedUtf8(const QString& clear) : bytes_(clear.toUtf8()) {}
    ~WipedUtf8() {
        if (!bytes_.isEmpty()) sodium_memzero(bytes_.data(), static_cast<size_t>(bytes_.size()));
    }
    WipedUtf8(const WipedUtf8&) = delete;
    WipedUtf8& operator=(const WipedUtf8&) = delete;
    const char* data() const { return bytes_.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(bytes_.size()); }

private:
    QByteArray bytes_;
};

} // namespace

std::optional<QString> hashPassword(const QString& clear, HashCost cost) {
    if (clear.isEmpty()) return QString();
    if (!sodiumReady()) return std::nullopt;
    // The operators' cost is one of OWASP's equivalent Argon2id settings
    // (12 MiB, three passes), the one that asks least memory: twenty rows
    // checked side by side, even on a busy machine, stay well inside the
    // moment a log-in may take.
    const bool admin = cost == HashCost::Administrator;
    const unsigned long long ops = admin ? crypto_pwhash_OPSLIMIT_INTERACTIVE : 3;
    const size_t mem = admin ? crypto_pwhash_MEMLIMIT_INTERACTIVE : size_t(12) << 20;
    WipedUtf8 utf8(clear);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.data(), utf8.size(), ops, mem) != 0) return std::nullopt;
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& clear, const QString& stored) {
    if (stored.isEmpty()) return clear.isEmpty();
    if (!sodiumReady()) return false;
    const QByteArray hash = stored.toLatin1();
    if (hash.size() >= crypto_pwhash_STRBYTES) return false;
    WipedUtf8 utf8(clear);
    return crypto_pwhash_str_verify(hash.constData(), utf8.data(), utf8.size()) == 0;
}

int firstMatchingPassword(const QString& clear, const QStringList& stored) {
    if (clear.isEmpty()) return -1;
    std::vector<int> candidates;
    for (int i = 0; i < stored.size(); ++i)
        if (!stored[i].isEmpty()) candidates.push_back(i);
    if (candidates.empty()) return -1;

    // Each hash is checked on its own; every worker takes the next unchecked
    // one. A match stops the checking of rows after it, never of rows before.
    std::vector<char> matched(candidates.size(), 0);
    std::atomic<size_t> next{0};
    std::atomic<size_t> firstHit{candidates.size()};
    auto work = [&] {
        for (size_t k = next++; k < candidates.size(); k = next++) {
            if (k > firstHit.load()) continue;
            bool ok = false;
            try {
                ok = verifyPassword(clear, stored[candidates[k]]);
            } catch (...) {
                // Out of memory in a copy: this row counts as no match, and
                // nothing leaves the thread.
            }
            if (ok) {
                matched[k] = 1;
                size_t seen = firstHit.load();
                while (k < seen && !firstHit.compare_exchange_weak(seen, k)) {
                }
            }
        }
    };
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const size_t workers = std::min<size_t>(hw, candidates.size());
    std::vector<std::thread> threads;
    threads.reserve(workers - 1);
    try {
        for (size_t t = 1; t < workers; ++t)
            threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started and this one do it all.
    }
    work();
    for (std::thread& t : threads)
        t.join();
    for (size_t k = 0; k < candidates.size(); ++k)
        if (matched[k]) return candidates[k];
    return -1;
}

} // namespace bv::platform
