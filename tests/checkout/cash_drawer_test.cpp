#include "checkout/cash_drawer.h"

#include "platform/recording_printer.h"
#include "settings/settings_store.h"
#include "support/pseudo_terminal.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

using namespace bv::checkout;
using bv::platform::RecordingPrinter;
using bv::platform::ScopedPrinter;

namespace {

TEST(DrawerPulseTest, EachEncodingGivesItsOutput) {
    struct Case {
        const char* encoding;
        const char* opening;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"Chr", "7", QByteArray("\x07", 1)},
        {"Chr$", "27", QByteArray("\x1b", 1)},
        {"Chr", "0", QByteArray("\x00", 1)},
        // Codes above 127 are one raw byte, never their UTF-8 pair.
        {"Chr", "128", QByteArray("\x80", 1)},
        {"Chr", "255", QByteArray("\xff", 1)},
        {"Chr", "7.5", QByteArray("\x08", 1)}, // halves to even
        {"Chr", "6.5", QByteArray("\x06", 1)}, // not away from zero
        {"Hex", "26.5", "1A"},
        {"Hex", "27", "1B"},
        {"Hex", "255", "FF"},
        {"Oct", "27", "33"},
        {"Alpha", "27", "27"},
        {"Dec", "27", "27"},
        {"Alpha", "x7", "x7"},
        {"", "27", ""},
        {"chr", "27", ""}, // not one of the stored choices
    };
    for (const Case& c : cases) {
        const DrawerPulse p =
            drawerPulse(QString::fromLatin1(c.encoding), QString::fromLatin1(c.opening));
        EXPECT_TRUE(p.ok) << c.encoding << " " << c.opening;
        EXPECT_EQ(p.bytes, c.bytes) << c.encoding << " " << c.opening;
    }
    for (const char* bad : {"256", "-1", "abc", "", "7x"}) {
        for (const char* enc : {"Chr", "Hex", "Oct"}) {
            EXPECT_FALSE(drawerPulse(QString::fromLatin1(enc), QString::fromLatin1(bad)).ok)
                << enc << " " << bad;
        }
    }
}

class DrawerOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        bv::test::ensureCoreApplication();
        ASSERT_TRUE(pty.ok());
        pty.becomePort(2);
        s.port = QStringLiteral("2");
    }
    bv::test::PseudoTerminal pty;
    DrawerSettings s;
};

TEST_F(DrawerOnPty, SendsTheCodeAsManyTimesAsThePulseCount) {
    struct Case {
        const char* encoding;
        const char* opening;
        const char* pulses;
        QByteArray sent;
    };
    const Case cases[] = {
        {"Chr", "7", "3", QByteArray("\x07\x07\x07", 3)},
        {"Hex", "27", "1", "1B"},
        {"Oct", "27", "2", "3333"},
        {"Alpha", "27", "1", "27"},
        {"Dec", "27", "1", "27"},
        {"Chr", "200", "2.5", QByteArray("\xc8\xc8", 2)},
        {"Chr", "7", "0", ""},
        {"", "27", "1", ""}, // no encoding chosen: opened, closed, nothing written
    };
    for (const Case& c : cases) {
        s.encoding = QString::fromLatin1(c.encoding);
        s.opening = QString::fromLatin1(c.opening);
        s.pulses = QString::fromLatin1(c.pulses);
        const DrawerResult r = openCashDrawer(s, DrawerCaller::ChargeSummary);
        EXPECT_TRUE(r) << c.encoding << ": " << r.detail.toStdString();
        EXPECT_EQ(pty.takeSent(), c.sent) << c.encoding << " " << c.opening << " x" << c.pulses;
    }
}

TEST_F(DrawerOnPty, FailuresGiveTheCallersWarning) {
    s.encoding = QStringLiteral("Chr");
    struct Case {
        const char* what;
        const char* port;
        const char* settings;
        const char* opening;
        const char* pulses;
    };
    const Case cases[] = {
        {"no such port", "9", "9600,N,8,1", "7", "1"},
        {"port 0", "0", "9600,N,8,1", "7", "1"},
        {"bad settings", "2", "9600-N-8-1", "7", "1"},
        {"code out of range", "2", "9600,N,8,1", "300", "1"},
        {"code not a number", "2", "9600,N,8,1", "seven", "1"},
        {"pulses not a number", "2", "9600,N,8,1", "7", "x"},
    };
    qputenv("BREVANT_COM9", "/nonexistent/tty");
    for (const Case& c : cases) {
        s.port = QString::fromLatin1(c.port);
        s.settings = QString::fromLatin1(c.settings);
        s.opening = QString::fromLatin1(c.opening);
        s.pulses = QString::fromLatin1(c.pulses);
        const DrawerResult r = openCashDrawer(s, DrawerCaller::ChargeSummary);
        EXPECT_FALSE(r) << c.what;
        EXPECT_EQ(r.title, QStringLiteral("Cash Drawer Error")) << c.what;
        EXPECT_TRUE(r.message.endsWith(QStringLiteral("or disable (under Preferences).")))
            << c.what;
        EXPECT_FALSE(r.detail.isEmpty()) << c.what;
    }
    qunsetenv("BREVANT_COM9");
    EXPECT_TRUE(pty.takeSent().isEmpty());

    s.port = QStringLiteral("9");
    const DrawerResult r = openCashDrawer(s, DrawerCaller::SalesScreen);
    EXPECT_EQ(r.message, QStringLiteral("There is some problem with your Cash Drawer opening "
                                        "instruction! Try an alternative Port or Settings string "
                                        "(under Preferences)."));
}

TEST(DrawerByPrinterTest, AnEmptyJobPerKickAndNoneWhenSilent) {
    auto rec = std::make_unique<RecordingPrinter>();
    RecordingPrinter* p = rec.get();
    ScopedPrinter guard(std::move(rec));
    DrawerSettings s;
    s.drawer = false;
    EXPECT_TRUE(openCashDrawer(s, DrawerCaller::SalesScreen));
    ASSERT_EQ(p->sent.size(), 1u);
    ASSERT_EQ(p->last().pages.size(), 1u);
    EXPECT_TRUE(p->last().pages[0].empty());

    EXPECT_TRUE(openCashDrawer(s, DrawerCaller::ChargeSummary, /*silent=*/true));
    EXPECT_EQ(p->sent.size(), 1u);

    p->failNext = QStringLiteral("The printer \"Roll\" could not start the document.");
    const DrawerResult r = openCashDrawer(s, DrawerCaller::ChargeSummary);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.title, QStringLiteral("Printer Error"));
    EXPECT_EQ(r.message, QStringLiteral("The printer \"Roll\" could not start the document."));
}

TEST(DrawerSettingsTest, ReadsTheStoredSettings) {
    bv::test::TillFolder till;
    ASSERT_TRUE(till.ok()) << till.error().toStdString();
    bv::settings::resetSettings();
    auto& st = bv::settings::settings();
    const DrawerSettings fresh = DrawerSettings::fromStore();
    EXPECT_TRUE(fresh.drawer);
    EXPECT_EQ(fresh.port, QStringLiteral("2"));
    EXPECT_EQ(fresh.settings, QStringLiteral("9600,N,8,1"));
    EXPECT_EQ(fresh.opening, QStringLiteral("8"));
    EXPECT_EQ(fresh.pulses, QStringLiteral("1"));
    // The encoding is the record's, not an edit still held by the page.
    st.set(QStringLiteral("DrawerASCII"), QStringLiteral("Hex"));
    EXPECT_EQ(DrawerSettings::fromStore().encoding, QString());
    bv::settings::resetSettings();
}

} // namespace
