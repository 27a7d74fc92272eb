#include "sales/item_slot_ui.h"

#include "core/state.h"
#include "platform/db.h"
#include "startup/maintenance_hub_ui.h"
#include "ui/forms_ui.h"

namespace bv::sales {

void releaseAcceptedItemSlot() {
    bool& pending = core::flags().ItemLockRelease;
    if (!pending) return;
    try {
        // Whatever slot the accepted line's claim took: the current item may
        // already be another one (or none, after Done).
        ui::Forms::get<startup::Form14>().interlock().FreeClaimedSlot();
        pending = false;
    } catch (const platform::DbError&) {
        // The slot stays as it was; the next activation tries again.
    }
}

} // namespace bv::sales
