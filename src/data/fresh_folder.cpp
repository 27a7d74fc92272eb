#include "data/fresh_folder.h"

#include "data/schema.h"
#include "platform/db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace bv::data {

using namespace Qt::StringLiterals;

namespace {

// A file is built under this name and renamed into place only when all six
// are complete, so an interrupted making never leaves a half-made file under
// a name the program would open.
QString partName(const QString& path) {
    return path + u".part"_s;
}

// Present while every part is complete and not all of them are in place yet.
QString markerPath(const QDir& dir) {
    return dir.filePath(u".make_till-parts-complete"_s);
}

bool removeIfThere(const QString& path) {
    return !QFileInfo::exists(path) || QFile::remove(path);
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The folder's entries reach the disk: a rename is only as durable as the
// folder that records it.
void syncFolder(const QDir& dir) {
    const int fd = ::open(QFile::encodeName(dir.absolutePath()).constData(), O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes one complete file at `path`. The connection is closed when this
// returns, so the file can be renamed.
void buildFile(const QString& path, const QString& file) {
    auto db = bv::platform::Database::create(path);
    // A rollback journal, never WAL: WAL does not work on a network share.
    const QVariant mode = db->scalar(u"PRAGMA journal_mode=DELETE"_s);
    if (mode.toString().compare(u"delete"_s, Qt::CaseInsensitive) != 0)
        throw bv::platform::DbError(
            u"The journal mode of '%1' could not be set (%2)."_s.arg(path, mode.toString()));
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

bool writeMarker(const QDir& dir) {
    const QString marker = markerPath(dir);
    QFile f(partName(marker));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool written =
        f.write("all six parts are complete\n") > 0 && f.flush() && ::fsync(f.handle()) == 0;
    f.close();
    if (!written || !QFile::rename(partName(marker), marker)) return false;
    syncFolder(dir);
    return true;
}

// Puts the parts into place. A file that is already there is never replaced
// (QFile::rename refuses); its part is dropped.
bool placeParts(const QDir& dir, QString* error) {
    for (const QString& file : databaseFiles()) {
        const QString target = dir.filePath(file);
        const QString part = partName(target);
        if (!QFileInfo::exists(part)) continue;
        if (QFileInfo::exists(target)) {
            QFile::remove(part);
            continue;
        }
        if (!QFile::rename(part, target)) {
            if (error)
                *error = u"%1 could not be put in place in '%2'."_s.arg(file,
                                                                        native(dir.absolutePath()));
            return false;
        }
    }
    syncFolder(dir);
    return true;
}

// Finishes or cleans up a making that was stopped: with the marker every
// part is complete and goes into place; without it no part can be trusted.
bool recoverInterruptedMaking(const QDir& dir, QString* error) {
    const QString marker = markerPath(dir);
    if (QFileInfo::exists(marker)) {
        if (!placeParts(dir, error)) return false;
        QFile::remove(marker);
    }
    QStringList leftovers{partName(marker)};
    for (const QString& file : databaseFiles())
        leftovers << partName(dir.filePath(file)) << partName(dir.filePath(file)) + u"-journal"_s;
    for (const QString& path : leftovers) {
        if (!removeIfThere(path)) {
            if (error)
                *error = u"The old temporary file '%1' could not be removed."_s.arg(native(path));
            return false;
        }
    }
    return true;
}

bool failWith(QString* error, const QString& message) {
    if (error) *error = message;
    return false;
}

// Creates `folder` if need be and finishes or cleans up a making that was
// stopped there.
bool prepareFolder(const QString& folder, QString* error) {
    if (folder.isEmpty()) return failWith(error, u"No folder was given."_s);
    if (!QDir().mkpath(folder))
        return failWith(error, u"The folder '%1' could not be created."_s.arg(folder));
    return recoverInterruptedMaking(QDir(folder), error);
}

// The six files made in a prepared folder.
bool makeInPreparedFolder(const QDir& dir, QString* error,
                          const std::function<void(const QString& step)>& afterStep) {
    auto fail = [error](const QString& message) { return failWith(error, message); };
    auto step = [&afterStep](const QString& name) {
        if (afterStep) afterStep(name);
    };
    for (const QString& file : databaseFiles()) {
        if (QFileInfo::exists(dir.filePath(file)))
            return fail(u"'%1' already holds %2; nothing was changed."_s.arg(
                native(dir.absolutePath()), file));
    }

    auto discard = [&dir]() {
        for (const QString& file : databaseFiles())
            QFile::remove(partName(dir.filePath(file)));
    };
    for (const QString& file : databaseFiles()) {
        try {
            buildFile(partName(dir.filePath(file)), file);
        } catch (const bv::platform::DbError& e) {
            discard();
            return fail(u"%1 could not be made: %2"_s.arg(file, e.message()));
        }
        step(u"built "_s + file);
    }
    if (!writeMarker(dir)) {
        discard();
        QFile::remove(partName(markerPath(dir)));
        return fail(u"The new files could not be marked complete in '%1'."_s.arg(
            native(dir.absolutePath())));
    }
    step(u"marked complete"_s);
    for (const QString& file : databaseFiles()) {
        const QString target = dir.filePath(file);
        // Never replaces a file: one that appeared meanwhile is left alone,
        // and the marker stays, so the next making puts the rest in place.
        if (!QFile::rename(partName(target), target))
            return fail(
                u"%1 could not be put in place in '%2'."_s.arg(file, native(dir.absolutePath())));
        step(u"placed "_s + file);
    }
    syncFolder(dir);
    QFile::remove(markerPath(dir));
    step(u"done"_s);
    return true;
}

} // namespace

bool folderHasDatabases(const QString& folder) {
    const QDir dir(folder);
    for (const QString& file : databaseFiles())
        if (!QFileInfo(dir.filePath(file)).isFile()) return false;
    return true;
}

bool makeFreshFolder(const QString& folder, QString* error,
                     const std::function<void(const QString& step)>& afterStep) {
    return prepareFolder(folder, error) && makeInPreparedFolder(QDir(folder), error, afterStep);
}

bool readyTillFolder(const QString& folder, QString* error) {
    if (!prepareFolder(folder, error)) return false;
    const QDir dir(folder);
    QStringList present, missing;
    for (const QString& file : databaseFiles())
        (QFileInfo(dir.filePath(file)).isFile() ? present : missing) << file;
    if (missing.isEmpty()) return true;
    if (present.isEmpty()) return makeInPreparedFolder(dir, error, {});
    return failWith(error,
                    u"'%1' holds %2 but not %3. Brevant needs all six database files together: "
                    "restore the missing ones from a backup, or move the others away to start with "
                    "fresh files. Nothing was changed."_s.arg(
                        native(dir.absolutePath()), present.join(u", "_s), missing.join(u", "_s)));
}

} // namespace bv::data
