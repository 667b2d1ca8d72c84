#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "Foundation/CoreBridge.h"

// Usage, uninstall, word-alternative and subtitle-tail wrappers.
namespace CoreBridge {

// The numeric limits of usage counting.
struct UsageLimitsRecord {
  std::int64_t Maximum = 0;
  double MinimumSpeechSeconds = 0;
  double WindowSeconds = 0;
  double QuietSeconds = 0;
  double MaxHoldSeconds = 0;
  std::int32_t MaxQueued = 0;
  bool operator==(const UsageLimitsRecord&) const = default;
};

// What happens to one kind of data when the program is removed.
struct UninstallKind {
  QString Kind;
  QString Action;
  QString Why;
  bool operator==(const UninstallKind&) const = default;
};

char* pelko_usage_dictation_add(const std::string& request);
char* pelko_usage_bucket_add(const std::string& request);
char* pelko_usage_window_event(const std::string& request);
char* pelko_usage_mode_name(const std::string& request);
char* pelko_usage_limits();
char* pelko_usage_keyboard_kinds();
char* pelko_uninstall_kinds();
char* pelko_model_obsolete_versions(const std::string& request);

// Bucket states travel as the JSON texts the caller stores; an empty state starts a new bucket.
QString AddDictation(const QString& state, double seconds, std::int32_t characters, double latency, bool tailTimedOut,
                     std::optional<double> recognizeElapsed, std::optional<double> translateElapsed,
                     std::optional<double> styleElapsed);
QString AddToBucket(const QString& state, double seconds, std::optional<std::int32_t> chars,
                    std::optional<double> speechSeconds, std::optional<double> latencyMs,
                    std::optional<double> recognizeMs, std::optional<double> translateMs, std::optional<double> styleMs);
// The event of a closed window as a JSON text, and whether it holds nothing worth sending. The
// caller's window is left as it is.
std::pair<QString, bool> WindowEvent(const QString& build, double windowSeconds, const Json& window);
QString UsageModeName(const QString& combo);
UsageLimitsRecord UsageLimits();
QStringList UsageKeyboardKinds();
std::vector<UninstallKind> UninstallKinds();
// The installed model ids that a newer installed version of the same model makes obsolete.
QStringList ModelObsoleteVersions(const QStringList& installed);

char* pelko_word_alternatives_merge(const std::string& request);
char* pelko_word_alternatives_check(const std::string& request);
char* pelko_subtitle_model_constants();

// The caller's request is sent as it is; the answer is the array of merged rows.
Json WordAlternativesMerge(const Request& request);
// The caller's request is sent as it is; the answer object is returned whole.
Json WordAlternativesCheck(const Request& request);
// How many paragraphs the live subtitles send back to the core, and show.
std::int32_t SubtitleTailLength();

struct WholePassPlanRecord {
  bool Run = false;
  double DeadlineSeconds = 0;
  bool operator==(const WholePassPlanRecord&) const = default;
};

char* pelko_whole_pass_plan(const std::string& request);
char* pelko_whole_pass_pick(const std::string& request);

// Whether the whole recording is recognised once more at stop, and how long that may take; the
// speed is none until it was measured.
WholePassPlanRecord WholePassPlan(double audioSeconds, bool overflowed,
                                  std::optional<double> recognitionSecondsPerAudioSecond);
// The text to deliver and where it came from ("whole" or "joined"); a null whole text is none.
std::pair<QString, QString> WholePassPick(const QString& joined, const QString& whole);

}  // namespace CoreBridge
