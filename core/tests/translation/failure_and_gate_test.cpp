/*
 * Pins the answers of two JSON entry points: one turns a failed translation into an action and
 * message keys, the other decides whether a local model's output may pass. Tables of requests run
 * through the shared call helpers, and a request the entry refuses is expected to give no value at
 * all. The failure table compares parsed JSON, while the gate table compares the exact answer
 * text, so spacing and key order count there.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;


TEST(TranslationFailure, ActionAndKeysBySituation) {
  // Shared by requests and answers, since a direction given as an object must come back unchanged,
  // even after a cancellation.
  const Value direction = {{"from", "ru"}, {"to", "en"}};
  // The canDownload flag does not give a download by itself: with no direction, "failed" still
  // answers retry. An unsupported pair answers add when sourceIsSelected is the boolean false, and
  // the string "no" does not count as that. A direction given as an array is treated as missing,
  // which also rules out add.
  const struct {
    const char* name;
    Value request;
    // Where there is no direction to speak of, messageKey repeats the reason's own key instead of
    // telling what became of the original.
    Value answer;
  } cases[] = {
      {"cancelled ignores everything", {{"reason", "cancelled"}, {"direction", direction}, {"sourceIsSelected", false}, {"canDownload", true}},
       {{"action", "none"}, {"direction", direction}, {"messageKey", nullptr}, {"reasonKey", nullptr}, {"worthRetrying", false}}},
      {"no direction", {{"reason", "failed"}, {"canDownload", true}},
       {{"action", "retry"}, {"direction", nullptr}, {"messageKey", "translation.failed.temporary"},
        {"reasonKey", "translation.failed.temporary"}, {"worthRetrying", true}}},
      {"download offered", {{"reason", "downloadTimedOut"}, {"direction", direction}, {"canDownload", true}},
       {{"action", "download"}, {"direction", direction}, {"messageKey", "translation.failed.originalPreserved"},
        {"reasonKey", "translation.failed.downloadTimedOut"}, {"worthRetrying", true}}},
      {"retry without download", {{"reason", "downloadRefused"}, {"direction", direction}, {"originalInserted", true}},
       {{"action", "retry"}, {"direction", direction}, {"messageKey", "translation.failed.originalInserted"},
        {"reasonKey", "translation.failed.downloadRefused"}, {"worthRetrying", true}}},
      {"no route", {{"reason", "noDirectRoute"}, {"direction", direction}, {"sourceIsSelected", true}},
       {{"action", "none"}, {"direction", direction}, {"messageKey", "translation.failed.originalPreserved"},
        {"reasonKey", "translation.failed.noRoute"}, {"worthRetrying", false}}},
      {"foreign source", {{"reason", "unsupported"}, {"direction", direction}, {"sourceIsSelected", false}, {"originalInserted", true}},
       {{"action", "add"}, {"direction", direction}, {"messageKey", "translation.failed.foreignInserted"}, {"reasonKey", nullptr},
        {"worthRetrying", false}}},
      {"only false is foreign", {{"reason", "unsupported"}, {"direction", direction}, {"sourceIsSelected", "no"}},
       {{"action", "none"}, {"direction", direction}, {"messageKey", "translation.failed.originalPreserved"},
        {"reasonKey", "translation.failed.unsupported"}, {"worthRetrying", false}}},
      {"direction of another kind", {{"reason", "unsupported"}, {"direction", Value::array({"ru", "en"})}, {"sourceIsSelected", false}},
       {{"action", "none"}, {"direction", nullptr}, {"messageKey", "translation.failed.unsupported"},
        {"reasonKey", "translation.failed.unsupported"}, {"worthRetrying", false}}},
  };
  for (const auto& c : cases) EXPECT_EQ(call_json(pelko_translation_failure, c.request), c.answer) << c.name;
  // Reasons are matched exactly, so "Failed" is refused just like an empty, missing or numeric
  // one.
  for (const char* bad : {R"({"reason":"Failed"})", R"({"reason":""})", R"({})", R"({"reason":1})", "[]"}) {
    EXPECT_EQ(call(pelko_translation_failure, bad), std::nullopt) << bad;
  }
  EXPECT_EQ(call(pelko_translation_failure_reasons, nullptr),
            R"({"reasons":["noDirectRoute","unsupported","failed","downloadRefused","downloadTimedOut","cancelled"]})");
}

TEST(LocalTranslatorGate, PiecesAndLanguages) {
  const std::string empty = R"({"failed":"модель вернула пустой кусок"})";
  const std::string loop = R"({"failed":"модель зациклилась на повторе"})";
  const std::string pass = R"({"failed":null})";
  // A piece may have up to three times the clusters of its chunk: for "ab" the limit is 6, so
  // "abcdef" passes and "abcdefg" is a loop. Surrounding spaces count too, which makes " bcdef "
  // seven. The blank check comes first: the piece of a space, a newline and a no-break space has
  // three clusters against a limit of 0, yet is reported as empty.
  const struct {
    // The row with the accent and the emoji settles the unit of length. It has three clusters
    // against one and passes, while in code points it would be 7 against 2, over a limit of 6.
    std::string request;
    // A language mismatch fails only with hasToken true, unverifiable false and a detected
    // language present. The comparison is case-sensitive, so zh-hans fails for zh-Hans. Field
    // types are checked even where the flags would let the request pass, so a detected value of 5
    // is refused.
    std::optional<std::string> answer;
  } cases[] = {
      {R"({"kind":"piece","chunk":"","piece":" \n\u00a0"})", empty},
      {R"({"kind":"piece","chunk":"","piece":"a"})", loop},
      {R"({"kind":"piece","chunk":"ab","piece":"abcdef"})", pass},
      {R"({"kind":"piece","chunk":"ab","piece":"abcdefg"})", loop},
      {R"({"kind":"piece","chunk":"ab","piece":" bcde "})", pass},
      {R"({"kind":"piece","chunk":"ab","piece":" bcdef "})", loop},
      // A letter with a combining accent and a family emoji are one cluster each.
      {"{\"kind\":\"piece\",\"chunk\":\"e\u0301\",\"piece\":\"e\u0301e\u0301\xF0\x9F\x91\xA8\u200D\xF0\x9F\x91\xA9\"}", pass},
      {R"({"kind":"language","hasToken":false,"unverifiable":false,"target":"de","detected":"fr"})", pass},
      {R"({"kind":"language","hasToken":true,"unverifiable":true,"target":"de","detected":"fr"})", pass},
      {R"({"kind":"language","hasToken":true,"unverifiable":false,"target":"de"})", pass},
      {R"({"kind":"language","hasToken":true,"unverifiable":false,"target":"de","detected":null})", pass},
      {R"({"kind":"language","hasToken":true,"unverifiable":false,"target":"de","detected":"de"})", pass},
      {R"({"kind":"language","hasToken":true,"unverifiable":false,"target":"zh-Hans","detected":"zh-hans"})",
       R"({"failed":"модель вернула zh-hans вместо zh-Hans"})"},
      {R"({"kind":"language","hasToken":false,"unverifiable":true,"target":"de","detected":5})", std::nullopt},
      {R"({"kind":"language","hasToken":true,"target":"de"})", std::nullopt},
      {R"({"kind":"piece","chunk":"a"})", std::nullopt},
      {R"({"kind":"Piece","chunk":"a","piece":"a"})", std::nullopt},
      {R"({"chunk":"a","piece":"a"})", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_local_translator_gate, c.request), c.answer) << c.request;
}

}  // namespace
}  // namespace pelko::testing
