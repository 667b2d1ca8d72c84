// The program's meetings on the desk, without a recognition model, so that they hear no line:
// a declined offer, an offer still open when the meeting is started from the tray, a meeting
// started while live subtitles run, a redraw of the history while it plays a meeting's sound, and
// another process, stopped in the middle of its write, holding the meetings' lock, so that every
// change that cannot land is told and nothing is shown as done that the record does not hold.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtQuick/QQuickItem>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "History/HistoryWindow.h"
#include "MeetingWindows/MeetingSuggestionWindow.h"
#include "Onboarding/OnboardingStore.h"
#include "Shell/AppShell.h"
#include "Speech/MeetingAudioEncoding.h"
#include "Shell/Meetings/MeetingControl.h"
#include "Shell/Subtitles/SubtitleControl.h"
#include "Subtitles/Windows/SubtitlesWindow.h"
#include "Windows/field_fixture.h"
#include "Windows/wav_bytes.h"
#include "await_task.h"
#include "test_files.h"

namespace program_meetings_test {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

// A file made immutable, which keeps even an administrator from deleting it, until the end of the
// scope; `Held` says false where the file system or the process does not allow the flag.
class UndeletableFile {
 public:
  explicit UndeletableFile(QString path) : path_(std::move(path)) { held_ = Flag(true); }
  ~UndeletableFile() { Release(); }
  bool Held() const { return held_; }
  void Release() {
    if (held_) Flag(false);
    held_ = false;
  }

 private:
  bool Flag(bool on) const {
    const int file = ::open(QFile::encodeName(path_).constData(), O_RDONLY);
    if (file < 0) return false;
    int flags = 0;
    bool done = ::ioctl(file, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ::ioctl(file, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(file);
    return done;
  }

  QString path_;
  bool held_ = false;
};

// Counts the writes that finish a file of this name in its folder, in place or moved over it.
class FileWrites {
 public:
  explicit FileWrites(const QString& path) : name_(QFileInfo(path).fileName().toStdString()) {
    watch_ = ::inotify_init1(IN_NONBLOCK);
    if (watch_ >= 0) ::inotify_add_watch(watch_, QFile::encodeName(QFileInfo(path).absolutePath()).constData(), IN_CLOSE_WRITE | IN_MOVED_TO);
  }
  ~FileWrites() {
    if (watch_ >= 0) ::close(watch_);
  }
  int Count() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t read = ::read(watch_, buffer, sizeof buffer);
      if (read <= 0) return count_;
      for (ssize_t at = 0; at < read;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && name_ == event->name) ++count_;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

 private:
  std::string name_;
  int watch_ = -1;
  int count_ = 0;
};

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
    StartProgram();
  }
  void StartProgram() {
    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    shell->Start();
    meetings = std::static_pointer_cast<MeetingControl>(features.Meetings);
  }
  void EndProgram() {
    QThreadPool::globalInstance()->waitForDone();
    if (shell) shell->Dispose();
    shell.reset();
    meetings.reset();
    if (features.Services) features.Services->DisposeTranslatorAndKeyboard();
    features = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void TearDown() override {
    EndProgram();
    ReportConsentStore().Save(consent);
    if (onboarding.isEmpty()) OnboardingStore().Reset();
    else OnboardingStore().Save(onboarding);
    QDir(AppFolders::InRoot(u"recordings"_s)).removeRecursively();
    FieldTest::TearDown();
  }

  QString Log() const { return AppLog::Snapshot().join(u'\n'); }
  Json Record(const QString& id) const { return MeetingStore().Load(id).value_or(Json::object()); }
  // The balloons of the program's tray, as "title: text".
  QString Tr(const char* key) const { return AppShell::InterfaceStrings().get_Item(QString::fromLatin1(key)); }
  // A sounding call noticed by the observation and offered.
  void OfferedCall() {
    const std::u16string speakers = driver.AddSpeakers(u"Speakers");
    const desk::App call = driver.LaunchApp({.image = u"C:\\Zoom\\Zoom.exe", .title = u"Zoom Meeting"});
    driver.PlayFromApp(call.pid, speakers, std::vector<float>(16000 * 30, 0.1F));
    meetings->ObserveMeetings();
    ASSERT_TRUE(EventsUntil([&] { return !meetings->Observing(); }));
    ASSERT_NE(meetings->Suggestion(), nullptr) << Log().toStdString();
  }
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

// The meeting's end cannot be written: the user is told in the interface's words that the meeting
// is not saved, the log says why with the folder, and the record is not marked as completed.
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
  ASSERT_TRUE(EventsUntil([&] { return TrayBalloons().join(u'\n').contains(title); })) << TrayBalloons().join(u'\n').toStdString()
                                                                                    << Log().toStdString();
  EXPECT_TRUE(TrayBalloons().contains(title + u": "_s + Tr("meeting.storeFailed.notification.body").arg(Tr("store.failure.busy"))))
      << TrayBalloons().join(u'\n').toStdString();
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
  ASSERT_TRUE(EventsUntil([&] { return history->ShownMeeting() == id; }));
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
  QElapsedTimer asked;
  asked.start();
  ASSERT_TRUE(QMetaObject::invokeMethod(history->Root(), "renameSaveClicked"));
  EXPECT_LT(asked.elapsed(), 1000) << "the store's wait for its lock holds no click";
  const QString told = AppShell::InterfaceStrings().get_Item(u"meeting.detail.renameFailed"_s);
  ASSERT_TRUE(EventsUntil([&] { return history->Root()->property("renameFailedText").toString() == told; }))
      << Log().toStdString();
  EXPECT_TRUE(history->Element(u"RenameFailure"_s)->isVisible());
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

// A delete that fails while the meetings' lock is held: "Clear all" has removed the dictation
// already and the list shows that, and the meeting's own delete has removed nothing; either way
// the window says that not everything could be deleted.
TEST_F(ProgramMeetingsTest, ADeleteThatFailsIsToldInTheHistoryWhichListsWhatIsStored) {
  const QString id = RecordedMeeting();
  struct Road {
    const char* name;
    std::function<QCoro::Task<void>(HistoryWindow&)> remove;
  };
  const std::vector<Road> roads{
      {"Clear all", [](HistoryWindow& history) { return history.OnClearAll(); }},
      {"the meeting's delete", [](HistoryWindow& history) { return history.OnDeleteMeeting(); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    ASSERT_FALSE(TranscriptStore().Add(u"1"_s, u"history.source.dictation"_s, u"Купить хлеб"_s, {}, {}, {}).isEmpty());
    shell->OpenHistory(id, {});
    HistoryWindow* history = features.Looks.History();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return history->ShownMeeting() == id; }));
    const QStringList before = history->Listed();
    ASSERT_EQ(before.size(), 2);
    history->SetQuestion([](QString, QString, QString) -> QCoro::Task<bool> { co_return true; });

    const LockHeldElsewhere held(AppFolders::InRoot(u"recordings.lock"_s), 40);
    ASSERT_TRUE(held.Held());
    Await(road.remove(*history));
    const int kept = road.name == std::string("Clear all") ? 1 : 2;
    EXPECT_EQ(history->Listed().size(), kept);
    EXPECT_EQ(history->Root()->property("rows").toList().size(), kept);
    EXPECT_EQ(history->Root()->property("deleteFailedText").toString(), Tr("history.deleteFailed"));
    const QQuickItem* told = history->Element(u"DeleteFailure"_s);
    ASSERT_NE(told, nullptr);
    EXPECT_TRUE(told->isVisible());
    EXPECT_TRUE(MeetingStore().Has(id));
    for (const QString& entry : TranscriptStore().Load()) {
      TranscriptStore().Remove({QString::fromStdString(Json::parse(entry.toStdString()).value("id", ""))});
    }
  }
}

// "Clear all" over a history of many dictations and a meeting rewrites the history's file once,
// and leaves nothing listed.
TEST_F(ProgramMeetingsTest, ClearAllEmptiesTheHistoryInOneWriteOfItsFile) {
  const QString id = RecordedMeeting();
  for (int dictation = 0; dictation < 5; ++dictation) {
    ASSERT_FALSE(TranscriptStore().Add(QString::number(1700000000 + dictation), u"history.source.dictation"_s,
                                       u"Купить хлеб"_s, {}, {}, {}).isEmpty());
  }
  shell->OpenHistory({}, {});
  HistoryWindow* history = features.Looks.History();
  ASSERT_NE(history, nullptr);
  ASSERT_EQ(history->Listed().size(), TranscriptStore().Load().size() + 1);
  history->SetQuestion([](QString, QString, QString) -> QCoro::Task<bool> { co_return true; });

  FileWrites writes(AppFolders::InRoot(u"transcripts.json"_s));
  Await(history->OnClearAll());
  EXPECT_EQ(writes.Count(), 1);
  EXPECT_TRUE(TranscriptStore().Load().isEmpty());
  EXPECT_FALSE(MeetingStore().Has(id));
  EXPECT_TRUE(history->Listed().isEmpty());
  EXPECT_EQ(history->Root()->property("deleteFailedText").toString(), QString());
}

// The user's own JSON files in the recordings folder, and a record whose id names another file,
// are no meetings of this folder: the start leaves them as they are and the history lists only
// the meeting that was recorded.
TEST_F(ProgramMeetingsTest, TheStartLeavesFilesThatAreNoMeetingsRecordsAloneAndUnlisted) {
  const QString id = RecordedMeeting();
  const QString folder = QFileInfo(MeetingStore().PathFor(id)).absolutePath();
  Json elsewhere = Record(id);
  elsewhere.erase("endedAt");
  const QString stray = MeetingStore::NewId();
  struct Stranger {
    QString path;
    QByteArray bytes;
  };
  const std::vector<Stranger> strangers{
      {folder + u"/notes.json"_s, R"({"mine":true})"},
      {MeetingStore().PathFor(stray), QByteArray::fromStdString(elsewhere.dump())},
  };
  for (const Stranger& stranger : strangers) WriteBytes(stranger.path, stranger.bytes);

  EndProgram();
  StartProgram();
  for (const Stranger& stranger : strangers) {
    EXPECT_EQ(ReadBytes(stranger.path), stranger.bytes) << stranger.path.toStdString();
  }
  shell->OpenHistory({}, {});
  HistoryWindow* history = features.Looks.History();
  ASSERT_NE(history, nullptr);
  ASSERT_EQ(history->Listed().size(), 1);
  EXPECT_EQ(Json::parse(history->Listed().front().toStdString()).value("id", ""), id.toStdString());
}

// Each export that cannot be written is told with its own sentence: a transcript's by what a text
// needs, the sound's by the forms a recording saves in.
TEST_F(ProgramMeetingsTest, EachFailedExportIsToldAsItsOwn) {
  const QString id = RecordedMeeting();
  MeetingStore().AddLine(id, u"participants"_s, u"Бюджет утвердили"_s, 2.0, {}, {}, {}, 0.0);
  const QString wav = QFileInfo(MeetingStore().PathFor(id)).absolutePath() + u"/"_s + id + u".wav"_s;
  WriteBytes(wav, ToneWav(1.0));
  MeetingStore().AttachAudio(id, wav, u"managed"_s);
  struct Export {
    const char* tab;
    QString path;
    const char* told;
  };
  const QString nowhere = AppFolders::InRoot(u"a file, not a folder"_s);
  WriteBytes(nowhere, "x");
  const std::vector<Export> exports{
      {"raw", nowhere + u"/transcript.md"_s, "meeting.save.failed.textBody"},
      {"audio", AppFolders::InRoot(u"copy.mp3"_s), "meeting.save.failed.body"},
  };
  for (const Export& each : exports) {
    SCOPED_TRACE(each.tab);
    const qsizetype before = TrayBalloons().size();
    shell->OpenHistory(id, QString::fromLatin1(each.tab));
    HistoryWindow* history = features.Looks.History();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return history->ShownMeeting() == id; }));
    ASSERT_EQ(history->Tab(), QString::fromLatin1(each.tab));
    const QString path = each.path;
    history->SetSavePathChooser([path](HistoryWindow::SaveQuestion) -> QCoro::Task<QString> { co_return QString(path); });
    Await(history->OnDownloadContent());
    EXPECT_EQ(TrayBalloons().mid(before), QStringList{Tr("meeting.save.failed.title") + u": "_s + Tr(each.told)})
        << Log().toStdString();
  }
}

// A meeting titled at length: the name each export suggests can be written where the user keeps
// files, the title's start kept.
TEST_F(ProgramMeetingsTest, TheNameALongTitleSuggestsCanBeWritten) {
  const QString id = RecordedMeeting();
  MeetingStore().AddLine(id, u"participants"_s, u"Бюджет утвердили"_s, 2.0, {}, {}, {}, 0.0);
  const QString wav = QFileInfo(MeetingStore().PathFor(id)).absolutePath() + u"/"_s + id + u".wav"_s;
  WriteBytes(wav, ToneWav(1.0));
  MeetingStore().AttachAudio(id, wav, u"managed"_s);
  MeetingStore().Rename(id, u"Итоги квартала 😀 "_s.repeated(20));
  const QString folder = AppFolders::InRoot(u"exports"_s);
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const char* tab : {"raw", "audio"}) {
    SCOPED_TRACE(tab);
    const qsizetype before = TrayBalloons().size();
    shell->OpenHistory(id, QString::fromLatin1(tab));
    HistoryWindow* history = features.Looks.History();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return history->ShownMeeting() == id; }));
    QString suggested;
    history->SetSavePathChooser([folder, &suggested](HistoryWindow::SaveQuestion question) -> QCoro::Task<QString> {
      suggested = question.Suggested;
      co_return folder + u'/' + question.Suggested;
    });
    Await(history->OnDownloadContent());
    EXPECT_TRUE(suggested.startsWith(u"Итоги квартала 😀"_s)) << suggested.toStdString();
    EXPECT_TRUE(QFileInfo(folder + u'/' + suggested).isFile()) << suggested.toStdString() << "\n" << Log().toStdString();
    EXPECT_EQ(TrayBalloons().mid(before), QStringList());
  }
  QDir(folder).removeRecursively();
}

// A meeting whose recording cannot be deleted is not deleted either: the window names the file, and
// the record, which still names the recording, lets the next delete remove both.
TEST_F(ProgramMeetingsTest, AMeetingWhoseRecordingCannotBeDeletedStaysAndTheFileIsNamed) {
  const QString id = RecordedMeeting();
  const QString wav = QFileInfo(MeetingStore().PathFor(id)).absolutePath() + u"/"_s + id + u".wav"_s;
  WriteBytes(wav, ToneWav(1.0));
  MeetingStore().AttachAudio(id, wav, u"managed"_s);
  shell->OpenHistory(id, {});
  HistoryWindow* history = features.Looks.History();
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(EventsUntil([&] { return history->ShownMeeting() == id; }));
  history->SetQuestion([](QString, QString, QString) -> QCoro::Task<bool> { co_return true; });

  UndeletableFile held(wav);
  if (!held.Held()) GTEST_SKIP() << "this file system keeps no file from being deleted";
  Await(history->OnDeleteMeeting());
  EXPECT_TRUE(MeetingStore().Has(id));
  EXPECT_TRUE(QFile::exists(wav));
  EXPECT_EQ(history->Listed().size(), 1);
  EXPECT_EQ(history->Root()->property("deleteFailedText").toString(),
            Tr("history.deleteFailed.recording").arg(QFileInfo(wav).fileName()));
  EXPECT_FALSE(Log().contains(u"история: удалена запись"_s)) << Log().toStdString();

  held.Release();
  Await(history->OnDeleteMeeting());
  EXPECT_FALSE(MeetingStore().Has(id));
  EXPECT_FALSE(QFile::exists(wav));
  EXPECT_TRUE(history->Listed().isEmpty());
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

// The offer still open when the user starts the meeting from the tray is answered by it: it closes,
// and its "Record" pressed late neither ends that meeting nor starts another.
TEST_F(ProgramMeetingsTest, AnOfferOpenWhenTheMeetingStartsFromTheTrayClosesAndEndsNothing) {
  ASSERT_NO_FATAL_FAILURE(OfferedCall());
  const QPointer<MeetingSuggestionWindow> offer = meetings->Suggestion();
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(meetings->Running());
  const QString id = meetings->MeetingRecordId();
  EXPECT_EQ(meetings->Suggestion(), nullptr);
  ASSERT_TRUE(offer);  // let go on the next turn of the loop
  EXPECT_FALSE(offer->Window().isVisible());

  ASSERT_TRUE(QMetaObject::invokeMethod(offer, "OnStart"));
  EXPECT_TRUE(meetings->Running()) << Log().toStdString();
  EXPECT_EQ(meetings->MeetingRecordId(), id);
  EXPECT_FALSE(Log().contains(u"встреча по предложению"_s)) << Log().toStdString();
}

// While live subtitles run, "Record meeting" from the tray and the offer's "Record" alike start a
// meeting, which takes the subtitles over in meeting mode and gives them up at its end.
TEST_F(ProgramMeetingsTest, RecordMeetingDuringLiveSubtitlesTakesThemOver) {
  ASSERT_NO_FATAL_FAILURE(OfferedCall());
  const auto subtitles = std::static_pointer_cast<SubtitleControl>(features.Subtitles);
  const auto meetingMode = [&] {
    return subtitles->Window() != nullptr && subtitles->Window()->Element(u"MeetingRow"_s)->property("visible").toBool();
  };
  struct Road {
    const char* name;
    std::function<void()> record;
  };
  const std::vector<Road> roads{
      {"the offer's Record", [&] { ASSERT_TRUE(QMetaObject::invokeMethod(meetings->Suggestion(), "OnStart")); }},
      {"the tray", [&] { shell->OnAction(u"recordMeeting"_s); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    shell->OnAction(u"subtitlesToggle"_s);
    ASSERT_TRUE(subtitles->Exists());
    road.record();
    ASSERT_TRUE(meetings->Running()) << Log().toStdString();
    EXPECT_TRUE(subtitles->Exists());
    EXPECT_TRUE(meetingMode());
    shell->OnAction(u"recordMeeting"_s);
    ASSERT_FALSE(meetings->Running());
    EXPECT_TRUE(EventsUntil([&] { return !subtitles->Exists(); }));
  }
}

// The model's preparation, closed by the user during a meeting, is not asked again as a revival of
// a dead capture: the meeting ends once, told that there is no recognition model.
TEST_F(ProgramMeetingsTest, APreparationDeclinedDuringAMeetingEndsItOnceToldWhy) {
  // Windows an earlier program of this process left behind are not this program's.
  const QWindowList earlier = QGuiApplication::allWindows();
  const auto preparation = [&earlier]() -> QWindow* {
    for (QWindow* window : QGuiApplication::allWindows()) {
      if (window->isVisible() && !earlier.contains(window) &&
          window->title() == AppShell::InterfaceStrings().get_Item(u"recognitionPreparation.windowTitle"_s)) {
        return window;
      }
    }
    return nullptr;
  };
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(meetings->Running());
  const QString id = meetings->MeetingRecordId();
  ASSERT_TRUE(EventsUntil([&] { return preparation() != nullptr; })) << Log().toStdString();
  preparation()->close();
  ASSERT_TRUE(EventsUntil([&] { return !meetings->Running() || preparation() != nullptr; })) << Log().toStdString();
  EXPECT_EQ(preparation(), nullptr) << "asked again";
  EXPECT_FALSE(meetings->Running());
  EXPECT_EQ(TrayBalloons(), QStringList{Tr("meeting.captureLost.notification.title") + u": "_s +
                                    Tr("meeting.noRecognitionModel.notification.body")});
  EXPECT_TRUE(EventsUntil([&] { return Record(id).value("completion", "") == "interrupted"; })) << Record(id).dump();
}

// Listening to a meeting in the history, a redraw of it (a larger text, the history opened again
// from the tray, the sound's file swapped for its conversion) keeps the sound playing where it was.
TEST_F(ProgramMeetingsTest, ARedrawOfTheHistoryKeepsTheMeetingsSoundWhereItPlays) {
  const QString id = RecordedMeeting();
  const QString wav = QFileInfo(MeetingStore().PathFor(id)).absolutePath() + u"/"_s + id + u".wav"_s;
  WriteBytes(wav, ToneWav(5.0));
  MeetingStore().AttachAudio(id, wav, u"managed"_s);
  driver.UseManualClock();
  shell->OpenHistory(id, u"audio"_s);
  HistoryWindow* history = features.Looks.History();
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(EventsUntil([&] { return history->ShownMeeting() == id; }));
  ASSERT_TRUE(EventsUntil([&] { return history->Player().Length() > 0; }));
  ASSERT_TRUE(QMetaObject::invokeMethod(history->Root(), "playPauseClicked"));
  driver.Advance(1500);
  const double at = history->Player().Position();
  ASSERT_GT(at, 1.0);

  struct Redraw {
    const char* name;
    std::function<void()> redraw;
  };
  const std::vector<Redraw> redraws{
      {"A+", [&] { ASSERT_TRUE(QMetaObject::invokeMethod(history->Root(), "fontLargerClicked")); }},
      {"history from the tray", [&] { shell->OnAction(u"recentTranscriptions"_s); }},
      // The record names the converted file once it is made, as a meeting's end leaves it, and the
      // next redraw opens that one.
      {"the sound swapped for its conversion", [&] {
         const QString converted = MeetingAudioEncoding::ToAac(wav, [](const QString&) {});
         ASSERT_NE(converted, wav);
         MeetingStore().AttachAudio(id, converted, u"managed"_s);
         bool opened = false;
         const QMetaObject::Connection settled =
             QObject::connect(history, &HistoryWindow::AudioSettled, [&opened] { opened = true; });
         shell->OnAction(u"recentTranscriptions"_s);
         EXPECT_TRUE(EventsUntil([&] { return opened; }));
         QObject::disconnect(settled);
       }},
  };
  for (const Redraw& each : redraws) {
    SCOPED_TRACE(each.name);
    each.redraw();
    QCoreApplication::processEvents();
    EXPECT_TRUE(history->Player().IsPlaying());
    EXPECT_NEAR(history->Player().Position(), at, 0.05);
    EXPECT_EQ(history->Root()->property("playIcon").toString(), u"pause"_s);
  }
}

}  // namespace program_meetings_test
