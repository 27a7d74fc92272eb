#include "startup/log_in_ui.h"

#include "core/sale_state.h"
#include "platform/dialogs.h"
#include "ui/standin_layout_ui.h"

#include <QCoreApplication>

namespace bv::startup {

Form7::Form7() {
    ui::standin::titled(this, QStringLiteral("Log In/Out"));
}

bool Form7::QuitProgram(const QString& strongWarning) {
    const QString title = QStringLiteral("Quit Brevant?");
    const bool yes =
        core::saleIsOpen()
            ? platform::AskYesNo(strongWarning, title, platform::MsgIcon::Critical, true)
            : platform::AskYesNo(QStringLiteral("Are you sure you wish to quit?"), title,
                                 platform::MsgIcon::Question);
    if (yes) QCoreApplication::exit(0);
    return yes;
}

} // namespace bv::startup
