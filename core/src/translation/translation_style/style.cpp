/*
 * Builds, repairs and normalises translation styles, which are JSON objects of a preset, a target
 * and a list of targets. Decoding replaces values it does not know with defaults and then passes
 * the result through normalising, so both readings end with the same guarantees about order,
 * repeats and the target.
 */
#include "translation/translation_style/style.h"

#include <algorithm>

#include "json/keys.h"
#include "translation/languages/language_codes.h"

namespace pelko::translation_style {
namespace {

using json::Keys;
using json::Value;

bool is_preset(std::string_view text) { return std::find(std::begin(presets), std::end(presets), text) != std::end(presets); }

// The canonical codes that occur among the texts.
std::vector<std::string> canonical_codes_among(const std::vector<std::string>& texts) {
  std::vector<std::string> codes;
  // Walking the canonical order rather than the texts is what sorts the result, drops repeats and
  // leaves out unknown codes in one pass.
  for (const std::string_view code : languages::canonical_order) {
    if (std::find(texts.begin(), texts.end(), code) != texts.end()) codes.emplace_back(code);
  }
  return codes;
}

}  // namespace

Value translation_style_value(std::string_view preset, const std::vector<std::string>& targets, std::string_view target) {
  return {{"preset", preset}, {"target", target}, {"targets", targets}};
}

Value translation_style_default_value() { return translation_style_value("none", {"en"}, "en"); }

std::vector<std::string> translation_style_default_targets_for(std::string_view language) {
  std::vector<std::string> targets;
  for (const std::string_view code : languages::canonical_order) {
    // A language outside the canonical order matches nothing here, which leaves "en" alone.
    if (code == "en" || code == language) targets.emplace_back(code);
  }
  return targets;
}

Value translation_style_decode_value(const Value& value) {
  const Keys keys(value);
  std::string preset = keys.optional<json::Text>("preset", "none");
  if (!is_preset(preset)) preset = "none";
  std::string target = keys.optional<json::Text>("target", "en");
  if (!languages::is_supported_language(target)) target = "en";
  // A list holding anything but texts is no list at all.
  std::vector<std::string> listed = {"en", target};
  if (const Value* raw = keys.find("targets"); raw != nullptr) {
    if (auto texts = json::TextList{}.read(*raw)) listed = std::move(*texts);
  }
  // The list may still hold repeats, as {"en", "en"} does when the target is "en"; normalising
  // removes them.
  std::vector<std::string> targets;
  for (auto& text : listed) {
    if (languages::is_supported_language(text)) targets.push_back(std::move(text));
  }
  return translation_style_normalize_value(translation_style_value(preset, targets, target));
}

Value translation_style_normalize_value(const Value& value) {
  const Keys keys(value);
  const auto preset = keys.required<json::Text>("preset");
  const auto target = keys.required<json::Text>("target");
  auto targets = canonical_codes_among(keys.required<json::LenientTextList>("targets"));
  // Keeps front() below valid when no listed code is canonical.
  if (targets.empty()) targets = {"en"};
  std::size_t position = 0;
  const bool kept = languages::advance_to_text(targets, position, target);
  // A target missing from the list gives way to the first listed one: targets ["en"] with target
  // "ja" yields target "en".
  return translation_style_value(preset, targets, kept ? target : targets.front());
}

}  // namespace pelko::translation_style
