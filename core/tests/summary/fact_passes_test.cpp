/*
 * Exercises the prompt builders and answer parsers of four passes over numbered facts:
 * classification, importance, enrichment and translation. Each parser test goes through a small
 * helper that writes the request, makes the call and picks one list out of the reply. The helper
 * returns the text "null answer" when the call yields nothing, so an unreadable answer stays
 * distinct from a readable one whose slots are null. A slot's index is the fact number, counted
 * from 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// The two speaker values differ on purpose: the integer 3 is listed as `speaker3` even on channel
// `me`, while 2.0 is not taken as a speaker number and the line falls back to its channel. The
// second fact has an empty `lines` array, which is still valid.
const Value two_facts = {
    {{"kind", "topic"}, {"text", "Budget"},
     {"lines", {{{"channel", "me"}, {"speaker", 3}, {"text", "a"}}, {{"channel", "participants"}, {"speaker", 2.0}, {"text", "b"}}}}},
    {{"kind", "risk"}, {"text", "Late"}, {"lines", Value::array()}}};

TEST(SummaryFactPasses, FactListings) {
  const Value classification = call_json(pelko_summary_classification_prompt, {{"facts", two_facts}});
  // Facts are parted by a blank line, and a fact without lines keeps its `Lines:` heading with no
  // newline after it.
  EXPECT_EQ(classification["userMessage"], "Fact 0: Budget\n  Lines:\n   [speaker3] a\n   [participants] b\n\nFact 1: Late\n  Lines:");
  EXPECT_TRUE(classification["instructions"].get<std::string>().ends_with("for example 0 d. Nothing else."));
  const Value importance = call_json(pelko_summary_importance_prompt, {{"facts", two_facts}});
  EXPECT_TRUE(importance["userMessage"].get<std::string>().starts_with("Fact 0 (topic): Budget\n  Lines:"));
  const Value enrichment = call_json(pelko_summary_enrich_prompt, {{"language", "UK"}, {"facts", two_facts}});
  // Enrichment uses the same listing as classification; only the importance listing adds the kind
  // in brackets.
  EXPECT_EQ(enrichment["userMessage"], classification["userMessage"]);
  const std::string instructions = enrichment["instructions"];
  // The capital code `UK` is not matched, so the instructions name English.
  EXPECT_TRUE(instructions.ends_with("is already in English. Answer with ONLY one line per fact in the form `<fact number>: <sentence>`."));
  EXPECT_EQ(call_json(pelko_summary_classification_prompt, {{"facts", Value::array()}})["userMessage"], "");
  // Refused are a fact without `lines`, a line that has only text, and a request without `facts`.
  // An empty `facts` array is accepted and gives an empty message.
  for (const char* refused : {R"({"facts":[{"text":"a"}]})", R"({"facts":[{"text":"a","lines":[{"text":"x"}]}]})", "{}"}) {
    EXPECT_FALSE(call(pelko_summary_classification_prompt, refused)) << refused;
  }
  EXPECT_FALSE(call(pelko_summary_importance_prompt, R"({"facts":[{"text":"a","lines":[]}]})"));  // no kind
}

// `count` sets the length of the returned list, so facts the answer never mentions come back as
// null.
Value kinds(const std::string& answer, int count = 10) {
  const auto parsed = call(pelko_summary_classification_parse, json::write({{"answer", answer}, {"factCount", count}}));
  return parsed ? (*json::parse(*parsed))["kinds"] : Value("null answer");
}

TEST(SummaryClassification, ParseLinesThenJson) {
  // The first line for a number claims its slot even if its word is unknown: `5 decisions` leaves
  // 5 null and the later `5 d` cannot fill it, just as `6 a` wins over `6 d`. Case, a closing full
  // stop and a missing space (`4d`) do not matter.
  const Value read = kinds("0 d\n1. Decision\n2 - open question\n3: RISK.\n4d\n5 decisions\n5 d\n6 a\n6 d\n7 x", 8);
  EXPECT_EQ(read, Value({"decision", "decision", "openQuestion", "risk", "decision", nullptr, "action", nullptr}));
  // A well-formed line whose number is out of range still counts as an answer, so this gives nulls
  // rather than no reply.
  EXPECT_EQ(kinds("7 r", 3), Value({nullptr, nullptr, nullptr}));
  // A line has to begin with the number itself; a word, dash or asterisks before it make it
  // unreadable here.
  EXPECT_EQ(kinds("Fact 0: d\n- 0 d\n**0** d"), "null answer");
  EXPECT_EQ(kinds("", 3), "null answer");
  EXPECT_EQ(kinds("none", 3), "null answer");
  EXPECT_EQ(kinds("0 t", 0), Value::array());

  const std::string fenced = "```json\n[{\"i\": 0, \"kind\": \"risk\"}, {\"i\": \"+1\", \"kind\": \"d\"}, "
                             "{\"i\": \"1\", \"kind\": \"topic\"}, {\"i\": 2, \"kind\": \"Decision\"}, {\"kind\": \"topic\"}]\n```";
  // In the JSON form the kind must match exactly, so `Decision` leaves slot 2 null although the
  // line form accepts it. The entry without `i` is passed over, and the two entries with a text
  // index leave slot 1 null.
  EXPECT_EQ(kinds(fenced, 3), Value({"risk", nullptr, nullptr}));
  // One readable line is enough for the JSON to be ignored: fact 0 becomes `topic`, not `risk`.
  EXPECT_EQ(kinds(fenced + "\n0 t", 3), Value({"topic", nullptr, nullptr}));
  // Nulls instead of "null answer" show that the array was found after `[x]` and despite the
  // brackets inside its string; only the kind `[risk]` is unknown.
  EXPECT_EQ(kinds("see [x] and [{\"i\":1,\"kind\":\"[risk]\"}]", 2), Value({nullptr, nullptr}));
  EXPECT_EQ(kinds("[{\"i\":1,\"kind\":\"risk\"}]", 2), Value({nullptr, "risk"}));
  EXPECT_FALSE(call(pelko_summary_classification_parse, R"({"answer":"0 d","factCount":1.0})"));
}

// The facts travel with the answer because the stored score depends on kind and text, and their
// number sets the list length.
Value importance(const std::string& answer, const Value& facts) {
  const auto parsed = call(pelko_summary_importance_parse, json::write({{"answer", answer}, {"facts", facts}}));
  return parsed ? (*json::parse(*parsed))["importance"] : Value("null answer");
}

TEST(SummaryImportance, ScoresAndTheScoreOneRule) {
  const Value plain(10, Value{{"kind", "risk"}, {"text", "x"}});
  // Only the leading digit counts, so `4/5` and `4.5` both give 4. The later `0 1` does not
  // replace the 4 already read for fact 0.
  EXPECT_EQ(importance("0 4\n1: 5\n2 - 3 (minor)\n3 4/5\n4 4.5\n0 1", plain),
            Value({4, 5, 3, 4, 4, nullptr, nullptr, nullptr, nullptr, nullptr}));
  // None of these is a score: it must lie in 1 to 5 and must not run on into another digit or a
  // letter.
  EXPECT_EQ(importance("5 45\n6 0\n7 6\n8 4a\n9 high", plain), "null answer");
  EXPECT_EQ(importance("0 3", Value::array()), Value::array());
  EXPECT_EQ(importance("0 3", Value({"not a fact"})), "null answer");

  struct Case {
    const char* kind;
    const char* text;
    int stored;
  };
  // The model always answers 1 here; `stored` is what remains of it. Decisions and open questions
  // are raised to 2, and so is a topic with a digit, a fraction sign or ten words, while nine
  // words keep the 1. In the last two rows the apostrophe matters: U+2019 keeps 1, the ASCII one
  // in the capitalised word gives 2.
  const Case cases[] = {
      {"decision", "Greetings", 2},
      {"topic", "Greetings and small talk.", 1},
      {"topic", "They will meet tomorrow.", 2},
      {"openQuestion", "Who has access to the staging server?", 2},
      {"topic", "Point 3", 2},
      {"topic", "Half \u00BD", 2},
      {"topic", "a b c d e f g h i j", 2},
      {"topic", "a b c d e f g h i", 1},
      {"topic", "A check-in", 2},
      {"topic", "п\u2019ять", 1},
      {"topic", "П'ять", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(importance("0 1", Value({{{"kind", c.kind}, {"text", c.text}}})), Value({c.stored})) << c.text;
  }
}

Value rewrites(const std::string& answer, const Value& facts) {
  const auto parsed = call(pelko_summary_enrich_parse, json::write({{"answer", answer}, {"facts", facts}}));
  return parsed ? (*json::parse(*parsed))["texts"] : Value("null answer");
}

TEST(SummaryEnrichment, ParseChecksEachRewrite) {
  const Value one = {{{"text", "Short fact"}}};
  // The number may follow `Fact` or `fact` and needs a mark after it. The next loop shows what
  // fails: no mark, `FACT` in capitals, a colon before the number, or no sentence.
  for (const char* line : {"0: A sentence", "Fact 0: A sentence", "fact 0 - A sentence", "<0>: A sentence",
                           "0) A sentence", "0. A sentence"}) {
    EXPECT_EQ(rewrites(line, one), Value({"A sentence"})) << line;
  }
  for (const char* line : {"0 A sentence", "FACT 0: A sentence", "Fact: 0 A sentence", "0:"}) {
    EXPECT_EQ(rewrites(line, one), "null answer") << line;
  }
  const Value hundred = {{{"text", std::string(100, 'a')}}};
  // A rewrite under half the length of its fact is dropped: for 100 characters, 49 fail and 50
  // pass. The upper limit is 400, tested against a ten-character fact. A dropped rewrite leaves
  // null in its slot.
  EXPECT_EQ(rewrites("0: " + std::string(49, 'b'), hundred), Value({nullptr}));
  EXPECT_EQ(rewrites("0: " + std::string(50, 'b'), hundred), Value({std::string(50, 'b')}));
  EXPECT_EQ(rewrites("0: " + std::string(401, 'b'), one), Value({nullptr}));
  EXPECT_EQ(rewrites("0: " + std::string(400, 'b'), one), Value({std::string(400, 'b')}));
  // The script is compared, not the language: Latin text for a Cyrillic fact is dropped, Russian
  // for a Ukrainian fact is kept.
  EXPECT_EQ(rewrites("0: The release moved", Value({{{"text", "Релиз перенесли"}}})), Value({nullptr}));
  EXPECT_EQ(rewrites("0: Релиз перенесли", Value({{{"text", "Реліз перенесли"}}})), Value({"Релиз перенесли"}));
  // Unlike in classification, a failed line does not claim its slot: `ok` is too short for this
  // fact, so the second line is used.
  EXPECT_EQ(rewrites("0: ok\n0: A full sentence here", Value({{{"text", "A vague fact"}}})), Value({"A full sentence here"}));
  EXPECT_EQ(rewrites("0: fine", Value({"not a fact"})), "null answer");
}

Value translations(const std::string& answer, int count = 2) {
  const auto parsed = call(pelko_summary_fact_translation_parse, json::write({{"answer", answer}, {"factCount", count}}));
  return parsed ? (*json::parse(*parsed))["translations"] : Value("null answer");
}

TEST(SummaryFactTranslation, PromptAndParse) {
  const Value prompt = call_json(pelko_summary_fact_translation_prompt, {{"language", "ru"}, {"texts", {"A.", "B."}}});
  EXPECT_EQ(prompt["userMessage"], "0. A.\n1. B.");
  EXPECT_EQ(prompt["instructions"],
            "Translate each numbered fact into Russian. Keep names, numbers, product names and Latin-script terms as "
            "they are, keep one sentence per fact, add nothing and drop nothing. Answer with ONLY one line per fact in "
            "the form `<number>. <translation>`, nothing else.");
  // An unsupported code falls back to English, and an empty list of texts still yields
  // instructions.
  EXPECT_NE(call_json(pelko_summary_fact_translation_prompt, {{"language", "de"}, {"texts", Value::array()}})["instructions"]
                .get<std::string>()
                .find("into English."),
            std::string::npos);
  EXPECT_FALSE(call(pelko_summary_fact_translation_prompt, R"({"language":"ru","texts":["a",1]})"));

  EXPECT_EQ(translations("0) один\n1 - два"), Value({"один", "два"}));
  // Spaces around the number, the mark and the text are dropped. Of the bracketed forms below,
  // `1]` is read but `[1]` is not, as it does not start with a digit.
  EXPECT_EQ(translations("  1 .  two  "), Value({nullptr, "two"}));
  EXPECT_EQ(translations("[1] two"), "null answer");
  EXPECT_EQ(translations("1] two"), Value({nullptr, "two"}));
  // The first line for a number wins, as in classification.
  EXPECT_EQ(translations("1. first\n1. second"), Value({nullptr, "first"}));
  EXPECT_EQ(translations("5. five", 1), Value({nullptr}));
  EXPECT_EQ(translations("Sure, here you go:"), "null answer");
  EXPECT_EQ(translations(""), "null answer");
  // The dot ends the number, so this is fact 0 with the text `5 text`.
  EXPECT_EQ(translations("0.5 text"), Value({"5 text", nullptr}));
  // Numbering that starts at 1 is not shifted back: `a` lands in slot 1, slot 0 stays null and
  // fact 2 is out of range.
  EXPECT_EQ(translations("1. a\n2. b"), Value({nullptr, "a"}));
  EXPECT_EQ(translations("0. a\r\n1. b"), Value({"a", "b"}));
  // The count must be written as an integer; 2.0 is refused.
  EXPECT_FALSE(call(pelko_summary_fact_translation_parse, R"({"answer":"0. a","factCount":2.0})"));
}

}  // namespace
}  // namespace pelko::testing
