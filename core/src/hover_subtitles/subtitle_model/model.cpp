/*
 * Keeps a running list of subtitle paragraphs in step with recognised text and with translations
 * that arrive later. The version number ties the two together: update_original raises it for each
 * non-blank text and returns it, and show_translation uses the same number to find the paragraph
 * and to turn down late results. Both end in refresh_lines, which rebuilds the displayable state
 * from the tail of the list. Everything lives in the model struct, which the JSON functions at the
 * end write out and read back.
 */
#include "hover_subtitles/subtitle_model/model.h"

#include <algorithm>

#include "hover_subtitles/subtitle_line/pieces.h"
#include "json/keys.h"
#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::subtitle_model {
namespace {

using subtitle_line::LineRecord;

std::string trimmed(const std::string& text) { return std::string(text::trim(text, text::is_white_space)); }

// The floor comes before the cast, so a negative number becomes 1 and not a huge unsigned one.
std::uint64_t at_least_one(std::int64_t value) { return value < 1 ? 1 : static_cast<std::uint64_t>(value); }

// Appending may push the paragraphs over the maximum: the ones held aside go first.
void keep_maximum(SubtitleModel& model) {
  const std::uint64_t n = model.paragraphs.size();
  const std::uint64_t o = model.omitted_paragraphs;
  const std::uint64_t m = model.max_paragraphs;
  // The first test keeps n + o from wrapping round; a sum that would not fit leaves the model as
  // it is.
  if (o > UINT64_MAX - n || n + o <= m) return;
  const std::uint64_t excess = n + o - m;
  // With a maximum of 5, 6 paragraphs here and 1 aside, the excess is 2: the one aside is dropped,
  // then one from the front. As the maximum is at least 1, the newest paragraph survives.
  const std::uint64_t aside = std::min(o, excess);
  model.omitted_paragraphs = o - aside;
  model.paragraphs.erase(model.paragraphs.begin(), model.paragraphs.begin() + static_cast<std::ptrdiff_t>(excess - aside));
}

SubtitleParagraph paragraph_from_json(const json::Value& value) {
  const json::Keys keys(value);
  const json::Value* line = keys.find("line");
  if (line == nullptr) throw json::Refused{};
  return {subtitle_line::line_record_from_json(*line), keys.required<json::Text>("language"),
          keys.required<json::Signed>("startVersion"), keys.required<json::Signed>("shownTranslation"),
          keys.required<json::Signed>("invalidatedBelow")};
}

}  // namespace

SubtitleModel new_subtitle_model(std::string language_mode, bool auto_cleanup, std::string translation_target,
                                 std::int64_t max_paragraphs) {
  // The values follow the order of the struct's fields, so moving a field there means moving it
  // here. The version starts at 0, which makes the first accepted text version 1.
  return {{}, std::move(language_mode), auto_cleanup, std::move(translation_target), at_least_one(max_paragraphs), 0, 0,
          true, {{"kind", "hidden"}}};
}

std::int64_t update_original(SubtitleModel& model, const std::string& text, const std::string& language) {
  const std::string phrase = trimmed(text);
  // Blank text uses up no version and leaves the open phrase alone.
  if (phrase.empty()) return model.version;
  const std::int64_t v = ++model.version;
  // The empty check matters even with the flag down, since the other branches take back() of the
  // list.
  if (model.starts_new_phrase || model.paragraphs.empty()) {
    model.starts_new_phrase = false;
    model.paragraphs.push_back({subtitle_line::new_line_record(phrase, language), language, v, 0, 0});
    keep_maximum(model);
  } else if (SubtitleParagraph& newest = model.paragraphs.back(); newest.language == language) {
    // The start version stays, so a translation asked for an earlier wording of this phrase still
    // finds it.
    newest.line.text = phrase;
  } else {
    // A change of language replaces the phrase in place. If it began at version 3 and changes at
    // 5, a translation asked for version 4 still finds the paragraph but is refused, while one for
    // 5 is taken.
    newest = {subtitle_line::new_line_record(phrase, language), language, newest.start_version, 0, v};
  }
  refresh_lines(model);
  return v;
}

void show_translation(SubtitleModel& model, std::int64_t version, const std::string& text, const std::string& language) {
  const std::string translation = trimmed(text);
  if (translation.empty()) return;
  // Start versions rise along the list, so the first match from the back is the phrase that was
  // open at that version: with starts 1, 4 and 7, version 5 belongs to the second.
  const auto found = std::find_if(model.paragraphs.rbegin(), model.paragraphs.rend(),
                                  [version](const SubtitleParagraph& p) { return p.start_version <= version; });
  if (found == model.paragraphs.rend()) return;
  // An equal version is refused too, so a repeated answer does not overwrite the one shown.
  if (version < found->invalidated_below || version <= found->shown_translation) return;
  found->shown_translation = version;
  found->line.translated = translation;
  found->line.translated_language = language;
  refresh_lines(model);
}

void refresh_lines(SubtitleModel& model) {
  const std::size_t window = model.auto_cleanup ? 1 : tail_length;
  // With 75 paragraphs and the window of 60, the walk starts at index 15.
  const std::size_t first = model.paragraphs.size() > window ? model.paragraphs.size() - window : 0;
  json::Value lines = json::Value::array();
  for (std::size_t i = first; i < model.paragraphs.size(); ++i) {
    const LineRecord& line = model.paragraphs[i].line;
    // A line with no pieces in the current mode is left out but still uses up its place in the
    // window.
    if (!subtitle_line::line_pieces(line, model.language_mode, model.translation_target).empty()) {
      lines.push_back(subtitle_line::line_record_to_json(line));
    }
  }
  if (!lines.empty()) model.state = {{"kind", "lines"}, {"lines", std::move(lines)}};
}

// The version is kept on purpose of matching: later phrases start above it, so a translation asked
// for before the stop finds no paragraph.
void stop(SubtitleModel& model) {
  model.paragraphs.clear();
  model.omitted_paragraphs = 0;
  model.starts_new_phrase = true;
  model.state = {{"kind", "hidden"}};
}

SubtitleModel subtitle_model_from_json(const json::Value& value) {
  const json::Keys keys(value);
  SubtitleModel model;
  for (const json::Value& paragraph : keys.required<json::Records>("paragraphs")) {
    model.paragraphs.push_back(paragraph_from_json(paragraph));
  }
  model.language_mode = keys.required<json::Text>("languageMode");
  model.auto_cleanup = keys.required<json::Truth>("autoCleanup");
  model.translation_target = keys.required<json::Text>("translationTarget");
  // The same floor as for a new model, because keep_maximum relies on a maximum of at least 1.
  model.max_paragraphs = at_least_one(keys.required<json::Signed>("maxParagraphs"));
  model.omitted_paragraphs = keys.lenient<json::Unsigned>("omittedParagraphs", 0);
  model.version = keys.required<json::Signed>("version");
  model.starts_new_phrase = keys.required<json::Truth>("startsNewPhrase");
  const json::Value* state = keys.find("state");
  if (state == nullptr) throw json::Refused{};
  model.state = *state;
  return model;
}

json::Value subtitle_model_to_json(const SubtitleModel& model) {
  json::Value paragraphs = json::Value::array();
  for (const auto& p : model.paragraphs) {
    paragraphs.push_back({{"invalidatedBelow", p.invalidated_below},
                          {"language", p.language},
                          {"line", subtitle_line::line_record_to_json(p.line)},
                          {"shownTranslation", p.shown_translation},
                          {"startVersion", p.start_version}});
  }
  // This entry is derived from the newest paragraph for the caller's use, and reading the model
  // back ignores it. It is null when there are no paragraphs.
  json::Value current = nullptr;
  if (!model.paragraphs.empty()) {
    const auto& newest = model.paragraphs.back();
    current = {{"language", newest.language},
               {"text", newest.line.text},
               {"version", std::max(newest.start_version, newest.invalidated_below)}};
  }
  return {{"autoCleanup", model.auto_cleanup},
          {"currentPhrase", std::move(current)},
          {"languageMode", model.language_mode},
          {"maxParagraphs", model.max_paragraphs},
          {"omittedParagraphs", model.omitted_paragraphs},
          {"paragraphs", std::move(paragraphs)},
          {"startsNewPhrase", model.starts_new_phrase},
          {"state", model.state},
          {"translationTarget", model.translation_target},
          {"version", model.version}};
}

}  // namespace pelko::subtitle_model
