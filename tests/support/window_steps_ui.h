// What the window tests do between their steps: run what a step queued
// (activations, hand-overs, the windows it unloaded), and, with
// BREVANT_SHOTS set to a folder, keep a picture of a window to look at.
#pragma once

#include "support/gui_main_ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QWidget>

namespace bv::test {

inline void settle() {
    QCoreApplication::processEvents();
    flushDeferredDeletes();
    QCoreApplication::processEvents();
}

// `w` as drawn now, saved as `name`.png in the BREVANT_SHOTS folder; nothing
// when that is not set.
inline void shoot(QWidget& w, const char* name) {
    const QString dir = qEnvironmentVariable("BREVANT_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w.grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

} // namespace bv::test
