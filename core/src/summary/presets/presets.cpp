/*
 * Turns the text codes for preset, detail level and language into the settings of a summary.
 * Preset functions are plain comparisons that end in the standard format; the detail lookups go
 * through one table row, found by the normalised level. The table's texts are handed out as views
 * of constant data, while the guidance is built anew on each call.
 */
#include "summary/presets/presets.h"

#include <algorithm>
#include <string>

namespace pelko::summary {
namespace {

using json::Value;

// Rows are filled by position, and five fields share a type, so a swapped pair would compile
// without complaint.
struct DetailTexts {
  std::string_view level;
  std::string_view guidance;
  std::string_view english;
  std::string_view ukrainian;
  std::string_view russian;
  double multiplier;
};

// Each level that known_detail can return needs its row here, because detail_texts_of dereferences
// the search result without a test for the end.
constexpr std::array<DetailTexts, 3> detail_texts = {{
    {"brief",
     "Keep each \"text\" to one short clause \u2014 the shortest phrasing that still identifies what happened.",
     "Release moved to Friday.", "Реліз перенесли на п\u2019ятницю.", "Релиз перенесли на пятницу.", 1.0},
    {"normal", "Keep each \"text\" to one complete sentence naming the specifics that were spoken.",
     "The release was moved to Friday because the API integration was not finished.",
     "Реліз перенесли на п\u2019ятницю, бо інтеграція з API не була завершена.",
     "Релиз перенесли на пятницу, потому что интеграция с API не была закончена.", 1.0},
    {"detailed", "Give each \"text\" two or three sentences.",
     "The release was moved to Friday. Alex asked for the delay because the API integration was still failing "
     "its tests, and nobody objected. The team agreed to revisit the date if the tests are still red on Thursday.",
     "Реліз перенесли на п\u2019ятницю. Олексій попросив відтермінування, бо тести інтеграції з API досі "
     "падали, і ніхто не заперечив. Домовилися повернутися до дати, якщо в четвер тести будуть червоними.",
     "Релиз перенесли на пятницу. Алексей попросил отсрочку, потому что тесты интеграции с API всё ещё "
     "падали, и никто не возразил. Договорились вернуться к дате, если в четверг тесты будут красными.",
     1.8},
}};

const DetailTexts& detail_texts_of(std::string_view level) {
  const auto known = known_detail(level);
  return *std::find_if(detail_texts.begin(), detail_texts.end(),
                       [&](const DetailTexts& texts) { return texts.level == known; });
}

}  // namespace

bool is_prose_preset(std::string_view preset) {
  return preset == "essay" || preset == "topicChapters" || preset == "followUpEmail";
}

std::vector<std::string_view> preset_section_kinds(std::string_view preset) {
  if (preset == "followUpEmail") return {"decision", "action", "openQuestion"};
  if (preset == "lecture") return {"topic"};
  // An empty list here means no sections by kind, not a fallback to the standard ones; "brief" is
  // in this group although it is no prose preset.
  if (preset == "brief" || preset == "essay" || preset == "topicChapters") return {};
  return {fact_kinds.begin(), fact_kinds.end()};
}

// Sections and shape are set per preset, the other fields by prose alone: "followUpEmail" gives
// three sections, prose, no timestamps, 2 passes and "letter", while "brief" gives no sections,
// bullets, timestamps, 1 pass and a null shape.
Value summary_format(std::string_view preset) {
  const bool prose = is_prose_preset(preset);
  Value shape = nullptr;
  if (preset == "essay") shape = "paragraphs";
  if (preset == "topicChapters") shape = "chapters";
  if (preset == "followUpEmail") shape = "letter";
  return {{"sections", preset_section_kinds(preset)},
          {"presentation", prose ? "prose" : "bullets"},
          {"timestamps", !prose},
          {"passes", prose ? 2 : 1},
          {"proseShape", shape}};
}

std::string_view known_detail(std::string_view level) {
  return level == "brief" || level == "detailed" ? level : "normal";
}

std::string_view summary_detail_example(std::string_view level, std::string_view language) {
  const auto& texts = detail_texts_of(level);
  if (language == "uk") return texts.ukrainian;
  if (language == "ru") return texts.russian;
  return texts.english;
}

std::string prompt_guidance(std::string_view level, std::string_view language) {
  std::string guidance(detail_texts_of(level).guidance);
  guidance += " Example: \"";
  guidance.append(summary_detail_example(level, language));
  guidance += '"';
  return guidance;
}

double output_budget_multiplier(std::string_view level) { return detail_texts_of(level).multiplier; }

std::string_view prompt_language_name(std::string_view language) {
  if (language == "uk") return "Ukrainian";
  if (language == "ru") return "Russian";
  return "English";
}

// Without Apple's engine the mode is ignored and the local one is used. With it, "appleOnly" is
// the one mode that turns usesLocal off; an unknown mode leaves it on.
Value engine_choice(std::string_view mode, bool is_apple_available) {
  if (!is_apple_available) {
    return {{"isChangeable", false}, {"reasonKey", "meeting.summary.engine.appleMissing"}, {"usesLocal", true}};
  }
  return {{"isChangeable", true}, {"reasonKey", "meeting.summary.engine.hint"}, {"usesLocal", mode != "appleOnly"}};
}

}  // namespace pelko::summary
