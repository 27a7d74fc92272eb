/*
 * Resolves a sound name to a file in the sound folder and plays it to its end through an external
 * player. All settings live in one function-local static SoundConfig that the setters change and
 * playSound reads. playSound strips any path; an installed test player then takes the name and
 * path, otherwise an existing file is played. Playing reads the file's length from its WAV header
 * and waits for the player no longer than that length plus a margin, killing it on overrun; a file
 * whose length cannot be read is never played.
 */
#include "platform/sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>

namespace bv::platform {

namespace {

// Time the player may take beyond the sound itself (start-up, device open).
constexpr int kMarginMs = 500;

// An empty folder means the default; a set player replaces playing entirely.
struct SoundConfig {
    QString folder;
    QString program = QStringLiteral("aplay");
    QStringList args{QStringLiteral("-q")};
    SoundPlayFn player;
};

SoundConfig& config() {
    static SoundConfig c;
    return c;
}

quint32 le32(const char* p) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(p));
}
quint16 le16(const char* p) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(p));
}

QString fileNameOf(const QString& name) {
    // The design names its sounds by Windows paths; only the file name counts.
    QString n = name;
    // Cut at the last separator of either kind: "c:\windows\media\tada.wav" gives "tada.wav"; with
    // no separator both are -1 and the name stays whole.
    const qsizetype cut =
        std::max(n.lastIndexOf(QLatin1Char('\\')), n.lastIndexOf(QLatin1Char('/')));
    if (cut >= 0) n = n.mid(cut + 1);
    return n;
}

void playFile(const QString& path) {
    const int durationMs = wavDurationMs(path);
    // Not a PCM WAV, or unreadable: stay silent rather than start a player with no deadline.
    if (durationMs < 0) return;
    const SoundConfig& c = config();
    const QString program = QStandardPaths::findExecutable(c.program);
    if (program.isEmpty()) return;
    QProcess player;
    player.setStandardOutputFile(QProcess::nullDevice());
    player.setStandardErrorFile(QProcess::nullDevice());
    player.start(program, QStringList(c.args) << path);
    // A player that did not start is killed and reaped so no process is left behind.
    if (!player.waitForStarted(kMarginMs)) {
        player.kill();
        player.waitForFinished(kMarginMs);
        return;
    }
    // A 2000 ms sound waits at most 2500 ms.
    if (player.waitForFinished(durationMs + kMarginMs)) return;
    // Hung on a busy or absent device: the program does not wait for it.
    player.kill();
    player.waitForFinished(kMarginMs);
}

} // namespace

int wavDurationMs(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray head = f.read(12);
    // The 12-byte RIFF header: "RIFF", a size, then "WAVE".
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return -1;
    quint32 byteRate = 0;
    // Walk the chunks: "fmt " gives the byte rate, "data" the length.
    while (!f.atEnd()) {
        const QByteArray chunk = f.read(8);
        if (chunk.size() < 8) return -1;
        const QByteArray id = chunk.left(4);
        const quint32 size = le32(chunk.constData() + 4);
        if (id == "fmt ") {
            const QByteArray fmt = f.read(size);
            // The fmt chunk must be read whole and hold at least the 16 bytes that carry the
            // format tag and, at offset 8, the byte rate.
            if (fmt.size() < 16 || static_cast<quint32>(fmt.size()) != size) return -1;
            if (le16(fmt.constData()) != 1) return -1; // PCM only
            byteRate = le32(fmt.constData() + 8);
        } else if (id == "data") {
            // A data chunk before any fmt chunk has no rate to divide by.
            if (byteRate == 0) return -1;
            // Clamped to what the file really holds, so a cut-off file or an oversized length
            // gives the playable time: 352800 bytes at 176400 bytes a second is 2000 ms.
            const qint64 available = f.size() - f.pos();
            const qint64 bytes = std::min<qint64>(size, available);
            return static_cast<int>(bytes * 1000 / byteRate);
        } else if (!f.seek(f.pos() + size + (size & 1))) {
            return -1;
        }
        if (id == "fmt " && (size & 1)) f.read(1);
    }
    return -1;
}

void playSound(const QString& name) {
    const QString file = fileNameOf(name);
    if (file.isEmpty()) return;
    const QString path = QDir(soundFolder()).filePath(file);
    SoundConfig& c = config();
    if (c.player) {
        c.player(file, path);
        return;
    }
    if (!QFileInfo::exists(path)) return;
    playFile(path);
}

QString setSoundFolder(const QString& folder) {
    QString previous = config().folder;
    config().folder = folder;
    return previous;
}

QString soundFolder() {
    const QString& f = config().folder;
    if (!f.isEmpty()) return f;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sounds"));
}

void setSoundCommand(const QString& program, const QStringList& args) {
    // An empty program restores both defaults and ignores `args`.
    if (program.isEmpty()) {
        config().program = QStringLiteral("aplay");
        config().args = QStringList{QStringLiteral("-q")};
        return;
    }
    config().program = program;
    config().args = args;
}

SoundPlayFn setSoundPlayer(SoundPlayFn fn) {
    SoundPlayFn previous = std::move(config().player);
    config().player = std::move(fn);
    return previous;
}

} // namespace bv::platform
