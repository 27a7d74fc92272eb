#include "data/value_list.h"

#include "platform/db.h"
#include "platform/text_compare.h"

#include <algorithm>
#include <mutex>
#include <numeric>
#include <set>

namespace bv::data {

using namespace Qt::StringLiterals;
using detail::ValueBlock;

namespace {

void append(ValueBlock& block, QByteArrayView utf8) {
    block.bytes.insert(block.bytes.end(), utf8.begin(), utf8.end());
    block.ends.push_back(static_cast<qsizetype>(block.bytes.size()));
}

// Blocks of lists dropped, kept for the next reads: a list of 50,000 values
// takes a megabyte or two, which the system would otherwise hand back and
// give again as fresh pages, each one faulted in as it is first written.
// Never destroyed: lists may be dropped at the program's exit after it.
struct BlockPool {
    std::mutex mutex;
    std::vector<std::unique_ptr<ValueBlock>> spare;
};

BlockPool& blockPool() {
    static auto* pool = new BlockPool;
    return *pool;
}

void recycle(ValueBlock* block) {
    constexpr size_t kKeptSpares = 2;
    constexpr size_t kLargestKept = 16 << 20;
    std::unique_ptr<ValueBlock> owned(block);
    if (block->bytes.capacity() > kLargestKept) return;
    block->bytes.clear();
    block->ends.clear();
    BlockPool& pool = blockPool();
    const std::lock_guard lock(pool.mutex);
    if (pool.spare.size() < kKeptSpares) pool.spare.push_back(std::move(owned));
}

// An empty block, with the room of a dropped one where there is one.
std::shared_ptr<ValueBlock> newBlock() {
    std::unique_ptr<ValueBlock> block;
    {
        BlockPool& pool = blockPool();
        const std::lock_guard lock(pool.mutex);
        if (!pool.spare.empty()) {
            block = std::move(pool.spare.back());
            pool.spare.pop_back();
        }
    }
    if (!block) {
        block = std::make_unique<ValueBlock>();
        block->bytes.reserve(64 * 1024);
        block->ends.reserve(4096);
    }
    return {block.release(), recycle};
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Equal ignoring the case of A to Z alone, as the engine's NOCASE compares.
bool equalAsciiCase(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] &&
            (static_cast<unsigned char>(a[i]) >= 0x80 || asciiLower(a[i]) != asciiLower(b[i])))
            return false;
    return true;
}

// compareFolded on the entries of a block. Plain ASCII compares on the
// bytes; an entry that reaches a character beyond it is decoded once, on
// its first such comparison, not at every one (a sort compares an entry
// many times).
class FoldedOrder {
public:
    explicit FoldedOrder(const ValueBlock& block) : block_(block) {}

    int operator()(qsizetype a, qsizetype b) {
        const QByteArrayView x = block_.at(a), y = block_.at(b);
        const qsizetype n = std::min(x.size(), y.size());
        qsizetype i = 0;
        for (; i < n; ++i) {
            const auto cx = static_cast<unsigned char>(x[i]);
            const auto cy = static_cast<unsigned char>(y[i]);
            if (cx >= 0x80 || cy >= 0x80) break;
            const char lx = asciiLower(static_cast<char>(cx));
            const char ly = asciiLower(static_cast<char>(cy));
            if (lx != ly) return lx < ly ? -1 : 1;
        }
        if (i == n) return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
        // The bytes so far were ASCII, one character each.
        return platform::compareFolded(decoded(a).sliced(i), decoded(b).sliced(i));
    }

private:
    QStringView decoded(qsizetype i) {
        if (slot_.empty()) slot_.resize(block_.ends.size());
        int& slot = slot_[static_cast<size_t>(i)];
        if (!slot) {
            decoded_.push_back(QString::fromUtf8(block_.at(i)));
            slot = static_cast<int>(decoded_.size());
        }
        return decoded_[static_cast<size_t>(slot - 1)];
    }
    const ValueBlock& block_;
    std::vector<int> slot_; // 1 + where entry i is in decoded_; 0 before
    // Views into these stay valid as the vector grows: a string's text
    // does not move with it.
    std::vector<QString> decoded_;
};

// Sorts order[start, end), still in the block's order there, by `before`:
// the entries come in runs already in order (an upper-case run and a
// lower-case one of the same names), merged two by two.
template <class Up, class Before>
void mergeRuns(std::vector<qsizetype>& order, qsizetype start, qsizetype end, const Up& up,
               const Before& before) {
    std::vector<qsizetype> runs; // where each run begins, then the end
    for (qsizetype j = start; j < end; ++j)
        if (j == start || !up(j - 1)) runs.push_back(j);
    runs.push_back(end);
    const auto at = [&](qsizetype k) { return order.begin() + k; };
    while (runs.size() > 2) {
        std::vector<qsizetype> merged;
        size_t r = 0;
        for (; r + 2 < runs.size(); r += 2) {
            std::inplace_merge(at(runs[r]), at(runs[r + 1]), at(runs[r + 2]), before);
            merged.push_back(runs[r]);
        }
        if (r + 1 < runs.size()) merged.push_back(runs[r]);
        merged.push_back(end);
        runs = std::move(merged);
    }
}

// Puts the entries of `block` in the list's order: by compareFolded, equal
// ones by `rowids` (the table's order), which is what a stable sort of the
// table's order gives. The block comes in the engine's NOCASE order, which
// is that order already unless letters beyond A to Z are told apart by
// their case, or sort apart from where their folded forms sort. Then only
// the stretches that hold such entries are sorted: a stretch ends where
// everything before it comes before everything after it.
// False when they were in that order already.
bool putInOrder(ValueBlock& block, const std::vector<qint64>& rowids) {
    const auto n = static_cast<qsizetype>(block.ends.size());
    FoldedOrder folded(block);
    const auto before = [&](qsizetype a, qsizetype b) {
        const int c = folded(a, b);
        return c < 0 || (c == 0 && rowids[static_cast<size_t>(a)] < rowids[static_cast<size_t>(b)]);
    };
    // ascending[i]: entry i comes before entry i + 1.
    std::vector<char> ascending(static_cast<size_t>(std::max<qsizetype>(n - 1, 0)));
    bool sorted = true;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        ascending[static_cast<size_t>(i)] = before(i, i + 1);
        sorted = sorted && ascending[static_cast<size_t>(i)];
    }
    if (sorted) return false;
    const auto up = [&](qsizetype i) { return ascending[static_cast<size_t>(i)] != 0; };

    // leastFrom[i]: the entry that comes first among i and those after it.
    // An ascending pair settles a comparison without comparing again.
    std::vector<qsizetype> leastFrom(static_cast<size_t>(n));
    leastFrom.back() = n - 1;
    for (qsizetype i = n - 2; i >= 0; --i) {
        const qsizetype next = leastFrom[static_cast<size_t>(i + 1)];
        leastFrom[static_cast<size_t>(i)] = (next == i + 1 ? up(i) : before(i, next)) ? i : next;
    }
    std::vector<qsizetype> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), qsizetype{0});
    qsizetype start = 0;
    qsizetype greatest = 0; // the entry that comes last in the stretch so far
    for (qsizetype i = 0; i < n; ++i) {
        if (i == start)
            greatest = i;
        else if (greatest == i - 1 ? up(i - 1) : before(greatest, i))
            greatest = i;
        bool ends = i + 1 == n;
        if (!ends) {
            const qsizetype least = leastFrom[static_cast<size_t>(i + 1)];
            ends = greatest == i && least == i + 1 ? up(i) : before(greatest, least);
        }
        if (!ends) continue;
        if (i > start) mergeRuns(order, start, i + 1, up, before);
        start = i + 1;
    }
    std::shared_ptr<ValueBlock> out = newBlock();
    out->bytes.reserve(block.bytes.size());
    out->ends.reserve(block.ends.size());
    for (const qsizetype from : order)
        append(*out, block.at(from));
    std::swap(block.bytes, out->bytes);
    std::swap(block.ends, out->ends);
    return true;
}

// True when the engine's NOCASE order is the list's order: every entry
// comes before the next by compareFolded, or is equal to it in NOCASE too,
// and so already in the table's order.
bool inListOrder(const ValueBlock& block) {
    FoldedOrder folded(block);
    for (qsizetype i = 1; i < static_cast<qsizetype>(block.ends.size()); ++i) {
        const int c = folded(i - 1, i);
        if (c > 0 || (c == 0 && !equalAsciiCase(block.at(i - 1), block.at(i)))) return false;
    }
    return true;
}

// The fields whose last read needed the table's order of its values, by
// file, table and column: their next read asks for it at once.
struct NeedsTableOrder {
    std::mutex mutex;
    std::set<QString> fields;
};

NeedsTableOrder& needsTableOrder() {
    static NeedsTableOrder n;
    return n;
}

// Reads the values of `sql`'s first column into a new `block`, and each
// one's rowid (the second) into `rowids` when `withRowids`. Values read
// before a failure stay in `block`.
void readBlock(platform::Database& db, const QString& sql, bool withRowids,
               std::shared_ptr<ValueBlock>& block, std::vector<qint64>& rowids) {
    block = newBlock();
    rowids.clear();
    platform::Statement& st = db.prepare(sql);
    st.bind({});
    try {
        while (st.step()) {
            append(*block, st.utf8(0));
            if (withRowids) rowids.push_back(st.integer(1));
        }
    } catch (...) {
        st.reset();
        throw;
    }
    st.reset();
}

} // namespace

void readSortedValues(platform::Database& db, const QString& table, const QString& column,
                      ValueList& out) {
    // The engine's NOCASE order comes from the field's index without a sort,
    // values equal in it in the table's order. Most often that is the list's
    // order, which one pass confirms; where it is not, the values are read
    // again with their rowids for putInOrder to finish the order. A field
    // that needed that once gets it at once the next time.
    const QString key = db.path() + u'\n' + table + u'\n' + column;
    NeedsTableOrder& needs = needsTableOrder();
    bool withRowids;
    {
        const std::lock_guard lock(needs.mutex);
        withRowids = needs.fields.count(key) != 0;
    }
    const QString order = u" FROM %1 WHERE %2 <> '' ORDER BY %2 COLLATE NOCASE, rowid"_s;
    std::shared_ptr<ValueBlock> block;
    std::vector<qint64> rowids;
    const auto read = [&](const QString& columns, bool rowidsToo) {
        try {
            readBlock(db, u"SELECT "_s + columns + order.arg(table, column), rowidsToo, block,
                      rowids);
        } catch (...) {
            out = ValueList(std::move(block));
            throw;
        }
    };
    if (!withRowids) {
        read(column, false);
        if (inListOrder(*block)) {
            out = ValueList(std::move(block));
            return;
        }
    }
    read(column + u", rowid"_s, true);
    const bool ordered = putInOrder(*block, rowids);
    {
        const std::lock_guard lock(needs.mutex);
        if (ordered)
            needs.fields.insert(key);
        else
            needs.fields.erase(key);
    }
    out = ValueList(std::move(block));
}

ValueList ValueList::read(platform::Database& stock, StockField field, QString* error) {
    ValueList out;
    try {
        readSortedValues(stock, u"\"Table1\""_s, platform::quoteIdentifier(stockFieldName(field)),
                         out);
    } catch (const platform::DbError& e) {
        if (error) *error = e.message();
    }
    return out;
}

ValueList ValueList::fromTableOrder(const QStringList& values) {
    std::shared_ptr<ValueBlock> block = newBlock();
    std::vector<qint64> rowids;
    for (const QString& v : values) {
        append(*block, v.toUtf8());
        rowids.push_back(static_cast<qint64>(rowids.size()));
    }
    putInOrder(*block, rowids);
    return ValueList(std::move(block));
}

QStringList ValueList::values() const {
    QStringList out;
    out.reserve(size());
    for (int i = 0; i < size(); ++i)
        out.append(at(i));
    return out;
}

int ValueList::findPrefix(QStringView prefix) const {
    if (prefix.isEmpty()) return -1;
    const QByteArray utf8 = prefix.toUtf8();
    return platform::findPrefixFolded(
        size(),
        [&](int i) {
            const QByteArrayView entry = values_->at(i);
            return platform::compareFoldedUtf8(entry.data(), static_cast<int>(entry.size()),
                                               utf8.data(), static_cast<int>(utf8.size()));
        },
        [&](int i) { return platform::startsWithFolded(at(i), prefix); });
}

} // namespace bv::data
