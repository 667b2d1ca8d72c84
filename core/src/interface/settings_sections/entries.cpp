#include <cstdint>
#include <span>
#include <string_view>

#include "json/entry.h"
#include "pelko_core.h"
#include "translation/languages/language_codes.h"

namespace pelko::settings_sections {
namespace {

using json::Keys;
using json::Value;

struct Section {
  std::string_view section;
  // The name kept in the store while this section is open.
  std::string_view stored;
  std::string_view label_key;
  std::uint64_t group;
  // Names that earlier versions stored for what is now this section.
  std::span<const std::string_view> former;
};

constexpr std::string_view dictation_former[] = {"translation", "post-processing", "secretary"};
constexpr std::string_view translation_former[] = {"hover"};
constexpr std::string_view recording_former[] = {"subtitles"};
constexpr std::string_view dictionaries_former[] = {"apple-speech", "recognition-models", "mac-dictionaries"};

constexpr Section sections[] = {
    {"general", "general", "settings.tab.general", 0, {}},
    {"dictation", "dictation", "settings.tab.dictation", 1, dictation_former},
    {"autoKeyboard", "autoKeyboard", "settings.tab.autoKeyboard", 1, {}},
    {"translation", "translation-v2", "settings.tab.translation", 1, translation_former},
    {"recording", "recording", "settings.tab.recording", 1, recording_former},
    {"dictionaries", "dictionaries", "settings.tab.downloads", 2, dictionaries_former},
    {"account", "account", "settings.tab.account", 2, {}},
    {"about", "about", "settings.tab.about", 2, {}},
};

constexpr std::string_view fallback = "general";

Value sections_answer(const Value&) {
  Value list = Value::array();
  for (const auto& row : sections) {
    list.push_back({{"former", languages::texts_to_json_array(row.former)},
                    {"group", row.group},
                    {"labelKey", row.label_key},
                    {"section", row.section},
                    {"stored", row.stored}});
  }
  return {{"fallback", fallback}, {"sections", std::move(list)}};
}

bool names(const Section& row, std::string_view stored) {
  if (row.stored == stored) return true;
  for (const auto name : row.former) {
    if (name == stored) return true;
  }
  return false;
}

Value section_for_stored_answer(const Keys& keys) {
  const auto stored = keys.required<json::Text>("stored");
  for (const auto& row : sections) {
    if (names(row, stored)) return {{"known", true}, {"section", row.section}};
  }
  return {{"known", false}, {"section", fallback}};
}

}  // namespace
}  // namespace pelko::settings_sections

extern "C" {

// The request must be JSON, though nothing in it is read.
char* pelko_settings_sections(const char* request) {
  return pelko::json::answer_value(request, pelko::settings_sections::sections_answer);
}

char* pelko_settings_section_for_stored(const char* request) {
  return pelko::json::answer_keys(request, pelko::settings_sections::section_for_stored_answer);
}

}
