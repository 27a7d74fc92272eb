// What a run killed mid-write leaves of its own (an export's part file in
// the working folder, a print's spooled pages and its PDF folder in the
// temporary folder) goes at the program's next start; what a till still
// running writes stays, and so does every file not of the program's naming.
// The writers are the program's own code in processes of their own
// (run_files_writer), killed with SIGKILL; the start is the program's.
#include "app/start_ui.h"
#include "platform/output_file.h"
#include "platform/printer.h"
#include "platform/run_files.h"
#include "platform/seams.h"
#include "platform/sound.h"
#include "run_files_writer.h"
#include "support/cups_server.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <signal.h>

#include <memory>

using namespace bv;
using namespace Qt::StringLiterals;

namespace {

// One writer process and its lines.
class Writer {
public:
    explicit Writer(const QStringList& args) {
        p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        p_.setProcessEnvironment(env);
        p_.start(QString::fromLatin1(BREVANT_RUN_FILES_WRITER), args);
    }
    ~Writer() { kill(); }

    qint64 pid() const { return pid_ ? pid_ : p_.processId(); }
    // The next line it says; empty when it ended without one.
    QString line() {
        const QDeadlineTimer deadline(60000);
        while (!p_.canReadLine() && !deadline.hasExpired())
            if (!p_.waitForReadyRead(1000) && p_.state() == QProcess::NotRunning) break;
        return QString::fromLocal8Bit(p_.readLine()).trimmed();
    }
    // The words after `first` in its next line, which must start so.
    QString expect(const QString& first) {
        const QString got = line();
        if (!got.startsWith(first + u' ')) return {};
        return got.mid(first.size() + 1);
    }
    void send(const char* command) {
        p_.write(QByteArray(command) + '\n');
        p_.waitForBytesWritten(30000);
    }
    // The command's answer.
    QString tell(const char* command) {
        send(command);
        return line();
    }
    void kill() {
        if (p_.state() == QProcess::NotRunning) return;
        pid_ = p_.processId();
        ::kill(pid_t(pid_), SIGKILL);
        p_.waitForFinished(60000);
    }
    bool ended() {
        p_.closeWriteChannel();
        return p_.waitForFinished(60000) && p_.exitCode() == 0;
    }

private:
    QProcess p_;
    qint64 pid_ = 0;
};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets the file's last write to `secs` before this computer's boot (by the
// system's own count of the seconds since it).
bool setWrittenBeforeThisBoot(const QString& path, qint64 secs = 2 * 60 * 60) {
    QFile uptime(u"/proc/uptime"_s);
    if (!uptime.open(QIODevice::ReadOnly)) return false;
    bool ok = false;
    const double up = QString::fromLatin1(uptime.readAll()).section(u' ', 0, 0).toDouble(&ok);
    if (!ok) return false;
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-qint64(up) - secs);
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(before, QFileDevice::FileModificationTime);
}

// The owner part of a name "<...>.<host>.<boot>.<pid>.part", of the
// writer's own part file.
QString ownerOf(const QString& partName, const QString& prefix) {
    QString tag = QFileInfo(partName).fileName().mid(prefix.size());
    tag.chop(int(qstrlen(".part")));
    return tag;
}

} // namespace

class RunFilesTest : public QObject {
    Q_OBJECT
    test::CupsServer cups;
    bool cupsStarted = false;
    bool cupsSkipped = false;
    QString noCups;
    std::unique_ptr<QTemporaryDir> temp;
    QByteArray oldTemp;
    test::WindowTill till;

    QString inTemp(const QString& name) const { return QDir(temp->path()).filePath(name); }

    // The program's start, as main runs it; the test's boxes, beep and
    // printer take their places again after it.
    void startTheProgram() {
        QVERIFY(app::startBrevant());
        platform::setDialogBackend(&till.dialogs());
        platform::setBeep([] {});
        platform::setPrinter(nullptr);
    }

private slots:
    void initTestCase() {
        cupsStarted = cups.start(&noCups, &cupsSkipped);
        oldTemp = qgetenv("TMPDIR");
    }
    void init() {
        // A temporary folder of the test's own, for this process and the
        // writers, so that nothing of another program's is near.
        temp = std::make_unique<QTemporaryDir>();
        QVERIFY(temp->isValid());
        qputenv("TMPDIR", QFile::encodeName(temp->path()));
        QCOMPARE(QDir::tempPath(), temp->path());
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        platform::setSoundPlayer([](const QString&, const QString&) {});
    }
    void cleanup() {
        QCOMPARE(till.finish(), 0);
        platform::setSoundPlayer({});
        platform::setPrinter(nullptr);
        if (oldTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTemp);
        temp.reset();
    }

    // Two tills export Brevsale.txt into one working folder at once, each
    // with a long print's pages spooled, and one of them is killed halfway.
    // The next start removes the killed till's part file and spooled pages;
    // the running till's stay, and its export is put in place whole after.
    void aKilledRunsFilesGoAtTheNextStartAndARunningTillsStay() {
        const QString target = till.folder().file(u"Brevsale.txt"_s);
        Writer killedExport({u"export"_s, target});
        const QString killedPart = killedExport.expect(u"part"_s);
        Writer liveExport({u"export"_s, target});
        const QString livePart = liveExport.expect(u"part"_s);
        Writer killedSpool({u"spool"_s});
        const QString killedPages = killedSpool.expect(u"spool"_s);
        Writer liveSpool({u"spool"_s});
        const QString livePages = liveSpool.expect(u"spool"_s);
        for (const QString& f : {killedPart, livePart, killedPages, livePages})
            QVERIFY2(!f.isEmpty() && QFileInfo::exists(f), qPrintable(f));
        // Each writer has a file of its own, named for it.
        QVERIFY2(killedPart != livePart, qPrintable(killedPart));
        QVERIFY2(killedPart.endsWith(u".%1.part"_s.arg(killedExport.pid())),
                 qPrintable(killedPart));
        QCOMPARE(QFileInfo(killedPart).path(), till.folder().path());
        QCOMPARE(QFileInfo(killedPages).path(), temp->path());

        killedExport.kill();
        killedSpool.kill();
        QVERIFY(QFileInfo::exists(killedPart));
        QVERIFY(QFileInfo::exists(killedPages));

        // The killed writer's owner name; one of another computer, one of an
        // earlier boot of this one (its pid now this very process's).
        const QString dead = ownerOf(killedPart, u"Brevsale.txt."_s);
        const QStringList owner = dead.split(u'.');
        QCOMPARE(owner.size(), 3);
        const QString elsewhere = u"another-till."_s + owner[1] + u'.' + owner[2];
        const QString earlierBoot =
            owner[0] + (owner[1] == u"0badb007"_s ? u".0badb008."_s : u".0badb007."_s) +
            QString::number(QCoreApplication::applicationPid());
        const QString work = till.folder().path();
        const QString earlierPart =
            till.folder().file(u"Brevsumm.txt."_s + earlierBoot + u".part"_s);
        writeFile(earlierPart, "an export cut off before the power went");
        // Written before this boot began, as an earlier boot's file was.
        QVERIFY(setWrittenBeforeThisBoot(earlierPart));
        const QStringList kept = {
            // An older build's, with no owner in its name.
            till.folder().file(u"Brevsale.txt.part"_s),
            // Another computer's, sharing the folder.
            till.folder().file(u"Brevsumm.txt."_s + elsewhere + u".part"_s),
            // Not of the program's naming.
            till.folder().file(u"Notes.part"_s),
            till.folder().file(u"Brevsale.txt."_s + dead),
            inTemp(u"brevant-print-Ab12Cd.spool"_s),
            inTemp(u"brevant-print-"_s + elsewhere + u"-Ab12Cd.spool"_s),
            inTemp(u"brevant-print-"_s + dead + u"-Ab12Cd.pdf"_s),
        };
        for (const QString& f : kept)
            writeFile(f, "not the start's to remove");
        // Of the naming, but in a folder the program does not write to.
        QVERIFY(QDir(work).mkdir(u"Old"_s));
        const QString inOther = work + u"/Old/Brevsale.txt."_s + dead + u".part"_s;
        writeFile(inOther, "in another folder");
        // A link of the naming in the temporary folder is not followed nor
        // removed.
        const QString linked = inTemp(u"linked.spool"_s);
        writeFile(linked, "a file the link points at");
        const QString link = inTemp(u"brevant-print-"_s + dead + u"-Zz99Yy.spool"_s);
        QVERIFY(QFile::link(linked, link));

        startTheProgram();

        QVERIFY2(!QFileInfo::exists(killedPart), qPrintable(killedPart));
        QVERIFY2(!QFileInfo::exists(killedPages), qPrintable(killedPages));
        QVERIFY2(!QFileInfo::exists(earlierPart), qPrintable(earlierPart));
        for (const QString& f : kept + QStringList{inOther, livePart, livePages, linked})
            QVERIFY2(QFileInfo::exists(f), qPrintable(f));
        QVERIFY(QFileInfo(link).isSymLink());

        // The running till's export goes on whole.
        QCOMPARE(liveExport.tell("commit"), u"committed"_s);
        QCOMPARE(readAll(target), test::wholeExport(liveExport.pid()));
        QVERIFY(!QFileInfo::exists(livePart));
        QCOMPARE(liveSpool.tell("end"), u"printed 5"_s);
        QVERIFY(liveExport.ended());
        QVERIFY(liveSpool.ended());
    }

    // Two tills of one host name share the working folder (installed from
    // one disk image): the other one, of another boot, is writing its export
    // while this till starts. Its part file stays, and its export is put in
    // place whole after.
    void anotherBootsPartStillBeingWrittenStaysAtTheStart() {
        const QStringList owner = platform::runTag().split(u'.');
        QCOMPARE(owner.size(), 3);
        // The other computer's pid, which has no process here.
        QProcess ended;
        ended.start(u"sleep"_s, {u"600"_s});
        QVERIFY(ended.waitForStarted(60000));
        const qint64 pid = ended.processId();
        ended.kill();
        QVERIFY(ended.waitForFinished(60000));
        const QString other = owner[0] +
                              (owner[1] == u"0badb007"_s ? u".0badb008."_s : u".0badb007."_s) +
                              QString::number(pid);
        const QString target = till.folder().file(u"Brevsumm.txt"_s);
        const QString partPath = target + u'.' + other + u".part"_s;
        QFile part(partPath);
        QVERIFY(part.open(QIODevice::WriteOnly));
        const QByteArray first = "the first half of the other till's export\r\n";
        const QByteArray rest = "and the rest of it\r\n";
        QCOMPARE(part.write(first), first.size());
        QVERIFY(part.flush());

        startTheProgram();

        QVERIFY2(QFileInfo::exists(partPath), qPrintable(partPath));
        QCOMPARE(part.write(rest), rest.size());
        part.close();
        QVERIFY(QFile::rename(partPath, target));
        QCOMPARE(readAll(target), first + rest);
    }

    // Part files of this host name whose pid has no process here. One of
    // another boot written half an hour before this boot began stays: the
    // clocks of a share's server and of this computer may differ by an
    // hour. One of a boot not known (another computer's, whose pids are not
    // ours) written since this boot began stays; the same written before
    // it began goes.
    void aPartNearThisBootsStartOrOfABootNotKnownSinceItStays() {
        const QStringList owner = platform::runTag().split(u'.');
        QCOMPARE(owner.size(), 3);
        QVERIFY2(owner[1] != u"0"_s, "this computer does not say its boot");
        QProcess ended;
        ended.start(u"sleep"_s, {u"600"_s});
        QVERIFY(ended.waitForStarted(60000));
        const QString pid = QString::number(ended.processId());
        ended.kill();
        QVERIFY(ended.waitForFinished(60000));
        const QString otherBoot = owner[1] == u"0badb007"_s ? u"0badb008"_s : u"0badb007"_s;
        const auto part = [&](const char* target, const QString& boot) {
            return till.folder().file(QString::fromLatin1(target) + u'.' + owner[0] + u'.' + boot +
                                      u'.' + pid + u".part"_s);
        };
        const QString nearBoot = part("Brevsale.txt", otherBoot);
        const QString unknownSince = part("Brevsumm.txt", u"0"_s);
        const QString unknownBefore = part("Brevsale.txt", u"0"_s);
        for (const QString& f : {nearBoot, unknownSince, unknownBefore})
            writeFile(f, "an export");
        QVERIFY(setWrittenBeforeThisBoot(nearBoot, 30 * 60));
        QVERIFY(setWrittenBeforeThisBoot(unknownBefore));

        startTheProgram();

        QVERIFY2(QFileInfo::exists(nearBoot), qPrintable(nearBoot));
        QVERIFY2(QFileInfo::exists(unknownSince), qPrintable(unknownSince));
        QVERIFY2(!QFileInfo::exists(unknownBefore), qPrintable(unknownBefore));
    }

    // Two tills export Brevsale.txt into one working folder at once, each
    // starting first once: whichever puts its file in place last, the file
    // is its whole export, and each is told it was written.
    void twoTillsExportingOneFileAtOnceEachPutTheirsWhole() {
        const QString target = till.folder().file(u"Brevsale.txt"_s);
        const QByteArray mine = "this till's export\r\n";
        auto exportHere = [&](platform::OutputFile& out) { return out.open() && out.write(mine); };
        {
            // The other till first; this one puts its file in place first.
            Writer other({u"export"_s, target});
            QVERIFY(!other.expect(u"part"_s).isEmpty());
            platform::OutputFile here(target);
            QVERIFY2(exportHere(here) && here.commit(), qPrintable(here.error()));
            QCOMPARE(readAll(target), mine);
            QCOMPARE(other.tell("commit"), u"committed"_s);
            QCOMPARE(readAll(target), test::wholeExport(other.pid()));
            QVERIFY(other.ended());
        }
        {
            // This till first, and first in place too.
            platform::OutputFile here(target);
            QVERIFY2(exportHere(here), qPrintable(here.error()));
            Writer other({u"export"_s, target});
            QVERIFY(!other.expect(u"part"_s).isEmpty());
            QVERIFY2(here.commit(), qPrintable(here.error()));
            QCOMPARE(readAll(target), mine);
            QCOMPARE(other.tell("commit"), u"committed"_s);
            QCOMPARE(readAll(target), test::wholeExport(other.pid()));
            QVERIFY(other.ended());
        }
        QCOMPARE(QDir(till.folder().path()).entryList({u"Brevsale*"_s}, QDir::Files | QDir::Hidden),
                 QStringList{u"Brevsale.txt"_s});
    }

    // A long print hangs at the print service (held still) and the till is
    // killed: its spooled pages and the folder its PDF was made in stay until
    // the next start.
    void aPrintKilledAtTheSpoolerLeavesItsFilesForTheNextStart() {
        if (!cupsStarted) {
            if (cupsSkipped) QSKIP(qPrintable(noCups));
            QFAIL(qPrintable(noCups));
        }
        Writer printing({u"print"_s});
        QCOMPARE(printing.line(), u"ready "_s + QString::fromLatin1(test::CupsServer::kQueue));
        QVERIFY(cups.hold());
        printing.send("print");
        // The writer answers only once the service does: its files are
        // looked for instead.
        QString folder;
        QString pages;
        const QDeadlineTimer deadline(60000);
        while ((folder.isEmpty() || pages.isEmpty()) && !deadline.hasExpired()) {
            const QDir dir(temp->path());
            for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                if (QFileInfo::exists(inTemp(name + u"/document.pdf"_s))) folder = inTemp(name);
            for (const QString& name : dir.entryList({u"*.spool"_s}, QDir::Files))
                pages = inTemp(name);
            if (folder.isEmpty() || pages.isEmpty()) QThread::msleep(20);
        }
        const qint64 pid = printing.pid();
        printing.kill();
        cups.release();
        // Named for the program and the writer.
        QVERIFY2(!folder.isEmpty(), "the print made no PDF in the temporary folder");
        QVERIFY2(!pages.isEmpty(), "the print spooled no pages in the temporary folder");
        for (const QString& f : {folder, pages}) {
            QVERIFY2(QFileInfo(f).fileName().startsWith(u"brevant-print-"_s), qPrintable(f));
            QVERIFY2(QFileInfo(f).fileName().contains(u".%1-"_s.arg(pid)), qPrintable(f));
        }
        QVERIFY(QFileInfo::exists(folder + u"/document.pdf"_s));
        QVERIFY(QFileInfo::exists(pages));

        startTheProgram();

        QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
        QVERIFY2(!QFileInfo::exists(pages), qPrintable(pages));
    }
};

int main(int argc, char** argv) {
    test::useOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    RunFilesTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "run_files_guitest.moc"
