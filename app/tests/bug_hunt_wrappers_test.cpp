/*
 * Feeds hand-written JSON or plain values to the bug-hunt wrappers and compares the records they
 * return, with the real core library deciding the rules. Reading comes first (the account state,
 * the report list, one report), then the checks on error codes, nicknames, messages, search text
 * and fetch timing. Bad input shows up in different ways: some calls return an empty list or a
 * refusal record, others throw CoreRefusedException. The second test covers how the menu depends
 * on its last flag.
 */
#include <gtest/gtest.h>

#include "Foundation/CoreBridge/BugHunt.h"

namespace {

using Json = CoreBridge::Json;

TEST(BugHuntWrappers, ReadTheServiceAnswersThroughTheRealCore) {
  // Every field is absent here, so each value below is a default: threshold 100, multiplier 1,
  // both flags true and no hunter number.
  const CoreBridge::HuntMe empty = CoreBridge::HuntMeOf(Json::object());
  EXPECT_EQ(empty.Threshold, 100);
  EXPECT_EQ(empty.Multiplier, 1);
  EXPECT_TRUE(empty.ShowOnBoard);
  EXPECT_TRUE(empty.EmailVerified);
  EXPECT_FALSE(empty.HunterNumber);
  EXPECT_EQ(empty.Progress, (CoreBridge::MenuLabel{QStringLiteral("hunt.progress"), {{"points", 0}, {"threshold", 100}}}));
  EXPECT_EQ(empty.MenuState, (CoreBridge::HuntMenuState{0, 100, 0, true}));
  // Comparing the written text also fixes the key order, which comparing the records would not.
  EXPECT_EQ(CoreBridge::Written(empty.MenuState.ToJson()),
            R"({"points":0,"threshold":100,"unread":0,"signedIn":true,"promo":"unknown"})");

  // The second entry has neither number nor status and is dropped, so one of two remains. The
  // first names no reply mode and reads as "comment".
  const auto reports = CoreBridge::HuntReports(Json::parse(R"({"reports":[{"number":1,"status":"spam"},{"title":"x"}]})"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].ReplyMode, QStringLiteral("comment"));
  EXPECT_TRUE(CoreBridge::HuntReports(Json::object()).empty());

  // The arguments carry only points, which selects the pointsOnly sentence below.
  const auto detail = CoreBridge::HuntReport(Json::parse(
      R"({"number":4,"fields":{"context":"c"},"messages":[{"author":"system","systemKey":"hunt.points.changed","systemArgs":{"points":5}}]})"));
  EXPECT_EQ(detail.Number(), 4);
  ASSERT_EQ(detail.Fields.size(), 1u);
  EXPECT_EQ(detail.Fields[0].Key, QStringLiteral("hunt.field.context"));
  ASSERT_TRUE(detail.Messages.at(0).System);
  EXPECT_EQ(detail.Messages[0].System->PointsKey, QStringLiteral("hunt.system.pointsOnly"));
  // The same empty object gives the list reader an empty list, but a single report cannot be read
  // from it.
  EXPECT_THROW(CoreBridge::HuntReport(Json::object()), CoreRefusedException);

  EXPECT_EQ(CoreBridge::HuntError(429, QString()), std::make_pair(QStringLiteral("hunt.error.unknown"), true));
  // Two letters, four bytes in UTF-8: refused against the limit of 3, so the length is not counted
  // in bytes.
  const CoreBridge::HuntCheck refused = CoreBridge::HuntNickname(QStringLiteral("Ёж"));
  EXPECT_FALSE(refused.Ok);
  EXPECT_EQ(refused.Refusal, QStringLiteral("nicknameTooShort"));
  EXPECT_EQ(refused.MessageArgs, Json({{"limit", 3}}));
  const CoreBridge::HuntCheck accepted =
      CoreBridge::HuntMessageCheck(QStringLiteral("meToo"), QString(), 0, QStringLiteral("1.4"), QStringLiteral("Linux"));
  EXPECT_TRUE(accepted.Ok);
  EXPECT_EQ(accepted.AppVersion, QStringLiteral("1.4"));
  // Only the outer spaces go; those between the words stay.
  EXPECT_EQ(CoreBridge::HuntSimilarQuery(QStringLiteral("  длинный текст отчёта ")),
            std::make_pair(QStringLiteral("длинный текст отчёта"), true));
  EXPECT_EQ(CoreBridge::HuntSimilar(QStringLiteral("dictation"), Json::parse(R"({"reports":[{"number":2,"status":"new"}]})"))
                .at(0)
                .MeTooAllowed,
            false);
  // With no earlier time the tick fetches; with 10000 against 20000 it does not.
  EXPECT_TRUE(CoreBridge::HuntShouldFetch(QStringLiteral("tick"), 20000, std::nullopt, true, true));
  EXPECT_FALSE(CoreBridge::HuntShouldFetch(QStringLiteral("tick"), 20000, 10000, true, true));
  EXPECT_EQ(CoreBridge::HuntConstant("screenshotMaxCount"), 3);
  EXPECT_THROW(CoreBridge::HuntConstant("nothing"), CoreRefusedException);
}

TEST(BugHuntWrappers, ComposeMenuAsksForTheHuntGroupOnlyWhileReportsAreOn) {
  const auto off = CoreBridge::ComposeMenu(false, false, false, false, false, false, false, false, CoreBridge::HuntMenuState{});
  EXPECT_FALSE(off.Roles.isEmpty());
  EXPECT_FALSE(off.HuntGroup);
  EXPECT_TRUE(off.Labels.empty());
  const auto on = CoreBridge::ComposeMenu(false, false, false, false, false, false, false, true,
                                          CoreBridge::HuntMenuState{40, 100, 2, true});
  EXPECT_FALSE(on.Labels.empty());
  for (const auto& [name, label] : on.Labels) EXPECT_FALSE(label.Key.isEmpty()) << name.toStdString();
}

}  // namespace
