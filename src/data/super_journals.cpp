#include "data/super_journals.h"

#include "data/data_files.h"
#include "platform/db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace bv::data {

namespace {

QByteArray contentsOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

QStringList unreferencedSuperJournals(const QString& folder, const QStringList& journals) {
    std::vector<QByteArray> named;
    for (const QString& j : journals)
        if (QFile::exists(j)) named.push_back(contentsOf(j));
    QStringList out;
    const QDir dir(folder);
    // The engine names a super-journal after its first file: "-mj" and
    // eight hexadecimal digits.
    for (const QString& name : dir.entryList({QStringLiteral("*-mj*")}, QDir::Files)) {
        const QByteArray key = QFile::encodeName(name);
        bool referenced = false;
        for (const QByteArray& journal : named)
            referenced = referenced || journal.contains(key);
        if (!referenced) out << dir.filePath(name);
    }
    return out;
}

int removeOrphanSuperJournals(const LocalPaths& local) {
    QStringList files = {localFilePath(QStringLiteral("SalesTmp.mdb")),
                         localFilePath(QStringLiteral("Constant.mdb")),
                         localFilePath(QStringLiteral("Prefs.mdb"))};
    QStringList journals;
    try {
        for (MovableFile f : {MovableFile::Stock, MovableFile::Customer, MovableFile::Prefs,
                              MovableFile::Sales, MovableFile::SalesTmp})
            files << dataFilePath(f, local);
        QSet<QString> seen;
        for (const QString& f : files) {
            const QString path = platform::Database::resolvedPath(f);
            if (seen.contains(path)) continue;
            seen.insert(path);
            // Opening reads the file, and the first read rolls back what a
            // till killed mid-write left in its journal.
            platform::Database::openPrivate(path);
            journals << path + QStringLiteral("-journal");
        }
    } catch (const platform::DbError&) {
        return 0;
    }
    int removed = 0;
    for (const QString& orphan : unreferencedSuperJournals(
             QFileInfo(platform::Database::resolvedPath(files.front())).absolutePath(), journals))
        if (QFile::remove(orphan)) ++removed;
    return removed;
}

} // namespace bv::data
