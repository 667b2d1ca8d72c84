/*
 * Plays a file through whichever of two backends opened it: engine_ when the media engine loaded
 * the file, otherwise an MCI device addressed by alias_. OpenAsync closes the old file, loads the
 * engine on the thread pool and turns to MCI only when that load failed for a .wav path. The
 * playback methods look at engine_ first and at mciOpen_ second. generation_ ties a running load
 * to the open that began it.
 */
#include "Windows/MeetingAudioPlayer.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUuid>

#include <stdexcept>
#include <variant>

#include "Foundation/IoFailure.h"
#include "Foundation/OnThreadPool.h"
#include "Foundation/SystemFailureException.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

QString Text(const WCHAR* text) { return QString::fromUtf16(text); }

// The engine's failure to read the file, or the engine.
using Loaded = std::variant<QString, std::shared_ptr<MediaEnginePlayer>>;

// Loads on the thread pool: the engine may take seconds to tell whether it can play the file.
QCoro::Task<Loaded> LoadEngine(const QString& path) {
  // The lambda owns a copy of the path because it runs on another thread. These two failures come
  // back as text, not as exceptions, so that OpenAsync can still choose MCI.
  return OnThreadPool([path]() -> Loaded {
    try {
      return std::make_shared<MediaEnginePlayer>(path);
    } catch (const ComException& failure) {
      return QString::fromUtf8(failure.what());
    } catch (const IoFailure& failure) {
      return QString::fromUtf8(failure.what());
    }
  });
}

}  // namespace

MeetingAudioPlayer::MeetingAudioPlayer()
    : alias_(QStringLiteral("pelko") + QUuid::createUuid().toString(QUuid::Id128).left(8)) {}

QCoro::Task<void> MeetingAudioPlayer::OpenAsync(QString path) {
  if (path.isEmpty()) throw std::invalid_argument("path");
  if (!QFileInfo::exists(path)) throw SystemFailureException::NotAvailable(QStringLiteral("файла звука нет: ") + path);
  Close();
  // Taken after Close has advanced the counter. If it is 3 now, a Close or another OpenAsync
  // during the load makes it 4 and this load drops its result. The player may be destroyed during
  // the wait, so no member may be touched until the check after it has passed; the weak pointer
  // tells without using the player.
  const std::weak_ptr<int> alive = generation_;
  const int mine = *generation_;
  QCoro::Task<Loaded> loading = LoadEngine(path);
  Loaded loaded = co_await loading;
  const auto generation = alive.lock();
  if (!generation || *generation != mine) co_return;  // closed, reopened or destroyed meanwhile
  if (auto* engine = std::get_if<std::shared_ptr<MediaEnginePlayer>>(&loaded)) {
    engine_ = std::move(*engine);
    engine_->SetRate(Rate);
    co_return;
  }
  if (!path.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive)) {
    throw SystemFailureException::Refused(QStringLiteral("Media Foundation: ") + std::get<QString>(loaded));
  }
  OpenWithMci(path);
}

void MeetingAudioPlayer::SetRate(double rate) {
  Rate = rate;
  if (engine_) engine_->SetRate(rate);
}

void MeetingAudioPlayer::OpenWithMci(const QString& path) {
  const QString full = QFileInfo(path).absoluteFilePath();
  const auto command = [&](const QString& file) {
    return QStringLiteral("open \"") + file + QStringLiteral("\" type waveaudio alias ") + alias_;
  };
  try {
    MciSend(command(full));
  } catch (const SystemFailureException&) {
    const std::u16string wide = full.toStdU16String();
    WCHAR shortPath[260] = {};
    // The retry uses the 8.3 form of the path, such as "C:\RECORD~1\A.WAV", which MCI may take
    // where it refused the full one. A result of 0 is a failure, and one of 260 or more is the
    // size needed, not a length. Without a different short form the first error is rethrown.
    const DWORD length = NativeMethods::GetShortPathNameW(wide.c_str(), shortPath, 260);
    const QString shortForm = length > 0 && length < 260 ? QString::fromUtf16(shortPath, length) : QString();
    if (shortForm.isEmpty() || shortForm == full) throw;
    MciSend(command(shortForm));
  }
  // MciSeconds divides by 1000 and Seek multiplies by 1000, so both depend on this unit.
  MciSend(QStringLiteral("set ") + alias_ + QStringLiteral(" time format milliseconds"));
  mciOpen_ = true;
}

void MeetingAudioPlayer::Play() {
  if (engine_) {
    engine_->Play();
  } else if (mciOpen_) {
    // The mode is asked as well as the position, so a device paused near its end resumes there and
    // is not rewound.
    if (MciAsk(QStringLiteral("status ") + alias_ + QStringLiteral(" mode")) == QStringLiteral("stopped") &&
        Position() >= Length() - 0.05) {
      MciSend(QStringLiteral("seek ") + alias_ + QStringLiteral(" to 0"));
    }
    MciSend(QStringLiteral("play ") + alias_);
  }
}

void MeetingAudioPlayer::Pause() {
  if (engine_) engine_->Pause();
  else if (mciOpen_) MciSend(QStringLiteral("pause ") + alias_);
}

void MeetingAudioPlayer::Seek(double seconds) {
  // With a length of 60 s, 75 becomes 60 and -3 becomes 0. The inner max keeps the upper bound
  // from falling below the lower one, which std::clamp requires.
  const double target = std::clamp(seconds, 0.0, std::max(Length(), 0.0));
  if (engine_) {
    engine_->Seek(target);
  } else if (mciOpen_) {
    // Asked before the seek, since the mode afterwards no longer tells. A target of 2.5 s is sent
    // as 2500.
    const bool wasPlaying = IsPlaying();
    MciSend(QStringLiteral("seek ") + alias_ + QStringLiteral(" to ") +
            QString::number(static_cast<qint64>(target * 1000)));
    if (wasPlaying) MciSend(QStringLiteral("play ") + alias_);  // the device stops on a seek
  }
}

double MeetingAudioPlayer::Position() {
  if (engine_) return engine_->Position();
  return mciOpen_ ? MciSeconds(QStringLiteral("position")) : 0.0;
}

double MeetingAudioPlayer::Length() {
  if (engine_) return engine_->Length();
  return mciOpen_ ? MciSeconds(QStringLiteral("length")) : 0.0;
}

bool MeetingAudioPlayer::IsPlaying() {
  if (engine_) return engine_->Playing();
  return mciOpen_ && MciAsk(QStringLiteral("status ") + alias_ + QStringLiteral(" mode")) == QStringLiteral("playing");
}

void MeetingAudioPlayer::Close() {
  // Advanced even when nothing is open, because a load may still be running and must find itself
  // overtaken.
  ++*generation_;
  engine_.reset();
  if (mciOpen_) {
    const std::u16string command = (QStringLiteral("close ") + alias_).toStdU16String();
    // Sent directly and its result ignored, because MciSend throws and Close also runs in the
    // destructor.
    NativeMethods::mciSendStringW(command.c_str(), nullptr, 0, nullptr);
    mciOpen_ = false;
  }
}

void MeetingAudioPlayer::MciSend(const QString& command) {
  const std::u16string wide = command.toStdU16String();
  const MCIERROR error = NativeMethods::mciSendStringW(wide.c_str(), nullptr, 0, nullptr);
  if (error == 0) return;
  WCHAR text[256] = {};
  NativeMethods::mciGetErrorStringW(error, text, 256);
  throw SystemFailureException::Refused(QStringLiteral("MCI: ") + Text(text) + QStringLiteral(" (") + command +
                                        QLatin1Char(')'));
}

QString MeetingAudioPlayer::MciAsk(const QString& command) {
  const std::u16string wide = command.toStdU16String();
  WCHAR answer[128] = {};
  // A refused command reads as empty text, which matches no mode and does not parse as a number:
  // IsPlaying then answers false and MciSeconds 0.
  return NativeMethods::mciSendStringW(wide.c_str(), answer, 128, nullptr) == 0 ? Text(answer) : QString();
}

double MeetingAudioPlayer::MciSeconds(const QString& what) {
  bool ok = false;
  const double milliseconds = MciAsk(QStringLiteral("status ") + alias_ + QLatin1Char(' ') + what).toDouble(&ok);
  return ok ? milliseconds / 1000.0 : 0.0;
}
