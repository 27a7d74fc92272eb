// Where each database file opens from.
//
// A file opens from the working folder unless both the master switch
// `LocalNetwork` and the file's own switch are ticked; then its path is the
// server path "\\" + CompName + "\" + ShareName + "\" + folder + "\" + name,
// joined exactly as stored. On Linux the share is mounted under a mount root
// (normally /mnt): \\Host\Share\rest opens /mnt/Host/Share/rest.
#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace bv::data {

// The files that can move to the server.
enum class MovableFile { Stock, Customer, Prefs, Sales, SalesTmp };

// The data-path fields of this till's `Local` record. The member
// initialisers are the record's initial values: the fresh record is made
// from them (localRecordFields()).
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

// One field of the `Local` record, in its stored order: where LocalPaths
// keeps it (a flag or a text; neither for the fields that are only shown and
// stored) and, for those, its initial text.
struct LocalField {
    QString name;
    bool LocalPaths::*flag = nullptr;
    QString LocalPaths::*text = nullptr;
    QString shownOnlyInitial; // the initial text of a field LocalPaths does not keep

    bool isFlag() const { return flag != nullptr; }
    // The value a new record holds: 0 for a flag, else the text.
    QVariant initial() const;
};

// Every field of the `Local` record (the key aside), in stored order.
const std::vector<LocalField>& localRecordFields();

// The data paths from a record read field by field: `value(name)` gives the
// stored value of each field LocalPaths keeps (a flag as anything QVariant
// reads as a bool, a text as text; NULL reads as unticked or empty).
LocalPaths localPathsFrom(const std::function<QVariant(const QString& field)>& value);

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
