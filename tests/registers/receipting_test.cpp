// The receipting frame's rules: its date text, the live new balance and the
// check of the amount before a posting.
#include "registers/receipting.h"

#include <gtest/gtest.h>

using namespace bv;

namespace {

TEST(Receipting, DateTextReadsBackAndOtherTextsAreRefused) {
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 30, 9));
    EXPECT_EQ(registers::parseReceiptDate(registers::receiptDateText(when)), when);

    // The same without the seconds, or without the time (" 14:30:09").
    const QString text = registers::receiptDateText(when);
    EXPECT_EQ(registers::parseReceiptDate(text.chopped(3)),
              QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    EXPECT_EQ(registers::parseReceiptDate(text.chopped(9)),
              QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(registers::parseReceiptDate(QStringLiteral("2024-03-05 14:30")),
              QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    for (const char* bad : {"", "soon", "2024-02-31", "12abc", "2024-03-05 25:00"})
        EXPECT_FALSE(registers::parseReceiptDate(QString::fromLatin1(bad))) << bad;
}

TEST(Receipting, NewBalanceIsLenientAndThePostedAmountStrict) {
    struct Case {
        const char* balance;
        const char* received;
        double preview;
        std::optional<double> posted;
    };
    const Case cases[] = {
        {"-120.00", "50", -70.00, 50.0},
        {"20.00", "-20", 0.00, -20.0},
        {"0.00", "", 0.00, 0.0},
        {"0.00", "12abc", 12.00, std::nullopt},
        {"0.00", "abc", 0.00, std::nullopt},
        {"0.00", "1,000", 1.00, std::nullopt},
        {"0.10", "0.20", 0.30, 0.20},
        // Posted as typed or not at all: never rounded to the cent, never
        // past what a double holds (which reads as 0 or wraps the sums).
        {"0.00", "12.345", 12.35, std::nullopt},
        {"0.00", "12.50", 12.50, 12.5},
        // The preview of such a text stops at the end of the cents range.
        {"0.00", "92233720368547758", 9999999999999.99, std::nullopt},
        {"0.00", "99999999999999999999", 9999999999999.99, std::nullopt},
        {"0.00", "1000000000", 1000000000.0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(registers::newBalancePreview(QString::fromLatin1(c.balance),
                                                      QString::fromLatin1(c.received)),
                         c.preview)
            << c.received;
        EXPECT_EQ(registers::receivedAmount(QString::fromLatin1(c.received)), c.posted)
            << c.received;
    }
}

} // namespace
