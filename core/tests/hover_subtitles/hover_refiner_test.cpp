/*
 * Checks the rules around a refined translation: which words look protected, which scripts a text
 * uses, whether those scripts fit the target language, and which message key a failure maps to.
 * The script profile gives counts in the same form that the match entry reads, though the match
 * cases here write their counts by hand.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(HoverRefiner, ProtectedWords) {
  // A capital in any position or a digit marks a word in these cases, and capitals outside ASCII
  // count too. A single letter is not enough, so "X" stays unprotected.
  const std::pair<const char*, bool> cases[] = {
      {"Anna", true},   {"x", false},      {"X", false},         {"iPhone", true},   {"utf8", true},
      {"abc", false},   {"кошка", false},  {"Кошка", true},      {"self-made", false}, {"\u00c9t", true},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(call_json(pelko_hover_refiner_looks_protected, {{"value", value}}), (Value{{"looksProtected", expected}})) << value;
  }
}

TEST(HoverRefiner, ScriptProfile) {
  // Spaces, digits and punctuation are not counted, and a script that does not occur gets no key
  // instead of a zero. hanText collects the Han characters themselves.
  EXPECT_EQ(call(pelko_hover_refiner_script_profile, R"({"text":"Hello, мир 漢字!"})"),
            R"({"counts":{"cyrillic":3,"han":2,"latin":5},"hanText":"漢字"})");
  EXPECT_EQ(call(pelko_hover_refiner_script_profile, R"({"text":"1, 2 — 3!"})"), R"({"counts":{},"hanText":""})");
  EXPECT_EQ(call(pelko_hover_refiner_script_profile, R"({"text":"नम ひら"})"), R"({"counts":{"devanagari":2,"kana":2},"hanText":""})");
}

TEST(HoverRefiner, ScriptMatches) {
  struct Case {
    Value counts;
    const char* target;
    bool no_traditional;
    bool no_simplified;
    // Empty means the request must be refused, as for an unknown target code or one in the wrong
    // case.
    std::optional<bool> matches;
  };
  // A script foreign to the target fails the match by being listed at all, even with a count of 0,
  // as in latin 3 with cyrillic 0 for "en". Empty counts match. Han alone fits "ja" but not "ko",
  // which accepts it beside hangul. For Chinese, Han is not enough: zh-Hans also needs
  // hasNoTraditionalEvidence, and zh-Hant needs hasNoSimplifiedEvidence.
  const Case cases[] = {
      {{{"latin", 5}}, "de", false, false, true},
      {{{"latin", 5}}, "ru", false, false, false},
      {Value::object(), "ko", false, false, true},
      {Value::object(), "xx", false, false, std::nullopt},
      {{{"latin", 5}}, "EN", false, false, std::nullopt},
      {{{"han", 2}}, "ja", false, false, true},
      {{{"kana", 2}}, "ja", false, false, true},
      {{{"han", 2}, {"latin", 1}}, "ja", false, false, false},
      {{{"han", 3}}, "ko", false, false, false},
      {{{"hangul", 4}, {"han", 1}}, "ko", false, false, true},
      {{{"han", 4}}, "zh-Hans", false, false, false},
      {{{"han", 4}}, "zh-Hans", true, false, true},
      {{{"han", 4}}, "zh-Hant", true, false, false},
      {{{"han", 4}}, "zh-Hant", false, true, true},
      {{{"latin", 3}, {"cyrillic", 0}}, "en", false, false, false},
      {{{"latin", 2.5}}, "en", false, false, true},
      {{{"latin", 2.5}, {"cyrillic", 1}}, "en", false, false, false},
      {{{"cyrillic", 2}}, "sr-Cyrl", false, false, true},
  };
  for (const auto& c : cases) {
    const Value request = {{"counts", c.counts}, {"target", c.target}, {"hasNoTraditionalEvidence", c.no_traditional},
                           {"hasNoSimplifiedEvidence", c.no_simplified}};
    const auto answer = call(pelko_hover_refiner_script_matches, json::write(request));
    if (!c.matches) {
      EXPECT_EQ(answer, std::nullopt) << request.dump();
    } else {
      EXPECT_EQ(answer, json::write({{"matches", *c.matches}})) << request.dump();
    }
  }
  // An evidence flag of the wrong type reads as false and is not refused, unlike counts of the
  // wrong type below.
  EXPECT_EQ(call(pelko_hover_refiner_script_matches, R"({"counts":{"han":1},"target":"zh-Hans","hasNoTraditionalEvidence":"yes"})"),
            R"({"matches":false})");
  EXPECT_EQ(call(pelko_hover_refiner_script_matches, R"({"counts":[],"target":"en"})"), std::nullopt);
}

TEST(HoverRefiner, MessageKeys) {
  // Names are matched exactly, so "Rewriter.failed" with a capital is unknown. Unknown names share
  // the badAnswer key, which keeps free text such as "prose" from going without a message.
  const std::pair<const char*, const char*> cases[] = {
      {"rewriter.modelDownloading", "hover.panel.ai.modelDownloading"},
      {"rewriter.unsupportedDevice", "hover.panel.ai.off"},
      {"rewriter.disabledBySystem", "hover.panel.ai.off"},
      {"rewriter.paused", "hover.panel.ai.paused"},
      {"rewriter.tooLong", "hover.panel.ai.tooLong"},
      {"rewriter.timedOut", "hover.panel.ai.timedOut"},
      {"changedProtectedContent", "hover.panel.ai.changedNames"},
      {"wrongTargetLanguage", "hover.panel.ai.wrongLanguage"},
      {"rewriter.failed", "hover.panel.ai.badAnswer"},
      {"Rewriter.failed", "hover.panel.ai.badAnswer"},
      {"prose", "hover.panel.ai.badAnswer"},
  };
  for (const auto& [fallback, key] : cases) {
    EXPECT_EQ(call_json(pelko_hover_refinement_message_key, {{"fallback", fallback}}), (Value{{"key", key}})) << fallback;
  }
  EXPECT_EQ(call(pelko_hover_refinement_message_key, R"({"fallback":null})"), std::nullopt);
}

}  // namespace
}  // namespace pelko::testing
