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

// Entries of the usage, uninstall, sign-in, bug report and bug-hunt wrappers.
#define PELKO_FAKE_ENTRY(name) \
  __attribute__((visibility("default"))) char* name(const char* request) { return Answer(#name, request); }
PELKO_FAKE_ENTRY(pelko_usage_dictation_add)
PELKO_FAKE_ENTRY(pelko_usage_bucket_add)
PELKO_FAKE_ENTRY(pelko_usage_window_event)
PELKO_FAKE_ENTRY(pelko_usage_mode_name)
PELKO_FAKE_ENTRY(pelko_usage_limits)
PELKO_FAKE_ENTRY(pelko_usage_keyboard_kinds)
PELKO_FAKE_ENTRY(pelko_uninstall_kinds)
PELKO_FAKE_ENTRY(pelko_google_attempt)
PELKO_FAKE_ENTRY(pelko_bug_report_json)
PELKO_FAKE_ENTRY(pelko_hunt_report)
PELKO_FAKE_ENTRY(pelko_hunt_reports)
PELKO_FAKE_ENTRY(pelko_hunt_me)
PELKO_FAKE_ENTRY(pelko_hunt_message_check)
PELKO_FAKE_ENTRY(pelko_menu_roles)
#undef PELKO_FAKE_ENTRY

void pelko_fake_set_answer(const char* entry, const char* answer) {
  const std::lock_guard guard(lock);
  answers[entry] = answer == nullptr ? std::nullopt : std::optional<std::string>(answer);
}

const char* pelko_fake_last_request(const char* entry) {
  const std::lock_guard guard(lock);
  return requests[entry].c_str();
}
}
