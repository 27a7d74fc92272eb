// Where each database file opens from.
//
// A file opens from the working folder unless both the master switch
// `LocalNetwork` and the file's own switch are ticked; then its path is the
// server path "\\" + CompName + "\" + ShareName + "\" + folder + "\" + name,
// joined exactly as stored. On Linux the share is mounted under a mount root
// (normally /mnt): \\Host\Share\rest opens /mnt/Host/Share/rest.
#pragma once

#include <QString>

namespace bv::data {

// The files that can move to the server.
enum class MovableFile { Stock, Customer, Prefs, Sales, SalesTmp };

// The data-path fields of this till's `Local` record.
struct LocalPaths {
    bool LocalNetwork = false;
    QString CompName = QStringLiteral("\\\\Default");
    QString ShareName = QStringLiteral("\\Hard disk");
    bool InventoryNetwork = false;
    QString InventoryLocation = QStringLiteral("\\Brevant\\");
    QString InventoryName = QStringLiteral("Stock.mdb");
    bool CustomerNetwork = false;
    QString CustomerLocation = QStringLiteral("\\Brevant\\");
    QString CustomerName = QStringLiteral("Customer.mdb");
    bool GlobalNetwork = false;
    QString GlobalLocation = QStringLiteral("\\Brevant\\");
    bool YN6 = false;
    QString SalesRecordsLocation = QStringLiteral("\\Brevant\\");
};

// The local file name of a movable file ("Stock.mdb", ...).
QString localFileName(MovableFile file);

// The path text by the rule: the bare local file name, or the joined server
// path in the old form with backslashes.
QString RemoteDataPath(MovableFile file, const LocalPaths& local);

// True when the rule sends the file to the server.
bool isRemote(MovableFile file, const LocalPaths& local);

struct ResolvedPath {
    bool ok = false;
    QString path;  // a file system path to open
    QString error; // why the path text was refused
};

// Turns a path text of the rule into a file system path: a bare name lies in
// `workFolder`; a server path must start with exactly two backslashes, name a
// host and a share, and hold no "." or ".." part and no NUL; it maps to
// mountRoot/Host/Share/rest. Empty parts of the rest (doubled separators)
// are dropped, as the old file system did.
ResolvedPath resolvePath(const QString& pathText, const QString& workFolder,
                         const QString& mountRoot = QStringLiteral("/mnt"));

// The mount root in force; tests point it at a temporary folder.
QString mountRoot();
void setMountRoot(const QString& root);

} // namespace bv::data
