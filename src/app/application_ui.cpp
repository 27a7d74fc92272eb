#include "app/application_ui.h"

#include "platform/db.h"
#include "platform/dialogs.h"

#include <exception>

namespace bv::app {

BrevantApplication::BrevantApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The till ends by its own quit procedure only. Its windows hide one
    // another all the time (a listing leaves its page alone on screen, the
    // hub is a tool window, a box is answered while the callers are hidden),
    // and Qt would take the moment no ordinary window is shown for the end
    // of the program.
    setQuitOnLastWindowClosed(false);
}

bool BrevantApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const platform::DbError& e) {
        platform::MsgBox(e.message(), platform::MsgIcon::Critical,
                         QStringLiteral("Database Error"));
    } catch (const std::exception& e) {
        platform::MsgBox(QString::fromLocal8Bit(e.what()), platform::MsgIcon::Critical,
                         QStringLiteral("Brevant Error"));
    }
    return false;
}

} // namespace bv::app
