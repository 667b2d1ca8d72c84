/*
 * Cuts one page from the end of the lines and turns it newest first.
 */
#include "services/diagnostic_log/log_page.h"

#include <algorithm>

namespace pelko::diagnostic_log {

LogPage log_page(std::vector<std::string> lines, std::uint64_t offset) {
  const std::uint64_t total = lines.size();
  // Clamping keeps the subtractions from wrapping below zero. With 250 lines, offset 200 takes 50
  // and ends at 250; offset 900 gives an empty page.
  const std::uint64_t skipped = std::min(offset, total);
  const std::uint64_t taken = std::min(page_size, total - skipped);

  LogPage page;
  page.lines.reserve(taken);
  for (std::uint64_t i = 0; i < taken; ++i) page.lines.push_back(std::move(lines[total - 1 - skipped - i]));
  page.next_offset = skipped + taken;
  page.has_more = page.next_offset < total;
  return page;
}

}  // namespace pelko::diagnostic_log
