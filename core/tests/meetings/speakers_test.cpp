/*
 * Checks how voice embeddings are grouped into speakers, how lines are labelled from per-slot
 * activity, and how names are cut to stems. Small helpers build one embedding or line each and
 * wrap a list of them into a JSON request for the entry point. The tests compare the written
 * answer with exact text, so key order and number format are checked along with the values. Inside
 * a readable request, bad elements are skipped, while a request whose list is missing or not an
 * array gets no answer.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// A 512-wide voice vector with ones at [from, to).
Value voice(int from, int to, int width = 512) {
  Value vector = Value::array();
  // An empty range gives an all-zero vector, which has no direction. Bands of equal length have
  // equal norms, so their cosine similarity is simply the overlap divided by the band length.
  for (int k = 0; k < width; ++k) vector.push_back(k >= from && k < to ? 1.0 : 0.0);
  return vector;
}

Value embedding(const char* line, double seconds, const Value& vector) {
  return {{"lineID", line}, {"seconds", seconds}, {"vector", vector}};
}

Value speakers(std::initializer_list<Value> embeddings) {
  // The list goes through a vector so that no embeddings at all still become the array [], which
  // is answered, and not an object, which is refused.
  return call_json(pelko_meeting_speakers, {{"embeddings", Value(std::vector<Value>(embeddings))}});
}

TEST(MeetingSpeakers, LimitsAreTheCoreConstants) {
  // The request is not JSON and is still answered, so its text plays no part. The cases below sit
  // just beside these limits.
  EXPECT_EQ(call(pelko_meeting_speaker_limits, "anything"),
            R"({"embeddingDimension":512,"minimumClusterSeconds":10.0,"minimumPhraseSeconds":3.0,"threshold":0.54})");
}

TEST(MeetingSpeakers, GroupsByVoice) {
  const Value a = voice(0, 100);
  const Value b = voice(100, 200);
  // Overlaps of 46 and 47 of 100 components: cosine distances of exactly 0.54 and 0.53.
  const Value at_threshold = voice(54, 154);
  const Value below_threshold = voice(53, 153);
  struct Case {
    const char* name;
    Value answer;
    const char* expected;
  };
  // Labels stay empty until two speakers count. Two lines of 6.0 s with one voice add up to 12 s
  // and pass the 10 s minimum that neither reaches alone. At 9.9 s, q misses it, gets no label and
  // uses up no number, so x is 1. A line of 2.99 s is under the 3 s phrase minimum. Numbers follow
  // the order of the lines: the silent z comes first and is 1, and x and y share 2.
  const Case cases[] = {
      {"no embeddings", speakers({}), R"({"labels":{},"speakerCount":0})"},
      {"one long speaker", speakers({embedding("x", 12.0, a)}), R"({"labels":{},"speakerCount":1})"},
      {"one short speaker", speakers({embedding("x", 5.0, a)}), R"({"labels":{},"speakerCount":0})"},
      {"same voice twice adds up", speakers({embedding("x", 6.0, a), embedding("y", 6.0, a)}),
       R"({"labels":{},"speakerCount":1})"},
      {"orthogonal voices stay apart", speakers({embedding("x", 20.0, a), embedding("y", 20.0, b)}),
       R"({"labels":{"x":1,"y":2},"speakerCount":2})"},
      {"distance at the threshold is not joined",
       speakers({embedding("x", 20.0, a), embedding("y", 20.0, at_threshold)}),
       R"({"labels":{"x":1,"y":2},"speakerCount":2})"},
      {"distance below the threshold is joined",
       speakers({embedding("x", 20.0, a), embedding("y", 20.0, below_threshold)}),
       R"({"labels":{},"speakerCount":1})"},
      {"wrong widths and short lines take no part",
       speakers({embedding("x", 20.0, a), embedding("w1", 20.0, voice(0, 100, 511)),
                 embedding("w2", 20.0, voice(0, 100, 513)), embedding("s", 2.99, b), embedding("y", 20.0, b)}),
       R"({"labels":{"x":1,"y":2},"speakerCount":2})"},
      {"a silent vector is far from everyone",
       speakers({embedding("z", 20.0, voice(0, 0)), embedding("x", 20.0, a), embedding("y", 20.0, a)}),
       R"({"labels":{"x":2,"y":2,"z":1},"speakerCount":2})"},
      {"a quiet speaker is dropped and numbers stay consecutive",
       speakers({embedding("q", 9.9, b), embedding("x", 20.0, a), embedding("y", 20.0, voice(200, 300))}),
       R"({"labels":{"x":1,"y":2},"speakerCount":2})"},
      {"unreadable elements are skipped",
       speakers({Value{{"seconds", 20.0}, {"vector", b}}, Value{{"lineID", "t"}, {"seconds", "20"}, {"vector", b}}, 5,
                 embedding("x", 20.0, a), embedding("y", 20.0, b)}),
       R"({"labels":{"x":1,"y":2},"speakerCount":2})"},
  };
  for (const auto& c : cases) EXPECT_EQ(json::write(c.answer), c.expected) << c.name;
  // Without an embeddings array the whole request is refused, unlike the single bad elements
  // above.
  EXPECT_FALSE(call(pelko_meeting_speakers, "{}"));
  EXPECT_FALSE(call(pelko_meeting_speakers, R"({"embeddings":{}})"));
}

// Frames is a Value, not an int, so that a case can also send 12.5. Readable lines carry eight
// activity numbers, one for each slot.
Value turn(const char* line, double seconds, Value frames, std::initializer_list<double> activity) {
  return {{"lineID", line}, {"seconds", seconds}, {"frames", frames}, {"activity", Value(std::vector<double>(activity))}};
}

std::string turns(std::initializer_list<Value> lines) {
  return json::write(call_json(pelko_meeting_speaker_turns, {{"lines", Value(std::vector<Value>(lines))}}));
}

TEST(MeetingSpeakerTurns, LabelsByStrongestSlot) {
  struct Case {
    const char* name;
    std::string answer;
    const char* expected;
  };
  // A line belongs to its most active slot if that slot fills at least 30 percent of the frames:
  // 29 of 100 leaves a unlabelled. In the tie, a has 5 in slots 2 and 6 while b has 5 in slot 2
  // alone; their different labels show that a went to slot 6. Seven or nine slots, fractional or
  // negative frames and a missing lineID drop the line. The dropped lines reserve no number
  // either: e is 1, although slot 0 appeared before it.
  const Case cases[] = {
      {"no lines", turns({}), R"({"labels":{},"speakerCount":0})"},
      {"two slots numbered by first line",
       turns({turn("a", 12.0, 100, {0, 0, 0, 50, 0, 0, 0, 0}), turn("b", 12.0, 100, {50, 0, 0, 0, 0, 0, 0, 0})}),
       R"({"labels":{"a":1,"b":2},"speakerCount":2})"},
      {"29 of 100 frames is too weak, 30 is enough",
       turns({turn("a", 12.0, 100, {29, 0, 0, 0, 0, 0, 0, 0}), turn("b", 12.0, 100, {0, 30, 0, 0, 0, 0, 0, 0}),
              turn("c", 12.0, 100, {0, 0, 30, 0, 0, 0, 0, 0})}),
       R"({"labels":{"b":1,"c":2},"speakerCount":2})"},
      {"no frames is not attributed",
       turns({turn("a", 12.0, 0, {5, 0, 0, 0, 0, 0, 0, 0}), turn("b", 12.0, 10, {0, 5, 0, 0, 0, 0, 0, 0})}),
       R"({"labels":{},"speakerCount":1})"},
      {"the highest of equal slots wins",
       turns({turn("a", 12.0, 10, {1, 0, 5, 0, 0, 0, 5, 1}), turn("b", 12.0, 10, {0, 0, 5, 0, 0, 0, 0, 0})}),
       R"({"labels":{"a":1,"b":2},"speakerCount":2})"},
      {"one speaker and a quiet slot",
       turns({turn("a", 40.0, 10, {5, 0, 0, 0, 0, 0, 0, 0}), turn("b", 9.9, 10, {0, 5, 0, 0, 0, 0, 0, 0})}),
       R"({"labels":{},"speakerCount":1})"},
      {"unreadable lines are skipped",
       turns({turn("a", 12.0, 10, {5, 0, 0, 0, 0, 0, 0}), turn("b", 12.0, 10, {5, 0, 0, 0, 0, 0, 0, 0, 0}),
              turn("c", 12.0, 12.5, {5, 0, 0, 0, 0, 0, 0, 0}), turn("d", 12.0, -1, {5, 0, 0, 0, 0, 0, 0, 0}),
              Value{{"seconds", 12.0}, {"frames", 10}, {"activity", {5, 0, 0, 0, 0, 0, 0, 0}}},
              turn("e", 12.0, 10, {0, 5, 0, 0, 0, 0, 0, 0}), turn("f", 12.0, 10, {5, 0, 0, 0, 0, 0, 0, 0})}),
       R"({"labels":{"e":1,"f":2},"speakerCount":2})"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.answer, c.expected) << c.name;
  // An object in place of the list, or an array as the whole request, gets no answer.
  EXPECT_FALSE(call(pelko_meeting_speaker_turns, R"({"lines":{}})"));
  EXPECT_FALSE(call(pelko_meeting_speaker_turns, "[]"));
}

TEST(MeetingSpeakerStems, StemsOfNames) {
  struct Case {
    const char* request;
    const char* expected;
  };
  // A final vowel or й is cut, but a stem keeps at least three letters: Ира stays whole and Ян
  // yields nothing. Hyphenated names are split, so Мария and Анна-Мария share one Мари. Stems come
  // once each in code point order, which puts І before А. Latin ANNA is not cut, while its
  // Cyrillic twin is.
  const Case cases[] = {
      {R"({"names":["Анна","Олег","Ілля","Юрій"]})", R"({"stems":["Ілл","Анн","Олег","Юрі"]})"},
      {R"({"names":["Ира","Ян"]})", R"({"stems":["Ира"]})"},
      {R"({"names":["Ян"]})", R"({"stems":[]})"},
      {R"({"names":["Мария","Анна-Мария"]})", R"({"stems":["Анн","Мари"]})"},
      {R"({"names":["ANNA","АННА"]})", R"({"stems":["ANNA","АНН"]})"},
      {R"({"names":["Олег",7,"Олег"]})", R"({"stems":["Олег"]})"},
      {R"({})", R"({"stems":[]})"},
      {R"({"names":"Анна"})", R"({"stems":[]})"},
      {R"([1])", R"({"stems":[]})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_meeting_speaker_stems, c.request), c.expected) << c.request;
  // Only text that is not JSON is refused here; a request of the wrong shape gets an empty list.
  EXPECT_FALSE(call(pelko_meeting_speaker_stems, "{"));
}

}  // namespace
}  // namespace pelko::testing
