/*
 * Applies the size, type and count limits to what goes with a report. Screenshots can be judged
 * singly as they are added, and again as a set together with the report text. A refusal is
 * returned as a name, and an empty optional means accepted.
 */
#include "services/bug_report/attachments.h"

#include <array>

#include "json/keys.h"

namespace pelko::bug_report {
namespace {

// Needs at least screenshot_max_count names, because screenshot_parts indexes it without a bounds
// check.
constexpr std::array<std::string_view, 3> part_names = {"screenshot1", "screenshot2", "screenshot3"};

bool is_accepted_type(std::string_view type) { return type == "image/png" || type == "image/jpeg"; }

// The type is judged before the size.
std::optional<std::string_view> single_refusal(const Screenshot& screenshot) {
  if (!is_accepted_type(screenshot.type)) return "badScreenshotType";
  if (screenshot.bytes > screenshot_max_bytes) return "screenshotTooLarge";
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> screenshot_refusal(const Screenshot& screenshot, std::uint64_t attached) {
  if (attached >= screenshot_max_count) return "tooManyScreenshots";
  return single_refusal(screenshot);
}

std::vector<Screenshot> decode_screenshots(const json::Value* value) {
  std::vector<Screenshot> screenshots;
  if (value == nullptr || value->is_null()) return screenshots;
  if (!value->is_array()) throw json::Refused{};
  for (const json::Value& element : *value) {
    const json::Keys keys(element);
    screenshots.push_back({keys.required<json::Unsigned>("bytes"), keys.required<json::Text>("type")});
  }
  return screenshots;
}

std::optional<std::string_view> check_screenshots(const std::vector<Screenshot>& screenshots, std::uint64_t text_bytes) {
  // Only the first three are judged singly: a bad type among them is reported before the count,
  // while a bad fourth gives "tooManyScreenshots".
  for (std::size_t i = 0; i < std::min(screenshots.size(), screenshot_max_count); ++i) {
    if (const auto refusal = single_refusal(screenshots[i])) return refusal;
  }
  if (screenshots.size() > screenshot_max_count) return "tooManyScreenshots";
  // Each size is at most 3 MiB here, so the sum cannot overflow.
  std::uint64_t total = text_bytes;
  for (const Screenshot& screenshot : screenshots) total += screenshot.bytes;
  // Three screenshots of the largest size take 9437184 bytes, which leaves 1150976 for the text.
  if (total > body_max_bytes) return "tooLarge";
  return std::nullopt;
}

// count must not exceed screenshot_max_count; check_screenshots ensures that when it runs first.
json::Value screenshot_parts(std::size_t count) {
  json::Value parts = json::Value::array();
  for (std::size_t i = 0; i < count; ++i) parts.push_back(part_names[i]);
  return parts;
}

std::string_view audio_choice(std::uint64_t wav_bytes, std::optional<std::uint64_t> m4a_bytes, bool encode_failed) {
  if (wav_bytes <= audio_max_bytes) return "wav";
  if (m4a_bytes) return *m4a_bytes <= audio_max_bytes ? "m4a" : "none";
  // A WAV of 6000000 bytes with no M4A size gives "encodeM4a"; asking again with an M4A of 900000
  // bytes gives "m4a".
  return encode_failed ? "none" : "encodeM4a";
}

}  // namespace pelko::bug_report
