// Makes a working folder with fresh database files: the six files with all
// their tables, the indexes, and the single rows with their initial values.
// Only the set-up script and the test fixture call this: the program itself
// never creates a database file.
#pragma once

#include <QString>

namespace bv::data {

// Creates `folder` if needed and the six files in it. Refuses (returns false
// with a message) when any of the six files is already there, so nothing is
// ever overwritten.
bool makeFreshFolder(const QString& folder, QString* error = nullptr);

// True when the folder holds all six files.
bool folderHasDatabases(const QString& folder);

} // namespace bv::data
