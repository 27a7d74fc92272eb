// Makes a working folder with fresh database files: the six files with all
// their tables, the indexes, and the single rows with their initial values.
// Only the set-up script and the test fixture call this: the program itself
// never creates a database file.
//
// A making can be stopped at any moment (a kill, a power cut) and the next
// one finishes it: every file is built under a ".part" name, a marker then
// says that all six parts are complete, and only after the marker are the
// parts renamed into place. A folder with the marker gets its remaining
// parts renamed; a folder without it gets its parts removed.
#pragma once

#include <QString>

#include <functional>

namespace bv::data {

// Creates `folder` if needed and the six files in it. Refuses (returns false
// with a message) when any of the six files is already there, so nothing is
// ever overwritten. An interrupted making found there is finished or cleaned
// up first. `afterStep`, for tests, is called after each step of the making
// with the step's name.
bool makeFreshFolder(const QString& folder, QString* error = nullptr,
                     const std::function<void(const QString& step)>& afterStep = {});

// What make_till does with a folder: one that holds all six files is left as
// it is; an interrupted making is finished or cleaned up; a folder with none
// of the files gets fresh ones; a folder that holds some of them is refused
// with a message naming the missing ones, and nothing is changed.
bool readyTillFolder(const QString& folder, QString* error = nullptr);

// True when the folder holds all six files.
bool folderHasDatabases(const QString& folder);

} // namespace bv::data
