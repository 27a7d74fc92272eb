// What an operator does to a box: types into it (replacing its text) and
// leaves it for the next control.
#pragma once

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

namespace bv::test {

inline void typeInto(QLineEdit* box, const QString& text) {
    // On a desktop the window manager gives the window the keyboard in its
    // own time; a box takes the focus (and leaves it) only in an active one.
    if (!box->window()->isActiveWindow()) {
        box->window()->activateWindow();
        (void)QTest::qWaitForWindowActive(box->window());
    }
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// The focus moves on, as a Tab would take it.
inline void leaveBox(QLineEdit* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

} // namespace bv::test
