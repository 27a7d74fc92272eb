// A file the program writes for the operator (an export, a PDF), put in
// place whole or not at all. The bytes go to "<target>.<owner>.part", named
// for this run (run_files.h: two tills writing one target at once write a
// part file each, and the next start removes one a killed run left),
// readable only by its owner while it is written; commit() writes out what
// is buffered, syncs the file, checks that the disk holds every byte
// written, and only then renames it over the target in one step and syncs
// the folder. A write the disk refuses (a full disk among others) is caught
// at the write, the sync or the size check: the old target stays as it was
// and nothing is left beside it. A file not committed is removed when the
// object goes.
//
//     platform::OutputFile out(path);
//     if (!out.open() || !out.write(bytes) || !out.commit()) ... out.error() ...
//
// The finished file takes the old target's permissions, or those a new file
// gets here (the umask's), as a file written in place would.
#pragma once

#include <QByteArray>
#include <QString>

namespace bv::platform {

class OutputFile {
public:
    explicit OutputFile(QString target);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Makes the part file.
    bool open();
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Puts the written file at the target; false (with error()) leaves the
    // target as it was and removes the part file.
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancel();

    const QString& target() const { return target_; }
    QString partPath() const;
    qint64 written() const { return written_; }

    // Why the last step failed, in the system's words ("No space left on
    // device"); empty while all is well.
    const QString& error() const { return error_; }
    // The failure was the disk's want of room (or of the user's quota).
    bool diskFull() const { return diskFull_; }

private:
    bool flush();
    bool fail(int err, const QString& what = {});

    QString target_;
    int fd_ = -1;
    QByteArray buffer_;
    qint64 written_ = 0;
    QString error_;
    bool diskFull_ = false;
};

// Puts a file written by someone else (a PDF the print layer made) at
// `target` the same way: `part` is synced, checked to hold `expectedBytes`
// when that is 0 or more, given the target's permissions, renamed over the
// target and the folder synced. False with `why` (and `diskFull`) when it
// could not be; the part file is removed either way.
bool placeWrittenFile(const QString& part, const QString& target, qint64 expectedBytes,
                      QString* why, bool* diskFull = nullptr);

// The words for an errno value, as the system gives them.
QString systemReason(int err);

} // namespace bv::platform
