/*
 * Converts the subtitle appearance record between its stored and its complete form, and limits its
 * values. Decoding turns whatever was stored into a full record, clamping works on a full record,
 * and encoding leaves out the options that are null. Decoding applies no numeric limits, so a
 * stored font size of 500 stays until clamp_appearance makes it 96. Some bad values throw
 * json::Refused and stop the whole conversion, while others quietly become a default or null, so
 * check which kind a field is before changing it. The functions share only the constants below.
 */
#include "hover_subtitles/subtitle_appearance/appearance.h"

#include <algorithm>
#include <string>
#include <vector>

#include "json/keys.h"
#include "translation/languages/language_codes.h"

namespace pelko::subtitle_appearance {
namespace {

using json::Keys;
using json::Value;

// These bounds serve both clamp_appearance and subtitle_limits, so a change here moves the
// enforced range and the reported one together. The whole-number bounds are ints and are widened
// to double where they are applied, because std::clamp and std::max need arguments of one type.
constexpr int minimum_font_size = 10, maximum_font_size = 96;
constexpr int minimum_frame_width = 320, minimum_frame_height = 96;
constexpr double minimum_vad_silence = 0.2;
constexpr int maximum_vad_silence = 3;
constexpr int minimum_max_phrase = 3, maximum_max_phrase = 30;
constexpr double default_opacity = 0.55, default_vad_silence = 0.3, default_max_phrase = 12;
constexpr std::string_view language_modes[] = {"english", "russian", "both"};
constexpr std::string_view default_language_mode = "russian";

// The languages a clamped record may list, in this order.
constexpr std::string_view clamped_sources[] = {"en", "ru", "de", "es", "fr", "it", "pt", "hi", "ja", "ko", "zh-Hans", "zh-Hant"};

// Components are fractions from 0 to 1, and the colour is fully opaque.
Value color(double red, double green, double blue) {
  return {{"alpha", 1.0}, {"blue", blue}, {"green", green}, {"red", red}};
}

Value font(Value color_value, double size) {
  return {{"color", std::move(color_value)}, {"familyName", ""}, {"size", size}};
}

Value default_english_font() { return font(color(1, 0.85, 0.4), 20); }
Value default_russian_font() { return font(color(1, 1, 1), 26); }

// Turns a missing or non-numeric field into a refusal, for places where no default would make
// sense.
double required_number(const Value& object, std::string_view key) {
  const auto number = number_field(object, key);
  if (!number) throw json::Refused{};
  return *number;
}

// A value of the object when it is present and not null.
const Value* given(const Value& object, std::string_view key) {
  // Missing and null are treated alike. The pointer refers into the object, so it must not be used
  // after the object is changed or gone.
  const auto found = object.find(key);
  return found == object.end() || found->is_null() ? nullptr : &*found;
}

// The fallback replaces only a font that is absent as a whole. A font that is present must be
// complete: one without a size is refused and not patched from the fallback.
Value font_of(const Value* value, Value fallback) {
  if (value == nullptr) return fallback;
  if (!value->is_object()) throw json::Refused{};
  const Keys keys(*value);
  auto family = keys.required<json::Text>("familyName");
  const double size = required_number(*value, "size");
  const Value* color_value = keys.find("color");
  if (color_value == nullptr || !color_value->is_object()) throw json::Refused{};
  // The colour is rebuilt from its four numbers, so unknown keys are dropped. Their range is not
  // checked.
  Value written = {{"alpha", required_number(*color_value, "alpha")},
                   {"blue", required_number(*color_value, "blue")},
                   {"green", required_number(*color_value, "green")},
                   {"red", required_number(*color_value, "red")}};
  return {{"color", std::move(written)}, {"familyName", std::move(family)}, {"size", size}};
}

// An absent frame becomes JSON null. A present one needs all four numbers, and its minimum size is
// applied only by clamp_appearance.
Value frame_of(const Value* value) {
  if (value == nullptr) return nullptr;
  if (!value->is_object()) throw json::Refused{};
  return {{"height", required_number(*value, "height")},
          {"width", required_number(*value, "width")},
          {"x", required_number(*value, "x")},
          {"y", required_number(*value, "y")}};
}

// Takes the languages from "sourceLanguages" when that reads as a list of texts, else builds them
// from English, Russian and "extraLiveLanguages".
Value source_languages_of(const Value& stored) {
  const auto listed = json::TextList{}.read(stored.contains("sourceLanguages") ? stored["sourceLanguages"] : Value());
  Value languages = Value::array();
  // A readable list decides even if none of its codes is supported, so the result can be empty.
  // The stored order and repeats are kept here.
  if (listed) {
    for (const auto& code : *listed) {
      if (languages::is_supported_language(code)) languages.push_back(code);
    }
    return languages;
  }
  std::vector<std::string> chosen = {"en", "ru"};
  if (const auto extra = json::TextList{}.read(stored.contains("extraLiveLanguages") ? stored["extraLiveLanguages"] : Value())) {
    chosen.insert(chosen.end(), extra->begin(), extra->end());
  }
  // Walking the canonical order, and not the chosen codes, sorts the result and drops codes
  // outside that order. An extra "ru" therefore does not appear twice.
  for (const auto code : languages::canonical_order) {
    if (std::find(chosen.begin(), chosen.end(), code) != chosen.end()) languages.push_back(code);
  }
  return languages;
}

// Keeps one of two shapes, an application or an input device, each with two texts. Anything
// malformed becomes null and does not refuse the record, so a damaged source costs only the
// remembered selection.
Value last_source_of(const Value* value) {
  if (value == nullptr || !value->is_object()) return nullptr;
  const auto texts = [](const Value* object, std::string_view a, std::string_view b) -> Value {
    if (object == nullptr || !object->is_object()) return nullptr;
    const auto first = json::Text{}.read(object->value(std::string(a), Value()));
    const auto second = json::Text{}.read(object->value(std::string(b), Value()));
    // Half a pair is useless, so both texts must be readable.
    if (!first || !second) return nullptr;
    return {{std::string(a), *first}, {std::string(b), *second}};
  };
  const auto application = value->find("application");
  // The presence of "application" settles the case. If its texts cannot be read the answer is
  // null, and "inputDevice" is not tried.
  if (application != value->end()) {
    Value inner = texts(&*application, "bundlePath", "name");
    return inner.is_null() ? Value() : Value{{"application", std::move(inner)}};
  }
  const auto device = value->find("inputDevice");
  Value inner = texts(device == value->end() ? nullptr : &*device, "name", "uid");
  return inner.is_null() ? Value() : Value{{"inputDevice", std::move(inner)}};
}

bool is_parakeet_language(std::string_view code) {
  return std::find(languages::parakeet_languages.begin(), languages::parakeet_languages.end(), code) !=
         languages::parakeet_languages.end();
}

// A stored "liveTextMeetingsSubtitles" may be a truth value or null; it always reads as true.
void check_live_text(const Value& record) {
  const auto found = record.find("liveTextMeetingsSubtitles");
  if (found != record.end() && !found->is_null() && !found->is_boolean()) throw json::Refused{};
}

}  // namespace

std::optional<double> number_field(const Value& object, std::string_view key) {
  const auto found = object.find(key);
  if (found == object.end()) return std::nullopt;
  return json::Number{}.read(*found);
}

// Options without a value are written as null, so that the record carries all fifteen keys.
// encode_appearance leaves those nulls out again.
Value default_appearance() {
  return {{"autoCleanup", false},
          {"backgroundOpacity", default_opacity},
          {"englishFont", default_english_font()},
          {"frame", nullptr},
          {"includesGeneralTerms", true},
          {"languageMode", default_language_mode},
          {"lastSelectedSource", nullptr},
          {"liveTextMeetingsSubtitles", true},
          {"maxPhraseSeconds", default_max_phrase},
          {"parakeetLanguage", nullptr},
          {"russianFont", default_russian_font()},
          {"sourceLanguages", {"en", "ru"}},
          {"termPresetID", nullptr},
          {"translationTarget", "ru"},
          {"vadSilenceSeconds", default_vad_silence}};
}

Value decode_appearance(const Value& stored) {
  const Keys keys(stored);
  Value record = Value::object();
  // The mode is the only text here that is matched against a fixed list of choices.
  record["languageMode"] = keys.optional<json::Choice>("languageMode", std::string(default_language_mode), {language_modes});
  record["englishFont"] = font_of(given(stored, "englishFont"), default_english_font());
  record["russianFont"] = font_of(given(stored, "russianFont"), default_russian_font());
  record["backgroundOpacity"] = keys.optional<json::Number>("backgroundOpacity", default_opacity);
  record["autoCleanup"] = keys.optional<json::Truth>("autoCleanup", false);
  // The stored value is checked for its type and then ignored: false also decodes to true.
  check_live_text(stored);
  record["liveTextMeetingsSubtitles"] = true;
  record["frame"] = frame_of(given(stored, "frame"));
  auto target = keys.optional<json::Text>("translationTarget", "ru");
  // A text that is not a supported code becomes "ru" and does not refuse the record.
  record["translationTarget"] = languages::is_supported_language(target) ? target : "ru";
  record["sourceLanguages"] = source_languages_of(stored);
  const auto parakeet = keys.lenient<json::Text>("parakeetLanguage", "");
  // Any supported language is kept at this point. The narrower Parakeet list is applied by
  // clamp_appearance.
  record["parakeetLanguage"] = languages::is_supported_language(parakeet) ? Value(parakeet) : Value();
  record["lastSelectedSource"] = last_source_of(given(stored, "lastSelectedSource"));
  // Read without the refusing accessors, so a preset that is not a text becomes null.
  const auto preset = json::Text{}.read(stored.value("termPresetID", Value()));
  record["termPresetID"] = preset ? Value(*preset) : Value();
  record["includesGeneralTerms"] = keys.optional<json::Truth>("includesGeneralTerms", true);
  record["vadSilenceSeconds"] = keys.optional<json::Number>("vadSilenceSeconds", default_vad_silence);
  record["maxPhraseSeconds"] = keys.optional<json::Number>("maxPhraseSeconds", default_max_phrase);
  return record;
}

// Unlike decoding, this fills few gaps: the opacity, both fonts and the source languages must be
// there, or the record is refused.
Value clamp_appearance(const Value& given_record) {
  if (!given_record.is_object()) throw json::Refused{};
  // The changes go into a copy, which is how keys not named below reach the result untouched.
  Value record = given_record;
  check_live_text(record);
  record["liveTextMeetingsSubtitles"] = true;
  record["backgroundOpacity"] = std::clamp(required_number(record, "backgroundOpacity"), 0.0, 1.0);
  // Silence and phrase length are limited only when they hold numbers, and otherwise stay as
  // given. A silence of 0.05 becomes 0.2, and a phrase of 45 seconds becomes 30.
  if (const auto silence = number_field(record, "vadSilenceSeconds")) {
    record["vadSilenceSeconds"] = std::clamp(*silence, minimum_vad_silence, double{maximum_vad_silence});
  }
  if (const auto phrase = number_field(record, "maxPhraseSeconds")) {
    record["maxPhraseSeconds"] = std::clamp(*phrase, double{minimum_max_phrase}, double{maximum_max_phrase});
  }
  // Only the size of a font is limited; its family and colour are passed on unchecked.
  for (const char* key : {"englishFont", "russianFont"}) {
    const auto found = record.find(key);
    if (found == record.end() || !found->is_object()) throw json::Refused{};
    (*found)["size"] = std::clamp(required_number(*found, "size"), double{minimum_font_size}, double{maximum_font_size});
  }
  // A missing or null frame is left alone. Only lower bounds apply: 200 by 50 becomes 320 by 96,
  // while x and y keep their values.
  if (const auto frame = record.find("frame"); frame != record.end() && frame->is_object()) {
    (*frame)["width"] = std::max(required_number(*frame, "width"), double{minimum_frame_width});
    (*frame)["height"] = std::max(required_number(*frame, "height"), double{minimum_frame_height});
  }
  const auto sources = record.find("sourceLanguages");
  // The list must be an array before the lenient read, whose result is unwrapped with value() and
  // no further test.
  if (sources == record.end() || !sources->is_array()) throw json::Refused{};
  const auto listed = json::LenientTextList{}.read(*sources).value();
  Value kept = Value::array();
  // Rebuilding in the order of clamped_sources sorts the codes, removes repeats and drops the
  // rest: "ru", "uk", "en", "ru" becomes "en", "ru".
  for (const auto code : clamped_sources) {
    if (std::find(listed.begin(), listed.end(), code) != listed.end()) kept.push_back(code);
  }
  const auto parakeet = json::Text{}.read(record.value("parakeetLanguage", Value()));
  // An empty list may stay only when a valid Parakeet language is set. Otherwise English and
  // Russian take its place, so the record does not end up without any language.
  if (kept.empty() && !(parakeet && is_parakeet_language(*parakeet))) kept = {"en", "ru"};
  record["sourceLanguages"] = std::move(kept);
  // A text outside the Parakeet list is cleared. Null is left as it is.
  if (parakeet && !is_parakeet_language(*parakeet)) record["parakeetLanguage"] = nullptr;
  return record;
}

Value encode_appearance(const Value& record) {
  if (!record.is_object()) throw json::Refused{};
  Value stored = Value::object();
  // These seven keys must be present, but their values are copied without a check, so ranges hold
  // only if clamp_appearance ran before.
  for (const char* key : {"languageMode", "englishFont", "russianFont", "backgroundOpacity", "autoCleanup",
                          "translationTarget", "sourceLanguages"}) {
    const auto found = record.find(key);
    if (found == record.end()) throw json::Refused{};
    stored[key] = *found;
  }
  check_live_text(record);
  stored["liveTextMeetingsSubtitles"] = true;
  // A missing or unreadable value is stored as its default, so this key and the next two are
  // written in each stored record.
  const auto general = json::Truth{}.read(record.value("includesGeneralTerms", Value()));
  stored["includesGeneralTerms"] = general.value_or(true);
  stored["vadSilenceSeconds"] = number_field(record, "vadSilenceSeconds").value_or(default_vad_silence);
  stored["maxPhraseSeconds"] = number_field(record, "maxPhraseSeconds").value_or(default_max_phrase);
  // Null options are left out. Decoding gives a missing frame or source back as null, so nothing
  // is lost.
  for (const char* key : {"frame", "parakeetLanguage", "lastSelectedSource", "termPresetID"}) {
    if (const Value* value = given(record, key)) stored[key] = *value;
  }
  return stored;
}

// Reports the constants used for clamping. "english" is the mode without translation, which
// matches line_pieces: it stops after the original in that mode. The opacity range is not part of
// the answer.
Value subtitle_limits() {
  return {{"defaultLanguageMode", default_language_mode},
          {"languageModes", languages::texts_to_json_array(language_modes)},
          {"languageModesWithoutTranslation", {"english"}},
          {"maximumFontSize", maximum_font_size},
          {"maximumMaxPhraseSeconds", maximum_max_phrase},
          {"maximumVadSilenceSeconds", maximum_vad_silence},
          {"minimumFontSize", minimum_font_size},
          {"minimumFrameHeight", minimum_frame_height},
          {"minimumFrameWidth", minimum_frame_width},
          {"minimumMaxPhraseSeconds", minimum_max_phrase},
          {"minimumVadSilenceSeconds", minimum_vad_silence}};
}

}  // namespace pelko::subtitle_appearance
