// The summary's last choices cannot be remembered because the folder of "meetings.json" takes no
// new file: the summary itself is still written and stored, and the settings file keeps what it had.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "Foundation/AppLog.h"
#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "MeetingWindows/SummaryProgressWindow.h"
#include "Shell/AppShell.h"
#include "Shell/Meetings/MeetingSummaryFlow.h"
#include "Translation/LanguageModel.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"
#include "test_files.h"

namespace summary_choices_unwritable {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

// The record and the choices live in separate temporary folders, so the folder of the choices can
// be made unwritable while the record still takes the summary.
class MeetingSummaryChoicesTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    // Remembered so that TearDown can put back the consent found here, whichever it was.
    consented = ReportConsentStore().Load();
    ReportConsentStore().Save(true);  // the log is written only with the consent
    AppLog::StartFresh();
    QDir().mkpath(choices.path() + u"/settings"_s);
  }
  void TearDown() override {
    ReportConsentStore().Save(consented);
    DeskTest::TearDown();
  }

  QTemporaryDir records;
  QTemporaryDir choices;
  bool consented = false;
};

TEST_F(MeetingSummaryChoicesTest, ChoicesThatCannotBeSavedAreLoggedAndTheSummaryIsStillStored) {
  const MeetingStore store(records.filePath(u"recordings"_s));
  const MeetingSettingsStore settings(choices.path() + u"/settings/meetings.json"_s);
  // Written while the folder still takes files, so there are earlier choices that the failed save
  // could damage.
  settings.Save(Json{{"lastSummaryPreset", "standard"}, {"lastSummaryDetail", "brief"}});
  QFile file(choices.path() + u"/settings/meetings.json"_s);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The exact bytes are kept, so even a rewrite with equal values in another layout would be
  // noticed.
  const QByteArray before = file.readAll();
  file.close();
  const QString id = store.Begin(u"Call"_s, u"Zoom"_s);
  store.AddLine(id, u"participants"_s, u"We ship on Friday"_s, 3, u"en"_s, {}, {}, 0.0);

  MeetingSummaryFlow::Wiring wiring;
  wiring.Store = store;
  wiring.Settings = settings;
  wiring.Model = std::make_shared<LanguageModel>();
  wiring.IntelligenceModels = records.path();
  // Answers at once in place of a model, with a non-empty JSON array, the form the flow accepts as
  // facts.
  wiring.Summarize = [](MeetingSummary&, const MeetingSummary::Progress&) { return uR"([{"text":"We ship on Friday"}])"_s; };
  MeetingSummaryFlow flow(AppShell::InterfaceStrings(), std::move(wiring));
  std::optional<bool> stored;
  QObject::connect(&flow, &MeetingSummaryFlow::Summarized, [&](const QString&, bool done) { stored = done; });
  {
    // The folder is closed to new files just for this block, which lasts until the summary has
    // ended; the saving of the choices falls within it.
    const ReadOnlyFolder unwritable(choices.path() + u"/settings"_s);
    flow.SummarizeRecord(id, u"en"_s);
    ASSERT_TRUE(EventsUntil([&] { return stored.has_value(); }));
  }
  EXPECT_TRUE(*stored);
  EXPECT_EQ(store.Load(id).value_or(Json::object()).value("summaryState", ""), "completed");
  ASSERT_NE(flow.Progress(), nullptr);
  // The window reports success: the lost choices are a matter for the log, not for the user.
  EXPECT_EQ(flow.Progress()->Said(), AppShell::InterfaceStrings().get_Item(u"meeting.summary.progress.completed"_s));
  const QString log = AppLog::Snapshot().join(u'\n');
  EXPECT_TRUE(log.contains(u"выбор формы пересказа не записался: "_s)) << log.toStdString();
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before) << "the earlier choices are kept as they were";
}

}  // namespace summary_choices_unwritable
