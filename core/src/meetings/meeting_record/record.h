#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace pelko::meetings {

inline constexpr std::string_view nil_meeting_id = "00000000-0000-0000-0000-000000000000";
inline constexpr std::array<std::string_view, 2> meeting_channels = {"me", "participants"};
inline constexpr std::array<std::string_view, 3> meeting_completions = {"completed", "interrupted", "failed"};
inline constexpr std::array<std::string_view, 5> summary_states = {"notRequested", "running", "completed", "failed",
                                                                   "interrupted"};

// The stored record with every key it knows in its current form and its lines in timeline order;
// a record without an id takes `fallback_id`. Keys it does not know are kept as they are.
json::Value decode_meeting_record(const json::Value& raw, std::string_view fallback_id);

// The record with a summary that was still being made marked as interrupted, record and job alike.
json::Value with_summary_interrupted(json::Value record);

// The record's row in the meeting list.
json::Value meeting_index_entry(const json::Value& record);

// The recognised words of a line and, when shown, their translation.
struct LineTexts {
  std::string original;
  std::optional<std::string> translation;  // none when empty or in another language than the target
};

LineTexts line_texts(const json::Value& line, std::string_view translation_target);

// The translation target most of the translated lines were translated into, among `targets`
// (an earlier target wins a tie); none when no line was translated into one of them.
std::optional<std::string> record_translation_target(const json::Value& lines, const std::vector<std::string>& targets);

// "includingManagedAudio" for audio the program made itself, which goes with its record;
// "recordOnly" for any other.
std::string_view deletion_route(const std::optional<std::string>& ownership);

}  // namespace pelko::meetings
