/*
 * Opens an audio file in the Media Foundation engine and turns the engine's asynchronous loading
 * into a blocking constructor. The constructor starts the platform, gives the engine a callback
 * object, sets the source and waits for that callback to report. The playback methods then act on
 * the engine directly; without one they do nothing or read a default. Dispose undoes the engine
 * and the platform in reverse order and doubles as the constructor's cleanup.
 */
#include "Windows/MediaEnginePlayer.h"

#include <QtCore/QFileInfo>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "Foundation/IoFailure.h"
#include "Windows/ComFactory.h"
#include "Windows/Win32/ComObject.h"

namespace {

// Only negative codes are failures; S_FALSE and other positive results pass.
void Check(HRESULT result, const char* what) {
  if (result < 0) throw ComException(result, QStringLiteral("Media Engine: %1 не удался").arg(QLatin1String(what)));
}

double Seconds(double value) { return std::isfinite(value) && value > 0 ? value : 0.0; }

}  // namespace

// The engine's reports, from its own threads: an error text and the moment it can play.
class MediaEnginePlayer::Notify final : public ComObject<IMFMediaEngineNotify> {
 public:
  // For an error event `first` carries the engine's error code and `second` the HRESULT. An error
  // sets ready_ as well, so the waiting constructor wakes at once and not at its time-out.
  HRESULT EventNotify(DWORD event, DWORD_PTR first, DWORD second) override {
    std::lock_guard lock(mu_);
    if (event == MF_MEDIA_ENGINE_EVENT_ERROR) {
      const QString code = QStringLiteral("%1").arg(second, 8, 16, QLatin1Char('0')).toUpper();
      error_ = QStringLiteral("Media Engine не прочитал звук: ошибка %1, HRESULT 0x%2")
                   .arg(static_cast<qulonglong>(first))
                   .arg(code);
      ready_ = true;
    } else if (event == MF_MEDIA_ENGINE_EVENT_CANPLAY) {
      ready_ = true;
    } else {
      return S_OK;
    }
    signal_.notify_all();
    return S_OK;
  }

  // Waits for the engine's answer: false on time-out; the error text, if any, in `error`.
  bool Wait(std::chrono::milliseconds limit, std::optional<QString>& error) {
    std::unique_lock lock(mu_);
    // The predicate is tested before sleeping, so an answer that came before Wait is not lost, and
    // a stray wake-up does not end the wait.
    if (!signal_.wait_for(lock, limit, [&] { return ready_; })) return false;
    error = error_;
    return true;
  }

 private:
  std::mutex mu_;
  std::condition_variable signal_;
  bool ready_ = false;
  std::optional<QString> error_;
};

MediaEnginePlayer::MediaEnginePlayer(const QString& path) {
  Check(NativeMethods::MFStartup(MF_VERSION, MFSTARTUP_FULL), "MFStartup");
  // Set only after MFStartup succeeded, so Dispose matches that start with one MFShutdown.
  started_ = true;
  try {
    const auto factory = ComFactory::Create<IMFMediaEngineClassFactory>(CLSID_MFMediaEngineClassFactory);
    const auto notify = ComPtr<Notify>::Adopt(new Notify);
    IMFAttributes* rawAttributes = nullptr;
    Check(NativeMethods::MFCreateAttributes(&rawAttributes, 1), "MFCreateAttributes");
    const auto attributes = ComPtr<IMFAttributes>::Adopt(rawAttributes);
    Check(attributes->SetUnknown(MF_MEDIA_ENGINE_CALLBACK, notify.get()), "SetUnknown");
    IMFMediaEngine* rawEngine = nullptr;
    Check(factory->CreateInstance(MF_MEDIA_ENGINE_AUDIOONLY, attributes.get(), &rawEngine), "CreateInstance");
    engine_ = ComPtr<IMFMediaEngine>::Adopt(rawEngine);
    const std::u16string full = QFileInfo(path).absoluteFilePath().toStdU16String();
    std::u16string url(full.size() * 3 + 32, u'\0');
    DWORD size = static_cast<DWORD>(url.size());
    Check(NativeMethods::UrlCreateFromPathW(full.c_str(), url.data(), &size, 0), "UrlCreateFromPathW");
    Check(engine_->SetSource(url.c_str()), "SetSource");
    Check(engine_->Load(), "Load");
    std::optional<QString> error;
    if (!notify->Wait(std::chrono::seconds(5), error)) {
      throw IoFailure(QStringLiteral("проигрыватель не открыл файл вовремя"), 0);
    }
    if (error) throw IoFailure(*error, 0);
  } catch (...) {
    // The destructor does not run for an object whose constructor threw, so the engine and the
    // platform are given up here.
    Dispose();
    throw;
  }
}

double MediaEnginePlayer::Length() { return engine_ ? Seconds(engine_->GetDuration()) : 0.0; }

double MediaEnginePlayer::Position() { return engine_ ? Seconds(engine_->GetCurrentTime()) : 0.0; }

bool MediaEnginePlayer::Playing() { return engine_ && !engine_->IsPaused() && !engine_->IsEnded(); }

void MediaEnginePlayer::Play() {
  if (!engine_) return;
  // The last 50 ms count as the end: with a length of 60 s, Play at 59.96 s starts over, while at
  // 59.9 s it resumes.
  if (Position() >= Length() - 0.05) Check(engine_->SetCurrentTime(0), "SetCurrentTime");
  Check(engine_->Play(), "Play");
}

void MediaEnginePlayer::Pause() {
  if (engine_) Check(engine_->Pause(), "Pause");
}

void MediaEnginePlayer::Seek(double seconds) {
  if (engine_) Check(engine_->SetCurrentTime(seconds), "SetCurrentTime");
}

double MediaEnginePlayer::Rate() {
  const double rate = engine_ ? engine_->GetPlaybackRate() : 1.0;
  return std::isfinite(rate) && rate > 0 ? rate : 1.0;
}

void MediaEnginePlayer::SetRate(double rate) {
  if (engine_) Check(engine_->SetPlaybackRate(rate), "SetPlaybackRate");
}

void MediaEnginePlayer::Dispose() {
  if (engine_) {
    // The engine goes before the platform it runs on. Resetting engine_ and started_ makes a
    // second Dispose do nothing, as when the destructor follows an explicit call.
    engine_->Shutdown();
    engine_ = ComPtr<IMFMediaEngine>();
  }
  if (started_) {
    NativeMethods::MFShutdown();
    started_ = false;
  }
}
