#include "platform/db.h"
#include "platform/recordset.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace bv::platform;

namespace {

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = QDir(dir.path()).filePath("Test.mdb");
        db = Database::create(path);
        db->execScript(
            "CREATE TABLE t (ID INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASE "
            "CONSTRAINT \"maxlen:Name:5\" CHECK (length(Name) <= 5), Qty REAL NOT NULL DEFAULT 0);"
            "INSERT INTO t (Name, Qty) VALUES ('b', 2), ('A', 1), ('c', 3);");
    }
    void TearDown() override { Database::closeAll(); }
    // The three rows of SetUp again, for a test run once for each way of
    // keeping rows.
    void freshRows() {
        db->execScript("DELETE FROM t; INSERT INTO t (Name, Qty) VALUES ('b', 2), ('A', 1), "
                       "('c', 3);");
    }
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<Database> db;
};

TEST_F(DbTest, OpenNeverCreatesAndRefusesWhatIsNotADatabase) {
    const QString missing = QDir(dir.path()).filePath("Nope.mdb");
    EXPECT_THROW(Database::open(missing), DbError);
    EXPECT_FALSE(QFile::exists(missing));
    QFile junk(QDir(dir.path()).filePath("Junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a database at all, just some text in a file....");
    junk.close();
    EXPECT_THROW(Database::open(junk.fileName()), DbError);
}

TEST_F(DbTest, NameWithoutExtensionGetsMdbAndOneConnectionPerPath) {
    auto a = Database::open(QDir(dir.path()).filePath("Test"));
    auto b = Database::open(path);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->path(), path);
    EXPECT_EQ(a->scalar("PRAGMA journal_mode").toString(), "delete");
    EXPECT_EQ(a->scalar("PRAGMA synchronous").toInt(), 2); // FULL
}

TEST_F(DbTest, AFileReplacedUnderItsPathIsOpenedAnew) {
    auto before = Database::open(path);
    db.reset();
    // A restore from a backup: another file put in its place.
    const QString restored = path + ".restored";
    ASSERT_TRUE(QFile::copy(path, restored));
    Database::openPrivate(restored)->exec("UPDATE t SET Qty = 99");
    ASSERT_TRUE(QFile::rename(path, path + ".old"));
    ASSERT_TRUE(QFile::rename(restored, path));

    auto after = Database::open(path);
    EXPECT_NE(after.get(), before.get());
    EXPECT_EQ(after->scalar("SELECT max(Qty) FROM t").toDouble(), 99.0);
    after->exec("UPDATE t SET Qty = 5 WHERE Name = 'b'");
    // A connection still held on the file that went says so when written.
    try {
        before->exec("UPDATE t SET Qty = 7");
        FAIL() << "a write to a file no longer at its path";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("replaced or moved")) << e.what();
        EXPECT_TRUE(e.message().contains(path)) << e.what();
    }
}

TEST_F(DbTest, NullIsKeptApartFromEmptyText) {
    db->exec("INSERT INTO t (Name) VALUES (?)", {QVariant()});
    db->exec("INSERT INTO t (Name) VALUES (?)", {QVariant(QString())}); // a typed null
    db->exec("INSERT INTO t (Name) VALUES (?)", {QString("")});
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t WHERE Name IS NULL").toInt(), 2);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t WHERE Name = ''").toInt(), 1);
    Recordset rs(db, "t", "Name IS NULL");
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_TRUE(rs.field("Name").isNull());
}

TEST_F(DbTest, ValuesAreBoundNeverSpliced) {
    const QString hostile = "x'); DROP TABLE t; --";
    EXPECT_THROW(db->exec("INSERT INTO t (Name) VALUES (?)", {hostile}), DbError); // too long
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t WHERE Name = ?", {hostile}).toInt(), 0);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t").toInt(), 3);
}

TEST_F(DbTest, TextLongerThanItsFieldIsRefusedWithTheOperatorsMessage) {
    try {
        db->exec("INSERT INTO t (Name) VALUES (?)", {QString("abcdef")});
        FAIL() << "six characters stored in a five-character field";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.tooLong());
        EXPECT_EQ(e.limit(), 5);
        EXPECT_EQ(e.field(), "Name");
        EXPECT_EQ(e.message(), "Your text length is too long. The maximum length for this field "
                               "is 5 characters. Please edit your entry.");
    }
    EXPECT_NO_THROW(db->exec("INSERT INTO t (Name) VALUES (?)", {QString("abcde")}));
}

TEST_F(DbTest, TextHoldingNulIsRefusedSoItCannotSlipPastALimit) {
    // The engine's length() stops at the NUL: "ab" + NUL + six more would
    // count as two characters of a five-character field.
    const QString sneaky = QString("ab") + QChar(0) + QString("cdefgh");
    try {
        db->exec("INSERT INTO t (Name) VALUES (?)", {sneaky});
        FAIL() << "a text with a NUL was stored";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.what();
        EXPECT_TRUE(e.message().contains("NUL")) << e.what();
    }
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t").toInt(), 3);
}

TEST_F(DbTest, EngineErrorsNameTheirFile) {
    try {
        db->query("SELECT * FROM Table1");
        FAIL() << "no error for a missing table";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QString("The database file '%1' reported an error: no such table: "
                                       "Table1")
                                   .arg(path));
        EXPECT_FALSE(e.busy());
    }
}

TEST_F(DbTest, AFileInUseIsToldApartFromAWrongFileAndNamed) {
    bv::test::BusyTimeout quick(50);
    auto reader = Database::openPrivate(QDir(dir.path()).filePath("Test"));
    auto holder = Database::openPrivate(path);
    holder->exec("BEGIN EXCLUSIVE");
    holder->exec("UPDATE t SET Qty = 9");
    // At open: the probe cannot read the file while another holds it.
    try {
        Database::openPrivate(path);
        FAIL() << "a file held by another connection opened";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.busy());
        EXPECT_EQ(e.message(), fileInUseMessage(path));
        EXPECT_FALSE(e.message().contains("not a Brevant database")) << e.what();
    }
    // On a connection already open.
    try {
        reader->scalar("SELECT count(*) FROM t");
        FAIL() << "read a file held by another connection";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), fileInUseMessage(path));
    }
    holder->exec("ROLLBACK");
}

TEST_F(DbTest, AWriteProtectedFileOrFolderIsRefusedAtOpenWithItsName) {
    // As a till's own user: the superuser would write through the permission
    // bits, and CI runs the tests as root.
    enum { Refused = 0, Opened = 1, OtherError = 2 };
    auto tryOpen = [](const QString& file) {
        return bv::test::asUnprivileged([file] {
            try {
                Database::openPrivate(file);
                return int(Opened);
            } catch (const DbError& e) {
                return e.message().contains(file) && e.message().contains("write-protected")
                           ? int(Refused)
                           : int(OtherError);
            }
        });
    };
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                     QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                     QFile::ExeOther;
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto readWrite = readOnly | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const auto folderReadOnly = readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    db.reset();
    Database::closeAll();
    ASSERT_TRUE(QFile::setPermissions(dir.path(), all));

    ASSERT_TRUE(QFile::setPermissions(path, readWrite));
    EXPECT_EQ(tryOpen(path), Opened) << "the check itself refuses a good file";

    ASSERT_TRUE(QFile::setPermissions(path, readOnly));
    EXPECT_EQ(tryOpen(path), Refused) << "a read-only file";

    ASSERT_TRUE(QFile::setPermissions(path, readWrite));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), folderReadOnly));
    EXPECT_EQ(tryOpen(path), Refused) << "a file in a read-only folder";
    ASSERT_TRUE(QFile::setPermissions(dir.path(), all));
}

TEST_F(DbTest, TextComparesIgnoringCase) {
    EXPECT_EQ(db->scalar("SELECT Qty FROM t WHERE Name = ?", {"a"}).toDouble(), 1);
    Recordset rs(db, "t", {}, {}, "Name");
    QStringList order;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        order << rs.text("Name");
    EXPECT_EQ(order, QStringList({"A", "b", "c"}));
}

// A query that fails part-way (a row the engine cannot evaluate) leaves the
// rows read before it, not half of a new result.
TEST_F(DbTest, RecordsetKeepsItsRowsWhenARequeryFails) {
    Recordset rs(db, "t", "CASE WHEN Qty = ? THEN abs(-9223372036854775807 - 1) ELSE 1 END", {99},
                 "Name");
    ASSERT_EQ(rs.recordCount(), 3);
    rs.moveTo(2);
    db->exec("UPDATE t SET Qty = 99 WHERE Name = 'c'");
    EXPECT_THROW(rs.requery(), DbError);
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.position(), 2);
    EXPECT_EQ(rs.text("Name"), "c");
    // The statement was reset: the connection still runs queries.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t").toInt(), 3);
}

// Another selection that fails part-way leaves the one before it whole: its
// rows, and its query for the next requery.
TEST_F(DbTest, RecordsetKeepsItsQueryWhenAnotherSelectionFails) {
    for (const RecordsetMode mode : {RecordsetMode::Rows, RecordsetMode::Keyset}) {
        Recordset rs(db, "t", "Qty >= ?", {2}, "Name", mode);
        ASSERT_EQ(rs.recordCount(), 2);
        EXPECT_THROW(rs.reselect("CASE WHEN Qty = ? THEN abs(-9223372036854775807 - 1) ELSE 1 END",
                                 {3}, "Name"),
                     DbError);
        EXPECT_EQ(rs.recordCount(), 2);
        db->exec("INSERT INTO t (Name, Qty) VALUES ('d', 4)");
        rs.requery();
        QStringList names;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            names << rs.text("Name");
        EXPECT_EQ(names, QStringList({"b", "c", "d"}));
        db->exec("DELETE FROM t WHERE Name = 'd'");
    }
}

TEST_F(DbTest, RecordsetMovesFindsAddsEditsAndDeletes) {
    for (RecordsetMode mode : {RecordsetMode::Rows, RecordsetMode::RowsAsReached}) {
        SCOPED_TRACE(static_cast<int>(mode));
        freshRows();
        Recordset rs(db, "t", "Qty >= ?", {1}, "Qty DESC", mode);
        ASSERT_EQ(rs.recordCount(), 3);
        EXPECT_EQ(rs.text("name"), "c"); // field names ignore case
        rs.moveLast();
        EXPECT_EQ(rs.text("Name"), "A");
        rs.moveNext();
        EXPECT_TRUE(rs.eof());
        rs.moveFirst();
        rs.movePrevious();
        EXPECT_TRUE(rs.bof());

        EXPECT_TRUE(rs.findFirst("Name = ?", {"b"}));
        EXPECT_EQ(rs.field("Qty").toDouble(), 2);
        EXPECT_FALSE(rs.findFirst("Name = ?", {"zz"}));
        EXPECT_EQ(rs.text("Name"), "b") << "a failed find keeps the position";

        // Edit writes only what was set, from the stored row.
        db->exec("UPDATE t SET Qty = 20 WHERE Name = 'b'");
        rs.edit();
        EXPECT_EQ(rs.field("Qty").toDouble(), 20);
        rs.setField("Name", "bb");
        rs.update();
        EXPECT_EQ(db->scalar("SELECT Qty FROM t WHERE Name = 'bb'").toDouble(), 20);

        rs.addNew();
        rs.setField("Name", "d");
        rs.update();
        EXPECT_EQ(rs.text("Name"), "d");
        EXPECT_EQ(rs.field("Qty").toDouble(), 0) << "numbers default to 0";
        EXPECT_EQ(rs.recordCount(), 4);

        rs.deleteCurrent();
        EXPECT_EQ(db->scalar("SELECT count(*) FROM t").toInt(), 3);

        rs.addNew();
        rs.setField("Name", "toolong");
        EXPECT_THROW(rs.update(), DbError);
    }
}

TEST_F(DbTest, AnEditNeverLandsOnAnotherRowOrVanishes) {
    Recordset rs(db, "t", {}, {}, "Name");
    rs.edit();
    rs.setField("Name", "edit");
    rs.moveNext(); // a move drops the pending edit
    EXPECT_FALSE(rs.editing());
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t WHERE Name = 'edit'").toInt(), 0);

    // A row deleted under the edit is a failure, not a quiet success.
    rs.moveFirst();
    rs.edit();
    db->exec("DELETE FROM t WHERE rowid = ?", {rs.key()});
    rs.setField("Name", "gone");
    EXPECT_THROW(rs.update(), DbError);
    EXPECT_FALSE(rs.editing());
}

TEST_F(DbTest, FindFirstFindsItsOwnRowWhateverAnotherConnectionAdds) {
    Recordset rs(db, "t", {}, {}, "Name"); // A, b, c
    // Another till adds a row that sorts before all of them and matches.
    Database::openPrivate(path)->exec("INSERT INTO t (Name, Qty) VALUES ('0', 5)");
    ASSERT_TRUE(rs.findFirst("Qty >= ?", {1})) << "a match held by the recordset was not found";
    EXPECT_EQ(rs.text("Name"), "A");
    EXPECT_EQ(rs.recordCount(), 3) << "the other till's row is no row of this recordset";
    EXPECT_FALSE(rs.findFirst("Name = ?", {"0"}));
    EXPECT_EQ(rs.text("Name"), "A");
}

TEST_F(DbTest, AnEditLandsOnTheRowItStartedOnAfterAFind) {
    for (RecordsetMode mode : {RecordsetMode::Rows, RecordsetMode::RowsAsReached}) {
        SCOPED_TRACE(static_cast<int>(mode));
        freshRows();
        Recordset rs(db, "t", {}, {}, "Name", mode); // A, b, c
        rs.edit();
        rs.setField("Qty", 42);
        ASSERT_TRUE(rs.findFirst("Name = ?", {"c"})); // a find does not drop the edit
        ASSERT_TRUE(rs.editing());
        rs.update();
        EXPECT_EQ(db->scalar("SELECT Qty FROM t WHERE Name = 'A'").toDouble(), 42);
        EXPECT_EQ(db->scalar("SELECT Qty FROM t WHERE Name = 'c'").toDouble(), 3);
        EXPECT_EQ(rs.text("Name"), "c");
        EXPECT_EQ(rs.field("Qty").toDouble(), 3);
    }
}

TEST_F(DbTest, AKeysetReadsTheCurrentRowAsStoredNowAndADeletedOneAsNoRow) {
    Recordset rs(db, "t", {}, {}, "Name", RecordsetMode::Keyset); // A, b, c
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.text("Name"), "A");
    auto other = Database::openPrivate(path);
    other->exec("UPDATE t SET Qty = 10 WHERE Name = 'b'");
    rs.moveNext();
    EXPECT_EQ(rs.field("Qty").toDouble(), 10) << "a keyset reads the row when it is shown";
    other->exec("UPDATE t SET Qty = 11 WHERE Name = 'b'");
    rs.refreshCurrent();
    EXPECT_EQ(rs.field("Qty").toDouble(), 11);

    // Another till deletes the row: it reads as none, and an edit fails.
    other->exec("DELETE FROM t WHERE Name = 'b'");
    rs.refreshCurrent();
    EXPECT_FALSE(rs.hasCurrent());
    EXPECT_TRUE(rs.field("Name").isNull());
    EXPECT_THROW(rs.edit(), DbError);
    rs.forgetCurrent();
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.text("Name"), "c") << "the row that followed is current";

    // An edit writes only what was set; an addition joins at the end.
    rs.edit();
    rs.setField("Name", "cc");
    rs.update();
    EXPECT_EQ(db->scalar("SELECT Qty FROM t WHERE Name = 'cc'").toDouble(), 3);
    EXPECT_EQ(rs.text("Name"), "cc");
    rs.addNew();
    rs.setField("Name", "0");
    rs.update();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.text("Name"), "0");
    rs.requery();
    EXPECT_EQ(rs.text("Name"), "0") << "in the order once run again";
}

TEST_F(DbTest, AKeysetWalkReadsAheadUnderOneLockAndHoldsNoneBetween) {
    db->exec("INSERT INTO t (Name, Qty) VALUES ('d', 4), ('e', 5)");
    Recordset rs(db, "t", {}, {}, "Name", RecordsetMode::Keyset); // A, b, c, d, e
    auto other = Database::openPrivate(path);
    other->setBusyTimeout(0);
    {
        Recordset::ReadAhead walk(rs, 3);
        EXPECT_EQ(rs.text("Name"), "A"); // A, b and c read at once
        // Nothing is held between reads: another till writes at once.
        EXPECT_NO_THROW(other->exec("UPDATE t SET Qty = 20 WHERE Name IN ('b', 'd')"));
        rs.moveNext();
        EXPECT_EQ(rs.field("Qty").toDouble(), 2) << "b as it stood at its read";
        // An edit starts from the row as stored now, not as read ahead.
        other->exec("UPDATE t SET Qty = 25 WHERE Name = 'c'");
        rs.moveNext();
        rs.edit();
        EXPECT_EQ(rs.field("Qty").toDouble(), 25);
        rs.setField("Name", "cc");
        rs.update();
        rs.moveTo(1);
        EXPECT_EQ(rs.field("Qty").toDouble(), 20);
        rs.moveTo(2);
        EXPECT_EQ(rs.text("Name"), "cc");
        rs.moveNext();
        EXPECT_EQ(rs.field("Qty").toDouble(), 20) << "d read past the first batch";
        other->exec("DELETE FROM t WHERE Name = 'e'");
        rs.moveNext();
        EXPECT_FALSE(rs.hasCurrent()) << "a row gone before its read is no row";
        EXPECT_TRUE(rs.field("Name").isNull());
        EXPECT_FALSE(db->inTransaction());
    }
    // After the walk each row is read when it is reached again.
    rs.moveFirst();
    EXPECT_EQ(rs.text("Name"), "A");
    other->exec("UPDATE t SET Qty = 40 WHERE Name = 'b'");
    rs.moveNext();
    EXPECT_EQ(rs.field("Qty").toDouble(), 40);
}

// A key reader that gives the first keys at once and the others as they are
// needed: reading the rows of the first keys, or counting them where the
// reader can, reads no more; a move past them reads what it needs, the last
// row, the count, a find and an addition read the rest, and a read that
// fails leaves the keys as they were until the next need.
TEST_F(DbTest, AKeysetReadsTheKeysItsReaderLeftForLaterWhenFirstNeeded) {
    db->exec("INSERT INTO t (Name, Qty) VALUES ('d', 4), ('e', 5)"); // A b c d e: keys 2 1 3 4 5
    const std::vector<qint64> all{2, 1, 3, 4, 5};
    int reads = 0;
    bool failNext = false;
    const KeyReader reader = [&]() -> std::optional<KeysRead> {
        KeysRead r{{2, 1}, {}, {}};
        r.more = [&](size_t wanted, const KeyList& held, bool& done) -> std::vector<qint64> {
            ++reads;
            if (failNext) {
                failNext = false;
                throw DbError("The file is in use.");
            }
            std::vector<qint64> out;
            for (size_t i = held.size(); i < all.size() && out.size() < wanted; ++i)
                out.push_back(all[i]);
            done = held.size() + out.size() == all.size();
            return out;
        };
        r.count = [] { return std::optional<int>(5); };
        return r;
    };
    auto keys = [](Recordset& rs) {
        std::vector<qint64> out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out.push_back(rs.key());
        return out;
    };
    struct Need {
        const char* name;
        std::function<void(Recordset&)> act;
        bool readsAll;
    };
    const std::vector<Need> needs = {
        {"a move past the first keys",
         [](Recordset& rs) {
             rs.moveTo(2);
             EXPECT_EQ(rs.text("Name"), "c");
         },
         false},
        {"Next past the first keys",
         [](Recordset& rs) {
             rs.moveNext();
             rs.moveNext();
             EXPECT_EQ(rs.text("Name"), "c");
         },
         false},
        {"the last row",
         [](Recordset& rs) {
             rs.moveLast();
             EXPECT_EQ(rs.text("Name"), "e");
         },
         true},
        {"the count", [](Recordset& rs) { EXPECT_EQ(rs.recordCount(), 5); }, true},
        {"a find",
         [](Recordset& rs) {
             ASSERT_TRUE(rs.findFirst("Qty = ?", {4}));
             EXPECT_EQ(rs.position(), 3);
         },
         true},
        {"an addition, after them",
         [&](Recordset& rs) {
             rs.addNew();
             rs.setField("Name", "0");
             rs.update();
             EXPECT_EQ(rs.position(), 5);
             EXPECT_EQ(rs.recordCount(), 6);
             EXPECT_EQ(rs.keyAt(4), 5);
             db->exec("DELETE FROM t WHERE Name = '0'");
             rs.forgetCurrent();
         },
         true},
    };
    for (const Need& need : needs) {
        SCOPED_TRACE(need.name);
        reads = 0;
        Recordset rs(db, "t", {}, {}, "Name", reader);
        EXPECT_EQ(rs.text("Name"), "A");
        rs.moveNext();
        EXPECT_EQ(rs.text("Name"), "b");
        EXPECT_FALSE(rs.eof());
        EXPECT_EQ(rs.countRows(), 5);
        EXPECT_EQ(reads, 0);
        rs.moveFirst();
        need.act(rs);
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(rs.allKeysRead(), need.readsAll);
        EXPECT_EQ(keys(rs), all);
        EXPECT_TRUE(rs.allKeysRead());
    }
    // A failing read changes nothing, and is tried again.
    Recordset rs(db, "t", {}, {}, "Name", reader);
    reads = 0;
    failNext = true;
    rs.moveNext();
    rs.moveNext();
    EXPECT_THROW(rs.text("Name"), DbError);
    EXPECT_EQ(rs.position(), 2);
    EXPECT_FALSE(rs.allKeysRead());
    EXPECT_EQ(rs.text("Name"), "c");
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(keys(rs), all);
}

// More rows than one read takes: the first read has the row reached and the
// ones after it, the rest wait for the walk.
TEST_F(DbTest, RowsAsReachedReadsEachRowWhenReachedAndKeepsItAsRowsDo) {
    {
        Transaction tx(*db);
        for (int i = 0; i < Recordset::kRowsPerRead + 20; ++i)
            db->exec("INSERT INTO t (Name, Qty) VALUES (?, ?)", {QString::number(i), 10 + i});
        tx.commit();
    }
    Recordset rs(db, "t", {}, {}, "Qty", RecordsetMode::RowsAsReached); // A, b, c, "0", ...
    ASSERT_EQ(rs.recordCount(), Recordset::kRowsPerRead + 23);
    auto other = Database::openPrivate(path);
    other->setBusyTimeout(0);
    // Nothing but the keys came with the query.
    other->exec("UPDATE t SET Name = 'AA' WHERE Name = 'A'");
    EXPECT_EQ(rs.text("Name"), "AA") << "read when first reached";
    // b came with A; once read, a row is kept as read until it is read again.
    other->exec("UPDATE t SET Name = 'bb' WHERE Name = 'b'");
    rs.moveNext();
    EXPECT_EQ(rs.text("Name"), "b");
    rs.refreshCurrent();
    EXPECT_EQ(rs.text("Name"), "bb");
    EXPECT_FALSE(db->inTransaction());

    // A row that cannot be read now (the file held by another till) fails
    // the read, and is read at the next look.
    rs.moveLast();
    db->setBusyTimeout(0);
    other->exec("BEGIN EXCLUSIVE");
    EXPECT_THROW(rs.field("Name"), DbError);
    other->exec("COMMIT");
    EXPECT_EQ(rs.text("Name"), QString::number(Recordset::kRowsPerRead + 19));

    // Past the first read: a row gone before it is reached is no row, and
    // refused as Rows refuses a row deleted meanwhile; the next one shows as
    // stored when it is reached.
    const int past = Recordset::kRowsPerRead + 5;
    other->exec("DELETE FROM t WHERE Qty = ?", {10 + past - 3});
    other->exec("UPDATE t SET Name = 'late' WHERE Qty = ?", {10 + past - 2});
    rs.moveTo(past);
    EXPECT_FALSE(rs.hasCurrent());
    EXPECT_TRUE(rs.field("Name").isNull());
    EXPECT_THROW(rs.refreshCurrent(), DbError);
    EXPECT_THROW(rs.edit(), DbError);
    rs.moveNext();
    EXPECT_TRUE(rs.hasCurrent());
    EXPECT_EQ(rs.text("Name"), "late");

    // Edits, additions and deletions as in Rows.
    rs.moveFirst();
    rs.edit();
    rs.setField("Qty", 7);
    rs.update();
    EXPECT_EQ(rs.field("Qty").toDouble(), 7);
    rs.addNew();
    rs.setField("Name", "new");
    rs.update();
    EXPECT_EQ(rs.text("Name"), "new");
    EXPECT_EQ(rs.recordCount(), Recordset::kRowsPerRead + 24);
    rs.deleteCurrent();
    EXPECT_EQ(rs.recordCount(), Recordset::kRowsPerRead + 23);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t WHERE Name = 'new'").toInt(), 0);
    rs.moveTo(1);
    EXPECT_EQ(rs.text("Name"), "bb");
}

TEST_F(DbTest, TransactionRollsBackUnlessCommitted) {
    {
        Transaction tx(*db);
        db->exec("DELETE FROM t");
    }
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t").toInt(), 3);
    {
        Transaction tx(*db);
        db->exec("DELETE FROM t WHERE Name = 'A'");
        tx.commit();
    }
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t").toInt(), 2);
}

} // namespace
