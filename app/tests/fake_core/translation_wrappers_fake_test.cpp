// The translation and local language-model wrappers over answers of every shape.
#include <gtest/gtest.h>

#include <functional>

#include "Foundation/CoreBridge/LocalLanguageModel.h"
#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"
#include "fake_core/fake_core_control.h"

namespace {

using CoreBridge::LanguageDirection;

// Builds the refusal text the wrappers are expected to raise, so a test names only the core entry
// and the field. A field inside an object may be given as a dotted path, such as
// hoverDirection.to. The two-argument arg fills both places in one pass, so a percent sign in the
// entry name could not be taken for a placeholder.
QString MissingTranslationField(const char* entry, const char* field) {
  return QStringLiteral("В ответе %1 нет поля «%2»").arg(QString::fromUtf8(entry), QString::fromUtf8(field));
}

TEST(LocalLanguageModelOverFake, SamplingNarrowsItsNumbers) {
  // Each number here strains its target type: 40.9 loses its fraction and becomes 40, a seed of -1
  // is raised to 0, and 3e12 is held at 2147483647, the largest 32-bit signed value.
  SetFakeAnswer("pelko_llm_sampling",
                R"({"topK":40.9,"temperature":0.7,"seed":-1,"repeatPenalty":1.1,"penaltyLastTokens":3e12})");
  EXPECT_EQ(CoreBridge::LlmSampling(QStringLiteral("first"), QStringLiteral("prose")),
            (CoreBridge::SamplingSettings{40, 0.7f, 0, 1.1f, 2147483647}));
  EXPECT_EQ(FakeLastRequest("pelko_llm_sampling"), R"({"attempt":"first","answer":"prose"})");
  SetFakeAnswer("pelko_llm_sampling", R"({"topK":1,"temperature":0,"seed":5e9,"repeatPenalty":1,"penaltyLastTokens":1})");
  // 5e9 does not fit 32 unsigned bits. It is held at the maximum, 4294967295; wrapping round would
  // have given 705032704 instead.
  EXPECT_EQ(CoreBridge::LlmSampling(QStringLiteral("retry"), QStringLiteral("list")).Seed, 4294967295u);
  // Both seed and penaltyLastTokens are absent, and the refusal names seed, so the order in which
  // the wrapper reads its fields shows in the message.
  SetFakeAnswer("pelko_llm_sampling", R"({"topK":1,"temperature":0,"repeatPenalty":1})");
  EXPECT_EQ(RefusalOf([] { CoreBridge::LlmSampling(QStringLiteral("first"), QStringLiteral("list")); }),
            MissingTranslationField("pelko_llm_sampling", "seed"));
}

TEST(LocalLanguageModelOverFake, SelectionNeedsBothKeys) {
  // A key that is present with null is a valid answer and leaves its member at the default. Only a
  // key that is absent, as autoAssigned is further down, makes the wrapper refuse.
  SetFakeAnswer("pelko_intelligence_model_selection", R"({"active":null,"autoAssigned":null})");
  EXPECT_EQ(CoreBridge::IntelligenceModelSelection(QString(), {}, {}), (CoreBridge::ModelSelection{}));
  // A null QString travels as JSON null, while empty lists stay as empty arrays and are not left
  // out.
  EXPECT_EQ(FakeLastRequest("pelko_intelligence_model_selection"), R"({"chosen":null,"installed":[],"catalogOrder":[]})");
  SetFakeAnswer("pelko_intelligence_model_selection", R"({"active":"x"})");
  EXPECT_EQ(RefusalOf([] { CoreBridge::IntelligenceModelSelection(QStringLiteral("x"), {}, {}); }),
            MissingTranslationField("pelko_intelligence_model_selection", "autoAssigned"));
}

TEST(LocalLanguageModelOverFake, KeepTimeAndManifest) {
  SetFakeAnswer("pelko_local_model_keep_normalize", "12");
  // An absent value is still sent, as the JSON text null, and the answer is a bare number and not
  // an object.
  EXPECT_EQ(CoreBridge::LocalModelKeepNormalize(std::nullopt), 12);
  EXPECT_EQ(FakeLastRequest("pelko_local_model_keep_normalize"), "null");
  // The quoted 12 is a JSON string. The wrapper does not convert it to a number but refuses the
  // answer.
  SetFakeAnswer("pelko_local_model_keep_normalize", R"("12")");
  EXPECT_THROW(CoreBridge::LocalModelKeepNormalize(CoreBridge::Json(12)), CoreRefusedException);
  SetFakeAnswer("pelko_term_judge_model_manifest", R"({"files":[]})");
  // The manifest comes back as the parsed JSON itself, with no fields picked out or checked, so an
  // empty file list passes through.
  EXPECT_EQ(CoreBridge::TermJudgeModelManifest(), CoreBridge::Json::parse(R"({"files":[]})"));
  EXPECT_EQ(FakeLastRequest("pelko_term_judge_model_manifest"), "(null)");
}

// The answer is checked after the core has been called, so even a refused answer leaves a request
// to compare. That is why each refusal here can be followed by a look at what was sent.
TEST(TranslationLanguagesOverFake, ApplySendsTheStyleObjectAndNamesMissingFields) {
  SetFakeAnswer("pelko_translation_languages_apply",
                R"({"style":{"preset":"none"},"subtitleTarget":"en","hoverDirection":{"from":"en"}})");
  EXPECT_EQ(RefusalOf([] { CoreBridge::TranslationLanguagesApply(QStringLiteral("align"), {}, QString(), QString(), false); }),
            MissingTranslationField("pelko_translation_languages_apply", "hoverDirection.to"));
  // A default selection sends its style as an empty object, never as null or a string, while its
  // unset languages go as null. With the last argument false the interfaceDefaults key is left out
  // altogether; the next call passes true and the key appears.
  EXPECT_EQ(FakeLastRequest("pelko_translation_languages_apply"),
            R"({"action":"align","language":null,"interfaceLanguage":null,"selection":{"style":{},"subtitleTarget":null,)"
            R"("hoverDirection":{"from":null,"to":null}}})");
  SetFakeAnswer("pelko_translation_languages_apply", R"({"subtitleTarget":"en","hoverDirection":{"from":"en","to":"en"}})");
  EXPECT_EQ(RefusalOf([] { CoreBridge::TranslationLanguagesApply(QStringLiteral("align"), {}, QString(), QString(), true); }),
            MissingTranslationField("pelko_translation_languages_apply", "style"));
  EXPECT_NE(FakeLastRequest("pelko_translation_languages_apply").find(R"("interfaceDefaults":true)"), std::string::npos);
  CoreBridge::LanguagesSelection broken;
  broken.Style = QStringLiteral("{not json");
  // A stored style that is not JSON fails before the core is asked.
  const std::string asked = FakeLastRequest("pelko_translation_languages_apply");
  EXPECT_THROW(CoreBridge::TranslationLanguagesApply(QStringLiteral("align"), broken, QString(), QString(), false),
               std::invalid_argument);
  // The remembered request carries interfaceDefaults as true, whereas this call passes false, so a
  // request that did reach the core would differ from it and the comparison would fail.
  EXPECT_EQ(FakeLastRequest("pelko_translation_languages_apply"), asked);
}

// Collections inside the summary are read leniently: an element of the wrong shape is dropped and
// the rest is kept. The top-level keys and the summary's own parts are required, and the table
// below goes through them.
TEST(TranslationLanguagesOverFake, SummaryReading) {
  const char* row = R"({"readiness":{"kind":"ready"},"availability":{}})";
  // The null language goes, the pair from ru to en comes twice with different kinds, the de entry
  // has no kind, model user A holds one direction without a target, B is not a list, and the ru
  // row is text where an object is needed.
  SetFakeAnswer("pelko_translation_languages_summary",
                std::string(R"({"languages":["en",null,"ru"],"directions":[{"from":"ru","to":"en","kind":"needs"},
                   {"from":"ru","to":"en","kind":"direct"},{"from":"de","to":"en"},null],
                   "modelUsers":{"A":[{"from":"ru","to":"en"},{"from":"ru"}],"B":"x"},"summary":)") + row +
                    R"(,"rows":{"en":)" + row + R"(,"ru":"text"}})");
  const auto summary = CoreBridge::TranslationLanguagesSummary({QStringLiteral("en")}, {}, true, QStringLiteral("localOnly"));
  EXPECT_EQ(summary.Languages, (QStringList{QStringLiteral("en"), QStringLiteral("ru")}));
  EXPECT_EQ(summary.DirectionKinds.size(), 1);
  // When a direction repeats, the later entry wins: "needs" is replaced by "direct", which leaves
  // one key in the map.
  EXPECT_EQ(summary.DirectionKinds.value({QStringLiteral("ru"), QStringLiteral("en")}), QStringLiteral("direct"));
  EXPECT_EQ(summary.ModelUsers.keys(), QStringList{QStringLiteral("A")});
  EXPECT_EQ(summary.ModelUsers.value(QStringLiteral("A")), (QList<LanguageDirection>{{QStringLiteral("ru"), QStringLiteral("en")}}));
  EXPECT_EQ(summary.Rows.keys(), QStringList{QStringLiteral("en")});
  // The answer has no candidates key at all; that one is optional and reads as an empty list.
  EXPECT_TRUE(summary.Candidates.isEmpty());
  EXPECT_EQ(summary.Summary.Readiness, (CoreBridge::TranslationLanguageReadiness{QStringLiteral("ready"), {}, {}, QString()}));

  // Each row lacks or spoils one required part, and some lack more, which pins the order of the
  // checks. A summary of 5 counts as missing because it is not an object. With an empty readiness
  // and no availability the refusal names availability, so both parts must be present before
  // readiness.kind is looked at.
  const struct {
    std::string answer;
    const char* field;
  } missing[] = {
      {R"({"languages":[],"directions":[],"modelUsers":{},"summary":5})", "summary"},
      {R"({"languages":[],"directions":[],"summary":{}})", "modelUsers"},
      {R"({"languages":[],"directions":[],"modelUsers":{},"summary":{"availability":{}}})", "readiness"},
      {R"({"languages":[],"directions":[],"modelUsers":{},"summary":{"readiness":{}}})", "availability"},
      {R"({"languages":[],"directions":[],"modelUsers":{},"summary":{"readiness":{},"availability":{}}})", "readiness.kind"},
      {R"({"directions":[],"modelUsers":{},"summary":{}})", "languages"},
  };
  for (const auto& c : missing) {
    SetFakeAnswer("pelko_translation_languages_summary", c.answer);
    EXPECT_EQ(RefusalOf([] { CoreBridge::TranslationLanguagesSummary({}, {}, false, QStringLiteral("localOnly")); }),
              MissingTranslationField("pelko_translation_languages_summary", c.field))
        << c.answer;
  }
}

TEST(TranslationLanguagesOverFake, EntriesAndModelsAsSent) {
  // With no answer set the call is refused, yet the fake has already recorded the request, and the
  // request is what this part is after.
  SetFakeAnswer("pelko_translation_languages_summary", std::nullopt);
  CoreBridge::TranslationDirectionEntry entry;
  entry.From = QStringLiteral("ru");
  entry.To = QStringLiteral("en");
  entry.Models = {{QStringLiteral("m"), 5, {QStringLiteral("ru→en")}}};
  EXPECT_THROW(CoreBridge::TranslationLanguagesSummary({QStringLiteral("en")}, {entry}, true, QStringLiteral("localOnly")),
               CoreRefusedException);
  // The entry's unset members are all written out: kind, progress, reason, diagnostic and
  // preparationModels as null, routeModelIDs as an empty array, and the model's system flag as
  // false.
  EXPECT_EQ(FakeLastRequest("pelko_translation_languages_summary"),
            R"({"languages":["en"],"catalogIsComplete":true,"mode":"localOnly","directions":[{"from":"ru","to":"en","kind":null,)"
            R"("models":[{"id":"m","bytes":5,"routes":["ru→en"],"system":false}],"progress":null,"reason":null,"diagnostic":null,)"
            R"("preparationModels":null,"routeModelIDs":[]}]})");

  // A model that is a JSON object is read even when incomplete: a missing id becomes empty text,
  // missing bytes become 0, and a null route keeps its place as empty text. Only a null model
  // gives no value.
  const auto model = CoreBridge::RouteModelOf(CoreBridge::Json::parse(R"({"routes":[null,"a→b"]})"), QStringLiteral("e"));
  EXPECT_EQ(model, (CoreBridge::RouteModel{QStringLiteral(""), 0, {QStringLiteral(""), QStringLiteral("a→b")}}));
  EXPECT_EQ(CoreBridge::RouteModelOf(CoreBridge::Json(), QStringLiteral("e")), std::nullopt);
  // Unlike routes, directions are dropped when either end is missing or null, so one of these four
  // elements survives.
  EXPECT_EQ(CoreBridge::Directions(CoreBridge::Json::parse(R"([{"from":"a"},null,{"from":"a","to":"b"},{"from":"a","to":null}])"),
                                   QStringLiteral("e")),
            (QList<LanguageDirection>{{QStringLiteral("a"), QStringLiteral("b")}}));
}

TEST(TranslationRoutesOverFake, PlansFailureAndGate) {
  SetFakeAnswer("pelko_translation_route_plans", R"({"plans":[{"kind":"direct"}]})");
  // With no directions to plan for, the result is empty although the answer set above holds a
  // plan, so that answer is not used.
  EXPECT_TRUE(CoreBridge::TranslationRoutePlans(QStringLiteral("en"), {}, {}, {}).isEmpty());
  EXPECT_EQ(FakeLastRequest("pelko_translation_route_plans"), "");
  const QList<LanguageDirection> one = {{QStringLiteral("ru"), QStringLiteral("de")}};
  EXPECT_EQ(CoreBridge::TranslationRoutePlans(QStringLiteral("en"), {}, {}, one),
            (QList<CoreBridge::DetailedRoutePlan>{{QStringLiteral("direct"), {}, QString()}}));
  // The caller passes neither the mode nor a system readiness; the wrapper itself adds localOnly
  // and marks each direction's system readiness as unavailable.
  EXPECT_EQ(FakeLastRequest("pelko_translation_route_plans"),
            R"({"mode":"localOnly","bridge":"en","catalog":{"models":[]},"installed":[],)"
            R"("directions":[{"from":"ru","to":"de","systemReadiness":"unavailable"}]})");
  // Plans are read strictly, unlike the summary's lists: a null plan is not skipped but refused
  // for its missing kind. A plan without models is fine, as the direct one above shows.
  for (const auto& [answer, field] : {std::pair{R"({"plans":[null]})", "kind"}, std::pair{R"({"plans":[{"models":[]}]})", "kind"},
                                      std::pair{R"({})", "plans"}}) {
    SetFakeAnswer("pelko_translation_route_plans", answer);
    EXPECT_EQ(RefusalOf([&] { CoreBridge::TranslationRoutePlans(QStringLiteral("en"), {}, {}, one); }),
              MissingTranslationField("pelko_translation_route_plans", field))
        << answer;
  }

  SetFakeAnswer("pelko_translation_failure", R"({"direction":{"from":"ru"}})");
  // A failure record is filled in where the answer is silent: the missing texts are empty, the
  // third member falls back to "none" and the flag to false. Its direction survives with an empty
  // target, where the Directions reader would have dropped it.
  EXPECT_EQ(CoreBridge::TranslationFailure(QStringLiteral("failed"), std::nullopt, true, false, false),
            (CoreBridge::TranslationFailureRecord{QStringLiteral(""), QString(), QStringLiteral("none"), false,
                                                  LanguageDirection{QStringLiteral("ru"), QStringLiteral("")}}));
  EXPECT_EQ(FakeLastRequest("pelko_translation_failure"),
            R"({"reason":"failed","direction":null,"sourceIsSelected":true,"canDownload":false,"originalInserted":false})");

  SetFakeAnswer("pelko_local_translator_gate", R"({"failed":null})");
  // A null in failed means the piece was not refused, and the wrapper reports that as empty text
  // and does not throw.
  EXPECT_EQ(CoreBridge::TranslationPieceRefused(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral(""));
  SetFakeAnswer("pelko_translation_target_canonical_order", R"({"order":[]})");
  // An empty order is itself refused, so a caller never receives a list with no targets from this
  // answer.
  EXPECT_THROW(CoreBridge::TranslationTargetOrder(), CoreRefusedException);
}

}  // namespace
