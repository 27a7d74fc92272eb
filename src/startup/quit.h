// The quit procedure, run by the log-in window's quit icon and the sales
// screen's quit tool: the question, then the sound, the pending print job
// dropped, what this till holds on the shared record given back, Backup
// started when the owner asked for it, and the end of the program.
#pragma once

#include <QString>

#include <functional>

namespace bv::startup {

// The file name of the backup utility, in the program's own folder.
inline constexpr const char* kBackupProgram = "Backup";

// Asks "Quit Brevant?": the plain question while no sale is open, else the
// caller's strong warning (critical icon, No the default). On Yes it does
// the quit steps, each with its failures passed over, ends the program and
// returns true: the caller then does nothing more (the event loop stops once
// the handler has returned). On No it returns false and the caller does its
// own follow-up.
bool QuitProgram(const QString& strongWarning);

// The program's end; tests put their own in its place (an empty function
// restores the real one, which stops the event loop). Returns the one in
// place.
using ProgramEndFn = std::function<void()>;
ProgramEndFn setProgramEnd(ProgramEndFn fn);

} // namespace bv::startup
