#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "Speech/LiveDraftSnapshot.h"

// The live text of one dictation as the HUD shows it: whether a live draft runs, for which target,
// and the line to show from the window's latest draft. Driven by the shell on the UI thread.
class DictationLiveDraft {
 public:
  struct Options {
    // How the HUD shows live text: "chips", "strip" or "hidden".
    QString Presentation;
    // The foreground process when the dictation began; 0 when unknown.
    std::int64_t Target = 0;
    bool LiveTextOn = false;
    bool VoicePrompt = false;
  };
  // What `Take` answers: whether anything changed since the previous call, and the line.
  struct Shown {
    bool Changed = false;
    bool Visible = false;
    QString Line;
    QString Tail;
    bool operator==(const Shown&) const = default;
  };

  explicit DictationLiveDraft(std::function<void(const QString&)> log);

  // The dictation settings' "liveText"; on unless it is a false truth value.
  static bool LiveTextEnabled(const QString& settings);

  void Begin(const Options& options);
  // The first sound; the first time given is kept until `End`. Milliseconds of the transcript clock.
  void SpeechStarted(double time);
  // At most once a second: a switched-off setting or another target in front ends the draft.
  void Watch(std::int64_t foreground, bool liveTextOn);
  Shown Take(const std::optional<LiveDraftSnapshot>& snapshot, bool holding, double now);
  void End(const QString& reason);

  const QString& Presentation() const { return presentation_; }
  bool Running() const { return running_; }

 private:
  std::function<void(const QString&)> log_;
  QString presentation_ = QStringLiteral("hidden");
  std::int64_t target_ = 0;
  std::int32_t number_ = 0;
  bool running_ = false;
  bool firstLogged_ = false;
  bool shown_ = false;
  bool lastShown_ = false;
  std::optional<double> speechStart_;
  Shown last_;
};
