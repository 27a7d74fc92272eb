/*
 * Test fixtures that swap process-wide state and put it back: the working folder, the sleep and
 * beep hooks, and the database busy timeout. inChildProcess and asUnprivileged run a body in a
 * forked child, so a dropped user stays there.
 */
#include "support/till_folder.h"

#include "data/fresh_folder.h"
#include "platform/db.h"

#include <QDir>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bv::test {

TillFolder::TillFolder() : previous_(QDir::currentPath()) {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("could not make a temporary folder");
        return;
    }
    ok_ = data::makeFreshFolder(dir_.path(), &error_);
    if (ok_) QDir::setCurrent(dir_.path());
}

TillFolder::~TillFolder() {
    // Closes the connections before dir_ removes the folder.
    platform::Database::closeAll();
    QDir::setCurrent(previous_);
}

QString TillFolder::file(const QString& name) const {
    return QDir(dir_.path()).filePath(name);
}

QuietSeams::QuietSeams() {
    // The hooks capture copies of the shared pointers, so the counters stay valid as long as the
    // hooks hold them.
    auto sleeps = sleeps_;
    auto slept = sleptMs_;
    auto beeps = beeps_;
    oldSleep_ = platform::setSleep([sleeps, slept](int ms) {
        ++*sleeps;
        *slept += ms;
    });
    oldBeep_ = platform::setBeep([beeps] { ++*beeps; });
}

QuietSeams::~QuietSeams() {
    platform::setSleep(oldSleep_);
    platform::setBeep(oldBeep_);
}

int inChildProcess(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // 124 is the exit code when body throws.
        int result = 124;
        try {
            result = body();
        } catch (...) {
        }
        _exit(result);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

bool dropSuperuserRights(QString* error) {
    if (geteuid() != 0) return true;
    // Groups, then gid, then uid: once setuid gives up root, the other two would be refused.
    if (setgroups(0, nullptr) == 0 && setgid(kTillUserId) == 0 && setuid(kTillUserId) == 0)
        return true;
    if (error) *error = QStringLiteral("could not become the user nobody");
    return false;
}

int asUnprivileged(const std::function<int()>& body) {
    // 125 tells the caller the rights could not be dropped.
    return inChildProcess([&body] { return dropSuperuserRights() ? body() : 125; });
}

BusyTimeout::BusyTimeout(int ms) : previous_(platform::Database::setDefaultBusyTimeout(ms)) {}

BusyTimeout::~BusyTimeout() {
    platform::Database::setDefaultBusyTimeout(previous_);
}

} // namespace bv::test
