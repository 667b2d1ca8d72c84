#include "Windows/DictationSounds.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>

#include <array>

#include "Windows/Win32/NativeMethods.h"

namespace {

struct Sound {
  const char16_t* key;
  const char16_t* file;
  const char16_t* displayName;
};

constexpr std::array<Sound, 14> kSounds{{
    {u"tink", u"Windows Ding.wav", u"Ding"},
    {u"blow", u"Windows Background.wav", u"Background"},
    {u"pop", u"Windows Balloon.wav", u"Balloon"},
    {u"glass", u"Windows Notify System Generic.wav", u"Notify"},
    {u"funk", u"Windows Exclamation.wav", u"Exclamation"},
    {u"hero", u"tada.wav", u"Tada"},
    {u"frog", u"Windows Pop-up Blocked.wav", u"Pop-up"},
    {u"basso", u"Windows Critical Stop.wav", u"Critical Stop"},
    {u"bottle", u"Windows Menu Command.wav", u"Menu Command"},
    {u"purr", u"Windows Proximity Notification.wav", u"Proximity"},
    {u"ping", u"chimes.wav", u"Chimes"},
    {u"submarine", u"Windows Notify Messaging.wav", u"Messaging"},
    {u"sosumi", u"chord.wav", u"Chord"},
    {u"morse", u"Windows Message Nudge.wav", u"Nudge"},
}};

const Sound* Find(const QString& key) {
  for (const Sound& sound : kSounds) {
    if (key == QString::fromUtf16(sound.key)) return &sound;
  }
  return nullptr;
}

QString WindowsFolder() {
  WCHAR buffer[260] = {};
  const UINT length = NativeMethods::GetWindowsDirectoryW(buffer, 260);
  return length > 0 && length < 260 ? QString::fromUtf16(buffer, length) : QString();
}

}  // namespace

std::optional<QString> DictationSounds::PathFor(const QString& key) {
  const Sound* sound = Find(key);
  if (sound == nullptr) return std::nullopt;
  const QString folder = WindowsFolder();
  if (folder.isEmpty()) return std::nullopt;
  const QString path = folder + QDir::separator() + QStringLiteral("Media") + QDir::separator() +
                       QString::fromUtf16(sound->file);
  if (!QFileInfo(path).isFile()) return std::nullopt;
  return path;
}

QString DictationSounds::DisplayName(const QString& key) {
  const Sound* sound = Find(key);
  return sound == nullptr ? QString() : QString::fromUtf16(sound->displayName);
}

bool DictationSounds::Play(const QString& key, const FailureCallback& onFailure) {
  const auto path = PathFor(key);
  if (!path) return false;
  const std::u16string wide = path->toStdU16String();
  if (NativeMethods::PlaySoundW(wide.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT)) return true;
  if (onFailure) onFailure(QStringLiteral("звук ") + key + QStringLiteral(": система отказалась его играть"));
  return false;
}

std::chrono::duration<double> DictationSounds::LengthOf(const QString& key) {
  const auto path = PathFor(key);
  return path ? LengthOfFile(*path) : std::chrono::duration<double>::zero();
}

std::chrono::duration<double> DictationSounds::LengthOfFile(const QString& path) {
  const std::chrono::duration<double> none = std::chrono::duration<double>::zero();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return none;
  const QByteArray bytes = file.readAll();
  if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return none;
  const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
  const qint64 length = bytes.size();
  std::optional<quint32> byteRate;
  qint64 position = 12;
  while (length - position >= 8) {
    const QByteArray id = bytes.mid(position, 4);
    const quint32 size = u32(position + 4);
    const qint64 body = position + 8;
    if (id == "fmt " && size >= 16 && body + 16 <= length) {
      byteRate = u32(body + 8);  // after the format tag, channels and sample rate; the last one counts
    } else if (id == "data") {
      if (!byteRate || *byteRate == 0) return none;
      return std::chrono::duration<double>(static_cast<double>(size) / *byteRate);
    }
    // Odd-sized chunks are followed by one pad byte.
    const qint64 next = std::min(length, body + static_cast<qint64>(size) + (size % 2));
    if (next <= position) return none;
    position = next;
  }
  return none;
}
