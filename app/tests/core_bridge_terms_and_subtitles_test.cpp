// The term, hover, style, phrase and subtitle wrappers over the real core library.
#include <gtest/gtest.h>

#include "Foundation/CoreBridge/Hover.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/CoreBridge/StyleAndPrompt.h"
#include "Foundation/CoreBridge/TermsAndTranscripts.h"
#include "Foundation/CoreBridge/UsageAndMaintenance.h"

namespace {

using CoreBridge::Json;

// Decodes UTF-8, so Cyrillic and Chinese literals arrive whole. Note that QString compares a null
// and an empty string as equal, so an expected QString() below accepts either.
QString S(const char* text) { return QString::fromUtf8(text); }

TEST(CoreBridgeHover, Wrappers) {
  EXPECT_EQ(CoreBridge::HoverLimits(), (CoreBridge::HoverLimitsRecord{5000, 40}));
  // The outer spaces go first. Eleven characters would end inside "wonderful", so the cut falls
  // back to the end of "Hello" and the ellipsis is added.
  EXPECT_EQ(CoreBridge::ShortenHoverText(S("  Hello wonderful world  "), 11), S("Hello…"));
  // Case, repeated spaces and the trailing ellipsis do not count as a difference.
  EXPECT_TRUE(CoreBridge::SameHoverText(S("Hello,  World…"), S("hello, world")));
  EXPECT_TRUE(CoreBridge::HoverLooksProtected(S("iPhone")));
  EXPECT_FALSE(CoreBridge::HoverLooksProtected(S("кошка")));
  EXPECT_TRUE(CoreBridge::HoverScriptMatches(S("Привет, мир"), S("ru")));
  EXPECT_FALSE(CoreBridge::HoverScriptMatches(S("Hello"), S("ru")));
  EXPECT_FALSE(CoreBridge::HoverScriptMatches(S("漢字"), S("zh-Hans")));  // no evidence is ever claimed
  EXPECT_EQ(CoreBridge::HoverRefinementMessageKey(S("rewriter.paused")), S("hover.panel.ai.paused"));
  // A language code the core does not know is refused with an exception, not answered with false.
  EXPECT_THROW(CoreBridge::HoverScriptMatches(S("a"), S("xx")), CoreRefusedException);
}

TEST(CoreBridgeStyle, Wrappers) {
  EXPECT_TRUE(CoreBridge::PromptInstruction().startsWith(S("Execute the user's request")));
  EXPECT_EQ(CoreBridge::StyleRoute(S("ru")), (CoreBridge::StyleRouteRecord{S("ru"), true}));
  // A language without its own route falls back to the English one, and the flag tells the two
  // cases apart.
  EXPECT_EQ(CoreBridge::StyleRoute(S("uk")), (CoreBridge::StyleRouteRecord{S("en"), false}));
  EXPECT_TRUE(CoreBridge::StyleInstruction(S("en"), S("friendly"), S("warm")).contains(S("Additional guidance on tone: warm")));
  EXPECT_THROW(CoreBridge::StyleInstruction(S("de"), S("friendly"), S("")), CoreRefusedException);
  // A limit of 1 is shorter than any sentence, yet no sentence is split: each becomes its own
  // group. The groups keep their trailing spaces, so together they give back the source text
  // exactly.
  const QStringList groups = CoreBridge::StyleGroups(S("Hi! How are you? Fine."), 1);
  EXPECT_EQ(groups, (QStringList{S("Hi! "), S("How are you? "), S("Fine.")}));
  // A null answer keeps the source group, here "How are you? ". The spacing comes from the source
  // groups and not from the answers: "Hello!" gains the space of "Hi! ", while " Good. " loses
  // both of its own because "Fine." had none.
  EXPECT_EQ(CoreBridge::StyleGroupsJoin(groups, QStringList{S("Hello!"), QString(), S(" Good. ")}), S("Hello! How are you? Good."));
}

TEST(CoreBridgePhrasesAndSubtitles, Wrappers) {
  // The blank line stays as an entry marked false. Dropping it would lose the paragraph break when
  // the lines are joined again.
  EXPECT_EQ(CoreBridge::PhraseLinesBlocks(S("a\n\nb")),
            (QList<CoreBridge::PhraseLine>{{S("a"), true}, {S(""), false}, {S("b"), true}}));
  EXPECT_EQ(CoreBridge::PhraseLinesJoin({S("a"), S(""), S("b")}), S("a\n\nb"));
  // "My notes" becomes "My-notes", which collides with "my-notes" because case is ignored, so the
  // number 2 is added. The last argument does not appear in this result.
  EXPECT_EQ(CoreBridge::PhrasePresetIdentifier(S("My notes"), {S("my-notes")}, S("3F2A")), S("My-notes-2"));
  // The 18 point run stands out against the 12 point text and becomes a heading. The second run
  // brings one line break, and the result has the blank line Markdown puts after a heading.
  EXPECT_EQ(CoreBridge::StyledMarkdown({{S("Title"), 18, false, false, false}, {S("\nBody text here"), 12, false, false, false}}),
            S("## Title\n\nBody text here"));
  // The limit lies between these two: 9 of 10 is enough, 8 of 10 is not.
  EXPECT_TRUE(CoreBridge::TakeStyledSelection(9, 10));
  EXPECT_FALSE(CoreBridge::TakeStyledSelection(8, 10));
  // An escaped star loses its backslash, and a lone backslash at the end is dropped.
  EXPECT_EQ(CoreBridge::StyleFlavorUnescape(S("a\\*b\\")), S("a*b"));
  EXPECT_EQ(CoreBridge::SubtitleLanguageBadge(S("This is a long enough line"), {S("en"), S("ru")}, QString()), S("en"));
  EXPECT_EQ(CoreBridge::SubtitleLanguageBadge(S("x"), {}, QString()), QString());

  const QString defaults = CoreBridge::SubtitleAppearanceDefault();
  // An empty object is valid and takes every default, while the array below is refused.
  EXPECT_EQ(CoreBridge::SubtitleAppearanceDecode(S("{}")), defaults);
  const QString clamped = CoreBridge::SubtitleAppearanceClamp(defaults);
  // The defaults must lie within the limits for this to hold: clamping, encoding and decoding have
  // to bring them back unchanged.
  EXPECT_EQ(CoreBridge::SubtitleAppearanceDecode(CoreBridge::SubtitleAppearanceEncode(clamped)), defaults);
  EXPECT_THROW(CoreBridge::SubtitleAppearanceDecode(S("[]")), CoreRefusedException);
  EXPECT_EQ(CoreBridge::SubtitleSizeLimits(), (CoreBridge::SubtitleSizeLimitsRecord{10, 96, 320, 96}));
  EXPECT_EQ(CoreBridge::SubtitleModes(), (QStringList{S("english"), S("russian"), S("both")}));
  EXPECT_EQ(CoreBridge::SubtitleModesWithoutTranslation(), QStringList{S("english")});
  EXPECT_TRUE(CoreBridge::SupportedSourceLanguages().contains(S("ja")));
  EXPECT_FALSE(CoreBridge::ProvenSourceLanguages().isEmpty());
  // The line names only the language of the original. The language of the translated piece comes
  // from the last argument of the call.
  const Json line = {{"text", "Hello"}, {"language", "en"}, {"translated", "Привет"}};
  EXPECT_EQ(CoreBridge::SubtitleLinePieces(line, S("both"), S("ru")),
            (QList<CoreBridge::SubtitlePiece>{{S("Hello"), S("original"), S("en")}, {S("Привет"), S("translated"), S("ru")}}));
  EXPECT_EQ(CoreBridge::SubtitleTailLength(), 60);
}

TEST(CoreBridgeSourceLanguages, Rules) {
  EXPECT_FALSE(CoreBridge::CanUncheckSourceLanguage(S("en"), {S("en")}));  // the last ticked language stays
  EXPECT_TRUE(CoreBridge::CanUncheckSourceLanguage(S("ru"), {S("en"), S("ru")}));
  EXPECT_THROW(CoreBridge::CanUncheckSourceLanguage(S("xx"), {S("en")}), CoreRefusedException);
  // The two Chinese scripts exclude each other: a ticked zh-Hans blocks zh-Hant and is returned as
  // the reason. Once zh-Hant is itself ticked, nothing blocks it.
  EXPECT_EQ(CoreBridge::SourceLanguageExcludedBy(S("zh-Hant"), {S("zh-Hans")}), S("zh-Hans"));
  EXPECT_EQ(CoreBridge::SourceLanguageExcludedBy(S("zh-Hant"), {S("zh-Hans"), S("zh-Hant")}), QString());
  // The target is not among the source languages, so it stays as it was.
  EXPECT_EQ(CoreBridge::TranslationTargetAfter(S("de"), {S("ja")}), S("de"));
}

TEST(CoreBridgeHistory, Kinds) {
  EXPECT_EQ(CoreBridge::HistoryItemKind(S("history.source.secretary")), S("dictation"));
  // A record with no source key counts as subtitles.
  EXPECT_EQ(CoreBridge::HistoryItemKind(S("")), S("subtitles"));
  EXPECT_EQ(CoreBridge::HistoryKinds(),
            (CoreBridge::HistoryKindsRecord{{S("meeting"), S("dictation"), S("subtitles")}, S("history.kind.")}));
}

TEST(CoreBridgeTerms, Wrappers) {
  const Json presets = Json::array({{{"id", "general"}, {"terms", {{{"text", "Kubernetes"}, {"heard", {"кубер"}}}}}}});
  // The null identifier still yields the one term of the general preset.
  const Json terms = CoreBridge::ActiveTerms(presets, QString(), S("ru"), true);
  ASSERT_EQ(terms.size(), 1u);
  const auto plan = CoreBridge::PlanTermFixes(terms, S("разверни в кубер"));
  // The sum leaves it to the core whether the fix is certain or needs a question; what matters is
  // that the term is found exactly once.
  EXPECT_EQ(plan.Certain.size() + plan.Questions.size(), 1);

  const auto asking = CoreBridge::TermJudgeAsking(S("кубер"), S("Kubernetes"), S("в кубер"));
  EXPECT_TRUE(asking.Question.startsWith(S("Фраза: «в кубер»")));
  // The space before the answer and the full stop after it do not hide the yes.
  EXPECT_TRUE(CoreBridge::TermJudgeAgrees(S(" Да.")));
  EXPECT_EQ(CoreBridge::TermJudgeLimits(), (CoreBridge::TermJudgeLimitsRecord{10, 2}));
  EXPECT_TRUE(CoreBridge::IsSafeTermPresetIdentifier(S("notes_1")));
  EXPECT_FALSE(CoreBridge::IsSafeTermPresetIdentifier(S("../x")));
  EXPECT_EQ(CoreBridge::TermPresetConstants(), (CoreBridge::TermPresetConstantsRecord{S("general"), 11, S("settings.terms.preset.")}));
  EXPECT_FALSE(CoreBridge::TermPresetAllows(S("general"), false, S("delete")));
  // The name is null, so the identifier is built from the last argument: dashes removed, lower
  // case, first eight characters.
  EXPECT_EQ(CoreBridge::NewTermPresetId(QString(), {}, S("3F2A-9b00-C1d2")), S("custom-3f2a9b00"));
  // The general preset moves to the front although it was listed second; the second list stays
  // separate.
  EXPECT_EQ(CoreBridge::TermPresetOrder({{S("b"), S("b")}, {S("general"), S("G")}}, {{S("u"), S("U")}}),
            (CoreBridge::TermPresetOrderRecord{{S("general"), S("b")}, {S("u")}}));
  // Splitting trims each variant and drops empty ones, but joining does not trim: " b" keeps its
  // space after the ", " and gives two spaces in a row.
  EXPECT_EQ(CoreBridge::HeardVariants(S(" a , ,b")), (QStringList{S("a"), S("b")}));
  EXPECT_EQ(CoreBridge::HeardText({S("a"), S(" b")}), S("a,  b"));
}

TEST(CoreBridgeWordAlternatives, Wrappers) {
  // The first translation becomes a row even when there are no candidates.
  const Json rows = CoreBridge::WordAlternativesMerge(
      {{"word", "cat"}, {"from", "en"}, {"to", "ru"}, {"first", "кошка"}, {"candidates", Json::array()}});
  ASSERT_TRUE(rows.is_array());
  EXPECT_EQ(rows[0]["text"], "кошка");
  // The spelling verdict decides the warning: "known" is false, so it is a typo even though the
  // only guess is the word itself.
  const Json checked = CoreBridge::WordAlternativesCheck(
      {{"word", "cat"}, {"from", "en"}, {"to", "ru"}, {"spelling", {{"known", false}, {"guesses", {"cat"}}}}, {"rows", Json::array()}});
  EXPECT_EQ(checked["warning"], "typo");
  EXPECT_THROW(CoreBridge::WordAlternativesMerge({{"word", "cat"}}), CoreRefusedException);
}

}  // namespace
