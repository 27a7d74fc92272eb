// The row keys of a keyset (and the identities beside them), held compactly:
// a selection can hold a million keys, and a vector that doubles copies them
// all into a new block as large again while both stand, so the keys grow in
// blocks of their own instead, none copied; and a key that fits 32 bits
// (every key of a till's files) takes four bytes.
#pragma once

#include <QtGlobal>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace bv::platform {

// Values in fixed blocks: push_back never moves what is held.
template <class T>
class BlockVector {
public:
    static constexpr size_t kBlockShift = 16;
    static constexpr size_t kBlock = size_t{1} << kBlockShift;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T operator[](size_t i) const { return blocks_[i >> kBlockShift][i & (kBlock - 1)]; }
    T& operator[](size_t i) { return blocks_[i >> kBlockShift][i & (kBlock - 1)]; }
    void push_back(T v) {
        if ((size_ & (kBlock - 1)) == 0 && (size_ >> kBlockShift) == blocks_.size())
            // Each value is written before it is read: the block is not
            // cleared first.
            blocks_.push_back(std::make_unique_for_overwrite<T[]>(kBlock));
        (*this)[size_++] = v;
    }
    // Removes the value at `i`; those after it move up one place.
    void erase(size_t i) {
        for (size_t j = i; j + 1 < size_; ++j)
            (*this)[j] = (*this)[j + 1];
        --size_;
        if ((size_ >> kBlockShift) + 1 < blocks_.size()) blocks_.pop_back();
    }
    void clear() {
        blocks_.clear();
        size_ = 0;
    }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    size_t size_ = 0;
};

// Row keys: four bytes each while every key fits, eight once one does not.
class KeyList {
public:
    KeyList() = default;
    explicit KeyList(const std::vector<qint64>& keys) {
        for (const qint64 k : keys)
            push_back(k);
    }

    size_t size() const { return wide_ ? wideKeys_.size() : narrowKeys_.size(); }
    bool empty() const { return size() == 0; }
    qint64 operator[](size_t i) const { return wide_ ? wideKeys_[i] : qint64{narrowKeys_[i]}; }
    void push_back(qint64 key) {
        if (!wide_ && (key < 0 || key > qint64{std::numeric_limits<std::uint32_t>::max()}))
            widen();
        if (wide_)
            wideKeys_.push_back(key);
        else
            narrowKeys_.push_back(static_cast<std::uint32_t>(key));
    }
    void erase(size_t i) { wide_ ? wideKeys_.erase(i) : narrowKeys_.erase(i); }
    void clear() {
        narrowKeys_.clear();
        wideKeys_.clear();
        wide_ = false;
    }

private:
    void widen() {
        for (size_t i = 0; i < narrowKeys_.size(); ++i)
            wideKeys_.push_back(narrowKeys_[i]);
        narrowKeys_.clear();
        wide_ = true;
    }

    bool wide_ = false;
    BlockVector<std::uint32_t> narrowKeys_;
    BlockVector<qint64> wideKeys_;
};

} // namespace bv::platform
