/*
 * Checks which terms are active for a language and a chosen preset, along with the preset
 * constants and the remembered vocabulary language. Terms of the general preset come first and the
 * chosen preset's are merged in by their text. The sample presets mix good and malformed entries
 * on purpose, since malformed data matters only in a preset whose terms are actually read. Order
 * counts in the comparisons, both of terms and of their forms.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"
#include "json/reader.h"

namespace pelko::testing {
namespace {

using json::Value;

// The text must be valid JSON, because the result is dereferenced unchecked.
Value parsed(const char* text) { return *json::parse(text); }

// Builds a term as the answer shows it, with its three lists present even when empty.
Value preset_term(const char* text, Value heard = Value::array(), Value unconditional = Value::array(),
           Value ambiguous = Value::array()) {
  return {{"ambiguous", std::move(ambiguous)}, {"heard", std::move(heard)}, {"text", text},
          {"unconditional", std::move(unconditional)}};
}

// A general preset, a Russian preset and an English one whose terms are malformed.
const char* const presets = R"([
  7,
  {"id": 3, "terms": "not read"},
  {"id": "general", "languages": ["de"], "terms": [
    {"text": "Kubernetes", "heard": ["kuber netis"]},
    {"text": "Bar", "heard": ["bar"]}]},
  {"id": "ru-words", "languages": [1, "ru"], "terms": [
    {"text": "Kubernetes", "heard": ["kubernetis", "kuber netis"], "ambiguous": ["kube"], "unconditional": true},
    {"text": "bar", "heard": ["baa", "baa"], "unconditional": false, "extra": {}}]},
  {"id": "en-only", "languages": ["en"], "terms": [{"heard": [1]}]},
  {"id": "anywhere", "languages": [5], "terms": [{"text": "x", "heard": ["a", "b", "a"], "unconditional": true}]},
  {"id": "anywhere", "terms": [{"text": "shadowed"}]},
  {"id": "bare"}
])";

TEST(TermPresetActiveTerms, GeneralThenChosenMergedByText) {
  struct Case {
    const char* name;
    Value request;
    Value terms;
  };
  const Value all = parsed(presets);
  // The general preset lists only "de", yet its terms are expected for Russian too: its languages
  // do not limit it.
  const Value general_terms = Value::array({preset_term("Kubernetes", {"kuber netis"}), preset_term("Bar", {"bar"})});
  // For Kubernetes the general form "kuber netis" stays first and the chosen preset adds
  // "kubernetis". Its unconditional true becomes its own forms in their own order, hence the
  // reversed list. Texts merge by exact case, so "Bar" and "bar" remain two terms, and the
  // repeated "baa" appears once. Entries without a text identifier are skipped, and so are
  // languages that are not texts, which leaves [5] open to Japanese. The second "anywhere" is not
  // reached.
  const Case cases[] = {
      {"general only", {{"presets", all}, {"language", "ru"}}, general_terms},
      {"general chosen", {{"presets", all}, {"presetID", "general"}, {"language", "ru"}}, general_terms},
      {"general excluded", {{"presets", all}, {"presetID", "general"}, {"language", "ru"}, {"includesGeneral", false}},
       Value::array()},
      {"null includes general",
       {{"presets", all}, {"presetID", nullptr}, {"language", "ru"}, {"includesGeneral", nullptr}},
       general_terms},
      {"chosen preset adds its forms at the general place",
       {{"presets", all}, {"presetID", "ru-words"}, {"language", "ru"}},
       Value::array({preset_term("Kubernetes", {"kuber netis", "kubernetis"}, {"kubernetis", "kuber netis"}, {"kube"}),
                     preset_term("Bar", {"bar"}), preset_term("bar", {"baa"})})},
      {"chosen preset alone",
       {{"presets", all}, {"presetID", "ru-words"}, {"language", "ru"}, {"includesGeneral", false}},
       Value::array({preset_term("Kubernetes", {"kubernetis", "kuber netis"}, {"kubernetis", "kuber netis"}, {"kube"}),
                     preset_term("bar", {"baa"})})},
      {"chosen preset of another language, malformed and unread",
       {{"presets", all}, {"presetID", "en-only"}, {"language", "ru"}}, general_terms},
      {"languages without texts mean every language; the first of an identifier counts",
       {{"presets", all}, {"presetID", "anywhere"}, {"language", "ja"}, {"includesGeneral", false}},
       Value::array({preset_term("x", {"a", "b"}, {"a", "b"})})},
      {"unknown preset", {{"presets", all}, {"presetID", "missing"}, {"language", "ru"}, {"includesGeneral", false}},
       Value::array()},
      {"preset without terms", {{"presets", all}, {"presetID", "bare"}, {"language", "ru"}, {"includesGeneral", false}},
       Value::array()},
      {"no general preset", {{"presets", Value::array()}, {"language", "ru"}}, Value::array()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_term_preset_active_terms, c.request), (Value{{"terms", c.terms}})) << c.name;
  }
}

TEST(TermPresetActiveTerms, RefusesMalformedRequestsAndReadTerms) {
  // The presets array and the language are required, while presetID and includesGeneral may be
  // missing or null but not of another type. "unconditional" may be true or false, yet 1 is
  // refused. The last preset is chosen and matches the language, so its term without a text is
  // read and refuses the request.
  const char* const cases[] = {
      R"([])",
      R"({"language":"ru"})",
      R"({"presets":{},"language":"ru"})",
      R"({"presets":[]})",
      R"({"presets":[],"language":null})",
      R"({"presets":[],"language":"ru","presetID":5})",
      R"({"presets":[],"language":"ru","includesGeneral":1})",
      R"({"presets":[{"id":"general","terms":{}}],"language":"ru"})",
      R"({"presets":[{"id":"general","terms":[{"heard":["a"]}]}],"language":"ru"})",
      R"({"presets":[{"id":"general","terms":[{"text":"a","heard":[1]}]}],"language":"ru"})",
      R"({"presets":[{"id":"general","terms":[{"text":"a","heard":"a"}]}],"language":"ru"})",
      R"({"presets":[{"id":"general","terms":[{"text":"a","unconditional":1}]}],"language":"ru"})",
      R"({"presets":[{"id":"general","terms":[{"text":"a","ambiguous":[null]}]}],"language":"ru"})",
      R"({"presets":[{"id":"general","terms":[7]}],"language":"ru"})",
      R"({"presets":[{"id":"p","languages":["ru"],"terms":[{}]}],"presetID":"p","language":"ru"})",
  };
  for (const char* request : cases) EXPECT_EQ(call(pelko_term_preset_active_terms, request), std::nullopt) << request;
  // The general preset's malformed terms matter only when they are wanted.
  EXPECT_EQ(call(pelko_term_preset_active_terms,
                 R"({"presets":[{"id":"general","terms":{}}],"language":"ru","includesGeneral":false})"),
            R"({"terms":[]})");
}

TEST(TermPresetConstants, FixedValuesWhateverTheArgument) {
  // The cast gives the list one element type; a bare nullptr beside the string literals would not
  // let it be deduced. A null, an empty text and an array are accepted alike, because the argument
  // plays no part in the answer.
  for (const char* request : {static_cast<const char*>(nullptr), "", "[1]", "{}"}) {
    EXPECT_EQ(call(pelko_term_preset_constants, request),
              R"({"generalPresetID":"general","interfaceNamePrefix":"settings.terms.preset.",)"
              R"("maximumIdentifierLength":64,"minimumWorkingTerms":11})");
  }
}

TEST(TermVocabularyLanguage, RememberedOrRussian) {
  struct Case {
    const char* request;
    // std::nullopt stands for a refused request.
    std::optional<std::string> answer;
  };
  // Missing, null and empty all fall back to "ru". Other texts pass unchecked, as "Klingon" shows,
  // so this call does not tell whether a language is supported. A number is refused and does not
  // fall back, and so is a bare string in place of an object.
  const Case cases[] = {
      {R"({})", R"({"language":"ru"})"},
      {R"({"remembered":null})", R"({"language":"ru"})"},
      {R"({"remembered":""})", R"({"language":"ru"})"},
      {R"({"remembered":"uk"})", R"({"language":"uk"})"},
      {R"({"remembered":"Klingon"})", R"({"language":"Klingon"})"},
      {R"({"remembered":5})", std::nullopt},
      {R"("uk")", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_term_vocabulary_language, c.request), c.answer) << c.request;
}

}  // namespace
}  // namespace pelko::testing
