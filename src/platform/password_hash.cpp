#include "platform/password_hash.h"

#include <QByteArray>

#include <sodium.h>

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

std::optional<QString> hashPassword(const QString& clear) {
    if (clear.isEmpty()) return QString();
    if (!sodiumReady()) return std::nullopt;
    WipedUtf8 utf8(clear);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.data(), utf8.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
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

} // namespace bv::platform
