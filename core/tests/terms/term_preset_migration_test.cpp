/*
 * Checks the move from an older replacements document to a preset of terms. The bundled terms come
 * first, then either the entries of the document or, when there is none and the language is
 * Russian, a few defaults. A document that cannot be read yields an answer with a reason, whereas
 * a request of the wrong shape is refused outright.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// The forms fill both lists, as migrated terms are expected to apply without a question.
Value term(const char* text, Value heard) {
  return {{"ambiguous", Value::array()}, {"heard", heard}, {"text", text}, {"unconditional", heard}};
}

// The result has the identifier "general" and an empty name and language list, whatever the
// bundled preset says.
Value preset(Value terms) {
  return {{"preset", {{"id", "general"}, {"languages", Value::array()}, {"name", ""}, {"terms", terms}}}};
}

TEST(TermPresetMigration, ReplacementsBecomeTerms) {
  // "unconditional" is true here, and the expected term spells it out as the list of its heard
  // forms.
  const Value bundled = {{"id", "x"}, {"name", "Bundled"}, {"languages", {"ru"}},
                         {"terms", {{{"text", "GPT"}, {"heard", {"джипити"}}, {"unconditional", true}}}}};
  const Value gpt = term("GPT", {"джипити"});
  const Value defaults = {term("в Украине", {"на Украине"}), term("в Украину", {"на Украину"}), term("из Украины", {"с Украины"})};
  struct Case {
    const char* name;
    Value extra;  // language and replacements
    Value terms;
  };
  Value with_defaults = {gpt};
  for (const auto& t : defaults) with_defaults.push_back(t);
  // A missing language counts as Russian, and null replacements count as missing. A blank document
  // is still a document, so it adds no defaults. Entries are trimmed, and one whose write is then
  // empty is dropped; entries writing the same text share one term, as both forms of "Y" do.
  const Case cases[] = {
      {"Russian defaults", Value::object(), with_defaults},
      {"Russian defaults by name", {{"language", "ru"}, {"replacements", nullptr}}, with_defaults},
      {"no defaults in Ukrainian", {{"language", "uk"}}, {gpt}},
      {"language is case-sensitive", {{"language", "RU"}}, {gpt}},
      {"blank document", {{"replacements", "  \n"}}, {gpt}},
      {"malformed entries pass", {{"replacements", R"({"entries":[1,{"heard":"a"},{"heard":"b","write":2}]})"}}, {gpt}},
      {"trimmed, merged into the bundled term",
       {{"replacements", R"({"entries":[{"heard":" gee pee tee ","write":" GPT "},{"heard":"x","write":" "},{"heard":"ю","write":"Y"},{"heard":"у","write":"Y"}]})"}},
       {term("GPT", {"джипити", "gee pee tee"}), term("Y", {"ю", "у"})}},
  };
  for (const auto& c : cases) {
    Value request = c.extra;
    request["bundled"] = bundled;
    EXPECT_EQ(call_json(pelko_term_preset_migrate_replacements, request), preset(c.terms)) << c.name;
  }
}

TEST(TermPresetMigration, UnparseableAndRefused) {
  const Value unparseable = {{"preset", nullptr}, {"reason", "unparseable"}};
  // The last document is valid JSON followed by more text, which makes the whole unparseable.
  for (const char* document : {"[]", "{}", R"({"entries":3})", "not json", R"({"entries":[]} x)"}) {
    EXPECT_EQ(call_json(pelko_term_preset_migrate_replacements, {{"bundled", Value::object()}, {"replacements", document}}),
              unparseable)
        << document;
  }
  // The document is judged before the bundled terms.
  EXPECT_EQ(call_json(pelko_term_preset_migrate_replacements, {{"bundled", {{"terms", 5}}}, {"replacements", "{"}}), unparseable);
  const char* refused[] = {R"({"bundled":{"terms":5}})", R"({"bundled":[]})", R"({})", R"({"bundled":{},"language":1})",
                           R"({"bundled":{},"replacements":{}})"};
  for (const char* request : refused) EXPECT_EQ(call(pelko_term_preset_migrate_replacements, request), std::nullopt) << request;
}

}  // namespace
}  // namespace pelko::testing
