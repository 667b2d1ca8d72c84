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

// Translation and local language-model entries.

__attribute__((visibility("default"))) char* pelko_llm_sampling(const char* request) { return Answer("pelko_llm_sampling", request); }

__attribute__((visibility("default"))) char* pelko_intelligence_model_selection(const char* request) { return Answer("pelko_intelligence_model_selection", request); }

__attribute__((visibility("default"))) char* pelko_local_model_keep_normalize(const char* request) { return Answer("pelko_local_model_keep_normalize", request); }

__attribute__((visibility("default"))) char* pelko_term_judge_model_manifest(const char* request) { return Answer("pelko_term_judge_model_manifest", request); }

__attribute__((visibility("default"))) char* pelko_translation_languages_apply(const char* request) { return Answer("pelko_translation_languages_apply", request); }

__attribute__((visibility("default"))) char* pelko_translation_languages_summary(const char* request) { return Answer("pelko_translation_languages_summary", request); }

__attribute__((visibility("default"))) char* pelko_translation_route_plans(const char* request) { return Answer("pelko_translation_route_plans", request); }

__attribute__((visibility("default"))) char* pelko_translation_failure(const char* request) { return Answer("pelko_translation_failure", request); }

__attribute__((visibility("default"))) char* pelko_translation_target_canonical_order(const char* request) { return Answer("pelko_translation_target_canonical_order", request); }

__attribute__((visibility("default"))) char* pelko_local_translator_gate(const char* request) { return Answer("pelko_local_translator_gate", request); }

void pelko_fake_set_answer(const char* entry, const char* answer) {
  const std::lock_guard guard(lock);
  answers[entry] = answer == nullptr ? std::nullopt : std::optional<std::string>(answer);
}

const char* pelko_fake_last_request(const char* entry) {
  const std::lock_guard guard(lock);
  return requests[entry].c_str();
}
}
