// The judges the smart keyboard asks, and how it reads the engine's sentence and typo answers.
#include <gtest/gtest.h>

#include "SmartKeyboard/SmartKeyboardJudges.h"
#include "SmartKeyboard/SmartKeyboardSentence.h"
#include "SmartKeyboard/SmartKeyboardTypo.h"

namespace {

using Scores = std::optional<std::vector<double>>;

// The first option is the word as it stands, and another one is chosen only on a strictly higher
// score. Scores 1, 3, 2 give "hello"; with 3, 3, 2 the tie leaves the word alone and the answer is
// nullopt. A cold scorer, one that returns no scores and one that returns fewer scores than
// options end in nullopt too.
TEST(SmartKeyboardScoringTypoJudge, ChoosesAnotherOptionOnlyWhenItScoresBetterThanTheWordAsItStands) {
  const QStringList options{QStringLiteral("help"), QStringLiteral("hello"), QStringLiteral("held")};
  const struct {
    const char* name;
    bool warm;
    Scores scores;
    std::optional<QString> choice;
  } cases[] = {
      {"a better option", true, std::vector<double>{1, 3, 2}, QStringLiteral("hello")},
      {"the word stays best", true, std::vector<double>{3, 3, 2}, std::nullopt},
      {"a cold scorer", false, std::vector<double>{1, 3, 2}, std::nullopt},
      {"a failing scorer", true, std::nullopt, std::nullopt},
      {"too few scores", true, std::vector<double>{1, 3}, std::nullopt},
  };
  for (const auto& c : cases) {
    QString left;
    QStringList phrases;
    // The callbacks write to left and phrases by reference, so both are declared before the
    // scorer. They are new in each pass, so a case cannot match on what an earlier one recorded.
    TypoScorer scorer(QStringLiteral("model"), [&] { return c.warm; },
                      [&](const QString& l, const QStringList& words) {
                        left = l;
                        phrases = words;
                        return c.scores;
                      },
                      [](const QString&) {});
    SmartKeyboardScoringTypoJudge judge(scorer);
    EXPECT_EQ(judge.Choose(QStringLiteral("I said "), options, QStringLiteral(" world ")), c.choice) << c.name;
    // The recorded request is checked in the warm cases only. That includes the cases with missing
    // or too few scores: the question must be right even when its answer is unusable.
    if (c.warm) {
      EXPECT_EQ(left, QStringLiteral("I said ")) << c.name;
      // Each phrase is an option joined to the text on its right with the end trimmed: "help" and
      // " world " make "help world". The text on the left keeps its trailing space.
      EXPECT_EQ(phrases, (QStringList{QStringLiteral("help world"), QStringLiteral("hello world"), QStringLiteral("held world")}))
          << c.name;
    }
  }
}

TEST(SmartKeyboardSentenceDecision, ReadsTheEngineAnswersAndRefusesOnesItCannotUse) {
  using Action = SmartKeyboardSentenceDecision::Action;
  const auto read = [](const char* text) { return SmartKeyboardSentenceDecision::FromJson(CoreBridge::Json::parse(text)); };
  EXPECT_EQ(read(R"({"action":"keep"})")->Kind, Action::Keep);
  EXPECT_EQ(read(R"({"action":"readMore"})")->Kind, Action::ReadMore);
  const auto check = read(R"({"action":"check","check":[{"language":"ru","word":"привет"},{"word":"x"}]})");
  ASSERT_TRUE(check);
  // The second item names no language and is dropped, while the rest of the answer stays usable.
  // An Item holds the word first and the language second, the reverse of the JSON here.
  EXPECT_EQ(check->Items, (std::vector<SmartKeyboardSentenceDecision::Item>{{QStringLiteral("привет"), QStringLiteral("ru")}}));
  const auto judge = read(R"({"action":"askJudge","offset":7,"a":"ghbdtn","b":null})");
  ASSERT_TRUE(judge);
  EXPECT_EQ(judge->Offset, 7);
  // A null b does not make the answer unusable. QString's comparison treats null and empty strings
  // as equal, so this accepts either.
  EXPECT_EQ(judge->B, QString());
  const auto replace = read(
      R"({"action":"replace","start":4,"length":7,"original":"ghbdtn ","text":"привет ","switchTo":null,"wordsChanged":1})");
  ASSERT_TRUE(replace);
  // The length 7 covers the six letters of "ghbdtn" and the space after it. A null switchTo reads
  // as no layout to switch to.
  EXPECT_EQ(replace->Replacement, (SmartKeyboardSentenceReplacement{4, 7, QStringLiteral("ghbdtn "), QStringLiteral("привет "),
                                                                    std::nullopt, 1}));
  // In order: a length of 6 against an original of 7 characters, a negative start, a layout switch
  // without a target, a check without its list, an unknown action, and an array where an object is
  // expected.
  for (const char* unusable : {R"({"action":"replace","start":4,"length":6,"original":"ghbdtn ","text":"x"})",
                               R"({"action":"replace","start":-1,"length":7,"original":"ghbdtn ","text":"x"})",
                               R"({"action":"switchLayout"})", R"({"action":"check"})", R"({"action":"other"})", R"([])"}) {
    EXPECT_FALSE(read(unusable)) << unusable;
  }
}

TEST(SmartKeyboardTypoDecision, ReadsTheEngineAnswersAndRefusesOnesItCannotUse) {
  using Action = SmartKeyboardTypoDecision::Action;
  const auto read = [](const char* text) { return SmartKeyboardTypoDecision::FromJson(CoreBridge::Json::parse(text)); };
  // The extra "why" field does not stop the answer from being read.
  EXPECT_EQ(read(R"({"action":"keep","why":"x"})")->Kind, Action::Keep);
  const auto ask = read(R"({"action":"ask","word":"hlep","language":"en","variants":["help"]})");
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask->Variants, QStringList{QStringLiteral("help")});
  const auto score = read(R"({"action":"score","candidates":["hlep","help"],"left":"I said "})");
  ASSERT_TRUE(score);
  EXPECT_EQ(score->Left, QStringLiteral("I said "));
  const auto replace = read(
      R"({"action":"replace","deleteCount":5,"text":"help ","alternatives":["hello"],"undo":{"deleteCount":5,"text":"hlep "}})");
  ASSERT_TRUE(replace);
  // Each edit pairs the text to type with the number of characters to delete first. Both counts
  // are 5 because "hlep " and "help " are four letters and a space; the undo edit deletes the
  // repaired text and types the old one back.
  EXPECT_EQ(replace->Replacement, (SmartKeyboardTypoReplacement{{QStringLiteral("help "), 5}, {QStringLiteral("hlep "), 5},
                                                                {QStringLiteral("hello")}}));
  // One candidate that is not a string refuses the whole score answer, unlike the sentence check,
  // which drops only the bad item.
  for (const char* unusable : {R"({"action":"replace","deleteCount":5,"text":"help "})",
                               R"({"action":"replace","deleteCount":-1,"text":"help ","undo":{"deleteCount":5,"text":"hlep "}})",
                               R"({"action":"score","candidates":["hlep",1]})", R"({"action":"ask","word":"hlep"})",
                               R"({"action":"other"})"}) {
    EXPECT_FALSE(read(unusable)) << unusable;
  }
}

}  // namespace
