// A temporary working folder with fresh database files, made the current
// folder for the life of the fixture, as the program's working folder is.
#pragma once

#include "platform/seams.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace bv::test {

class TillFolder {
public:
    TillFolder();
    ~TillFolder();
    TillFolder(const TillFolder&) = delete;
    TillFolder& operator=(const TillFolder&) = delete;

    bool ok() const { return ok_; }
    const QString& error() const { return error_; }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const;

private:
    QTemporaryDir dir_;
    QString previous_;
    bool ok_ = false;
    QString error_;
};

// Replaces the lock-poll sleep and the beep for the life of the object and
// counts them; nothing really sleeps or rings.
class QuietSeams {
public:
    QuietSeams();
    ~QuietSeams();
    int sleeps() const { return *sleeps_; }
    int sleptMs() const { return *sleptMs_; }
    int beeps() const { return *beeps_; }

private:
    std::shared_ptr<int> sleeps_ = std::make_shared<int>(0);
    std::shared_ptr<int> sleptMs_ = std::make_shared<int>(0);
    std::shared_ptr<int> beeps_ = std::make_shared<int>(0);
    platform::SleepFn oldSleep_;
    platform::BeepFn oldBeep_;
};

// The bodies of a test's threads run through guard(), so that no exception
// ever escapes a thread (which would end the whole test program): what was
// thrown is kept, and the test reports it after the join.
class ThreadErrors {
public:
    template <class F> void guard(F&& body) noexcept {
        try {
            body();
        } catch (const std::exception& e) {
            add(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            add(QStringLiteral("an exception of unknown type"));
        }
    }
    QStringList messages() const {
        std::lock_guard<std::mutex> g(mutex_);
        return messages_;
    }

private:
    void add(const QString& message) {
        std::lock_guard<std::mutex> g(mutex_);
        messages_ << message;
    }
    mutable std::mutex mutex_;
    QStringList messages_;
};

// Runs `body` in a child process and returns what it returned, or -1 when
// the child could not run or did not end by returning (killed). The child
// ends with _exit: nothing of the test program's own clean-up runs there, as
// nothing runs after a program is killed.
int inChildProcess(const std::function<int()>& body);

// The user a test becomes when it gives up the superuser's rights: nobody.
inline constexpr unsigned kTillUserId = 65534;

// Runs `body` in a child process that has no superuser rights (the user
// "nobody" when the tests run as root, as CI does), so that file permissions
// hold as they do for a till's own user. Returns what `body` returned, or -1
// when the child could not be run. The child ends with _exit: nothing of the
// test program's own clean-up runs there.
int asUnprivileged(const std::function<int()>& body);

// The rest of this process runs without superuser rights, as a till's own
// user does (the user "nobody" when it runs as root, as CI does), so that
// file permissions hold. For a window test, whose display connection cannot
// be shared with a child process: call it once the application object is
// made, before any till folder. False (with `error`) when the rights could
// not be dropped.
bool dropSuperuserRights(QString* error = nullptr);

// Every connection opened while this lives waits `ms` for a file another
// connection holds: a slow, loaded machine gets room to spare, or a held file
// fails at once.
class BusyTimeout {
public:
    explicit BusyTimeout(int ms);
    ~BusyTimeout();
    BusyTimeout(const BusyTimeout&) = delete;
    BusyTimeout& operator=(const BusyTimeout&) = delete;

private:
    int previous_;
};

} // namespace bv::test
