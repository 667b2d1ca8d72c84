#pragma once

#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <cstdint>

// One event of the first-run wizard, queued for the usage upload.
struct OnboardingEvent {
  QString Name;
  nlohmann::json Props = nlohmann::json::object();

  bool operator==(const OnboardingEvent&) const = default;

  static OnboardingEvent Screen(const QString& screen, const QString& outcome, const QString& systemVersion);
  static OnboardingEvent Microphone(const QString& outcome);
  static OnboardingEvent Tryout(const QString& choice, std::int64_t milliseconds);
  static OnboardingEvent Consent(bool accepted);
};
