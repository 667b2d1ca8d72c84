/*
 * Checks the rendering of a meeting summary as Markdown and plain text, either from a layer of
 * facts or from prose that was composed beforehand. Each test builds facts, adjusts single fields,
 * wraps them in a layer and sends the request through one helper that fills in the meeting ID. The
 * expected strings are exact, so blank lines, section order and link format are part of the
 * contract. Plain text carries the same content without the citation links, and the used fact IDs
 * are listed in the order in which the text uses them.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// Fact and line ids of the tests: a UUID whose last digits are `n`.
std::string uuid(int n) {
  std::string tail = std::to_string(n);
  // A 32-bit int has at most 11 characters, so the padding count cannot drop below zero. For 101
  // the last group is 000000000101.
  return "00000000-0000-0000-0000-" + std::string(12 - tail.size(), '0') + tail;
}

Value fact(int id, const char* kind, const char* text, std::initializer_list<double> starts = {}) {
  Value evidence = Value::array();
  int line = 100 * id;
  for (const double start : starts) {
    evidence.push_back({{"lineID", uuid(++line)}, {"startOffset", start}, {"endOffset", start + 1}, {"excerpt", ""}});
  }
  return {{"id", uuid(id)}, {"kind", kind}, {"subjectKey", ""}, {"text", text}, {"createdAt", 0}, {"evidence", evidence}};
}

// The object is taken by value, so the caller's fact stays unchanged and calls can be nested to
// set several fields.
Value with(Value object, const char* key, const Value& value) {
  object[key] = value;
  return object;
}

Value render(Value request) {
  // Tests of a missing or numeric meeting ID must go around this helper and use call directly,
  // since it fills the gap.
  if (!request.contains("meetingID")) request["meetingID"] = "M";
  return call_json(pelko_meeting_summary_render, request);
}

Value layer(const std::vector<Value>& facts) { return {{"facts", facts}, {"version", 1}}; }

TEST(MeetingSummaryRender, NoFacts) {
  // The last preset is not a known one and still gets the same answer.
  for (const char* preset : {"standard", "brief", "lecture", "other"}) {
    const Value answer = render({{"preset", preset}});
    EXPECT_EQ(answer["markdown"], "No validated facts for this preset.\n") << preset;
    EXPECT_EQ(answer["plainText"], answer["markdown"]);
    EXPECT_EQ(answer["usedFactIDs"], Value::array());
    // No layer was sent, so this version is a default and not an echo.
    EXPECT_EQ(answer["factLayerVersion"], 1);
  }
  // An unsupported language falls back to English instead of being refused.
  const Value german = render({{"language", "de"}, {"renderedAt", 5}});
  EXPECT_EQ(german["language"], "en");
  // Compared as written text, because that shows the integer 5 coming back as a floating-point
  // number.
  EXPECT_EQ(json::write(german["renderedAt"]), "5.0");
  EXPECT_EQ(render({{"language", "ru"}})["markdown"], "Для этого пресета нет подтверждённых фактов.\n");
  EXPECT_FALSE(call(pelko_meeting_summary_render, "{}"));
  EXPECT_FALSE(call(pelko_meeting_summary_render, R"({"meetingID":1})"));
}

TEST(MeetingSummaryRender, StandardSectionsWithOwnerDeadlineAndCitation) {
  // The owner's number may carry a plus sign, so this is speaker 2, whose name is trimmed to Anna.
  // The action is listed first in the layer but shown second, because the section order is fixed;
  // the used IDs follow the shown order.
  const Value action = with(with(fact(1, "action", "Send the contract", {307}), "owner", "speaker+2"), "deadline", "Friday");
  const Value answer = render({{"factLayer", layer({action, fact(2, "topic", "Budget", {5})})},
                               {"speakerNames", {{"2", " Anna "}}}});
  // 307 s is 5 * 60 + 7, hence 05:07; 101 is the first evidence line of fact 1.
  const std::string link = "[05:07](pelkovox-meeting://M/line/" + uuid(101) + "?t=307.0)";
  EXPECT_EQ(answer["markdown"],
            "## Topics\n\n- Budget ([00:05](pelkovox-meeting://M/line/" + uuid(201) + "?t=5.0))\n\n"
            "## Action Items\n\n- Send the contract \u2014 Owner: Anna \u2014 Deadline: Friday (" + link + ")\n\n");
  EXPECT_EQ(answer["plainText"],
            "## Topics\n\n- Budget\n\n## Action Items\n\n- Send the contract \u2014 Owner: Anna \u2014 Deadline: Friday\n\n");
  EXPECT_EQ(answer["usedFactIDs"], Value({uuid(2), uuid(1)}));
}

TEST(MeetingSummaryRender, ShownFactsAndTheirOrder) {
  // A superseded fact and one of importance 1 are hidden, while a null importance hides nothing.
  // The rest are sorted by earliest start, so 10 counts for {40, 10}, and the tie with the other
  // fact at ten keeps the listed order. A fact without evidence comes before one at ten, but
  // negative zero sorts lower still, although it is listed last.
  const std::vector<Value> facts = {
      with(fact(1, "topic", "Superseded", {1}), "supersededByID", uuid(9)),
      with(fact(2, "topic", "Minor", {1}), "importance", 1),
      with(fact(3, "topic", "At thirty", {30}), "importance", nullptr),
      fact(4, "topic", "At ten", {40, 10}),
      fact(5, "topic", "No evidence"),
      fact(6, "topic", "Also at ten", {10}),
      fact(7, "topic", "Minus zero", {-0.0}),
  };
  const Value answer = render({{"factLayer", layer(facts)}});
  EXPECT_EQ(answer["plainText"],
            "## Topics\n\n- Minus zero\n- No evidence\n- At ten\n- Also at ten\n- At thirty\n\n");
}

TEST(MeetingSummaryRender, BriefAndLecture) {
  const std::vector<Value> facts = {fact(1, "risk", "Risk", {1}), fact(2, "action", "Act", {20}), fact(3, "decision", "Decide", {10}),
                       fact(4, "topic", "Topic", {5})};
  // Brief keeps decisions and actions only and orders them by time, so Decide at 10 s precedes Act
  // at 20 s. With just a risk and a topic it has nothing to show, as the next check expects.
  EXPECT_EQ(render({{"preset", "brief"}, {"factLayer", layer(facts)}})["plainText"],
            "## Highlights\n\n- Decide\n- Act\n");
  EXPECT_EQ(render({{"preset", "brief"}, {"factLayer", layer({facts[0], facts[3]})}})["plainText"],
            "No validated facts for this preset.\n");
  // Lecture puts facts of each kind under a single heading, ordered by start: 1, 5, 10, 20.
  EXPECT_EQ(render({{"preset", "lecture"}, {"language", "uk"}, {"factLayer", layer(facts)}})["plainText"],
            "## Теми\n\n- Risk\n- Topic\n- Decide\n- Act\n\n");
  // Preset names are case-sensitive: this one is unknown, so it is echoed as sent but rendered
  // with the standard sections.
  const Value capital = render({{"preset", "Standard"}, {"factLayer", layer({facts[3]})}});
  EXPECT_EQ(capital["preset"], "Standard");
  EXPECT_EQ(capital["plainText"], "## Topics\n\n- Topic\n\n");
}

TEST(MeetingSummaryRender, OwnerTexts) {
  struct Case {
    Value owner;
    Value names;
    const char* line;
  };
  // The user is looked up under number 0, and a blank name counts as none. Digits after speaker
  // are read as a number, so 03 finds the name of 3. Zero, a negative number or a capital S makes
  // the text no speaker reference, and it is shown as it stands. An empty or null owner leaves out
  // the whole owner part.
  const Case cases[] = {
      {"__me__", Value::object(), "- A \u2014 Owner: You\n"},
      {"__me__", {{"0", "  "}}, "- A \u2014 Owner: You\n"},
      {"__me__", {{"0", " Oleg "}}, "- A \u2014 Owner: Oleg\n"},
      {"speaker3", Value::object(), "- A \u2014 Owner: Speaker 3\n"},
      {"speaker03", {{"3", "Ira"}}, "- A \u2014 Owner: Ira\n"},
      {"speaker0", Value::object(), "- A \u2014 Owner: speaker0\n"},
      {"speaker-1", Value::object(), "- A \u2014 Owner: speaker-1\n"},
      {"Speaker2", Value::object(), "- A \u2014 Owner: Speaker2\n"},
      {"", Value::object(), "- A\n"},
      {nullptr, Value::object(), "- A\n"},
  };
  for (const auto& c : cases) {
    const Value answer = render({{"factLayer", layer({with(fact(1, "action", "A"), "owner", c.owner)})},
                                 {"speakerNames", c.names}});
    EXPECT_EQ(answer["plainText"], "## Action Items\n\n" + std::string(c.line) + "\n") << c.owner;
  }
  // An owner on a risk is not shown.
  const Value risk = render({{"factLayer", layer({with(fact(1, "risk", "R"), "owner", "speaker2")})}});
  EXPECT_EQ(risk["plainText"], "## Risks\n\n- R\n\n");
}

TEST(MeetingSummaryRender, CitationSpans) {
  const Value span = render({{"factLayer", layer({fact(1, "topic", "T", {3725.5, 3600})})}});
  EXPECT_EQ(span["markdown"], "## Topics\n\n- T ([1:00:00](pelkovox-meeting://M/line/" + uuid(102) +
                                  "?t=3600.0)\u2013[1:02:05](pelkovox-meeting://M/line/" + uuid(101) + "?t=3725.5))\n\n");
  // Equal starts collapse into one link, which points to the first line.
  const Value same = render({{"factLayer", layer({fact(1, "topic", "T", {7, 7})})}});
  EXPECT_EQ(same["markdown"], "## Topics\n\n- T ([00:07](pelkovox-meeting://M/line/" + uuid(101) + "?t=7.0))\n\n");
  // A negative start is labelled 00:00, yet its link keeps -4.0. The start 1e20 must be written
  // out in full digits, never with an exponent. Searching for parts leaves its label unchecked.
  const Value negative = render({{"factLayer", layer({fact(1, "topic", "T", {-4, 1e20})})}});
  EXPECT_NE(negative["markdown"].get<std::string>().find("[00:00](pelkovox-meeting://M/line/" + uuid(101) + "?t=-4.0)"),
            std::string::npos);
  EXPECT_NE(negative["markdown"].get<std::string>().find("?t=100000000000000000000.0)"), std::string::npos);
}

TEST(MeetingSummaryRender, SpeakerPlaceholders) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // A placeholder is a whole word in any case, with at most one space before the number. SPEAKER12
  // must give Boris, so the number is read to its end and not matched as speaker 1 or 2. Unlike in
  // an owner, a leading zero prevents the match, and a number without a name stays as written.
  const Case cases[] = {
      {"Speaker 2 agreed", "Anna agreed"},      {"speaker2, SPEAKER12.", "Anna, Boris."},
      {"Speaker 02 agreed", "Speaker 02 agreed"}, {"Speakers 2", "Speakers 2"},
      {"speaker2x", "speaker2x"},                {"xspeaker2", "xspeaker2"},
      {"Speaker  2", "Speaker  2"},              {"speaker3 left", "speaker3 left"},
      {"(speaker2)", "(Anna)"},
  };
  for (const auto& c : cases) {
    const Value answer = render({{"factLayer", layer({fact(1, "topic", c.text)})},
                                 {"speakerNames", {{"2", "Anna"}, {"12", "Boris"}}}});
    EXPECT_EQ(answer["plainText"], "## Topics\n\n- " + std::string(c.shown) + "\n\n") << c.text;
  }
}

TEST(MeetingSummaryRender, ProsePresets) {
  const Value facts = layer({fact(1, "action", "Act", {1}), fact(2, "topic", "Topic", {2})});
  // With the fallback flag a prose preset shows a notice and then the standard sections, while the
  // answer still names the preset that was asked for.
  const Value fallback = render({{"preset", "essay"}, {"proseFallback", true}, {"factLayer", facts}});
  EXPECT_EQ(fallback["preset"], "essay");
  EXPECT_EQ(fallback["plainText"],
            "Couldn't compose the text for this preset \u2014 here are the meeting's facts.\n\n"
            "## Topics\n\n- Topic\n\n## Action Items\n\n- Act\n\n");
  EXPECT_EQ(fallback["usedFactIDs"], Value({uuid(2), uuid(1)}));

  // Composed prose without units gives the same text as a meeting without facts.
  const Value empty = render({{"preset", "topicChapters"}, {"composed", {{"shape", "chapters"}, {"units", Value::array()}}}});
  EXPECT_EQ(empty["markdown"], "No validated facts for this preset.\n");
  EXPECT_EQ(empty["plainText"], empty["markdown"]);
  EXPECT_EQ(empty["usedFactIDs"], Value::array());

  // Fact IDs are joined unit by unit: the number 3 is skipped, and x stays twice because repeats
  // are not removed.
  const Value paragraphs = render({{"preset", "essay"},
                                   {"composed", {{"shape", "paragraphs"},
                                                 {"units", {{{"text", "A"}, {"factIDs", {"x", 3, "y"}}},
                                                            {{"text", "B"}, {"factIDs", {"x"}}}}}}}});
  EXPECT_EQ(paragraphs["markdown"], "A\n\nB\n");
  EXPECT_EQ(paragraphs["usedFactIDs"], Value({"x", "y", "x"}));

  // Chapters replace speaker placeholders in their text and label the decision in the chosen
  // language. The second decision is not a text, so its line is left out without losing the
  // chapter.
  const Value chapters = render({{"preset", "topicChapters"},
                                 {"language", "ru"},
                                 {"speakerNames", {{"1", "Ира"}}},
                                 {"composed", {{"shape", "chapters"},
                                               {"units", {{{"title", "T"}, {"text", "speaker1 said"}, {"decided", "D"}},
                                                          {{"title", "U"}, {"text", "V"}, {"decided", 5}}}}}}});
  EXPECT_EQ(chapters["markdown"], "## T\n\nИра said\n\n**Решили:** D\n\n## U\n\nV\n\n");

  // A letter keeps title and text but ignores the decision.
  const Value letter = render({{"preset", "followUpEmail"},
                               {"composed", {{"shape", "letter"}, {"units", {{{"title", "T"}, {"text", "X"}, {"decided", "D"}}}}}}});
  EXPECT_EQ(letter["markdown"], "## T\n\nX\n\n");
  // A unit with only blank text counts as no content.
  const Value blank = render({{"preset", "essay"}, {"composed", {{"shape", "paragraphs"}, {"units", {{{"text", " "}}}}}}});
  EXPECT_EQ(blank["markdown"], "No validated facts for this preset.\n");
}

}  // namespace
}  // namespace pelko::testing
