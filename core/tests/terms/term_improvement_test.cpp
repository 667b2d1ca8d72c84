/*
 * Checks the plan that searches a text for the misheard forms of terms and proposes what to write
 * instead. Forms marked unconditional land in "certain" and the others in "questions", so a caller
 * can tell sure fixes from those to ask about. Each table row gives terms as JSON text and
 * compares the whole answer, including the order of fixes. A second table holds the request shapes
 * that must be refused.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "entry_call.h"
#include "json/reader.h"

namespace pelko::testing {
namespace {

using json::Value;

using Fixes = std::vector<std::pair<const char*, const char*>>;

// Starts from an explicit array so that no fixes compare as [] and not as null.
Value fixes(const Fixes& list) {
  Value array = Value::array();
  for (const auto& [heard, write] : list) array.push_back({{"heard", heard}, {"write", write}});
  return array;
}

TEST(TermImprovementPlan, FindsHeardFormsAsWholeWords) {
  struct Case {
    const char* terms;
    const char* text;
    Fixes certain;
    Fixes questions;
  };
  const char* const kubernetes = R"([{"text":"Kubernetes","heard":["kuber netis"]}])";
  const char* const cat = R"([{"text":"Cat","heard":["cat"]}])";
  const char* const cities = R"([{"text":"New","heard":["new"]},{"text":"New York","heard":["new york"]}])";
  // At one place the longest form wins: "new york" gives New York and not New as well. Fixes come
  // in order of first appearance, once per form, however often it is heard. The answer carries the
  // form as the term lists it, so "Kuber Netis" in the text is reported as "kuber netis". The
  // value 5 for "ambiguous" shows that this key is not checked here.
  const Case cases[] = {
      {"[]", "anything", {}, {}},
      {kubernetes, "", {}, {}},
      {kubernetes, "we moved to Kuber Netis today", {}, {{"kuber netis", "Kubernetes"}}},
      {R"([{"text":"Kubernetes","heard":["kuber netis"],"unconditional":["kuber netis"],"ambiguous":5}])",
       "we moved to Kuber Netis today", {{"kuber netis", "Kubernetes"}}, {}},
      {kubernetes, "kuber netis, kuber netis and KUBER NETIS", {}, {{"kuber netis", "Kubernetes"}}},
      {cat, "concatenate cats", {}, {}},
      {cat, "the cat's toy", {}, {{"cat", "Cat"}}},
      {cities, "new york", {}, {{"new york", "New York"}}},
      {cities, "new york and new jersey", {}, {{"new york", "New York"}, {"new", "New"}}},
      {cities, "new jersey and new york", {}, {{"new", "New"}, {"new york", "New York"}}},
      // The first term to list a form speaks for it, unconditional mark included.
      {R"([{"text":"A1","heard":["x"]},{"text":"A2","heard":["x"],"unconditional":["x"]}])", "x", {}, {{"x", "A1"}}},
      {R"([{"text":"A1","heard":["x"],"unconditional":["x"]},{"text":"A2","heard":["x"]}])", "x", {{"x", "A1"}}, {}},
      // Of forms equal but for case, the first listed wins every match.
      {R"([{"text":"F1","heard":["Foo"]},{"text":"F2","heard":["foo"]}])", "foo FOO", {}, {{"Foo", "F1"}}},
      // Empty forms are never searched; unconditional forms not heard do nothing; null lists are empty.
      {R"([{"text":"E","heard":["","e"],"unconditional":["z"]},{"text":"N","heard":null,"unconditional":null}])",
       "e z", {}, {{"e", "E"}}},
      // Matches do not overlap: a form inside a longer match is not reported.
      {R"([{"text":"AB","heard":["a b"]},{"text":"B","heard":["b"]}])", "a b", {}, {{"a b", "AB"}}},
  };
  for (const auto& c : cases) {
    // Dereferencing the parse result requires the terms of every row to be valid JSON; a typo
    // there would not show up as a failed comparison.
    const Value request = {{"terms", *json::parse(c.terms)}, {"text", c.text}};
    const Value expected = {{"certain", fixes(c.certain)}, {"questions", fixes(c.questions)}};
    EXPECT_EQ(call_json(pelko_term_improvement_plan, request), expected) << c.terms << " | " << c.text;
  }
}

TEST(TermImprovementPlan, RefusesMalformedTermsEvenForAnEmptyText) {
  // Here "unconditional" must be a list of texts, so true is refused. The empty text shows that
  // terms are checked even when there is nothing to search.
  const char* const cases[] = {
      R"({"terms":[{"text":"a","unconditional":true}],"text":""})",
      R"({"terms":[{"heard":["a"]}],"text":""})",
      R"({"terms":[{"text":1}],"text":""})",
      R"({"terms":[{"text":"a","heard":[1]}],"text":""})",
      R"({"terms":[{"text":"a","heard":"a"}],"text":""})",
      R"({"terms":[{"text":"a","unconditional":[null]}],"text":""})",
      R"({"terms":["a"],"text":""})",
      R"({"terms":{},"text":""})",
      R"({"text":""})",
      R"({"terms":[]})",
      R"({"terms":[],"text":5})",
      R"([])",
  };
  for (const char* request : cases) EXPECT_EQ(call(pelko_term_improvement_plan, request), std::nullopt) << request;
}

}  // namespace
}  // namespace pelko::testing
