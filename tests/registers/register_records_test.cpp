// The register's selection: suggested numbers, the duplicate check, the
// value list, the type-ahead, the find, the sort, and the trash.
#include "platform/db.h"
#include "registers/register_records.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

using namespace bv;
using registers::RegisterRecords;

namespace {

class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        db = platform::Database::open(folder.file("Customer.mdb"));
    }
    void add(const QString& no, const QString& surname, double balance = 0, double dc = 0) {
        db->exec(QStringLiteral("INSERT INTO Table1 (CustNo, Surname, Balance, NormalDC) VALUES "
                                "(?, ?, ?, ?)"),
                 {no, surname, balance, dc});
    }
    RegisterRecords open() { return RegisterRecords(db, registers::customerRegisterConfig()); }
    // The numbers of the selection, in its order; the current row stays.
    static QStringList numbers(RegisterRecords& r) {
        const int at = r.rows().position();
        QStringList out;
        for (int i = 0; i < r.rows().recordCount(); ++i) {
            r.rows().moveTo(i);
            out << r.rows().text(QStringLiteral("CustNo"));
        }
        r.rows().moveTo(at);
        return out;
    }
    test::TillFolder folder;
    std::shared_ptr<platform::Database> db;
};

TEST(SuggestedNumber, LeadingNumberOfTheLastRowPlusOne) {
    const std::pair<std::optional<QString>, const char*> cases[] = {
        {QStringLiteral("1005"), "1006"},
        {QStringLiteral("17B"), "18"},
        {QStringLiteral("C-17"), "1"},
        {QStringLiteral(""), "1"},
        {std::nullopt, "1"},
        {QStringLiteral("99.5"), "100.5"},
    };
    for (const auto& [last, expected] : cases)
        EXPECT_EQ(registers::suggestedNumber(last), QString::fromLatin1(expected))
            << last.value_or(QStringLiteral("<none>")).toStdString();
}

TEST_F(RecordsTest, SuggestionFollowsTheSelectionsOrder) {
    auto r = open();
    EXPECT_EQ(r.suggestNumber(), QStringLiteral("1")); // empty table
    add(QStringLiteral("1005"), QStringLiteral("Adams"));
    add(QStringLiteral("17B"), QStringLiteral("Zeta"));
    add(QStringLiteral("2000"), QStringLiteral("Miller"));
    r.showAll();
    EXPECT_EQ(r.suggestNumber(), QStringLiteral("2001"));
    ASSERT_TRUE(r.sort(QStringLiteral("Surname")));
    EXPECT_EQ(r.suggestNumber(), QStringLiteral("18")); // Zeta is last by surname
    EXPECT_EQ(r.currentNumber(), QStringLiteral("17B"));
}

TEST_F(RecordsTest, DuplicateCheckSeesTheWholeTableAndCountsLetterCase) {
    add(QStringLiteral("17B"), QStringLiteral("First"));
    add(QStringLiteral("1005"), QStringLiteral("Smith"));
    auto r = open();
    ASSERT_TRUE(r.find(QStringLiteral("Surname"), QStringLiteral("smith")));
    ASSERT_EQ(r.rows().recordCount(), 1);
    EXPECT_TRUE(r.numberTaken(QStringLiteral("17B"))); // the first row, outside the find
    EXPECT_FALSE(r.numberTaken(QStringLiteral("17b")));
    EXPECT_FALSE(r.numberTaken(QStringLiteral("17")));
    // The row with the number when the find holds it, else the last row.
    r.goToNumberOrLast(QStringLiteral("17B"));
    EXPECT_EQ(r.currentNumber(), QStringLiteral("1005"));
    r.showAll();
    r.goToNumberOrLast(QStringLiteral("17B"));
    EXPECT_EQ(r.currentNumber(), QStringLiteral("17B"));
}

TEST_F(RecordsTest, ValueListIsTheBoxTextsInOrderAndLeavesNoRowCurrent) {
    add(QStringLiteral("1"), QStringLiteral("SMITH"), -12.5, 5);
    add(QStringLiteral("2"), QStringLiteral("Brown"), 3, 12.5);
    add(QStringLiteral("3"), QStringLiteral("Smithers"), 0, 0);
    add(QStringLiteral("4"), QString(), 0, 0);
    add(QStringLiteral("5"), QStringLiteral("smith"), 0, 0);
    auto r = open();
    ASSERT_TRUE(r.sort(QStringLiteral("Surname")));
    const data::ValueList surnames = r.fillValueList(QStringLiteral("Surname"));
    EXPECT_EQ(surnames.values(),
              (QStringList{QStringLiteral("Brown"), QStringLiteral("SMITH"),
                           QStringLiteral("smith"), QStringLiteral("Smithers")}));
    EXPECT_FALSE(r.hasCurrent());
    EXPECT_EQ(r.rows().recordCount(), 5); // the whole table again: the sort is gone
    EXPECT_EQ(r.fillValueList(QStringLiteral("Balance")).values(),
              (QStringList{QStringLiteral("-12.50"), QStringLiteral("0.00"), QStringLiteral("0.00"),
                           QStringLiteral("0.00"), QStringLiteral("3.00")}));
    EXPECT_EQ(r.fillValueList(QStringLiteral("NormalDC")).values(),
              (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                           QStringLiteral("12.5"), QStringLiteral("5")}));
    EXPECT_THROW(r.fillValueList(QStringLiteral("Notes")), std::invalid_argument);

    // Type-ahead "sm" over Brown, SMITH, Smithers: SMITH; then its find
    // brings every smith in any mix of case.
    const int i = registers::typeAheadIndex(surnames, QStringLiteral("sm"));
    ASSERT_EQ(i, 1);
    EXPECT_EQ(registers::typeAheadIndex(surnames, QStringLiteral("SMITHE")), 3);
    EXPECT_EQ(registers::typeAheadIndex(surnames, QStringLiteral("x")), -1);
    // Between two entries: none begins with it, none is highlighted.
    EXPECT_EQ(registers::typeAheadIndex(surnames, QStringLiteral("Bz")), -1);
    EXPECT_EQ(registers::typeAheadIndex(surnames, QString()), -1);
    ASSERT_TRUE(r.find(QStringLiteral("Surname"), surnames.at(i)));
    EXPECT_EQ(numbers(r), (QStringList{QStringLiteral("1"), QStringLiteral("5")}));
    EXPECT_EQ(r.currentNumber(), QStringLiteral("1"));
}

TEST_F(RecordsTest, FindComparesNumbersAsNumbersAndTextIgnoringCase) {
    add(QStringLiteral("1"), QStringLiteral("Émile"), -12.5, 12.5);
    add(QStringLiteral("2"), QStringLiteral("ÉMILE"), -12.5, 5);
    add(QStringLiteral("3"), QStringLiteral("Other"), 0.1 + 0.2, 5);
    auto r = open();
    struct Case {
        const char* entry;
        const char* value;
        QStringList found;
    };
    const Case cases[] = {
        {"Surname", "émile", {QStringLiteral("1"), QStringLiteral("2")}},
        {"Balance", "-12.50", {QStringLiteral("1"), QStringLiteral("2")}},
        {"Balance", "0.30", {QStringLiteral("3")}}, // stored 0.30000000000000004
        {"NormalDC", "5", {QStringLiteral("2"), QStringLiteral("3")}},
        {"NormalDC", "12.50", {QStringLiteral("1")}},
        {"CustNo", "4", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(r.find(QString::fromLatin1(c.entry), QString::fromUtf8(c.value))) << c.entry;
        EXPECT_EQ(numbers(r), c.found) << c.entry << " " << c.value;
    }
    EXPECT_FALSE(r.hasCurrent());
    // A field outside the list leaves the selection as it was.
    ASSERT_TRUE(r.find(QStringLiteral("Surname"), QStringLiteral("other")));
    EXPECT_FALSE(r.find(QStringLiteral("Notes"), QStringLiteral("x")));
    EXPECT_EQ(numbers(r), QStringList{QStringLiteral("3")});
}

TEST_F(RecordsTest, AFindTypedInAsciiFindsEveryLetterThatFoldsToIt) {
    // The Kelvin sign folds to "k" and the long s to "s": names stored with
    // them are the names typed in plain letters, as the other finds have it.
    add(QStringLiteral("1"), QStringLiteral("Smith"));
    add(QStringLiteral("2"), QString::fromUtf8("\u017Fmith"));
    add(QStringLiteral("3"), QStringLiteral("SMITH"));
    add(QStringLiteral("4"), QString::fromUtf8("SMIT\u0127")); // h with stroke: no h
    add(QStringLiteral("5"), QString::fromUtf8("Smi\u0167h")); // t with stroke: no t
    add(QStringLiteral("6"), QString::fromUtf8("\u212Airk"));
    add(QStringLiteral("7"), QStringLiteral("kirk"));
    add(QStringLiteral("8"), QString::fromUtf8("KIR\u212A"));
    add(QStringLiteral("9"), QString::fromUtf8("Smiths\u017F"));
    add(QStringLiteral("10"), QStringLiteral("Smit"));
    auto r = open();
    const struct {
        const char* value;
        QStringList found;
    } cases[] = {
        {"smith", {"1", "2", "3"}},
        {"SMITH", {"1", "2", "3"}},
        {"Kirk", {"6", "7", "8"}},
        {"smithss", {"9"}},
        {"smit", {"10"}},
        {"\u017FMITH", {"1", "2", "3"}}, // typed with the long s itself
        {"nobody", {}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(r.find(QStringLiteral("Surname"), QString::fromUtf8(c.value))) << c.value;
        EXPECT_EQ(numbers(r), c.found) << c.value;
    }
    // The customer number has its index too; a field without one still finds.
    ASSERT_TRUE(r.find(QStringLiteral("CustNo"), QStringLiteral("10")));
    EXPECT_EQ(numbers(r), QStringList{QStringLiteral("10")});
    db->exec(QStringLiteral("UPDATE Table1 SET City = ? WHERE CustNo = '6'"),
             {QString::fromUtf8("\u212Aew")});
    ASSERT_TRUE(r.find(QStringLiteral("City"), QStringLiteral("KEW")));
    EXPECT_EQ(numbers(r), QStringList{QStringLiteral("6")});
}

TEST_F(RecordsTest, SortOrdersTextAsTextNumbersAsNumbersThenBySurname) {
    add(QStringLiteral("9"), QStringLiteral("b"), 100);
    add(QStringLiteral("10"), QStringLiteral("A"), -5);
    add(QStringLiteral("2"), QStringLiteral("c"), 20);
    add(QStringLiteral("2"), QStringLiteral("a"), 20);
    auto r = open();
    ASSERT_TRUE(r.sort(QStringLiteral("CustNo")));
    EXPECT_EQ(numbers(r), (QStringList{QStringLiteral("10"), QStringLiteral("2"),
                                       QStringLiteral("2"), QStringLiteral("9")}));
    r.rows().moveTo(1);
    EXPECT_EQ(r.rows().text(QStringLiteral("Surname")), QStringLiteral("a"));
    ASSERT_TRUE(r.sort(QStringLiteral("Balance")));
    EXPECT_EQ(numbers(r), (QStringList{QStringLiteral("10"), QStringLiteral("2"),
                                       QStringLiteral("2"), QStringLiteral("9")}));
    EXPECT_EQ(r.currentNumber(), QStringLiteral("10"));
    EXPECT_FALSE(r.sort(QStringLiteral("1; DROP TABLE Table1")));
}

TEST_F(RecordsTest, TheSuppliersOrdersEntryStandsForTheBalance) {
    const auto supplier = [this](const char* no, const char* surname, double balance) {
        db->exec(QStringLiteral("INSERT INTO Suppliers (SupplierNo, Surname, Balance) VALUES (?, "
                                "?, ?)"),
                 {QString::fromLatin1(no), QString::fromLatin1(surname), balance});
    };
    supplier("S1", "Wong", 300);
    supplier("S2", "Adams", -12.5);
    supplier("S3", "Brown", 300);
    const registers::RegisterConfig& config = registers::supplierRegisterConfig();
    RegisterRecords r(db, config);
    EXPECT_EQ(config.fieldFor(QStringLiteral("Orders")), QStringLiteral("Balance"));
    EXPECT_TRUE(config.fieldFor(QStringLiteral("Balance")).isEmpty()); // not an entry here
    EXPECT_EQ(r.fillValueList(QStringLiteral("Orders")).values(),
              (QStringList{QStringLiteral("-12.50"), QStringLiteral("300.00"),
                           QStringLiteral("300.00")}));
    const auto suppliers = [&r] {
        QStringList out;
        for (int i = 0; i < r.rows().recordCount(); ++i) {
            r.rows().moveTo(i);
            out << r.currentNumber();
        }
        return out;
    };
    ASSERT_TRUE(r.find(QStringLiteral("Orders"), QStringLiteral("300.00")));
    EXPECT_EQ(suppliers(), (QStringList{QStringLiteral("S1"), QStringLiteral("S3")}));
    // By the balance as a number, then by surname.
    ASSERT_TRUE(r.sort(QStringLiteral("Orders")));
    EXPECT_EQ(suppliers(),
              (QStringList{QStringLiteral("S2"), QStringLiteral("S3"), QStringLiteral("S1")}));
    EXPECT_EQ(r.suggestNumber(), QStringLiteral("1")); // "S1" does not begin with a number
}

TEST_F(RecordsTest, TrashTakesTheSelectionOrTheRowsWithExactlyTheNumber) {
    add(QStringLiteral("17B"), QStringLiteral("Smith"));
    add(QStringLiteral("17B"), QStringLiteral("Smith")); // two rows sharing it
    add(QStringLiteral("17b"), QStringLiteral("Smith"));
    add(QStringLiteral("20"), QStringLiteral("Jones"));
    auto r = open();
    ASSERT_TRUE(r.find(QStringLiteral("Surname"), QStringLiteral("SMITH")));
    EXPECT_EQ(r.trash(QStringLiteral("17B")), 2);
    r.showAll();
    EXPECT_EQ(numbers(r), (QStringList{QStringLiteral("17b"), QStringLiteral("20")}));

    // All of a find is only the find.
    ASSERT_TRUE(r.find(QStringLiteral("Surname"), QStringLiteral("jones")));
    EXPECT_EQ(r.trash(std::nullopt), 1);
    r.showAll();
    EXPECT_EQ(numbers(r), QStringList{QStringLiteral("17b")});
}

TEST_F(RecordsTest, TrashThatFailsDeletesNothing) {
    add(QStringLiteral("1"), QStringLiteral("A"));
    add(QStringLiteral("2"), QStringLiteral("B"));
    db->execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Table1 WHEN old.CustNo "
                                  "= '2' BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    auto r = open();
    EXPECT_THROW(r.trash(std::nullopt), platform::DbError);
    r.showAll();
    EXPECT_EQ(numbers(r), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

} // namespace
