#include "app/start.h"

#include "data/data_files.h"
#include "platform/dialogs.h"
#include "platform/dialogs_ui.h"
#include "platform/seams.h"

#include <QApplication>
#include <QLabel>

namespace bv::app {

bool startBrevant() {
    platform::installWidgetDialogs();
    platform::setBeep([] { QApplication::beep(); });

    // The settings file never moves and is never made here: without it the
    // till cannot know how it is set up.
    try {
        data::openLocalFile(QStringLiteral("Constant.mdb"));
    } catch (const db::DbError& e) {
        platform::MsgBox(QStringLiteral("Brevant cannot start: the settings file Constant.mdb in "
                                        "the working folder cannot be opened.\n\n") +
                             e.message(),
                         platform::MsgIcon::Critical, QStringLiteral("Brevant"));
        return false;
    }

    // Until the start screen exists, a plain window says the till is up.
    auto* window = new QLabel(QStringLiteral("Brevant"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAlignment(Qt::AlignCenter);
    window->setWindowTitle(QStringLiteral("Brevant"));
    QFont f = window->font();
    f.setPointSize(36);
    f.setBold(true);
    window->setFont(f);
    window->showFullScreen();
    return true;
}

} // namespace bv::app
