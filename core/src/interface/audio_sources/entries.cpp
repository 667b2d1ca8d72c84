#include <algorithm>
#include <string>
#include <vector>

#include "json/entry.h"
#include "pelko_core.h"
#include "text/unicode.h"

namespace pelko::audio_sources {
namespace {

using json::Keys;
using json::Value;

// An item's "name", or the empty text when it has none: any item may come, and none fails.
std::string_view name_of(const Value& item) {
  if (!item.is_object()) return {};
  const auto found = item.find("name");
  return found != item.end() && found->is_string() ? std::string_view(found->get_ref<const std::string&>())
                                                   : std::string_view();
}

bool is_playing(const Value& item) {
  if (!item.is_object()) return false;
  const auto found = item.find("isPlaying");
  return found != item.end() && found->is_boolean() && found->get<bool>();
}

// A list key: an array, or absent or null for an empty list.
std::span<const Value> source_list(const Keys& keys, std::string_view key) {
  return keys.optional<json::Records>(key).value_or(std::span<const Value>());
}

// The items in the order of their sort keys; items with equal keys keep their order.
template <class Key>
Value in_order(std::vector<std::pair<Key, const Value*>> keyed) {
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Value list = Value::array();
  for (const auto& [key, item] : keyed) list.push_back(*item);
  return list;
}

Value microphones_answer(const Keys& keys) {
  const auto devices = source_list(keys, "devices");
  const std::string prefix = keys.lenient<json::Text>("ownPrefix", "");
  std::vector<std::pair<std::string_view, const Value*>> keyed;
  for (const auto& device : devices) {
    const std::string_view name = name_of(device);
    // The program's own virtual devices are not offered; the empty prefix names none of them.
    if (!prefix.empty() && name.starts_with(prefix)) continue;
    keyed.emplace_back(name, &device);
  }
  return {{"devices", in_order(std::move(keyed))}};
}

Value applications_answer(const Keys& keys) {
  const auto applications = source_list(keys, "applications");
  std::vector<std::pair<std::pair<bool, std::string>, const Value*>> keyed;
  keyed.reserve(applications.size());
  for (const auto& application : applications) {
    // Sounding applications first; within each group by the lower-cased name.
    keyed.push_back({{!is_playing(application), text::lower_case(name_of(application))}, &application});
  }
  return {{"applications", in_order(std::move(keyed))}};
}

}  // namespace
}  // namespace pelko::audio_sources

extern "C" {

char* pelko_audio_source_list_microphones(const char* request) {
  return pelko::json::answer_keys(request, pelko::audio_sources::microphones_answer);
}

char* pelko_audio_source_list_applications(const char* request) {
  return pelko::json::answer_keys(request, pelko::audio_sources::applications_answer);
}

}
