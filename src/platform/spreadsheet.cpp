#include "platform/spreadsheet.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

namespace bv::platform {

Workbook::Workbook(const QString& dateFormat) {
    // Only the name is wanted: the writer makes the file itself when the
    // workbook is finished.
    QTemporaryFile reserve(QDir::temp().filePath(QStringLiteral("brevant-XXXXXX.xlsx")));
    reserve.setAutoRemove(false);
    if (!reserve.open()) {
        error_ = QStringLiteral("No temporary file could be made for the workbook in %1: %2")
                     .arg(QDir::tempPath(), reserve.errorString());
        return;
    }
    temporary_ = reserve.fileName();
    reserve.close();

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
    return true;
}

bool Workbook::saveAs(const QString& path) {
    if (!ok() || !close()) {
        discard();
        return false;
    }
    QFile whole(temporary_);
    QSaveFile out(path);
    bool saved = false;
    if (!whole.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("The finished workbook could not be read back from %1: %2")
                     .arg(temporary_, whole.errorString());
    } else if (!out.open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("%1 could not be written: %2").arg(path, out.errorString());
    } else {
        // In pieces, so a large workbook never sits in memory whole.
        constexpr qint64 kChunk = 1 << 20;
        while (!whole.atEnd()) {
            const QByteArray piece = whole.read(kChunk);
            if (piece.isEmpty() || out.write(piece) != piece.size()) break;
        }
        if (!whole.atEnd() || whole.error() != QFileDevice::NoError)
            error_ = QStringLiteral("%1 could not be written: %2").arg(path, out.errorString());
        else if (!out.commit())
            error_ = QStringLiteral("%1 could not be written: %2").arg(path, out.errorString());
        else
            saved = true;
    }
    if (!saved) out.cancelWriting();
    whole.close();
    discard();
    return saved;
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
}

} // namespace bv::platform
