/*
 * Decodes, clamps and describes the meeting settings. Decoding builds a fresh object from the keys
 * it knows and puts in a default where a value is missing or, for most keys, of the wrong kind.
 * Clamping copies the settings it receives and rewrites three of them. The two are separate steps:
 * decoding neither limits the durations nor trims the owner's name, so a caller that needs both
 * has to ask for both.
 */
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "json/entry.h"
#include "meetings/record_fields.h"
#include "pelko_core.h"
#include "summary/presets/presets.h"
#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::meetings {
namespace {

using json::Value;

// The defaults replace a value that is missing or no number. The limits are applied by
// clamp_answer alone, so a decoded duration can still lie outside them.
constexpr double default_vad_silence_seconds = 0.3;
constexpr double min_vad_silence_seconds = 0.2;
constexpr double max_vad_silence_seconds = 3.0;
constexpr double default_max_phrase_seconds = 12;
constexpr double min_max_phrase_seconds = 3;
constexpr double max_max_phrase_seconds = 30;

constexpr std::array<std::string_view, 2> engine_modes = {"localOnly", "appleOnly"};
// Only handed out to callers: decode_answer accepts any text as `lastSummaryLanguage` without
// comparing it with this list.
constexpr std::array<std::string_view, 3> summary_languages = {"uk", "en", "ru"};

// The text elements sorted by their bytes, each once.
std::vector<std::string> read_sorted_text_list(const Value* value) {
  std::vector<std::string> texts;
  if (value == nullptr || !value->is_array()) return texts;
  for (const auto& element : *value) {
    if (element.is_string()) texts.push_back(element.get<std::string>());
  }
  // std::unique removes only equal neighbours, so the sort has to come first: "b", "a", "b"
  // becomes "a", "b", "b" and then "a", "b".
  std::sort(texts.begin(), texts.end());
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  return texts;
}

double number_or(const Value* value, double fallback) {
  return value != nullptr && value->is_number() ? value->get<double>() : fallback;
}

// Keys not listed in the answer are left out of it, so a new setting has to be added here to
// survive decoding.
Value decode_answer(const Value& stored) {
  const auto get = [&](std::string_view key) { return member(stored, key); };
  const auto truth = [&](std::string_view key) {
    const Value* value = get(key);
    // Only a JSON true counts; a missing key, a 1 or the text "true" gives false. An unreadable
    // consent flag is therefore read as no consent.
    return value != nullptr && value->is_boolean() && value->get<bool>();
  };
  // The hotkey and the declined identities are passed on as stored, with no check of their kind.
  // Only when there is none do they become null and an empty array.
  const Value* hotkey = get("hotkey");
  const Value* declined = get("declinedMeetingIdentities");
  return {{"savesAudio", truth("savesAudio")},
          {"audioFolderBookmark", text_or(get("audioFolderBookmark"), nullptr)},
          {"lastSummaryPreset", known_text_or_default(get("lastSummaryPreset"), summary::summary_presets, "standard")},
          {"lastSummaryLanguage", text_or(get("lastSummaryLanguage"), nullptr)},
          {"lastSummaryDetail", known_text_or_default(get("lastSummaryDetail"), summary::detail_levels, "normal")},
          {"hotkey", hotkey != nullptr ? *hotkey : Value(nullptr)},
          {"autostartApplicationIDs", read_sorted_text_list(get("autostartApplicationIDs"))},
          {"autostartServiceIDs", read_sorted_text_list(get("autostartServiceIDs"))},
          {"hasAcknowledgedAutostartConsent", truth("hasAcknowledgedAutostartConsent")},
          {"silencedApplicationIDs", read_sorted_text_list(get("silencedApplicationIDs"))},
          {"silencedServiceIDs", read_sorted_text_list(get("silencedServiceIDs"))},
          {"declinedMeetingIdentities", declined != nullptr ? *declined : Value::array()},
          {"ownerName", text_or(get("ownerName"), "")},
          {"vadSilenceSeconds", number_or(get("vadSilenceSeconds"), default_vad_silence_seconds)},
          {"maxPhraseSeconds", number_or(get("maxPhraseSeconds"), default_max_phrase_seconds)}};
}

Value clamp_answer(const Value& settings) {
  if (!settings.is_object()) throw json::Refused{};
  // Starting from a copy keeps every setting that is not rewritten below, including keys unknown
  // here.
  Value clamped = settings;
  // The default comes in before the limits: a missing value gives 0.3, while 0.05 is raised to 0.2
  // and 10 is lowered to 3.
  clamped["vadSilenceSeconds"] =
      std::min(std::max(number_or(member(settings, "vadSilenceSeconds"), default_vad_silence_seconds),
                        min_vad_silence_seconds),
               max_vad_silence_seconds);
  // In the same way 1 becomes 3, 45 becomes 30, and a value that is no number becomes 12.
  clamped["maxPhraseSeconds"] =
      std::min(std::max(number_or(member(settings, "maxPhraseSeconds"), default_max_phrase_seconds),
                        min_max_phrase_seconds),
               max_max_phrase_seconds);
  // A name of white space alone ends as empty text, just like a missing name or one that is not
  // text.
  const Value* owner = member(settings, "ownerName");
  clamped["ownerName"] =
      owner != nullptr && owner->is_string()
          ? std::string(text::trim(owner->get_ref<const std::string&>(), text::is_white_space))
          : std::string();
  return clamped;
}

// The preset and detail lists are the same arrays decode_answer matches against, so the names
// offered here and those kept by decoding can't drift apart.
Value constants_answer() {
  return {{"summaryPresets", summary::summary_presets},
          {"detailLevels", summary::detail_levels},
          {"engineModes", engine_modes},
          {"summaryLanguages", summary_languages}};
}

}  // namespace
}  // namespace pelko::meetings

extern "C" {

char* pelko_meeting_settings_decode(const char* request) {
  return pelko::json::answer_value(request, pelko::meetings::decode_answer);
}

char* pelko_meeting_settings_clamp(const char* request) {
  return pelko::json::answer_value(request, pelko::meetings::clamp_answer);
}

char* pelko_meeting_settings_constants(const char*) {
  return pelko::json::answer_constant(pelko::meetings::constants_answer);
}

}
