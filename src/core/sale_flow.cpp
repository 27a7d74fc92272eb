#include "core/sale_flow.h"

namespace bv::core {

bool readerWanted(const ReaderMode& reader) {
    return (reader.ReaderOn || reader.ReaderResume) && !reader.BarcoderOff;
}

bool readerShowing(const ReaderMode& reader, bool scannerOffFaceShown) {
    return !scannerOffFaceShown && !reader.BarcoderOff;
}

void applyDoneHandOver(AppState& s, DoneMember member) {
    s.reader.ReaderBlocked = true;
    s.flags.ChargeSummaryReady = false;
    switch (member) {
    case DoneMember::SalesScreen:
        s.reader.ReturnedToReader = false;
        s.flags.NumLockRequest = true;
        break;
    case DoneMember::Reader:
        // The reader's own Done leaves ReturnedToReader for its return path.
        s.flags.NumLockRequest = true;
        break;
    case DoneMember::Schedule:
        // Any key on the schedule has already asked for Num Lock.
        s.flags.ReturnedFromCheckout = false;
        break;
    case DoneMember::RunningTotals:
        s.flags.NumLockRequest = true;
        s.flags.ReturnedFromCheckout = false;
        break;
    }
    s.reader.ReaderOn = false;
    s.item.clear();
}

} // namespace bv::core
