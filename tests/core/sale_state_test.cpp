// Whether a sale is open: lines in Temporary, whatever they sum to.
#include "core/sale_state.h"
#include "data/data_files.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

using namespace bv;

namespace {

void addLine(platform::Database& tmp, const QString& item, double qty, double total) {
    tmp.exec(QStringLiteral("INSERT INTO \"Temporary\" (\"Description\", \"Quantity\", \"Total\", "
                            "\"TotExclTax\") VALUES (?, ?, ?, ?)"),
             {item, qty, total, total});
}

TEST(SaleState, ASaleIsOpenWhileTemporaryHoldsALineEvenAtZeroTotal) {
    test::TillFolder folder;
    ASSERT_TRUE(folder.ok());
    auto tmp = data::openLocalFile(QStringLiteral("SalesTmp.mdb"));
    EXPECT_FALSE(core::saleIsOpen(*tmp));
    EXPECT_FALSE(core::saleIsOpen());
    // An item and its credit: the totals are 0.00, the lines and the stock
    // taken off are not.
    addLine(*tmp, QStringLiteral("Widget"), 1, 2.5);
    addLine(*tmp, QStringLiteral("Widget"), -1, -2.5);
    EXPECT_TRUE(core::saleIsOpen(*tmp));
    EXPECT_TRUE(core::saleIsOpen());
    tmp->exec(QStringLiteral("DELETE FROM \"Temporary\""));
    EXPECT_FALSE(core::saleIsOpen());
}

TEST(SaleState, AnUnreadableSaleFileCountsAsOpen) {
    test::TillFolder folder;
    ASSERT_TRUE(folder.ok());
    platform::Database::closeAll();
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("SalesTmp.mdb"))));
    EXPECT_TRUE(core::saleIsOpen());
}

} // namespace
