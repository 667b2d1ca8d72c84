/*
 * Keeps the chosen target languages and the settings that depend on them in step. apply_answer
 * carries out one action on a working copy of the targets, normalises that list, and then fits the
 * style's target, the subtitle target and the hover direction to it. direction_answer does the
 * last step alone for one direction and a given list. The order matters: the fitting must see the
 * final list, or a setting could keep a language that was just removed.
 */
#include <string_view>

#include "json/entry.h"
#include "pelko_core.h"
#include "translation/languages/language_codes.h"
#include "translation/translation_languages/languages.h"
#include "translation/translation_style/style.h"

namespace pelko::translation_languages {
namespace {

using json::Keys;
using json::Value;

enum class Action { add, remove, fresh, align, migrate, reconcile };
constexpr std::string_view actions[] = {"add", "remove", "fresh", "align", "migrate", "reconcile"};

std::string supported_language(const Keys& keys) {
  auto language = keys.required<json::Text>("language");
  if (!languages::is_supported_language(language)) throw json::Refused{};
  return language;
}

// Gives null for a missing object, a value of another type or an absent key, so callers can chain
// lookups without checks. The result points into the object and lasts no longer than it does.
const Value* member(const Value* object, const char* key) {
  if (object == nullptr || !object->is_object()) return nullptr;
  const auto found = object->find(key);
  return found == object->end() ? nullptr : &*found;
}

Value value_or_null(const Value* value) { return value ? *value : Value(); }

// The stored style as far as it decodes, with the raw targets and a raw supported target taken
// over the decoded ones, so that a style broken elsewhere keeps the user's languages.
Value current_style(const Value* raw) {
  Value style;
  try {
    // A missing style or one that is not an object is decoded as an empty object instead of being
    // refused.
    style = translation_style::translation_style_decode_value(raw && raw->is_object() ? *raw : Value::object());
  } catch (const json::Refused&) {
    style = translation_style::translation_style_default_value();
  }
  if (const Value* targets = member(raw, "targets"); targets && targets->is_array()) {
    // Normalising also means that a stored empty array becomes ["en"], not the default targets.
    style["targets"] = normalize_translation_languages(targets->get_ref<const Value::array_t&>());
  }
  if (const Value* target = member(raw, "target"); target && target->is_string() &&
                                                  languages::is_supported_language(target->get_ref<const std::string&>())) {
    style["target"] = *target;
  }
  return style;
}

Value apply_answer(const Keys& keys) {
  const auto action = json::required_enumerator<Action>(keys, "action", actions);
  const Value* selection = keys.find("selection");
  if (selection == nullptr) throw json::Refused{};
  const Keys selected(*selection);
  Value style = current_style(selected.find("style"));
  if (!style["targets"].is_array()) throw json::Refused{};
  Value::array_t working = style["targets"].get_ref<const Value::array_t&>();
  Value subtitle_target = value_or_null(selected.find("subtitleTarget"));
  Value hover = value_or_null(selected.find("hoverDirection"));

  switch (action) {
    case Action::add:
      working.emplace_back(supported_language(keys));
      break;
    case Action::remove:
      // The language is checked even when nothing is removed. A single remaining target stays, so
      // with ["en"] a removal of "en" changes nothing.
      if (const auto language = supported_language(keys); working.size() >= 2) {
        std::erase_if(working, [&](const Value& value) { return value == language; });
      }
      break;
    case Action::fresh: {
      const auto interface_language = keys.required<json::Text>("interfaceLanguage");
      const auto defaults = translation_style::translation_style_default_targets_for(interface_language);
      working.assign(defaults.begin(), defaults.end());
      // Without this flag the subtitle and hover settings are kept, and are merely fitted to the
      // new targets below.
      if (keys.lenient<json::Truth>("interfaceDefaults", false)) {
        subtitle_target = interface_language;
        hover = {{"from", "en"}, {"to", interface_language}};
      }
      break;
    }
    case Action::align:
      break;
    case Action::migrate:
    case Action::reconcile:
      // Languages still in use by the other settings join the targets, so the fitting below keeps
      // them instead of replacing them. Absent settings are pushed as null, which normalising
      // skips.
      working.push_back(style["target"]);
      working.push_back(subtitle_target);
      working.push_back(value_or_null(member(&hover, "from")));
      working.push_back(value_or_null(member(&hover, "to")));
      break;
  }

  const auto languages = normalize_translation_languages(working);
  // If the targets were "en" and "de" and "de" was removed, a target of "de" becomes "en" here.
  // The list is never empty, so there is always a first member to fall back on.
  style["target"] = language_in_list_or_first(&style["target"], languages);
  style["targets"] = languages;
  return {{"hoverDirection", fit_direction_to_languages(&hover, languages)},
          {"style", translation_style::translation_style_normalize_value(style)},
          {"subtitleTarget", language_in_list_or_first(&subtitle_target, languages)}};
}

Value direction_answer(const Keys& keys) {
  const Value* direction = keys.find("direction");
  // A direction is required here, whereas apply_answer accepts an absent hover direction and
  // answers the first language at both ends.
  if (direction == nullptr || !direction->is_object()) throw json::Refused{};
  const auto languages = normalize_translation_languages(keys.required<json::Records>("languages"));
  return fit_direction_to_languages(direction, languages);
}

}  // namespace
}  // namespace pelko::translation_languages

extern "C" {

char* pelko_translation_languages_apply(const char* request) {
  return pelko::json::answer_keys(request, pelko::translation_languages::apply_answer);
}

char* pelko_translation_languages_direction(const char* request) {
  return pelko::json::answer_keys(request, pelko::translation_languages::direction_answer);
}

}
