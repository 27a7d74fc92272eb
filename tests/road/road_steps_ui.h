// The operator's hands for the road tests: a click or a key and then every
// activation and hand-over it queued, the windows of the road by class, and
// typing into a box as from the keyboard.
#pragma once

#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/window_support_ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QtTest>

namespace bv::test::road {

// Every activation and hand-over queued by what was just done runs.
inline void settle() {
    for (int i = 0; i < 8; ++i) {
        QCoreApplication::processEvents();
        flushDeferredDeletes();
    }
}
template <class W> bool up() {
    return ui::Forms::exists<W>() && ui::Forms::get<W>().designVisible();
}
template <class W> W& window() {
    if (!ui::Forms::exists<W>())
        QTest::qFail("a window of the road is not loaded", __FILE__, __LINE__);
    return ui::Forms::get<W>();
}
inline void click(QWidget* w) {
    QVERIFY2(w->isVisible() && w->isEnabled(), qPrintable(w->objectName()));
    QTest::mouseClick(w, Qt::LeftButton);
    settle();
}
inline void key(QWidget* w, int k) {
    QTest::keyClick(w, static_cast<Qt::Key>(k));
    settle();
}
// A check box or option button takes a click on its box or its caption only.
inline void tick(QAbstractButton* box) {
    QVERIFY2(box->isVisible() && box->isEnabled(), qPrintable(box->objectName()));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    settle();
}
// Types into a box given the focus, as from the keyboard.
inline void typeInto(QWidget* box, const QString& text) {
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, text);
}
// A choice in a drop-down list, as a click on its entry makes it.
inline void choose(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
    emit box->activated(i);
    settle();
}

} // namespace bv::test::road
