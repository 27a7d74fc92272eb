/*
 * Opens a raw pseudo-terminal pair, can point a BREVANT_COM<n> variable at its slave side, and
 * reads what was written there from the master side. becomePort saves the variable's earlier value
 * so the destructor can restore or unset it.
 */
#include "support/pseudo_terminal.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace bv::test {

namespace {

// Bytes a drawer or terminal is never sent in these tests.
const QByteArray kMarker = QByteArrayLiteral("\x01<end-of-test-output>\x01");

} // namespace

PseudoTerminal::PseudoTerminal() {
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    // Raw from the start, so no line discipline alters the bytes passing through.
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    slavePath_ = QString::fromLocal8Bit(name);
}

PseudoTerminal::~PseudoTerminal() {
    if (!envName_.isEmpty()) {
        if (hadEnv_)
            qputenv(envName_.constData(), previousEnv_);
        else
            qunsetenv(envName_.constData());
    }
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

void PseudoTerminal::becomePort(int number) {
    envName_ = "BREVANT_COM" + QByteArray::number(number);
    hadEnv_ = qEnvironmentVariableIsSet(envName_.constData());
    previousEnv_ = qgetenv(envName_.constData());
    qputenv(envName_.constData(), slavePath_.toLocal8Bit());
}

QByteArray PseudoTerminal::takeSent() {
    if (!ok()) return {};
    // The port restores the terminal's settings when it closes; keep the
    // marker byte for byte.
    termios raw{};
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
    if (::write(slave_, kMarker.constData(), static_cast<size_t>(kMarker.size())) != kMarker.size())
        return {};
    QByteArray got;
    // Reads until the output ends with the marker; 30 seconds of silence or a failed read stops
    // early, and then got comes back with no marker chopped.
    while (!got.endsWith(kMarker)) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0) break;
        char buf[256];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<qsizetype>(n));
    }
    if (got.endsWith(kMarker)) got.chop(kMarker.size());
    return got;
}

void ensureCoreApplication() {
    if (QCoreApplication::instance()) return;
    // Static so argc, argv and the application outlive this call, as QCoreApplication needs its
    // arguments to.
    static int argc = 1;
    static char name[] = "brevant_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

} // namespace bv::test
