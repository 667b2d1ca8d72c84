#pragma once

#include <QtCore/QString>

#include <functional>
#include <utility>
#include <vector>

#include "Foundation/Strings.h"

// The state of one row of the try-out (and of its bar).
enum class TryoutRowState { Waiting = 0, Working = 1, Progress = 2, Done = 3, Failed = 4 };
// The preparation of the recognition model for dictation.
enum class UnpackState { NotStarted = 0, Running = 1, Done = 2, Failed = 3 };

// The try-out at one moment: the download row, the preparation row and what they allow.
struct OnboardingTryoutView {
  TryoutRowState Download = TryoutRowState::Waiting;
  TryoutRowState Prepare = TryoutRowState::Waiting;
  bool CanPractise = false;
  bool OffersRetry = false;
  bool PrepareFailed = false;
  bool operator==(const OnboardingTryoutView&) const = default;

  // From the core's readiness kind ("ready", "unavailable" or another), whether the installer is
  // extracting, whether the core offers a retry for its state, and the preparation.
  static OnboardingTryoutView Of(const QString& kind, bool extracting, bool offersRetry, UnpackState prepare);
  static QString DownloadFailureText(const Strings& strings, const QString& failureKey);
};

// The lines that name the dictation keys: a text key whose text holds "{0}" for the combination.
namespace OnboardingDictationLines {

struct Part {
  QString FormatKey;
  QString Combo;
  bool Assigned = false;
  bool operator==(const Part&) const = default;
};
// The combinations of push-to-talk and of the toggled dictation, and the toggled dictation's
// combination that another program holds (when the press is empty because of it).
struct Labels {
  QString Hold;
  QString Press;
  QString TakenPress;
};

std::vector<Part> TryoutParts(const Strings& strings, const Labels& labels, bool translated);
std::vector<Part> DoneParts(const Strings& strings, const Labels& plain, const Labels& translated);

}  // namespace OnboardingDictationLines

// The hints about recording a meeting and subtitles: a text key and its combination, empty when
// none is bound (the hint then names the menu).
namespace OnboardingRecordingHints {

std::vector<std::pair<QString, QString>> For(const std::function<QString(const QString& role)>& shortcutFor);

}  // namespace OnboardingRecordingHints
