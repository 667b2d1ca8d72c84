/*
 * Tests both directions of fact extraction: building the prompt from transcript lines, and parsing
 * the model's answer back into facts tied to those lines. Each direction has two forms, chosen by
 * the scheme key: "windows" selects a plain list of bracketed line numbers, and otherwise a JSON
 * object is used. The parse tests build their transcript with window, then go through parse_list
 * and list_facts for the list form or parse_object for the object form. What matters throughout is
 * which cited lines survive as evidence, since a fact left without any is dropped.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

const Value two_lines = {{{"channel", "me"}, {"text", "We ship Friday."}},
                         {{"channel", "participants"}, {"speaker", 2}, {"text", "Fine."}}};

TEST(SummaryExtractionPrompt, ListFormWithContext) {
  // Speaker names are ordered by number, so 2 comes before 10 although "10" sorts first as text.
  // They are trimmed, key 0 names "me", and the non-numeric key "x" and the blank name for 3 are
  // left out. The context line with speaker 0 carries the plain channel tag, not "speaker0".
  const Value prompt = call_json(pelko_summary_extraction_prompt,
                                 {{"scheme", "windows"},
                                  {"outputLanguage", "ru"},
                                  {"detail", "brief"},
                                  {"lines", two_lines},
                                  {"contextBefore", {{{"channel", "participants"}, {"speaker", 0}, {"text", "Hi"}}}},
                                  {"speakerNames", {{"10", "Ten"}, {"2", " Anna "}, {"0", "Oleg"}, {"x", "No"}, {"3", " "}}}});
  const std::string instructions = prompt["instructions"];
  EXPECT_TRUE(instructions.starts_with("You extract facts from one part of a meeting transcript. Answer with ONLY a "
                                       "list, one fact per line, each line in the form `[line numbers] fact`, for "
                                       "example `[0,1] Релиз перенесли на пятницу.`. The bracketed"));
  EXPECT_NE(instructions.find("Write each fact in Russian, one complete sentence"), std::string::npos);
  EXPECT_TRUE(instructions.ends_with("if the lines contain no facts, answer `none`."));
  EXPECT_EQ(prompt["userMessage"],
            "Speakers: me is Oleg, speaker2 is Anna, speaker10 is Ten. Two tags sharing one name are the SAME person, "
            "split in two by the voice grouping \u2014 never write them up as two people talking to each other. Use "
            "these names when you write \"text\", but keep \"owner\" as the tag.\n\n"
            "Context before (do NOT extract facts from these lines, they only help you understand):\n"
            "[participants] Hi\n\n"
            "Transcript lines (extract facts ONLY from these):\n[0][me] We ship Friday.\n[1][speaker2] Fine.\n\n"
            "Write one fact per separate point: if a sentence lists several items, decisions or requirements, give "
            "each its own fact.\n\nKeep the concrete details from the lines in every fact: names of people and "
            "teams, technologies, products, numbers and dates. Do not replace them with general words like \"the "
            "system\" or \"the speaker\".\n\nWrite every fact in Russian.");

  const Value plain = {{"scheme", "windows"}, {"outputLanguage", "en"}, {"detail", "x"}, {"lines", Value::array()}};
  // An empty context list must produce the same prompt as no context at all, without a heading
  // that has nothing under it.
  Value with_empty_context = plain;
  with_empty_context["contextBefore"] = Value::array();
  with_empty_context["contextAfter"] = Value::array();
  EXPECT_EQ(call_json(pelko_summary_extraction_prompt, plain), call_json(pelko_summary_extraction_prompt, with_empty_context));
  EXPECT_TRUE(call_json(pelko_summary_extraction_prompt, plain)["userMessage"].get<std::string>().starts_with(
      "Transcript lines (extract facts ONLY from these):\n\n\nWrite one fact"));
  Value bad_context = plain;
  // A context of the wrong type is refused instead of being treated as absent.
  bad_context["contextAfter"] = "x";
  EXPECT_FALSE(call(pelko_summary_extraction_prompt, json::write(bad_context)));
}

TEST(SummaryExtractionPrompt, ObjectForm) {
  // The scheme is matched with case, so "Windows" falls through to the object form, whereas the
  // language "EN" is accepted. The only speaker name is blank, so no line about speakers appears.
  const Value prompt = call_json(pelko_summary_extraction_prompt, {{"scheme", "Windows"},
                                                                   {"outputLanguage", "EN"},
                                                                   {"detail", "detailed"},
                                                                   {"preset", "standard"},
                                                                   {"lines", Value::array()},
                                                                   {"speakerNames", {{"1", " "}}}});
  EXPECT_EQ(prompt["userMessage"],
            "Preset: standard\nTranscript lines:\n\n\nLeave \"owner\" exactly as \"me\" or the speaker tag \u2014 "
            "never translate it and never replace it with a name. Write every \"text\", \"subjectKey\" and "
            "\"deadline\" in English.");
  const std::string instructions = prompt["instructions"];
  EXPECT_TRUE(instructions.starts_with("You extract structured facts from one chunk of a meeting transcript."));
  EXPECT_NE(instructions.find("in English, whatever language the transcript itself is in. Give each \"text\" two or "
                              "three sentences. Example: \"The release was moved to Friday. Alex"),
            std::string::npos);
  EXPECT_TRUE(instructions.ends_with("still red on Thursday.\""));

  // Each request breaks one rule: the preset is missing, a line has no text, or the detail is
  // missing.
  for (const char* request : {R"({"outputLanguage":"en","detail":"brief","lines":[]})",  // object form needs a preset
                              R"({"outputLanguage":"en","detail":"brief","preset":"p","lines":[{"channel":"me"}]})",
                              R"({"outputLanguage":"en","preset":"p","lines":[]})"}) {
    EXPECT_FALSE(call(pelko_summary_extraction_prompt, request)) << request;
  }
}

// Line i has the id "L" plus i and ends at 10 * i, so expected evidence and creation times can be
// read off the index. Every line contains the same budget phrase, which lets one excerpt match
// them all.
Value window(std::size_t count) {
  Value lines = Value::array();
  for (std::size_t i = 0; i < count; ++i) {
    lines.push_back({{"id", "L" + std::to_string(i)}, {"endOffset", 10.0 * static_cast<double>(i)},
                     {"text", "line " + std::to_string(i) + " Budget is Ten thousand"}});
  }
  return lines;
}

// Returns the raw result, so a test can tell a refused answer from an accepted one with no facts.
std::optional<std::string> parse_list(const std::string& answer, const Value& lines) {
  return call(pelko_summary_extraction_parse, json::write({{"scheme", "windows"}, {"answer", answer}, {"lines", lines}}));
}

Value list_facts(const std::string& answer, const Value& lines) {
  const auto parsed = parse_list(answer, lines);
  EXPECT_TRUE(parsed) << answer;
  return parsed ? (*json::parse(*parsed))["facts"] : Value();
}

TEST(SummaryExtractionParse, ListForm) {
  // The lines here are bare numbers, which are refused once the answer holds a fact (see the last
  // check of this test). An answer of "none" is therefore settled before the lines are read.
  for (const char* none : {"", "  \n", "none", "None.", "`none`", "NONE"}) {
    EXPECT_EQ(parse_list(none, {1, 2}), R"({"facts":[]})") << none;
  }
  // Text with no bracketed line is refused as a whole, while a well-formed line citing a number
  // outside the window only loses its fact.
  EXPECT_FALSE(parse_list("The meeting was short.", window(3)));
  EXPECT_EQ(list_facts("[9] Nothing here", window(3)), Value::array());

  // The creation time is the end offset of L2, the later cited line: 10 * 2 = 20.
  EXPECT_EQ(list_facts("- [0, 2] Budget agreed", window(3)),
            Value::parse(R"([{"createdAt":20.0,"deadline":null,"evidence":["L0","L2"],"excerpt":"","kind":"topic",)"
                         R"("owner":null,"subjectKey":"","text":"Budget agreed"}])"));
  struct Case {
    const char* answer;
    Value evidence;
    const char* text;
  };
  // Repeated numbers are removed before the limit of three applies, so "[1,1,1,2]" still reaches
  // L2 and "[1,2,3,4]" stops at L3. A range is not expanded: "[0-3]" yields only its first number.
  // Adjacent groups are joined, and bullets, backticks and quotes around the text are removed.
  const Case cases[] = {
      {"* [1] \"Quoted phrase\"", {"L1"}, "Quoted phrase"},
      {"[0-3] Range", {"L0"}, "Range"},
      {"[1,1,1,2] Repeats", {"L1", "L2"}, "Repeats"},
      {"[1,2,3,4] Many", {"L1", "L2", "L3"}, "Many"},
      {"[1] [4] Two groups", {"L1", "L4"}, "Two groups"},
      {"[1],[4] Comma groups", {"L1", "L4"}, "Comma groups"},
      {"\u2022 `[3]`\u00AB\u00BBGuarded\u201D", {"L3"}, "Guarded"},
      {"[3] \u00AB Spaced \u00BB", {"L3"}, "Spaced"},
      {"[2] text [with open", {"L2"}, "text [with open"},
  };
  for (const auto& c : cases) {
    const Value facts = list_facts(c.answer, window(5));
    // Must stop the test on a wrong count, because the checks below index the first fact.
    ASSERT_EQ(facts.size(), 1u) << c.answer;
    EXPECT_EQ(facts[0]["evidence"], c.evidence) << c.answer;
    EXPECT_EQ(facts[0]["text"], c.text) << c.answer;
  }
  // Closed brackets without a usable number still count as list form, so the answer is accepted
  // with no facts; an unclosed bracket or a blank text leaves nothing in list form, and the answer
  // is refused.
  EXPECT_EQ(list_facts("[] Empty group\n[x] No digits", window(2)), Value::array());
  EXPECT_FALSE(parse_list("[1 never closed", window(2)));
  EXPECT_FALSE(parse_list("[1]   ", window(2)));

  // A line whose id is null cannot serve as evidence, so the fact citing it disappears and only
  // the other one is kept.
  Value null_id = window(2);
  null_id[1]["id"] = nullptr;
  EXPECT_EQ(list_facts("[1] Gone\r\n[0] Kept", null_id).size(), 1u);
  EXPECT_FALSE(parse_list("[0] x", {1}));
}

// Sends no scheme, which selects the object form. A refused answer becomes the string "null
// answer", so it cannot be confused with an empty list of facts.
Value parse_object(const std::string& answer, const Value& lines, const Value& names = nullptr) {
  Value request = {{"answer", answer}, {"lines", lines}};
  if (!names.is_null()) request["speakerNames"] = names;
  const auto parsed = call(pelko_summary_extraction_parse, json::write(request));
  return parsed ? (*json::parse(*parsed))["facts"] : Value("null answer");
}

TEST(SummaryExtractionParse, ObjectFormRepairsACutAnswer) {
  // The text before the first brace is skipped and the answer breaks off inside A3. The repair
  // drops that unfinished entry and closes the rest, leaving T, A1 and A2.
  const std::string cut =
      R"(Here: {"topics":[{"text":"T","evidenceLineIDs":["0"]}],"actions":[{"text":"A1","evidenceLineIDs":["1"]},)"
      R"({"text":"A2","evidenceLineIDs":["2"]},{"text":"A3","evid)";
  const Value facts = parse_object(cut, window(3));
  ASSERT_EQ(facts.size(), 3u);
  EXPECT_EQ(facts[2]["text"], "A2");
  EXPECT_EQ(facts[2]["kind"], "action");
  EXPECT_EQ(parse_object("no object here", window(3)), "null answer");
  EXPECT_EQ(parse_object("} then {", window(3)), "null answer");
  // Only a cut end is repaired; a missing comma in the middle is still refused.
  EXPECT_EQ(parse_object(R"({"topics": [1 2]})", window(3)), "null answer");
  EXPECT_EQ(parse_object(R"({"topics":[]})", Value({{{"id", "a"}}})), "null answer");  // a line needs its text
}

TEST(SummaryExtractionParse, ObjectFormEvidenceAndOwners) {
  const auto evidence_of = [](const Value& cited, std::size_t lines) {
    const Value answer = {{"decisions", {{{"text", "D"}, {"evidenceLineIDs", cited}}}}};
    const Value facts = parse_object(json::write(answer), window(lines));
    return facts.empty() ? Value() : facts[0]["evidence"];
  };
  // Ids and zero-based indexes may be mixed. Index 5 is outside five lines but reaches L5 once
  // there are six.
  EXPECT_EQ(evidence_of({"x", "L2", 5}, 5), Value({"L2"}));
  EXPECT_EQ(evidence_of({"x", "L2", 5}, 6), Value({"L2", "L5"}));
  EXPECT_EQ(evidence_of("2", 3), Value({"L2"}));
  EXPECT_EQ(evidence_of({"L1", "#1", 3.0, "1", "0"}, 4), Value({"L1", "L1", "L1"}));

  // With no cited lines, evidence is found by searching for the excerpt, ignoring case,
  // punctuation and extra spaces. All five lines match and the first three are taken. "?!" leaves
  // nothing to search for, so R2 is dropped, while the kept excerpt is returned untouched.
  const Value by_excerpt = {{"risks", {{{"text", "R"}, {"excerpt", "  ...BUDGET is  ten!"}},
                                       {{"text", "R2"}, {"excerpt", "?!"}}}}};
  const Value found = parse_object(json::write(by_excerpt), window(5));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]["evidence"], Value({"L0", "L1", "L2"}));
  EXPECT_EQ(found[0]["excerpt"], "  ...BUDGET is  ten!");

  struct Case {
    const char* kind;
    Value owner;
    Value expected;
  };
  // Speaker 0 is named in Cyrillic, so the Latin "Anna" finds no one, while the padded upper-case
  // Cyrillic name becomes "__me__". A speaker tag needs a number above zero and nothing after it:
  // "Speaker 02" becomes "speaker2", "speaker 3x" gives null. Decisions carry no owner, even for
  // "me".
  const Case cases[] = {
      {"actions", "Anna", nullptr},      {"actions", " АННА ", "__me__"}, {"actions", "ME", "__me__"},
      {"actions", "speaker0", nullptr},  {"actions", "SPEAKER 3", "speaker3"}, {"actions", "Speaker 02", "speaker2"},
      {"actions", "speaker 3x", nullptr}, {"actions", 3, nullptr},            {"decisions", "me", nullptr},
  };
  for (const auto& c : cases) {
    const Value answer = {{c.kind, {{{"text", "X"}, {"owner", c.owner}, {"evidenceLineIDs", {"0"}}, {"deadline", 5}}}}};
    const Value facts = parse_object(json::write(answer), window(1), {{"0", "Анна"}});
    ASSERT_EQ(facts.size(), 1u);
    EXPECT_EQ(facts[0]["owner"], c.expected) << c.owner;
    // The deadline is passed through as given, even when it is a number.
    EXPECT_EQ(facts[0]["deadline"], 5);
  }
}

}  // namespace
}  // namespace pelko::testing
