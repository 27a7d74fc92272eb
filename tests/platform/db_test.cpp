#include "platform/db.h"
#include "platform/recordset.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

TEST_F(DbTest, NullIsKeptApartFromEmptyText) {
    db->exec("INSERT INTO t (Name) VALUES (?)", {QVariant()});
    db->exec("INSERT INTO t (Name) VALUES (?)", {QString("")});
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t WHERE Name IS NULL").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t WHERE Name = ''").toInt(), 1);
    Recordset rs(db, "t", "Name IS NULL");
    ASSERT_EQ(rs.recordCount(), 1);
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

TEST_F(DbTest, TextComparesIgnoringCase) {
    EXPECT_EQ(db->scalar("SELECT Qty FROM t WHERE Name = ?", {"a"}).toDouble(), 1);
    Recordset rs(db, "t", {}, {}, "Name");
    QStringList order;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        order << rs.text("Name");
    EXPECT_EQ(order, QStringList({"A", "b", "c"}));
}

TEST_F(DbTest, RecordsetMovesFindsAddsEditsAndDeletes) {
    Recordset rs(db, "t", "Qty >= ?", {1}, "Qty DESC");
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
