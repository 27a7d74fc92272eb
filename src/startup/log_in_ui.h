// The log-in window "Log In/Out" and its quit procedure. A stand-in until
// the log-in is built.
#pragma once

#include "ui/forms_ui.h"

namespace bv::startup {

class Form7 : public ui::FormBase {
    Q_OBJECT
public:
    Form7();
    // Asks whether to quit (the caller's strong warning while a sale is
    // open). True on Yes: the program is ending and the caller does nothing
    // more, since the event loop only stops once the handler has returned.
    // The sound, the print job and the backup come with the log-in window.
    bool QuitProgram(const QString& strongWarning);
};

} // namespace bv::startup
