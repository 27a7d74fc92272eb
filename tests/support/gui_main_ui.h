// The main() of a window test program, like QTEST_MAIN, made safe for a
// machine with no display: Qt aborts when it has neither a display nor a
// platform named, so with neither it runs offscreen. A platform set in the
// environment (xvfb-run, a developer's desktop) is left alone.
//
// Boxes are not given the real widgets here: tests answer them through a
// DialogScript, and the few that test the real boxes install them.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>

namespace bv::test {

inline void useOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Unloaded windows are destroyed by the event loop (see Forms::unload); a
// test function runs outside it, so it flushes them itself.
inline void flushDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace bv::test

#define BV_GUI_TEST_MAIN(TestClass)                                                                \
    int main(int argc, char** argv) {                                                              \
        bv::test::useOffscreenWithoutDisplay();                                                    \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestClass tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
