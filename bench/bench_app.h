// The application object a benchmark of windows needs: made once, offscreen
// unless a platform is named, and never destroyed, since the windows a
// benchmark leaves loaded would be torn down under it at the program's exit.
#pragma once

#include <QApplication>

namespace bv::bench {

inline QApplication& app() {
    static int argc = 1;
    static char name[] = "brevant_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* a = new QApplication(argc, argv);
    return *a;
}

} // namespace bv::bench
