/*
 * Merges the states of many translation directions into the single one to show. One pass over the
 * entries sets a flag for each state met and collects model sizes; the checks after the loop then
 * rank the states, so their order is the priority.
 */
#include "translation/translation_language_readiness/readiness.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "json/keys.h"

namespace pelko::translation_language_readiness {

using json::Keys;
using json::Value;

Value readiness_of_directions(std::span<const Value> entries) {
  bool downloading = false, failed = false, unavailable = false, not_checked = false, unknown = false;
  std::optional<double> progress;
  std::map<std::string, std::int64_t> model_bytes;  // the last bytes given for each id
  for (const Value& entry : entries) {
    const Keys keys(entry);
    const auto kind = keys.required("kind", json::Enumerator{direction_kinds});
    if (kind == "needs") {
      for (const Value& model : keys.optional<json::Records>("models", {})) {
        const Keys record(model);
        // Keyed by id, a model shared by two directions counts once: 100 bytes given twice add up
        // to 100, not 200.
        model_bytes[record.required<json::Text>("id")] = record.required<json::Signed>("bytes");
      }
    } else if (kind == "downloading") {
      const Value* given = keys.find("progress");
      // The first downloading entry alone decides the progress; if it gives none, a later entry's
      // progress is not used.
      if (!downloading && given != nullptr) progress = json::Number{}.read(*given);
      downloading = true;
    } else if (kind == "failed") {
      failed = true;
    } else if (kind == "unavailable") {
      unavailable = true;
    } else if (kind == "notChecked") {
      not_checked = true;
    } else if (kind == "unknown" || kind == "systemMissing") {
      unknown = true;
    }
  }
  if (downloading) return {{"kind", "downloading"}, {"progress", progress ? Value(*progress) : Value()}};
  if (failed) return {{"kind", "failed"}, {"key", "settings.translation.readiness.downloadFailed"}};
  if (unavailable) return {{"kind", "failed"}, {"key", "settings.translation.readiness.someUnavailable"}};
  if (not_checked) return {{"kind", "notChecked"}};
  // One unknown direction makes the total unknowable, so 0 is answered even when other entries
  // gave sizes.
  if (unknown) return {{"kind", "needsDownload"}, {"bytes", 0}};
  if (model_bytes.empty()) return {{"kind", "ready"}};
  std::int64_t total = 0;
  for (const auto& [id, bytes] : model_bytes) {
    if (__builtin_add_overflow(total, bytes, &total)) throw json::Refused{};
  }
  return {{"kind", "needsDownload"}, {"bytes", total}};
}

}  // namespace pelko::translation_language_readiness
