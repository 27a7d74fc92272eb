#include "sales/barcode_reader.h"

#include "data/number_text.h"
#include "platform/db.h"

#include <cmath>

namespace bv::sales {

using namespace Qt::StringLiterals;

std::optional<StockRow> lookUpScan(platform::Database& stock, const QString& code) {
    if (code.isEmpty()) return std::nullopt;
    return firstStockRow(stock, StockField::BarcodeNo, code, RowOrder::GroupThenItem);
}

namespace {

QString tickField(ReaderTick tick) {
    return tick == ReaderTick::ComboSelect ? u"\"ComboSelect\""_s : u"\"AutoBarCode\""_s;
}

// The settings record is the first row of Table2.
const QString kRecordKey = u"(SELECT MIN(\"ID\") FROM \"Table2\")"_s;

void storeField(platform::Database& constant, const QString& quotedField, const QVariant& value) {
    const int changed = constant.exec(
        u"UPDATE \"Table2\" SET %1 = ? WHERE \"ID\" = %2"_s.arg(quotedField, kRecordKey), {value});
    if (changed != 1)
        throw platform::DbError(
            u"The settings record of %1 is missing; the setting was not stored."_s.arg(
                constant.path()));
}

} // namespace

bool readReaderTick(platform::Database& constant, ReaderTick tick) {
    const QVariant v = constant.scalar(
        u"SELECT %1 FROM \"Table2\" WHERE \"ID\" = %2"_s.arg(tickField(tick), kRecordKey));
    return data::parseNumber(v.toString()) != 0;
}

void storeReaderTick(platform::Database& constant, ReaderTick tick, bool on) {
    storeField(constant, tickField(tick), on ? 1 : 0);
}

int displayWaitMs(double priceDisplayDelay) {
    if (!(priceDisplayDelay > 0)) return 0;
    if (priceDisplayDelay >= kMaxDisplayWaitMs) return kMaxDisplayWaitMs;
    return static_cast<int>(std::lround(priceDisplayDelay));
}

platform::InputBoxRequest delayQuestion(double presentDelay) {
    const QString present = data::plainNumber(presentDelay);
    platform::InputBoxRequest req;
    req.title = u"Set Time Delay"_s;
    req.defaultText = present;
    req.prompt = u"Set the time delay (currently set on %1 milliseconds) you would like the Price "
                 "Computer to be displayed for when the Single box is ticked on the Barcode "
                 "Reader form."_s.arg(presentDelay > 0 ? present : u"2000"_s);
    return req;
}

std::optional<DelayChange> delayFromAnswer(const platform::InputBoxResult& answer) {
    if (!answer.accepted || answer.text.isEmpty()) return std::nullopt;
    if (data::isStrictNumber(answer.text)) {
        const QString typed = answer.text.trimmed();
        return DelayChange{data::parseNumber(typed), typed};
    }
    return DelayChange{2000, u"2000"_s};
}

void storeDisplayDelay(platform::Database& constant, const QString& stored) {
    storeField(constant, u"\"Group03\""_s, stored);
}

} // namespace bv::sales
