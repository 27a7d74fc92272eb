#include "platform/process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <utility>

namespace bv::platform {

namespace {

QString& folderOverride() {
    static QString folder;
    return folder;
}

ProgramStartFn& starter() {
    static ProgramStartFn fn;
    return fn;
}

} // namespace

ProgramStartFn setProgramStarter(ProgramStartFn fn) {
    return std::exchange(starter(), std::move(fn));
}

QString setProgramFolder(const QString& folder) {
    return std::exchange(folderOverride(), folder);
}

QString programFolder() {
    if (!folderOverride().isEmpty()) return folderOverride();
    return QCoreApplication::applicationDirPath();
}

bool startDetachedFromProgramFolder(const QString& name, const QString& workingFolder) {
    const QString folder = programFolder();
    const QString path = QDir(folder).filePath(name);
    if (starter()) return starter()(path, workingFolder);
    if (folder.isEmpty()) return false;
    // QProcess would search PATH for a name it cannot find as given; an
    // absolute path that names an executable file leaves it nothing to look
    // up.
    const QFileInfo file(path);
    if (!file.isAbsolute() || !file.isFile() || !file.isExecutable()) return false;
    QProcess process;
    process.setProgram(file.absoluteFilePath());
    process.setArguments({});
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

} // namespace bv::platform
