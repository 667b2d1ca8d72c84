/*
 * Answers two questions in JSON: which fixed limits apply, and whether one of the running programs
 * is a listed layout switcher. The second reads the whole running list into lower-cased pairs
 * before comparing, so an element that fails to read stops the request even when an earlier one
 * would match. Nothing is kept between calls.
 */
#include "layout_fix/timings/timings.h"

#include <string>
#include <string_view>

#include "json/keys.h"
#include "layout_fix/layout_fix/record.h"
#include "text/unicode.h"

namespace pelko::layout_fix {
namespace {

struct KnownSwitcher {
  std::string_view system;
  // Searched for in an id that is already lower-cased, so a fragment with a capital could not
  // match; the name is lowered when compared and may keep its capitals.
  std::string_view id_fragment;
  std::string_view name;
};

constexpr KnownSwitcher known_switchers[] = {
    {"mac", "puntoswitcher", "Punto Switcher"}, {"mac", "caramba", "Caramba Switcher"},
    {"mac", "ruswitcher", "RuSwitcher"},        {"mac", "langswitcher", "LangSwitcher"},
    {"mac", ".bzz", "bzz"},
};

struct RunningApp {
  std::string id;
  std::string name;
};

// An `id` or `name` of a running program, lower-cased; absent and null read as empty.
std::string lowered_member(const json::Keys& keys, std::string_view member) {
  return text::lower_case(keys.optional<json::Text>(member).value_or(""));
}

RunningApp read_running_app(const json::Value& element) {
  const json::Value record = record_object(element, {"id", "name"}, 0);
  const json::Keys keys(record);
  return {lowered_member(keys, "id"), lowered_member(keys, "name")};
}

}  // namespace

json::Value timings() {
  return {{"insideWordReadLimitChars", 64}, {"maxWordKeys", 64},     {"modifierWaitMs", 500},
          {"sendWatchLifetimeSeconds", 1.0}, {"typoSettleAttempts", 4}, {"typoSettlePauseMs", 25},
          {"typoVariantsBudgetMs", 15},     {"undoLifetimeSeconds", 30.0}, {"undoTrailingLimitChars", 3}};
}

json::Value other_switcher_match(const json::Value& request) {
  if (request.is_array() && request.size() != 2) throw json::Refused{};
  const json::Value record = record_object(request, {"system", "running"}, 2);
  const json::Keys keys(record);
  const auto system = keys.required<json::Text>("system");
  const json::Value* running = keys.find("running");
  if (running == nullptr || !running->is_array()) throw json::Refused{};
  std::vector<RunningApp> apps;
  for (const auto& element : *running) apps.push_back(read_running_app(element));

  // The first program in the request's order that matches decides, not the first row of the table.
  // An id need only contain the fragment, while a name must be equal as a whole: on "mac", the id
  // "my.caramba.app" gives "Caramba Switcher", but the name "Caramba" alone gives null.
  for (const auto& app : apps) {
    for (const auto& row : known_switchers) {
      if (system != row.system) continue;
      if (app.id.find(row.id_fragment) != std::string::npos || app.name == text::lower_case(row.name)) {
        return {{"name", row.name}};
      }
    }
  }
  return {{"name", nullptr}};
}

}  // namespace pelko::layout_fix
