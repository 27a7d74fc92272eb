#include "data/fresh_folder.h"
#include "data/schema.h"
#include "platform/db.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using bv::data::FieldKind;
using bv::data::makeFreshFolder;
using bv::data::schema;
using bv::platform::Database;
using bv::platform::DbError;

std::string str(const QString& s) {
    return s.toStdString();
}

class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QString error;
        ASSERT_TRUE(makeFreshFolder(dir_.path(), &error)) << error.toStdString();
    }
    void TearDown() override { Database::closeAll(); }

    std::shared_ptr<Database> file(const QString& name) {
        return Database::openPrivate(dir_.filePath(name));
    }

    QTemporaryDir dir_;
};

TEST_F(SchemaTest, FreshFilesMatchTheLayoutsFieldForField) {
    for (const QString& name : bv::data::databaseFiles()) {
        auto db = file(name);
        const QStringList diff = bv::data::schemaDifferences(*db, name);
        EXPECT_TRUE(diff.isEmpty()) << str(name) << ":\n" << str(diff.join(QLatin1Char('\n')));
    }
    // The comparison above follows the layouts; these few fix the kinds'
    // column types on their own, so a wrong mapping cannot hide behind it.
    struct Expect {
        const char* file;
        const char* table;
        const char* field;
        const char* type;
        bool notNull;
    };
    const Expect cases[] = {
        {"Stock.mdb", "Table1", "ID", "INTEGER", false},
        {"Stock.mdb", "Table1", "Item", "TEXT", false},
        {"Stock.mdb", "Table1", "Cost", "REAL", true},
        {"Stock.mdb", "Table1", "UseSpecial", "INTEGER", true},
        {"Customer.mdb", "InvoiceRecord", "Date", "TEXT", false},
        {"Customer.mdb", "InvoiceRecord", "Received", "REAL", true},
        {"Prefs.mdb", "Global", "RefNumber", "INTEGER", true},
        {"Constant.mdb", "Table2", "ProfitDef", "TEXT", false},
    };
    for (const Expect& c : cases) {
        auto db = file(QString::fromLatin1(c.file));
        const auto rows = db->query(
            QStringLiteral("SELECT type, \"notnull\" FROM pragma_table_info(?) WHERE name = ?"),
            {QString::fromLatin1(c.table), QString::fromLatin1(c.field)});
        ASSERT_EQ(rows.size(), 1u) << c.file << " " << c.table << "." << c.field;
        EXPECT_EQ(str(rows[0][0].toString()), c.type) << c.table << "." << c.field;
        EXPECT_EQ(rows[0][1].toInt() != 0, c.notNull) << c.table << "." << c.field;
    }
}

TEST_F(SchemaTest, DifferencesNameWhatIsWrong) {
    // A file made by hand with one column swapped and one missing.
    const QString path = dir_.filePath(QStringLiteral("Odd.mdb"));
    auto db = Database::create(path);
    db->execScript(QStringLiteral("CREATE TABLE \"Sales\" (\"ID\" INTEGER PRIMARY KEY, "
                                  "\"Gross\" REAL NOT NULL DEFAULT 0, \"SaleDate\" TEXT);"
                                  "CREATE TABLE \"Extra\" (\"x\" TEXT);"));
    const QStringList diff = bv::data::schemaDifferences(*db, QStringLiteral("Sales.mdb"));
    const QString all = diff.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("column 1: Gross, expected SaleDate"))) << str(all);
    EXPECT_TRUE(all.contains(QStringLiteral("missing, expected Discount"))) << str(all);
    EXPECT_TRUE(all.contains(QStringLiteral("Extra: table is not in the layout"))) << str(all);
}

TEST_F(SchemaTest, SalesTablesKeepTheExportColumnOrder) {
    const QStringList lines = {"ID",        "SaleDate", "StockNo", "Description", "Quantity",
                               "Price",     "Unit",     "Total",   "UserName",    "Customer",
                               "RefNumber", "Profit",   "Tax"};
    const QStringList summaries = {"ID",       "SaleDate",  "Gross",  "Discount", "Purchase",
                                   "Cash",     "Other",     "Charge", "CCNo",     "UserName",
                                   "Customer", "RefNumber", "Recd",   "Outstand", "Type",
                                   "Payments", "Profit",    "Tax"};
    EXPECT_EQ(file(QStringLiteral("SalesTmp.mdb"))->columns(QStringLiteral("Sales")), lines);
    EXPECT_EQ(file(QStringLiteral("Sales.mdb"))->columns(QStringLiteral("Sales")), summaries);

    // Read by position, as the exports do: a row comes back in that order.
    auto db = file(QStringLiteral("Sales.mdb"));
    db->exec(QStringLiteral("INSERT INTO \"Sales\" (\"SaleDate\", \"Gross\", \"Type\", \"Tax\") "
                            "VALUES (?, ?, ?, ?)"),
             {QStringLiteral("2024-03-01"), 12.5, QStringLiteral("Cash Sale"), 1.25});
    const auto rows = db->query(QStringLiteral("SELECT * FROM \"Sales\""));
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 18u);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("2024-03-01"));
    EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 12.5);
    EXPECT_TRUE(rows[0][8].isNull()); // CCNo is never written
    EXPECT_EQ(rows[0][14].toString(), QStringLiteral("Cash Sale"));
    EXPECT_DOUBLE_EQ(rows[0][17].toDouble(), 1.25);
}

TEST_F(SchemaTest, SingleRowTablesHoldOneRowOfInitialValues) {
    for (const auto& t : schema()) {
        if (!t.singleRow) continue;
        auto db = file(t.file);
        const QString table = bv::platform::quoteIdentifier(t.table);
        ASSERT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(), 1)
            << str(t.table);
        const auto rows = db->query(QStringLiteral("SELECT * FROM ") + table);
        for (size_t i = 0; i < t.fields.size(); ++i) {
            const auto& f = t.fields[i];
            const QVariant stored = rows[0][i];
            const std::string where = str(t.table + QLatin1Char('.') + f.name);
            ASSERT_FALSE(stored.isNull()) << where;
            // Texts must stay texts ("0", "12.5"), or the pages would show
            // "0.0" and a case-sensitive compare of T1 with "0" would fail.
            if (f.initial.typeId() == QMetaType::QString) {
                EXPECT_EQ(stored.typeId(), QMetaType::QString) << where;
                EXPECT_EQ(stored.toString(), f.initial.toString()) << where;
            } else {
                EXPECT_NE(stored.typeId(), QMetaType::QString) << where;
                EXPECT_DOUBLE_EQ(stored.toDouble(), f.initial.toDouble()) << where;
            }
        }
    }
}

TEST_F(SchemaTest, FreshRecordsHoldTheDocumentedInitialValues) {
    struct Spot {
        const char* file;
        const char* table;
        const char* field;
        QVariant value;
    };
    const Spot spots[] = {
        {"Prefs.mdb", "Local", "CompName", QStringLiteral("\\\\Default")},
        {"Prefs.mdb", "Local", "ShareName", QStringLiteral("\\Hard disk")},
        {"Prefs.mdb", "Local", "InventoryLocation", QStringLiteral("\\Brevant\\")},
        {"Prefs.mdb", "Local", "CustomerName", QStringLiteral("Customer.mdb")},
        {"Prefs.mdb", "Local", "InventoryConnect", QStringLiteral("Access")},
        {"Prefs.mdb", "Local", "LocalNetwork", 0},
        {"Prefs.mdb", "Global", "RefNumber", 1000},
        {"Prefs.mdb", "Global", "N1", 0},
        {"Prefs.mdb", "Global", "T2", QStringLiteral("0")},
        {"Prefs.mdb", "Global", "Group01", QStringLiteral("")},
        {"Prefs.mdb", "TicketSettings", "AutoCount", QStringLiteral("No change")},
        {"Constant.mdb", "Table2", "ProfitDef", QStringLiteral("66")},
        {"Constant.mdb", "Table2", "TaxDefS", QStringLiteral("12.5")},
        {"Constant.mdb", "Table2", "PriceB2", QStringLiteral("5")},
        {"Constant.mdb", "Table2", "PriceS5", QStringLiteral("40")},
        {"Constant.mdb", "Table2", "Fee", QStringLiteral("0.25")},
        {"Constant.mdb", "Table2", "Currency", QStringLiteral("$")},
        {"Constant.mdb", "Table2", "DCommSet", QStringLiteral("9600,N,8,1")},
        {"Constant.mdb", "Table2", "EFTPOS", 1},
        {"Constant.mdb", "Table2", "Drawer", 1},
        {"Constant.mdb", "Table2", "PrintTax", 1},
        {"Constant.mdb", "Table2", "Sec6", 1},
        {"Constant.mdb", "Table2", "Sec4", 0},
        {"Constant.mdb", "Table2", "DCDoll1", QStringLiteral("0.00")},
        {"Constant.mdb", "Table2", "DCPerc5", QStringLiteral("0.00")},
        {"Constant.mdb", "Table2", "FloorLimit", QStringLiteral("0.00")},
        {"Constant.mdb", "Table2", "Round3", 1},
        {"Constant.mdb", "Table2", "Round1", 0},
        {"Constant.mdb", "Table2", "YN2", 1},
        {"Constant.mdb", "Table2", "YN1", 0},
        {"Constant.mdb", "Table2", "T4", QStringLiteral("1")},
        {"Constant.mdb", "Table2", "RoundDoll", QStringLiteral("")},
        {"Constant.mdb", "Table2", "AdminPW", QStringLiteral("")},
        {"Constant.mdb", "Table2", "F17Other", QStringLiteral("Other")},
        {"Constant.mdb", "Table2", "Group03", QStringLiteral("2000")},
        {"Constant.mdb", "Table2", "RollIndex", QStringLiteral("-1")},
        {"Constant.mdb", "Table2", "Footer2",
         QStringLiteral("Payment to be made within 28 days of Invoice.")},
        {"Constant.mdb", "PrintSettings", "PrintMult", QStringLiteral("1")},
        {"Constant.mdb", "PrintSettings", "LoRes", 1},
        {"Constant.mdb", "PrintSettings", "HiRes", 0},
        {"Constant.mdb", "Users", "PW20", QStringLiteral("")},
    };
    for (const Spot& s : spots) {
        auto db = file(QString::fromLatin1(s.file));
        const QVariant stored =
            db->scalar(QStringLiteral("SELECT %1 FROM %2")
                           .arg(bv::platform::quoteIdentifier(QString::fromLatin1(s.field)),
                                bv::platform::quoteIdentifier(QString::fromLatin1(s.table))));
        if (s.value.typeId() == QMetaType::QString)
            EXPECT_EQ(str(stored.toString()), str(s.value.toString())) << s.table << "." << s.field;
        else
            EXPECT_EQ(stored.toInt(), s.value.toInt()) << s.table << "." << s.field;
    }
}

TEST_F(SchemaTest, TextLimitsAcceptExactlyTheLimitAndRefuseOneMore) {
    struct Limit {
        const char* file;
        const char* table;
        const char* field;
        int limit;
    };
    const Limit cases[] = {
        {"Prefs.mdb", "Global", "Group01", 50},     {"Prefs.mdb", "Global", "T1", 50},
        {"Constant.mdb", "Table2", "Currency", 3},  {"Constant.mdb", "Table2", "Footer3", 60},
        {"Constant.mdb", "Users", "Name20", 20},    {"Constant.mdb", "Users", "PW1", 128},
        {"Constant.mdb", "Table2", "AdminPW", 128},
    };
    for (const Limit& c : cases) {
        auto db = file(QString::fromLatin1(c.file));
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = ?")
                                .arg(bv::platform::quoteIdentifier(QString::fromLatin1(c.table)),
                                     bv::platform::quoteIdentifier(QString::fromLatin1(c.field)));
        // Characters count, not bytes: a limit of accented letters passes.
        EXPECT_NO_THROW(db->exec(sql, {QString(c.limit, QChar(0x00FC))})) << c.field;
        try {
            db->exec(sql, {QString(c.limit + 1, QLatin1Char('x'))});
            ADD_FAILURE() << c.field << ": a text over the limit was stored";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.tooLong()) << c.field << ": " << str(e.message());
            EXPECT_EQ(str(e.field()), c.field);
            EXPECT_EQ(e.limit(), c.limit) << c.field;
        }
    }

    // The same refusal for a new row of a trading table, in the operator's words.
    auto stock = file(QStringLiteral("Stock.mdb"));
    const QString insert = QStringLiteral("INSERT INTO \"Table1\" (\"Item\") VALUES (?)");
    EXPECT_NO_THROW(stock->exec(insert, {QString(50, QLatin1Char('a'))}));
    try {
        stock->exec(insert, {QString(51, QLatin1Char('a'))});
        ADD_FAILURE() << "a 51-character item name was stored";
    } catch (const DbError& e) {
        EXPECT_EQ(str(e.message()), "Your text length is too long. The maximum length for this "
                                    "field is 50 characters. Please edit your entry.");
    }
    EXPECT_EQ(stock->scalar(QStringLiteral("SELECT count(*) FROM \"Table1\"")).toInt(), 1);
}

TEST_F(SchemaTest, WholeNumberFieldsRefuseValuesOutsideTheirRange) {
    auto prefs = file(QStringLiteral("Prefs.mdb"));
    // A lock holds 0 or 1; anything else would read as held for ever.
    EXPECT_THROW(prefs->exec(QStringLiteral("UPDATE \"Global\" SET \"N1\" = ?"), {2}), DbError);
    EXPECT_THROW(prefs->exec(QStringLiteral("UPDATE \"Global\" SET \"N2\" = ?"), {-1}), DbError);
    EXPECT_NO_THROW(prefs->exec(QStringLiteral("UPDATE \"Global\" SET \"N1\" = ?"), {1}));
    EXPECT_THROW(prefs->exec(QStringLiteral("UPDATE \"TicketSettings\" SET \"BC\" = ?"), {-1}),
                 DbError);

    // The serial counter goes past 32767, and the sales rows keep its value.
    prefs->exec(QStringLiteral("UPDATE \"Global\" SET \"RefNumber\" = ?"), {40000});
    EXPECT_EQ(prefs->scalar(QStringLiteral("SELECT \"RefNumber\" FROM \"Global\"")).toInt(), 40000);
    for (const char* name : {"Sales.mdb", "SalesTmp.mdb"}) {
        auto sales = file(QString::fromLatin1(name));
        sales->exec(QStringLiteral("INSERT INTO \"Sales\" (\"RefNumber\") VALUES (?)"), {40000});
        EXPECT_EQ(sales->scalar(QStringLiteral("SELECT \"RefNumber\" FROM \"Sales\"")).toInt(),
                  40000)
            << name;
    }
}

TEST_F(SchemaTest, UnsetNumbersReadZeroAndTextsCompareIgnoringCase) {
    auto customer = file(QStringLiteral("Customer.mdb"));
    customer->exec(QStringLiteral("INSERT INTO \"InvoiceRecord\" (\"CustomerNo\", \"Received\") "
                                  "VALUES (?, ?)"),
                   {QStringLiteral("C1"), 20.0});
    const auto entry = customer->query(
        QStringLiteral("SELECT \"Invoice\", \"Balance\", \"Layby\" FROM \"InvoiceRecord\""));
    ASSERT_EQ(entry.size(), 1u);
    for (const QVariant& v : entry[0]) {
        EXPECT_FALSE(v.isNull());
        EXPECT_EQ(v.toDouble(), 0.0);
    }

    auto stock = file(QStringLiteral("Stock.mdb"));
    stock->exec(QStringLiteral("INSERT INTO \"Table1\" (\"Item\", \"BarcodeNo\") VALUES (?, ?)"),
                {QStringLiteral("Green Apple"), QStringLiteral("abc123")});
    EXPECT_EQ(
        stock
            ->scalar(QStringLiteral("SELECT \"Item\" FROM \"Table1\" WHERE \"BarcodeNo\" = ?"),
                     {QStringLiteral("ABC123")})
            .toString(),
        QStringLiteral("Green Apple"));
    EXPECT_EQ(stock->scalar(QStringLiteral("SELECT \"StockCount\" FROM \"Table1\"")).toDouble(),
              0.0);

    // The item slots are the exception: they name an item letter for letter.
    auto prefs = file(QStringLiteral("Prefs.mdb"));
    prefs->exec(QStringLiteral("UPDATE \"Global\" SET \"T1\" = ?"), {QStringLiteral("Apple")});
    EXPECT_EQ(prefs->exec(QStringLiteral("UPDATE \"Global\" SET \"T1\" = '0' WHERE \"T1\" = ?"),
                          {QStringLiteral("apple")}),
              0);
}

TEST_F(SchemaTest, LookUpsUseAnIndex) {
    struct LookUp {
        const char* file;
        const char* table;
        const char* field;
    };
    const LookUp cases[] = {
        {"Stock.mdb", "Table1", "BarcodeNo"},
        {"Stock.mdb", "Table1", "StockNo"},
        {"Stock.mdb", "Table1", "Item"},
        {"Stock.mdb", "Table1", "Group"},
        {"Stock.mdb", "Table1", "Supplier"},
        {"Customer.mdb", "Table1", "CustNo"},
        {"Customer.mdb", "Suppliers", "SupplierNo"},
        {"Customer.mdb", "InvoiceRecord", "CustomerNo"},
        {"Sales.mdb", "Sales", "SaleDate"},
        {"Sales.mdb", "Sales", "RefNumber"},
        {"SalesTmp.mdb", "Sales", "StockNo"},
        {"SalesTmp.mdb", "Sales", "Customer"},
    };
    for (const LookUp& c : cases) {
        auto db = file(QString::fromLatin1(c.file));
        QString plan;
        for (const auto& row :
             db->query(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM %1 WHERE %2 = ?")
                           .arg(bv::platform::quoteIdentifier(QString::fromLatin1(c.table)),
                                bv::platform::quoteIdentifier(QString::fromLatin1(c.field))),
                       {QStringLiteral("x")}))
            plan += row.back().toString();
        EXPECT_TRUE(plan.contains(QStringLiteral("INDEX")))
            << c.table << "." << c.field << ": " << str(plan);
    }
}

TEST(SchemaFreshFolderTest, MakesAllSixFilesAndNothingElse) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = tmp.filePath(QStringLiteral("shop/till 1"));
    EXPECT_FALSE(bv::data::folderHasDatabases(folder));
    QString error;
    ASSERT_TRUE(makeFreshFolder(folder, &error)) << str(error);
    EXPECT_TRUE(bv::data::folderHasDatabases(folder));
    // No temporary or journal file is left behind.
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    QStringList expected = bv::data::databaseFiles();
    files.sort();
    expected.sort();
    EXPECT_EQ(files, expected);
}

TEST(SchemaFreshFolderTest, RefusesAFolderThatHoldsOneOfTheFiles) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString stock = tmp.filePath(QStringLiteral("Stock.mdb"));
    {
        QFile f(stock);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the shop's own stock");
    }
    QString error;
    EXPECT_FALSE(makeFreshFolder(tmp.path(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Stock.mdb"))) << str(error);

    QFile f(stock);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the shop's own stock"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Stock.mdb")});
}

TEST(SchemaFreshFolderTest, OpeningAMissingFileFailsAndCreatesNothing) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    EXPECT_THROW(Database::open(tmp.filePath(QStringLiteral("Sales.mdb"))), DbError);
    EXPECT_THROW(Database::open(tmp.filePath(QStringLiteral("Sales"))), DbError);
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
