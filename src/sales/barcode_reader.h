// The barcode reader's rules: the scan's look-up, the two reader ticks and
// the display delay of Auto mode, kept in this till's settings record.
#pragma once

#include "platform/dialogs.h"
#include "sales/stock_lookup.h"

#include <QString>

#include <optional>

namespace bv::platform {
class Database;
}

namespace bv::sales {

// The first item (by group, then name) whose BarcodeNo is the scanned code,
// looked up afresh by a bound query; nothing for an empty code or a code no
// item carries. Throws platform::DbError when the look-up fails.
std::optional<StockRow> lookUpScan(platform::Database& stock, const QString& code);

// --- The reader's ticks --------------------------------------------------------

// The two settings the reader's ticks show and change, fields of the
// settings record (Table2 of Constant.mdb) that no preference page holds.
enum class ReaderTick {
    ComboSelect, // "Combo": reader with the grid (ticked) or with the schedule
    AutoBarCode, // "Auto": each scan posted with quantity 1 after the delay
};

// Reads a tick from the settings record; throws platform::DbError.
bool readReaderTick(platform::Database& constant, ReaderTick tick);
// Stores that field alone, so other fields of the record are left as they
// are; throws platform::DbError.
void storeReaderTick(platform::Database& constant, ReaderTick tick, bool on);

// --- The display delay -----------------------------------------------------------

// The longest the price computer shows a scanned item in Auto mode. The
// stored delay is any number the owner typed; the wait never stalls the till
// for longer than this.
inline constexpr int kMaxDisplayWaitMs = 10000;

// The wait for a PriceDisplayDelay: the delay rounded to whole milliseconds,
// 0 for a negative delay (or one that is not a number), at most
// kMaxDisplayWaitMs.
int displayWaitMs(double priceDisplayDelay);

// The "Set Time Delay" box for the present delay.
platform::InputBoxRequest delayQuestion(double presentDelay);

struct DelayChange {
    double value = 0; // the new PriceDisplayDelay
    QString stored;   // the text written to Group03: the number as typed
};

// The change an answer makes: nothing for Cancel or an empty answer (the
// present delay stays); a number becomes the delay as typed; any other
// answer gives 2000.
std::optional<DelayChange> delayFromAnswer(const platform::InputBoxResult& answer);

// Writes Group03 of the settings record; throws platform::DbError.
void storeDisplayDelay(platform::Database& constant, const QString& stored);

} // namespace bv::sales
