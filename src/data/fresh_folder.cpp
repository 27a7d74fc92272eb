#include "data/fresh_folder.h"

#include "data/schema.h"
#include "platform/db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace bv::data {

namespace {

// A file is built under this name and renamed into place only when it is
// complete, so a crash or a full disk never leaves a half-made file under a
// name the program would open.
QString partName(const QString& path) {
    return path + QStringLiteral(".part");
}

bool removeIfThere(const QString& path) {
    return !QFileInfo::exists(path) || QFile::remove(path);
}

// Writes one complete file at `path`. The connection is closed when this
// returns, so the file can be renamed.
void buildFile(const QString& path, const QString& file) {
    auto db = bv::platform::Database::create(path);
    // A rollback journal, never WAL: WAL does not work on a network share.
    const QVariant mode = db->scalar(QStringLiteral("PRAGMA journal_mode=DELETE"));
    if (mode.toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        throw bv::platform::DbError(
            QStringLiteral("The journal mode of '%1' could not be set (%2).")
                .arg(path, mode.toString()));
    bv::platform::Transaction tx(*db);
    db->execScript(createStatements(file));
    for (const TableDef& t : schema()) {
        if (t.file != file || !t.singleRow) continue;
        std::vector<QVariant> params;
        const QString sql = initialRowInsert(t, &params);
        db->exec(sql, params);
    }
    tx.commit();
}

} // namespace

bool folderHasDatabases(const QString& folder) {
    const QDir dir(folder);
    for (const QString& file : databaseFiles())
        if (!QFileInfo(dir.filePath(file)).isFile()) return false;
    return true;
}

bool makeFreshFolder(const QString& folder, QString* error) {
    auto fail = [error](const QString& message) {
        if (error) *error = message;
        return false;
    };
    if (folder.isEmpty()) return fail(QStringLiteral("No folder was given."));
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("The folder '%1' could not be created.").arg(folder));
    const QDir dir(folder);

    for (const QString& file : databaseFiles()) {
        if (QFileInfo::exists(dir.filePath(file)))
            return fail(QStringLiteral("'%1' already holds %2; nothing was changed.")
                            .arg(QDir::toNativeSeparators(dir.absolutePath()), file));
    }

    // Every file is built first and only then are all of them renamed, so a
    // failure leaves either all six or none of them.
    std::vector<QString> built;
    auto discard = [&built]() {
        for (const QString& path : built)
            QFile::remove(path);
        built.clear();
    };
    for (const QString& file : databaseFiles()) {
        const QString part = partName(dir.filePath(file));
        // A leftover of an interrupted run; the engine would open it as it is.
        if (!removeIfThere(part) || !removeIfThere(part + QStringLiteral("-journal"))) {
            discard();
            return fail(QStringLiteral("The old temporary file '%1' could not be removed.")
                            .arg(QDir::toNativeSeparators(part)));
        }
        built.push_back(part);
        try {
            buildFile(part, file);
        } catch (const bv::platform::DbError& e) {
            discard();
            return fail(QStringLiteral("%1 could not be made: %2").arg(file, e.message()));
        }
    }

    std::vector<QString> placed;
    for (size_t i = 0; i < built.size(); ++i) {
        const QString target = dir.filePath(databaseFiles().at(static_cast<qsizetype>(i)));
        // QFile::rename never replaces an existing file: a file that appeared
        // since the check above is left alone.
        if (!QFile::rename(built[i], target)) {
            for (const QString& path : placed)
                QFile::remove(path);
            for (size_t j = i; j < built.size(); ++j)
                QFile::remove(built[j]);
            return fail(QStringLiteral("%1 could not be put in place in '%2'.")
                            .arg(databaseFiles().at(static_cast<qsizetype>(i)),
                                 QDir::toNativeSeparators(dir.absolutePath())));
        }
        placed.push_back(target);
    }
    return true;
}

} // namespace bv::data
