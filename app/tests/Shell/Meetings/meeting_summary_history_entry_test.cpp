// Which history entry a meeting's summary lands on: the entry its channel text went to when the
// meeting ended, not whichever entry was written last by the time the summary is asked.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QThreadPool>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "MeetingWindows/SummaryProgressWindow.h"
#include "Shell/AppShell.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Shell/Meetings/MeetingControl.h"
#include "Shell/Meetings/MeetingSummaryFlow.h"
#include "Translation/IntelligenceModelStore.h"
#include "Windows/field_fixture.h"
#include "await_task.h"
#include "qml_warnings.h"
#include "scripted_model.h"

namespace summary_history_entry {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

// The summary route's model, installed where the program looks for it; the scripted bridge opens
// any weights.
void InstallRouteModel(const QString& root) {
  const std::string request = R"({"sourceLanguage":"ru","outputLanguage":"ru","installed":[]})";
  const QString id = QString::fromStdString(
      CoreBridge::Answer(CoreBridge::pelko_summary_route(request), u"pelko_summary_route"_s, request)["modelId"]
          .get<std::string>());
  QDir().mkpath(root + u"/"_s + id);
  QFile weights(root + u"/"_s + id + u"/model.gguf"_s);
  ASSERT_TRUE(weights.open(QIODevice::WriteOnly));
  weights.write("GGUF");
  weights.close();
  IntelligenceModelStore(root).KeepManifest(
      id, uR"({"files":[{"name":"model.gguf","bytes":4,"url":"https://models.example/model.gguf","sha256":"%1"}]})"_s.arg(
              QString(64, u'0')));
  ASSERT_TRUE(IntelligenceModelStore(root).IsInstalled(id));
}

// The extraction pass gives one fact per line in the line's words; every later pass fails, which
// leaves the extracted facts as they are.
std::optional<QString> Extracted(const QString& prompt, std::int32_t) {
  const QString marker = u"(extract facts ONLY from these):\n"_s;
  const qsizetype start = prompt.indexOf(marker);
  if (start < 0) return std::nullopt;
  const QString lines = prompt.mid(start + marker.size());
  QStringList answer;
  const QRegularExpression numbered(u"^\\[(\\d+)\\]\\[\\w+\\] (.*)$"_s, QRegularExpression::MultilineOption);
  for (auto match = numbered.globalMatch(lines.left(lines.indexOf(u"\n\n"_s))); match.hasNext();) {
    const auto found = match.next();
    answer.append(u"[%1] %2"_s.arg(found.captured(1), found.captured(2)));
  }
  return answer.join(u'\n');
}

class MeetingSummaryHistoryEntryTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    const QString models = AppFolders::get_IntelligenceModels();
    QDir().mkpath(models);
    before = QDir(models).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    InstallRouteModel(models);
    model = std::make_unique<ScriptedModel>(AppFolders::get_IntelligenceModels(), &Extracted);
    dictation = std::make_unique<ProgramDictation>();
    MeetingControl::Wiring wiring;
    wiring.Session = &dictation->Session();
    wiring.Model = model->Model();
    // As the program's history does: the channel text becomes the newest entry.
    wiring.RememberChannel = [this](const QString& text) { Written(u"history.source.meeting"_s, text); };
    wiring.LastHistoryId = [this] { return lastEntry; };
    wiring.OpenHistory = [this](const QString& id, const QString& part) { opened.append(id + u" "_s + part); };
    control = std::make_unique<MeetingControl>(AppShell::InterfaceStrings(), std::move(wiring));
  }
  void TearDown() override {
    control.reset();
    QThreadPool::globalInstance()->waitForDone();
    dictation.reset();
    model.reset();
    // The model installed for this test leaves with it: later tests see the machine's own models.
    const QDir models(AppFolders::get_IntelligenceModels());
    for (const QString& name : models.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
      if (before.contains(name)) continue;
      if (QFileInfo(models.filePath(name)).isDir()) QDir(models.filePath(name)).removeRecursively();
      else QFile::remove(models.filePath(name));
    }
    FieldTest::TearDown();
  }

  QString Written(const QString& source, const QString& text) {
    lastEntry = TranscriptStore().Add(u"1700000000"_s, source, text, std::nullopt, std::nullopt, std::nullopt);
    return lastEntry;
  }
  // A meeting in which the participants said `said`, ended with its channel text in the history;
  // its record id and its history entry.
  std::pair<QString, QString> Met(const QString& said) {
    control->ToggleMeeting();
    const QString id = control->MeetingRecordId();
    EXPECT_FALSE(id.isEmpty());
    MeetingStore().AddLine(id, u"participants"_s, said, 3, {}, {}, {}, 0.5);
    control->ToggleMeeting();
    EXPECT_TRUE(EventsUntil([&] { return Record(id).value("completion", "") == "completed"; })) << Record(id).dump();
    control->RememberMeetingChannel(said);
    return {id, lastEntry};
  }
  static Json Record(const QString& id) { return MeetingStore().Load(id).value_or(Json::object()); }
  // The history entry of this id; null when there is none.
  static Json Entry(const QString& id) {
    for (const QString& text : TranscriptStore().Load()) {
      const Json entry = Json::parse(text.toStdString(), nullptr, false);
      if (entry.is_object() && entry.value("id", "") == id.toStdString()) return entry;
    }
    return nullptr;
  }

  std::unique_ptr<ScriptedModel> model;
  std::unique_ptr<ProgramDictation> dictation;
  std::unique_ptr<MeetingControl> control;
  QString lastEntry;
  QStringList opened;
  QStringList before;  // the models folder's entries before the test
};

// Two meetings, then a dictation; the first meeting's summary asked from the history goes to
// that meeting's record and channel entry, neither the later meeting nor the dictation takes it,
// and the progress window's button opens that meeting's summary.
TEST_F(MeetingSummaryHistoryEntryTest, ASummaryAskedLaterGoesToItsOwnMeetingsEntryAndNoOther) {
  const auto [first, firstEntry] = Met(u"Решили перенести выпуск версии на пятницу."_s);
  const auto [second, secondEntry] = Met(u"Я подготовлю договор для клиента до среды."_s);
  ASSERT_FALSE(firstEntry.isEmpty());
  ASSERT_NE(firstEntry, secondEntry);
  const QString dictated = Written(u"history.source.dictation"_s, u"Купить хлеба"_s);

  std::optional<bool> stored;
  QObject::connect(control->Summaries(), &MeetingSummaryFlow::Summarized, control->Summaries(),
                   [&](const QString& id, bool done) {
                     EXPECT_EQ(id, first);
                     stored = done;
                   });
  control->Summaries()->SummarizeRecord(first, u"ru"_s);
  ASSERT_TRUE(EventsUntil([&] { return stored.has_value(); }));
  ASSERT_TRUE(*stored) << control->SummaryFailure().toStdString();

  EXPECT_EQ(Record(first).value("summaryState", ""), "completed");
  EXPECT_NE(Record(first).dump().find("пятницу"), std::string::npos) << Record(first).dump();
  EXPECT_EQ(Record(second).value("summaryState", ""), "notRequested") << Record(second).dump();
  EXPECT_NE(Entry(firstEntry).value("summary", "").find("пятницу"), std::string::npos) << Entry(firstEntry).dump();
  EXPECT_FALSE(Entry(secondEntry).contains("summary")) << Entry(secondEntry).dump();
  EXPECT_FALSE(Entry(dictated).contains("summary")) << "a dictation written since is not the meeting";

  SummaryProgressWindow* progress = control->Summaries()->Progress();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->Offered(),
            QStringList{AppShell::InterfaceStrings().get_Item(u"meeting.summary.progress.openHistory"_s)});
  Click(progress->Element(u"Action"_s));
  EXPECT_EQ(opened, QStringList{first + u" summary"_s});
  EXPECT_EQ(control->Summaries()->Progress(), nullptr);
}

}  // namespace summary_history_entry
