/*
 * Feeds JSON requests to the single and batch route planners and compares what comes back. Small
 * builders assemble requests and expected plans as Values for call_json, while the shape checks
 * send raw text through call, where an empty optional stands for a refused request. The raw
 * comparisons are exact, so they also pin the key order of an answer. Malformed input is made by
 * altering one part of a request that is first shown to succeed, which ties the refusal to that
 * part.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"
#include "json/reader.h"

namespace pelko::testing {
namespace {

using json::Value;

// Dereferences the parse result without a check, so pass only text that is known to parse.
Value plan_json(const std::string& text) { return *json::parse(text); }

// Builds a model as the catalogue spells it, with each route as a from/to object. The planned
// helper below spells the same model as an answer does, with each route as one text.
Value model(const char* id, std::initializer_list<std::pair<const char*, const char*>> routes, std::int64_t bytes = 10) {
  // Starting from an explicit array keeps a model without routes at [], which the "no routes" case
  // relies on.
  Value list = Value::array();
  for (const auto& [from, to] : routes) list.push_back({{"from", from}, {"to", to}});
  return {{"id", id}, {"routes", list}, {"bytes", bytes}};
}

Value catalog(std::initializer_list<Value> models) {
  Value list = Value::array();
  for (const auto& m : models) list.push_back(m);
  return {{"models", list}};
}

// The model object of a plan: the route texts of every route, joined by an arrow.
Value planned(const char* id, std::initializer_list<const char*> routes, std::int64_t bytes = 10) {
  Value texts = Value::array();
  for (const char* route : routes) texts.push_back(route);
  return {{"bytes", bytes}, {"id", id}, {"routes", texts}};
}

// The defaults spell out an empty models list and a null reason, because plans are compared as
// whole objects: plan("system") still expects all three keys.
Value plan(const char* kind, Value models = Value::array(), Value reason = nullptr) {
  return {{"kind", kind}, {"models", std::move(models)}, {"reason", std::move(reason)}};
}

const char* const unsupported_key = "settings.translation.readiness.unsupported";
const char* const system_unavailable = "settings.translation.readiness.systemUnavailable";

// One row of the planning table. A nullptr catalog becomes JSON null, and installed is a list of
// model ids, so {"A"} means a one-item array. The bridge is not a column because the loop sends
// "en" for each row.
struct PlanCase {
  const char* name;
  const char* mode;
  const char* readiness;
  Value catalog;
  Value installed;
  const char* from;
  const char* to;
  Value plan;
};

// Covers how a plan is chosen: a direct model first, then a pivot over the bridge, then the system
// translator if the mode lets it in. Readiness does not affect the localOnly rows: "direct
// installed" gets its plan while the system is unavailable, and "one hop only" stays unavailable
// while the system is ready.
TEST(TranslationRoutePlan, DirectPivotNeedsAndSystemPlans) {
  const Value ru_de_a = model("A", {{"ru", "de"}});
  const Value ru_de_b = model("B", {{"ru", "de"}});
  // The negative size is deliberate input: it must come back unchanged in the plan.
  const Value both_hops = model("M", {{"ru", "en"}, {"en", "uk"}}, -1);
  const Value ru_en = model("R", {{"ru", "en"}});
  // Holds a second route that no case travels. The expected plans still list it, since a planned
  // model shows its whole route list and not just the hop in use.
  const Value en_uk = model("U", {{"en", "uk"}, {"uk", "en"}});
  const Value none = Value::array();
  // For ru to uk with R and U, no model is direct, so the hops are ru→en and en→uk. With both
  // installed the plan is a pivot naming R then U, in hop order even though installed says U
  // first. With only R installed it is needs, naming U alone. When M serves both hops, the pivot
  // names it twice, once per hop, but needs names it once, as there is one model to fetch.
  const PlanCase cases[] = {
      {"no catalogue", "localOnly", "ready", nullptr, none, "ru", "de", plan("unknown")},
      {"no routes", "localOnly", "ready", catalog({model("A", {})}), none, "ru", "de", plan("unknown")},
      {"direct installed", "localOnly", "unavailable", catalog({ru_de_a}), {"A"}, "ru", "de",
       plan("direct", {planned("A", {"ru→de"})})},
      {"direct missing", "localOnly", "unavailable", catalog({ru_de_a}), {"B"}, "ru", "de",
       plan("needs", {planned("A", {"ru→de"})})},
      // The catalogue's first model is the one planned, even when only a later one is installed.
      {"earlier model wins", "localOnly", "unavailable", catalog({ru_de_a, ru_de_b}), {"B"}, "ru", "de",
       plan("needs", {planned("A", {"ru→de"})})},
      {"one model both hops", "localOnly", "unavailable", catalog({both_hops}), {"M"}, "ru", "uk",
       plan("pivot", {planned("M", {"ru→en", "en→uk"}, -1), planned("M", {"ru→en", "en→uk"}, -1)})},
      {"one model both hops missing", "localOnly", "unavailable", catalog({both_hops}), none, "ru", "uk",
       plan("needs", {planned("M", {"ru→en", "en→uk"}, -1)})},
      {"pivot two models", "localOnly", "unavailable", catalog({ru_en, en_uk}), {"U", "R"}, "ru", "uk",
       plan("pivot", {planned("R", {"ru→en"}), planned("U", {"en→uk", "uk→en"})})},
      {"second hop missing", "localOnly", "unavailable", catalog({ru_en, en_uk}), {"R"}, "ru", "uk",
       plan("needs", {planned("U", {"en→uk", "uk→en"})})},
      {"both hops missing", "localOnly", "unavailable", catalog({ru_en, en_uk}), none, "ru", "uk",
       plan("needs", {planned("R", {"ru→en"}), planned("U", {"en→uk", "uk→en"})})},
      {"a direct model beats a pivot", "localOnly", "unavailable", catalog({ru_en, en_uk, model("D", {{"ru", "uk"}})}),
       {"R", "U"}, "ru", "uk", plan("needs", {planned("D", {"ru→uk"})})},
      {"the bridge is never pivoted", "localOnly", "ready", catalog({ru_en, en_uk}), {"R", "U"}, "en", "de",
       plan("unavailable", none, unsupported_key)},
      {"one hop only", "localOnly", "ready", catalog({ru_en}), {"R"}, "ru", "uk", plan("unavailable", none, unsupported_key)},
      {"languages are plain texts", "localOnly", "ready", catalog({model("X", {{"xx", "yy"}})}), {"X"}, "xx", "yy",
       plan("direct", {planned("X", {"xx→yy"})})},
      {"case matters", "localOnly", "ready", catalog({ru_en}), {"R"}, "RU", "EN", plan("unavailable", none, unsupported_key)},
      // Local first, then the system translator by its readiness.
      {"automatic local", "automatic", "ready", catalog({ru_de_a}), {"A"}, "ru", "de",
       plan("direct", {planned("A", {"ru→de"})})},
      {"automatic ready", "automatic", "ready", catalog({ru_de_a}), {"A"}, "ru", "fr", plan("system")},
      {"automatic unavailable", "other", "unavailable", catalog({ru_de_a}), {"A"}, "ru", "fr",
       plan("unavailable", none, system_unavailable)},
      {"automatic undetermined", "automatic", "notChecked", catalog({ru_de_a}), {"A"}, "ru", "fr", plan("notChecked")},
      {"automatic without routes", "automatic", "ready", nullptr, none, "ru", "fr", plan("unknown")},
      {"system only", "appleOnly", "ready", catalog({ru_de_a}), {"A"}, "ru", "de", plan("system")},
  };
  for (const auto& c : cases) {
    const Value request = {{"mode", c.mode},  {"systemReadiness", c.readiness}, {"catalog", c.catalog},
                           {"installed", c.installed}, {"from", c.from}, {"to", c.to}, {"bridge", "en"}};
    EXPECT_EQ(call_json(pelko_translation_route_plan, request), c.plan) << c.name;
  }
}

// Pins how far a request is read. With appleOnly a catalog of 5 goes unnoticed, and with localOnly
// a missing catalogue ends in unknown before the installed value of 7 matters. Mode and
// systemReadiness are needed in any case, so leaving out either one refuses the request.
TEST(TranslationRoutePlan, ReadsOnlyWhatThePlanNeeds) {
  struct ShapeCase {
    const char* request;
    // Empty means that the request is refused, which differs from an answer whose kind is
    // unavailable.
    std::optional<std::string> answer;
  };
  const ShapeCase cases[] = {
      {R"({"mode":"appleOnly","systemReadiness":"ready","catalog":5})", R"({"kind":"system","models":[],"reason":null})"},
      {R"({"mode":"appleOnly","systemReadiness":"unavailable"})",
       R"({"kind":"unavailable","models":[],"reason":"settings.translation.readiness.systemUnavailable"})"},
      {R"({"mode":"localOnly","systemReadiness":"ready","installed":7})", R"({"kind":"unknown","models":[],"reason":null})"},
      {R"({"mode":"localOnly","systemReadiness":"ready","catalog":{"models":[{"id":"A","routes":[],"bytes":1}]}})",
       R"({"kind":"unknown","models":[],"reason":null})"},
      {R"({"mode":"appleOnly"})", std::nullopt},
      {R"({"systemReadiness":"ready"})", std::nullopt},
      {R"({"mode":1,"systemReadiness":"ready"})", std::nullopt},
      {R"(["appleOnly"])", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_translation_route_plan, c.request), c.answer) << c.request;
}

// Head, catalogue and tail are joined as text, so one piece can be broken while the others stay
// valid.
TEST(TranslationRoutePlan, RefusesMalformedCataloguesAndDirections) {
  const std::string good_model = R"({"id":"A","routes":[{"from":"ru","to":"de"}],"bytes":1})";
  const std::string tail = R"(,"installed":["A"],"from":"ru","to":"de","bridge":"en"})";
  const std::string head = R"({"mode":"localOnly","systemReadiness":"ready","catalog":)";
  // Proves that head, model and tail work together. Without this, a mistake in the shared pieces
  // would make the refusals below pass for the wrong reason.
  EXPECT_EQ(call(pelko_translation_route_plan, head + R"({"models":[)" + good_model + "]}" + tail),
            R"({"kind":"direct","models":[{"bytes":1,"id":"A","routes":["ru→de"]}],"reason":null})");
  // A null catalogue is a valid way to say that none is known, so it gives unknown and not a
  // refusal.
  EXPECT_EQ(call(pelko_translation_route_plan, head + "null" + tail),
            R"({"kind":"unknown","models":[],"reason":null})");
  // Several entries have an empty route list, which in a well-formed catalogue gives unknown.
  // Their refusal shows that the model's fields are checked before the lack of routes counts. The
  // size 9223372036854775808 is one more than a signed 64-bit integer can hold.
  const char* const bad_catalogues[] = {
      R"([])",
      R"({})",
      R"({"models":{}})",
      R"({"models":[5]})",
      R"({"models":[{"routes":[],"bytes":1}]})",
      R"({"models":[{"id":1,"routes":[],"bytes":1}]})",
      R"({"models":[{"id":"A","bytes":1}]})",
      R"({"models":[{"id":"A","routes":{},"bytes":1}]})",
      R"({"models":[{"id":"A","routes":[5],"bytes":1}]})",
      R"({"models":[{"id":"A","routes":[{"from":"ru"}],"bytes":1}]})",
      R"({"models":[{"id":"A","routes":[{"from":"ru","to":1}],"bytes":1}]})",
      R"({"models":[{"id":"A","routes":[]}]})",
      R"({"models":[{"id":"A","routes":[],"bytes":1.5}]})",
      R"({"models":[{"id":"A","routes":[],"bytes":9223372036854775808}]})",
      R"({"models":[{"id":"A","routes":[],"bytes":"1"}]})",
  };
  for (const char* bad : bad_catalogues) {
    EXPECT_EQ(call(pelko_translation_route_plan, head + bad + tail), std::nullopt) << bad;
  }
  const std::string catalogue = head + R"({"models":[)" + good_model + "]}";
  // The last tail lacks only the bridge. It is refused although ru to de has a direct model and
  // would need no pivot.
  for (const char* bad_tail : {R"(,"from":"ru","to":"de","bridge":"en"})", R"(,"installed":[1],"from":"ru","to":"de","bridge":"en"})",
                               R"(,"installed":"A","from":"ru","to":"de","bridge":"en"})", R"(,"installed":[],"to":"de","bridge":"en"})",
                               R"(,"installed":[],"from":"ru","to":null,"bridge":"en"})", R"(,"installed":[],"from":"ru","to":"de"})"}) {
    EXPECT_EQ(call(pelko_translation_route_plan, catalogue + bad_tail), std::nullopt) << bad_tail;
  }
}

// Answers keep the order of the directions, and the repeated ru to fr gets a plan of its own.
// Readiness belongs to each direction here, not to the request. The extra name and note keys are
// ignored.
TEST(TranslationRoutePlans, OnePlanPerDirection) {
  const Value request = plan_json(R"({
    "mode": "automatic", "bridge": "en", "installed": ["A"],
    "catalog": {"models": [{"id": "A", "routes": [{"from": "ru", "to": "de"}], "bytes": 5, "name": "ignored"}]},
    "directions": [
      {"from": "ru", "to": "de", "systemReadiness": "unavailable"},
      {"from": "ru", "to": "fr", "systemReadiness": "ready", "note": 1},
      {"from": "ru", "to": "fr", "systemReadiness": "ready"}]})");
  const Value direct = plan("direct", {planned("A", {"ru→de"}, 5)});
  // The outer parentheses are needed: the macro would otherwise split its arguments at the comma
  // inside the braces.
  EXPECT_EQ(call_json(pelko_translation_route_plans, request),
            (Value{{"plans", Value::array({direct, plan("system"), plan("system")})}}));

  Value empty = request;
  empty["directions"] = Value::array();
  EXPECT_EQ(call_json(pelko_translation_route_plans, empty), (Value{{"plans", Value::array()}}));
}

// The batch call is stricter than the single one: appleOnly does not excuse a catalog of 5 here,
// though the single planner accepts it.
TEST(TranslationRoutePlans, ReadsEveryKeyWhateverTheMode) {
  const Value good = plan_json(R"({"mode":"appleOnly","bridge":"en","installed":[],"catalog":null,
                                "directions":[{"from":"ru","to":"de","systemReadiness":"ready"}]})");
  EXPECT_EQ(call_json(pelko_translation_route_plans, good), (Value{{"plans", Value::array({plan("system")})}}));
  for (const char* key : {"mode", "bridge", "installed", "directions"}) {
    Value missing = good;
    missing.erase(key);
    EXPECT_EQ(call(pelko_translation_route_plans, json::write(missing)), std::nullopt) << key;
  }
  // Each text is a patch laid over the good request. The fourth has a valid direction before the
  // 5, so one bad direction refuses the whole batch.
  const char* const bad[] = {
      R"({"catalog":5})",
      R"({"installed":[1]})",
      R"({"directions":{}})",
      R"({"directions":[{"from":"ru","to":"de","systemReadiness":"ready"},5]})",
      R"({"directions":[{"from":"ru","to":"de"}]})",
      R"({"directions":[{"from":"ru","to":1,"systemReadiness":"ready"}]})",
  };
  for (const char* change : bad) {
    Value request = good;
    // Replaces whole top-level keys, so a patched directions list leaves nothing of the good one
    // behind.
    request.update(plan_json(change));
    EXPECT_EQ(call(pelko_translation_route_plans, json::write(request)), std::nullopt) << change;
  }
}

}  // namespace
}  // namespace pelko::testing
