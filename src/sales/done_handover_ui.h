// The Done hand-over of the four Done buttons: the sale's totals go to the
// charge summary, which then opens. Each button's window calls this.
#pragma once

#include "core/sale_flow.h"

namespace bv::sales {

// The whole hand-over for `member`, after the member's own first steps (the
// running totals first checks CheckoutBackPending, moves the focus to its own
// back button and hides itself; the schedule moves the focus to its "<<
// &Stock [Enter]"): the state changes of core::applyDoneHandOver, the reader
// window closed (sales screen and reader only), the Scanner tool's off face
// shown, the price computer's quantity "0" with its Customer button disabled
// and Back hidden, the two gross totals handed over, the schedule shown
// (sales screen and reader only), the charge summary shown, the discount
// worked out again when one was given, the focus in the cash box; the
// schedule's member then hides the sales screen. The sale's serial number is
// taken first when this log-in has none yet.
void runDoneHandOver(core::DoneMember member);

} // namespace bv::sales
