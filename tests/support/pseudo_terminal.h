// A pseudo-terminal standing in for a serial device: the program opens the
// slave side as its port (through BREVANT_COM<n>), the test reads what was
// sent from the master side.
#pragma once

#include <QByteArray>
#include <QString>

namespace bv::test {

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal(); // also puts back the port's environment variable
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return master_ >= 0; }
    QString slavePath() const { return slavePath_; }
    // Points serial port `number` at this terminal for the life of the object.
    void becomePort(int number);

    // Everything the program has sent so far. A marker is written behind it
    // through the test's own slave descriptor and the master is read up to
    // that marker, so nothing sent before the call is missed and nothing
    // waits on a clock (the poll's bound is only a guard against a hang).
    QByteArray takeSent();

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
    QByteArray envName_;
    QByteArray previousEnv_;
    bool hadEnv_ = false;
};

// A QCoreApplication for logic test programs that need one (serial ports).
void ensureCoreApplication();

} // namespace bv::test
