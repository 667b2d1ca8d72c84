#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

// The one reader of JSON that comes from a file or a server. Arrays and objects nested 128 levels
// deep or more (the outermost value counted) do not parse, as in the core's frame: the value's own
// walks (writing it out, comparing, copying) recurse once per level, so a deeper text would run
// out of stack long after it was read. A text that does not parse answers a discarded value, as
// `parse(text, nullptr, false)` does.
namespace JsonReader {

inline constexpr int MaximumNesting = 127;

template <class Json = nlohmann::json>
Json Parse(std::string_view text) {
  struct TooDeep {};
  const typename Json::parser_callback_t limit = [](int depth, typename Json::parse_event_t event, Json&) {
    // `depth` counts the arrays and objects already open around this one.
    const bool opening = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opening && depth >= MaximumNesting) throw TooDeep{};
    return true;
  };
  try {
    return Json::parse(text, limit, false);
  } catch (const TooDeep&) {
    return Json(Json::value_t::discarded);
  }
}

inline constexpr char TooDeepReason[] = "вложенность в 128 уровней или глубже";

// Of a text `Parse` refused: whether only its nesting was at fault.
inline bool TooDeep(std::string_view text) { return nlohmann::json::accept(text); }

// Why `Parse` refused a text: the parser's message, or that it nests too deep.
inline std::string ProblemOf(std::string_view text) {
  try {
    [[maybe_unused]] const nlohmann::json parsed = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& failure) {
    return failure.what();
  }
  return TooDeepReason;
}

}  // namespace JsonReader
