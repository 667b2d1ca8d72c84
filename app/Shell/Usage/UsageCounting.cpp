/*
 * Builds the callbacks through which dictation, hover and subtitles report to the counters. Each
 * counting callback owns a share of the counters, tests it for null on every call and forwards its
 * arguments, converting types where the counters take another one. OptionsOfRun differs: it
 * touches no counters and only gathers the context of a run.
 */
#include "Shell/Usage/UsageCounting.h"

#include <limits>

#include "Web/UsageCounters.h"

namespace UsageCounting {

std::function<std::optional<UsageOptions>()> OptionsOfRun(std::function<QString()> role,
                                                          std::function<QString()> target,
                                                          std::function<QStringList()> spokenLanguages) {
  return [role = std::move(role), target = std::move(target), spoken = std::move(spokenLanguages)] {
    // The three sources are asked on every call, not when the callback is built, so a changed
    // role, target or language list shows in the next run.
    return std::optional<UsageOptions>(UsageOptions{role(), QStringLiteral("none"), target(), spoken()});
  };
}

std::function<void(const DictatedUsage&)> Dictation(std::shared_ptr<UsageCounters> usage) {
  return [usage = std::move(usage)](const DictatedUsage& d) {
    if (!usage) return;
    // A text longer than a 32-bit count is counted at the largest count.
    const auto characters = static_cast<std::int32_t>(
        std::min<std::int64_t>(d.Characters, std::numeric_limits<std::int32_t>::max()));
    // The values are matched by position, so their order must follow the parameter of Dictated. A
    // text of 3,000,000,000 characters arrives here as 2,147,483,647.
    usage->Dictated({d.TranslationSucceeded, d.RecordedSeconds, characters, d.Latency, d.Action, d.SpeechLanguage,
                     d.Preset, d.TimedOut, d.TargetLanguage, d.Model, d.Stages.Recognize, d.Stages.Translate,
                     d.Stages.Style});
  };
}

std::function<void(const QString&, const QString&, const QString&)> Failure(std::shared_ptr<UsageCounters> usage) {
  return [usage = std::move(usage)](const QString& reason, const QString& language, const QString& preset) {
    if (usage) usage->Failed(reason, language, preset);
  };
}

std::function<void(int, const QString&, const QString&, qint64)> Hover(std::shared_ptr<UsageCounters> usage) {
  return [usage = std::move(usage)](int characters, const QString& source, const QString& target, qint64 milliseconds) {
    // The counters take the time as a double; whole milliseconds stay exact up to 2^53.
    if (usage) usage->Hover(characters, source, target, static_cast<double>(milliseconds));
  };
}

SubtitlesCount Subtitles(std::shared_ptr<UsageCounters> usage) {
  return [usage = std::move(usage)](double seconds, std::int32_t characters, const QString& source,
                                    const QString& target, double translateMs) {
    if (usage) usage->Subtitles(seconds, characters, source, target, translateMs);
  };
}

}  // namespace UsageCounting
