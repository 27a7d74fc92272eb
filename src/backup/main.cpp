// Backup: copies the database files of its working folder to another drive.
// Its window comes with the backup utility itself; for now it says what it is.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Backup"));
    QLabel window(QStringLiteral("Brevant Backup"));
    window.setAlignment(Qt::AlignCenter);
    window.setWindowTitle(QStringLiteral("Brevant Backup"));
    window.resize(480, 200);
    window.show();
    return QApplication::exec();
}
