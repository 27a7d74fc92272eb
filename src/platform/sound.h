// The program's sounds: short WAV files shipped in a folder "sounds" next to
// the executable. Each is played synchronously, to its end, as the windows
// expect; a missing file, no player, no audio device or any other failure is
// passed over without a word, and the wait is never longer than the sound
// itself plus a small margin.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace bv::platform {

inline constexpr const char* kSoundStart = "utopia windows start.wav";
inline constexpr const char* kSoundTada = "tada.wav";
inline constexpr const char* kSoundChimes = "chimes.wav";

// Plays the sound `name` ("tada.wav"; a Windows path such as
// "c:\windows\media\tada.wav" is reduced to its file name) and returns when
// it has ended.
void playSound(const QString& name);

// The folder the sounds are read from; an empty text restores the default
// (<folder of the executable>/sounds). Returns the folder set before (empty
// when it was the default).
QString setSoundFolder(const QString& folder);
QString soundFolder();

// The external player, given the file's path as its last argument. Default:
// "aplay" with {"-q"}, looked up on PATH; an empty program restores it.
// Tests point it at a stand-in.
void setSoundCommand(const QString& program, const QStringList& args);

// Replaces the whole playing step, for tests of windows: called with the
// sound's name and the path it resolves to (whether the file exists or not),
// nothing is played. An empty function restores real playing. Returns the
// one in place.
using SoundPlayFn = std::function<void(const QString& name, const QString& path)>;
SoundPlayFn setSoundPlayer(SoundPlayFn fn);

// The length of a PCM WAV file in milliseconds from its header; -1 when the
// file cannot be read or is not a WAV.
int wavDurationMs(const QString& path);

} // namespace bv::platform
