#include "data/data_files.h"

#include <QDir>

namespace bv::data {

QString workFolder() {
    return QDir::currentPath();
}

QString localFilePath(const QString& fileName) {
    return QDir(workFolder()).filePath(fileName);
}

std::shared_ptr<platform::Database> openLocalFile(const QString& fileName) {
    return platform::Database::open(localFilePath(fileName));
}

QString dataFilePath(MovableFile file, const LocalPaths& local) {
    const ResolvedPath r = resolvePath(RemoteDataPath(file, local), workFolder(), mountRoot());
    if (!r.ok) throw platform::DbError(r.error);
    return r.path;
}

std::shared_ptr<platform::Database> openDataFile(MovableFile file, const LocalPaths& local) {
    return platform::Database::open(dataFilePath(file, local));
}

LocalPaths readLocalPaths(platform::Database& localPrefs) {
    const auto rows = localPrefs.query(QStringLiteral(
        "SELECT LocalNetwork, CompName, ShareName, InventoryNetwork, InventoryLocation, "
        "InventoryName, CustomerNetwork, CustomerLocation, CustomerName, GlobalNetwork, "
        "GlobalLocation, YN6, SalesRecordsLocation FROM Local ORDER BY ID LIMIT 1"));
    if (rows.empty())
        throw platform::DbError(QStringLiteral("The local settings record is missing."));
    const platform::Row& r = rows.front();
    LocalPaths p;
    p.LocalNetwork = r[0].toLongLong() != 0;
    p.CompName = r[1].toString();
    p.ShareName = r[2].toString();
    p.InventoryNetwork = r[3].toLongLong() != 0;
    p.InventoryLocation = r[4].toString();
    p.InventoryName = r[5].toString();
    p.CustomerNetwork = r[6].toLongLong() != 0;
    p.CustomerLocation = r[7].toString();
    p.CustomerName = r[8].toString();
    p.GlobalNetwork = r[9].toLongLong() != 0;
    p.GlobalLocation = r[10].toString();
    p.YN6 = r[11].toLongLong() != 0;
    p.SalesRecordsLocation = r[12].toString();
    return p;
}

} // namespace bv::data
