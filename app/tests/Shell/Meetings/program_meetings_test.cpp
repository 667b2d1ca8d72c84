// The program's meetings on the desk, without a recognition model, so that they hear no line:
// a declined offer, and another process, stopped in the middle of its write, holding the
// meetings' lock, so that every change that cannot land is told and nothing is shown as done that
// the record does not hold.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <QtQuick/QQuickItem>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "History/HistoryWindow.h"
#include "Onboarding/OnboardingStore.h"
#include "Shell/AppShell.h"
#include "Shell/Meetings/MeetingControl.h"
#include "Windows/field_fixture.h"
#include "await_task.h"
#include "test_files.h"

namespace program_meetings_test {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

class ProgramMeetingsTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    for (const char* name : {"recordings", "recordings.lock", "transcripts.json", "meetings.json"}) {
      QFile::remove(AppFolders::InRoot(QString::fromLatin1(name)));
    }
    QDir(AppFolders::InRoot(u"recordings"_s)).removeRecursively();
    onboarding = OnboardingStore().Load();
    OnboardingStore().Save(OnboardingStore::kFinished);
    consent = ReportConsentStore().Load();
    ReportConsentStore().Save(true);  // the log is written only with the consent
    AppLog::StartFresh();
    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    shell->Start();
    meetings = std::static_pointer_cast<MeetingControl>(features.Meetings);
  }
  void TearDown() override {
    QThreadPool::globalInstance()->waitForDone();
    if (shell) shell->Dispose();
    shell.reset();
    meetings.reset();
    if (features.Services) features.Services->DisposeTranslatorAndKeyboard();
    features = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReportConsentStore().Save(consent);
    if (onboarding.isEmpty()) OnboardingStore().Reset();
    else OnboardingStore().Save(onboarding);
    QDir(AppFolders::InRoot(u"recordings"_s)).removeRecursively();
    FieldTest::TearDown();
  }

  QString Log() const { return AppLog::Snapshot().join(u'\n'); }
  Json Record(const QString& id) const { return MeetingStore().Load(id).value_or(Json::object()); }
  // The balloons of the program's tray, as "title: text".
  QStringList Balloons() {
    QStringList shown;
    if (const auto tray = driver.TrayState()) {
      for (const desk::Balloon& balloon : tray->balloons) {
        shown.append(QString::fromStdU16String(balloon.title) + u": "_s + QString::fromStdU16String(balloon.text));
      }
    }
    return shown;
  }
  QString Tr(const char* key) const { return AppShell::InterfaceStrings().get_Item(QString::fromLatin1(key)); }
  // A meeting begun and ended from the tray menu, with a title of its own; its record id.
  QString RecordedMeeting() {
    shell->OnAction(u"recordMeeting"_s);
    EXPECT_TRUE(meetings->Running());
    const QString id = meetings->MeetingRecordId();
    shell->OnAction(u"recordMeeting"_s);
    EXPECT_TRUE(EventsUntil([&] { return Record(id).value("completion", "") == "completed"; })) << Record(id).dump();
    QThreadPool::globalInstance()->waitForDone();
    MeetingStore().Rename(id, u"Планёрка"_s);
    return id;
  }

  bool consent = false;
  QString onboarding;
  ShellFeatures features;
  std::unique_ptr<AppShell> shell;
  std::shared_ptr<MeetingControl> meetings;
};

// The meeting's end cannot be written: the user is told that the meeting is not saved, the log
// says why, and the record is not marked as completed.
TEST_F(ProgramMeetingsTest, AnEndThatCannotBeStoredIsToldAndTheRecordIsNotShownCompleted) {
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(meetings->Running());
  const QString id = meetings->MeetingRecordId();
  ASSERT_TRUE(MeetingStore().Load(id).has_value()) << "the record is written as the meeting starts";
  const QString folder = QFileInfo(MeetingStore().PathFor(id)).absolutePath();

  const LockHeldElsewhere held(AppFolders::InRoot(u"recordings.lock"_s), 40);
  ASSERT_TRUE(held.Held());
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_FALSE(meetings->Running());
  const QString title = Tr("meeting.storeFailed.notification.title");
  ASSERT_TRUE(EventsUntil([&] { return Balloons().join(u'\n').contains(title); })) << Balloons().join(u'\n').toStdString()
                                                                                    << Log().toStdString();
  EXPECT_TRUE(Log().contains(u"встреча: не сохраняется в «"_s + folder + u"»"_s)) << Log().toStdString();
  EXPECT_TRUE(Log().contains(u"recordings.lock: занят другим писателем"_s)) << Log().toStdString();
  const Json record = Record(id);
  EXPECT_EQ(record.value("completion", ""), "interrupted") << record.dump();
}

// Renaming and deleting a meeting in the history while the lock is held: neither is shown as done,
// the log says why, the typed title stays in its box, and the meeting stays, with its record.
TEST_F(ProgramMeetingsTest, TheHistoryShowsNoRenameOrDeletionThatTheRecordDoesNotHold) {
  const QString id = RecordedMeeting();
  shell->OpenHistory(id, {});
  HistoryWindow* history = features.Looks.History();
  ASSERT_NE(history, nullptr);
  ASSERT_EQ(history->ShownMeeting(), id);
  const auto titles = [&] {
    QStringList shown;
    for (const QVariant& row : history->Root()->property("rows").toList()) {
      shown.append(row.toMap().value(u"title"_s).toString());
    }
    return shown;
  };
  ASSERT_EQ(titles(), QStringList{u"Планёрка"_s});
  const QByteArray stored = ReadBytes(MeetingStore().PathFor(id));

  const LockHeldElsewhere held(AppFolders::InRoot(u"recordings.lock"_s), 40);
  ASSERT_TRUE(held.Held());
  ASSERT_TRUE(QMetaObject::invokeMethod(history->Root(), "renameClicked"));
  history->Element(u"MeetingTitle"_s)->setProperty("text", u"Итоги квартала"_s);
  ASSERT_TRUE(QMetaObject::invokeMethod(history->Root(), "renameSaveClicked"));
  EXPECT_EQ(titles(), QStringList{u"Планёрка"_s}) << "the list shows the title the record holds";
  EXPECT_TRUE(history->Root()->property("editingTitle").toBool()) << "the typed title is kept for another try";
  EXPECT_EQ(history->Element(u"MeetingTitle"_s)->property("text").toString(), u"Итоги квартала"_s);
  EXPECT_FALSE(Log().contains(u"переименована"_s)) << Log().toStdString();

  history->SetQuestion([](QString, QString, QString) -> QCoro::Task<bool> { co_return true; });
  Await(history->OnDeleteMeeting());
  EXPECT_EQ(titles(), QStringList{u"Планёрка"_s}) << "the meeting is still listed";
  EXPECT_FALSE(Log().contains(u"история: удалена запись"_s)) << Log().toStdString();
  EXPECT_EQ(Log().count(u"recordings.lock: занят другим писателем"_s), 2) << Log().toStdString();
  EXPECT_EQ(ReadBytes(MeetingStore().PathFor(id)), stored);
}

// A call the user declines from the offer is not offered again when it comes straight back, and
// the log names the application.
TEST_F(ProgramMeetingsTest, ADeclinedCallIsNotOfferedAgainWhenItComesStraightBack) {
  const std::u16string speakers = driver.AddSpeakers(u"Speakers");
  const auto sounding = [&] {
    const desk::App call = driver.LaunchApp({.image = u"C:\\Zoom\\Zoom.exe", .title = u"Zoom Meeting"});
    driver.PlayFromApp(call.pid, speakers, std::vector<float>(16000 * 30, 0.1F));
    return call;
  };
  const auto observed = [&] {
    meetings->ObserveMeetings();
    EXPECT_TRUE(EventsUntil([&] { return !meetings->Observing(); }));
  };
  const desk::App call = sounding();
  observed();
  ASSERT_NE(meetings->Suggestion(), nullptr);
  ASSERT_TRUE(QMetaObject::invokeMethod(meetings->Suggestion(), "OnDecline"));
  ASSERT_TRUE(EventsUntil([&] { return meetings->Suggestion() == nullptr; }));
  EXPECT_TRUE(Log().contains(u"встречу отклонили: Zoom"_s)) << Log().toStdString();
  EXPECT_FALSE(meetings->Running());

  driver.StopApp(call.pid);
  observed();
  sounding();
  observed();
  EXPECT_EQ(meetings->Suggestion(), nullptr) << "declined, the call is not offered again at once";
}

}  // namespace program_meetings_test
