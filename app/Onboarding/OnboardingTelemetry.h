#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "Onboarding/OnboardingTryoutView.h"
#include "Web/OnboardingEvent.h"
#include "Windows/WindowsPermissions.h"

// What the wizard's user sees and does, as onboarding events: the screens shown and how they were
// left, the microphone's permission, and how the try-out ended. One per wizard, kept across a
// rebuild of the window, so nothing is reported twice. UI thread.
class OnboardingTelemetry {
 public:
  using Record = std::function<void(const OnboardingEvent&)>;

  // `os` defaults to the running system's version, `clock` to its milliseconds since start.
  explicit OnboardingTelemetry(Record record, QString os = {}, std::function<std::int64_t()> clock = {});

  void Show(const QString& screen, PermissionState state);
  // Records the microphone's outcome when it changed.
  void ObserveMicrophone(PermissionState state, bool needsRestart);
  void RestartMicrophone();
  void PassTryout(const OnboardingTryoutView& view, bool dictationWarmingUp);
  // The current screen was left ("passed" or "abandoned").
  void Leave(const QString& outcome);

  static QString SystemVersion();

 private:
  void RecordMicrophone(const QString& outcome);

  Record record_;
  QString os_;
  std::function<std::int64_t()> clock_;
  std::optional<QString> screen_;
  std::int64_t shownAt_ = 0;
  bool microphoneObserved_ = false;
  std::optional<QString> lastMicrophone_;
};
