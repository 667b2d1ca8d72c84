/*
 * Answers questions about the languages chosen for live recognition, for a caller that keeps the
 * choice and sends it with each request. Every answer first reads the selection, which refuses the
 * request if a code in it is not supported. It then works out one result, such as the languages
 * being recognised, how many recognitions run, or whether a language is blocked by the cap or by
 * another language. Nothing is stored between requests, and the answers do not change the
 * selection.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/entry.h"
#include "pelko_core.h"
#include "translation/languages/language_codes.h"

namespace pelko::subtitle_source_languages {
namespace {

using json::Keys;
using json::Value;

// The languages chosen for live recognition: the list as the caller keeps it, duplicates
// included, and at most one language for the Parakeet recogniser.
struct SourceLanguageSelection {
  // A language listed twice counts twice in combined_recognition_count: "zh-Hans" given twice
  // beside a Parakeet language makes 3, although actively_recognized_answer names it once.
  std::vector<std::string> source_languages;
  std::optional<std::string> parakeet_language;

  // Looks at the list alone; a caller that also means the Parakeet language has to compare that
  // one itself.
  bool chose(std::string_view language) const {
    return std::find(source_languages.begin(), source_languages.end(), language) != source_languages.end();
  }
  // One recognition per listed language, and one more for the Parakeet recogniser.
  std::size_t combined_recognition_count() const { return source_languages.size() + (parakeet_language ? 1 : 0); }
};

// Passes a supported code through and refuses the whole request for any other. Some callers drop
// the result and want only this check.
std::string code(std::string text) {
  if (!languages::is_supported_language(text)) throw json::Refused{};
  return text;
}

SourceLanguageSelection read_source_language_selection(const Keys& keys) {
  SourceLanguageSelection selection{keys.optional<json::TextList>("sourceLanguages", {}),
                                    keys.optional<json::Text>("parakeetLanguage")};
  for (const auto& language : selection.source_languages) code(language);
  if (selection.parakeet_language) code(*selection.parakeet_language);
  return selection;
}

std::string required_code(const Keys& keys, const char* key) { return code(keys.required<json::Text>(key)); }

bool is_parakeet_only(std::string_view language) {
  return std::find(languages::parakeet_languages.begin(), languages::parakeet_languages.end(), language) !=
         languages::parakeet_languages.end();
}

Value actively_recognized_answer(const Keys& keys) {
  const auto selection = read_source_language_selection(keys);
  Value recognized = Value::array();
  // Walking the canonical order instead of the selection gives a fixed order and removes
  // duplicates. A language that is both listed and the Parakeet one also appears once.
  for (const std::string_view language : languages::canonical_order) {
    if (selection.chose(language) || selection.parakeet_language == language) recognized.push_back(language);
  }
  return {{"recognized", std::move(recognized)}};
}

Value combined_recognition_count_answer(const Keys& keys) {
  return {{"count", read_source_language_selection(keys).combined_recognition_count()}};
}

// The last recognition that runs cannot be unchecked.
Value can_uncheck_answer(const Keys& keys) {
  const auto language = required_code(keys, "language");
  const auto selection = read_source_language_selection(keys);
  // Only a listed language can be unchecked here; being the Parakeet language is not enough. One
  // listed language beside a Parakeet one counts 2 and may go, while alone it counts 1 and has to
  // stay.
  return {{"canUncheck", selection.chose(language) && selection.combined_recognition_count() > 1}};
}

Value disabled_by_cap_answer(const Keys& keys) {
  const auto language = required_code(keys, "language");
  const auto selection = read_source_language_selection(keys);
  const auto cap = keys.required<json::Signed>("effectiveCap");
  // A language already in use is not disabled, even when the count has reached or passed the cap.
  if (selection.chose(language) || selection.parakeet_language == language) return {{"disabled", false}};
  // The cast keeps the comparison signed; without it a cap of -1 would turn into a huge unsigned
  // number and disable nothing. With a cap of 2, one recognition leaves the other languages
  // enabled and two disable them.
  return {{"disabled", static_cast<std::int64_t>(selection.combined_recognition_count()) >= cap}};
}

// A Parakeet-only language gives way to another Parakeet language, and the two Chinese scripts
// exclude each other.
Value mutually_excluded_by_answer(const Keys& keys) {
  const auto language = required_code(keys, "language");
  const auto selection = read_source_language_selection(keys);
  Value excluded_by;
  if (is_parakeet_only(language)) {
    // Asking about the Parakeet language already chosen, or with none chosen, leaves excludedBy
    // null.
    if (selection.parakeet_language && *selection.parakeet_language != language) excluded_by = *selection.parakeet_language;
  } else if (language == "zh-Hans" || language == "zh-Hant") {
    const std::string_view other = language == "zh-Hans" ? "zh-Hant" : "zh-Hans";
    // A script that is itself listed is not reported as excluded, even when both are. With only
    // "zh-Hans" listed, a request for "zh-Hant" that comes to this branch is answered with
    // "zh-Hans".
    if (!selection.chose(language) && selection.chose(other)) excluded_by = other;
  }
  return {{"excludedBy", std::move(excluded_by)}};
}

Value translation_target_after_answer(const Keys& keys) {
  auto current = required_code(keys, "current");
  // The selection is read for its checks alone: an unsupported code in it refuses the request, but
  // the target comes back as it was given.
  read_source_language_selection(keys);
  return {{"target", std::move(current)}};
}

Value translation_target_candidates_answer(const Keys& keys) {
  // The selection has no influence on the candidates, which are the whole canonical order, yet an
  // unsupported code in it still refuses the request.
  read_source_language_selection(keys);
  return {{"candidates", languages::texts_to_json_array(languages::canonical_order)}};
}

}  // namespace
}  // namespace pelko::subtitle_source_languages

extern "C" {

char* pelko_source_language_actively_recognized(const char* request) {
  return pelko::json::answer_keys(request, pelko::subtitle_source_languages::actively_recognized_answer);
}

char* pelko_source_language_combined_recognition_count(const char* request) {
  return pelko::json::answer_keys(request, pelko::subtitle_source_languages::combined_recognition_count_answer);
}

char* pelko_source_language_can_uncheck(const char* request) {
  return pelko::json::answer_keys(request, pelko::subtitle_source_languages::can_uncheck_answer);
}

char* pelko_source_language_disabled_by_cap(const char* request) {
  return pelko::json::answer_keys(request, pelko::subtitle_source_languages::disabled_by_cap_answer);
}

char* pelko_source_language_mutually_excluded_by(const char* request) {
  return pelko::json::answer_keys(request, pelko::subtitle_source_languages::mutually_excluded_by_answer);
}

char* pelko_source_language_translation_target_after(const char* request) {
  return pelko::json::answer_keys(request, pelko::subtitle_source_languages::translation_target_after_answer);
}

char* pelko_source_language_translation_target_candidates(const char* request) {
  return pelko::json::answer_keys(request, pelko::subtitle_source_languages::translation_target_candidates_answer);
}

}
