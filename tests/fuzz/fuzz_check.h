// What the fuzz targets share: a check that stops the run with a message
// (libFuzzer saves the input that broke it), and the bytes as text.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);          \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace bv::fuzz {

// The bytes read one by one from the front; once they run out, zero.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t take() { return pos_ < size_ ? data_[pos_++] : 0; }
    bool flag() { return take() & 1; }
    // The text up to the next NUL byte (or the end), read as UTF-8.
    QString text() {
        const size_t start = pos_;
        while (pos_ < size_ && data_[pos_] != 0)
            ++pos_;
        const QString s = QString::fromUtf8(reinterpret_cast<const char*>(data_ + start),
                                            static_cast<qsizetype>(pos_ - start));
        if (pos_ < size_) ++pos_;
        return s;
    }
    // The rest as text: UTF-8, or (when `utf16`) raw UTF-16 code units, lone
    // surrogates and all, as a pasted or corrupted text can hold.
    QString rest(bool utf16) {
        const char* p = reinterpret_cast<const char*>(data_ + pos_);
        const qsizetype n = static_cast<qsizetype>(size_ - pos_);
        pos_ = size_;
        if (!utf16) return QString::fromUtf8(p, n);
        QString s(n / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < n / 2; ++i)
            s[i] = QChar(static_cast<char16_t>(static_cast<uint8_t>(p[2 * i]) |
                                               static_cast<uint8_t>(p[2 * i + 1]) << 8));
        return s;
    }
    QByteArray restBytes() {
        const QByteArray b(reinterpret_cast<const char*>(data_ + pos_),
                           static_cast<qsizetype>(size_ - pos_));
        pos_ = size_;
        return b;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

} // namespace bv::fuzz
