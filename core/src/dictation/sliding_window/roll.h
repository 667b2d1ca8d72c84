#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::sliding_window {

struct RollRequest {
  std::uint64_t window_samples = 0;
  std::uint64_t limit_samples = 0;
  std::uint64_t confirmed_words = 0;
  std::uint64_t volatile_words = 0;
  std::vector<std::uint64_t> silences;     // sample positions in the window
  std::vector<std::uint64_t> word_starts;  // start sample of each word of the newest parse
  std::vector<std::string> parses;
};

enum class RollReason { below_limit, not_enough_confirmed, no_silence_boundary, rolls };
inline constexpr std::string_view roll_reason_names[] = {"belowLimit", "notEnoughConfirmed", "noSilenceBoundary",
                                                         "rolls"};

struct Roll {
  RollReason reason = RollReason::below_limit;
  std::uint64_t cut_samples = 0;
  std::uint64_t freeze_words = 0;
  std::vector<std::string> parses;  // with the frozen words taken off
};

// Where to cut a window that grew past its limit: preferably in a silence at or before the end of
// the confirmed words, leaving some confirmed words in the window.
Roll roll(const RollRequest& request);

}  // namespace pelko::sliding_window
