// The rules of the sale's flow that several windows share: whether the
// barcode reader is wanted or showing, and the state changes of the Done
// hand-over that the four Done buttons make before the charge summary opens.
#pragma once

#include "core/state.h"

namespace bv::core {

// The reader window belongs in front of the sales screen: reader mode is on
// (ReaderOn or ReaderResume) and not switched off by BarcoderOff.
bool readerWanted(const ReaderMode& reader);

// The reader is part of the screen right now: the sales screen's Scanner tool
// shows its on face (its off face is hidden) and BarcoderOff is clear.
bool readerShowing(const ReaderMode& reader, bool scannerOffFaceShown);

// The four buttons that hand the sale to the charge summary.
enum class DoneMember {
    SalesScreen,   // "&Done [F12]" of the sales screen
    Reader,        // "&Done [F12]" of the barcode reader
    Schedule,      // "&Done [F12]" of the sales schedule
    RunningTotals, // "&Done?" of the running totals
};

// The hand-over's changes of the run-time state for `member`: the reader
// blocked and out of the flow, the charge summary to set itself up afresh,
// Num Lock asked for where the member asks for it, the item selection
// cleared. The windows' part (closing the reader, the price computer's
// boxes, the totals handed to the charge summary) is the caller's.
void applyDoneHandOver(AppState& s, DoneMember member);

} // namespace bv::core
