// The main() of a window test that runs inside the program's own
// application object and its main event loop, as the till runs: what Qt
// does only while that loop runs (ending the program once its last window
// is closed, say) happens under the test as it happens at the till.
//
// programRuns() tells a test whether the program is still running: its
// posted events handled, a fresh event loop still turns. Once the program
// has been ended, every later event loop returns at once; the main()
// reports the test under which the program ended.
#pragma once

#include "app/application_ui.h"
#include "support/gui_main_ui.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>

#include <cstdio>

namespace bv::test {

inline bool programRuns() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(1); });
    return loop.exec() == 1;
}

// Where the program was asked to end (Qt's own request arrives as a Quit
// event to the application object).
class EndWatch : public QObject {
public:
    QByteArray endedIn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit &&
            endedIn.isEmpty())
            endedIn = QTest::currentTestFunction() ? QTest::currentTestFunction() : "(between tests)";
        return false;
    }
};

} // namespace bv::test

#define BV_PROGRAM_TEST_MAIN(TestClass)                                                            \
    int main(int argc, char** argv) {                                                              \
        bv::test::useOffscreenWithoutDisplay();                                                    \
        bv::app::BrevantApplication app(argc, argv);                                               \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        bv::test::EndWatch watch;                                                                  \
        app.installEventFilter(&watch);                                                            \
        TestClass tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        int result = -1;                                                                           \
        QTimer::singleShot(0, &app, [&] {                                                          \
            result = QTest::qExec(&tc, argc, argv);                                                \
            QCoreApplication::exit(0);                                                             \
        });                                                                                        \
        QCoreApplication::exec();                                                                  \
        if (!watch.endedIn.isEmpty()) {                                                            \
            std::fprintf(stderr, "The program ended under the test %s\n",                         \
                         watch.endedIn.constData());                                               \
            return result > 0 ? result : 1;                                                        \
        }                                                                                          \
        return result < 0 ? 1 : result;                                                            \
    }
