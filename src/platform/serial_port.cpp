/*
 * Turns a settings text such as "9600,N,8,1" into checked values, maps a port number to a device,
 * and drives a QSerialPort opened for writing only. open() closes any earlier port, finds the
 * device, checks the settings, then opens the port and applies them. Any failure on the way leaves
 * no port held and returns a message naming the port. write() hands the bytes over and blocks
 * until the port has sent them all. name_, set by open(), labels every later message.
 */
#include "platform/serial_port.h"

#include <QSerialPort>
#include <QStringList>

namespace bv::platform {

namespace {

// Long enough for a slow adapter to take a few bytes; a port that cannot take
// them in this time has failed.
constexpr int kWriteTimeoutMs = 5000;

} // namespace

std::optional<SerialSettings> parseSerialSettings(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return std::nullopt;
    SerialSettings s;
    bool ok = false;
    const qlonglong baud = parts[0].trimmed().toLongLong(&ok);
    // Read as a 64-bit number, so a baud too large for qint32 is refused by the range check
    // instead of wrapping when narrowed.
    if (!ok || baud <= 0 || baud > 4000000) return std::nullopt;
    s.baud = static_cast<qint32>(baud);

    const QString parity = parts[1].trimmed().toUpper();
    // The size check matters: an empty part would otherwise match, since every text contains the
    // empty text; "NE" fails it too.
    if (parity.size() != 1 || !QStringLiteral("NEOMS").contains(parity)) return std::nullopt;
    s.parity = parity[0].toLatin1();

    const int data = parts[2].trimmed().toInt(&ok);
    if (!ok || data < 5 || data > 8) return std::nullopt;
    s.dataBits = data;

    const QString stop = parts[3].trimmed();
    // Exact text only, so "1.0" or "2.0" is refused; "1.5" is stored as 15 to keep stopBits an
    // int, and open() maps 15 back.
    if (stop == QLatin1String("1"))
        s.stopBits = 1;
    else if (stop == QLatin1String("1.5"))
        s.stopBits = 15;
    else if (stop == QLatin1String("2"))
        s.stopBits = 2;
    else
        return std::nullopt;
    return s;
}

QString serialDevice(int number) {
    if (number < 1) return {};
    const QString named =
        qEnvironmentVariable(qPrintable(QStringLiteral("BREVANT_COM%1").arg(number)));
    if (!named.isEmpty()) return named;
    // COM1 is /dev/ttyS0, COM2 /dev/ttyS1.
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

SerialPort::SerialPort() = default;

SerialPort::~SerialPort() {
    close();
}

bool SerialPort::isOpen() const {
    return port_ && port_->isOpen();
}

void SerialPort::close() {
    if (port_ && port_->isOpen()) port_->close();
    port_.reset();
}

SerialResult SerialPort::open(int number, const QString& settings) {
    close();
    const QString device = serialDevice(number);
    // Named before the device check, so even the message for a port with no device says which COM
    // number was asked for.
    name_ = QStringLiteral("COM%1").arg(number);
    if (device.isEmpty())
        return {false, QStringLiteral("There is no serial port number %1.").arg(number)};
    name_ += QStringLiteral(" (%1)").arg(device);
    const std::optional<SerialSettings> s = parseSerialSettings(settings);
    if (!s)
        return {false, QStringLiteral("The settings \"%1\" of %2 are not of the form "
                                      "\"9600,N,8,1\" (baud, parity, data bits, stop bits).")
                           .arg(settings, name_)};

    port_ = std::make_unique<QSerialPort>();
    port_->setPortName(device);
    // Settings are applied only once the port is open, so a value the device refuses shows up now
    // instead of at the first write.
    if (!port_->open(QIODevice::WriteOnly)) {
        const QString why = port_->errorString();
        port_.reset();
        return {false, QStringLiteral("%1 could not be opened: %2.").arg(name_, why)};
    }
    using P = QSerialPort;
    // The parser lets only N, E, O, M or S through, so the last branch is N.
    const P::Parity parity = s->parity == 'E'   ? P::EvenParity
                             : s->parity == 'O' ? P::OddParity
                             : s->parity == 'M' ? P::MarkParity
                             : s->parity == 'S' ? P::SpaceParity
                                                : P::NoParity;
    const P::StopBits stop = s->stopBits == 2    ? P::TwoStop
                             : s->stopBits == 15 ? P::OneAndHalfStop
                                                 : P::OneStop;
    // The chain stops at the first setting refused, so errorString() describes that step.
    const bool set = port_->setBaudRate(s->baud) &&
                     port_->setDataBits(static_cast<P::DataBits>(s->dataBits)) &&
                     port_->setParity(parity) && port_->setStopBits(stop) &&
                     port_->setFlowControl(P::NoFlowControl);
    if (!set) {
        const QString why = port_->errorString();
        close();
        return {
            false,
            QStringLiteral("%1 does not take the settings \"%2\": %3.").arg(name_, settings, why)};
    }
    return {};
}

SerialResult SerialPort::write(const QByteArray& bytes) {
    if (!isOpen()) return {false, QStringLiteral("The serial port is not open.")};
    if (bytes.isEmpty()) return {};
    // A port that takes only part of the bytes counts as failed.
    if (port_->write(bytes) != bytes.size())
        return {false,
                QStringLiteral("%1 did not take the output: %2.").arg(name_, port_->errorString())};
    // One wait may return after only some bytes have gone, so it repeats until none are queued;
    // each wait that sees nothing sent for five seconds fails.
    while (port_->bytesToWrite() > 0) {
        if (!port_->waitForBytesWritten(kWriteTimeoutMs))
            return {
                false,
                QStringLiteral("%1 did not send the output: %2.").arg(name_, port_->errorString())};
    }
    return {};
}

} // namespace bv::platform
