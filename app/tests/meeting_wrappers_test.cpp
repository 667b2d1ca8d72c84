// The meeting and summary wrappers over the real core library.
#include <gtest/gtest.h>

#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/CoreBridge/MeetingRecordAndHistory.h"
#include "Foundation/CoreBridge/MeetingSummaryFormAndProgress.h"
#include "Foundation/CoreBridge/MeetingSummaryPasses.h"

namespace {

using CoreBridge::Json;

TEST(MeetingSummaryWrappers, OneSummaryFromRouteToRender) {
  const auto route = CoreBridge::SummaryRouteFor(QStringLiteral("ru"), QStringLiteral("en"), {QStringLiteral("qwen3.5-4b-q6_k")});
  EXPECT_EQ(route.Model, QStringLiteral("qwen3.5-4b-q6_k"));
  EXPECT_TRUE(route.Refusal.isEmpty());
  // A pair without a route comes back as a code in Refusal; it does not throw.
  EXPECT_EQ(CoreBridge::SummaryRouteFor(QStringLiteral("de"), QStringLiteral("en"), {}).Refusal,
            QStringLiteral("noRouteForLocalePair"));
  EXPECT_GT(CoreBridge::SummaryTokens(QStringLiteral("hello world")), 0);

  const QList<CoreBridge::MeetingLine> lines = {{QStringLiteral("me"), QStringLiteral("We ship on Friday."), 0},
                                                {QStringLiteral("participants"), QStringLiteral("Agreed."), 2}};
  const auto windows = CoreBridge::SummaryWindows(lines);
  ASSERT_EQ(windows.size(), 1);
  EXPECT_EQ(windows[0].Core, (QList<std::int32_t>{0, 1}));
  // The key 2 matches the number in the second line, which ties the name Anna to that line.
  const auto prompt = CoreBridge::SummaryPrompt(QStringLiteral("standard"), QStringLiteral("en"), QStringLiteral("normal"),
                                                lines, {{2, QStringLiteral("Anna")}}, true, {}, {});
  EXPECT_FALSE(prompt.Instructions.isEmpty());
  EXPECT_TRUE(prompt.UserMessage.contains(QStringLiteral("We ship on Friday.")));

  // The marker [1] is a position counted from zero in the list of identifiers, so it resolves to
  // "L1". Counting from one would give "L0" and tie the fact to the wrong line.
  const Json facts = Json::parse(CoreBridge::SummaryParse(QStringLiteral("- [1] We ship on Friday."),
                                                         {{QStringLiteral("L0"), 5.0}, {QStringLiteral("L1"), 9.0}}, true)
                                     .toStdString());
  ASSERT_EQ(facts.size(), 1u);
  EXPECT_EQ(facts[0]["evidence"], Json::parse(R"(["L1"])"));
  // Merging nothing into nothing still yields a document with its version, so a reader of the
  // result finds that field even when there are no facts.
  EXPECT_EQ(Json::parse(CoreBridge::SummaryMergeFacts(QString(), QStringLiteral("[]")).toStdString())["version"], 1);

  // The result lists the positions of the texts that are not in the asked language: the text at 0
  // is English and passes, the Russian one at 1 is reported.
  EXPECT_EQ(CoreBridge::SummaryWrongLanguage({QStringLiteral("The team agreed"), QStringLiteral("Команда обсудила сроки релиза")}, QStringLiteral("en")),
            (QList<std::int32_t>{1}));
  EXPECT_EQ(CoreBridge::SummaryOutputLanguage(QStringLiteral("uk")),
            (CoreBridge::SummaryOutputLanguageRecord{QStringLiteral("uk"), QStringLiteral("Ukrainian")}));
  // The comparison is exact, so the multiplier has to arrive as the very double that the literal
  // 1.8 gives.
  EXPECT_EQ(CoreBridge::SummaryDetail(QStringLiteral("detailed"), QStringLiteral("en")).OutputBudgetMultiplier, 1.8);
}

TEST(MeetingSummaryWrappers, FormGuidanceGroundingAndProgress) {
  EXPECT_EQ(CoreBridge::SummaryFormDetails(QStringLiteral("essay")),
            (CoreBridge::SummaryFormDetailsRecord{{}, QStringLiteral("prose"), QStringLiteral("paragraphs"), 2, false}));
  EXPECT_EQ(CoreBridge::SummarySectionTitles(QStringLiteral("ru")).value(QStringLiteral("action")), QStringLiteral("Задачи"));
  EXPECT_TRUE(CoreBridge::SummaryProseGuidance(QStringLiteral("normal"), QStringLiteral("en"), QStringLiteral("paragraphs"))
                  .startsWith(QStringLiteral("Write five to six paragraphs.")));
  // Bob is in the list of known terms and is not reported. 2024 is in the text but not in the
  // list, so it comes back as ungrounded.
  EXPECT_EQ(CoreBridge::SummaryProseGrounding(QStringLiteral("We met Bob on 2024"), {QStringLiteral("Bob")}, QStringLiteral("en")),
            (CoreBridge::ProseGroundingRecord{{QStringLiteral("2024")}, true}));
  // The stage name passed in and the row names given back are separate vocabularies: "extracting"
  // shows as the row "reading", marked active.
  const auto stages = CoreBridge::SummaryStages(1, false, false, false, false, QStringLiteral("extracting"), 0, 2, 0);
  ASSERT_FALSE(stages.Rows.isEmpty());
  EXPECT_EQ(stages.Rows[0], (CoreBridge::SummaryStageRow{QStringLiteral("reading"), QStringLiteral("active")}));
  // Counts out of range are corrected, not refused: -2 rises to 0, and the 1 comes back as 0 too,
  // so neither a negative count nor a one beside a zero gets through.
  EXPECT_EQ(CoreBridge::SummaryJobClamp(QStringLiteral("ranking"), 1, -2),
            (CoreBridge::SummaryJobProgress{QStringLiteral("ranking"), 0, 0}));
  EXPECT_EQ(CoreBridge::SummaryTypesConstants().FactKinds.size(), 5);
  EXPECT_EQ(CoreBridge::MinorImportance(), 1);
}

TEST(MeetingRecordWrappers, TitleOrderFailureAndDisplayedSummary) {
  // With no title of its own and an empty array, the meeting takes the name "Team call" and the
  // date, joined by a long dash. The fourth argument does not show in this result.
  EXPECT_EQ(CoreBridge::MeetingTitle(QString(), Json::array(), QStringLiteral("Team call"), QStringLiteral("Pelkovox"),
                                     QStringLiteral("05.03.2025")),
            QStringLiteral("Team call — 05.03.2025"));
  // The lines start out of order, 5 before 1. Ordering returns a sorted copy, and the input still
  // begins with "b" afterwards.
  const Json lines = Json::parse(R"([{"startOffset":5,"id":"b"},{"startOffset":1,"id":"a"}])");
  const Json ordered = CoreBridge::MeetingTimelineOrder(lines);
  ASSERT_EQ(ordered.size(), 2u);
  EXPECT_EQ(ordered[0]["startOffset"], 1.0);
  EXPECT_EQ(lines[0]["id"], "b");
  EXPECT_EQ(CoreBridge::MeetingSummaryFailure(QStringLiteral("modelFailure")),
            (CoreBridge::MeetingSummaryFailureRecord{QStringLiteral("meeting.summary.progress.failed"), true}));
  // An unknown failure name is refused by the core with an exception; it gets no default text, so
  // a new name needs its own mapping.
  EXPECT_THROW(CoreBridge::MeetingSummaryFailure(QStringLiteral("other")), CoreRefusedException);
  // The first text wins over the second when it is present, and here it fills all three fields.
  // When it is empty the second is shown, the third argument supplies the middle field, and the
  // last field has no value.
  EXPECT_EQ(CoreBridge::MeetingDisplayedSummary(QStringLiteral("# E"), QStringLiteral("# R"), QString()),
            (CoreBridge::DisplayedSummaryRecord{QStringLiteral("# E"), QStringLiteral("# E"), QStringLiteral("# E")}));
  EXPECT_EQ(CoreBridge::MeetingDisplayedSummary(QString(), QStringLiteral("# R"), QStringLiteral("R")),
            (CoreBridge::DisplayedSummaryRecord{QStringLiteral("# R"), QStringLiteral("R"), std::nullopt}));
}

}  // namespace
