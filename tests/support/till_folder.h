// A temporary working folder with fresh database files, made the current
// folder for the life of the fixture, as the program's working folder is.
#pragma once

#include "platform/seams.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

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

} // namespace bv::test
