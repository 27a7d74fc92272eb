#include "core/till_interlock.h"

#include "data/data_files.h"

#include <map>

namespace bv::core {

namespace {

// By the file's path: tills that moved the Global record to the server keep
// one memory for the server's record, whichever connection reaches it.
std::map<QString, std::unique_ptr<data::MultiUserInterlock>>& instances() {
    static std::map<QString, std::unique_ptr<data::MultiUserInterlock>> map;
    return map;
}

} // namespace

data::MultiUserInterlock& tillInterlock(const std::shared_ptr<platform::Database>& prefsGlobal) {
    auto& slot = instances()[prefsGlobal->path()];
    if (!slot || &slot->database() != prefsGlobal.get()) {
        slot = std::make_unique<data::MultiUserInterlock>(prefsGlobal);
        // The note goes in the till's own sale-in-progress file, which a
        // crash leaves behind with it. A till folder without one keeps no
        // note and runs as before: what it held when it was ended stays
        // held until a defeat.
        try {
            slot->keepHoldingsNote(data::localFilePath(QStringLiteral("SalesTmp.mdb")));
        } catch (const platform::DbError&) {
        }
    }
    return *slot;
}

int releaseTillHoldings() {
    int failed = 0;
    for (auto& [path, interlock] : instances()) {
        if (!interlock) continue;
        // The slot and the locks apart: a slot that cannot be freed must not
        // keep the locks held as well.
        try {
            interlock->FreeClaimedSlot();
        } catch (const platform::DbError&) {
            ++failed;
        }
        try {
            interlock->ReleaseHeldLocks();
        } catch (const platform::DbError&) {
            ++failed;
        }
    }
    return failed;
}

void resetTillInterlocks() {
    instances().clear();
}

} // namespace bv::core
