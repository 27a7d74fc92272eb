#include "app/start_ui.h"

#include "data/data_files.h"
#include "data/super_journals.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/dialogs_ui.h"
#include "platform/help_ui.h"
#include "platform/printer_ui.h"
#include "platform/run_files.h"
#include "platform/seams.h"
#include "platform/spreadsheet.h"
#include "settings/settings_store.h"
#include "startup/start_screen_ui.h"
#include "startup/start_up.h"
#include "ui/forms_ui.h"

#include <QApplication>
#include <QDir>

namespace bv::app {

void installProgramDialogs() {
    // Each box stands over the window in use, as the window registry names
    // it (see Forms::show).
    platform::installWidgetDialogs();
}

bool startBrevant() {
    installProgramDialogs();
    platform::installHelpKey();
    platform::installSystemPrinter();
    platform::setBeep([] { QApplication::beep(); });

    // The settings file and the till's data paths never move and are never
    // made here: without them the till cannot know how it is set up.
    const QString problem = startup::startProblem();
    if (!problem.isEmpty()) {
        platform::MsgBox(startup::startStoppedBox(problem));
        return false;
    }
    // What sales cut off by a power cut or a kill left in the till folder,
    // once no journal needs it; quietly, as the engine's own roll-back is.
    try {
        data::removeOrphanSuperJournals(settings::settings().localPaths());
    } catch (const platform::DbError&) {
    }
    // The working copies of spreadsheet exports that were killed: they hold
    // the shop's sales and are never anyone's file.
    platform::Workbook::removeLeftovers(data::workFolder(), true);
    // What exports and prints of runs that were killed left beside the
    // exports and in the temporary folder; a running till's own stay.
    platform::removeGoneRunsFiles(data::workFolder(), QDir::tempPath());

    ui::Forms::show<startup::Form3>();
    return true;
}

} // namespace bv::app
