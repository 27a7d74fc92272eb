// Backup: copies the database files of its working folder to the root folder
// of a drive the user picks. Reads no command line, settings or files of its
// own.
#include "backup/backup_window_ui.h"
#include "platform/dialogs_ui.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Backup"));
    bv::platform::installWidgetDialogs();
    bv::backup::BackupWindow window(std::make_unique<bv::backup::SystemDrives>());
    window.show();
    return QApplication::exec();
}
