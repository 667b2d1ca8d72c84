// A library that stands where the core library stands and answers whatever the test set.
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "fake_core.h"

namespace {

std::mutex lock;
std::map<std::string, std::optional<std::string>> answers;
std::map<std::string, std::string> requests;

char* Answer(const char* entry, const char* request) {
  const std::lock_guard guard(lock);
  requests[entry] = request == nullptr ? "(null)" : request;
  const auto found = answers.find(entry);
  if (found == answers.end() || !found->second) return nullptr;
  return strdup(found->second->c_str());
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void pelko_string_free(char* answer) { std::free(answer); }

__attribute__((visibility("default"))) char* pelko_interface_languages(const char* request) {
  return Answer("pelko_interface_languages", request);
}

__attribute__((visibility("default"))) char* pelko_log_limits(const char* request) {
  return Answer("pelko_log_limits", request);
}

__attribute__((visibility("default"))) char* pelko_debug_log_page(const char* request) {
  return Answer("pelko_debug_log_page", request);
}

__attribute__((visibility("default"))) char* pelko_network_endpoint(const char* request) {
  return Answer("pelko_network_endpoint", request);
}

// Terms, hover and subtitle entries.
__attribute__((visibility("default"))) char* pelko_hover_limits(const char* request) { return Answer("pelko_hover_limits", request); }

__attribute__((visibility("default"))) char* pelko_hover_shorten(const char* request) { return Answer("pelko_hover_shorten", request); }

__attribute__((visibility("default"))) char* pelko_hover_refiner_script_profile(const char* request) { return Answer("pelko_hover_refiner_script_profile", request); }

__attribute__((visibility("default"))) char* pelko_hover_refiner_script_matches(const char* request) { return Answer("pelko_hover_refiner_script_matches", request); }

__attribute__((visibility("default"))) char* pelko_hover_refinement_message_key(const char* request) { return Answer("pelko_hover_refinement_message_key", request); }

__attribute__((visibility("default"))) char* pelko_style_route(const char* request) { return Answer("pelko_style_route", request); }

__attribute__((visibility("default"))) char* pelko_style_groups(const char* request) { return Answer("pelko_style_groups", request); }

__attribute__((visibility("default"))) char* pelko_language_short_code(const char* request) { return Answer("pelko_language_short_code", request); }

__attribute__((visibility("default"))) char* pelko_style_flavor_unescape(const char* request) { return Answer("pelko_style_flavor_unescape", request); }

__attribute__((visibility("default"))) char* pelko_styled_selection_choice(const char* request) { return Answer("pelko_styled_selection_choice", request); }

__attribute__((visibility("default"))) char* pelko_subtitle_line_pieces(const char* request) { return Answer("pelko_subtitle_line_pieces", request); }

__attribute__((visibility("default"))) char* pelko_subtitle_limits(const char* request) { return Answer("pelko_subtitle_limits", request); }

__attribute__((visibility("default"))) char* pelko_term_preset_constants(const char* request) { return Answer("pelko_term_preset_constants", request); }

__attribute__((visibility("default"))) char* pelko_term_preset_editing_new_identifier(const char* request) { return Answer("pelko_term_preset_editing_new_identifier", request); }

__attribute__((visibility("default"))) char* pelko_term_improvement_plan(const char* request) { return Answer("pelko_term_improvement_plan", request); }

__attribute__((visibility("default"))) char* pelko_transcript_record_summary(const char* request) { return Answer("pelko_transcript_record_summary", request); }

__attribute__((visibility("default"))) char* pelko_dictation_transcript_seam(const char* request) { return Answer("pelko_dictation_transcript_seam", request); }

__attribute__((visibility("default"))) char* pelko_word_alternatives_merge(const char* request) { return Answer("pelko_word_alternatives_merge", request); }

void pelko_fake_set_answer(const char* entry, const char* answer) {
  const std::lock_guard guard(lock);
  answers[entry] = answer == nullptr ? std::nullopt : std::optional<std::string>(answer);
}

const char* pelko_fake_last_request(const char* entry) {
  const std::lock_guard guard(lock);
  return requests[entry].c_str();
}
}
