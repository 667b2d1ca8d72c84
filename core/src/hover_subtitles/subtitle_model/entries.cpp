/*
 * Creates and advances the subtitle model without keeping state between calls. Each apply request
 * brings the whole model and one action, and the answer holds the changed model, so the caller
 * must send that one with its next action. Actions either replace the state shown, pass text to
 * the model functions or change a setting.
 */
#include "hover_subtitles/subtitle_model/model.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::subtitle_model {
namespace {

using json::Keys;
using json::Value;

Value new_answer(const Keys& keys) {
  auto mode = keys.required<json::Text>("languageMode");
  const auto auto_cleanup = keys.required<json::Truth>("autoCleanup");
  auto target = keys.required<json::Text>("translationTarget");
  const auto max_paragraphs = keys.required<json::Signed>("maxParagraphs");
  return subtitle_model_to_json(new_subtitle_model(std::move(mode), auto_cleanup, std::move(target), max_paragraphs));
}

// Sets a value and refreshes the lines only when it changes.
template <class T>
void set_and_refresh(SubtitleModel& model, T& field, T value) {
  // The field is a member of the same model, so it must be assigned before refresh_lines runs, or
  // the lines would be refreshed with the old setting. An equal value leaves the lines untouched.
  if (field == value) return;
  field = std::move(value);
  refresh_lines(model);
}

Value apply_answer(const Keys& keys) {
  const Value* model_value = keys.find("model");
  if (model_value == nullptr) throw json::Refused{};
  SubtitleModel model = subtitle_model_from_json(*model_value);
  const Value* action_value = keys.find("action");
  if (action_value == nullptr) throw json::Refused{};
  const Keys action(*action_value);
  const auto kind = action.required<json::Text>("kind");
  // Stays null unless the action is "updateOriginal", the only one that yields a version.
  Value version = nullptr;
  if (kind == "starting") {
    // The localized states carry a key, while a plain notice carries the text itself. These
    // actions replace the state and do not touch the lines here.
    model.state = {{"kind", "localizedNotice"}, {"key", "hud.listening"}};
  } else if (kind == "notice") {
    model.state = {{"kind", "notice"}, {"text", action.required<json::Text>("text")}};
  } else if (kind == "problem") {
    model.state = {{"kind", "localizedProblem"}, {"key", action.required<json::Text>("key")}};
  } else if (kind == "updateOriginal") {
    const auto text = action.required<json::Text>("text");
    const auto language = action.required<json::Text>("language");
    version = update_original(model, text, language);
  } else if (kind == "showTranslation") {
    // The caller names the version its translation belongs to, and show_translation receives it
    // together with the text.
    const auto asked = action.required<json::Signed>("version");
    const auto text = action.required<json::Text>("text");
    const auto language = action.required<json::Text>("language");
    show_translation(model, asked, text, language);
  } else if (kind == "finishPhrase") {
    // Only sets a flag; no text changes until a later action.
    model.starts_new_phrase = true;
  } else if (kind == "setAutoCleanup") {
    set_and_refresh(model, model.auto_cleanup, action.required<json::Truth>("value"));
  } else if (kind == "setLanguageMode") {
    set_and_refresh(model, model.language_mode, action.required<json::Text>("value"));
  } else if (kind == "setTranslationTarget") {
    set_and_refresh(model, model.translation_target, action.required<json::Text>("value"));
  } else if (kind == "stopped") {
    stop(model);
  } else {
    // An unknown kind is refused, so no model comes back that looks as if the action had been
    // applied.
    throw json::Refused{};
  }
  return {{"model", subtitle_model_to_json(model)}, {"version", std::move(version)}};
}

Value constants_answer() { return {{"tailLength", tail_length}}; }

}  // namespace
}  // namespace pelko::subtitle_model

extern "C" {

char* pelko_subtitle_model_new(const char* request) {
  return pelko::json::answer_keys(request, pelko::subtitle_model::new_answer);
}

char* pelko_subtitle_model_apply(const char* request) {
  return pelko::json::answer_keys(request, pelko::subtitle_model::apply_answer);
}

char* pelko_subtitle_model_constants(const char*) {
  return pelko::json::answer_constant(pelko::subtitle_model::constants_answer);
}

}
