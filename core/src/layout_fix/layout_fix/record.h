#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "json/keys.h"
#include "json/value.h"

namespace pelko::layout_fix {

// A request record, given as an object or as an array of its members in declaration order whose
// length lies between `least` and the number of members. The answer is always an object, to be read
// with `json::Keys`; anything else refuses the request.
json::Value record_object(const json::Value& value, std::initializer_list<std::string_view> members,
                          std::size_t least);

// Like `record_object`, but none where the record does not read (the caller skips it).
const json::Value* record_or_none(const json::Value& value, std::initializer_list<std::string_view> members,
                                  std::size_t least, json::Value& storage);

// A list of records: absent reads as empty, anything but an array (null included) refuses, and so
// does one element that `read` refuses.
template <class Item>
std::vector<Item> read_record_list(const json::Value* value, Item (*read)(const json::Value&)) {
  std::vector<Item> items;
  if (value == nullptr) return items;
  if (!value->is_array()) throw json::Refused{};
  items.reserve(value->size());
  for (const auto& element : *value) items.push_back(read(element));
  return items;
}

// Numbers as doubles: absent or null reads as none; any element that is no number refuses.
std::optional<std::vector<double>> read_number_list(const json::Value* value);

using TextMap = std::unordered_map<std::string, std::string>;

// An object of texts: absent reads as empty; null, another kind or one member that is no text refuses.
TextMap read_text_map(const json::Value* value);

}  // namespace pelko::layout_fix
