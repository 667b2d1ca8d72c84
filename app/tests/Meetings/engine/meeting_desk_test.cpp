// A meeting on the desk as the program wires it: a call application plays a speech recording
// while the microphone hears another; the call is noticed and offered, both channels are recorded
// (the sound kept as M4A), transcribed by the toy recogniser, ended by the silence countdown once
// the call has gone, and summarised by the tiny language model, whose text is noise: what is
// checked is the road, the stores and the windows.
#include <gtest/gtest.h>

#include <cstdio>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtCore/QtEndian>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtWidgets/QMenu>

#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/LiveLatency.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Foundation/Stores/MeetingRunLock.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/StoreLock.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "History/HistoryWindow.h"
#include "MeetingWindows/EndCountdownWindow.h"
#include "MeetingWindows/MeetingSuggestionWindow.h"
#include "MeetingWindows/SummaryConfirmationWindow.h"
#include "Onboarding/OnboardingStore.h"
#include "Meetings/MeetingRun.h"
#include "SelfTest/SelfTest.h"
#include "Shell/AppShell.h"
#include "Shell/Dictation/DictationFeedback.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Shell/Meetings/MeetingControl.h"
#include "Shell/Meetings/MeetingSummaryFlow.h"
#include "Entry/Program.h"
#include "Shell/Subtitles/SubtitleControl.h"
#include "Speech/MeetingAudioEncoding.h"
#include "Speech/WaveFile.h"
#include "Speech/engine/speech_fixtures.h"
#include "Windows/field_fixture.h"
#include "Windows/wav_bytes.h"
#include "await_task.h"
#include "heard_words.h"
#include "qml_warnings.h"
#include "test_files.h"
#include "tests/Translation/engine/model_fixtures.h"

namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

class MeetingDeskTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    model.Install();
    QDir(AppFolders::get_IntelligenceModels()).removeRecursively();
    ModelFixtures::LanguageModel(AppFolders::get_IntelligenceModels(), ModelFixtures::SummaryRouteModel());
    QFile::remove(AppFolders::InRoot(u"recordings"_s));  // a test's blocker
    QDir(AppFolders::InRoot(u"recordings"_s)).removeRecursively();
    QFile::remove(AppFolders::InRoot(u"transcripts.json"_s));
    QFile::remove(AppFolders::InRoot(u"meetings.json"_s));
    audio = AppFolders::InRoot(u"meeting-audio"_s);
    QFile::remove(audio);  // a test's blocker
    QDir().mkpath(audio);
    MeetingSettingsStore().SetChosenFolder(audio);
    MeetingSettingsStore().SetSavesAudio(true);
    ReportConsentStore().Save(true);  // the log is written only with the consent
    AppLog::StartFresh();

    const std::vector<float> speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
    speakers = driver.AddSpeakers(u"Speakers");
    driver.SetDefault(speakers);
    zoom = driver.LaunchApp({.image = u"C:\\Zoom\\Zoom.exe", .title = u"Zoom Meeting"});
    driver.PlayFromApp(zoom.pid, speakers, speech);
    microphone = driver.AddMicrophone(u"Microphone");
    driver.SetDefault(microphone);
    driver.Speak(microphone, std::vector<float>(speech.rbegin(), speech.rend()));
    Field(u"");

    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    meetings = std::static_pointer_cast<MeetingControl>(features.Meetings);
    pump.setInterval(AppShell::PumpIntervalMs);
    QObject::connect(&pump, &QTimer::timeout, [this] { shell->PumpTick(); });
    pump.start();
  }
  void TearDown() override {
    pump.stop();
    QThreadPool::globalInstance()->waitForDone();
    shell.reset();
    meetings.reset();
    features = {};
    QFile::remove(AppFolders::InRoot(u"dictation-settings.json"_s));
    // The windows the flow let go of are deleted on the next turn of the loop, which a test has not.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FieldTest::TearDown();
  }

  QString Log() const { return AppLog::Snapshot().join(u'\n'); }
  Json Record() const { return MeetingStore().Load(id).value_or(Json::object()); }
  int LinesOf(const char* channel) const {
    const Json record = Record();
    int count = 0;
    for (const Json& line : record.value("lines", Json::array())) count += line.value("channel", "") == channel ? 1 : 0;
    return count;
  }

  ToyModelFolder model;
  QString audio;
  std::u16string speakers;
  std::u16string microphone;
  desk::App zoom;
  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
  std::shared_ptr<MeetingControl> meetings;
  QString id;
  QTimer pump;
};

TEST_F(MeetingDeskTest, ANoticedCallIsRecordedOnBothChannelsEndedBySilenceSummarisedAndOpenedInTheHistory) {
  meetings->ObserveMeetings();
  ASSERT_TRUE(EventsUntil([&] { return meetings->Suggestion() != nullptr; })) << Log().toStdString();
  ASSERT_TRUE(QMetaObject::invokeMethod(meetings->Suggestion(), "OnStart"));
  ASSERT_TRUE(meetings->Running());
  id = meetings->MeetingRecordId();
  ASSERT_NE(meetings->CaptureSource()->AsApplication(), nullptr) << "the call's own sound is captured";

  ASSERT_TRUE(EventsUntil([&] { return LinesOf("participants") > 0 && LinesOf("me") > 0; }))
      << Record().dump() << Log().toStdString();

  // The call goes; the countdown starts and, its time run out, ends the meeting.
  driver.CloseApp(zoom);
  const auto now = std::make_shared<std::int64_t>(QDateTime::currentSecsSinceEpoch());
  meetings->UnixNow = [now] { return *now; };
  meetings->ObserveMeetings();
  const auto countingDown = [&] { return meetings->Countdown() != nullptr && meetings->Countdown()->Window().isVisible(); };
  ASSERT_TRUE(EventsUntil(countingDown));
  // The owner may still be heard a while, which holds the end off; each countdown shown runs out.
  ASSERT_TRUE(EventsUntil([&] {
    if (countingDown()) *now += 31;
    return !meetings->Running();
  })) << Log().toStdString();

  ASSERT_TRUE(EventsUntil([&] { return Record().value("completion", "") == "completed"; })) << Record().dump();
  ASSERT_TRUE(EventsUntil([&] { return MeetingStore().AudioPath(id).endsWith(u".m4a"_s); })) << Record().dump();
  EXPECT_FALSE(QFile::exists(QDir(audio).filePath(id + u".wav"_s))) << "the WAV goes once the M4A is attached";

  // The core shows no summary question after a meeting; asked as the end asks it, the question
  // counts down ten seconds and starts by itself.
  MeetingSummaryFlow& summary = *meetings->Summaries();
  EXPECT_EQ(summary.Confirmation(), nullptr);
  summary.AskAboutSummary(summary.TranscriptLines(id, {}, 0).front().Text, 30, id);
  ASSERT_NE(summary.Confirmation(), nullptr) << Log().toStdString();
  bool ended = false;
  QObject::connect(&summary, &MeetingSummaryFlow::Summarized, [&] { ended = true; });
  for (int second = 0; second < MeetingSummaryFlow::CountdownSeconds; ++second) summary.TickConfirmation();
  EXPECT_EQ(summary.Confirmation(), nullptr);
  ASSERT_NE(summary.Progress(), nullptr);
  ASSERT_TRUE(EventsUntil([&] { return ended; }));
  const QString state = QString::fromStdString(Record().value("summaryState", ""));
  EXPECT_TRUE(state == u"completed"_s || state == u"failed"_s) << Record().dump();

  const Json record = Record();
  const QString log = Log();
  for (const Json& line : record["lines"]) {
    const QString text = QString::fromStdString(line.value("originalText", ""));
    EXPECT_FALSE(text.isEmpty() || log.contains(text)) << "no speech in the log";
    EXPECT_EQ(HeardWordPairsIn(log, text), QStringList()) << "not even two words of it in a row";
  }
  EXPECT_FALSE(TranscriptStore().Load().isEmpty()) << "the participants' channel is in the history";

  // Opened in the history at its sound, as the meeting's notification opens it.
  shell->OpenHistory(id, u"audio"_s);
  HistoryWindow* history = features.Looks.History();
  ASSERT_NE(history, nullptr);
  EXPECT_TRUE(EventsUntil([&] { return history->ShownMeeting() == id; }));
  EXPECT_EQ(history->Tab(), u"audio"_s);
}

// With report consent on, the log tells what a meeting heard by sizes only. The participants begin
// to speak after a long silence, which finds their window past its limit with nothing confirmed:
// each step then marks why the window may not be cut, and no line of the log holds two words in a
// row of what either channel heard.
TEST_F(MeetingDeskTest, SpeechAfterALongSilenceLeavesNoTwoWordsOfItInTheLog) {
  driver.StopApp(zoom.pid);  // its phrase would fill the silence
  driver.CloseApp(zoom);
  const desk::App player = driver.LaunchApp({.image = u"C:\\Player\\Player.exe", .title = u"Player"});
  std::vector<float> sound(8 * 16000, 0.0F);
  const std::vector<float> speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  sound.insert(sound.end(), speech.begin(), speech.begin() + std::min<std::ptrdiff_t>(speech.size(), 8 * 16000));
  driver.PlayFromApp(player.pid, speakers, sound);
  // The participants' channel is heard by the program's dictation session.
  const DictationSession& participants = std::static_pointer_cast<ProgramDictation>(features.Dictation)->Session();
  QStringList heard;
  const auto listening = [&] {
    const QString live = participants.Live();
    if (!live.trimmed().isEmpty() && !heard.contains(live)) heard.append(live);
  };
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(meetings->Running());
  id = meetings->MeetingRecordId();
  ASSERT_TRUE(EventsUntil([&] {
    listening();
    return Log().contains(u"решение notEnoughConfirmed, текст изменился"_s);
  })) << Log().toStdString();
  ASSERT_TRUE(EventsUntil([&] {
    listening();
    return LinesOf("participants") > 0 && LinesOf("me") > 0;
  })) << Record().dump() << Log().toStdString();
  meetings->ToggleMeeting();
  ASSERT_TRUE(EventsUntil([&] { return Record().value("completion", "") == "completed"; })) << Record().dump();
  QThreadPool::globalInstance()->waitForDone();

  const Json record = Record();
  for (const Json& line : record.value("lines", Json::array())) heard.append(QString::fromStdString(line.value("originalText", "")));
  const QString log = Log();
  QStringList found;
  for (const QString& text : heard) found += HeardWordPairsIn(log, text);
  EXPECT_EQ(found.join(u" | ").toStdString(), "") << log.toStdString();
}

// A call noticed while the first-run wizard is open is not offered over it.
TEST_F(MeetingDeskTest, NoCallIsOfferedWhileTheFirstRunWizardIsOpen) {
  OnboardingStore().Reset();
  features.Windows->ShowFirstRun();
  ASSERT_TRUE(features.Windows->FirstRunOpen());
  meetings->ObserveMeetings();
  ASSERT_TRUE(EventsUntil([&] { return !meetings->Observing(); }));
  EXPECT_EQ(meetings->Suggestion(), nullptr);
  shell->Dispose();  // closes the wizard
  OnboardingStore().Reset();
}

// The meeting's sound grows to more than `bytes` of the WAV file.
void SoundGrowsPast(const QString& wav, qint64 bytes) {
  ASSERT_TRUE(EventsUntil([&] { return QFileInfo(wav).size() > bytes; })) << QFileInfo(wav).size();
}

// The history opened while a meeting records: its row reads as recording, its delete is not
// offered and "Clear all" leaves it, so the recorder keeps its record and its sound; once it ends
// the open window lists it as stored and offers its delete.
TEST_F(MeetingDeskTest, TheMeetingBeingRecordedReadsAsRecordingInTheHistoryAndStaysThroughItsDeletes) {
  meetings->ToggleMeeting();
  ASSERT_TRUE(meetings->Running());
  id = meetings->MeetingRecordId();
  const QString wav = QDir(audio).filePath(id + u".wav"_s);
  ASSERT_NO_FATAL_FAILURE(SoundGrowsPast(wav, 44 + 32000));
  shell->OpenHistory(id, {});
  HistoryWindow* history = features.Looks.History();
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(EventsUntil([&] { return history->ShownMeeting() == id; }));
  const Strings strings = AppShell::InterfaceStrings();
  const auto detail = [&] {
    const QVariantList rows = history->Root()->property("rows").toList();
    return rows.isEmpty() ? QString() : rows.front().toMap().value(u"detail"_s).toString();
  };
  const auto deleteOffered = [&] { return history->Element(u"DeleteMeeting"_s)->property("visible").toBool(); };
  EXPECT_TRUE(detail().endsWith(strings.get_Item(u"history.meeting.recording"_s))) << detail().toStdString();
  EXPECT_FALSE(detail().contains(strings.get_Item(u"history.meeting.completion.interrupted"_s)));
  EXPECT_FALSE(deleteOffered());

  history->SetQuestion([](QString, QString, QString) -> QCoro::Task<bool> { co_return true; });
  Await(history->OnDeleteMeeting());
  Await(history->OnClearAll());
  EXPECT_TRUE(MeetingStore().Has(id));
  EXPECT_EQ(history->ShownMeeting(), id) << "still listed";
  const qint64 heard = QFileInfo(wav).size();
  ASSERT_NO_FATAL_FAILURE(SoundGrowsPast(wav, heard));

  meetings->ToggleMeeting();
  ASSERT_TRUE(EventsUntil([&] { return Record().value("completion", "") == "completed"; })) << Record().dump();
  ASSERT_TRUE(EventsUntil([&] { return !detail().contains(strings.get_Item(u"history.meeting.recording"_s)); }))
      << detail().toStdString();
  EXPECT_TRUE(deleteOffered());
  EXPECT_FALSE(Log().contains(u"встреча: не сохраняется"_s)) << Log().toStdString();
}

// The sound of a meeting still recording, saved as WAV from the history: the copy's header tells
// the sound it holds, not the empty one the growing file starts with.
TEST_F(MeetingDeskTest, TheSoundOfAMeetingStillRecordingIsExportedWithAHeaderThatTellsIt) {
  meetings->ToggleMeeting();
  ASSERT_TRUE(meetings->Running());
  id = meetings->MeetingRecordId();
  ASSERT_NO_FATAL_FAILURE(SoundGrowsPast(QDir(audio).filePath(id + u".wav"_s), 44 + 32000));
  shell->OpenHistory(id, u"audio"_s);
  HistoryWindow* history = features.Looks.History();
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(EventsUntil([&] { return history->ShownMeeting() == id; }));
  const QTemporaryDir saved;
  const QString target = saved.filePath(u"call.wav"_s);
  history->SetSavePathChooser([target](HistoryWindow::SaveQuestion) -> QCoro::Task<QString> { co_return target; });
  Await(history->OnDownloadContent());
  meetings->ToggleMeeting();

  const QByteArray bytes = ReadBytes(target);
  ASSERT_GT(bytes.size(), 44 + 32000);
  const auto size = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
  EXPECT_EQ(size(4), quint32(bytes.size() - 8));
  EXPECT_EQ(size(40), quint32(bytes.size() - 44));
  EXPECT_EQ(WaveFile::Read(target).Samples.size(), std::size_t(bytes.size() - 44) / 2);
}

// The program quits while both channels record: the meeting ends as its stop ends it, completed,
// with the owner's last phrase heard out and its sound converted, not left for the next start.
TEST_F(MeetingDeskTest, QuittingDuringAMeetingEndsItAsItsStopDoes) {
  meetings->ToggleMeeting();
  ASSERT_TRUE(meetings->Running());
  id = meetings->MeetingRecordId();
  ASSERT_TRUE(EventsUntil([&] { return LinesOf("participants") > 0 && LinesOf("me") > 0; }))
      << Record().dump() << Log().toStdString();

  shell->Dispose();
  EXPECT_FALSE(meetings->Running());
  const Json record = Record();
  EXPECT_EQ(record.value("completion", ""), "completed") << record.dump();
  EXPECT_TRUE(record.contains("endedAt") && record["endedAt"].is_number()) << record.dump();
  EXPECT_TRUE(MeetingStore().AudioPath(id).endsWith(u".m4a"_s)) << record.dump();
  EXPECT_FALSE(QFile::exists(QDir(audio).filePath(id + u".wav"_s)));
  EXPECT_FALSE(Log().contains(u"встреча: последняя своя фраза не успела разобраться"_s)) << Log().toStdString();
}

// The record's folder is taken by a file: the sound is the only part of the meeting that reaches
// the disk, so it stays, whole and readable, and the user is told where.
TEST_F(MeetingDeskTest, AMeetingWhoseRecordCannotBeWrittenKeepsItsSound) {
  QFile blocker(AppFolders::InRoot(u"recordings"_s));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  meetings->ToggleMeeting();
  ASSERT_TRUE(meetings->Running());
  id = meetings->MeetingRecordId();
  const QString wav = QDir(audio).filePath(id + u".wav"_s);
  ASSERT_NO_FATAL_FAILURE(SoundGrowsPast(wav, 44 + 32000));

  meetings->ToggleMeeting();
  ASSERT_TRUE(EventsUntil([&] { return Log().contains(u"звук оставлен"_s); })) << Log().toStdString();
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_FALSE(MeetingStore().Load(id).has_value());
  EXPECT_GE(WaveFile::Read(wav).Samples.size(), 16000u) << "the header tells what was written";
  EXPECT_FALSE(QFile::exists(QDir(audio).filePath(id + u".m4a"_s))) << "one copy of the sound";
}

// The record cannot be written the whole meeting long: what both channels heard is not lost with
// its end but put on the clipboard in the order it was said.
TEST_F(MeetingDeskTest, WhatAMeetingWhoseRecordCannotBeWrittenHeardIsKeptOnTheClipboard) {
  QFile blocker(AppFolders::InRoot(u"recordings"_s));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  driver.SetClipboardText(u"before");
  meetings->ToggleMeeting();
  ASSERT_TRUE(meetings->Running());
  id = meetings->MeetingRecordId();
  std::vector<MeetingRun::Line> lines;
  const auto heard = [&](const QString& channel) {
    QStringList texts;
    for (const MeetingRun::Line& line : lines) {
      if (line.Channel == channel) texts.append(line.Text);
    }
    return texts;
  };
  ASSERT_TRUE(EventsUntil([&] {
    lines = meetings->Run()->UnwrittenLines();
    return !heard(u"me"_s).isEmpty() && !heard(u"participants"_s).isEmpty();
  })) << Log().toStdString();

  meetings->ToggleMeeting();
  ASSERT_TRUE(EventsUntil([&] { return driver.ClipboardText().value_or(u"before") != u"before"; })) << Log().toStdString();
  QThreadPool::globalInstance()->waitForDone();
  const QString kept = QString::fromStdU16String(driver.ClipboardText().value_or(u""));
  const Strings strings = AppShell::InterfaceStrings();
  for (const char* channel : {"me", "participants"}) {
    const QString label = strings.get_Item(channel == std::string("me") ? u"overlay.meeting.me"_s : u"overlay.meeting.participants"_s);
    for (const QString& text : heard(QString::fromLatin1(channel))) {
      EXPECT_TRUE(kept.contains(label + u": "_s + text)) << kept.toStdString();
    }
  }
  EXPECT_TRUE(Log().contains(u"реплик не сохранились в записи; текст в буфере обмена"_s)) << Log().toStdString();
  EXPECT_FALSE(MeetingStore().Load(id).has_value());
}

// Another process stopped while it held the meetings' lock: the meeting's writes give up after one
// wait for it, the log says why, and the meeting starts and stops without waiting for that process
// again, keeping its record and its sound.
TEST_F(MeetingDeskTest, AMeetingLockHeldByAStoppedProcessHoldsNeitherTheStartNorTheStop) {
  auto& dictation = static_cast<ProgramDictation&>(*features.Dictation);
  const LockHeldElsewhere held(AppFolders::InRoot(u"recordings.lock"_s), 40);
  ASSERT_TRUE(held.Held());
  QElapsedTimer took;
  took.start();
  meetings->ToggleMeeting();
  ASSERT_TRUE(meetings->Running());
  EXPECT_LT(took.elapsed(), StoreLock::MaximumWait.count() + 3000) << "the start waited once";
  id = meetings->MeetingRecordId();
  const QString wav = QDir(audio).filePath(id + u".wav"_s);
  ASSERT_NO_FATAL_FAILURE(SoundGrowsPast(wav, 44 + 32000));

  took.restart();
  meetings->ToggleMeeting();
  ASSERT_TRUE(EventsUntil([&] { return dictation.State() == DictationSession::State::Idle; })) << Log().toStdString();
  EXPECT_LT(took.elapsed(), StoreLock::MaximumWait.count()) << "the stop did not wait again";
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_TRUE(Log().contains(u"recordings.lock: занят другим писателем"_s)) << Log().toStdString();
  EXPECT_TRUE(MeetingStore().Load(id).has_value());
  EXPECT_GE(WaveFile::Read(wav).Samples.size(), 16000u);
}

// An audio folder that cannot be written: the meeting runs on without sound, and the log says why.
TEST_F(MeetingDeskTest, AMeetingWhoseSoundCannotBeWrittenRunsWithoutIt) {
  QDir(audio).removeRecursively();
  QFile blocker(audio);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  meetings->ToggleMeeting();
  ASSERT_TRUE(meetings->Running());
  id = meetings->MeetingRecordId();
  EXPECT_TRUE(Log().contains(u"звук встречи не пишется: "_s)) << Log().toStdString();
  meetings->ToggleMeeting();
  ASSERT_TRUE(EventsUntil([&] { return Record().value("completion", "") == "completed"; })) << Record().dump();
  EXPECT_TRUE(Record()["audio"].is_null()) << Record().dump();
  QThreadPool::globalInstance()->waitForDone();
  QFile::remove(audio);
}

// The meeting self-test over the program's meetings, whose sound folder cannot be written: the
// record is stored, but the sound is not, so the test fails, and its report says where and why.
TEST_F(MeetingDeskTest, TheMeetingSelfTestFailsWhenTheSoundCouldNotBeStored) {
  QDir(audio).removeRecursively();
  WriteBytes(audio, "");
  QTemporaryDir folder;
  const QString report = folder.filePath(u"report.txt"_s);
  SelfTest::Configure({u"--self-test"_s, u"meeting"_s, u"--out"_s, report});
  qputenv("PELKO_SELFTEST_SECONDS", "4");
  const int code = SelfTest::Run(u"meeting"_s, *shell);
  qunsetenv("PELKO_SELFTEST_SECONDS");
  SelfTest::Configure({});
  QThreadPool::globalInstance()->waitForDone();
  QFile::remove(audio);
  const QString text = QString::fromUtf8(ReadBytes(report));
  EXPECT_EQ(code, 1) << text.toStdString();
  EXPECT_TRUE(text.contains(u"\nсбой записи         "_s + audio + u": "_s)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"\n  НЕ показано  встречи сохранились\n"_s)) << text.toStdString();
}

// The disk fills while the meeting runs: the kept sound ends where the disk did, and its header
// says so; the record names it.
TEST_F(MeetingDeskTest, AMeetingOnADiskThatFillsKeepsTheSoundThatWasWritten) {
  meetings->ToggleMeeting();
  ASSERT_TRUE(meetings->Running());
  id = meetings->MeetingRecordId();
  const QString wav = QDir(audio).filePath(id + u".wav"_s);
  {
    // Full in the middle of a block of sound, as a disk fills.
    constexpr qint64 full = 44 + 2 * 16000 + 101;
    const FileSizeLimit disk(full);
    ASSERT_TRUE(EventsUntil([&] { return QFileInfo(wav).size() == full && Log().contains(u"не сохраняется"_s); }))
        << QFileInfo(wav).size() << Log().toStdString();
    meetings->ToggleMeeting();
    ASSERT_TRUE(EventsUntil([&] { return Record().value("completion", "") == "completed"; })) << Record().dump();
    ASSERT_TRUE(EventsUntil([&] { return !QFile::exists(wav) || Log().contains(u"звук встречи оставлен в WAV"_s); }));
    QThreadPool::globalInstance()->waitForDone();
  }
  const QString kept = MeetingStore().AudioPath(id);
  ASSERT_FALSE(kept.isEmpty()) << Record().dump();
  EXPECT_GE(MeetingAudioEncoding::ReadAudio(kept).Samples.size(), 15000u) << kept.toStdString();
}

// What an earlier run left at its end: a finished M4A the record never came to name, a
// conversion cut off, a WAV whose header was never set, an M4A attached before its WAV went. The
// start keeps whichever file a record names and never the only copy of a meeting's sound.
TEST_F(MeetingDeskTest, TheStartSettlesWhatTheSoundsConversionLeft) {
  const MeetingStore store;
  const auto recorded = [&](const QString& file) {
    const QString meeting = store.Begin(u"Call"_s, u"Zoom"_s);
    store.AttachAudio(meeting, QDir(audio).filePath(meeting + file), u"managed"_s);
    store.End(meeting, u"completed"_s);
    return meeting;
  };
  const auto put = [&](const QString& name, const QByteArray& bytes) {
    QFile file(QDir(audio).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  const QByteArray unset = WaveFile::Header(0, 16000) + QByteArray(2 * 8000, '\x01');
  const QString namesWav = recorded(u".wav"_s);
  const QString namesM4a = recorded(u".m4a"_s);
  const QString unrecorded = MeetingStore::NewId();
  for (const QString& meeting : {namesWav, namesM4a, unrecorded}) {
    put(meeting + u".wav"_s, unset);
    put(meeting + u".m4a"_s, "finished");
  }
  put(namesWav + u".m4a.writing.m4a"_s, "cut off");

  shell->Start();
  const auto there = [&](const QString& name) { return QFile::exists(QDir(audio).filePath(name)); };
  EXPECT_FALSE(there(namesWav + u".m4a"_s));
  EXPECT_FALSE(there(namesWav + u".m4a.writing.m4a"_s));
  EXPECT_EQ(WaveFile::Read(QDir(audio).filePath(namesWav + u".wav"_s)).Samples.size(), 8000u);
  EXPECT_FALSE(there(namesM4a + u".wav"_s));
  EXPECT_TRUE(there(namesM4a + u".m4a"_s));
  // No record has the id: nothing tells the files for the program's, so both stay as they are.
  EXPECT_EQ(ReadBytes(QDir(audio).filePath(unrecorded + u".wav"_s)), unset);
  EXPECT_EQ(ReadBytes(QDir(audio).filePath(unrecorded + u".m4a"_s)), "finished");
}

// Another copy of the program runs two meetings: one that keeps no sound, and one whose sound it is
// converting, the WAV's writer gone, the M4A made and not yet named. The start leaves both records
// open and every file where it is, since the other copy is about to name what it converted.
TEST_F(MeetingDeskTest, TheStartLeavesAloneTheMeetingsAnotherCopyRuns) {
  const MeetingStore store;
  const QString silent = store.Begin(u"Room"_s, u""_s);
  const QString converting = store.Begin(u"Call"_s, u"Zoom"_s);
  const QString wav = QDir(audio).filePath(converting + u".wav"_s);
  WriteBytes(wav, ToneWav(0.5));
  store.AttachAudio(converting, wav, u"managed"_s);
  const QString m4a = QDir(audio).filePath(converting + u".m4a"_s);
  WriteBytes(m4a, "converted");
  WriteBytes(m4a + u".writing.m4a"_s, "being written");
  const MeetingRunLock silentRuns(store.RunLockPath(silent));
  const MeetingRunLock convertingRuns(store.RunLockPath(converting));

  shell->Start();
  for (const QString& meeting : {silent, converting}) {
    EXPECT_TRUE(store.Load(meeting).value_or(Json()).value("endedAt", Json(0)).is_null()) << store.Load(meeting).value_or(Json()).dump();
  }
  EXPECT_EQ(ReadBytes(m4a), "converted");
  EXPECT_TRUE(QFile::exists(m4a + u".writing.m4a"_s));
  EXPECT_EQ(store.AudioPath(converting), wav);

  // This copy's own meeting holds its lock until its sound is converted and named.
  meetings->ToggleMeeting();
  ASSERT_TRUE(meetings->Running());
  const QString own = meetings->MeetingRecordId();
  EXPECT_TRUE(store.Running(own));
  meetings->ToggleMeeting();
  ASSERT_TRUE(EventsUntil([&] { return !store.Running(own); }));
  EXPECT_EQ(QFileInfo(store.AudioPath(own)).suffix(), u"m4a"_s) << store.Load(own).value_or(Json()).dump();
  EXPECT_FALSE(QFile::exists(store.RunLockPath(own)));
}

// A meeting whose record was begun but stayed locked for the rest of its run: the record never
// came to name the sound kept under its id, and the start gives it that sound.
TEST_F(MeetingDeskTest, TheStartGivesARecordThatNamesNoSoundTheSoundKeptUnderItsId) {
  const MeetingStore store;
  struct Kept {
    const char* name;
    QByteArray bytes;
  };
  const std::vector<Kept> kept{{"closed by its end", ToneWav(0.5)},
                               {"cut off with its first header", WaveFile::Header(0, 16000) + ToneWav(0.5).mid(44)}};
  std::vector<QString> ids;
  for (const Kept& each : kept) {
    ids.push_back(store.Begin(u"Call"_s, u"Zoom"_s));
    WriteBytes(QDir(audio).filePath(ids.back() + u".wav"_s), each.bytes);
  }

  shell->Start();
  for (std::size_t i = 0; i < kept.size(); ++i) {
    SCOPED_TRACE(kept[i].name);
    const QString wav = QDir(audio).filePath(ids[i] + u".wav"_s);
    EXPECT_EQ(store.AudioPath(ids[i]), wav) << store.Load(ids[i]).value_or(Json()).dump();
    EXPECT_EQ(WaveFile::Read(wav).Samples.size(), 8000u);
  }
}

// Sound files a meeting began and that hold no sound: a disk full at the meeting's start left
// the file empty or its header cut short; only one a record names stays.
TEST_F(MeetingDeskTest, TheStartRemovesTheProgramsSoundFilesThatHoldNoSoundAndNoRecordNames) {
  const QByteArray header = WaveFile::Header(0, 16000);
  const MeetingStore store;
  const QString named = store.Begin(u"Call"_s, u"Zoom"_s);
  store.AttachAudio(named, QDir(audio).filePath(named + u".wav"_s), u"managed"_s);
  store.End(named, u"completed"_s);
  const auto unnamed = [&] {
    const QString meeting = store.Begin(u"Call"_s, u"Zoom"_s);
    store.End(meeting, u"completed"_s);
    return meeting;
  };
  const QString withCopy = unnamed();
  const std::vector<std::pair<QString, QByteArray>> soundless = {
      {unnamed(), {}}, {unnamed(), header.left(20)}, {unnamed(), header + '\x01'}, {withCopy, header}};
  for (const auto& [meeting, bytes] : soundless) WriteBytes(QDir(audio).filePath(meeting + u".wav"_s), bytes);
  WriteBytes(QDir(audio).filePath(named + u".wav"_s), header);
  WriteBytes(QDir(audio).filePath(withCopy + u".m4a"_s), "finished");

  shell->Start();
  for (const auto& [meeting, bytes] : soundless) {
    EXPECT_FALSE(QFile::exists(QDir(audio).filePath(meeting + u".wav"_s))) << bytes.size();
  }
  EXPECT_EQ(ReadBytes(QDir(audio).filePath(named + u".wav"_s)), header) << "a record names it";
  EXPECT_TRUE(QFile::exists(QDir(audio).filePath(withCopy + u".m4a"_s))) << "the only copy";
}

// The folder chosen for meeting audio holds other programs' recordings too, some under names
// that look like the program's own: the start leaves every byte of them as it was.
TEST_F(MeetingDeskTest, TheStartLeavesOtherProgramsRecordingsInTheSoundFolderAsTheyAre) {
  const QByteArray samples = ToneWav(0.1).mid(44);
  QByteArray extensibleFormat = FormatChunk(16000, 64000).mid(8);
  extensibleFormat.replace(0, 4, QByteArray("\xFE\xFF\x02\x00", 4));  // extensible, two channels
  extensibleFormat.replace(12, 2, QByteArray("\x04\x00", 2));
  extensibleFormat += QByteArray("\x16\x00\x10\x00\x03\x00\x00\x00", 8) + QByteArray(16, '\x07');  // mask and subformat
  const QByteArray title = "INFOINAM" + QByteArray("\x06\0\0\0Talk!\0", 10);
  const QByteArray withList = Riff(FormatChunk(16000, 32000) + Chunk("data", samples) + Chunk("LIST", title));
  const QByteArray extensible = Riff(Chunk("fmt ", extensibleFormat) + Chunk("data", samples));
  const QByteArray odd = ToneWav(0.1) + '\x7F';
  const QByteArray unset = WaveFile::Header(0, 16000) + samples;

  const MeetingStore store;
  // Named like the program's own but by no record's id: a plain WAV with a copy beside it, one with
  // its first header and half a sample, one with nothing in it.
  const QString copied = MeetingStore::NewId();
  std::vector<std::pair<QString, QByteArray>> files = {
      {u"Take 1.wav"_s, unset}, {u"notes.wav"_s, {}}, {copied + u".wav"_s, ToneWav(0.1)}, {copied + u".m4a"_s, "a copy"},
      {MeetingStore::NewId() + u".wav"_s, unset + '\x7F'}, {MeetingStore::NewId() + u".wav"_s, {}}};
  for (const QByteArray& bytes : {withList, extensible, odd}) {
    // An unfinished record names one: closing that meeting at the start goes over its sound too.
    const QString recorded = store.Begin(u"Call"_s, u"Zoom"_s);
    store.AttachAudio(recorded, QDir(audio).filePath(recorded + u".wav"_s), u"managed"_s);
    files.insert(files.end(), {{u"Recording %1.wav"_s.arg(files.size()), bytes},
                               {MeetingStore::NewId() + u".wav"_s, bytes},
                               {recorded + u".wav"_s, bytes}});
  }
  for (const auto& [name, bytes] : files) WriteBytes(QDir(audio).filePath(name), bytes);

  shell->Start();
  for (const auto& [name, bytes] : files) {
    EXPECT_TRUE(ReadBytes(QDir(audio).filePath(name)) == bytes) << name.toStdString();
  }
}

// The disk is full as the meeting starts: its sound file never got a header, and nothing of it
// stays behind.
TEST_F(MeetingDeskTest, AMeetingStartedOnAFullDiskLeavesNoEmptySoundFile) {
  {
    const FileSizeLimit full(0);
    meetings->ToggleMeeting();
  }
  ASSERT_TRUE(meetings->Running());
  id = meetings->MeetingRecordId();
  EXPECT_TRUE(meetings->Run()->AudioPath().isEmpty());
  EXPECT_FALSE(QFile::exists(QDir(audio).filePath(id + u".wav"_s)));
  meetings->ToggleMeeting();
  QThreadPool::globalInstance()->waitForDone();
  // The folder may hold what earlier tests left there; this meeting's files are what counts.
  const QStringList left = QDir(audio).entryList({id + u"*"_s}, QDir::Files);
  EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}

// The record is there at the end but cannot be read: it may still name the sound, so neither
// sound file goes, and the participants' last words are told as not written.
TEST_F(MeetingDeskTest, AMeetingWhoseRecordCannotBeReadAtItsEndKeepsItsSound) {
  meetings->ToggleMeeting();
  ASSERT_TRUE(meetings->Running());
  id = meetings->MeetingRecordId();
  const QString wav = QDir(audio).filePath(id + u".wav"_s);
  ASSERT_TRUE(EventsUntil([&] { return LinesOf("participants") > 0; })) << Record().dump() << Log().toStdString();
  ASSERT_NO_FATAL_FAILURE(SoundGrowsPast(wav, 44 + 32000));
  // Replaced whole, as another writer would: the meeting's own writes never read half of it.
  const QString record = MeetingStore().PathFor(id);
  WriteBytes(record + u".new"_s, "[]");
  ASSERT_EQ(std::rename(QFile::encodeName(record + u".new"_s).constData(), QFile::encodeName(record).constData()), 0);

  meetings->ToggleMeeting();
  ASSERT_TRUE(EventsUntil([&] { return !QFile::exists(wav) || Log().contains(u"звук встречи оставлен в WAV"_s); }))
      << Log().toStdString();
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_TRUE(QFile::exists(wav));
  EXPECT_TRUE(QFile::exists(QDir(audio).filePath(id + u".m4a"_s)));
  EXPECT_EQ(ReadBytes(MeetingStore().PathFor(id)), "[]");
  ASSERT_TRUE(EventsUntil([&] { return Log().contains(u"встреча: хвост собеседников"_s); })) << Log().toStdString();
  EXPECT_TRUE(Log().contains(u"встреча: хвост собеседников не дописался"_s)) << Log().toStdString();
  EXPECT_FALSE(Log().contains(u"встреча: хвост собеседников дописан"_s)) << Log().toStdString();
}

// A record set aside as damaged while its meeting runs was not deleted by the user: its sound stays.
TEST_F(MeetingDeskTest, AMeetingWhoseRecordWasSetAsideKeepsItsSound) {
  meetings->ToggleMeeting();
  ASSERT_TRUE(meetings->Running());
  id = meetings->MeetingRecordId();
  const QString wav = QDir(audio).filePath(id + u".wav"_s);
  ASSERT_NO_FATAL_FAILURE(SoundGrowsPast(wav, 44 + 32000));
  const QString record = MeetingStore().PathFor(id);
  ASSERT_EQ(std::rename(QFile::encodeName(record).constData(), QFile::encodeName(record + u".broken"_s).constData()), 0);

  meetings->ToggleMeeting();
  EXPECT_TRUE(EventsUntil([&] { return !QFile::exists(wav) || Log().contains(u"встреча: запись не сохранилась, звук оставлен"_s); }))
      << Log().toStdString();
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_TRUE(QFile::exists(wav)) << Log().toStdString();
}

TEST_F(MeetingDeskTest, AMeetingOfTheWholeOutputGoesOnWhileItSoundsAndEndsAfterItsSilence) {
  // No call application: a player fills the speakers, and the meeting started by its key records
  // the computer's whole output, which no window stands for.
  driver.CloseApp(zoom);
  const desk::App player = driver.LaunchApp({.image = u"C:\\Player\\Player.exe", .title = u"Player"});
  driver.PlayFromApp(player.pid, speakers, std::vector<float>(16000 * 20, 0.1F));
  const auto clock = std::make_shared<std::int64_t>(QDateTime::currentSecsSinceEpoch());
  meetings->UnixNow = [clock] { return *clock; };
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(meetings->Running());
  id = meetings->MeetingRecordId();
  ASSERT_NE(meetings->CaptureSource()->AsInputDevice(), nullptr);
  ASSERT_TRUE(EventsUntil([&] { return meetings->MeetingPresence().second; })) << Log().toStdString();

  // A minute of sound, asked about once a second.
  for (int second = 0; second < 60; ++second, ++*clock) meetings->AskAboutEnd();
  EXPECT_TRUE(meetings->Running());
  EXPECT_FALSE(meetings->SilenceStart());

  // The player stops; once its sound is stale the silence counts down and ends the meeting.
  driver.StopApp(player.pid);
  ASSERT_TRUE(EventsUntil([&] { return !meetings->MeetingPresence().second; }));
  meetings->AskAboutEnd();
  ASSERT_TRUE(meetings->SilenceStart());
  *clock += 31;
  ASSERT_TRUE(EventsUntil([&] { return !meetings->Running(); })) << Log().toStdString();
  ASSERT_TRUE(EventsUntil([&] { return Record().value("completion", "") == "completed"; })) << Record().dump();
}

// The compact pill stands in for the meeting's subtitles window: its stop ends the meeting, as the
// window's does, and never leaves it recording the owner alone.
TEST_F(MeetingDeskTest, ThePillsStopEndsTheMeetingOnBothChannels) {
  const auto subtitles = std::static_pointer_cast<SubtitleControl>(features.Subtitles);
  const auto dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(meetings->Running());
  id = meetings->MeetingRecordId();
  ASSERT_TRUE(EventsUntil([&] { return LinesOf("participants") > 0; })) << Record().dump() << Log().toStdString();
  ASSERT_NE(subtitles->Window(), nullptr);
  Click(subtitles->Window()->Element(u"Minimize"_s));
  ASSERT_NE(subtitles->Compact(), nullptr);
  ASSERT_TRUE(subtitles->Compact()->Window().isVisible());

  Click(subtitles->Compact()->Element(u"Stop"_s));
  EXPECT_FALSE(meetings->Running()) << "the meeting goes with the pill";
  EXPECT_FALSE(subtitles->Exists());
  EXPECT_TRUE(EventsUntil([&] { return dictation->Session().CurrentState() == DictationSession::State::Idle; }));
  ASSERT_TRUE(EventsUntil([&] { return Record().value("completion", "") == "completed"; })) << Record().dump();
}

TEST_F(MeetingDeskTest, TheSourceMenuMovesTheOwnerToAnotherMicrophoneAndTheParticipantsToAnotherApplication) {
  const std::vector<float> speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  const std::u16string headset = driver.AddMicrophone(u"Headset");
  const desk::App player = driver.LaunchApp({.image = u"C:\\Player\\Player.exe", .title = u"Player"});
  driver.PlayFromApp(player.pid, speakers);
  meetings->ObserveMeetings();
  ASSERT_TRUE(EventsUntil([&] { return meetings->Suggestion() != nullptr; })) << Log().toStdString();
  ASSERT_TRUE(QMetaObject::invokeMethod(meetings->Suggestion(), "OnStart"));
  ASSERT_TRUE(meetings->Running());
  id = meetings->MeetingRecordId();
  ASSERT_TRUE(EventsUntil([&] { return LinesOf("participants") > 0 && LinesOf("me") > 0; }))
      << Record().dump() << Log().toStdString();

  // Both first sources have said what they had; the menu moves each channel to a new one.
  auto& subtitles = static_cast<SubtitleControl&>(*features.Subtitles);
  const auto choose = [&](const QString& name) {
    QMenu* menu = subtitles.ShowSourceMenu(nullptr);
    for (QAction* action : menu->actions()) {
      if (action->isEnabled() && action->text().startsWith(name)) return action->trigger(), true;
    }
    return false;
  };
  const double switched = meetings->Run()->ClockSeconds();
  ASSERT_TRUE(choose(u"Headset"_s));
  ASSERT_TRUE(EventsUntil([&] { return meetings->Run()->MicrophoneId() == QString::fromStdU16String(headset); }));
  ASSERT_TRUE(choose(u"Player"_s));
  ASSERT_TRUE(EventsUntil([&] {
    return meetings->CaptureSource() && meetings->CaptureSource()->AsApplication() != nullptr &&
           meetings->CaptureSource()->AsApplication()->ExecutablePath == u"Player.exe"_s;
  })) << Log().toStdString();
  driver.Speak(headset, speech);
  driver.PlayFromApp(player.pid, speakers, speech);

  const auto heardAfterSwitch = [&](const char* channel) {
    for (const Json& line : Record().value("lines", Json::array())) {
      if (line.value("channel", "") == channel && line.value("startOffset", 0.0) >= switched) return true;
    }
    return false;
  };
  ASSERT_TRUE(EventsUntil([&] { return heardAfterSwitch("me") && heardAfterSwitch("participants"); }))
      << Record().dump() << Log().toStdString();
  EXPECT_FALSE(Log().contains(u"источник встречи не сменился"_s)) << Log().toStdString();
}

// With the sound lowering at 30 % for dictations, a meeting still is no dictation: the call it
// records keeps its level, its phrases end at the live timing, and with report consent its sound
// is kept for no dictation report.
TEST_F(MeetingDeskTest, AMeetingLowersNoSoundTakesTheLiveTimingAndIsKeptForNoReport) {
  DictationSettingsStore().Save(uR"({"playbackAttenuationPercent":30,"vadSilenceThresholdSeconds":1.2})"_s);
  auto& dictation = static_cast<ProgramDictation&>(*features.Dictation);
  const LiveLatency::Pair live = LiveLatency::Effective(LiveLatency::Defaults(), std::nullopt, std::nullopt, false, false);
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(meetings->Running());
  id = meetings->MeetingRecordId();
  ASSERT_TRUE(EventsUntil([&] { return LinesOf("participants") > 0; })) << Record().dump() << Log().toStdString();

  EXPECT_EQ(driver.SessionVolume(zoom.pid), 1.0F) << "the call is not lowered";
  EXPECT_EQ(dictation.Answers().Silence(), live.SilenceSeconds);
  EXPECT_EQ(dictation.Answers().Ceiling(), std::min(live.MaxPhraseSeconds, DictationSettingsAnswers::CeilingSeconds));
  ASSERT_NE(dictation.Feedback(), nullptr);
  EXPECT_EQ(dictation.Feedback()->HistorySource().toStdString(), "history.source.meeting");
  EXPECT_FALSE(dictation.Session().FedTap) << "the meeting's sound is not kept for a report";

  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(EventsUntil([&] { return Record().value("completion", "") == "completed"; })) << Record().dump();
  const double stored = Json::parse(DictationSettingsStore().Load().toStdString()).value("vadSilenceThresholdSeconds", 0.0);
  EXPECT_NE(stored, live.SilenceSeconds);
  EXPECT_EQ(dictation.Answers().Silence(), stored) << "after the meeting, the dictation's own silence again";
}

}  // namespace
