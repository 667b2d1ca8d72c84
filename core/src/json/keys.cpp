/*
 * Turns parsed JSON values into the C++ types that entries ask for. Each kind's `read` checks the
 * type and gives none on a mismatch; the templates of `Keys` then decide whether that none refuses
 * the request or yields a fallback. Some results are views or pointers into the parsed request and
 * live only as long as it does.
 */
#include "json/keys.h"

#include <algorithm>
#include <limits>

namespace pelko::json {
namespace {

bool contains(std::span<const std::string_view> list, std::string_view text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

template <class Element>
std::optional<std::vector<typename Element::type>> strict_list(const Value& value) {
  if (!value.is_array()) return std::nullopt;
  std::vector<typename Element::type> list;
  list.reserve(value.size());
  for (const auto& element : value) {
    auto read = Element{}.read(element);
    // One wrong element rejects the whole array, whereas an empty array reads as an empty list.
    if (!read) return std::nullopt;
    list.push_back(std::move(*read));
  }
  return list;
}

}  // namespace

std::optional<std::string> Text::read(const Value& value) const {
  if (!value.is_string()) return std::nullopt;
  return value.get_ref<const std::string&>();
}

std::optional<bool> Truth::read(const Value& value) const {
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}

std::optional<std::uint64_t> Unsigned::read(const Value& value) const {
  if (!value.is_number_unsigned()) return std::nullopt;
  return value.get<std::uint64_t>();
}

std::optional<std::int64_t> Signed::read(const Value& value) const {
  // Has to come before the integer test, which is also true of unsigned values. The reader stores
  // literals without a minus sign as unsigned, so 5 arrives here, and 9223372036854775808 is
  // turned away instead of wrapping to a negative number.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (!value.is_number_integer()) return std::nullopt;
  return value.get<std::int64_t>();
}

std::optional<double> Number::read(const Value& value) const {
  if (!value.is_number()) return std::nullopt;
  return value.get<double>();
}

std::optional<std::vector<std::string>> TextList::read(const Value& value) const {
  return strict_list<Text>(value);
}

std::optional<std::vector<std::uint64_t>> UnsignedList::read(const Value& value) const {
  return strict_list<Unsigned>(value);
}

std::optional<std::vector<bool>> TruthList::read(const Value& value) const {
  return strict_list<Truth>(value);
}

std::optional<std::vector<std::string>> LenientTextList::read(const Value& value) const {
  if (!value.is_array()) return std::nullopt;
  std::vector<std::string> list;
  for (const auto& element : value) {
    if (element.is_string()) list.push_back(element.get_ref<const std::string&>());
  }
  return list;
}

std::optional<std::vector<std::optional<double>>> LenientNumberList::read(const Value& value) const {
  if (!value.is_array()) return std::nullopt;
  std::vector<std::optional<double>> list;
  list.reserve(value.size());
  // Keeps positions aligned with the request: [1, "x", 2.5] reads as 1, none, 2.5.
  for (const auto& element : value) list.push_back(Number{}.read(element));
  return list;
}

std::optional<std::span<const Value>> Records::read(const Value& value) const {
  if (!value.is_array()) return std::nullopt;
  // The span borrows the array inside `value`; no record is copied.
  return std::span<const Value>(value.get_ref<const Value::array_t&>());
}

// Does not look at the list, so an unlisted text still counts as the right kind;
// `Keys::or_fallback` replaces it afterwards.
std::optional<std::string> Choice::read(const Value& value) const { return Text{}.read(value); }

bool Choice::listed(std::string_view text) const { return contains(choices, text); }

std::optional<std::string> Enumerator::read(const Value& value) const {
  auto text = Text{}.read(value);
  // Throws rather than giving none, so an unlisted name refuses the request even when read through
  // `lenient`. A value that is no text gives none as usual.
  if (text && !contains(names, *text)) throw Refused{};
  return text;
}

std::size_t Enumerator::position(std::string_view name) const {
  return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

const Value* find_by_id(std::span<const Value> records, std::string_view id) {
  for (const auto& record : records) {
    // Entries that are no objects, or whose "id" is missing or no text, are passed over without
    // refusing the request.
    if (!record.is_object()) continue;
    const auto found = record.find("id");
    if (found != record.end() && found->is_string() && found->get_ref<const std::string&>() == id) {
      return &record;
    }
  }
  return nullptr;
}

Keys::Keys(const Value& object) {
  if (!object.is_object()) throw Refused{};
  object_ = &object.get_ref<const Value::object_t&>();
}

const Value* Keys::find(std::string_view key) const {
  const auto found = object_->find(key);
  // Points at the stored member itself, so a key holding JSON null gives a non-null pointer and
  // stays distinct from an absent key.
  return found == object_->end() ? nullptr : &found->second;
}

}  // namespace pelko::json
