#include "platform/spreadsheet.h"

#include <xlsxwriter.h>

#include "platform/output_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace bv::platform {

namespace {

// The working copies' names: hidden, so the folder's listing stays the shop's.
const QString kWorkingPrefix = QStringLiteral(".brevant-xl-");
const QString kWorkingSuffix = QStringLiteral(".xlsx");

// The same file at the path as the one open on `fd` (not removed and made
// again meanwhile).
bool sameFile(int fd, const QByteArray& path) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::stat(path.constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// A finished workbook is a whole zip file: its last bytes hold the end of its
// central directory.
bool wholeZip(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 22) return false;
    const qint64 tail = std::min<qint64>(f.size(), 22 + 0xFFFF);
    if (!f.seek(f.size() - tail)) return false;
    const QByteArray end = f.read(tail);
    return end.size() == tail && end.lastIndexOf(QByteArrayLiteral("PK\x05\x06")) >= 0;
}

} // namespace

void Workbook::removeLeftovers(const QString& folder, bool andOldTemporary) {
    const QDir dir(folder.isEmpty() ? QDir::tempPath() : folder);
    for (const QString& name : dir.entryList({kWorkingPrefix + u'*' + kWorkingSuffix},
                                             QDir::Files | QDir::Hidden | QDir::System)) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // A running export holds its copy's lock; a copy nobody holds is a
        // dead export's.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path)) ::unlink(path.constData());
        ::close(fd);
    }
    if (!andOldTemporary) return;
    const QDir temp = QDir::temp();
    for (const QString& name :
         temp.entryList({QStringLiteral("brevant-*.xlsx")}, QDir::Files | QDir::Hidden)) {
        const QByteArray path = QFile::encodeName(temp.filePath(name));
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(path.constData());
    }
}

Workbook::Workbook(const QString& dateFormat, const QString& folder) {
    const QString where = folder.isEmpty() ? QDir::tempPath() : folder;
    removeLeftovers(where);
    // Only the name is wanted for the writer, which writes the file itself
    // when the workbook is finished (in place: the lock stays on it).
    for (int attempt = 0; attempt < 5 && lock_ < 0; ++attempt) {
        QByteArray name =
            QFile::encodeName(QDir(where).filePath(kWorkingPrefix + QStringLiteral("XXXXXX") + kWorkingSuffix));
        const int fd = ::mkostemps(name.data(), int(kWorkingSuffix.size()), O_CLOEXEC);
        if (fd < 0) {
            error_ = QStringLiteral("No working copy could be made for the workbook in %1: %2")
                         .arg(where, systemReason(errno));
            return;
        }
        // Locked before another export's clean-up can take it for a dead one;
        // should one have removed it in between, another name is taken.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, name)) {
            lock_ = fd;
            temporary_ = QFile::decodeName(name);
        } else {
            ::close(fd);
        }
    }
    if (lock_ < 0) {
        error_ = QStringLiteral("No working copy could be made for the workbook in %1.").arg(where);
        return;
    }

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray name = QFile::encodeName(temporary_);
    book_ = workbook_new_opt(name.constData(), &options);
    if (book_) sheet_ = workbook_add_worksheet(book_, nullptr);
    if (!book_ || !sheet_) {
        error_ = QStringLiteral("The workbook could not be made (out of memory?).");
        discard();
        return;
    }
    dateFormat_ = workbook_add_format(book_);
    if (dateFormat_) format_set_num_format(dateFormat_, dateFormat.toUtf8().constData());
}

Workbook::~Workbook() {
    discard();
}

void Workbook::fail(const QString& what, int code) {
    if (error_.isEmpty())
        error_ = QStringLiteral("%1: %2")
                     .arg(what, QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(code))));
}

void Workbook::text(int row, int column, const QString& value) {
    if (!sheet_) return;
    const QByteArray utf8 = value.toUtf8();
    const lxw_error e = worksheet_write_string(sheet_, static_cast<lxw_row_t>(row),
                                               static_cast<lxw_col_t>(column), utf8.constData(),
                                               nullptr);
    if (e != LXW_NO_ERROR) fail(QStringLiteral("A text could not be put in the workbook"), e);
}

void Workbook::number(int row, int column, double value) {
    if (!sheet_) return;
    const lxw_error e = worksheet_write_number(sheet_, static_cast<lxw_row_t>(row),
                                               static_cast<lxw_col_t>(column), value, nullptr);
    if (e != LXW_NO_ERROR) fail(QStringLiteral("A number could not be put in the workbook"), e);
}

void Workbook::date(int row, int column, const QDate& value) {
    if (!sheet_) return;
    lxw_datetime dt{};
    dt.year = value.year();
    dt.month = value.month();
    dt.day = value.day();
    const lxw_error e = worksheet_write_datetime(sheet_, static_cast<lxw_row_t>(row),
                                                 static_cast<lxw_col_t>(column), &dt, dateFormat_);
    if (e != LXW_NO_ERROR) fail(QStringLiteral("A date could not be put in the workbook"), e);
}

bool Workbook::close() {
    if (!book_) return false;
    const lxw_error e = workbook_close(book_);
    book_ = nullptr;
    sheet_ = nullptr;
    dateFormat_ = nullptr;
    if (e != LXW_NO_ERROR) {
        fail(QStringLiteral("The workbook could not be written to %1").arg(temporary_), e);
        return false;
    }
    // The writer does not always hear of a write the disk refused.
    if (!wholeZip(temporary_)) {
        error_ = QStringLiteral("The workbook could not be written whole to %1 (is the disk "
                                "full?)")
                     .arg(temporary_);
        diskFull_ = true;
        return false;
    }
    return true;
}

bool Workbook::saveAs(const QString& path) {
    diskFull_ = false;
    if (book_) {
        if (!ok() || !close()) {
            const bool full = diskFull_;
            discard();
            diskFull_ = full;
            return false;
        }
    } else if (temporary_.isEmpty()) {
        if (error_.isEmpty()) error_ = QStringLiteral("The workbook was dropped.");
        return false;
    }
    error_.clear();
    QFile whole(temporary_);
    OutputFile out(path);
    if (!whole.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("The finished workbook could not be read back from %1: %2")
                     .arg(temporary_, whole.errorString());
        return false;
    }
    bool saved = out.open();
    // In pieces, so a large workbook never sits in memory whole.
    constexpr qint64 kChunk = 1 << 20;
    while (saved && !whole.atEnd()) {
        const QByteArray piece = whole.read(kChunk);
        saved = !piece.isEmpty() && out.write(piece);
    }
    if (saved && whole.error() != QFileDevice::NoError) {
        error_ = QStringLiteral("The finished workbook could not be read back from %1: %2")
                     .arg(temporary_, whole.errorString());
        return false;
    }
    if (saved) saved = out.commit();
    if (!saved) {
        if (error_.isEmpty())
            error_ = QStringLiteral("%1 could not be written: %2").arg(path, out.error());
        diskFull_ = out.diskFull();
        return false;
    }
    whole.close();
    discard();
    return true;
}

void Workbook::discard() {
    if (book_) {
        // Finishing is the writer's only way to let go of its memory and
        // temporary streams; what it writes goes with the file below.
        workbook_close(book_);
        book_ = nullptr;
        sheet_ = nullptr;
        dateFormat_ = nullptr;
    }
    if (!temporary_.isEmpty()) {
        QFile::remove(temporary_);
        temporary_.clear();
    }
    if (lock_ >= 0) {
        ::close(lock_);
        lock_ = -1;
    }
}

} // namespace bv::platform
