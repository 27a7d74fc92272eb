// Starting another program of our own: the Backup utility, started on quit.
//
// A program is started by its full path in Brevant's own folder (the folder
// of the running executable), never looked up on PATH and never through a
// shell, so nothing the environment or a folder on the way offers can stand
// in for it.
#pragma once

#include <QString>

#include <functional>

namespace bv::platform {

// The folder of the running executable; tests put another in its place
// (an empty text restores the real one). Returns the one set before (empty
// when it was the real one).
QString setProgramFolder(const QString& folder);
QString programFolder();

// Starts `name` from the program's folder as a process of its own, with no
// arguments, in `workingFolder`, and does not wait for it. False when it
// could not be started (no such file, not executable); nothing is shown.
bool startDetachedFromProgramFolder(const QString& name, const QString& workingFolder);

// Replaces the start itself, for tests that check a program is not started:
// called with the full path and the working folder instead of starting
// anything. An empty function restores the real start. Returns the one in
// place.
using ProgramStartFn = std::function<bool(const QString& path, const QString& workingFolder)>;
ProgramStartFn setProgramStarter(ProgramStartFn fn);

} // namespace bv::platform
