/*
 * Tests how serial settings text is parsed, how a port number maps to a device path or an
 * environment override, and how SerialPort opens, writes and closes. The later tests use a pseudo
 * terminal set up as port 7.
 */
#include "platform/serial_port.h"

#include "support/pseudo_terminal.h"

#include <gtest/gtest.h>

using namespace bv::platform;

namespace {

TEST(SerialSettingsTest, ReadsTheFourPartsAndRefusesAnythingElse) {
    struct Case {
        const char* text;
        bool ok;
        SerialSettings want;
    };
    // Spaces around parts and lower-case parity are accepted. Stop bits "1.5" become 15. Wrong
    // part counts, a non-numeric, zero or negative speed, unknown parity, data bits 9 or 4, and
    // stop bits 3 are refused.
    const Case cases[] = {
        {"9600,N,8,1", true, {9600, 'N', 8, 1}},
        {" 19200 , e , 7 , 2 ", true, {19200, 'E', 7, 2}},
        {"2400,O,5,1.5", true, {2400, 'O', 5, 15}},
        {"9600,N,8", false, {}},
        {"9600,N,8,1,1", false, {}},
        {"fast,N,8,1", false, {}},
        {"0,N,8,1", false, {}},
        {"-9600,N,8,1", false, {}},
        {"9600,X,8,1", false, {}},
        {"9600,N,9,1", false, {}},
        {"9600,N,4,1", false, {}},
        {"9600,N,8,3", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        const auto got = parseSerialSettings(QString::fromLatin1(c.text));
        EXPECT_EQ(got.has_value(), c.ok) << c.text;
        // The value is compared only when both parse and case succeed, so a wrong has_value is
        // reported once.
        if (got && c.ok) {
            EXPECT_EQ(*got, c.want) << c.text;
        }
    }
}

TEST(SerialDeviceTest, PortNIsTtySNMinusOneUnlessTheEnvironmentNamesAnother) {
    // Unset first so a COM3 variable from the outside environment cannot change the default
    // mapping.
    qunsetenv("BREVANT_COM3");
    EXPECT_EQ(serialDevice(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(serialDevice(3), QStringLiteral("/dev/ttyS2"));
    EXPECT_EQ(serialDevice(0), QString());
    qputenv("BREVANT_COM3", "/dev/ttyUSB0");
    EXPECT_EQ(serialDevice(3), QStringLiteral("/dev/ttyUSB0"));
    // The override changes only its own port.
    EXPECT_EQ(serialDevice(2), QStringLiteral("/dev/ttyS1"));
    qunsetenv("BREVANT_COM3");
}

class SerialPortOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        bv::test::ensureCoreApplication();
        ASSERT_TRUE(pty.ok());
        pty.becomePort(7);
    }
    bv::test::PseudoTerminal pty;
};

TEST_F(SerialPortOnPty, WritesTheBytesAsTheyAre) {
    SerialPort port;
    ASSERT_TRUE(port.open(7, QStringLiteral("9600,N,8,1"))) << "open";
    // A length of 9 also takes the literal's closing NUL, so the embedded zero bytes are sent and
    // checked too.
    const QByteArray bytes("\x07\x1b\x80\xff\x00 25", 9);
    EXPECT_TRUE(port.write(bytes));
    port.close();
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(pty.takeSent(), bytes);
}

TEST_F(SerialPortOnPty, FailuresAreValuesThatNameThePort) {
    SerialPort port;
    SerialResult r = port.open(7, QStringLiteral("9600;N;8;1"));
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.message.contains(QStringLiteral("9600;N;8;1"))) << r.message.toStdString();
    EXPECT_FALSE(port.isOpen());

    qputenv("BREVANT_COM8", "/nonexistent/tty");
    r = port.open(8, QStringLiteral("9600,N,8,1"));
    // Unset right after open, so the override cannot reach later tests even when a check fails.
    qunsetenv("BREVANT_COM8");
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.message.contains(QStringLiteral("COM8 (/nonexistent/tty)")))
        << r.message.toStdString();

    // Port 0 names no device, so open fails. Writing to the unopened port fails and sends nothing.
    EXPECT_FALSE(port.open(0, QStringLiteral("9600,N,8,1")));
    EXPECT_FALSE(port.write("x"));
    EXPECT_TRUE(pty.takeSent().isEmpty());
}

} // namespace
