/*
 * Follows one live draft from `Begin` to `End` and tells the HUD through `Take` what to draw.
 * `Begin` either starts a draft or logs why not, and `Watch` ends a running one when the setting
 * or the target changes. `Take` compares each answer with the previous one, so it is meant for one
 * caller that polls it.
 */
#include "Dictation/DictationLiveDraft.h"

#include <nlohmann/json.hpp>

#include "Speech/LiveDraftLog.h"

namespace {

const QString kHidden = QStringLiteral("hidden");

}  // namespace

DictationLiveDraft::DictationLiveDraft(std::function<void(const QString&)> log) : log_(std::move(log)) {}

// Broken JSON parses without an exception to a value that is no object, and so counts as on.
// {"liveText": "no"} is on too; only a real false switches it off.
bool DictationLiveDraft::LiveTextEnabled(const QString& settings) {
  const nlohmann::json parsed = nlohmann::json::parse(settings.toStdString(), nullptr, false);
  if (!parsed.is_object()) return true;
  const auto found = parsed.find("liveText");
  return found == parsed.end() || !found->is_boolean() || found->get<bool>();
}

void DictationLiveDraft::Begin(const Options& options) {
  running_ = false;
  shown_ = false;
  lastShown_ = false;
  firstLogged_ = false;
  target_ = 0;
  presentation_ = kHidden;
  // A refused start uses up a number as well.
  ++number_;
  QString reason;
  if (options.Presentation == kHidden) {
    reason = QStringLiteral("показ выключен");
  } else if (!options.LiveTextOn) {
    reason = QStringLiteral("выключено в настройках");
  } else if (options.VoicePrompt) {
    reason = QStringLiteral("голосовой промпт");
  }
  if (!reason.isEmpty()) {
    log_(QStringLiteral("надиктовка: живой текст — не запущен: ") + reason);
    return;
  }
  presentation_ = options.Presentation;
  target_ = options.Target;
  running_ = true;
  log_(LiveDraftLog::Started(QString::number(number_)));
}

void DictationLiveDraft::SpeechStarted(double time) {
  if (!speechStart_) speechStart_ = time;
}

void DictationLiveDraft::Watch(std::int64_t foreground, bool liveTextOn) {
  if (!running_) return;
  if (!liveTextOn) {
    End(QStringLiteral("выключено в настройках"));
  } else if (target_ != 0 && foreground != 0 && target_ != foreground) {
    End(QStringLiteral("смена цели"));
  }
}

DictationLiveDraft::Shown DictationLiveDraft::Take(const std::optional<LiveDraftSnapshot>& snapshot, bool holding,
                                                   double now) {
  Shown shown;
  if (running_ && snapshot) {
    const LiveDraftSnapshot::DraftLine line = snapshot->Line(holding);
    shown.Visible = line.HasLine;
    shown.Line = line.First;
    shown.Tail = line.Second;
  }
  if (shown.Visible && !shown_) {
    shown_ = true;
    if (!firstLogged_) {
      firstLogged_ = true;
      // `Begin` leaves `speechStart_` alone, so a sound reported before it still counts; without
      // one the latency is logged as 0.
      const double latency = speechStart_ ? now - *speechStart_ : 0;
      log_(LiveDraftLog::FirstText(latency, presentation_ == QStringLiteral("chips") ? QStringLiteral("показ плашками")
                                                                                     : QStringLiteral("полоска раскрыта")));
    }
  }
  // `shown_` stays set once text has appeared, so its first appearance counts as a change even
  // when the line equals the one left from an earlier draft.
  shown.Changed = shown.Visible != last_.Visible ||
                  (last_.Visible && (shown.Line != last_.Line || shown.Tail != last_.Tail)) || shown_ != lastShown_;
  lastShown_ = shown_;
  last_ = shown;
  return shown;
}

void DictationLiveDraft::End(const QString& reason) {
  const bool wasRunning = running_;
  running_ = false;
  shown_ = false;
  lastShown_ = false;
  firstLogged_ = false;
  target_ = 0;
  speechStart_.reset();
  presentation_ = kHidden;
  // Ending a draft that was refused or has already ended resets the fields but logs nothing.
  if (wasRunning) log_(QStringLiteral("надиктовка: живой текст — закончен: ") + reason);
}
