#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace pelko::json {

// A request that does not fit its entry; the entry answers null.
struct Refused : std::exception {
  const char* what() const noexcept override { return "the request does not fit the entry"; }
};

// Kinds of request values. `read` gives the value, or none when it is of another kind.

struct Text {
  using type = std::string;
  std::optional<type> read(const Value& value) const;
};

struct Truth {
  using type = bool;
  std::optional<type> read(const Value& value) const;
};

// A literal without fraction or exponent, 0 to 2^64-1.
struct Unsigned {
  using type = std::uint64_t;
  std::optional<type> read(const Value& value) const;
};

// A literal without fraction or exponent, -2^63 to 2^63-1 ("-0" is a float).
struct Signed {
  using type = std::int64_t;
  std::optional<type> read(const Value& value) const;
};

// Any number, as a double.
struct Number {
  using type = double;
  std::optional<type> read(const Value& value) const;
};

// An array whose every element is a text.
struct TextList {
  using type = std::vector<std::string>;
  std::optional<type> read(const Value& value) const;
};

// An array whose every element is an unsigned integer.
struct UnsignedList {
  using type = std::vector<std::uint64_t>;
  std::optional<type> read(const Value& value) const;
};

// An array whose every element is a truth value.
struct TruthList {
  using type = std::vector<bool>;
  std::optional<type> read(const Value& value) const;
};

// An array of which only the text elements count.
struct LenientTextList {
  using type = std::vector<std::string>;
  std::optional<type> read(const Value& value) const;
};

// An array of which only the number elements count; any other element keeps its place as none.
struct LenientNumberList {
  using type = std::vector<std::optional<double>>;
  std::optional<type> read(const Value& value) const;
};

// An array of records searched by their "id" (see `find_by_id`).
struct Records {
  using type = std::span<const Value>;
  std::optional<type> read(const Value& value) const;
};

// A text of a fixed list; an unlisted text reads as the key's fallback.
struct Choice {
  using type = std::string;
  std::span<const std::string_view> choices;
  std::optional<type> read(const Value& value) const;
  bool listed(std::string_view text) const;
};

// A text of a fixed list; an unlisted text refuses the request.
struct Enumerator {
  using type = std::string;
  std::span<const std::string_view> names;
  std::optional<type> read(const Value& value) const;
  // The place of a name in the list (the list's size for an unlisted one), so that a caller can
  // keep the names in the order of its own enumeration.
  std::size_t position(std::string_view name) const;
};

// The name of an enumeration's value in a list of names kept in the enumeration's order.
template <class Enum, std::size_t size>
constexpr std::string_view name_of(const std::string_view (&names)[size], Enum value) {
  return names[static_cast<std::size_t>(value)];
}

// The first object of `records` whose "id" is a text equal to `id`; null when there is none.
const Value* find_by_id(std::span<const Value> records, std::string_view id);

// The keys of one request object, read by the four rules. A declared record is read the same
// way: fields without a default are `required`, fields with one `optional_null_refused`.
class Keys {
 public:
  // Refuses anything but an object.
  explicit Keys(const Value& object);
  explicit Keys(Value&&) = delete;  // the keys point into the object, which must outlive them

  // Present with a value of the kind.
  template <class Kind>
  typename Kind::type required(std::string_view key, const Kind& kind = Kind{}) const {
    const Value* value = find(key);
    if (value == nullptr) throw Refused{};
    return of_kind(*value, kind);
  }

  // Absent or null reads as the fallback; another kind refuses.
  template <class Kind>
  typename Kind::type optional(std::string_view key, typename Kind::type fallback,
                               const Kind& kind = Kind{}) const {
    const Value* value = find(key);
    if (value == nullptr || value->is_null()) return fallback;
    return or_fallback(of_kind(*value, kind), kind, std::move(fallback));
  }

  // Absent or null reads as none; another kind refuses.
  template <class Kind>
  std::optional<typename Kind::type> optional(std::string_view key, const Kind& kind = Kind{}) const {
    const Value* value = find(key);
    if (value == nullptr || value->is_null()) return std::nullopt;
    return of_kind(*value, kind);
  }

  // Absent reads as the fallback; null or another kind refuses.
  template <class Kind>
  typename Kind::type optional_null_refused(std::string_view key, typename Kind::type fallback,
                                            const Kind& kind = Kind{}) const {
    const Value* value = find(key);
    if (value == nullptr) return fallback;
    return or_fallback(of_kind(*value, kind), kind, std::move(fallback));
  }

  // Absent, null or another kind all read as the fallback.
  template <class Kind>
  typename Kind::type lenient(std::string_view key, typename Kind::type fallback,
                              const Kind& kind = Kind{}) const {
    const Value* value = find(key);
    if (value == nullptr) return fallback;
    auto read = kind.read(*value);
    if (!read) return fallback;
    return or_fallback(std::move(*read), kind, std::move(fallback));
  }

  // The raw value of a key; null when absent.
  const Value* find(std::string_view key) const;

 private:
  const Value::object_t* object_;

  template <class Kind>
  static typename Kind::type of_kind(const Value& value, const Kind& kind) {
    auto read = kind.read(value);
    if (!read) throw Refused{};
    return std::move(*read);
  }

  // A choice outside its list reads as the fallback.
  template <class Kind>
  static typename Kind::type or_fallback(typename Kind::type read, const Kind& kind,
                                         typename Kind::type fallback) {
    if constexpr (std::is_same_v<Kind, Choice>) {
      if (!kind.listed(read)) return fallback;
    }
    return read;
  }
};

// A required enumerator text as a value of the caller's enumeration, whose names are listed in its
// order.
template <class Enum, std::size_t size>
Enum required_enumerator(const Keys& keys, std::string_view key, const std::string_view (&names)[size]) {
  const Enumerator kind{names};
  return static_cast<Enum>(kind.position(keys.required(key, kind)));
}

}  // namespace pelko::json
