#include <algorithm>

#include "interface/shortcut_label/labels.h"
#include "json/entry.h"
#include "pelko_core.h"
#include "translation/languages/language_codes.h"

namespace pelko::shortcut_label {
namespace {

using json::Keys;
using json::Value;

constexpr std::string_view style_names[] = {"spelled", "dense"};

Value shortcut_label_answer(const Keys& keys) {
  const auto list = keys.required<json::TextList>("keys");
  const auto platform = keys.required("platform", json::Enumerator{platforms});
  // A null style is a style given, and not one of the two.
  const auto style = keys.optional_null_refused("style", std::string("dense"), json::Enumerator{style_names});
  auto label = shortcut_label(list, platform, style == "spelled" ? Style::spelled : Style::dense);
  if (!label) throw json::Refused{};
  return {{"label", std::move(*label)}};
}

Value shortcut_parts_answer() {
  const auto mac = platform_modifiers("mac");
  const auto windows = platform_modifiers("windows");
  std::vector<std::string_view> both;
  for (const auto modifier : mac) {
    if (std::find(windows.begin(), windows.end(), modifier) != windows.end()) both.push_back(modifier);
  }
  Value keys = Value::array();
  for (const auto& key : named_keys()) keys.push_back(key);
  return {{"keys", std::move(keys)},
          {"modifiers", languages::texts_to_json_array(both)},
          {"platformModifiers",
           {{"mac", languages::texts_to_json_array(mac)}, {"windows", languages::texts_to_json_array(windows)}}}};
}

}  // namespace
}  // namespace pelko::shortcut_label

extern "C" {

char* pelko_shortcut_label(const char* request) {
  return pelko::json::answer_keys(request, pelko::shortcut_label::shortcut_label_answer);
}

char* pelko_shortcut_parts(const char*) {
  return pelko::json::answer_constant(pelko::shortcut_label::shortcut_parts_answer);
}

}
