#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace pelko::bug_report {

inline constexpr std::uint64_t screenshot_max_bytes = 3145728;
inline constexpr std::size_t screenshot_max_count = 3;
inline constexpr std::uint64_t body_max_bytes = 10588160;
inline constexpr std::uint64_t audio_max_bytes = 5242880;

// A screenshot as the program describes it.
struct Screenshot {
  std::uint64_t bytes = 0;
  std::string type;
};

// Whether one more screenshot may go on a report holding `attached`: none, or the refusal name.
std::optional<std::string_view> screenshot_refusal(const Screenshot& screenshot, std::uint64_t attached);

// The request's "screenshots": absent or null is empty; anything but a list of {"bytes", "type"}
// refuses the request.
std::vector<Screenshot> decode_screenshots(const json::Value* value);

// Whether a report text of `text_bytes` bytes may go with its screenshots: none, or the refusal.
std::optional<std::string_view> check_screenshots(const std::vector<Screenshot>& screenshots, std::uint64_t text_bytes);

// The upload part names of the first `count` screenshots.
json::Value screenshot_parts(std::size_t count);

// "wav", "m4a", "encodeM4a" or "none": which recording goes with a dictation report.
std::string_view audio_choice(std::uint64_t wav_bytes, std::optional<std::uint64_t> m4a_bytes, bool encode_failed);

}  // namespace pelko::bug_report
