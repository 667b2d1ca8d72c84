#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelko::whole_pass {

// The longest the program waits for a whole pass, in seconds.
inline constexpr double deadline_seconds = 3.0;
// The longest recording that qualifies for a whole pass, in seconds.
inline constexpr double max_audio_seconds = 60;

struct Recording {
  double audio_seconds = 0;
  bool overflowed = false;
  std::optional<double> recognition_seconds_per_audio_second;  // none when unknown
};

// Whether to recognise a short recording once more in one piece: when its estimated time fits the
// deadline, or the recognition speed is unknown.
bool should_run(const Recording& recording);

enum class Source { whole, joined };

struct Pick {
  std::string text;
  Source source = Source::joined;
};

// The whole pass's text, trimmed, unless it is blank or missing; else the joined window text as is.
Pick pick(std::string joined, const std::optional<std::string>& whole);

}  // namespace pelko::whole_pass
