// The release of the item slot after an accepted line, shared by the three
// item sources whose activation ends the line: the sales screen, the barcode
// reader and the inventory list.
#pragma once

namespace bv::sales {

// When ItemLockRelease is set: frees the item slot this till's claim took and
// clears the flag. A slot that cannot be freed (the Global record cannot be
// edited) stays, with the flag, so the next activation tries again.
void releaseAcceptedItemSlot();

} // namespace bv::sales
