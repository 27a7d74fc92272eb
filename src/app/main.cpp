// Brevant: the point of sale. Runs in the working folder it was started in;
// reads no command line, environment or registry.
#include "app/application_ui.h"
#include "app/start_ui.h"

int main(int argc, char* argv[]) {
    bv::app::BrevantApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brevant"));
    if (!bv::app::startBrevant()) return 1;
    return QApplication::exec();
}
