#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelko::sliding_window {

// Later parses that must agree with an earlier one before its words are confirmed.
inline constexpr std::uint64_t default_stable_rounds = 2;

struct ConfirmRequest {
  std::vector<std::string> parses;  // oldest first
  std::string confirmed;
  std::uint64_t stable_rounds = default_stable_rounds;
  bool align_confirmed_head = false;
  std::string frozen;
};

struct Confirmation {
  std::string confirmed;
  std::uint64_t confirmed_words = 0;
  std::string volatile_text;
  std::vector<std::string> parses;
  std::uint64_t prepended_words = 0;
  std::uint64_t removed_words = 0;
};

// Which words of the window are settled: the longest head on which the last stable_rounds + 1
// parses agree by word key, taken from the newest parse.
Confirmation confirm(ConfirmRequest request);

}  // namespace pelko::sliding_window
