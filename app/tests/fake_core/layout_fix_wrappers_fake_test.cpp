// The layout-fix wrappers over answers of every shape.
#include <gtest/gtest.h>

#include <functional>

#include "Foundation/CoreBridge/LayoutFix.h"
#include "fake_core/fake_core_control.h"

namespace {

using CoreBridge::Json;

// The general refusal's message, as RefusalOf returns it. The request is part of that text, so
// comparing it also checks what was sent.
QString Refused(const char* entry, const std::string& request) {
  return QStringLiteral("Ядро отказалось разбирать запрос к %1: %2")
      .arg(QString::fromUtf8(entry), QString::fromStdString(request));
}

// The wrappers share one signature, so a single table runs the same checks on each. They neither
// pick fields from the request nor check the ones in the answer beyond its being an object.
TEST(LayoutFixWrappersOverFake, ObjectsGoOutAsTheyAreAndComeBackUnread) {
  const struct {
    const char* entry;
    std::function<Json(const CoreBridge::Request&)> wrapper;
  } cases[] = {
      {"pelko_layout_fix_key_classes", CoreBridge::LayoutFixKeyClasses},
      {"pelko_layout_fix_candidates", CoreBridge::LayoutFixCandidates},
      {"pelko_layout_fix_decide", CoreBridge::LayoutFixDecide},
      {"pelko_layout_fix_sentence", CoreBridge::LayoutFixSentence},
      {"pelko_layout_fix_convert", CoreBridge::LayoutFixConvert},
      {"pelko_layout_fix_inside_word", CoreBridge::LayoutFixInsideWord},
      {"pelko_layout_fix_typo", CoreBridge::LayoutFixTypo},
      {"pelko_layout_fix_typo_recheck", CoreBridge::LayoutFixTypoRecheck},
      {"pelko_layout_fix_abbreviation_check", CoreBridge::LayoutFixAbbreviationCheck},
      {"pelko_layout_fix_other_switcher_match", CoreBridge::LayoutFixOtherSwitcherMatch},
      {"pelko_layout_judge_question", CoreBridge::LayoutJudgeQuestion},
      {"pelko_layout_judge_parse", CoreBridge::LayoutJudgeParse},
  };
  // The caller's keys go out in the caller's order, not sorted.
  const std::string sent = R"({"word":"ghbdtn","keys":["34","35"],"judge":null})";
  const auto request = CoreBridge::Request::parse(sent);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    SetFakeAnswer(c.entry, R"({"action":"replace","extra":{"kept":[1,null]}})");
    // The unknown "extra" field, with a null inside its list, must survive: a wrapper that copied
    // known fields would lose it.
    EXPECT_EQ(c.wrapper(request), Json::parse(R"({"action":"replace","extra":{"kept":[1,null]}})"));
    // Compared as text, so a reordered key or an added space would fail here.
    EXPECT_EQ(FakeLastRequest(c.entry), sent);

    // Null, JSON null and a list where an object is read are each the entry's refusal.
    for (const std::optional<std::string>& answer : {std::optional<std::string>(), std::optional<std::string>("null"),
                                                     std::optional<std::string>("[]")}) {
      SetFakeAnswer(c.entry, answer);
      EXPECT_EQ(RefusalOf([&] { c.wrapper(request); }), Refused(c.entry, sent)) << answer.value_or("(null)");
    }
  }
}

TEST(LayoutFixWrappersOverFake, ListsAndTimingsSendAnEmptyObject) {
  // These entries take no arguments, yet they are sent an empty object and not an empty text.
  SetFakeAnswer("pelko_layout_fix_abbreviation_lists", R"({"en":["NASA"]})");
  EXPECT_EQ(CoreBridge::LayoutFixAbbreviationLists(), Json::parse(R"({"en":["NASA"]})"));
  EXPECT_EQ(FakeLastRequest("pelko_layout_fix_abbreviation_lists"), "{}");
  SetFakeAnswer("pelko_layout_fix_timings", R"({"maxWordKeys":40})");
  EXPECT_EQ(CoreBridge::LayoutFixTimings(), Json::parse(R"({"maxWordKeys":40})"));
  EXPECT_EQ(FakeLastRequest("pelko_layout_fix_timings"), "{}");

  // A null pointer and the JSON text "null" end in the same refusal, and it shows the empty object
  // as the request.
  SetFakeAnswer("pelko_layout_fix_abbreviation_lists", std::nullopt);
  EXPECT_EQ(RefusalOf([] { CoreBridge::LayoutFixAbbreviationLists(); }),
            Refused("pelko_layout_fix_abbreviation_lists", "{}"));
  SetFakeAnswer("pelko_layout_fix_timings", "null");
  EXPECT_EQ(RefusalOf([] { CoreBridge::LayoutFixTimings(); }), Refused("pelko_layout_fix_timings", "{}"));
}

TEST(LayoutFixWrappersOverFake, NeverWordTrimGivesNullWithoutAWord) {
  // An empty word and no word are different results: "" gives an empty string, while an absent or
  // null word gives a null one.
  const struct {
    const char* answer;
    QString word;
  } cases[] = {
      {R"({"word":"привет"})", QStringLiteral("привет")},
      {R"({"word":""})", QStringLiteral("")},
      {R"({})", QString()},
      {R"({"word":null})", QString()},
  };
  for (const auto& c : cases) {
    SetFakeAnswer("pelko_layout_fix_never_word_trim", c.answer);
    const QString trimmed = CoreBridge::LayoutFixNeverWordTrim(QStringLiteral(" привет "));
    EXPECT_EQ(trimmed, c.word) << c.answer;
    // QString equality treats null and empty as equal, so the line above cannot tell them apart
    // and nullness is compared separately.
    EXPECT_EQ(trimmed.isNull(), c.word.isNull()) << c.answer;
  }
  // The outer spaces go out untouched: trimming is left to the core.
  EXPECT_EQ(FakeLastRequest("pelko_layout_fix_never_word_trim"), R"({"word":" привет "})");

  // A word of the wrong type is refused as a missing field; it does not read as no word.
  SetFakeAnswer("pelko_layout_fix_never_word_trim", R"({"word":5})");
  EXPECT_EQ(RefusalOf([] { CoreBridge::LayoutFixNeverWordTrim(QStringLiteral("x")); }),
            QStringLiteral("В ответе pelko_layout_fix_never_word_trim нет поля «word»"));
}

TEST(LayoutFixWrappersOverFake, SettingsCodecCarriesTextBothWaysUnchanged) {
  // The uneven spacing, the line break and "zeta" before "alpha" are deliberate: parsing and
  // writing this text again would change it, so equality shows that it was passed through as it
  // is.
  const char* stored = "{ \"zeta\" : 1,\n  \"alpha\": [ ] }";
  SetFakeAnswer("pelko_layout_fix_settings_default", stored);
  // A null name goes out as JSON null, and the repeated name is sent twice.
  EXPECT_EQ(CoreBridge::LayoutFixSettingsDefault({QStringLiteral("b.exe"), QString(), QStringLiteral("b.exe")}),
            QString::fromUtf8(stored));
  EXPECT_EQ(FakeLastRequest("pelko_layout_fix_settings_default"), R"({"defaultExcludedApps":["b.exe",null,"b.exe"]})");

  const struct {
    const char* entry;
    std::function<QString(const QString&)> wrapper;
  } cases[] = {
      {"pelko_layout_fix_settings_decode", CoreBridge::LayoutFixSettingsDecode},
      {"pelko_layout_fix_settings_clamp", CoreBridge::LayoutFixSettingsClamp},
      {"pelko_layout_fix_settings_encode", CoreBridge::LayoutFixSettingsEncode},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    SetFakeAnswer(c.entry, stored);
    // The request is carried as text too, with its odd spacing and with "b" before "a".
    EXPECT_EQ(c.wrapper(QStringLiteral("{\"b\" :1, \"a\":2}")), QString::fromUtf8(stored));
    EXPECT_EQ(FakeLastRequest(c.entry), "{\"b\" :1, \"a\":2}");
    SetFakeAnswer(c.entry, std::nullopt);
    // "x" is not JSON, but it still reaches the entry and appears in the refusal; the wrapper does
    // not parse it first.
    EXPECT_EQ(RefusalOf([&] { c.wrapper(QStringLiteral("x")); }), Refused(c.entry, "x"));
  }
}

TEST(LayoutFixWrappersOverFake, LexiconLoadHandsTheBytesInPlaceAndReadsAByte) {
  // Each non-zero byte counts as taken, so 2 and 255 give true just as 1 does. No answer reads as
  // not taken and raises no refusal.
  const struct {
    std::optional<std::string> answer;
    bool taken;
  } cases[] = {{"1", true}, {"2", true}, {"255", true}, {"0", false}, {std::nullopt, false}};
  for (const auto& c : cases) {
    SetFakeAnswer("pelko_layout_fix_lexicon_load", c.answer);
    EXPECT_EQ(CoreBridge::LayoutFixLexiconLoad(QStringLiteral("ru"), QByteArray("abc")), c.taken)
        << c.answer.value_or("(none)");
  }
  // The fake notes the language and the length it was given: "abc" is 3 bytes.
  EXPECT_EQ(FakeLastRequest("pelko_layout_fix_lexicon_load"), "ru bytes 3");

  // QByteArray("") is empty but not null, so the core is asked with length 0. The answer is still
  // the last row's, none, hence false.
  EXPECT_FALSE(CoreBridge::LayoutFixLexiconLoad(QStringLiteral("uk"), QByteArray("")));
  EXPECT_EQ(FakeLastRequest("pelko_layout_fix_lexicon_load"), "uk bytes 0");

  // A default QByteArray is null and is rejected before the call, so the last request below is
  // still the one for "uk".
  EXPECT_THROW(CoreBridge::LayoutFixLexiconLoad(QStringLiteral("en"), QByteArray()), std::invalid_argument);
  EXPECT_EQ(FakeLastRequest("pelko_layout_fix_lexicon_load"), "uk bytes 0");
}

}  // namespace
