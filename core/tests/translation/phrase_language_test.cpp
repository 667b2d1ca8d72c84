/*
 * Drives the phrase language arbitration entry with JSON requests and checks which stream's text
 * is shown while a phrase runs and which one is decided at its end. Each request holds a state and
 * one action, and the answer holds a decision, a flag for starting the finalize window, and the
 * next state. The tests chain calls by passing the answered state back in, so a phrase is a
 * sequence of answers. Where a refusal is expected, raw request text is sent and the result is
 * compared with std::nullopt.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// Dereferences the parse result without looking at it, so it is meant for literals that are valid
// JSON.
Value parsed(const std::string& text) { return *json::parse(text); }

// Runs one action and answers the whole answer; the state it leaves is under "state".
Value act(const Value& state, const Value& action) {
  return call_json(pelko_phrase_language_arbitrate, {{"state", state}, {"action", action}});
}

// Without a confidence the key is left out of the action altogether, not sent as null. That is how
// a stream that reports no confidence is played here.
Value handle(const char* language, const char* text, bool is_final, Value confidence = nullptr) {
  Value action = {{"kind", "handle"}, {"language", language}, {"text", text}, {"isFinal", is_final}};
  if (!confidence.is_null()) action["confidence"] = confidence;
  return action;
}

// Builds the whole decision object, so comparing with it also fails on an extra or a missing
// field.
Value decision(bool is_final, const char* language, const char* text) {
  return {{"isFinal", is_final}, {"language", language}, {"text", text}};
}

// One phrase of two streams: partials pick a leader, finals are collected, and the decision comes
// once both languages have sent a final.
TEST(PhraseLanguageArbitration, APhraseFromPartialsToDecision) {
  Value state = parsed(R"({"streams":["en","ru"]})");
  Value answer = act(state, handle("en", " hello ", false));
  EXPECT_EQ(answer["decision"], nullptr);
  // One partial only raises the streak of "en" to 1 and shows nothing. The second partial in a row
  // is shown and makes "en" the leader.
  EXPECT_EQ(answer["state"]["streaks"], parsed(R"({"en":1})"));
  answer = act(answer["state"], handle("en", "hello there", false));
  EXPECT_EQ(answer["decision"], decision(false, "en", "hello there"));
  EXPECT_EQ(answer["state"]["leader"], "en");
  // Another language's partial result is not shown while finals are missing.
  answer = act(answer["state"], handle("ru", "привет", false));
  EXPECT_EQ(answer["decision"], nullptr);
  answer = act(answer["state"], handle("ru", "привет всем", true));
  EXPECT_EQ(answer["decision"], nullptr);
  // The leader "en" has no final yet, so the final of "ru" decides nothing, but it does open the
  // window for the missing one.
  EXPECT_EQ(answer["shouldStartFinalizeWindow"], true);
  answer = act(answer["state"], handle("en", "hello there all", true, 1));
  EXPECT_EQ(answer["decision"], decision(true, "en", "hello there all"));
  // The flag is true here too, although this call already decides: the final of "en" is the first
  // of its language. A repeated final of the same language answers false, as the next test shows.
  EXPECT_EQ(answer["shouldStartFinalizeWindow"], true);
  // After a decision finals, streaks and leader are emptied, while the streams and the last
  // decided language carry over to the next phrase. There are no stragglers, because both streams
  // had sent a final.
  EXPECT_EQ(answer["state"], parsed(R"({"finals":{},"lastDecidedLanguage":"en","leader":null,"streaks":{},
                                        "streams":["en","ru"],"stragglers":[]})"));
}

TEST(PhraseLanguageArbitration, AFirstFinalLeadsAtOnce) {
  const Value answer = act(parsed(R"({"streams":["en","ru"]})"), handle("ru", "да", true, 1));
  // The stream's result is final, but the phrase is not: "en" has not answered, so the text is
  // shown with isFinal false.
  EXPECT_EQ(answer["decision"], decision(false, "ru", "да"));
  EXPECT_EQ(answer["shouldStartFinalizeWindow"], true);
  EXPECT_EQ(answer["state"]["finals"], parsed(R"({"ru":{"confidence":1.0,"text":"да"}})"));
  // A later final of the same language replaces it, and opens no second window.
  const Value again = act(answer["state"], handle("ru", "да да", true));
  EXPECT_EQ(again["shouldStartFinalizeWindow"], false);
  // The replacement takes the confidence along with the text. The second final has none, so the
  // stored 1.0 becomes null and is not kept.
  EXPECT_EQ(again["state"]["finals"], parsed(R"({"ru":{"confidence":null,"text":"да да"}})"));
}

// The leader holds against a slightly better rival: 0.83 against 0.80 leaves "en", 0.90 against
// 0.80 gives "ru". A leader without confidence loses even to 0.1, and equal tops go to the
// canonical order. A top entry that is no known code ends the choice with no winner, so "en" at
// 0.5 does not step in. When no final has a confidence, the leader comes first, then the last
// decided language, then the canonical order.
TEST(PhraseLanguageArbitration, WhoWinsTheDecision) {
  const struct {
    const char* name;
    const char* state;
    const char* winner;  // null when nothing is decided
  } cases[] = {
      {"leader close to the top", R"({"leader":"en","finals":{"en":{"text":"e","confidence":0.80},"ru":{"text":"r","confidence":0.83}}})", "en"},
      {"leader far below", R"({"leader":"en","finals":{"en":{"text":"e","confidence":0.80},"ru":{"text":"r","confidence":0.90}}})", "ru"},
      {"leader without confidence", R"({"leader":"en","finals":{"en":{"text":"e"},"ru":{"text":"r","confidence":0.1}}})", "ru"},
      {"tie by canonical order", R"({"finals":{"fr":{"text":"f","confidence":0.9},"de":{"text":"d","confidence":0.9}}})", "de"},
      {"top is no code", R"({"finals":{"xx":{"text":"x","confidence":0.9},"en":{"text":"e","confidence":0.5}}})", nullptr},
      {"last decided", R"({"lastDecidedLanguage":"fr","finals":{"fr":{"text":"f"},"en":{"text":"e"}}})", "fr"},
      {"canonical without confidences", R"({"finals":{"fr":{"text":"f"},"en":{"text":"e"}}})", "en"},
      {"leader without confidences", R"({"leader":"fr","lastDecidedLanguage":"en","finals":{"fr":{"text":"f"},"en":{"text":"e"}}})", "fr"},
      {"no code without confidences", R"({"finals":{"xx":{"text":"x"}}})", nullptr},
  };
  for (const auto& c : cases) {
    Value state = parsed(c.state);
    // The same five streams go into each case, so some streams are without a final every time. An
    // empty straggler list after no decision therefore shows that stragglers are only recorded
    // when something was decided.
    state["streams"] = {"en", "ru", "de", "fr", "xx"};
    const Value answer = act(state, {{"kind", "forceFinalize"}});
    // The finals are used up even when nobody wins, so an undecided phrase does not leak into the
    // next one.
    EXPECT_EQ(answer["state"]["finals"], Value::object()) << c.name;
    if (c.winner == nullptr) {
      EXPECT_EQ(answer["decision"], nullptr) << c.name;
      EXPECT_EQ(answer["state"]["stragglers"], Value::array()) << c.name;
      continue;
    }
    EXPECT_EQ(answer["decision"]["language"], c.winner) << c.name;
    EXPECT_EQ(answer["decision"]["isFinal"], true) << c.name;
    EXPECT_EQ(answer["state"]["lastDecidedLanguage"], c.winner) << c.name;
  }
}

TEST(PhraseLanguageArbitration, StragglersAndOtherActions) {
  // The stream without a final when the decision came is a straggler; its late final is dropped.
  Value answer = act(parsed(R"({"streams":["en","ru"],"leader":"en","finals":{"en":{"text":"e"}}})"), {{"kind", "forceFinalize"}});
  EXPECT_EQ(answer["state"]["stragglers"], Value({"ru"}));
  // This call and the two below start from the same answered state, so each of them meets "ru" as
  // a straggler.
  Value late = act(answer["state"], handle("ru", "поздно", true));
  EXPECT_EQ(late["decision"], nullptr);
  EXPECT_EQ(late["state"]["stragglers"], Value::array());
  EXPECT_EQ(late["state"]["finals"], Value::object());
  // A straggler's partial result counts for the new phrase.
  Value partial = act(answer["state"], handle("ru", "снова", false));
  EXPECT_EQ(partial["state"]["stragglers"], Value::array());
  EXPECT_EQ(partial["state"]["streaks"], parsed(R"({"ru":1})"));
  // Punctuation only removes the straggler and nothing else.
  Value punctuation = act(answer["state"], handle("ru", "...", false));
  EXPECT_EQ(punctuation["state"]["stragglers"], Value::array());
  EXPECT_EQ(punctuation["state"]["streaks"], Value::object());

  // The state is untidy on purpose: a stream listed twice, a straggler that is no stream and a
  // streak that is no number. The two calls that follow change nothing, so they must hand it back
  // exactly, without tidying it.
  const Value before = parsed(R"({"finals":{},"lastDecidedLanguage":null,"leader":"en","streaks":{"en":2,"ru":"x"},
                                  "streams":["en","ru","en"],"stragglers":["de"]})");
  // Blank text is ignored even when it is final, and forcing a decision without finals leaves the
  // leader and streaks alone.
  EXPECT_EQ(act(before, handle("en", " \n ", true))["state"], before);
  EXPECT_EQ(act(before, {{"kind", "forceFinalize"}})["state"], before);
  // A count that is not an integer starts again.
  EXPECT_EQ(act(before, handle("ru", "а", false))["state"]["streaks"], parsed(R"({"en":2,"ru":1})"));
  // Removing "en" takes out both of its entries in the streams and clears it as leader. The
  // unreadable streak of "ru" goes as well, while the straggler "de" stays.
  const Value removed = act(before, {{"kind", "remove"}, {"language", "en"}});
  EXPECT_EQ(removed["state"], parsed(R"({"finals":{},"lastDecidedLanguage":null,"leader":null,"streaks":{},
                                         "streams":["ru"],"stragglers":["de"]})"));
  EXPECT_EQ(removed["decision"], nullptr);
}

// A malformed request is refused as a whole. Action kinds are case-sensitive, a handled result
// needs isFinal, a removal needs a language, and a wrong type inside the state is refused even
// when the action would not change anything.
TEST(PhraseLanguageArbitration, RefusesMalformedStates) {
  for (const char* request : {
           R"({"state":{},"action":{"kind":"Handle"}})",
           R"({"state":{},"action":{"kind":"handle","language":"en","text":"a"}})",
           R"({"state":{},"action":{"kind":"remove"}})",
           R"({"state":{"streams":"en"},"action":{"kind":"forceFinalize"}})",
           R"({"state":{"stragglers":[1]},"action":{"kind":"forceFinalize"}})",
           R"({"state":{"leader":1},"action":{"kind":"forceFinalize"}})",
           R"({"state":{"finals":{"en":{"text":"a","confidence":"high"}}},"action":{"kind":"forceFinalize"}})",
           R"({"state":{"finals":{"en":5}},"action":{"kind":"forceFinalize"}})",
           R"({"state":[],"action":{"kind":"forceFinalize"}})",
           R"({"action":{"kind":"forceFinalize"}})",
       }) {
    EXPECT_EQ(call(pelko_phrase_language_arbitrate, request), std::nullopt) << request;
  }
  // Malformed finals and streaks that are not objects at all read as empty.
  EXPECT_TRUE(call(pelko_phrase_language_arbitrate, R"({"state":{"finals":[],"streaks":5},"action":{"kind":"forceFinalize"}})"));
}

}  // namespace
}  // namespace pelko::testing
