// The start-up's rules that need no window: the network test, the price
// display delay and its one repair, the start screen's title colour, the
// Remote or Local answer, the interlock test and the start's messages. The
// start screen (start_screen_ui.h) runs them in its order.
#pragma once

#include "data/data_path.h"
#include "platform/dialogs.h"

#include <QString>

#include <functional>
#include <memory>

namespace bv::platform {
class Database;
}

namespace bv::data {
class MultiUserInterlock;
}

namespace bv::startup {

// --- Before the first window ---------------------------------------------------

// What stops the start: the settings file Constant.mdb, its settings or print
// settings record (or a field a preference page edits) cannot be read, or
// this till's data-path record (Local of Prefs.mdb) is missing. Empty when
// the till can start. Nothing is ever created.
QString startProblem();
// The start's stops for a settings record or data-path record that cannot be
// read; `detail` is the engine's message.
QString settingsRecordUnreadable(const QString& detail);
QString dataPathsUnreadable(const QString& detail);

// --- Network test -------------------------------------------------------------

// The server path of the stock file joined as the data-path rule joins it,
// whatever LocalNetwork and InventoryNetwork say.
QString networkTestPath(const data::LocalPaths& local);

struct NetworkTest {
    // Data2: the server's stock file, or the local Stock.mdb after a failure;
    // null when even the local file cannot be opened (the windows that use
    // the stock file report that themselves).
    std::shared_ptr<platform::Database> stock;
    // NetworkFailed: the server path could not be built or opened.
    bool failed = false;
    QString error; // why, for a developer's eye; the operator is not told
};

// Opens the stock file at its server path, falling back to the local file.
NetworkTest runNetworkTest(const data::LocalPaths& local);
// The fallback alone: the local Stock.mdb, with the test failed for `why`.
NetworkTest localStockOnly(const QString& why);

// --- Price display delay -------------------------------------------------------

struct DisplayDelay {
    double value = 0; // the number at the start of Group03
    bool repaired = false;
};

// Group03 of the settings record (the first row of Table2 of `constant`): the
// number at the start of its text. A null Group03 is repaired once: 200 is
// written into that field alone and the value read again. Throws DbError when
// the record cannot be read.
DisplayDelay readPriceDisplayDelay(platform::Database& constant);

// --- Title colour --------------------------------------------------------------

// The palette number for a random fraction 0 <= rnd < 1: rnd * 10 rounded to
// the nearest whole number, halves to the even one; 0 to 10.
int titleColourNumber(double rnd);
// Colour n (0..15) of the classic 16-colour palette as 0xRRGGBB.
unsigned classicPaletteRgb(int n);

// --- Remote or Local -----------------------------------------------------------

enum class AnswerOutcome {
    Remote,  // LocalNetwork ticked, RemoteData 1
    Local,   // LocalNetwork unticked, RemoteData 0
    Refused, // Remote while the network test failed: warn and wait again
};

// The answer's effect on the run: RemoteData as the button says, and for an
// accepted answer LocalNetwork in the settings store (held there until the
// Networking page is next saved).
AnswerOutcome answerMultiUser(bool remote);

// --- Interlock -----------------------------------------------------------------

enum class InterlockState { Free, Active, Unreadable };

// Reads the interlock through `interlock` (null: the record's file could not
// be opened), once this till has given back what it held when it was last
// ended where it stood. A record that cannot be read is never taken for a
// free one.
InterlockState readInterlockState(const std::function<data::MultiUserInterlock&()>& interlock);

// --- Hand-over -----------------------------------------------------------------

// OK's first two steps: LoginPending and CurrencySymbol. Throws DbError when
// the settings record cannot be read.
void beginHandOver();
// The last: SelectedGroup and RefreshSalesScreen.
void finishHandOver(const QString& group01);

// --- Messages -----------------------------------------------------------------

platform::MsgBoxRequest networkFailureBox();
platform::MsgBoxRequest interlockActiveBox();
platform::MsgBoxRequest interlockUnreadableBox();
// The start cannot go on: `detail` is the engine's message.
platform::MsgBoxRequest startStoppedBox(const QString& detail);

} // namespace bv::startup
