#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelko::diagnostic_log {

// The program log's size limits.
inline constexpr std::uint64_t max_bytes = 5'242'880;
inline constexpr std::uint64_t keep_lines = 20'000;

// Lines the diagnostic log view shows per page.
inline constexpr std::uint64_t page_size = 100;

struct LogPage {
  std::vector<std::string> lines;  // newest first
  std::uint64_t next_offset = 0;
  bool has_more = false;
};

// The page after the `offset` newest of `lines` (oldest first, as in the file).
LogPage log_page(std::vector<std::string> lines, std::uint64_t offset);

}  // namespace pelko::diagnostic_log
