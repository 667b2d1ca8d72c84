/*
 * Splits model ids into a direction and a version around "@", and builds on that to find outdated
 * installed models and to merge two catalogues. The merge first collects the directions whose
 * network version is installed, then drops shipped entries of those directions, and last lays the
 * network entries over the rest.
 */
#include "services/model_catalog/model_ids.h"

#include <algorithm>
#include <limits>
#include <set>

namespace pelko::model_catalog {
namespace {

// The pointer refers to the text inside the entry, so it is good only while that entry lives
// unchanged.
const std::string* id_of(const json::Value& entry) {
  if (!entry.is_object()) return nullptr;
  const auto id = entry.find("id");
  return id != entry.end() && id->is_string() ? &id->get_ref<const std::string&>() : nullptr;
}

}  // namespace

std::string_view direction_key(std::string_view id) { return id.substr(0, id.find('@')); }

std::optional<std::uint64_t> version(std::string_view id) {
  // Searches from the end, while direction_key cuts at the first "@": "a@b@3" has direction "a"
  // and version 3.
  const auto at = id.rfind('@');
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view digits = id.substr(at + 1);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests for overflow before multiplying, as the unsigned product would wrap unnoticed. After
    // 1844674407370955161 a final 5 still fits, while a final 6 gives no version.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::vector<std::string> obsolete_versions(const std::vector<std::string>& installed) {
  std::vector<std::string> obsolete;
  for (const std::string& id : installed) {
    const auto mine = version(id);
    // An id without a version is never obsolete, and it makes no other id obsolete either.
    if (!mine) continue;
    const bool newer_exists = std::any_of(installed.begin(), installed.end(), [&](const std::string& other) {
      const auto theirs = version(other);
      // Strictly greater, so equal versions do not remove each other. Of "en-de@1", "en-de@3" and
      // "en-de@2", the first and last are returned.
      return theirs && *theirs > *mine && direction_key(other) == direction_key(id);
    });
    if (newer_exists) obsolete.push_back(id);
  }
  return obsolete;
}

json::Value catalog_merge(const std::vector<json::Value>& bundled, const std::vector<json::Value>& network,
                          const std::vector<std::string>& installed) {
  if (bundled.empty() && network.empty()) return nullptr;
  // The views point into the ids of the network entries, which outlive this set.
  std::set<std::string_view> superseded;
  for (const json::Value& entry : network) {
    const std::string* id = id_of(entry);
    // The exact network id must be installed. With "a@1" shipped and "a@2" in the network list,
    // the result is only "a@2" once that is installed, and both entries until then.
    if (id && std::find(installed.begin(), installed.end(), *id) != installed.end()) superseded.insert(direction_key(*id));
  }
  json::Value models = json::Value::array();
  for (const json::Value& entry : bundled) {
    const std::string* id = id_of(entry);
    // A shipped entry without a readable id cannot be matched to a direction and is kept.
    if (!id || !superseded.contains(direction_key(*id))) models.push_back(entry);
  }
  for (const json::Value& entry : network) {
    const std::string* id = id_of(entry);
    // An entry with the same id is replaced in place and keeps its position. The search also
    // covers network entries already added, so of two with one id the later wins. An entry without
    // an id is appended.
    const auto same = id ? std::find_if(models.begin(), models.end(),
                                        [id](const json::Value& kept) {
                                          const std::string* kept_id = id_of(kept);
                                          return kept_id && *kept_id == *id;
                                        })
                         : models.end();
    if (same != models.end()) {
      *same = entry;
    } else {
      models.push_back(entry);
    }
  }
  return models;
}

}  // namespace pelko::model_catalog
