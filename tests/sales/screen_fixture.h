// The sales screen as start-up leaves it, for the tests of the windows that
// stand in front of it: settings and group titles stored as the preference
// pages and the title editor store them, and the screen shown with its set-up
// due.
#pragma once

#include "checkout/till_balance_ui.h"
#include "core/state.h"
#include "data/data_files.h"
#include "platform/db.h"
#include "sales/group_titles_ui.h"
#include "sales/sales_screen_ui.h"
#include "settings/settings_store.h"
#include "ui/forms_ui.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace bv::test {

// As a preference OK leaves it: stored, and read afresh by the next use.
inline void storeSetting(const QString& field, const QVariant& value) {
    data::openLocalFile(QStringLiteral("Constant.mdb"))
        ->exec(QStringLiteral("UPDATE Table2 SET %1 = ?").arg(platform::quoteIdentifier(field)),
               {value});
    settings::resetSettings();
}

inline QVariant storedSetting(const QString& field) {
    return data::openLocalFile(QStringLiteral("Constant.mdb"))
        ->scalar(QStringLiteral("SELECT %1 FROM Table2").arg(platform::quoteIdentifier(field)));
}

inline void storeGroupTitle(int n, const QString& title) {
    data::openLocalFile(QStringLiteral("Prefs.mdb"))
        ->exec(QStringLiteral("UPDATE Global SET %1 = ?")
                   .arg(platform::quoteIdentifier(
                       QStringLiteral("Group%1").arg(n, 2, 10, QLatin1Char('0')))),
               {title});
}

// Start-up's hand-over: group 1 selected, the set-up due, the screen shown
// and its first activation run (the grid, the till balance, reader mode on
// when the settings ask for the reader).
inline sales::Form1& showSalesScreen() {
    core::state().SelectedGroup = ui::Forms::get<sales::Form2>().title(1);
    core::state().RefreshSalesScreen = true;
    sales::Form1& f = ui::Forms::get<sales::Form1>();
    ui::Forms::show(f);
    // Until the activation has run its set-up, and the activation of the
    // till balance it shows after it.
    for (int i = 0; i < 10 && core::state().RefreshSalesScreen; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return f;
}

// The till balance that the first set-up opens, done with: the screen as its
// OK and the log-in leave it, enabled for selling.
inline sales::Form1& showSalesScreenForSelling() {
    sales::Form1& f = showSalesScreen();
    ui::Forms::hide(ui::Forms::get<checkout::Form18>());
    f.setEnabled(true);
    return f;
}

} // namespace bv::test
