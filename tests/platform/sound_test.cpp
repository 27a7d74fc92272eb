#include "platform/sound.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

using namespace bv::platform;

namespace {

// A mono 16-bit PCM file of silence lasting `ms`.
void writeWav(const QString& path, int ms) {
    const quint32 rate = 22050;
    const quint32 dataBytes = rate * 2 * static_cast<quint32>(ms) / 1000;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QDataStream out(&f);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    out.writeRawData(QByteArray(static_cast<int>(dataBytes), '\0').constData(),
                     static_cast<int>(dataBytes));
}

class SoundPlaying : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "platform_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previousFolder = setSoundFolder(dir.path());
    }
    void TearDown() override {
        setSoundFolder(previousFolder);
        setSoundCommand(QString(), {});
        setSoundPlayer({});
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    QTemporaryDir dir;
    QString previousFolder;
};

TEST_F(SoundPlaying, ReadsTheDurationFromTheHeader) {
    writeWav(path("tada.wav"), 800);
    EXPECT_EQ(wavDurationMs(path("tada.wav")), 800);
    QFile junk(path("junk.wav"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a sound at all, just text");
    junk.close();
    EXPECT_EQ(wavDurationMs(path("junk.wav")), -1);
    EXPECT_EQ(wavDurationMs(path("missing.wav")), -1);
}

TEST_F(SoundPlaying, GivesThePlayerTheFileFromTheSoundFolder) {
    writeWav(path("tada.wav"), 300);
    const QString out = path("played.txt");
    setSoundCommand("sh", {"-c", "printf '%s' \"$0\" > '" + out + "'"});
    // The design's Windows path names the same file.
    playSound("c:\\windows\\media\\tada.wav");
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the player was not started";
    EXPECT_EQ(QString::fromUtf8(f.readAll()), path("tada.wav"));
}

TEST_F(SoundPlaying, MissingOrBrokenFilesAreIgnoredWithoutStartingThePlayer) {
    const QString marker = path("started");
    setSoundCommand("sh", {"-c", "touch '" + marker + "'; sleep 5"});
    QFile junk(path("chimes.wav"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("RIFF");
    junk.close();
    playSound("tada.wav");
    playSound("chimes.wav");
    EXPECT_FALSE(QFile::exists(marker));

    // No player on this machine: nothing happens either, and nothing waits
    // for a player that never started.
    writeWav(path("tada.wav"), 300);
    setSoundCommand("no-such-player-here", {});
    playSound("tada.wav");
}

TEST_F(SoundPlaying, AHungPlayerIsStoppedAfterTheSoundsOwnLength) {
    writeWav(path("tada.wav"), 300);
    // A player that would hang for ten minutes: waiting for it to end would
    // outlast the test's own time limit.
    const QString pidFile = path("player.pid");
    setSoundCommand("sh", {"-c", "echo $$ > '" + pidFile + "'; exec sleep 600"});
    playSound("tada.wav");
    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the player was not started";
    const pid_t pid = static_cast<pid_t>(QString::fromUtf8(f.readAll()).trimmed().toLongLong());
    ASSERT_GT(pid, 0);
    // Stopped and reaped, not left running behind the till.
    EXPECT_NE(::kill(pid, 0), 0) << "the hung player is still running";
}

TEST_F(SoundPlaying, ATestPlayerRecordsInsteadOfPlaying) {
    std::vector<std::pair<QString, QString>> played;
    setSoundPlayer([&](const QString& name, const QString& p) { played.emplace_back(name, p); });
    playSound("c:\\windows\\media\\chimes.wav");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].first, "chimes.wav");
    EXPECT_EQ(played[0].second, path("chimes.wav"));
}

} // namespace
