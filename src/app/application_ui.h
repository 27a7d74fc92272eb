// The program's application object. An error that escapes a window's handler
// (a database that went away mid-sale, a file locked by another program) is
// shown to the operator and the till goes on; it never ends the program.
#pragma once

#include <QApplication>

namespace bv::app {

class BrevantApplication : public QApplication {
public:
    BrevantApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace bv::app
