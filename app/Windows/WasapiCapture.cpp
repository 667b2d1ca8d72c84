#include "Windows/WasapiCapture.h"

#include <pthread.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <future>
#include <stdexcept>

#include "Windows/ThreadPriority.h"
#include "Windows/Win32/NativeMethods.h"

// What one capture thread shares with its owner. The thread may outlive a Stop that stopped
// waiting for it, so it holds everything it touches.
struct WasapiCapture::Run {
  ComPtr<IAudioClient> client;
  ComPtr<IAudioCaptureClient> capture;
  QString name;
  std::int32_t silenceRate = 0;
  ULONGLONG startTick = 0;
  OnSamples onSamples;
  OnFailed onFailure;
  std::atomic<bool> running{true};
  std::promise<void> finished;
  std::thread thread;
};

namespace {

void CheckCapture(HRESULT result, const QString& name) {
  if (result < 0) throw SystemFailureException::RefusedByWindows(QStringLiteral("захват «%1» оборвался").arg(name), result);
}

}  // namespace

WasapiCapture::WasapiCapture(ComPtr<IAudioClient> client, QString name, std::int32_t silenceRate)
    : client_(std::move(client)), name_(std::move(name)), silenceRate_(silenceRate) {}

WasapiCapture::~WasapiCapture() { Dispose(); }

bool WasapiCapture::IsRunning() const {
  std::lock_guard lock(mu_);
  return run_ && run_->running;
}

void WasapiCapture::Start(OnSamples onSamples, OnFailed onFailed) {
  if (!onSamples) throw std::invalid_argument("onSamples");
  std::lock_guard lock(mu_);
  if (run_ && run_->running) throw SystemFailureException::Busy(QStringLiteral("захват «%1» уже идёт").arg(name_));
  // A capture that ended by a failure is started again on a new thread.
  if (run_) {
    Join(*run_);
    run_.reset();
  }
  void* service = nullptr;
  const HRESULT got = client_->GetService(IAudioCaptureClient::Iid, &service);
  if (got < 0 || service == nullptr) {
    throw SystemFailureException::RefusedByWindows(QStringLiteral("у «%1» не взялся поток записи").arg(name_), got);
  }
  auto capture = ComPtr<IAudioCaptureClient>::Adopt(static_cast<IAudioCaptureClient*>(service));
  const HRESULT started = client_->Start();
  if (started < 0) {
    throw SystemFailureException::RefusedByWindows(QStringLiteral("захват «%1» не запустился").arg(name_), started);
  }
  auto run = std::make_shared<Run>();
  run->client = client_;
  run->capture = std::move(capture);
  run->name = name_;
  run->silenceRate = silenceRate_;
  run->startTick = NativeMethods::GetTickCount64();
  run->onSamples = std::move(onSamples);
  run->onFailure = std::move(onFailed);
  run->thread = std::thread(Drain, run);
  run_ = std::move(run);
}

void WasapiCapture::Stop() {
  std::shared_ptr<Run> run;
  {
    std::lock_guard lock(mu_);
    run = std::move(run_);
  }
  if (!run) return;
  run->running = false;
  if (run->finished.get_future().wait_for(std::chrono::seconds(1)) == std::future_status::ready) {
    Join(*run);
    return;
  }
  // A thread held up in its callback ends on its own; Dispose waits for it.
  std::lock_guard lock(mu_);
  ending_.push_back(std::move(run));
}

void WasapiCapture::Dispose() {
  Stop();
  std::vector<std::shared_ptr<Run>> ending;
  {
    std::lock_guard lock(mu_);
    ending.swap(ending_);
  }
  for (const auto& run : ending) Join(*run);
}

void WasapiCapture::Join(Run& run) {
  // A capture let go from inside its own callback cannot wait for its thread: that thread is the
  // caller, and it ends right after.
  if (run.thread.get_id() == std::this_thread::get_id()) {
    run.thread.detach();
  } else {
    run.thread.join();
  }
}

void WasapiCapture::Drain(std::shared_ptr<Run> run) {
  const std::string threadName = ("pelko-audio-" + run->name.toStdString()).substr(0, 15);
  pthread_setname_np(pthread_self(), threadName.c_str());
  TryRaiseThreadPriority(1);  // above normal, so that a busy machine does not drop the user's words
  // The tick count (ms) of the last packet or zeros, taken before its callback: the zeros stand for
  // the quiet time on the clock, and the time a callback takes is part of it (sound played meanwhile
  // waits as packets, drained first), so the timeline keeps pace with the clock however slow the
  // consumer.
  ULONGLONG last = run->startTick;
  try {
    IAudioCaptureClient& capture = *run->capture.get();
    while (run->running) {
      UINT waiting = 0;
      CheckCapture(capture.GetNextPacketSize(&waiting), run->name);
      if (waiting > 0) {
        last = NativeMethods::GetTickCount64();
        while (run->running) {
          BYTE* data = nullptr;
          UINT frames = 0;
          DWORD flags = 0;
          if (capture.GetBuffer(&data, &frames, &flags, nullptr, nullptr) < 0) break;
          if (frames == 0) {
            capture.ReleaseBuffer(0);
            break;
          }
          std::vector<float> samples(frames, 0.0f);
          if ((flags & AUDCLNT_BUFFERFLAGS_SILENT) == 0) std::memcpy(samples.data(), data, frames * sizeof(float));
          capture.ReleaseBuffer(frames);
          last = NativeMethods::GetTickCount64();
          run->onSamples(std::move(samples));
          if (capture.GetNextPacketSize(&waiting) < 0 || waiting == 0) break;
        }
      } else if (const ULONGLONG now = NativeMethods::GetTickCount64(); run->silenceRate > 0 && now - last >= 100) {
        const ULONGLONG count = std::min<ULONGLONG>((now - last) * run->silenceRate / 1000, INT_MAX);
        last = now;
        run->onSamples(std::vector<float>(static_cast<std::size_t>(count), 0.0f));
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
  } catch (const SystemFailureException& failure) {
    run->running = false;
    if (run->onFailure) run->onFailure(std::make_exception_ptr(failure));
  } catch (const std::exception& failure) {
    run->running = false;
    if (run->onFailure) {
      run->onFailure(std::make_exception_ptr(SystemFailureException::Refused(
          QStringLiteral("захват «%1» оборвался: %2").arg(run->name, QString::fromUtf8(failure.what())))));
    }
  }
  run->running = false;
  run->client->Stop();
  run->client->Reset();
  run->capture = ComPtr<IAudioCaptureClient>();
  run->finished.set_value();
}
