/*
 * Reads loosely shaped request values into fixed forms, refusing the request by throwing
 * `json::Refused` or, in `record_or_none`, returning null for the caller to handle.
 */
#include "layout_fix/layout_fix/record.h"

namespace pelko::layout_fix {

// An object comes back as a pointer to `value` itself with `storage` untouched; an array is
// rebuilt in `storage`. Either way the pointer is valid only as long as what it points to.
const json::Value* record_or_none(const json::Value& value, std::initializer_list<std::string_view> members,
                                  std::size_t least, json::Value& storage) {
  if (value.is_object()) return &value;
  if (!value.is_array() || value.size() < least || value.size() > members.size()) return nullptr;
  storage = json::Value::object();
  auto name = members.begin();
  // `name` cannot run past the member list, as the size was checked above. Members beyond a
  // shorter array stay absent, not null.
  for (const auto& element : value) storage[std::string(*name++)] = element;
  return &storage;
}

json::Value record_object(const json::Value& value, std::initializer_list<std::string_view> members,
                          std::size_t least) {
  json::Value storage;
  const json::Value* record = record_or_none(value, members, least, storage);
  if (record == nullptr) throw json::Refused{};
  // The address tells which form came in: a rebuilt record is moved out, a given object is copied.
  return record == &storage ? std::move(storage) : value;
}

std::optional<std::vector<double>> read_number_list(const json::Value* value) {
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (!value->is_array()) throw json::Refused{};
  std::vector<double> numbers;
  numbers.reserve(value->size());
  for (const auto& element : *value) {
    if (!element.is_number()) throw json::Refused{};
    numbers.push_back(element.get<double>());
  }
  return numbers;
}

TextMap read_text_map(const json::Value* value) {
  TextMap map;
  if (value == nullptr) return map;
  if (!value->is_object()) throw json::Refused{};
  for (const auto& [name, member] : value->items()) {
    if (!member.is_string()) throw json::Refused{};
    map.emplace(name, member.get<std::string>());
  }
  return map;
}

}  // namespace pelko::layout_fix
