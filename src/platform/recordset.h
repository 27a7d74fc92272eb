// A recordset over one table: the data control of the windows. It holds the
// keys of the rows its query selected, in the query's order, and a current
// position; edits and additions go back to the table by row key and write
// only the fields that were set.
//
// It keeps the rows' values in one of three ways. Rows: every value of every
// row, read with the query (small tables, lists walked whole). Keyset: the
// keys alone, and the current row read by its key when a field of it is
// asked for, so a table of many thousand rows opens in the time of its key
// query and a row shows what is stored now. A row deleted elsewhere then
// reads as no row: every field null. RowsAsReached: the keys with the query,
// as a keyset holds them, and each row's values read the first time the row
// is reached, together with the unread rows that follow it (kRowsPerRead in
// one read of the file), then kept as Rows keeps them: a register of many
// thousand rows opens, and is put in another order, in the time of its key
// query, and a walk reads the file in a few hundred reads. A row gone from
// the table before its first read reads as no row, as in a keyset; once
// read, a row deleted elsewhere is refused by refreshCurrent and edit, as in
// Rows.
//
// A table's row keys are given again to
// new rows once the rows above them are deleted (after a table is emptied,
// from 1 again), so a keyset that must not take a later row for one of its
// own also holds an identity: an integer field read with the keys and
// compared at every read of the row.
#pragma once

#include "platform/db.h"
#include "platform/key_list.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bv::platform {

enum class RecordsetMode { Rows, Keyset, RowsAsReached };

// What a quicker way to a keyset's keys gives: the keys its query would, in
// its order; or the first of them, and how to read the others when they are
// first needed, so a selection of many thousand rows shows its first row in
// the time of reading a few.
struct KeysRead {
    std::vector<qint64> keys;
    // The keys that follow those read (`held`, as the selection holds them
    // now): at least `wanted` of them where as many are left, `done` set
    // once none are left. Asked when a move, a count, a find or an addition
    // first needs a key not read; none when `keys` are all. Throws DbError
    // (nothing read then; asked again at the next need).
    std::function<std::vector<qint64>(size_t wanted, const KeyList& held, bool& done)> more;
    // While keys are left unread: the number of keys in all, when it can be
    // told without reading them; nothing when it cannot.
    std::function<std::optional<int>()> count;
};
// That quicker way, or nothing when it cannot tell that its keys would be
// the same (the query then runs). It may throw DbError as the query would.
using KeyReader = std::function<std::optional<KeysRead>()>;

class Recordset {
public:
    // `where` and `orderBy` are SQL text written by the program (values go in
    // `params`, column names come from fixed lists); either may be empty.
    Recordset(std::shared_ptr<Database> db, QString table, QString where = {}, Params params = {},
              QString orderBy = {}, RecordsetMode mode = RecordsetMode::Rows);
    // A keyset whose keys `keys` reads first, at every requery.
    Recordset(std::shared_ptr<Database> db, QString table, QString where, Params params,
              QString orderBy, KeyReader keys);
    // A keyset whose rows are known by their key and by the integer field
    // `identity` together (the serial number of a sales row; compared in
    // its lower 32 bits): a key whose row holds another value there now is
    // a row the table has put in the place of one deleted, and reads as no
    // row, as a deleted one does.
    struct Identity {
        QString field;
    };
    Recordset(std::shared_ptr<Database> db, QString table, QString where, Params params,
              QString orderBy, Identity identity);

    Database& database() { return *db_; }
    const QString& table() const { return table_; }
    // Whether every key is read (KeysRead::more).
    bool allKeysRead() const { return !more_; }

    // Runs the query again; the position goes to the first row.
    void requery();
    // The same table with another selection, its columns as read at opening
    // (a register's finds, one after another), its keys read by `keys` first
    // when given (keyset mode). A failing query leaves the selection as it
    // was. Throws DbError.
    void reselect(QString where, Params params, QString orderBy, KeyReader keys = {});
    // Reads the current row afresh from the table. Rows mode throws DbError
    // when it was deleted meanwhile; keyset mode reads it as no row. While a
    // walk reads ahead (setReadAhead), a row read ahead and not yet handed
    // out is taken as that read found it, and a row not in hand is read
    // with the rows that follow it: the walk's one read of each row.
    void refreshCurrent();
    // The current row is there and still in the table as last read (keyset
    // mode tells a row deleted elsewhere; rows mode cannot; RowsAsReached
    // tells a row gone before its first read).
    bool hasCurrent() const;
    // RowsAsReached: how many rows one read of the file takes at most.
    static constexpr int kRowsPerRead = 128;

    // Keyset mode, for walks over many rows (reports, label runs): with
    // `rows` above 1, a row not in hand is read together with the rows that
    // follow it in the selection, up to `rows` in all, in one read of the
    // file (ReadTransaction); each is then handed out as stored at that read
    // when the walk comes to it. 0 or 1, as a keyset opens: each row is read
    // when it is reached, so a window shows what is stored now. Setting it
    // drops the rows read ahead. Rows mode holds every row already.
    void setReadAhead(int rows);
    int readAhead() const { return readAhead_; }
    // Reads ahead for as long as it lives, then reads as before.
    class ReadAhead {
    public:
        ReadAhead(Recordset& rs, int rows) : rs_(rs), was_(rs.readAhead_) { rs_.setReadAhead(rows); }
        ~ReadAhead() { rs_.setReadAhead(was_); }
        ReadAhead(const ReadAhead&) = delete;
        ReadAhead& operator=(const ReadAhead&) = delete;

    private:
        Recordset& rs_;
        int was_;
    };

    // The number of rows; reads the keys not read yet (KeysRead::more), as
    // moveLast, findFirst, addNew's update and a move past them do.
    int recordCount() const {
        readRest();
        return static_cast<int>(keys_.size());
    }
    // The same, without reading the keys not read yet where the key reader
    // can tell their number (KeysRead::count).
    int countRows() const;
    bool eof() const {
        reach(std::max(pos_, 0));
        return pos_ >= static_cast<int>(keys_.size()) || keys_.empty();
    }
    bool bof() const {
        if (pos_ < 0) return true;
        reach(0);
        return keys_.empty();
    }
    // No rows at all.
    bool empty() const {
        reach(0);
        return keys_.empty();
    }
    int position() const { return pos_; }

    // A move drops an edit or addition not yet updated, as the old data
    // control did: the pending values never land on another row.
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void moveTo(int position);

    // Moves to the first of this recordset's rows, in its order, that meets
    // `criterion` as the table holds it now; returns false and leaves the
    // position when none does. `params` are the criterion's own values. An
    // edit begun before stays pending and still writes to its own row.
    bool findFirst(const QString& criterion, const Params& params = {});

    // The row key of the current row (0 when there is none).
    qint64 key() const;
    // The key of the row at `position`, 0 off the selection: a walk that
    // reads rows of its own by key reads those ahead of it.
    qint64 keyAt(int position) const {
        reach(position);
        return position >= 0 && static_cast<size_t>(position) < keys_.size()
                   ? keys_[static_cast<size_t>(position)]
                   : 0;
    }
    // A field of the current row: null when there is no current row.
    QVariant field(const QString& name) const;
    QString text(const QString& name) const { return field(name).toString(); }
    // The same by the field's column (columnOf), for walks that read many
    // rows: the name is looked up once.
    QVariant field(int column) const;
    // The same without a copy, for walks that read every field of many
    // rows: valid until the position moves. With an edit or an addition
    // pending it is the value as read, not the one set.
    const QVariant& value(int column) const {
        // The row in hand, asked for field after field.
        if (current_ && mode_ == Mode::None && static_cast<size_t>(pos_) < keys_.size() &&
            keys_[static_cast<size_t>(pos_)] == cachedKey_ &&
            static_cast<size_t>(column) < static_cast<size_t>(names_.size()))
            return current_[column];
        return valueOf(column);
    }
    // The column of a field; throws DbError when there is no such field.
    int columnOf(const QString& name) const { return columnIndex(name); }
    bool hasField(const QString& name) const { return index_.contains(name.toLower()); }
    const QStringList& fieldNames() const { return names_; }

    // Editing: addNew() or edit(), then setField() for each value, then
    // update(). cancelUpdate() drops the pending values.
    void addNew();
    void edit();
    void setField(const QString& name, const QVariant& value);
    bool editing() const { return mode_ != Mode::None; }
    // Writes the pending values. A new row becomes the current row.
    void update();
    void cancelUpdate();
    // Deletes the current row; the position stays on the row that follows.
    void deleteCurrent();
    // Drops the current row from the selection without touching the table
    // (deleted by another path); the position stays on the row that follows.
    void forgetCurrent();

private:
    enum class Mode { None, Add, Edit };
    void open();
    // The selection a query gave (rows empty but in Rows mode), on its first
    // row.
    void take(KeyList keys, BlockVector<std::uint32_t> identities, std::vector<Row> rows);
    // The keys not read yet, read (KeysRead::more); nothing changes when
    // that fails. Throws DbError.
    void readRest() const { readMore(SIZE_MAX); }
    // The keys up to the row at `position`, where it is past those read,
    // and some more.
    void reach(int position) const {
        if (more_ && position >= 0 && static_cast<size_t>(position) >= keys_.size())
            readMore(static_cast<size_t>(position) - keys_.size() + 1);
    }
    void readMore(size_t wanted) const;
    const QVariant& valueOf(int column) const;
    QString selectSql() const;
    // The statements of the query and of a row by its key, prepared once
    // (the query's again after a reselect): a keyset reads a row at every
    // move, a register's find runs its query at every keystroke.
    Statement& selectStatement();
    Statement& rowStatement() const;
    int columnIndex(const QString& name) const;
    void loadRow(int position);
    // Keyset mode: the current row read by its key, unless already read.
    void ensureCached() const;
    void dropCache() const {
        dropAhead();
        cachedKey_ = 0;
        current_ = nullptr;
    }
    // Drops the rows read ahead, the current row kept.
    void dropAhead() const;
    // Reads the rows from `position` on, up to readAhead_ of them.
    void readAheadFrom(int position) const;
    // The row at `position` by its key into `row`: empty when it is gone, or
    // when its identity is not the one read with its key.
    void readAt(Statement& st, int position, Row& row) const;
    // The identity of the row at `position` as stored now (after an edit or
    // an addition of this recordset's own).
    void refreshIdentity(int position);
    // The rows of `keys` in one read of the file: `row(i, st, from)` for
    // each that is in the table, `st` standing on the row of keys[i] with
    // the table's columns from column `from` on. Throws DbError; the rows
    // handed over before a failure stay handed over.
    template <class OnRow>
    void readKeys(const std::vector<qint64>& keys, OnRow&& row) const;
    // RowsAsReached: the row at `position` read, with the unread rows that
    // follow it, unless it was read before.
    void reachRow(int position) const;
    // RowsAsReached: the current row is read and was in the table.
    bool held() const;
    // RowsAsReached: the row of `st` (from its column `from` on) into the
    // block kept for `position`.
    void keep(const Statement& st, int from, size_t position) const;

    std::shared_ptr<Database> db_;
    QString table_;
    QString where_;
    Params params_;
    QString orderBy_;
    RecordsetMode storage_;
    KeyReader keyReader_;

    QStringList names_;
    QHash<QString, int> index_; // lower-case name -> column
    QHash<QString, int> exact_; // name as the table spells it -> column
    // The keys read; a key reader's others come when first needed (more_,
    // and count_, while some are unread).
    mutable KeyList keys_;
    mutable std::function<std::vector<qint64>(size_t, const KeyList&, bool&)> more_;
    mutable std::function<std::optional<int>()> count_;
    // Keyset mode with an identity: its field, its column and each key's
    // value of it (its lower 32 bits: a serial number's own), read with the
    // keys.
    QString identity_;
    int identityColumn_ = -1;
    BlockVector<std::uint32_t> identities_;
    std::vector<Row> rows_; // rows mode only
    // RowsAsReached: each row as read, in one block of the engine's values
    // (texts as UTF-8), made into QVariants only when a field is asked for:
    // a walk over thousands of rows makes the values it shows and no others.
    mutable std::vector<std::string> packed_;
    // RowsAsReached: for each row, kUnread, kRead or kGone (not in the table
    // at its read).
    enum : char { kUnread, kRead, kGone };
    mutable std::vector<char> reached_;
    // RowsAsReached: the values of the row at unpackedAt_ made whole, for
    // value(), which hands out references.
    mutable int unpackedAt_ = -1;
    mutable Row unpacked_;
    int pos_ = 0;

    // Keyset mode: the key of the current row as read (0: none read) and
    // its values (null: gone from the table), either in cached_ or in the
    // slot currentSlot_ of the rows read ahead.
    mutable qint64 cachedKey_ = 0;
    mutable const QVariant* current_ = nullptr;
    mutable int currentSlot_ = -1;
    mutable Row cached_;
    // Rows read ahead, from the position aheadFrom_ on: each one's key (0
    // once handed out), whether it was found, and their values one row
    // after the other.
    int readAhead_ = 0;
    mutable int aheadFrom_ = 0;
    mutable std::vector<qint64> aheadKeys_;
    mutable std::vector<char> aheadFound_;
    mutable std::vector<QVariant> aheadValues_;
    // Batches are read in one statement while the engine has the functions
    // for it.
    mutable bool batchReads_ = true;
    // The texts of each column as last read ahead.
    mutable std::vector<RepeatedText> repeated_;

    Statement* select_ = nullptr;
    mutable Statement* byKey_ = nullptr;

    Mode mode_ = Mode::None;
    qint64 editKey_ = 0; // the row an edit writes to
    std::vector<std::pair<QString, QVariant>> pending_;
};

} // namespace bv::platform
