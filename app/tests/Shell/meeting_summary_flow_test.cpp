// The shell's summary flow after a meeting without a local language model: the question is never
// asked, the lines and names handed to the summariser come from the record, and the last choices
// round-trip through "meetings.json".
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include "Foundation/Stores/MeetingStore.h"
#include "Shell/AppShell.h"
#include "Shell/MeetingSummaryFlow.h"
#include "Translation/LanguageModel.h"
#include "Windows/desk_fixture.h"

namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

class MeetingSummaryFlowTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    MeetingSummaryFlow::Wiring wiring;
    wiring.Store = store;
    wiring.Settings = settings;
    wiring.Model = std::make_shared<LanguageModel>();
    wiring.IntelligenceModels = models.path();
    flow = std::make_unique<MeetingSummaryFlow>(AppShell::InterfaceStrings(), std::move(wiring));
  }
  // A record holding these lines and speaker names.
  QString Recorded(const Json& lines, const Json& names = Json::object()) {
    const QString id = store.Begin(u"Call"_s, u"Zoom"_s);
    Json record = *store.Load(id);
    record["lines"] = lines;
    record["speakerNames"] = names;
    store.Save(id, record);
    return id;
  }

  QTemporaryDir folder;
  QTemporaryDir models;
  MeetingStore store{folder.filePath(u"recordings"_s)};
  MeetingSettingsStore settings{folder.filePath(u"meetings.json"_s)};
  std::unique_ptr<MeetingSummaryFlow> flow;
};

TEST(MeetingSummaryFacts, OnlyANonEmptyJsonArrayCountsAsFacts) {
  const std::vector<std::pair<QString, bool>> cases{
      {u"[{\"text\":\"a\"}]"_s, true}, {u"[]"_s, false}, {u""_s, false}, {u"[1,"_s, false}, {u"{\"a\":1}"_s, false}};
  for (const auto& [text, facts] : cases) EXPECT_EQ(MeetingSummaryFlow::Facts(text), facts) << text.toStdString();
}

TEST_F(MeetingSummaryFlowTest, WithoutAnInstalledModelTheRouteRefusesAndNoQuestionIsAsked) {
  flow->AskAboutSummary(u"we agreed on Friday"_s, 60, Recorded(Json::array()));
  EXPECT_EQ(flow->Confirmation(), nullptr);
  EXPECT_FALSE(flow->LastRefusal().isEmpty());
  flow->AskAboutSummary(u"   "_s, 60, {});
  EXPECT_EQ(flow->Confirmation(), nullptr);
}

TEST_F(MeetingSummaryFlowTest, TheSummariserGetsTheRecordsTextLinesOrOneLineOfWhatWasHeard) {
  const QString id = Recorded(Json::array({
      {{"id", "11111111-1111-1111-1111-111111111111"}, {"channel", "me"}, {"originalText", "mine"}, {"endOffset", 3}},
      {{"channel", "participants"}, {"originalText", ""}, {"endOffset", 4}},
      {{"channel", "participants"}, {"originalText", "theirs"}, {"endOffset", 7}, {"speaker", 2}},
  }));
  const QList<MeetingTranscriptLine> lines = flow->TranscriptLines(id, u"heard"_s, 60);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0].Channel, u"me"_s);
  EXPECT_EQ(lines[0].Text, u"mine"_s);
  EXPECT_EQ(lines[1].Text, u"theirs"_s);
  EXPECT_EQ(lines[1].EndOffset, 7);
  EXPECT_EQ(lines[1].Speaker, 2);

  const QList<MeetingTranscriptLine> heard = flow->TranscriptLines(Recorded(Json::array()), u"heard"_s, 60);
  ASSERT_EQ(heard.size(), 1);
  EXPECT_EQ(heard[0].Channel, u"participants"_s);
  EXPECT_EQ(heard[0].Text, u"heard"_s);
  EXPECT_EQ(heard[0].EndOffset, 60);
  EXPECT_EQ(heard[0].Speaker, 0);
}

TEST_F(MeetingSummaryFlowTest, SpeakerNamesAreTheOwnerAndTheRecordsNamedNumbersAboveZero) {
  settings.SetOwnerName(u"Anna"_s);
  const QString id = Recorded(Json::array(), {{"0", "Not the owner"}, {"1", "Boris"}, {"2", ""}, {"x", "Nobody"}});
  const QMap<std::int32_t, QString> names = flow->SpeakerNamesFor(id);
  EXPECT_EQ(names, (QMap<std::int32_t, QString>{{0, u"Anna"_s}, {1, u"Boris"_s}}));
}

TEST_F(MeetingSummaryFlowTest, TheLastChoicesAreRememberedAndFallBackWhenNoneWereMade) {
  EXPECT_EQ(flow->LastSummaryPreset(u"standard"_s), u"standard"_s);
  EXPECT_EQ(flow->LastSummaryLanguage(), flow->InterfaceSummaryLanguage());
  flow->RememberSummaryChoice(u"brief"_s, u"detailed"_s, u"en"_s);
  EXPECT_EQ(flow->LastSummaryPreset(u"standard"_s), u"brief"_s);
  EXPECT_EQ(flow->LastSummaryChoice("lastSummaryDetail", u"normal"_s), u"detailed"_s);
  EXPECT_EQ(flow->LastSummaryLanguage(), u"en"_s);
}

}  // namespace
