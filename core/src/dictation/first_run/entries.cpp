/*
 * Exposes the first-dictation prompts and the starting term preset as C functions that answer in
 * JSON.
 */
#include "dictation/first_run/hint.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::first_run {
namespace {

using json::Keys;
using json::Value;

// The term preset a new installation starts with.
constexpr const char* first_term_preset = "developers";

Value hint_answer(const Keys& keys) {
  // A key that is absent counts as false.
  const auto flag = [&keys](std::string_view key) { return keys.optional<json::Truth>(key, false); };
  // The flags fill HintState by position and are all of type bool, so a changed order would still
  // compile and give wrong prompts.
  const Hint hint = first_dictation_hint({flag("eligible"), flag("onboardingOpen"), flag("hasDictated"),
                                          flag("panelShown"), flag("modelReady"), flag("dictationActive")});
  return {{"menuRow", hint.menu_row}, {"panel", hint.panel}, {"completionLine", hint.completion_line}};
}

Value defaults_answer() { return {{"termPresetID", first_term_preset}}; }

}  // namespace
}  // namespace pelko::first_run

extern "C" {

char* pelko_first_dictation_hint(const char* request) {
  return pelko::json::answer_keys(request, pelko::first_run::hint_answer);
}

char* pelko_first_run_defaults(const char*) {
  return pelko::json::answer_constant(pelko::first_run::defaults_answer);
}

}
