// Opening the six files: the working folder's own, or the server's by the
// data-path rule.
#pragma once

#include "data/data_path.h"
#include "platform/db.h"

#include <memory>

namespace bv::data {

// The working folder: the process's current folder.
QString workFolder();

// A file that never moves (Constant.mdb, and Prefs.mdb / SalesTmp.mdb for the
// tables that always stay local). Throws DbError.
std::shared_ptr<platform::Database> openLocalFile(const QString& fileName);

// A movable file by the rule. Throws DbError, with the reason when the path
// text itself was refused.
std::shared_ptr<platform::Database> openDataFile(MovableFile file, const LocalPaths& local);

// The file system path the rule gives a movable file (for a FileSet, which
// opens its own connection). Throws DbError when the path text is refused.
QString dataFilePath(MovableFile file, const LocalPaths& local);
// The path of a file that never moves, in the working folder.
QString localFilePath(const QString& fileName);

// The data-path fields of the `Local` record of this till's own Prefs.mdb.
LocalPaths readLocalPaths(platform::Database& localPrefs);

} // namespace bv::data
