// A window opened as the program opens it from the sales screen.
#pragma once

#include "sales/sales_screen_ui.h"
#include "ui/forms_ui.h"

#include <QCoreApplication>
#include <QTest>

namespace bv::test {

// Window `F` shown over the sales screen, which is up behind every register,
// and made active: focus checks hold once it is, and a real X server on a
// busy machine takes its time over that.
template <class F> F& shownOverSalesScreen() {
    ui::Forms::show<sales::Form1>();
    F& f = ui::Forms::get<F>();
    ui::Forms::show(f);
    QCoreApplication::processEvents();
    if (!QTest::qWaitForWindowActive(&f, 60000)) qWarning("the window is not active");
    return f;
}

} // namespace bv::test
