#include "Windows/SystemAudioFader.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include "Foundation/CoreBridge/AudioFade.h"
#include "Windows/ComFactory.h"

namespace {

QString Hex(HRESULT code) { return QStringLiteral("%1").arg(static_cast<quint32>(code), 8, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

SystemAudioFader::SystemAudioFader(LogCallback log)
    : log_(log ? std::move(log) : [](const QString&) {}), ownPid_(static_cast<DWORD>(getpid())) {}

SystemAudioFader::~SystemAudioFader() { Dispose(); }

std::vector<std::pair<ComPtr<ISimpleAudioVolume>, DWORD>> SystemAudioFader::OtherSessions() {
  std::vector<std::pair<ComPtr<ISimpleAudioVolume>, DWORD>> sessions;
  ComPtr<IAudioSessionEnumerator> enumerator;
  int count = 0;
  try {
    const auto devices = ComFactory::Create<IMMDeviceEnumerator>(CLSID_MMDeviceEnumerator);
    IMMDevice* raw = nullptr;
    HRESULT result = devices->GetDefaultAudioEndpoint(eRender, eConsole, &raw);
    if (result < 0) throw ComException(result, QString());
    const auto output = ComPtr<IMMDevice>::Adopt(raw);
    void* manager = nullptr;
    if (output->Activate(IAudioSessionManager2::Iid, CLSCTX_ALL, nullptr, &manager) < 0 || manager == nullptr) {
      return sessions;
    }
    const auto sessionManager = ComPtr<IAudioSessionManager2>::Adopt(static_cast<IAudioSessionManager2*>(manager));
    IAudioSessionEnumerator* list = nullptr;
    result = sessionManager->GetSessionEnumerator(&list);
    if (result < 0) throw ComException(result, QString());
    enumerator = ComPtr<IAudioSessionEnumerator>::Adopt(list);
    result = enumerator->GetCount(&count);
    if (result < 0) throw ComException(result, QString());
  } catch (const ComException& failure) {
    log_(QStringLiteral("приглушение: список сессий не взялся — 0x") + Hex(failure.HResult()));
    return sessions;
  }
  for (int index = 0; index < count; ++index) {
    IAudioSessionControl2* raw = nullptr;
    if (enumerator->GetSession(index, &raw) < 0 || raw == nullptr) continue;
    const auto control = ComPtr<IAudioSessionControl2>::Adopt(raw);
    AudioSessionState state = AudioSessionStateInactive;
    DWORD pid = 0;
    if (control->GetState(&state) < 0 || state != AudioSessionStateActive) continue;
    if (control->GetProcessId(&pid) < 0 || pid == ownPid_) continue;
    void* volume = nullptr;
    if (control->QueryInterface(ISimpleAudioVolume::Iid, &volume) < 0 || volume == nullptr) continue;
    sessions.emplace_back(ComPtr<ISimpleAudioVolume>::Adopt(static_cast<ISimpleAudioVolume*>(volume)), pid);
  }
  return sessions;
}

void SystemAudioFader::Slide(ISimpleAudioVolume* session, float from, float to) {
  std::vector<double> steps;
  try {
    steps = CoreBridge::FadeSteps(from, to, 10);
  } catch (const CoreRefusedException& failure) {
    log_(QStringLiteral("приглушение: ") + QString::fromUtf8(failure.what()));
    session->SetMasterVolume(to, nullptr);
    return;
  }
  for (double step : steps) {
    session->SetMasterVolume(static_cast<float>(step), nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

void SystemAudioFader::Quieten(std::int32_t attenuationPercent) {
  if (attenuationPercent <= 0) return;
  std::lock_guard lock(mu_);
  if (!saved_.empty()) return;
  for (auto& [session, pid] : OtherSessions()) {
    float before = 0;
    if (session->GetMasterVolume(&before) < 0) continue;
    double target = 0;
    try {
      target = CoreBridge::AttenuatedVolume(before, attenuationPercent);
    } catch (const CoreRefusedException& failure) {
      log_(QStringLiteral("приглушение: ") + QString::fromUtf8(failure.what()));
      return;
    }
    saved_.emplace_back(session, before);
    Slide(session.get(), before, static_cast<float>(target));
  }
}

void SystemAudioFader::Restore() {
  std::lock_guard lock(mu_);
  for (auto& [session, level] : saved_) {
    float now = 0;
    if (session->GetMasterVolume(&now) < 0) continue;
    Slide(session.get(), now, level);
  }
  saved_.clear();
}
