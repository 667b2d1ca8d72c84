// The translation and local language-model wrappers over the real core library.
#include <gtest/gtest.h>

#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/CoreBridge/LocalLanguageModel.h"
#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"

namespace {

using CoreBridge::Json;
using CoreBridge::LanguageDirection;

TEST(TranslationWrappers, RoutePlansThroughTheBridge) {
  const QList<CoreBridge::CatalogModel> catalog = {
      {QStringLiteral("ru-en"), 10, {{QStringLiteral("ru"), QStringLiteral("en")}}},
      {QStringLiteral("en-uk"), 20, {{QStringLiteral("en"), QStringLiteral("uk")}}},
  };
  const QStringList installed = {QStringLiteral("ru-en"), QStringLiteral("en-uk")};
  // No model goes from ru to uk, so the plan joins two through en, the pivot passed as the third
  // argument. The models are listed in the order the text passes through them: ru-en, then en-uk.
  EXPECT_EQ(CoreBridge::TranslationRoutePlan(QStringLiteral("ru"), QStringLiteral("uk"), QStringLiteral("en"), catalog, installed),
            (CoreBridge::TranslationRoutePlanRecord{QStringLiteral("pivot"), {QStringLiteral("ru-en"), QStringLiteral("en-uk")}, QString()}));
  // No catalog model takes de as its source, so neither a direct route nor one through en exists.
  // The record then has no models and carries a message key as the reason.
  EXPECT_EQ(CoreBridge::TranslationRoutePlan(QStringLiteral("de"), QStringLiteral("uk"), QStringLiteral("en"), catalog, installed),
            (CoreBridge::TranslationRoutePlanRecord{QStringLiteral("unavailable"), {},
                                                    QStringLiteral("settings.translation.readiness.unsupported")}));
  // Only ru-en is installed this time. The direct pair is ready, while ru to uk still lacks its
  // second half: its plan lists en-uk alone, the model to fetch, and leaves out the installed one.
  const auto plans = CoreBridge::TranslationRoutePlans(QStringLiteral("en"), catalog, {QStringLiteral("ru-en")},
                                                       {{QStringLiteral("ru"), QStringLiteral("en")},
                                                        {QStringLiteral("ru"), QStringLiteral("uk")}});
  ASSERT_EQ(plans.size(), 2);
  EXPECT_EQ(plans[0], (CoreBridge::DetailedRoutePlan{QStringLiteral("direct"),
                                                     {{QStringLiteral("ru-en"), 10, {QStringLiteral("ru→en")}}}, QString()}));
  EXPECT_EQ(plans[1].Kind, QStringLiteral("needs"));
  EXPECT_EQ(plans[1].Models, (QList<CoreBridge::RouteModel>{{QStringLiteral("en-uk"), 20, {QStringLiteral("en→uk")}}}));
}

TEST(TranslationWrappers, FailureOrderChecksAndStyle) {
  EXPECT_EQ(CoreBridge::TranslationFailure(QStringLiteral("failed"), std::nullopt, true, true, false),
            (CoreBridge::TranslationFailureRecord{QStringLiteral("translation.failed.temporary"),
                                                  QStringLiteral("translation.failed.temporary"), QStringLiteral("retry"), true,
                                                  std::nullopt}));
  const LanguageDirection ruEn{QStringLiteral("ru"), QStringLiteral("en")};
  // An unsupported direction offers adding instead of a retry. The direction given comes back in
  // the record; the failure above was given none and returns none.
  EXPECT_EQ(CoreBridge::TranslationFailure(QStringLiteral("unsupported"), ruEn, false, false, true),
            (CoreBridge::TranslationFailureRecord{QStringLiteral("translation.failed.foreignInserted"), QString(),
                                                  QStringLiteral("add"), false, ruEn}));
  const QStringList order = CoreBridge::TranslationTargetOrder();
  ASSERT_EQ(order.size(), 21);
  EXPECT_EQ(order.mid(0, 3), (QStringList{QStringLiteral("en"), QStringLiteral("ru"), QStringLiteral("uk")}));
  // A blank answer to a piece with text is refused with a reason. An empty string means the piece
  // is accepted, as the next check shows with "ba" for "ab".
  EXPECT_EQ(CoreBridge::TranslationPieceRefused(QStringLiteral("ab"), QStringLiteral(" ")),
            QStringLiteral("модель вернула пустой кусок"));
  EXPECT_EQ(CoreBridge::TranslationPieceRefused(QStringLiteral("ab"), QStringLiteral("ba")), QStringLiteral(""));
  // Runs of spaces and the line break at the end do not count, so both sides come down to "x y".
  EXPECT_EQ(CoreBridge::TranslationCheckSameText(Json{{"a", "x  y"}, {"b", "x y\n"}})["same"], true);
  // The selected text equals a candidate's translation, and the answer is what was spoken for it.
  EXPECT_EQ(CoreBridge::TranslationCheckSpokenSource(
                Json{{"selected", "hi"}, {"nowSeconds", 10}, {"candidates", {{{"spoken", "привет"}, {"translated", "hi"}, {"startedAtSeconds", 5}}}}})["spoken"],
            "привет");
  // Targets are put into the order of TranslationTargetOrder, where en stands before ru, while the
  // chosen target stays ru. An object without these fields is refused, not filled with defaults.
  EXPECT_EQ(CoreBridge::NormalizeTranslationStyle(R"({"preset":"none","target":"ru","targets":["ru","en"]})"),
            R"({"preset":"none","target":"ru","targets":["en","ru"]})");
  EXPECT_THROW(CoreBridge::NormalizeTranslationStyle("{}"), CoreRefusedException);
}

TEST(TranslationWrappers, LanguagesSettingsAndSummary) {
  const auto fresh = CoreBridge::TranslationLanguagesApply(QStringLiteral("fresh"), {}, QString(), QStringLiteral("ru"), true);
  EXPECT_EQ(fresh, (CoreBridge::LanguagesSelection{QStringLiteral(R"({"preset":"none","target":"en","targets":["en","ru"]})"),
                                                   QStringLiteral("ru"), QStringLiteral("en"), QStringLiteral("ru")}));
  const auto added = CoreBridge::TranslationLanguagesApply(QStringLiteral("add"), fresh, QStringLiteral("de"), QString(), false);
  EXPECT_EQ(added.Style, QStringLiteral(R"({"preset":"none","target":"en","targets":["en","ru","de"]})"));
  EXPECT_THROW(CoreBridge::TranslationLanguagesApply(QStringLiteral("add"), fresh, QStringLiteral("EN"), QString(), false),
               CoreRefusedException);
  EXPECT_EQ(CoreBridge::TranslationLanguagesDirection({QStringLiteral("en"), QStringLiteral("de")},
                                                      {QStringLiteral("ru"), QStringLiteral("de")}),
            (LanguageDirection{QStringLiteral("ru"), QStringLiteral("de")}));

  // Two targets give 78 pairs, far more than the two they form with each other: sources are not
  // limited to the chosen targets.
  const QList<LanguageDirection> pairs = CoreBridge::TranslationLanguagesDirections({QStringLiteral("en"), QStringLiteral("ru")});
  ASSERT_EQ(pairs.size(), 78);
  EXPECT_EQ(pairs[0], (LanguageDirection{QStringLiteral("ru"), QStringLiteral("en")}));

  CoreBridge::TranslationDirectionEntry needs;
  needs.From = QStringLiteral("ru");
  needs.To = QStringLiteral("en");
  needs.Kind = QStringLiteral("needs");
  needs.Models = {{QStringLiteral("ru-en"), 300, {QStringLiteral("ru→en")}}};
  needs.RouteModelIDs = {QStringLiteral("ru-en")};
  // There is one entry for two possible directions: ru to en takes its kind from the entry, and en
  // to ru, with no entry, is reported as unknown instead of being left out.
  const auto summary = CoreBridge::TranslationLanguagesSummary({QStringLiteral("en"), QStringLiteral("ru")}, {needs}, true,
                                                               QStringLiteral("localOnly"));
  EXPECT_EQ(summary.Languages, (QStringList{QStringLiteral("en"), QStringLiteral("ru")}));
  EXPECT_EQ(summary.DirectionKinds.value({QStringLiteral("ru"), QStringLiteral("en")}), QStringLiteral("needs"));
  EXPECT_EQ(summary.DirectionKinds.value({QStringLiteral("en"), QStringLiteral("ru")}), QStringLiteral("unknown"));
  EXPECT_EQ(summary.ModelUsers.value(QStringLiteral("ru-en")), (QList<LanguageDirection>{{QStringLiteral("ru"), QStringLiteral("en")}}));
  EXPECT_EQ(summary.Summary.LocalBytes, 300);
  EXPECT_EQ(summary.Summary.Readiness.Kind, QStringLiteral("needsDownload"));
  EXPECT_EQ(summary.Summary.Readiness.Bytes, std::optional<std::int64_t>(0));
  // A direction that still needs a download counts as supported; the one without an entry does
  // not.
  EXPECT_EQ(summary.Summary.Availability.Supported, (QList<LanguageDirection>{{QStringLiteral("ru"), QStringLiteral("en")}}));
  EXPECT_EQ(summary.Rows.keys(), (QStringList{QStringLiteral("en"), QStringLiteral("ru")}));
  // The 21 languages of the target order less the two already chosen.
  EXPECT_EQ(summary.Candidates.size(), 19);
}

TEST(LocalLanguageModelWrappers, OverTheRealCore) {
  EXPECT_EQ(CoreBridge::LlmSampling(QStringLiteral("first"), QStringLiteral("prose")),
            (CoreBridge::SamplingSettings{40, 0.0f, 0, 1.1f, 128}));
  EXPECT_EQ(CoreBridge::LlmSampling(QStringLiteral("retry"), QStringLiteral("list")),
            (CoreBridge::SamplingSettings{40, 1.15f, 20260917, 1.3f, 256}));
  EXPECT_EQ(CoreBridge::ModelAdapterPrompt(QStringLiteral("mistral3"), QStringLiteral("S"), QStringLiteral("U"), false),
            QStringLiteral("[SYSTEM_PROMPT]S[/SYSTEM_PROMPT][INST]U[/INST]"));
  EXPECT_THROW(CoreBridge::ModelAdapterPrompt(QStringLiteral("gemma"), QStringLiteral("S"), QStringLiteral("U"), false),
               CoreRefusedException);
  // A null string means the request is admitted. The limit includes its last value: 6000 passes
  // and 6001 is too long.
  EXPECT_TRUE(CoreBridge::LocalEngineAdmission(true, 6000).isNull());
  EXPECT_EQ(CoreBridge::LocalEngineAdmission(true, 6001), QStringLiteral("tooLong"));
  EXPECT_EQ(CoreBridge::LocalEngineOutcome(QStringLiteral("ok"), QStringLiteral("Hi ACME"), std::nullopt, false,
                                           QStringLiteral("Hello ACME")),
            (Json{{"kind", "rewritten"}, {"text", "Hi ACME"}}));
  EXPECT_EQ(CoreBridge::LocalModelKeepChoices()["maximumMinutes"], 30);
  // A missing setting becomes 15 minutes, and a fraction is cut off rather than rounded, so 7.9
  // becomes 7.
  EXPECT_EQ(CoreBridge::LocalModelKeepNormalize(std::nullopt), 15);
  EXPECT_EQ(CoreBridge::LocalModelKeepNormalize(Json(7.9)), 7);
  // Both lists hold the same two models, so their order decides: b leads the second list and is
  // taken, although a leads the first.
  EXPECT_EQ(CoreBridge::IntelligenceModelSelection(QString(), {QStringLiteral("a"), QStringLiteral("b")},
                                                   {QStringLiteral("b"), QStringLiteral("a")}),
            (CoreBridge::ModelSelection{QString(), QStringLiteral("b")}));
  // pt-BR matches no interface language and is passed over; uk-UA matches once its region is
  // dropped. Below, with no list, DE is accepted in capitals and comes back in small letters.
  EXPECT_EQ(CoreBridge::InterfaceLanguage({QStringLiteral("pt-BR"), QStringLiteral("uk-UA")}, QString()), QStringLiteral("uk"));
  EXPECT_EQ(CoreBridge::InterfaceLanguage({}, QStringLiteral("DE")), QStringLiteral("de"));
  EXPECT_EQ(CoreBridge::InterfaceLanguages().Fallback, QStringLiteral("en"));
}

}  // namespace
