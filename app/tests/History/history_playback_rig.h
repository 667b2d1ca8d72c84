// The program started on the desk with two finished meetings in its history, each with a minute
// of recorded sound, and the history open on the first one's audio tab, its sound playing.
#pragma once

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/MeetingStore.h"
#include "History/HistoryWindow.h"
#include "Shell/AppShell.h"
#include "Shell/program_on_desk.h"
#include "Windows/wav_bytes.h"
#include "await_task.h"
#include "test_files.h"

class HistoryPlaybackRig : public ProgramOnDesk {
 public:
  desk::Driver& Desk() { return driver; }
  HistoryWindow* History() const { return features.Looks.History(); }

  // The first meeting's sound, playing in the history opened on its audio tab.
  void PlayTheFirst() {
    first = FinishedMeeting(QStringLiteral("Budget review"));
    second = FinishedMeeting(QStringLiteral("Hiring plan"));
    Start();
    shell->Start();
    PlayFromTheAudioTab(first);
  }
  void PlayFromTheAudioTab(const QString& id) {
    shell->OpenHistory(id, QStringLiteral("audio"));
    ASSERT_NE(History(), nullptr);
    ASSERT_TRUE(EventsUntil([&] { return History()->ShownMeeting() == id && History()->Player().Length() > 0; }));
    ASSERT_TRUE(QMetaObject::invokeMethod(History()->Root(), "playPauseClicked"));
    ASSERT_TRUE(EventsUntil([&] { return History()->Player().Position() > 0; })) << "the sound is heard";
    heardTo = History()->Player().Position();
  }
  // The sound of the meeting shown plays on from where it was heard, and the window says so.
  void ExpectPlayingOn(const QString& id) {
    ASSERT_NE(History(), nullptr) << "the history stays open";
    EXPECT_EQ(History()->ShownMeeting(), id);
    EXPECT_TRUE(History()->Player().IsPlaying());
    EXPECT_GE(History()->Player().Position(), heardTo);
    EXPECT_EQ(History()->Root()->property("playIcon").toString(), QStringLiteral("pause"));
  }
  // A meeting begun and ended from the tray menu.
  void RecordAMeetingFromTheTray() {
    const QStringList before = MeetingStore().Index();
    shell->OnAction(QStringLiteral("recordMeeting"));
    shell->OnAction(QStringLiteral("recordMeeting"));
    ASSERT_TRUE(EventsUntil([&] { return MeetingStore().Index().size() == before.size() + 1 && History()->Listed().size() == 3; }))
        << History()->Listed().join(u',').toStdString();
  }
  static bool Listed(HistoryWindow& history, const QString& id) { return history.Listed().join(u' ').contains(id); }
  static QString AudioOf(const QString& id) { return QFileInfo(MeetingStore().PathFor(id)).absolutePath() + u'/' + id + QStringLiteral(".wav"); }

  QString first;
  QString second;
  double heardTo = 0;

 protected:
  void SetUp() override {
    ProgramOnDesk::SetUp();
    Forget();
  }
  void TearDown() override {
    Stop();
    Forget();
    ProgramOnDesk::TearDown();
  }

 private:
  static QString FinishedMeeting(const QString& title) {
    const MeetingStore store;
    QDir().mkpath(AppFolders::InRoot(QStringLiteral("recordings")));
    const QString id = store.Begin(title, QStringLiteral("Zoom"));
    store.AddLine(id, QStringLiteral("me"), QStringLiteral("Let us start"), 2.5, QStringLiteral("en"), {}, {}, 0.0);
    store.End(id, QStringLiteral("completed"));
    WriteBytes(AudioOf(id), ToneWav(60.0));
    store.AttachAudio(id, AudioOf(id), QStringLiteral("managed"));
    return id;
  }
  static void Forget() {
    QDir(AppFolders::InRoot(QStringLiteral("recordings"))).removeRecursively();
    for (const char* name : {"recordings.lock", "transcripts.json", "meetings.json", "history-filter.json", "history-font.json"}) {
      QFile::remove(AppFolders::InRoot(QString::fromLatin1(name)));
    }
  }
};
