#include "startup/quit.h"

#include "core/sale_state.h"
#include "core/till_interlock.h"
#include "data/data_files.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "platform/sound.h"
#include "settings/settings_store.h"

#include <QCoreApplication>

#include <exception>
#include <utility>

namespace bv::startup {

namespace {

ProgramEndFn& programEnd() {
    static ProgramEndFn fn;
    return fn;
}

// Each quit step goes ahead whatever the one before did: the program ends
// all the same.
template <class F> void passingOver(F&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace

ProgramEndFn setProgramEnd(ProgramEndFn fn) {
    return std::exchange(programEnd(), std::move(fn));
}

bool QuitProgram(const QString& strongWarning) {
    const QString title = QStringLiteral("Quit Brevant?");
    const bool yes =
        core::saleIsOpen()
            ? platform::AskYesNo(strongWarning, title, platform::MsgIcon::Critical, true)
            : platform::AskYesNo(QStringLiteral("Are you sure you wish to quit?"), title,
                                 platform::MsgIcon::Question);
    if (!yes) return false;

    // The sound plays to its end before anything else goes.
    passingOver([] { platform::playSound(QLatin1String(platform::kSoundTada)); });
    passingOver([] { platform::printer().KillDoc(); });
    // Another till must not wait on a lock or a slot that this one, gone,
    // can never give back; what other tills hold is theirs.
    passingOver([] { core::releaseTillHoldings(); });
    bool backup = false;
    passingOver([&] { backup = settings::settings().flag(QStringLiteral("AutoBackup")); });
    if (backup)
        passingOver([] {
            // Backup copies the files of its working folder: this till's.
            platform::startDetachedFromProgramFolder(QLatin1String(kBackupProgram),
                                                     data::workFolder());
        });

    if (programEnd())
        programEnd()();
    else
        QCoreApplication::exit(0);
    return true;
}

} // namespace bv::startup
