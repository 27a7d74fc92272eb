// A CUPS server of the test's own: cupsd with its own configuration, spool,
// logs and socket in a temporary folder, and one PDF queue (cups-pdf), the
// system's default there. This process and the programs it starts (lpadmin,
// cupsreject, ...) reach it through CUPS_SERVER; the machine's own print
// service, if there is one, is never touched. Stopped when the object goes.
//
// cups-pdf writes its files where its own configuration says; a job from a
// user the system does not know lands in its folder for anonymous jobs,
// named after the job's title, and the test takes its own file from there.
#pragma once

#include <QProcess>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// In a Qt Test function (initTestCase): starts `server`, and skips the
// test where the machine cannot run one, fails it where the set-up is
// wrong.
#define BV_START_CUPS_OR_SKIP(server)                                                              \
    do {                                                                                           \
        QString why_;                                                                              \
        bool skip_ = false;                                                                        \
        if (!(server).start(&why_, &skip_)) {                                                      \
            if (skip_) QSKIP(qPrintable(why_));                                                    \
            QFAIL(qPrintable(why_));                                                               \
        }                                                                                          \
    } while (false)

namespace bv::test {

class CupsServer {
public:
    static constexpr const char* kQueue = "brevant-pdf";

    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // Starts the server and sets up the queue. False with `why` when this
    // machine cannot: a missing program is named with its package; `skip`
    // is set when the machine, not the set-up, is the reason (no root).
    bool start(QString* why, bool* skip);
    // Stops the server (the print service goes away under the program).
    void stop();
    // Stops the server and starts it again on the same configuration and
    // queue (the print service restarted under a running program); false
    // with `why` when it did not come back.
    bool restart(QString* why);
    // Holds the server still (a hung print service) and lets it go on:
    // while held it takes connections and answers nothing, so a program
    // that asks it something waits.
    bool hold();
    void release();
    bool running() const;

    // Runs one of CUPS's own programs (cupsreject, cupsdisable, lpadmin, ...)
    // against this server; false with its output when it fails.
    bool run(const QString& program, const QStringList& args, QString* output = nullptr);

    // The PDF that cups-pdf made of the job titled `title`, waited for (the
    // spooler prints in its own time) and moved into this server's folder;
    // empty when none came. With `isOurs`, only a PDF whose text it accepts:
    // the folder is shared with other runs, which may print under the same
    // title, and their files are left where they are.
    QString takePdf(const QString& title, int timeoutMs = 60000,
                    const std::function<bool(const QString& text)>& isOurs = {});
    // Removes what an earlier run left under that title.
    void discardPdfs(const QString& title);

    QString socket() const;

private:
    bool writeConfiguration(QString* why);
    bool launch(QString* why);

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> cupsd_;
};

// pdftotext's text of a PDF file, -layout keeping each printed line on one
// line (poppler-utils).
QString pdfText(const QString& path);
// The size in points of the PDF's first page (pdfinfo); invalid when unread.
QSizeF pdfPageSize(const QString& path);

} // namespace bv::test
