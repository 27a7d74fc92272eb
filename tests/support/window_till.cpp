#include "support/window_till.h"

#include "app/forms.h"
#include "app/state.h"
#include "app/till_interlock.h"
#include "startup/settings_store.h"
#include "support/gui_main.h"

namespace bv::test {

bool WindowTill::start(QString* error) {
    app::resetState();
    app::resetTillInterlocks();
    startup::resetSettings();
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
    app::Forms::unloadAll();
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
    startup::resetSettings();
    app::resetTillInterlocks();
    folder_.reset();
    return unexpected;
}

} // namespace bv::test
