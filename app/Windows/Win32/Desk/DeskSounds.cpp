#include <QtCore/QString>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "Windows/Win32/Desk/DeskAudio.h"
#include "Windows/Win32/Desk/DeskBackend.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Driver.h"
#include "Windows/Win32/Win32Constants.h"

// The Windows folder and its sounds: the folder lies in the desk's profile, and its "Media" takes
// the cue sounds built beside the program. PlaySound plays into the default output's mix as the
// program's own session, one sound at a time.

namespace desk {

namespace {

std::filesystem::path ProgramFolder() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

// Copies the sounds beside the program into the folder the first time it is asked for.
std::filesystem::path WindowsFolder() {
  std::filesystem::path profile;
  {
    std::lock_guard lock(Desktop::Current().mu);
    profile = Desktop::Current().shell.profile;
  }
  const std::filesystem::path folder = profile / "Windows";
  const std::filesystem::path media = folder / "Media";
  std::error_code error;
  if (!std::filesystem::exists(media, error)) {
    std::filesystem::create_directories(media, error);
    const std::filesystem::path shipped = ProgramFolder() / "Media";
    for (const auto& entry : std::filesystem::directory_iterator(shipped, error)) {
      std::filesystem::copy_file(entry.path(), media / entry.path().filename(), error);
    }
  }
  return folder;
}

UINT CopyOut(const std::u16string& text, LPWSTR buffer, UINT size) {
  if (buffer == nullptr || size <= text.size()) return static_cast<UINT>(text.size() + 1);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  return static_cast<UINT>(text.size());
}

// A name with only letters and digits kept, upper-cased, cut to `length`.
std::u16string Squeezed(const std::u16string& name, std::size_t length) {
  std::u16string kept;
  for (char16_t c : name) {
    if (kept.size() == length) break;
    if (c < 0x80 && std::isalnum(static_cast<unsigned char>(c))) kept += static_cast<char16_t>(std::toupper(c));
  }
  return kept;
}

}  // namespace

UINT DeskKernel32::GetWindowsDirectoryW(LPWSTR buffer, UINT size) {
  return CopyOut(WindowsFolder().u16string(), buffer, size);
}

// Parts of the path that are not plain ASCII get an 8.3 form, remembered so the classic commands
// can find the file through it; a plain path is its own short form.
DWORD DeskKernel32::GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD size) {
  if (longPath == nullptr) {
    Win32Backend::SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::filesystem::path path{std::u16string(longPath)};
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    Win32Backend::SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  std::filesystem::path shortForm;
  for (const auto& part : path) {
    const std::u16string name = part.u16string();
    const bool plain = std::all_of(name.begin(), name.end(), [](char16_t c) { return c < 0x80; });
    if (plain) {
      shortForm /= part;
      continue;
    }
    const std::u16string extension = part.extension().u16string();
    shortForm /= Squeezed(part.stem().u16string(), 6) + u"~1" + (extension.empty() ? u"" : u"." + Squeezed(extension, 3));
  }
  const std::u16string answer = shortForm.u16string();
  if (answer != path.u16string()) {
    std::lock_guard lock(Desktop::Current().mu);
    Desktop::Current().shell.shortPaths[answer] = path.u16string();
  }
  return CopyOut(answer, shortPath, size);
}

BOOL DeskWinmm::PlaySoundW(LPCWSTR sound, HMODULE, DWORD flags) {
  if (sound == nullptr || (flags & SND_FILENAME) == 0) return 0;
  const std::u16string path(sound);
  const std::int64_t now = Desktop::Current().clock.Now();
  {
    std::lock_guard lock(Desktop::Current().mu);
    if (Desktop::Current().shell.playSoundRefuses) return 0;
  }
  auto samples = DecodeMono16k(QString::fromStdU16String(path).toStdString());
  // Without SND_NODEFAULT an unplayable file sounds the system's beep instead.
  if (!samples && (flags & SND_NODEFAULT) != 0) return 0;
  {
    std::lock_guard lock(Desktop::Current().mu);
    Desktop::Current().shell.playedSounds.push_back(PlayedSound{samples ? path : u"(default beep)", flags, now});
  }
  if (!samples) return 1;
  DeskAudio& audio = DeskAudio::Current();
  std::lock_guard lock(audio.mu);
  const u32 self = static_cast<u32>(getpid());
  auto own = std::find_if(audio.sessions.begin(), audio.sessions.end(), [&](const AudioSession& session) {
    return session.pid == self && session.endpoint == audio.defaultRender && !session.sound.empty();
  });
  if (own == audio.sessions.end()) {
    AudioSession session;
    session.pid = self;
    session.endpoint = audio.defaultRender;
    audio.sessions.push_back(std::move(session));
    own = audio.sessions.end() - 1;
  }
  // A new sound replaces one still playing.
  own->sound = std::move(*samples);
  own->soundFrom = now * 16;
  own->state = AudioSessionStateActive;
  return 1;
}

std::vector<PlayedSound> Driver::PlayedSounds() {
  std::lock_guard lock(Desk().mu);
  return Desk().shell.playedSounds;
}

void Driver::RefusePlaySound(bool refuse) {
  std::lock_guard lock(Desk().mu);
  Desk().shell.playSoundRefuses = refuse;
}

std::vector<float> Driver::RenderedSamples(const std::u16string& endpoint, std::int64_t fromTick, std::int64_t ms) {
  DeskAudio& audio = DeskAudio::Current();
  std::lock_guard lock(audio.mu);
  return audio.MixLocked(endpoint, fromTick * 16, static_cast<std::size_t>(ms * 16));
}

}  // namespace desk
