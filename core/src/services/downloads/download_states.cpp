/*
 * Sorts download states by two fixed lists of names that share no entry.
 */
#include "services/downloads/download_states.h"

#include <algorithm>
#include <array>

namespace pelko::downloads {
namespace {

constexpr std::array<std::string_view, 4> active_kinds = {"queued", "opening", "downloading", "cancelling"};
constexpr std::array<std::string_view, 3> retry_kinds = {"failed", "cancelled", "notDownloaded"};

}  // namespace

// Names are compared byte for byte, so "Queued" is not active, and an unknown kind gives false
// instead of an error.
bool is_active(std::string_view kind) {
  return std::find(active_kinds.begin(), active_kinds.end(), kind) != active_kinds.end();
}

bool offers_retry(std::string_view kind) {
  return std::find(retry_kinds.begin(), retry_kinds.end(), kind) != retry_kinds.end();
}

}  // namespace pelko::downloads
