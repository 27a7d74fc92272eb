// Whether a sale is open: lines in Temporary, whatever they sum to.
#include "data/data_files.h"
#include "sales/sale_state.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

using namespace bv;

namespace {

void addLine(db::Database& tmp, const QString& item, double qty, double total) {
    tmp.exec(QStringLiteral("INSERT INTO \"Temporary\" (\"Description\", \"Quantity\", \"Total\", "
                            "\"TotExclTax\") VALUES (?, ?, ?, ?)"),
             {item, qty, total, total});
}

TEST(SaleState, ASaleIsOpenWhileTemporaryHoldsALineEvenAtZeroTotal) {
    test::TillFolder folder;
    ASSERT_TRUE(folder.ok());
    auto tmp = data::openLocalFile(QStringLiteral("SalesTmp.mdb"));
    EXPECT_FALSE(sales::saleIsOpen(*tmp));
    EXPECT_FALSE(sales::saleIsOpen());
    // An item and its credit: the totals are 0.00, the lines and the stock
    // taken off are not.
    addLine(*tmp, QStringLiteral("Widget"), 1, 2.5);
    addLine(*tmp, QStringLiteral("Widget"), -1, -2.5);
    EXPECT_TRUE(sales::saleIsOpen(*tmp));
    EXPECT_TRUE(sales::saleIsOpen());
    tmp->exec(QStringLiteral("DELETE FROM \"Temporary\""));
    EXPECT_FALSE(sales::saleIsOpen());
}

TEST(SaleState, AnUnreadableSaleFileCountsAsOpen) {
    test::TillFolder folder;
    ASSERT_TRUE(folder.ok());
    db::Database::closeAll();
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("SalesTmp.mdb"))));
    EXPECT_TRUE(sales::saleIsOpen());
}

} // namespace
