#include "support/till_folder.h"

#include "data/fresh_folder.h"
#include "platform/db.h"

#include <QDir>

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
    platform::Database::closeAll();
    QDir::setCurrent(previous_);
}

QString TillFolder::file(const QString& name) const {
    return QDir(dir_.path()).filePath(name);
}

QuietSeams::QuietSeams() {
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

} // namespace bv::test
