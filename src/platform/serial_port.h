// The serial port of the design's communications control: a port number and
// a settings text such as "9600,N,8,1", opened, written and closed within one
// procedure. Both devices on it (the cash drawer and the EFTPOS terminal)
// are one-way, so nothing is ever read back.
//
// Port N is /dev/ttyS(N-1), the Linux name of COMN, unless the environment
// names another device for it: BREVANT_COM3=/dev/ttyUSB0 puts COM3 on a USB
// adapter (and lets tests put a port on a pseudo-terminal).
//
// Errors are values: every step returns a result whose message says, in the
// operator's words, which port failed and why.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QSerialPort;

namespace bv::platform {

struct SerialSettings {
    qint32 baud = 9600;
    char parity = 'N'; // N none, E even, O odd, M mark, S space
    int dataBits = 8;  // 5 to 8
    int stopBits = 1;  // 1 or 2; "1.5" is read as 15
    bool operator==(const SerialSettings&) const = default;
};

// "baud,parity,data bits,stop bits", spaces around the parts allowed, the
// parity letter in either case. Anything else (a missing part, a baud that is
// not a positive whole number, a parity other than N/E/O/M/S, data bits
// outside 5 to 8, stop bits other than 1, 1.5 or 2) gives nothing.
std::optional<SerialSettings> parseSerialSettings(const QString& text);

// The device of port `number`: $BREVANT_COM<number> when set, else
// /dev/ttyS<number-1>; empty for a number below 1.
QString serialDevice(int number);

struct SerialResult {
    bool ok = true;
    QString message;
    explicit operator bool() const { return ok; }
};

class SerialPort {
public:
    SerialPort();
    ~SerialPort(); // closes the port
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens port `number` for writing with `settings`. A port already open is
    // closed first.
    SerialResult open(int number, const QString& settings);
    // Writes `bytes` as they are and waits until they have left.
    SerialResult write(const QByteArray& bytes);
    // Closes the port; closing a closed port does nothing.
    void close();
    bool isOpen() const;

private:
    std::unique_ptr<QSerialPort> port_;
    QString name_; // "COM2 (/dev/ttyS1)", for messages
};

} // namespace bv::platform
