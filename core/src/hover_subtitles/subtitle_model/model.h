#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hover_subtitles/subtitle_line/line_record.h"
#include "json/value.h"

namespace pelko::subtitle_model {

// The most paragraphs the caller sends back, and the most whose lines are shown.
inline constexpr std::size_t tail_length = 60;

struct SubtitleParagraph {
  subtitle_line::LineRecord line;
  std::string language;
  std::int64_t start_version;
  std::int64_t shown_translation;  // the version whose translation the line holds; 0 for none
  std::int64_t invalidated_below;  // translations asked below this version are stale
};

// One running subtitle session as the window shows it. The caller keeps it between calls.
struct SubtitleModel {
  std::vector<SubtitleParagraph> paragraphs;
  std::string language_mode;
  bool auto_cleanup;
  std::string translation_target;
  std::uint64_t max_paragraphs;
  std::uint64_t omitted_paragraphs;  // older paragraphs the caller keeps aside
  std::int64_t version;
  bool starts_new_phrase;
  json::Value state;
};

SubtitleModel new_subtitle_model(std::string language_mode, bool auto_cleanup, std::string translation_target,
                                 std::int64_t max_paragraphs);

// The growing phrase takes a new recognised text; answers the model's version afterwards.
std::int64_t update_original(SubtitleModel& model, const std::string& text, const std::string& language);

// A translation asked for `version` arrives; stale or older translations change nothing.
void show_translation(SubtitleModel& model, std::int64_t version, const std::string& text, const std::string& language);

// The window's lines anew from the newest paragraphs; a state with nothing to show stays.
void refresh_lines(SubtitleModel& model);

void stop(SubtitleModel& model);

SubtitleModel subtitle_model_from_json(const json::Value& value);
json::Value subtitle_model_to_json(const SubtitleModel& model);

}  // namespace pelko::subtitle_model
