/*
 * Runs the C++ wrappers of the core on fixed inputs and compares the JSON, tables and records they
 * return. The usage test is a chain: the bucket text from one call goes into the next, and the
 * finished buckets are then put into a window that becomes an event. The calls in the other tests
 * stand alone and share no state. A refusal reaches the caller in two forms, as a
 * CoreRefusedException or as a "refusal" member in the answer, and the tests fix which input gives
 * which.
 */
#include <gtest/gtest.h>

#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "Foundation/CoreBridge/SignIn.h"
#include "Foundation/CoreBridge/UsageAndMaintenance.h"

namespace {

using Json = CoreBridge::Json;

TEST(UsageWrappers, CountDictationsIntoBucketsAndCloseAWindow) {
  // An empty string starts a new bucket. The returned text has to be passed back in, as the next
  // line does, or the count would begin again at one.
  QString plain = CoreBridge::AddDictation(QString(), 12, 50, 2, false, 0.25, 0.0, std::nullopt);
  plain = CoreBridge::AddDictation(plain, 4, 10, 1, true, std::nullopt, std::nullopt, std::nullopt);
  const Json bucket = Json::parse(plain.toStdString());
  EXPECT_EQ(bucket["count"], 2);
  EXPECT_EQ(bucket["tailTimeouts"], 1);
  // Two dictations are counted but one timing, because the second call passes no measurements; an
  // absent value must not count as a zero.
  EXPECT_EQ(bucket["recognizeMs"]["count"], 1);

  const QString hover = CoreBridge::AddToBucket(QString(), 0, 12, std::nullopt, 0.0, std::nullopt, 80.0, std::nullopt);
  // The event renames and regroups what the window holds: "plainDictation" becomes "plain", and
  // "hoverByPair" moves inside "hover" as "byPair".
  const Json window = {{"startedAt", 1}, {"plainDictation", Json::parse(plain.toStdString())},
                       {"hover", Json::parse(hover.toStdString())}, {"hoverByPair", {{"en-ru", 1}}}};
  const auto [event, isEmpty] = CoreBridge::WindowEvent(QStringLiteral("1.4.0"), 300, window);
  EXPECT_FALSE(isEmpty);
  const Json sent = Json::parse(event.toStdString());
  EXPECT_EQ(sent["build"], "1.4.0");
  EXPECT_EQ(sent["windowSeconds"], 300);
  EXPECT_EQ(sent["plain"]["count"], 2);
  EXPECT_EQ(sent["hover"]["byPair"], Json({{"en-ru", 1}}));

  // A window with no buckets still gives a valid event; the flag beside it tells the caller that
  // there is nothing in it.
  EXPECT_EQ(CoreBridge::WindowEvent(QStringLiteral("1"), 300, Json::object()), std::make_pair(QStringLiteral(R"({"build":"1","windowSeconds":300})"), true));
  EXPECT_EQ(CoreBridge::UsageModeName(QStringLiteral("optionCtrlSpace")), QStringLiteral("translate"));
  EXPECT_THROW(CoreBridge::UsageModeName(QStringLiteral("unknown")), CoreRefusedException);
  EXPECT_EQ(CoreBridge::UsageLimits(), (CoreBridge::UsageLimitsRecord{999999999, 0.1, 3600, 60, 300, 200}));
  EXPECT_EQ(CoreBridge::UsageKeyboardKinds().size(), 6);
}

TEST(UninstallWrapper, ReadsTheTableInOrder) {
  const auto kinds = CoreBridge::UninstallKinds();
  // Stops the test on a shorter table, since the lines below index into it. Checking fixed
  // positions makes a changed order fail too.
  ASSERT_EQ(kinds.size(), 11u);
  EXPECT_EQ(kinds[0].Kind, QStringLiteral("settings"));
  EXPECT_EQ(kinds[6], (CoreBridge::UninstallKind{QStringLiteral("history"), QStringLiteral("keep"),
                                                 QStringLiteral("человек ставил приложение ради этого")}));
  EXPECT_EQ(kinds[8].Action, QStringLiteral("ask"));
}

TEST(SignInWrapper, TurnsBytesIntoTheSecretAndItsDigest) {
  const auto [secret, hash] = CoreBridge::GoogleAttempt(std::vector<std::uint8_t>(32, 0));
  // Each byte becomes two characters, so 32 bytes give 64; three bytes are refused with an
  // exception.
  EXPECT_EQ(secret, QString(64, QLatin1Char('0')));
  EXPECT_EQ(hash, QStringLiteral("60e05bd1b195af2f94112fa7197a5c88289058840ce7c6df9693756bc6250f55"));
  EXPECT_THROW(CoreBridge::GoogleAttempt({1, 2, 3}), CoreRefusedException);
}

TEST(BugReportWrappers, PassObjectsThroughTheRealCore) {
  const Json body = CoreBridge::BugReportJson({{"mode", "feature"}, {"sentAt", 5}, {"problemDescription", " Зависает "}});
  // Compared as text, so the member order counts as well. The description loses its outer spaces,
  // and both versions that were not given become "unknown".
  EXPECT_EQ(body["json"], R"({"mode":"feature","problemDescription":"Зависает","appVersion":"unknown","osVersion":"unknown","sentAt":5})");
  // A bad address is an answer the caller can show, while an unknown mode throws; "Bug" with a
  // capital is not a known mode.
  EXPECT_EQ(CoreBridge::BugReportJson({{"mode", "dictation"}, {"sentAt", 1}, {"email", "@x"}})["refusal"], "badEmail");
  EXPECT_THROW(CoreBridge::BugReportJson({{"mode", "Bug"}, {"sentAt", 1}}), CoreRefusedException);

  EXPECT_EQ(CoreBridge::BugReportAudioChoice({{"wavBytes", 6000000}}), Json({{"choice", "encodeM4a"}}));
  EXPECT_EQ(CoreBridge::BugReportOutcome({{"status", 413}})["outcome"], "tooLarge");
  EXPECT_EQ(CoreBridge::BugReportConstants()["screenshotParts"], Json({"screenshot1", "screenshot2", "screenshot3"}));
  // The type alone causes this refusal: the same size passes below as image/png.
  EXPECT_EQ(CoreBridge::BugReportScreenshotCheck(10, QStringLiteral("application/octet-stream"), 0)["refusal"],
            "badScreenshotType");
  EXPECT_EQ(CoreBridge::BugReportScreenshotCheck(10, QStringLiteral("image/png"), 2), Json({{"ok", true}}));
}

}  // namespace
