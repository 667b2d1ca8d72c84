#include "layout_fix/layout_fix/record.h"

namespace pelko::layout_fix {

const json::Value* record_or_none(const json::Value& value, std::initializer_list<std::string_view> members,
                                  std::size_t least, json::Value& storage) {
  if (value.is_object()) return &value;
  if (!value.is_array() || value.size() < least || value.size() > members.size()) return nullptr;
  storage = json::Value::object();
  auto name = members.begin();
  for (const auto& element : value) storage[std::string(*name++)] = element;
  return &storage;
}

json::Value record_object(const json::Value& value, std::initializer_list<std::string_view> members,
                          std::size_t least) {
  json::Value storage;
  const json::Value* record = record_or_none(value, members, least, storage);
  if (record == nullptr) throw json::Refused{};
  return record == &storage ? std::move(storage) : value;
}

}  // namespace pelko::layout_fix
