#include "core/till_interlock.h"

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
    if (!slot || &slot->database() != prefsGlobal.get())
        slot = std::make_unique<data::MultiUserInterlock>(prefsGlobal);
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
