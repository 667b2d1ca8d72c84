/*
 * Checks how facts about single translation directions are folded into a summary for the chosen
 * languages, a row per chosen language, and a candidate for each language that could be added. A
 * request gives the languages and what is known of each direction; directions it leaves out are
 * treated as unknown. The same entry also lists the direction pairs of a selection when asked for
 * that action. A separate entry, tested last, folds a plain list of directions into one readiness
 * by a fixed order of precedence.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

Value summary_json(const std::string& text) { return *json::parse(text); }

// Sent as the reason of an unavailable direction, which the tests then expect among the
// unsupported directions.
const char* const unsupported = "settings.translation.readiness.unsupported";

Value summary_of(const Value& request) { return call_json(pelko_translation_languages_summary, request); }

// The extra fields are merged last, so a field given there replaces one of the same name.
Value entry(const char* from, const char* to, const char* kind, Value extra = Value::object()) {
  Value e = {{"from", from}, {"to", to}, {"kind", kind}};
  e.update(extra);
  return e;
}

// The routes and system fields are written out even at their defaults. The answers list models in
// this full form, so the same helper serves for both the request and the expected value.
Value model(const char* id, std::int64_t bytes, bool system = false) {
  return {{"id", id}, {"bytes", bytes}, {"routes", Value::array()}, {"system", system}};
}

// There are 21 languages, so choosing only "en" gives 20 pairs into it followed by 20 pairs out of
// it, each half in canonical order.
TEST(TranslationLanguagesSummary, DirectionPairsOfTheSelection) {
  const Value one = summary_of(summary_json(R"({"action":"directions","languages":["en"]})"))["directions"];
  ASSERT_EQ(one.size(), 40u);
  EXPECT_EQ(one[0], summary_json(R"({"from":"ru","to":"en"})"));
  EXPECT_EQ(one[19], summary_json(R"({"from":"zh-Hant","to":"en"})"));
  EXPECT_EQ(one[20], summary_json(R"({"from":"en","to":"ru"})"));
  EXPECT_EQ(one[39], summary_json(R"({"from":"en","to":"zh-Hant"})"));
  for (int k : {2, 5, 21}) {
    Value languages = Value::array();
    // The codes come from the canonical order entry, so the first k of them are known languages
    // without repeats.
    for (int i = 0; i < k; ++i) languages.push_back(call_json(pelko_translation_target_canonical_order, nullptr)[i]);
    const Value pairs = summary_of({{"action", "directions"}, {"languages", languages}})["directions"];
    // Of the 21 * 20 = 420 ordered pairs, those with both ends outside the selection drop out. For
    // k = 2 that is 420 - 19 * 18 = 78, and for k = 21 nothing is taken away.
    EXPECT_EQ(pairs.size(), std::size_t(420 - (21 - k) * (20 - k))) << k;
  }
  // Repeats, unknown codes, wrong case and values that are not strings are skipped, and the order
  // of the selection has no effect on the pairs.
  EXPECT_EQ(summary_of(summary_json(R"({"action":"directions","languages":["ru","en","ru","EN","xx",5]})")),
            summary_of(summary_json(R"({"action":"directions","languages":["en","ru"]})")));
  EXPECT_EQ(summary_of(summary_json(R"({"action":"directions","languages":"en"})")), summary_json(R"({"directions":[]})"));
}

// With nothing chosen, adding one language still gives no pair, so each candidate equals the empty
// summary. Its readiness is "ready", because no direction stands in the way.
TEST(TranslationLanguagesSummary, NothingChosen) {
  const Value answer = summary_of(summary_json(R"({"languages":[],"directions":[]})"));
  const Value nothing = summary_json(R"({"availability":{"hasLimitations":false,"hasNoSupportedDirections":false,"isPartiallyReady":false,
      "ready":[],"supported":[],"unavailable":[],"unchecked":[]},"localBytes":0,"models":[],"readiness":{"kind":"ready"},
      "systemDirections":[],"uncheckedDirections":[],"unsupportedDirections":[]})");
  EXPECT_EQ(answer["languages"], Value::array());
  EXPECT_EQ(answer["directions"], Value::array());
  EXPECT_EQ(answer["rows"], Value::object());
  EXPECT_EQ(answer["modelUsers"], Value::object());
  EXPECT_EQ(answer["summary"], nothing);
  ASSERT_EQ(answer["candidates"].size(), 21u);
  for (const auto& [code, candidate] : answer["candidates"].items()) EXPECT_EQ(candidate, nothing) << code;
}

TEST(TranslationLanguagesSummary, RowsCandidatesModelsAndReadiness) {
  // Only the first two directions lie within the chosen "en" and "ru"; the other four matter to
  // the candidate "de" alone. The repeated "B" in routeModelIDs is deliberate.
  const Value request = {
      {"languages", {"en", "ru"}},
      {"mode", "localOnly"},
      {"directions",
       {entry("ru", "en", "direct", {{"models", {model("A", 100)}}, {"routeModelIDs", {"A"}}}),
        entry("en", "ru", "needs", {{"models", {model("B", 30)}}, {"routeModelIDs", {"B", "B"}}}),
        entry("de", "en", "needs", {{"models", {model("B", 30), model("S", 7, true)}}}),
        entry("de", "ru", "downloading", {{"progress", 42}}),
        entry("en", "de", "unavailable", {{"reason", unsupported}}),
        entry("ru", "de", "failed")}}};
  const Value answer = summary_of(request);
  EXPECT_EQ(answer["languages"], Value({"en", "ru"}));

  const Value& summary = answer["summary"];
  EXPECT_EQ(summary["availability"]["ready"], summary_json(R"([{"from":"ru","to":"en"}])"));
  EXPECT_EQ(summary["availability"]["supported"], summary_json(R"([{"from":"ru","to":"en"},{"from":"en","to":"ru"}])"));
  EXPECT_EQ(summary["availability"]["isPartiallyReady"], true);
  // Local bytes count the models of both directions, 100 + 30 = 130, while the download below
  // counts only the 30 of the direction that still needs its model.
  EXPECT_EQ(summary["localBytes"], 130);
  EXPECT_EQ(summary["readiness"], summary_json(R"({"kind":"needsDownload","bytes":30})"));
  // Users are listed once per mention, so "B", named twice by en→ru, gets that direction twice.
  EXPECT_EQ(answer["modelUsers"], summary_json(R"({"A":[{"from":"ru","to":"en"}],"B":[{"from":"en","to":"ru"},{"from":"en","to":"ru"}]})"));

  // The candidate "de" covers de→en, de→ru, en→de and ru→de, in pair order.
  const Value& de = answer["candidates"]["de"];
  // A failed direction such as ru→de still counts as supported; only en→de, unavailable for the
  // unsupported reason, falls out.
  EXPECT_EQ(de["availability"]["supported"],
            summary_json(R"([{"from":"de","to":"en"},{"from":"de","to":"ru"},{"from":"ru","to":"de"}])"));
  EXPECT_EQ(de["unsupportedDirections"], summary_json(R"([{"from":"en","to":"de"}])"));
  EXPECT_EQ(de["availability"]["hasLimitations"], true);
  // A system model is listed but not counted, and makes its direction depend on the system.
  EXPECT_EQ(de["models"], Value({model("B", 30), model("S", 7, true)}));
  EXPECT_EQ(de["localBytes"], 30);
  EXPECT_EQ(de["systemDirections"], summary_json(R"([{"from":"de","to":"en"}])"));
  // A running download takes precedence over the failed ru→de and over the model that de→en still
  // needs.
  EXPECT_EQ(de["readiness"], summary_json(R"({"kind":"downloading","progress":42.0})"));

  // A direction the program did not mention is unknown.
  const Value& ja = answer["candidates"]["ja"];
  // The candidate "ja" forms four pairs with "en" and "ru", none of them in the request. With no
  // sizes known, the readiness asks for a download of 0 bytes.
  EXPECT_EQ(ja["availability"]["unchecked"].size(), 4u);
  EXPECT_EQ(ja["readiness"], summary_json(R"({"kind":"needsDownload","bytes":0})"));
  EXPECT_EQ(answer["rows"]["en"]["availability"]["ready"], summary_json(R"([{"from":"ru","to":"en"}])"));
}

TEST(TranslationLanguagesSummary, DiagnosticsOfTheSystemEngine) {
  // Returns the whole normalised direction, not just its kind, or a null value when the answer
  // does not contain it. Choosing "en" alone is enough, since de→en is one of its pairs.
  const auto kind_of = [](Value given, bool complete, const char* mode) {
    const Value request = {{"languages", {"en"}}, {"mode", mode}, {"catalogIsComplete", complete}, {"directions", {given}}};
    const Value answer = summary_of(request);
    for (const Value& normalised : answer["directions"]) {
      if (normalised["from"] == given["from"] && normalised["to"] == given["to"]) return normalised;
    }
    return Value();
  };
  const Value unsupported_entry = entry("de", "en", "unavailable", {{"reason", unsupported}});
  // An unsupported reason is believed only when the catalog is complete or the mode is
  // "appleOnly"; otherwise the direction goes back to unknown.
  EXPECT_EQ(kind_of(unsupported_entry, true, "localOnly")["kind"], "unavailable");
  EXPECT_EQ(kind_of(unsupported_entry, false, "localOnly")["kind"], "unknown");
  EXPECT_EQ(kind_of(unsupported_entry, false, "appleOnly")["kind"], "unavailable");
  // A cancelled diagnostic turns into a reason the caller can show. The next two diagnostics leave
  // the direction unknown, and on a direct direction the diagnostic is dropped, since the route
  // already works.
  EXPECT_EQ(kind_of(entry("de", "en", "notChecked", {{"diagnostic", "cancelled"}}), true, "localOnly")["reason"],
            "settings.translation.readiness.systemUnavailable");
  EXPECT_EQ(kind_of(entry("de", "en", "unknown", {{"diagnostic", "unsupported"}}), true, "localOnly")["kind"], "unknown");
  EXPECT_EQ(kind_of(entry("de", "en", "notChecked", {{"diagnostic", "missingUnmanaged"}}), true, "localOnly")["kind"], "unknown");
  EXPECT_EQ(kind_of(entry("de", "en", "direct", {{"diagnostic", "unsupported"}}), true, "localOnly")["diagnostic"], nullptr);

  // A missing but managed pack becomes a direction that needs a download, and its preparation
  // models take the place of its models.
  const Value managed = entry("de", "en", "notChecked", {{"diagnostic", "missingManaged"}, {"preparationModels", {model("M", 5)}}});
  EXPECT_EQ(kind_of(managed, true, "localOnly")["kind"], "needs");
  EXPECT_EQ(kind_of(managed, true, "localOnly")["models"], Value({model("M", 5)}));
  const Value answer = summary_of({{"languages", {"en", "de"}}, {"directions", {managed}}});
  const Value& summary = answer["summary"];
  EXPECT_EQ(summary["systemDirections"], summary_json(R"([{"from":"de","to":"en"}])"));
  EXPECT_EQ(summary["models"], Value({model("M", 5)}));
  // The opposite direction en→de was not given and is unknown. A needed model beside an unknown
  // direction answers 0 bytes, not 5, as the readiness table below also shows.
  EXPECT_EQ(summary["readiness"], summary_json(R"({"kind":"needsDownload","bytes":0})"));
}

// When both directions are unsupported, the summary says so and does not count as partly ready,
// which takes at least one ready direction.
TEST(TranslationLanguagesSummary, AvailabilityFlags) {
  const Value both_unsupported = {{"languages", {"en", "de"}}, {"mode", "appleOnly"},
                                  {"directions", {entry("de", "en", "unavailable", {{"reason", unsupported}}),
                                                  entry("en", "de", "unavailable", {{"reason", unsupported}})}}};
  const Value availability = summary_of(both_unsupported)["summary"]["availability"];
  EXPECT_EQ(availability["hasNoSupportedDirections"], true);
  EXPECT_EQ(availability["isPartiallyReady"], false);
}

// Unlike stray language codes, which are skipped, malformed direction facts refuse the whole
// request. Sizes must be whole and not negative. In the last row both languages are chosen, so the
// largest 64-bit integer and 1 fall into one sum, which is refused instead of wrapping around.
TEST(TranslationLanguagesSummary, RefusesMalformedFacts) {
  for (const char* request : {
           R"({"languages":["en"]})",
           R"({"languages":["en"],"directions":{}})",
           R"({"languages":["en"],"directions":[{"from":"de","to":"en","kind":5}]})",
           R"({"languages":["en"],"directions":[{"from":"de","to":"en","kind":"later"}]})",
           R"({"languages":["en"],"directions":[{"from":"de","to":"en","kind":"direct","models":[{"id":"A","bytes":-1}]}]})",
           R"({"languages":["en"],"directions":[{"from":"de","to":"en","kind":"direct","models":[{"id":"A","bytes":1.5}]}]})",
           R"({"languages":["en"],"directions":[{"from":"de","to":"en","kind":"needs","models":5}]})",
           R"({"languages":["en","de"],"directions":[{"from":"de","to":"en","kind":"direct","routeModelIDs":[1]}]})",
           R"({"languages":["en","de"],"directions":[{"from":"de","to":"en","kind":"needs","models":[{"id":"A","bytes":9223372036854775807}]},
                                                    {"from":"en","to":"de","kind":"needs","models":[{"id":"B","bytes":1}]}]})",
       }) {
    EXPECT_EQ(call(pelko_translation_languages_summary, request), std::nullopt) << request;
  }
}

// The order of precedence is downloading, failed, unavailable, then notChecked, wherever they
// stand in the list. Of several downloads the first one gives the progress, 42 and not 7, and it
// is written as 42.0.
TEST(TranslationLanguageReadiness, FirstThatApplies) {
  // A model named by several directions counts once: "A" enters with 7 and "B" with -1, which
  // makes 6, where adding every entry would give 11. This entry thus takes a negative size that
  // the summary refuses. Null models mean nothing to download and give "ready", while an object in
  // their place is refused.
  const struct {
    const char* request;
    std::optional<std::string> answer;
  } cases[] = {
      {"[]", R"({"kind":"ready"})"},
      {R"([{"kind":"pivot"}])", R"({"kind":"ready"})"},
      {R"([{"kind":"failed"},{"kind":"downloading","progress":42},{"kind":"downloading","progress":7}])",
       R"({"kind":"downloading","progress":42.0})"},
      {R"([{"kind":"downloading"}])", R"({"kind":"downloading","progress":null})"},
      {R"([{"kind":"unavailable"},{"kind":"failed"}])",
       R"({"key":"settings.translation.readiness.downloadFailed","kind":"failed"})"},
      {R"([{"kind":"notChecked"},{"kind":"unavailable"}])",
       R"({"key":"settings.translation.readiness.someUnavailable","kind":"failed"})"},
      {R"([{"kind":"systemMissing"},{"kind":"notChecked"}])", R"({"kind":"notChecked"})"},
      {R"([{"kind":"needs","models":[{"id":"A","bytes":5}]},{"kind":"unknown"}])", R"({"bytes":0,"kind":"needsDownload"})"},
      {R"([{"kind":"needs","models":[{"id":"A","bytes":5},{"id":"B","bytes":-1}]},{"kind":"needs","models":[{"id":"A","bytes":7}]}])",
       R"({"bytes":6,"kind":"needsDownload"})"},
      {R"([{"kind":"needs","models":null}])", R"({"kind":"ready"})"},
      {R"([{"kind":"later"}])", std::nullopt},
      {R"([{"kind":"needs","models":[{"id":"A","bytes":1.5}]}])", std::nullopt},
      {R"([{"kind":"needs","models":{}}])", std::nullopt},
      {R"([5])", std::nullopt},
      {R"({"kind":"ready"})", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_translation_language_readiness, c.request), c.answer) << c.request;
}

}  // namespace
}  // namespace pelko::testing
