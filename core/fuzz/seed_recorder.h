#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "entry_table.h"
#include "fuzz_input.h"

namespace pelko::fuzz {

// Requests longer than this make slow seeds; the tests send shorter ones to every entry.
inline constexpr std::size_t longest_recorded_request = 4096;

// While PELKO_FUZZ_SEED_DIR names a folder, each request an entry answered is offered as that
// entry's seed: the folder keeps, per entry, the longest such request up to the limit, in the form
// fuzz_input.h reads and named after the entry. record_seeds.sh runs the tests this way.
inline void record_seed(Entry entry, const char* request) {
  static const char* const folder = std::getenv("PELKO_FUZZ_SEED_DIR");
  if (folder == nullptr) return;
  const auto found = std::find(std::begin(entries), std::end(entries), entry);
  if (found == std::end(entries)) return;
  const std::string_view text = request == nullptr ? std::string_view() : std::string_view(request);
  if (text.size() > longest_recorded_request) return;
  const std::size_t index = static_cast<std::size_t>(found - std::begin(entries));
  const auto path = std::filesystem::path(folder) / entry_names[index];
  std::error_code missing;
  const auto recorded = std::filesystem::file_size(path, missing);
  if (!missing && recorded >= selector_bytes + text.size()) return;
  std::ofstream seed(path, std::ios::binary | std::ios::trunc);
  seed.put(static_cast<char>(index >> 8)).put(static_cast<char>(index & 0xFF));
  seed.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace pelko::fuzz
