#include "platform/password_hash.h"

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <system_error>
#include <thread>
#include <vector>

namespace bv::platform {

namespace {

// The operators' cost is one of OWASP's equivalent Argon2id settings (12 MiB,
// three passes), the one that asks least memory.
constexpr unsigned long long kOperatorOps = 3;
constexpr size_t kOperatorMemory = size_t(12) << 20;
// The length of the hash in an operators' text, as the library makes it.
constexpr size_t kOperatorHashBytes = 32;

std::atomic<std::uint64_t> g_workedOut{0};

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

QByteArray base64(const QByteArray& bytes) {
    QByteArray out(
        static_cast<qsizetype>(sodium_base64_ENCODED_LEN(
            static_cast<size_t>(bytes.size()), sodium_base64_VARIANT_ORIGINAL_NO_PADDING)),
        '\0');
    sodium_bin2base64(out.data(), static_cast<size_t>(out.size()),
                      reinterpret_cast<const unsigned char*>(bytes.constData()),
                      static_cast<size_t>(bytes.size()), sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    out.truncate(static_cast<qsizetype>(qstrlen(out.constData())));
    return out;
}

std::optional<QByteArray> fromBase64(const QByteArray& text) {
    QByteArray out(text.size(), '\0');
    size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()),
                          static_cast<size_t>(out.size()), text.constData(),
                          static_cast<size_t>(text.size()), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
        end != text.constData() + text.size())
        return std::nullopt;
    out.truncate(static_cast<qsizetype>(length));
    return out;
}

// An Argon2id text taken apart: its cost, salt and hash. The text before
// the hash names everything that goes into working it out, so hashes with
// the same `settled` text (and length) come from one working-out.
struct Parsed {
    unsigned long long ops = 0;
    unsigned long long memoryKib = 0;
    QByteArray salt;
    QByteArray hash;
    QByteArray settled; // "$argon2id$v=19$m=..,t=..,p=1$<salt>"
};

QByteArray encoded(unsigned long long memoryKib, unsigned long long ops, const QByteArray& salt) {
    return QByteArrayLiteral("$argon2id$v=19$m=") + QByteArray::number(memoryKib) +
           QByteArrayLiteral(",t=") + QByteArray::number(ops) + QByteArrayLiteral(",p=1$") +
           base64(salt);
}

// Only the form the library writes itself, one lane of the current version,
// and only when it reads back to the very same text; anything else is left
// to the library's own check.
std::optional<Parsed> parse(const QString& stored) {
    for (QChar c : stored)
        if (c.unicode() > 0x7e) return std::nullopt;
    const QByteArray text = stored.toLatin1();
    const QList<QByteArray> parts = text.split('$');
    if (parts.size() != 6 || !parts[0].isEmpty() || parts[1] != "argon2id" || parts[2] != "v=19")
        return std::nullopt;
    const QList<QByteArray> cost = parts[3].split(',');
    if (cost.size() != 3 || !cost[0].startsWith("m=") || !cost[1].startsWith("t=") ||
        cost[2] != "p=1")
        return std::nullopt;
    Parsed p;
    bool okM = false, okT = false;
    p.memoryKib = cost[0].mid(2).toULongLong(&okM);
    p.ops = cost[1].mid(2).toULongLong(&okT);
    const auto salt = fromBase64(parts[4]);
    const auto hash = fromBase64(parts[5]);
    if (!okM || !okT || !salt || !hash || salt->size() != crypto_pwhash_SALTBYTES ||
        static_cast<size_t>(hash->size()) < crypto_pwhash_BYTES_MIN ||
        p.memoryKib > crypto_pwhash_MEMLIMIT_MAX / 1024)
        return std::nullopt;
    p.salt = *salt;
    p.hash = *hash;
    p.settled = encoded(p.memoryKib, p.ops, p.salt);
    if (p.settled + '$' + base64(p.hash) != text) return std::nullopt;
    return p;
}

// The raw hash of `clear` with the cost and salt of `p`, of `p`'s length;
// empty when the library refuses (out of memory, a cost out of its range).
QByteArray workOut(const WipedUtf8& clear, const Parsed& p) {
    ++g_workedOut;
    QByteArray out(p.hash.size(), '\0');
    if (crypto_pwhash(reinterpret_cast<unsigned char*>(out.data()),
                      static_cast<unsigned long long>(out.size()), clear.data(), clear.size(),
                      reinterpret_cast<const unsigned char*>(p.salt.constData()), p.ops,
                      static_cast<size_t>(p.memoryKib) * 1024, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return out;
}

void wipe(QByteArray& bytes) {
    if (!bytes.isEmpty()) sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
}

} // namespace

std::optional<QString> hashPassword(const QString& clear, HashCost cost) {
    if (clear.isEmpty()) return QString();
    if (!sodiumReady()) return std::nullopt;
    const bool admin = cost == HashCost::Administrator;
    const unsigned long long ops = admin ? crypto_pwhash_OPSLIMIT_INTERACTIVE : kOperatorOps;
    const size_t mem = admin ? crypto_pwhash_MEMLIMIT_INTERACTIVE : kOperatorMemory;
    WipedUtf8 utf8(clear);
    char out[crypto_pwhash_STRBYTES];
    ++g_workedOut;
    if (crypto_pwhash_str(out, utf8.data(), utf8.size(), ops, mem) != 0) return std::nullopt;
    return QString::fromLatin1(out);
}

std::optional<QByteArray> newSharedSalt() {
    if (!sodiumReady()) return std::nullopt;
    QByteArray salt(kSharedSaltBytes, '\0');
    randombytes_buf(salt.data(), static_cast<size_t>(salt.size()));
    return salt;
}

std::optional<QString> hashOperatorPassword(const QString& clear, const QByteArray& salt) {
    if (clear.isEmpty()) return QString();
    if (!sodiumReady() || salt.size() != kSharedSaltBytes) return std::nullopt;
    Parsed p;
    p.ops = kOperatorOps;
    p.memoryKib = kOperatorMemory / 1024;
    p.salt = salt;
    p.hash = QByteArray(kOperatorHashBytes, '\0');
    WipedUtf8 utf8(clear);
    QByteArray hash = workOut(utf8, p);
    if (hash.isEmpty()) return std::nullopt;
    const QByteArray text = encoded(p.memoryKib, p.ops, salt) + '$' + base64(hash);
    wipe(hash);
    return QString::fromLatin1(text);
}

bool madeWithSalt(const QString& stored, const QByteArray& salt) {
    const std::optional<Parsed> p = parse(stored);
    return p && p->salt == salt && p->ops == kOperatorOps &&
           p->memoryKib == kOperatorMemory / 1024 &&
           static_cast<size_t>(p->hash.size()) == kOperatorHashBytes;
}

bool verifyPassword(const QString& clear, const QString& stored) {
    if (stored.isEmpty()) return clear.isEmpty();
    if (!sodiumReady()) return false;
    const QByteArray hash = stored.toLatin1();
    if (hash.size() >= crypto_pwhash_STRBYTES) return false;
    WipedUtf8 utf8(clear);
    ++g_workedOut;
    return crypto_pwhash_str_verify(hash.constData(), utf8.data(), utf8.size()) == 0;
}

int firstMatchingPassword(const QString& clear, const QStringList& stored) {
    if (clear.isEmpty() || !sodiumReady()) return -1;

    // The rows to settle, grouped by what their hash is worked out from:
    // rows of one salt and cost take one working-out of `clear` between
    // them; a text that does not take apart is a group of its own, for the
    // library's check. Groups in the order of their first row.
    struct Group {
        std::optional<Parsed> params; // nullopt: the library checks the row
        std::vector<int> rows;
        std::vector<QByteArray> hashes;
    };
    std::vector<Group> groups;
    std::map<QByteArray, size_t> groupOf;
    for (int i = 0; i < stored.size(); ++i) {
        if (stored[i].isEmpty()) continue;
        std::optional<Parsed> p = parse(stored[i]);
        if (!p) {
            groups.push_back({std::nullopt, {i}, {}});
            continue;
        }
        const QByteArray key = p->settled + '#' + QByteArray::number(p->hash.size());
        auto [at, added] = groupOf.try_emplace(key, groups.size());
        if (added) groups.push_back({p, {}, {}});
        groups[at->second].rows.push_back(i);
        groups[at->second].hashes.push_back(p->hash);
    }
    if (groups.empty()) return -1;

    // The first row of a group that `clear` matches, or -1.
    auto settle = [&clear, &stored](const Group& g) {
        if (!g.params) return verifyPassword(clear, stored[g.rows.front()]) ? g.rows.front() : -1;
        WipedUtf8 utf8(clear);
        QByteArray mine = workOut(utf8, *g.params);
        int found = -1;
        if (!mine.isEmpty())
            for (size_t r = 0; r < g.rows.size() && found < 0; ++r)
                if (sodium_memcmp(mine.constData(), g.hashes[r].constData(),
                                  static_cast<size_t>(mine.size())) == 0)
                    found = g.rows[r];
        wipe(mine);
        return found;
    };

    // Each group is settled on its own; every worker takes the next one. A
    // match stops the settling of groups whose first row comes after it,
    // never of those before.
    std::atomic<size_t> next{0};
    std::atomic<int> firstHit{static_cast<int>(stored.size())};
    auto work = [&] {
        for (size_t k = next++; k < groups.size(); k = next++) {
            if (groups[k].rows.front() > firstHit.load()) continue;
            int row = -1;
            try {
                row = settle(groups[k]);
            } catch (...) {
                // Out of memory in a copy: this group counts as no match,
                // and nothing leaves the thread.
            }
            if (row >= 0) {
                int seen = firstHit.load();
                while (row < seen && !firstHit.compare_exchange_weak(seen, row)) {
                }
            }
        }
    };
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const size_t workers = std::min<size_t>(hw, groups.size());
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
    const int hit = firstHit.load();
    return hit < stored.size() ? hit : -1;
}

std::uint64_t passwordHashesWorkedOut() {
    return g_workedOut.load();
}

} // namespace bv::platform
