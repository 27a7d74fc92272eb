#include "app/application_ui.h"

#include "platform/db.h"
#include "platform/dialogs.h"

#include <exception>

namespace bv::app {

BrevantApplication::BrevantApplication(int& argc, char** argv) : QApplication(argc, argv) {}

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
