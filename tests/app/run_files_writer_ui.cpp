// A writer of the program's own working files in a process of its own, for
// the test that kills it mid-write (run_files_guitest). Each way writes with
// the program's own code, says on stdout when its files are there, and then
// waits for one line on stdin:
//
//     run_files_writer export <target>  an export's file: "part <path>" once
//                                       its first lines are on the disk;
//                                       "commit": the rest is written and the
//                                       file put in place, "committed" or
//                                       "failed <why>"
//     run_files_writer spool            a long print's pages, spooled and
//                                       sent to a device that holds them:
//                                       "spool <path>"; "end": the device
//                                       lets the job go, "printed <pages>"
//     run_files_writer print            the system printer (of CUPS_SERVER):
//                                       "ready <printer>"; "print": the same
//                                       pages are sent, "printed" or
//                                       "failed <why>"
//
// The export's line i is exportLine(pid, i) of run_files_writer.h.
#include "run_files_writer.h"

#include "platform/output_file.h"
#include "platform/printer_ui.h"
#include "platform/recording_printer.h"
#include "platform/run_files.h"

#include <QDir>
#include <QGuiApplication>

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

using namespace bv;

namespace {

void say(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}

std::string command() {
    std::string line;
    std::getline(std::cin, line);
    return line;
}

int writeExport(const QString& target) {
    platform::OutputFile out(target);
    if (!out.open()) {
        say(QStringLiteral("failed ") + out.error());
        return 2;
    }
    const qint64 pid = ::getpid();
    int line = 0;
    // More than the writer holds in memory: the first lines are on the disk.
    for (; line < test::kExportLines / 2; ++line)
        if (!out.write(test::exportLine(pid, line))) {
            say(QStringLiteral("failed ") + out.error());
            return 2;
        }
    say(QStringLiteral("part ") + out.partPath());
    if (command() != "commit") return 0;
    for (; line < test::kExportLines; ++line)
        if (!out.write(test::exportLine(pid, line))) break;
    if (line < test::kExportLines || !out.commit()) {
        say(QStringLiteral("failed ") + out.error());
        return 2;
    }
    say(QStringLiteral("committed"));
    return 0;
}

// Pages enough to be spooled.
void printPages(platform::Printer& p) {
    p.setSpoolAfter(10);
    for (int page = 0; page < 4; ++page) {
        for (int i = 0; i < 20; ++i)
            p.Print(QStringLiteral("page %1 line %2").arg(page + 1).arg(i + 1));
        p.NewPage();
    }
}

// A printer that holds each job as it gets it, as a device does while it
// takes the pages: the job holds its spool.
class HoldingPrinter : public platform::RecordingPrinter {
public:
    std::vector<platform::PrintJob> held;

protected:
    platform::PrintResult send(const platform::PrintJob& job) override {
        held.push_back(job);
        return {};
    }
};

int writeSpool() {
    HoldingPrinter p;
    printPages(p);
    // The pages read back, as a device reads them, give the spool its name
    // in the folder.
    const platform::PrintResult r = p.EndDoc();
    if (!r || p.held.size() != 1 || p.held[0].lines().isEmpty()) {
        say(QStringLiteral("failed ") + r.message);
        return 2;
    }
    const QDir temp = QDir::temp();
    const QStringList spools = temp.entryList(
        {QStringLiteral("brevant-print-") + platform::runTag() + QStringLiteral("-*")},
        QDir::Files | QDir::Hidden);
    if (spools.size() != 1) {
        say(QStringLiteral("failed no one spool named for this run in ") + temp.path());
        return 2;
    }
    say(QStringLiteral("spool ") + temp.filePath(spools[0]));
    if (command() != "end") return 0;
    const int pages = p.held[0].pageCount();
    p.held.clear();
    say(QStringLiteral("printed %1").arg(pages));
    return 0;
}

int print(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    platform::installSystemPrinter();
    platform::Printer& p = platform::printer();
    say(QStringLiteral("ready ") + p.printerName());
    if (command() != "print") return 0;
    p.DocumentTitle = QStringLiteral("Brevant print killed at the spooler");
    printPages(p);
    const platform::PrintResult r = p.EndDoc();
    say(r ? QStringLiteral("printed") : QStringLiteral("failed ") + r.message);
    return r ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::string way = argc > 1 ? argv[1] : "";
    if (way == "export" && argc > 2) return writeExport(QString::fromLocal8Bit(argv[2]));
    if (way == "spool") return writeSpool();
    if (way == "print") return print(argc, argv);
    std::cerr << "run_files_writer export <target> | spool | print\n";
    return 2;
}
