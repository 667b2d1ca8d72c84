// The term, hover, style, phrase and subtitle wrappers over answers of every odd shape.
#include <gtest/gtest.h>

#include <functional>

#include "Foundation/CoreBridge/Hover.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/CoreBridge/StyleAndPrompt.h"
#include "Foundation/CoreBridge/TermsAndTranscripts.h"
#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"
#include "Foundation/CoreBridge/UsageAndMaintenance.h"
#include "fake_core/fake_core_control.h"

namespace {

using CoreBridge::Json;

// The literals hold Cyrillic and a long dash, so they have to be read as UTF-8. S("") gives an
// empty text that is not null, unlike QString(), and the wrappers send a null text as JSON null.
QString S(const char* text) { return QString::fromUtf8(text); }

// A call that returns normally yields "(no refusal)", which matches none of the expected messages.
// Exceptions of other types are not caught and fail the test through gtest.
QString MissingFieldOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const CoreRefusedException& refusal) {
    return refusal.Message();
  }
  return S("(no refusal)");
}

TEST(CoreBridgeTermsOverFake, HoverFallbacks) {
  SetFakeAnswer("pelko_hover_limits", "{}");
  // Both numbers come from the wrapper, as the answer holds neither.
  EXPECT_EQ(CoreBridge::HoverLimits(), (CoreBridge::HoverLimitsRecord{5000, 40}));
  // HoverScriptMatches asks two entries in turn: the profile of the text, then the match built
  // from that profile. A profile without counts or evidence goes on as an empty object and two
  // false flags.
  SetFakeAnswer("pelko_hover_refiner_script_profile", R"({"hanText":""})");
  SetFakeAnswer("pelko_hover_refiner_script_matches", "{}");
  EXPECT_FALSE(CoreBridge::HoverScriptMatches(S("x"), S("ru")));
  // The request is parsed before comparing, so the order of its keys does not matter here.
  EXPECT_EQ(Json::parse(FakeLastRequest("pelko_hover_refiner_script_matches")),
            (Json{{"counts", Json::object()}, {"target", "ru"}, {"hasNoTraditionalEvidence", false}, {"hasNoSimplifiedEvidence", false}}));
  // A refused profile must stop the chain, even though the second entry is ready to answer true.
  SetFakeAnswer("pelko_hover_refiner_script_profile", std::nullopt);
  SetFakeAnswer("pelko_hover_refiner_script_matches", R"({"matches":true})");
  EXPECT_THROW(CoreBridge::HoverScriptMatches(S("x"), S("ru")), CoreRefusedException);
  SetFakeAnswer("pelko_hover_refinement_message_key", R"({"key":null})");
  // Qt treats a null and an empty QString as equal, so this comparison accepts either.
  EXPECT_EQ(CoreBridge::HoverRefinementMessageKey(S("x")), QString());
  SetFakeAnswer("pelko_hover_shorten", "{}");
  EXPECT_EQ(CoreBridge::ShortenHoverText(S("as given"), 3), S("as given"));
  // An object without the text falls back to the input, but an answer that is no object is a
  // refusal, not a fallback.
  SetFakeAnswer("pelko_hover_shorten", "null");
  EXPECT_THROW(CoreBridge::ShortenHoverText(S("as given"), 3), CoreRefusedException);
}

TEST(CoreBridgeTermsOverFake, StyleRouteAndGroups) {
  SetFakeAnswer("pelko_style_route", R"({"route":"Direct","instructionLanguage":"en"})");
  EXPECT_EQ(CoreBridge::StyleRoute(S("en")), (CoreBridge::StyleRouteRecord{S("en"), false}));
  // The instruction language has no fallback, so an answer with only a route is refused by that
  // field's name.
  SetFakeAnswer("pelko_style_route", R"({"route":"direct"})");
  EXPECT_EQ(MissingFieldOf([] { CoreBridge::StyleRoute(S("en")); }), S("В ответе pelko_style_route нет поля «instructionLanguage»"));
  SetFakeAnswer("pelko_style_groups", R"({"groups":null})");
  EXPECT_EQ(MissingFieldOf([] { CoreBridge::StyleGroups(S("a"), 1); }), S("В ответе pelko_style_groups нет поля «groups»"));
  // One bad element refuses the whole list. Dropping it silently would change the number of
  // groups.
  for (const char* answer : {R"({"groups":"a"})", R"({"groups":["a",null]})", R"({"groups":[1]})"}) {
    SetFakeAnswer("pelko_style_groups", answer);
    EXPECT_THROW(CoreBridge::StyleGroups(S("a"), 1), CoreRefusedException) << answer;
  }
  // Empty groups are kept: two go in and two come out.
  SetFakeAnswer("pelko_style_groups", R"({"groups":["",""]})");
  EXPECT_EQ(CoreBridge::StyleGroups(S("a"), 1), (QStringList{S(""), S("")}));
}

TEST(CoreBridgeTermsOverFake, PhraseStyledAndSubtitleFallbacks) {
  SetFakeAnswer("pelko_language_short_code", "{}");
  EXPECT_EQ(CoreBridge::LanguageBadge(QString()), S("—"));
  EXPECT_EQ(FakeLastRequest("pelko_language_short_code"), R"({"language":null})");

  // With no answer set, a call that reached the library would throw, so the null result below
  // shows that none was made.
  SetFakeAnswer("pelko_style_flavor_unescape", std::nullopt);
  EXPECT_EQ(CoreBridge::StyleFlavorUnescape(QString()), QString());  // no core call for nothing
  SetFakeAnswer("pelko_style_flavor_unescape", "{}");
  EXPECT_EQ(CoreBridge::StyleFlavorUnescape(S("a\\b")), S("a\\b"));

  SetFakeAnswer("pelko_styled_selection_choice", R"({"choice":"plain"})");
  EXPECT_FALSE(CoreBridge::TakeStyledSelection(1, 1));

  // An object in place of the list gives no pieces and no refusal.
  SetFakeAnswer("pelko_subtitle_line_pieces", R"({"text":"a"})");
  EXPECT_TRUE(CoreBridge::SubtitleLinePieces(Json{{"text", "a"}}, S("both"), S("ru")).isEmpty());
  // Of three pieces one survives: the second has an empty text and the third has none. The first
  // has no role and gets "original".
  SetFakeAnswer("pelko_subtitle_line_pieces", R"([{"text":"a"},{"text":""},{"role":"translated"}])");
  EXPECT_EQ(CoreBridge::SubtitleLinePieces(Json{{"text", "a"}}, S("both"), S("ru")),
            (QList<CoreBridge::SubtitlePiece>{{S("a"), S("original"), QString()}}));

  SetFakeAnswer("pelko_subtitle_limits", R"({"languageModes":["english","",null,"both"]})");
  EXPECT_EQ(CoreBridge::SubtitleModes(), (QStringList{S("english"), S("both")}));
  // The same answer serves both wrappers: the modes skip unusable items, while the sizes must be
  // present.
  EXPECT_EQ(MissingFieldOf([] { CoreBridge::SubtitleSizeLimits(); }), S("В ответе pelko_subtitle_limits нет поля «minimumFontSize»"));
}

TEST(CoreBridgeTermsOverFake, TermAndTranscriptFallbacks) {
  // The identifier is required and the number is not: without minimumWorkingTerms the record holds
  // 0, but the answer below without generalPresetID is refused.
  SetFakeAnswer("pelko_term_preset_constants", R"({"generalPresetID":"general"})");
  EXPECT_EQ(CoreBridge::TermPresetConstants(), (CoreBridge::TermPresetConstantsRecord{S("general"), 0}));
  SetFakeAnswer("pelko_term_preset_constants", R"({"minimumWorkingTerms":3})");
  EXPECT_EQ(MissingFieldOf([] { CoreBridge::TermPresetConstants(); }),
            S("В ответе pelko_term_preset_constants нет поля «generalPresetID»"));

  SetFakeAnswer("pelko_term_preset_editing_new_identifier", "{}");
  EXPECT_EQ(CoreBridge::NewTermPresetId(QString(), {S("a")}, S("seed")), QString());
  EXPECT_EQ(Json::parse(FakeLastRequest("pelko_term_preset_editing_new_identifier"))["baseID"], nullptr);

  // A fix with an empty heard side is dropped, leaving the pair a and b, and null questions become
  // an empty list.
  SetFakeAnswer("pelko_term_improvement_plan", R"({"certain":[{"heard":"","write":"x"},{"heard":"a","write":"b"}],"questions":null})");
  EXPECT_EQ(CoreBridge::PlanTermFixes(Json::array(), S("t")), (CoreBridge::TermFixPlan{{{S("a"), S("b")}}, {}}));

  SetFakeAnswer("pelko_transcript_record_summary", "{}");
  EXPECT_EQ(CoreBridge::TranscriptSummaryOf(S("{}")), (CoreBridge::TranscriptSummary{}));

  // Even an array falls back here: the first text is empty and the second is the previous text as
  // given. Just a missing answer is refused, as checked below.
  SetFakeAnswer("pelko_dictation_transcript_seam", "[1]");
  EXPECT_EQ(CoreBridge::SeamPiece(S("."), S("x")), (CoreBridge::SeamPieceRecord{QString(), S(".")}));
  CoreBridge::SeamPiece(QString(), S("x"));
  EXPECT_EQ(Json::parse(FakeLastRequest("pelko_dictation_transcript_seam"))["previousLastCharacter"], nullptr);
  SetFakeAnswer("pelko_dictation_transcript_seam", std::nullopt);
  EXPECT_THROW(CoreBridge::SeamPiece(S("."), S("x")), CoreRefusedException);

  SetFakeAnswer("pelko_word_alternatives_merge", R"({"rows":[]})");
  EXPECT_THROW(CoreBridge::WordAlternativesMerge(Json::object()), CoreRefusedException);
}

TEST(CoreBridgeTermsOverFake, NullTextsAreJsonNullOrRefusedBeforeTheCore) {
  SetFakeAnswer("pelko_replacements_apply", R"({"corrected":"x"})");
  CoreBridge::ReplacementsApply({{QString(), S("b")}, {S("a"), QString()}}, QString());
  EXPECT_EQ(FakeLastRequest("pelko_replacements_apply"),
            R"({"entries":[{"heard":null,"write":"b"},{"heard":"a","write":null}],"text":null})");

  SetFakeAnswer("pelko_cyrillic_language_switched", R"({"switched":false})");
  // This valid call leaves a known request behind, which the last check of the test relies on.
  CoreBridge::LanguageSwitched(S("до"), S("после"));
  const struct {
    QString input, output;
    // The exception's text must be exactly the name of the null argument.
    const char* named;
  } nulls[] = {{QString(), S("после"), "input"}, {S("до"), QString(), "output"}};
  for (const auto& call : nulls) {
    try {
      CoreBridge::LanguageSwitched(call.input, call.output);
      // ADD_FAILURE records the failure and goes on to the next row, where FAIL would leave the
      // test.
      ADD_FAILURE() << call.named;
    } catch (const std::invalid_argument& failure) {
      EXPECT_STREQ(failure.what(), call.named);
    }
  }
  // Still the request of the valid call, so neither null call got as far as the library.
  EXPECT_EQ(FakeLastRequest("pelko_cyrillic_language_switched"), R"({"input":"до","output":"после"})");
}

}  // namespace
