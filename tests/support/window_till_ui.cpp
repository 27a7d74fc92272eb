#include "support/window_till_ui.h"

#include "core/state.h"
#include "core/till_interlock.h"
#include "settings/settings_store.h"
#include "support/gui_main_ui.h"
#include "ui/forms_ui.h"

namespace bv::test {

bool WindowTill::start(QString* error) {
    core::resetState();
    // The log-in window's once-a-run warning that stock control is off (it
    // is off in a fresh folder) is not what window tests are about; the
    // log-in window's own test clears this.
    core::state().session.StockControlWarned = true;
    core::resetTillInterlocks();
    settings::resetSettings();
    folder_ = std::make_unique<TillFolder>();
    if (!folder_->ok()) {
        if (error) *error = folder_->error();
        return false;
    }
    seams_ = std::make_unique<QuietSeams>();
    dialogs_ = std::make_unique<platform::DialogScript>();
    return true;
}

int WindowTill::finish() {
    ui::Forms::unloadAll();
    flushDeferredDeletes();
    int unexpected = 0;
    if (dialogs_) {
        unexpected = dialogs_->unexpected();
        if (unexpected)
            for (const QString& t : dialogs_->texts())
                qWarning("box shown: %s", qPrintable(t));
    }
    dialogs_.reset();
    seams_.reset();
    settings::resetSettings();
    core::resetTillInterlocks();
    folder_.reset();
    return unexpected;
}

} // namespace bv::test
