#pragma once

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <functional>
#include <memory>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "History/HistoryJson.h"
#include "History/HistoryWindow.h"
#include "Windows/desk_fixture.h"
#include "Windows/wav_bytes.h"
#include "qml_warnings.h"
#include "test_files.h"

// A history over stores in a temporary folder, on a fresh desk, with the window's own files of
// the data folder (filter, text size, meeting settings) removed before and after.
class HistoryTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    ForgetWindowFiles();
    HistoryWindow::SummaryOffered.reset();
    HistoryWindow::DraftDelayMilliseconds = 1000;
    MeetingAudioPlayer::Rate = 1.0;
  }
  void TearDown() override {
    window.reset();
    ForgetWindowFiles();
    HistoryWindow::SummaryOffered.reset();
    EXPECT_EQ(warnings.Text(), QString());
    DeskTest::TearDown();
  }
  // The history in the program's own folders, as a test of the program's start reads it: what
  // earlier tests in this process left there goes.
  static void ForgetProgramHistory() {
    QDir(AppFolders::InRoot(QStringLiteral("recordings"))).removeRecursively();
    QFile::remove(AppFolders::InRoot(QStringLiteral("transcripts.json")));
  }
  static void ForgetWindowFiles() {
    for (const char* name : {"history-filter.json", "history-font.json", "meetings.json"}) {
      QFile::remove(AppFolders::InRoot(QString::fromLatin1(name)));
    }
  }

  QString TranscriptsPath() const { return profile.path() + QStringLiteral("/transcripts.json"); }
  QString MeetingsFolder() const { return profile.path() + QStringLiteral("/recordings"); }
  TranscriptStore Transcripts() const { return TranscriptStore(TranscriptsPath()); }
  MeetingStore Meetings() const { return MeetingStore(MeetingsFolder()); }

  // A finished meeting started at `startedAt` with two lines and, when asked, a managed recording.
  QString AddMeeting(const QString& title, double startedAt, bool withAudio = false) {
    const MeetingStore store = Meetings();
    QDir().mkpath(MeetingsFolder());
    const QString id = store.Begin(title, QStringLiteral("Zoom"));
    store.AddLine(id, QStringLiteral("me"), QStringLiteral("Let us start with the budget"), 2.5, QStringLiteral("en"), {}, {}, 0.0);
    store.AddLine(id, QStringLiteral("participants"), QStringLiteral("Agreed"), 4.0, QStringLiteral("en"), {}, {}, 3.0);
    store.End(id, QStringLiteral("completed"));
    std::optional<nlohmann::json> record = store.Load(id);
    (*record)["startedAt"] = static_cast<std::int64_t>(startedAt);
    store.Write(id, *record);
    EXPECT_EQ(HistoryJson::Number(*store.Load(id), "startedAt"), startedAt);
    if (withAudio) {
      const QString audio = MeetingsFolder() + QLatin1Char('/') + id + QStringLiteral(".wav");
      WriteBytes(audio, ToneWav(5.0));
      store.AttachAudio(id, audio, QStringLiteral("managed"));
    }
    return id;
  }

  HistoryWindow& Open() {
    window = std::make_unique<HistoryWindow>(Strings::For(language), Transcripts(), std::nullopt, Meetings());
    Settle();
    return *window;
  }
  // The window opens a meeting, and shows it once its record is read on the thread pool.
  void OpenMeeting(const QString& id, const QString& tab = {}) {
    window->OpenMeeting(id, tab);
    Settle();
  }
  void PressRow(int index) {
    window->PressRow(index);
    Settle();
  }
  // Every read the window has handed to the thread pool has come back and been shown.
  static void Settle() {
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

  QQuickItem* Item(const char* name) const { return window->Element(QString::fromLatin1(name)); }
  QVariant Property(const char* name) const { return window->Root()->property(name); }
  QVariantList Rows() const { return Property("rows").toList(); }
  QStringList RowTitles() const {
    QStringList titles;
    for (const QVariant& row : Rows()) titles.append(row.toMap().value(QStringLiteral("title")).toString());
    return titles;
  }
  QString Tr(const char* key) const { return Strings::For(language).get_Item(QString::fromLatin1(key)); }

  // Processes events until `done` holds, for at most two seconds.
  static bool WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 2000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(2);
    }
    return done();
  }

  // Draws the window offscreen as "history-snapshots/<state>-<language>.png" beside the tests.
  void Snapshot(const QString& state) {
    window->Window().show();
    QCoreApplication::processEvents();
    const QImage image = window->Window().grabWindow();
    ASSERT_FALSE(image.isNull());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/history-snapshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + state + QLatin1Char('-') + language + QStringLiteral(".png")));
  }

  QmlWarnings warnings;
  QString language = QStringLiteral("en");
  std::unique_ptr<HistoryWindow> window;
};
