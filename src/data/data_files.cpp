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
    QStringList columns;
    for (const LocalField& f : localRecordFields())
        if (f.flag || f.text) columns << platform::quoteIdentifier(f.name);
    QStringList names;
    const auto rows = localPrefs.query(
        QStringLiteral("SELECT %1 FROM Local ORDER BY ID LIMIT 1").arg(columns.join(u", ")), {},
        &names);
    if (rows.empty())
        throw platform::DbError(
            QStringLiteral("The local settings record (Local of %1) is missing.")
                .arg(localPrefs.path()));
    const platform::Row& r = rows.front();
    return localPathsFrom(
        [&](const QString& field) { return r[static_cast<size_t>(names.indexOf(field))]; });
}

} // namespace bv::data
