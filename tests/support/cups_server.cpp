/*
 * Runs a private cupsd as a child process from configuration written into a temporary folder, and
 * drives it with CUPS's own command-line programs, found in the system folders or on the PATH.
 * start checks the needed programs, root and the job user, then writes the configuration and
 * points CUPS_SERVER and CUPS_USER at the socket. It then launches cupsd and adds the cups-pdf
 * queue as the default. restart, hold, release and stop all act on the one cupsd_ process, and
 * dir_ holds configuration, state and the PDFs taken. takePdf polls cups-pdf's anonymous folder
 * for a finished PDF named after the job title and moves it into dir_, where pdfText and
 * pdfPageSize read it with poppler's tools.
 */
#include "support/cups_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QThread>

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bv::test {

using namespace Qt::StringLiterals;

namespace {

// A user the system does not know: cups-pdf writes such a user's jobs to its
// folder for anonymous jobs, not into somebody's home.
constexpr const char* kJobUser = "brevant-no-such-user";

// Where cups-pdf puts anonymous jobs: its configuration's AnonDirName, or its
// default.
QString anonymousFolder() {
    // Only the first AnonDirName line counts. A missing or unreadable configuration, or one
    // without that key, gives the default below.
    QFile conf(u"/etc/cups/cups-pdf.conf"_s);
    if (conf.open(QIODevice::ReadOnly)) {
        const QRegularExpression key(u"^\\s*AnonDirName\\s+(\\S+)"_s);
        for (const QByteArray& line : conf.readAll().split('\n')) {
            const auto m = key.match(QString::fromLocal8Bit(line));
            if (m.hasMatch()) return m.captured(1);
        }
    }
    return u"/var/spool/cups-pdf/ANONYMOUS"_s;
}

// How cups-pdf names a file after a job's title.
QString fileStem(const QString& title) {
    // Any character other than a letter, digit, '-' or '.' becomes '_', so "Invoice 12/3" gives
    // "Invoice_12_3".
    QString stem = title;
    for (QChar& c : stem)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'.') c = u'_';
    return stem;
}

// The sbin folders are tried before the PATH, since cupsd lives there and they need not be on a
// test's PATH. The result is empty when the program is found nowhere.
QString tool(const QString& name) {
    for (const QString& dir : {u"/usr/sbin"_s, u"/usr/bin"_s, u"/sbin"_s}) {
        const QString path = dir + u'/' + name;
        if (QFileInfo(path).isExecutable()) return path;
    }
    return QStandardPaths::findExecutable(name);
}

// Only standard output is kept, whatever the exit code. A program that cannot start, or runs past
// a minute, gives an empty string.
QString output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

CupsServer::CupsServer() : dir_(QDir::tempPath() + u"/brevant-cups-XXXXXX"_s) {}

CupsServer::~CupsServer() {
    stop();
}

QString CupsServer::socket() const {
    return dir_.filePath(u"cups.sock"_s);
}

bool CupsServer::running() const {
    return cupsd_ && cupsd_->state() == QProcess::Running;
}

bool CupsServer::writeConfiguration(QString* why) {
    const QString root = dir_.path();
    // The spooler's filters run as its own user ("lp"): the folders are
    // theirs to read, and its temporary folder theirs to write.
    for (const char* sub : {"spool", "cache", "state", "log", "ppd", "ssl", "tmp"})
        if (!QDir(root).mkpath(QString::fromLatin1(sub))) {
            *why = u"could not make the server's folders in "_s + root;
            return false;
        }
    // The root gets mode 0755 so that lp can walk into it. tmp gets 01777: writable by all, with
    // the sticky bit so that no user deletes another's files.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
    chmod(QFile::encodeName(root + u"/tmp"_s).constData(), 01777);

    // cupsd listens only on the domain socket in this folder, does no browsing and has no web
    // interface. No authentication is asked, and the Location and Policy blocks refuse no request
    // for its source.
    const QString cupsd = u"Listen %1\n"
                          "LogLevel debug\n"
                          "Browsing No\n"
                          "WebInterface No\n"
                          "DefaultAuthType None\n"
                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                          "</Policy>\n"_s.arg(socket());
    // Every path of the server's own is put under the temporary folder, so the machine's CUPS
    // folders are not written. file: device URIs are refused.
    const QString files = u"ServerRoot %1\n"
                          "RequestRoot %1/spool\n"
                          "CacheDir %1/cache\n"
                          "StateDir %1/state\n"
                          "TempDir %1/tmp\n"
                          "AccessLog %1/log/access_log\n"
                          "ErrorLog %1/log/error_log\n"
                          "PageLog %1/log/page_log\n"
                          "Printcap %1/printcap\n"
                          "FileDevice No\n"_s.arg(root);
    for (const auto& [name, text] :
         {std::pair{u"cupsd.conf"_s, cupsd}, std::pair{u"cups-files.conf"_s, files}}) {
        QFile f(dir_.filePath(name));
        // A failed open or write leaves the configuration half written, and start stops there
        // without launching a server.
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0) {
            *why = u"could not write "_s + f.fileName();
            return false;
        }
    }
    return true;
}

// Missing programs fail the test, while no root or an existing job user only skip it. All these
// checks come before anything is written.
bool CupsServer::start(QString* why, bool* skip) {
    *skip = false;
    const QString daemon = tool(u"cupsd"_s);
    if (daemon.isEmpty()) {
        *why = u"cupsd is missing: install the Debian package cups (scripts/setup does)"_s;
        return false;
    }
    for (const auto& [program, package] :
         {std::pair{u"lpadmin"_s, u"cups-client"_s}, std::pair{u"pdftotext"_s, u"poppler-utils"_s},
          std::pair{u"pdfinfo"_s, u"poppler-utils"_s}}) {
        if (tool(program).isEmpty()) {
            *why = u"%1 is missing: install the Debian package %2 (scripts/setup does)"_s.arg(
                program, package);
            return false;
        }
    }
    const QString ppd = u"/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"_s;
    if (!QFileInfo::exists(ppd) || !QFileInfo::exists(u"/usr/lib/cups/backend/cups-pdf"_s)) {
        *why = u"cups-pdf is missing: install the Debian package printer-driver-cups-pdf "
               "(scripts/setup does)"_s;
        return false;
    }
    if (geteuid() != 0) {
        // The spooler runs its PDF backend as root only.
        *why = u"a server of the test's own runs its PDF queue as root only"_s;
        *skip = true;
        return false;
    }
    // cups-pdf sends jobs of unknown users to its anonymous folder, which is where takePdf looks.
    if (getpwnam(kJobUser)) {
        *why = u"the user %1 exists here; its PDFs would go to its home"_s.arg(
            QString::fromLatin1(kJobUser));
        *skip = true;
        return false;
    }
    if (!dir_.isValid()) {
        *why = u"no temporary folder: "_s + dir_.errorString();
        return false;
    }
    if (!writeConfiguration(why)) return false;

    // This process's spooler client and every program it starts from now on.
    qputenv("CUPS_SERVER", QFile::encodeName(socket()));
    qputenv("CUPS_USER", kJobUser);

    // The environment is set before launch because launch polls the server with lpstat, which
    // finds the socket only through CUPS_SERVER.
    if (!launch(why)) return false;
    QString out;
    // -E enables the queue and lets it accept jobs. The second lpadmin makes the queue the
    // default, so a job sent with no printer named lands there. On failure, out holds the output
    // of whichever call failed.
    if (!run(u"lpadmin"_s,
             // A PostScript queue: its filter makes PostScript of a PDF with
             // cairo, which keeps the text readable in the PDF that cups-pdf
             // makes of it again.
             {u"-p"_s, QString::fromLatin1(kQueue), u"-E"_s, u"-v"_s, u"cups-pdf:/"_s, u"-P"_s, ppd,
              u"-o"_s, u"pdftops-renderer-default=pdftocairo"_s},
             &out) ||
        !run(u"lpadmin"_s, {u"-d"_s, QString::fromLatin1(kQueue)}, &out)) {
        *why = u"the PDF queue could not be set up: "_s + out;
        return false;
    }
    return true;
}

bool CupsServer::launch(QString* why) {
    // -f keeps cupsd in the foreground as this process's child, so QProcess can watch, signal and
    // stop it. Its merged output goes into the message when it fails.
    cupsd_ = std::make_unique<QProcess>();
    cupsd_->setProcessChannelMode(QProcess::MergedChannels);
    cupsd_->start(tool(u"cupsd"_s), {u"-f"_s, u"-c"_s, dir_.filePath(u"cupsd.conf"_s), u"-s"_s,
                                     dir_.filePath(u"cups-files.conf"_s)});
    if (!cupsd_->waitForStarted(30000)) {
        *why = u"cupsd did not start: "_s + cupsd_->errorString();
        return false;
    }
    // Ready once it answers on its socket.
    const QDeadlineTimer ready(60000);
    QString state;
    // lpstat -r is asked every 50 ms for up to a minute. A cupsd that has exited ends the wait at
    // once rather than after the minute.
    while (!run(u"lpstat"_s, {u"-r"_s}, &state) || !state.contains(u"scheduler is running"_s)) {
        if (ready.hasExpired() || !running()) {
            *why = u"cupsd did not answer on "_s + socket() + u": "_s +
                   QString::fromUtf8(cupsd_->readAll());
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

// The queue comes back because lpadmin's setup is kept under the ServerRoot in the temporary
// folder, which stop leaves in place. lpstat -p succeeds only once the new cupsd lists the queue.
bool CupsServer::restart(QString* why) {
    stop();
    if (!launch(why)) return false;
    // The queue is back once the server lists it again.
    const QDeadlineTimer ready(60000);
    QString out;
    while (!run(u"lpstat"_s, {u"-p"_s, QString::fromLatin1(kQueue)}, &out)) {
        if (ready.hasExpired()) {
            *why = u"the queue did not come back: "_s + out;
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

// False when no server runs or the signal could not be sent. release likewise does nothing without
// a running server.
bool CupsServer::hold() {
    return running() && ::kill(pid_t(cupsd_->processId()), SIGSTOP) == 0;
}

void CupsServer::release() {
    if (running()) ::kill(pid_t(cupsd_->processId()), SIGCONT);
}

void CupsServer::stop() {
    if (!cupsd_) return;
    // release comes first because a stopped process does not act on SIGTERM until it is continued.
    // A cupsd still up 30 s after terminate is killed.
    if (cupsd_->state() != QProcess::NotRunning) {
        release();
        cupsd_->terminate();
        if (!cupsd_->waitForFinished(30000)) {
            cupsd_->kill();
            cupsd_->waitForFinished(30000);
        }
    }
    // Resetting the pointer makes running() false and lets launch make a new process.
    cupsd_.reset();
}

// For a program that is not found, tool gives an empty path, the start fails and ok is false. out
// is filled even on failure, so callers can report it.
bool CupsServer::run(const QString& program, const QStringList& args, QString* out) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool(program), args);
    const bool ok =
        p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (out) *out = QString::fromUtf8(p.readAll());
    return ok;
}

QString CupsServer::takePdf(const QString& title, int timeoutMs,
                            const std::function<bool(const QString& text)>& isOurs) {
    const QDir folder(anonymousFolder());
    const QString stem = fileStem(title);
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // The pattern matches any PDF whose name starts with the stem. For the title "Invoice
        // 12/3", both Invoice_12_3.pdf and Invoice_12_3-2.pdf match.
        for (const QFileInfo& f : folder.entryInfoList({stem + u"*.pdf"_s}, QDir::Files)) {
            // cups-pdf writes the file in place: it is whole once pdfinfo
            // reads its pages.
            if (!output(tool(u"pdfinfo"_s), {f.filePath()}).contains(u"Pages:"_s)) continue;
            // The text filter runs only on complete files. A file it rejects is skipped and left
            // where it is.
            if (isOurs && !isOurs(pdfText(f.filePath()))) continue;
            // QFile::copy does not overwrite, so an earlier copy of the same name is removed
            // first. The source is removed only after a successful copy; a failed copy leaves it
            // for the next round.
            const QString kept = dir_.filePath(f.fileName());
            QFile::remove(kept);
            if (QFile::copy(f.filePath(), kept)) {
                QFile::remove(f.filePath());
                return kept;
            }
        }
        // The deadline is checked after a scan, so even a zero timeout looks once. Events run
        // between rounds so the program under test can go on sending its job.
        if (deadline.hasExpired()) return {};
        QCoreApplication::processEvents();
        QThread::msleep(100);
    }
}

// Every match is removed, without takePdf's text check, so files that other runs made under the
// same title go too.
void CupsServer::discardPdfs(const QString& title) {
    const QDir folder(anonymousFolder());
    for (const QFileInfo& f : folder.entryInfoList({fileStem(title) + u"*.pdf"_s}, QDir::Files))
        QFile::remove(f.filePath());
}

QString pdfText(const QString& path) {
    return output(tool(u"pdftotext"_s), {u"-layout"_s, path, u"-"_s});
}

// pdfinfo prints a line such as "Page size: 595.276 x 841.89 pts (A4)", which gives
// QSizeF(595.276, 841.89). Output that does not match, as from a failed pdfinfo, gives an invalid
// size.
QSizeF pdfPageSize(const QString& path) {
    const QRegularExpression size(u"Page size:\\s+([0-9.]+) x ([0-9.]+) pts"_s);
    const auto m = size.match(output(tool(u"pdfinfo"_s), {path}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

} // namespace bv::test
