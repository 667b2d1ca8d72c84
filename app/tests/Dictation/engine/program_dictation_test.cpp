// The program's own dictation, wired as it starts: dictations on the desk, recognised with the toy
// models over the real speech bridge, translated with the tiny translation model, typed into a
// fake Notepad.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <map>
#include <tuple>

#include <nlohmann/json.hpp>

#include "Dictation/SecretaryPause.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/LiveLatency.h"
#include "Foundation/Stores/AutoKeyboardStore.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Foundation/Stores/RecognitionThreadsStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/SubtitleAppearanceStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Foundation/Stores/TranslationStyleStore.h"
#include "Hud/DictationHudView.h"
#include "Hud/DictationHudWindow.h"
#include "Hud/HudLanguageChips.h"
#include "Onboarding/OnboardingStore.h"
#include "Settings/ComboRecorder.h"
#include "Settings/SettingsWindow.h"
#include "Shell/AppShell.h"
#include "Entry/Program.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Shell/Dictation/ShellHudChoices.h"
#include "Speech/TranscriptTimeline.h"
#include "Speech/engine/speech_fixtures.h"
#include "Translation/ChosenTranslationLanguages.h"
#include "Translation/DictationTranslator.h"
#include "Windows/WasapiSourceListing.h"
#include "tests/Translation/engine/model_fixtures.h"
#include "tests/Settings/settings_blocks.h"
#include "heard_words.h"
#include "hud_notice_expected.h"
#include "local_https_server.h"
#include "no_way_out.h"
#include "program_network.h"
#include "tests/Translation/engine/published_fixture_model.h"
#include "qml_warnings.h"
#include "test_files.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/field_fixture.h"
#include "await_task.h"

namespace {

using namespace Qt::StringLiterals;
using State = DictationSession::State;

class ProgramDictationTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    field = Field(u"");
    microphone = driver.AddMicrophone(u"USB Mic");
    driver.SetDefault(microphone);
    model.Install();  // the toy model is the installed one
    QFile::remove(AppFolders::InRoot(u"transcripts.json"_s));
    ReportConsentStore().Save(true);  // the log is written only with the consent
    AppLog::StartFresh();
  }
  void TearDown() override {
    QThreadPool::globalInstance()->waitForDone();
    TranscriptTimeline::SetSink(nullptr);
    FieldTest::TearDown();
  }

  QString Log() const { return AppLog::Snapshot().join(u'\n'); }

  // Holds the dictation key while the microphone hears a phrase; `during` runs while it records.
  void Hold(DictationSession& session, std::int64_t at, const std::function<void()>& during) {
    auto speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
    speech.resize(std::min(speech.size(), static_cast<std::size_t>(2 * 16000)));
    driver.Speak(microphone, speech);
    session.Press(true, u"hotkey"_s, at);
    ASSERT_TRUE(EventsUntil([&] { return session.CurrentState() == State::Recording; }));
    during();
    QElapsedTimer heard;
    heard.start();
    EventsUntil([&] { return heard.elapsed() >= 2000; });
    const std::int32_t inserted = session.InsertedCount();
    session.Release(at + 2000);
    // The insertion ends once the inserter has confirmed the text, which it still works on after
    // the session is idle.
    ASSERT_TRUE(EventsUntil([&] { return session.CurrentState() == State::Idle && session.InsertedCount() == inserted + 1; }));
  }

  // An item found among the items the windows show.
  static QQuickItem* ItemNamed(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems()) {
      if (QQuickItem* found = ItemNamed(child, name)) return found;
    }
    return nullptr;
  }
  static QQuickItem* ShownItem(const QString& name) {
    for (QWindow* window : QGuiApplication::allWindows()) {
      auto* quick = qobject_cast<QQuickWindow*>(window);
      if (QQuickItem* item = quick ? ItemNamed(quick->contentItem(), name) : nullptr) return item;
    }
    return nullptr;
  }

  // Speaks the recording into the microphone and taps the secretary on and, once it has heard
  // something, off again; returns when the dictation is idle.
  void DictateWithTheSecretary(AppShell& shell, ProgramDictation& dictation) {
    driver.Speak(microphone, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)));
    shell.OnAction(u"secretary"_s);
    ASSERT_TRUE(EventsUntil([&] { return !dictation.Session().SecretaryText().trimmed().isEmpty(); }));
    shell.OnAction(u"secretary"_s);  // the second tap stops it
    ASSERT_TRUE(EventsUntil([&] { return dictation.State() == State::Idle; })) << Log().toStdString();
  }

  ToyModelFolder model;
  desk::u32 field = 0;
  std::u16string microphone;
};

TEST_F(ProgramDictationTest, ATappedDictationIsRememberedAndItsRecogniserTakesTheStoredThreadCount) {
  RecognitionThreadsStore().Save(1);
  std::unique_ptr<AppShell> shell;
  const ShellFeatures features = Program::Features({}, shell);
  auto dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
  // Not started: nothing of the program runs but the dictation; the finish sends the pieces.
  shell = std::make_unique<AppShell>(features);

  ASSERT_NO_FATAL_FAILURE(DictateWithTheSecretary(*shell, *dictation));
  EXPECT_TRUE(dictation->Failure().isEmpty()) << dictation->Failure().toStdString();
  EXPECT_TRUE(Log().contains(u"модель открывается, потоков 1"_s)) << Log().toStdString();

  const QString remembered = dictation->Session().LastInserted();
  ASSERT_FALSE(remembered.trimmed().isEmpty());
  EXPECT_FALSE(QString::fromStdU16String(driver.FieldText(field)).trimmed().isEmpty()) << "typed into the field";
  const QString history = TranscriptStore().Load().join(u'\n');
  EXPECT_TRUE(history.contains(u"history.source.secretary"_s)) << history.toStdString();
  EXPECT_TRUE(history.contains(remembered)) << history.toStdString();

  // A changed count reaches the recogniser the program opens next.
  RecognitionThreadsStore().Save(2);
  dictation->ForgetRecognizer();
  driver.Speak(microphone, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)));
  shell->OnAction(u"secretary"_s);
  ASSERT_TRUE(EventsUntil([&] { return Log().contains(u"модель открывается, потоков 2"_s); })) << Log().toStdString();
  shell->OnAction(u"secretary"_s);
  ASSERT_TRUE(EventsUntil([&] { return dictation->State() == State::Idle; }));
  shell.reset();
}

// The dictation report the program offers after a held dictation goes to the maker's report
// service over the program's own senders with the dictation's sound, which plays and then offers to
// play again; a refusal or a cut answer is told, each press sends once, the same dictation is sent
// on the next try, and the sent one is said to be sent.
TEST_F(ProgramDictationTest, ADictationReportCarriesItsSoundAndARefusedOneIsToldAndSentOnTheNextTry) {
  static LocalHttpsServer reports;
  const ProgramNetworkTo network(reports);
  LocalHttpsServer::Answer answer{.Status = 500};
  QList<QByteArray> sent;
  reports.Route([&](const LocalHttpsServer::Request& request) -> std::optional<LocalHttpsServer::Answer> {
    if (!request.Path.endsWith("/api/bug-reporter/app-reports")) return LocalHttpsServer::Answer{.Status = 404};
    sent.append(request.Body);
    return answer;
  });
  std::unique_ptr<AppShell> shell;
  const ShellFeatures features = Program::Features({}, shell);
  auto dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
  shell = std::make_unique<AppShell>(features);
  ASSERT_NO_FATAL_FAILURE(Hold(dictation->Session(), 1000, [] {}));

  shell->OnAction(u"reportLastDictation"_s);
  const Strings strings = AppShell::InterfaceStrings();
  QQuickItem* send = nullptr;
  ASSERT_TRUE(EventsUntil([&] { return (send = ShownItem(u"bugReport.send"_s)) != nullptr && send->isEnabled(); }));
  QQuickItem* status = ShownItem(u"bugReport.status"_s);
  EXPECT_FALSE(ShownItem(u"bugReport.recognized"_s)->property("text").toString().trimmed().isEmpty());
  // Played to its end, the sound is offered to be played again.
  QQuickItem* play = ShownItem(u"bugReport.play"_s);
  ASSERT_TRUE(EventsUntil([&] { return play->isEnabled(); }));
  Click(play);
  EXPECT_EQ(play->property("text").toString(), strings.get_Item(u"bugReport.pause"_s));
  EXPECT_TRUE(EventsUntil([&] { return play->property("text").toString() == strings.get_Item(u"bugReport.play"_s); }))
      << play->property("text").toString().toStdString();

  Click(send);
  EXPECT_TRUE(EventsUntil([&] { return status->property("text").toString() == strings.get_Item(u"bugReport.error.unavailable"_s); }))
      << status->property("text").toString().toStdString();
  EXPECT_TRUE(EventsUntil([&] { return send->isEnabled(); })) << "another try is offered";

  // An answer cut in its status line is one failure: the report is not sent again under it.
  answer = LocalHttpsServer::Answer{.Raw = "HTTP/1.1 20"};
  Click(send);
  EXPECT_TRUE(EventsUntil([&] { return status->property("text").toString() == strings.get_Item(u"bugReport.error.offline"_s); }))
      << status->property("text").toString().toStdString();
  EXPECT_TRUE(EventsUntil([&] { return send->isEnabled(); })) << "another try is offered";
  EXPECT_EQ(sent.size(), 2) << "one press, one request";

  answer = LocalHttpsServer::Answer{.Status = 201, .Body = "{}"};
  Click(send);
  EXPECT_TRUE(EventsUntil([&] { return status->property("text").toString() == strings.get_Item(u"bugReport.sent"_s); }))
      << status->property("text").toString().toStdString();
  EXPECT_FALSE(send->isEnabled()) << "a sent dictation is not sent again";
  ASSERT_EQ(sent.size(), 3);
  for (const QByteArray& body : sent) EXPECT_TRUE(body.contains("name=\"audio\"")) << "the dictation's sound goes with it";
  reports.Route({});
  shell.reset();
}

// Another process stopped while it held the history's lock: the dictation's history write gives
// up after the lock's wait instead of holding the program with it, the log tells of it, and the
// history keeps every entry it had.
TEST_F(ProgramDictationTest, AHistoryLockHeldByAStoppedProcessFailsTheWriteAfterTheWaitAndKeepsTheHistory) {
  const QString path = AppFolders::InRoot(u"transcripts.json"_s);
  TranscriptStore().Add(u"1700000000"_s, u"history.source.dictation"_s, u"раньше"_s, std::nullopt, std::nullopt,
                        std::nullopt);
  const QByteArray before = ReadBytes(path);
  std::unique_ptr<AppShell> shell;
  ShellFeatures features = Program::Features({}, shell);
  auto dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
  shell = std::make_unique<AppShell>(features);
  {
    const LockHeldElsewhere held(path + u".lock"_s, 60);
    ASSERT_TRUE(held.Held());
    QElapsedTimer took;
    took.start();
    ASSERT_NO_FATAL_FAILURE(Hold(dictation->Session(), 1'000'000, [] {}));
    ASSERT_TRUE(EventsUntil([&] { return Log().contains(u"история не записалась: "_s); })) << Log().toStdString();
    EXPECT_LT(took.elapsed(), 30'000) << "the write did not wait for the stopped process";
    EXPECT_EQ(ReadBytes(path), before);
  }
  shell.reset();
  features = {};
}

// A folder where the history's lock file belongs is set aside as a damaged store is, and the
// dictation is remembered as ever.
TEST_F(ProgramDictationTest, AFolderInPlaceOfTheHistoryLockIsSetAsideAndTheDictationIsRemembered) {
  const QString lock = AppFolders::InRoot(u"transcripts.json.lock"_s);
  QFile::remove(lock);
  ASSERT_TRUE(QDir().mkpath(lock + u"/inside"_s));
  std::unique_ptr<AppShell> shell;
  ShellFeatures features = Program::Features({}, shell);
  auto dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
  shell = std::make_unique<AppShell>(features);
  ASSERT_NO_FATAL_FAILURE(Hold(dictation->Session(), 1'000'000, [] {}));
  ASSERT_TRUE(EventsUntil([] { return TranscriptStore().Load().size() == 1; })) << Log().toStdString();
  EXPECT_FALSE(Log().contains(u"история не записалась"_s)) << Log().toStdString();
  EXPECT_TRUE(Log().contains(u"«transcripts.json.lock» отставлен"_s)) << Log().toStdString();
  EXPECT_TRUE(QFileInfo(lock).isFile());
  EXPECT_TRUE(QFileInfo(lock + u".broken/inside"_s).isDir());
  shell.reset();
  features = {};
  QDir(lock + u".broken"_s).removeRecursively();
}

// A history lock file that may not be written (a read-only file from a restored backup) still
// locks, and one that cannot be opened at all (another user's) is set aside: either way the
// dictation is remembered.
TEST_F(ProgramDictationTest, AHistoryLockFileThatCannotBeWrittenStillLetsTheDictationBeRemembered) {
  const QString lock = AppFolders::InRoot(u"transcripts.json.lock"_s);
  struct Case {
    const char* name;
    QFileDevice::Permissions permissions;
    unsigned dropped;
    bool setAside;
  };
  const Case cases[] = {
      {"read-only", QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther, 1u << CAP_DAC_OVERRIDE, false},
      {"no access", QFileDevice::Permissions(), (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(AppFolders::InRoot(u"transcripts.json"_s));
    QFile::remove(lock + u".broken"_s);
    WriteBytes(lock, "");
    std::unique_ptr<AppShell> shell;
    ShellFeatures features = Program::Features({}, shell);
    auto dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
    shell = std::make_unique<AppShell>(features);
    {
      const WithoutAccess kept(lock, c.permissions, c.dropped);
      ASSERT_NO_FATAL_FAILURE(Hold(dictation->Session(), 1'000'000, [] {}));
      ASSERT_TRUE(EventsUntil([] { return TranscriptStore().Load().size() == 1; })) << Log().toStdString();
    }
    EXPECT_FALSE(Log().contains(u"история не записалась"_s)) << Log().toStdString();
    EXPECT_EQ(QFileInfo::exists(lock + u".broken"_s), c.setAside);
    shell.reset();
    features = {};
  }
  QFile::remove(lock + u".broken"_s);
}

// The tray's paste-last item is the road back to a dictation the user lost or that could not be
// inserted: it types the last dictated text again.
TEST_F(ProgramDictationTest, PasteLastFromTheTrayTypesTheLastDictationAgain) {
  std::unique_ptr<AppShell> shell;
  const ShellFeatures features = Program::Features({}, shell);
  auto dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
  shell = std::make_unique<AppShell>(features);
  ASSERT_NO_FATAL_FAILURE(DictateWithTheSecretary(*shell, *dictation));
  const std::u16string dictated = driver.FieldText(field);
  ASSERT_FALSE(QString::fromStdU16String(dictated).trimmed().isEmpty());

  driver.SetFieldText(field, u"");
  const std::int32_t inserted = dictation->Session().InsertedCount();
  shell->OnMenuAction(u"pasteLast"_s);
  // The insertion ends once the inserter has confirmed the text, which it still works on after
  // the text shows.
  ASSERT_TRUE(EventsUntil([&] { return dictation->Session().InsertedCount() == inserted + 1; }));
  EXPECT_EQ(QString::fromStdU16String(driver.FieldText(field)).trimmed().toStdString(),
            dictation->LastInserted().trimmed().toStdString());
  const QString log = Log();
  EXPECT_TRUE(log.contains(u"вставка: Ctrl+V → окно "_s) && log.contains(u"вставка: после Ctrl+V окно "_s))
      << "the main inserter writes its two lines into the program's log";
  shell.reset();
}

// A dictation typed in behind a repair of the smart keyboard ends that repair's undo: in a field
// whose text cannot be read back, a double Shift would otherwise delete the dictated text's end.
TEST_F(ProgramDictationTest, ADictationAfterARepairEndsItsUndo) {
  QFile::remove(AppFolders::InRoot(u"autokeyboard.json"_s));
  std::unique_ptr<AppShell> shell;
  const ShellFeatures features = Program::Features({}, shell);
  auto dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
  shell = std::make_unique<AppShell>(features);
  features.Services->StartSmartKeyboard();
  desk::FieldSpec terminal;  // an editor's built-in terminal: its text cannot be read back
  terminal.className = u"xterm-helper-textarea";
  terminal.textPattern = false;
  const auto editor = driver.LaunchApp({u"C:\\Apps\\Code.exe", u"bash - Code", u"Chrome_WidgetWin_1"});
  const auto blind = driver.AddField(editor.window, terminal);
  driver.SetAppLayout(editor.window, 0x04090409);
  const auto typed = [&](std::initializer_list<UINT> keys, const std::u16string& shown) {
    for (const UINT key : keys) driver.Tap(key);
    return EventsUntil([&] { return driver.FieldText(blind).ends_with(shown); });
  };
  // The editor's coming forward clears the smart keyboard's word: it must be taken in before the
  // first key, or it would drop the keys typed ahead of it.
  driver.WaitInputIdle();
  ASSERT_TRUE(typed({'G', 'H', 'B', 'D', 'T', 'N', VK_SPACE}, u"привет "))
      << QString::fromStdU16String(driver.FieldText(blind)).toStdString();

  DictationSession& session = dictation->Session();
  auto speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  speech.resize(std::min(speech.size(), static_cast<std::size_t>(2 * 16000)));
  driver.Speak(microphone, speech);
  session.Press(true, u"hotkey"_s, 1'000'000);
  ASSERT_TRUE(EventsUntil([&] { return session.CurrentState() == State::Recording; }));
  QElapsedTimer heard;
  heard.start();
  EventsUntil([&] { return heard.elapsed() >= 2000; });
  session.Release(1'002'000);
  ASSERT_TRUE(EventsUntil([&] { return session.CurrentState() == State::Idle && session.InsertedCount() == 1; }))
      << Log().toStdString();
  const std::u16string dictated = driver.FieldText(blind);
  ASSERT_GT(dictated.size(), std::u16string(u"привет ").size()) << "the dictation went into the field";

  driver.Tap(VK_SHIFT);
  driver.Tap(VK_SHIFT);
  // A word repaired after the taps shows that the smart keyboard has handled them.
  ASSERT_TRUE(typed({'H', 'E', 'L', 'L', 'O', VK_SPACE}, u"hello "))
      << QString::fromStdU16String(driver.FieldText(blind)).toStdString();
  EXPECT_EQ(driver.FieldText(blind), dictated + u"hello ");
  features.Services->DisposeTranslatorAndKeyboard();
  shell.reset();
}

// A microphone unplugged mid-phrase: plugged back in, the held run hears it again and what it says
// then reaches the field at the release; gone for good, the run does not wait for a release that
// would only end a deaf run: what it heard is finished and typed in, and the HUD tells what happened.
TEST_F(ProgramDictationTest, AMicrophoneRemovedMidPhraseIsHeardAgainOnceBackOrLeavesWhatItHeardInTheField) {
  std::unique_ptr<AppShell> shell;
  const ShellFeatures features = Program::Features({}, shell);
  auto dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
  shell = std::make_unique<AppShell>(features);
  features.Windows->MakeHud();
  DictationSession& session = dictation->Session();
  const auto status = [&] {
    DictationHudWindow* hud = features.Looks.Hud();
    return hud ? hud->View().Element(u"Status"_s)->property("text").toString() : QString();
  };
  const std::vector<float> speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  const std::vector<float> half(speech.begin(), speech.begin() + static_cast<std::ptrdiff_t>(speech.size() / 2));
  const std::vector<float> rest(speech.begin() + static_cast<std::ptrdiff_t>(speech.size() / 2), speech.end());
  const QString gone = AppShell::InterfaceStrings().get_Item(u"subtitle.microphoneDisconnected"_s);
  std::vector<qsizetype> words;  // typed in each case
  for (const bool pluggedBack : {true, false}) {
    SCOPED_TRACE(pluggedBack ? "plugged back" : "gone for good");
    driver.SetFieldText(field, u"");
    driver.Speak(microphone, half);
    QElapsedTimer held;
    held.start();
    session.Press(false, u"hotkey"_s, 1'000'000);
    ASSERT_TRUE(EventsUntil([&] { return !session.Confirmed().trimmed().isEmpty(); })) << Log().toStdString();
    driver.RemoveEndpoint(microphone);
    if (pluggedBack) {
      QElapsedTimer away;
      away.start();
      EventsUntil([&] { return away.elapsed() >= 500; });
      driver.PlugBackEndpoint(microphone);
      const std::int64_t before = session.ReceivedSamples();
      driver.Speak(microphone, rest);
      ASSERT_TRUE(EventsUntil([&] { return session.ReceivedSamples() >= before + static_cast<std::int64_t>(rest.size()); }))
          << Log().toStdString();
      EXPECT_EQ(session.CurrentState(), State::Recording) << "the run waits for the release";
      session.Release(1'000'000 + held.elapsed());
    } else {
      ASSERT_TRUE(EventsUntil([&] { return status() == gone; })) << status().toStdString();
      EXPECT_TRUE(Log().contains(u"микрофон пропал посреди записи"_s)) << Log().toStdString();
    }
    ASSERT_TRUE(EventsUntil([&] { return session.CurrentState() == State::Idle && session.InsertedCount() == 1; }))
        << Log().toStdString();
    EXPECT_EQ(dictation->Failure(), QString());
    const QString typed = QString::fromStdU16String(driver.FieldText(field));
    EXPECT_FALSE(typed.trimmed().isEmpty());
    EXPECT_EQ(typed, session.LastInserted());
    words.push_back(typed.split(u' ', Qt::SkipEmptyParts).size());
  }
  EXPECT_GT(words.front(), words.back()) << "the words said after the plug reached the field too";
  shell.reset();
}

// With report consent on, the log tells what a dictation heard by sizes only. Speech that begins
// after a long silence finds the window past its limit with nothing confirmed: each step then marks
// why the window may not be cut, and neither those marks nor any other line hold two words in a
// row of what was heard or inserted.
TEST_F(ProgramDictationTest, SpeechAfterALongSilenceLeavesNoTwoWordsOfItInTheLog) {
  std::unique_ptr<AppShell> shell;
  const ShellFeatures features = Program::Features({}, shell);
  auto dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
  shell = std::make_unique<AppShell>(features);
  DictationSession& session = dictation->Session();

  std::vector<float> sound(8 * 16000, 0.0f);
  const auto speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  sound.insert(sound.end(), speech.begin(), speech.begin() + std::min<std::ptrdiff_t>(speech.size(), 6 * 16000));
  driver.Speak(microphone, sound);
  QStringList heard;
  const auto listening = [&] {
    const QString live = session.Live();
    if (!live.trimmed().isEmpty() && !heard.contains(live)) heard.append(live);
  };
  QElapsedTimer held;
  held.start();
  session.Press(false, u"hotkey"_s, 1'000'000);
  ASSERT_TRUE(EventsUntil([&] {
    listening();
    return Log().contains(u"решение notEnoughConfirmed, текст изменился"_s);
  })) << Log().toStdString();
  session.Release(1'000'000 + held.elapsed());
  ASSERT_TRUE(EventsUntil([&] {
    listening();
    return session.CurrentState() == State::Idle && session.InsertedCount() == 1;
  })) << Log().toStdString();

  heard.append(session.LastInserted());
  heard.append(QString::fromStdU16String(driver.FieldText(field)));
  ASSERT_GE(session.LastInserted().split(u' ', Qt::SkipEmptyParts).size(), 4) << session.LastInserted().toStdString();
  const QString log = Log();
  QStringList found;
  for (const QString& text : heard) found += HeardWordPairsIn(log, text);
  EXPECT_EQ(found.join(u" | ").toStdString(), "") << log.toStdString();
  shell.reset();
}

// The HUD's mode button turns the program's next dictation into a translated one, and its language
// chips follow a language the user chooses while the HUD is there.
TEST_F(ProgramDictationTest, TheHudsModeButtonAndLanguageChipsReachTheRunningProgram) {
  std::unique_ptr<AppShell> shell;
  const ShellFeatures features = Program::Features({}, shell);
  auto dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
  shell = std::make_unique<AppShell>(features);
  features.Windows->MakeHud();
  DictationHudView& view = features.Looks.Hud()->View();

  ASSERT_EQ(view.CurrentMode(), u"plainDictation"_s);
  view.OnMode();
  EXPECT_EQ(view.CurrentMode(), u"translatedDictation"_s);
  EXPECT_TRUE(dictation->Session().Translating) << "the next press dictates translated";

  const auto chips = [&view] { return view.Capsule()->property("languageChips").toList().size(); };
  const qsizetype before = chips();
  const CoreBridge::TranslationLanguagesSummaryRecord chosen = view.LanguagesModel->Snapshot();
  ASSERT_FALSE(chosen.Candidates.isEmpty());
  const QString added = chosen.Candidates.firstKey();
  view.LanguagesModel->Choose(added);  // as the settings' languages card does
  EXPECT_TRUE(EventsUntil([&] { return chips() == before + 1; })) << added.toStdString() << " " << chips();
  view.LanguagesModel->Remove(added);
  shell.reset();
}

// The program started with its first-run wizard saved at the try-out: the wizard opens, the
// program's own dictation prepares the model, and the program's key held over a phrase puts the
// text into the practice field of the wizard the user clicked into.
TEST_F(ProgramDictationTest, TheFirstRunWizardsTryoutTakesADictationHeldOnTheProgramsKey) {
  OnboardingStore().Save(u"tryout"_s);
  std::unique_ptr<AppShell> shell;
  ShellFeatures features = Program::Features({}, shell);
  auto dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
  shell = std::make_unique<AppShell>(features);
  shell->Start();
  ASSERT_TRUE(features.Windows->FirstRunOpen());
  QQuickItem* practice = nullptr;
  ASSERT_TRUE(EventsUntil([&] {
    practice = ShownItem(u"PracticeField"_s);
    return practice != nullptr && practice->isEnabled() && practice->hasActiveFocus();
  })) << "the model prepared through the program's own dictation";

  // The user clicks into the wizard, which comes to the front of the desk.
  driver.Focus(NativeMethods::WindowHandleOf(*practice->window()));
  driver.Speak(microphone, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)));
  for (const UINT key : {VK_LCONTROL, VK_LMENU, UINT('D')}) driver.Press(key);
  DictationSession& session = dictation->Session();
  ASSERT_TRUE(EventsUntil([&] { return session.CurrentPressMode() == DictationSession::PressMode::HoldToTalk; }))
      << Log().toStdString();
  ASSERT_TRUE(EventsUntil([&] { return session.ReceivedSamples() >= 2 * 16000; }));
  for (const UINT key : {UINT('D'), VK_LMENU, VK_LCONTROL}) driver.Release(key);
  ASSERT_TRUE(EventsUntil([&] { return session.CurrentState() == State::Idle && session.InsertedCount() == 1; }))
      << Log().toStdString();
  const QString inserted = session.LastInserted().trimmed();
  ASSERT_FALSE(inserted.isEmpty());
  EXPECT_TRUE(EventsUntil([&] { return practice->property("text").toString().contains(inserted); }))
      << practice->property("text").toString().toStdString();
  EXPECT_EQ(driver.FieldText(field), u"") << "nothing went into the program behind the wizard";
  features.Services->DisposeTranslatorAndKeyboard();
  QThreadPool::globalInstance()->waitForDone();
  shell.reset();
  OnboardingStore().Reset();
}

// Presses of the plain dictation's key (Ctrl+Alt+D) on a started program whose model is warm: the
// run records before the press has settled into a tap or a hold.
class ProgramPressRoadTest : public ProgramDictationTest {
 protected:
  void SetUp() override {
    ProgramDictationTest::SetUp();
    OnboardingStore().Save(OnboardingStore::kFinished);
    WasapiSourceListing::SetLog(nullptr);  // the program's start sets it, not an earlier test
    features = Program::Features({}, shell);
    dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
    shell = std::make_unique<AppShell>(features);
    shell->Start();
    ASSERT_TRUE(EventsUntil([&] { return Log().contains(u"модель прогрета заранее"_s); })) << Log().toStdString();
  }
  void TearDown() override {
    features.Services->DisposeTranslatorAndKeyboard();
    QThreadPool::globalInstance()->waitForDone();
    shell.reset();
    features = {};
    dictation.reset();
    OnboardingStore().Reset();
    QFile::remove(AppFolders::InRoot(u"dictation-settings.json"_s));
    ProgramDictationTest::TearDown();
  }

  // Holds the key down until the run records, still undecided.
  // Presses the plain dictation's key while the microphone hears the phrase; a tap lets it go at
  // once, before the run has warmed up, so however slowly this build runs it is never a hold.
  void PressKey(bool tap = false) {
    const auto speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
    spoken = static_cast<std::int64_t>(speech.size());
    driver.Speak(microphone, speech);
    for (const UINT key : {VK_LCONTROL, VK_LMENU, UINT('D')}) driver.Press(key);
    if (tap) ReleaseKey();
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Recording; })) << Log().toStdString();
  }
  void ReleaseKey() {
    for (const UINT key : {UINT('D'), VK_LMENU, VK_LCONTROL}) driver.Release(key);
  }
  DictationSession& Session() { return dictation->Session(); }
  QString HudText(const QString& element) const {
    DictationHudWindow* hud = features.Looks.Hud();
    return hud ? hud->View().Element(element)->property("text").toString() : QString();
  }
  QString FieldText() { return QString::fromStdU16String(driver.FieldText(field)); }

  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
  std::shared_ptr<ProgramDictation> dictation;
  std::int64_t spoken = 0;  // samples of the phrase the microphone hears
};

TEST_F(ProgramPressRoadTest, ATapsSecretaryRunInsertsAPieceAtAPauseBeforeTheStop) {
  ASSERT_NO_FATAL_FAILURE(PressKey(true));
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentPressMode() == DictationSession::PressMode::Secretary; }));
  ASSERT_TRUE(EventsUntil([&] { return !FieldText().trimmed().isEmpty(); })) << Log().toStdString();
  EXPECT_EQ(Session().CurrentState(), State::Recording) << "the piece went in while the run records";
  // The microphone is silent after the phrase: three seconds of that silence, more than a step of
  // the run, make sure a parse has heard the pause before the stop, however slowly this build runs.
  ASSERT_TRUE(EventsUntil([&] { return Session().ReceivedSamples() >= spoken + 3 * 16000; }));

  driver.Chord({VK_LCONTROL, VK_LMENU, 'D'});  // the second press stops it
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
  EXPECT_EQ(dictation->Failure(), QString());
  // Words went in at pauses, ahead of the window's confirmation.
  EXPECT_TRUE(Log().contains(u"секретарь: по паузе отдано "_s)) << Log().toStdString();
}

// A secretary run whose microphone is unplugged goes on with the microphone now present (another
// one left, or the same one plugged back in) and types what it hears there; with none, the run
// ends, keeping what it typed, and the HUD says why instead of listening deaf.
TEST_F(ProgramPressRoadTest, ASecretaryRunWhoseMicrophoneGoesHearsTheOneNowPresentOrEndsAndSaysSo) {
  struct Case {
    const char* name;
    bool builtInLeft;
    bool pluggedBack;
  };
  const std::vector<float> speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  const std::vector<float> phrase(speech.begin(), speech.begin() + std::min<std::size_t>(speech.size(), 6 * 16000));
  const QString gone = AppShell::InterfaceStrings().get_Item(u"subtitle.microphoneDisconnected"_s);
  for (const Case& c : {Case{"a built-in microphone is left", true, false}, Case{"the same one is plugged back", false, true},
                        Case{"no microphone is left", false, false}}) {
    SCOPED_TRACE(c.name);
    driver.SetFieldText(field, u"");
    const std::u16string builtIn = c.builtInLeft ? driver.AddMicrophone(u"Built-in Mic") : std::u16string();
    driver.Speak(microphone, phrase);
    driver.Chord({VK_LCONTROL, VK_LMENU, 'D'});
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentPressMode() == DictationSession::PressMode::Secretary; }));
    ASSERT_TRUE(EventsUntil([&] { return !FieldText().trimmed().isEmpty(); })) << Log().toStdString();
    const QString typed = FieldText();

    driver.RemoveEndpoint(microphone);
    if (c.pluggedBack) {
      QElapsedTimer away;
      away.start();
      EventsUntil([&] { return away.elapsed() >= 500; });
      driver.PlugBackEndpoint(microphone);
    }
    if (c.builtInLeft || c.pluggedBack) {
      driver.Speak(c.builtInLeft ? builtIn : microphone, phrase);
      ASSERT_TRUE(EventsUntil([&] { return FieldText().size() > typed.size() || Session().CurrentState() == State::Idle; }))
          << Log().toStdString();
      EXPECT_EQ(Session().CurrentState(), State::Recording) << Log().toStdString();
      EXPECT_GT(FieldText().size(), typed.size()) << "the words after the change were typed";
      driver.Chord({VK_LCONTROL, VK_LMENU, 'D'});
      ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
    } else {
      ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
      EXPECT_TRUE(EventsUntil([&] { return HudText(u"Status"_s) == gone; })) << HudText(u"Status"_s).toStdString();
      EXPECT_FALSE(features.Secretary->Exists());
      EXPECT_TRUE(FieldText().startsWith(typed));
    }
    driver.PlugBackEndpoint(microphone);
    driver.SetDefault(microphone);
    if (c.builtInLeft) driver.RemoveEndpoint(builtIn);
  }
}

// A muted microphone gives nothing but digital zeros: the held run never hears speech, and the HUD
// tells that the microphone is very quiet instead of preparing for the whole hold.
TEST_F(ProgramPressRoadTest, AMutedMicrophoneIsToldQuietDuringTheHold) {
  for (const UINT key : {VK_LCONTROL, VK_LMENU, UINT('D')}) driver.Press(key);
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Recording; })) << Log().toStdString();
  QString quiet = AppShell::InterfaceStrings().get_Item(u"hud.quietMicrophone"_s).arg(u"USB Mic"_s, u"100"_s);
  quiet.replace(u"%%"_s, u"%"_s);
  EXPECT_TRUE(EventsUntil([&] { return HudText(u"Status"_s) == quiet; })) << HudText(u"Status"_s).toStdString();
  EXPECT_EQ(Session().CurrentState(), State::Recording);
  ReleaseKey();
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
}

// The HUD's stop button ends a tap's secretary run as the second press would: what was heard goes
// in and into the history, and the run's end names the button.
TEST_F(ProgramPressRoadTest, TheHudsStopButtonEndsATapsSecretaryRunAndKeepsWhatItHeard) {
  ASSERT_NO_FATAL_FAILURE(PressKey(true));
  ASSERT_TRUE(EventsUntil([&] { return features.Secretary->Exists() && !Session().SecretaryText().trimmed().isEmpty(); }))
      << Log().toStdString();
  DictationHudWindow* hud = features.Looks.Hud();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(QMetaObject::invokeMethod(hud->View().Element(u"Stop"_s), "clicked"));
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
  EXPECT_FALSE(features.Secretary->Exists());
  EXPECT_TRUE(Log().contains(u"секретарь: сеанс кончен (cross)"_s)) << Log().toStdString();
  EXPECT_EQ(dictation->Failure(), QString());
  ASSERT_TRUE(EventsUntil([&] { return !FieldText().trimmed().isEmpty(); })) << Log().toStdString();
  ASSERT_TRUE(EventsUntil([] { return TranscriptStore().Load().join(u'\n').contains(u"history.source.secretary"_s); }))
      << Log().toStdString();
}

// With the pause control on, the pause the user slides on the HUD during a tap's run is stored
// and retunes the running session.
TEST_F(ProgramPressRoadTest, APauseSlidOnTheHudRetunesTheRunningSecretaryAndIsKept) {
  auto settings = nlohmann::json::parse(DictationSettingsStore().Load().toStdString());
  settings["showsSecretaryPauseControl"] = true;
  DictationSettingsStore().Save(QString::fromStdString(settings.dump()));
  ASSERT_NO_FATAL_FAILURE(PressKey(true));
  ASSERT_TRUE(EventsUntil([&] { return features.Secretary->Exists(); })) << Log().toStdString();
  DictationHudWindow* hud = features.Looks.Hud();
  ASSERT_NE(hud, nullptr);
  QQuickItem* slider = hud->View().Element(u"Pause"_s);
  ASSERT_TRUE(EventsUntil([&] { return slider->isVisible(); })) << "the tap's HUD shows its pause";
  const double chosen = slider->property("from").toDouble() + 1.0;
  ASSERT_LE(chosen, slider->property("to").toDouble());
  slider->setProperty("value", chosen);  // the user slides it
  const auto stored = [] {
    const auto now = nlohmann::json::parse(DictationSettingsStore().Load().toStdString(), nullptr, false);
    return now.is_object() ? now.value("vadSilenceForSecretarySeconds", -1.0) : -1.0;
  };
  EXPECT_TRUE(EventsUntil([&] { return std::abs(stored() - chosen) < 1e-6; })) << stored();
  EXPECT_TRUE(EventsUntil([&] { return Log().contains(u"порог тишины сменён на "_s + QString::number(chosen)); }))
      << Log().toStdString();
  driver.Chord({VK_LCONTROL, VK_LMENU, 'D'});  // the second press stops it
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
}

// The dictation's silence watcher outlives its runs, and each run ends its phrases at its own
// silence whatever the run before tuned it to: a tap's secretary pause holds for the tap only, a
// hold after it takes the dictation's silence again, a meeting after a dictation the live
// timing, a dictation after the meeting its own once more.
TEST_F(ProgramPressRoadTest, EachRunEndsItsPhrasesAtItsOwnSilence) {
  const QString defaults = CoreBridge::DictationSettingsDefault();
  const double held = SecretaryPause::Number(defaults, "vadSilenceThresholdSeconds").value();
  const double tapped = SecretaryPause::Effective(DictationSettingsStore().Load(), defaults);
  const double live = LiveLatency::Effective(LiveLatency::Defaults(), std::nullopt, std::nullopt, false, false).SilenceSeconds;
  ASSERT_TRUE(held != tapped && held != live && tapped != live) << "three silences to tell apart";
  // What the log last told of the detector's silence: its last retune, else the one it was opened
  // with at the start, the dictation's own.
  const auto tuned = [&] {
    const QStringList retuned = AppLog::Snapshot().filter(u"порог тишины сменён на "_s);
    return retuned.isEmpty() ? held : retuned.last().section(u"сменён на "_s, 1).section(u' ', 0, 0).toDouble();
  };
  const auto hold = [&] {
    ASSERT_NO_FATAL_FAILURE(PressKey());
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentPressMode() == DictationSession::PressMode::HoldToTalk; }));
    EXPECT_EQ(tuned(), held) << Log().toStdString();
    ReleaseKey();
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
  };

  ASSERT_NO_FATAL_FAILURE(PressKey(true));
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentPressMode() == DictationSession::PressMode::Secretary; }));
  EXPECT_EQ(tuned(), tapped) << Log().toStdString();
  driver.Chord({VK_LCONTROL, VK_LMENU, 'D'});  // the second press stops it
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
  ASSERT_NO_FATAL_FAILURE(hold());

  // The meeting's participants are a call heard through the speakers.
  const std::u16string speakers = driver.AddSpeakers(u"Speakers");
  driver.SetDefault(speakers);
  const desk::App call = driver.LaunchApp({.image = u"C:\\Calls\\Call.exe", .title = u"Call"});
  driver.PlayFromApp(call.pid, speakers, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)));
  MeetingSettingsStore().SetSavesAudio(false);
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(features.Meetings->Running());
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Recording; })) << Log().toStdString();
  EXPECT_EQ(tuned(), live) << Log().toStdString();
  shell->OnAction(u"recordMeeting"_s);
  ASSERT_TRUE(EventsUntil([&] { return !features.Meetings->Running() && Session().CurrentState() == State::Idle; }))
      << Log().toStdString();
  ASSERT_NO_FATAL_FAILURE(hold());
}

TEST_F(ProgramPressRoadTest, TheDictationsMicrophoneOpeningIsTimedInTheLog) {
  ASSERT_NO_FATAL_FAILURE(PressKey());
  EXPECT_TRUE(Log().contains(u"wasapi: Initialize за "_s)) << Log().toStdString();
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentPressMode() == DictationSession::PressMode::HoldToTalk; }));
  ReleaseKey();
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle && Session().InsertedCount() == 1; }))
      << Log().toStdString();
}

// A plain hold whose speech begins after a pause, or runs on past every window: the window the
// core would not cut at first keeps asking at each pause, and a forced cut keeps the words heard
// since the last parse, so as many words go in as when the pause comes after the speech.
TEST_F(ProgramPressRoadTest, AHoldThatBeginsWithAPauseInsertsEveryWordOfItsSpeech) {
  const auto phrase = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  const std::vector<float> pause(8 * 16000, 0.0f);
  const auto inserted = [&](int phrases, bool pauseFirst) {
    std::vector<float> sound;
    if (pauseFirst) sound = pause;
    for (int i = 0; i < phrases; ++i) sound.insert(sound.end(), phrase.begin(), phrase.end());
    if (!pauseFirst) sound.insert(sound.end(), pause.begin(), pause.end());
    field = Field(u"");
    driver.Speak(microphone, sound);
    for (const UINT key : {VK_LCONTROL, VK_LMENU, UINT('D')}) driver.Press(key);
    EXPECT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Recording; })) << Log().toStdString();
    // The key is held for the whole sound, which outlasts one wait's net.
    std::int64_t heard = -1;
    while (heard < Session().ReceivedSamples() && Session().ReceivedSamples() < static_cast<std::int64_t>(sound.size())) {
      heard = Session().ReceivedSamples();
      EventsUntil([&] { return Session().ReceivedSamples() >= static_cast<std::int64_t>(sound.size()); });
    }
    ReleaseKey();
    EXPECT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle && Session().InsertedCount() == 1; }))
        << Log().toStdString();
    return FieldText().split(u' ', Qt::SkipEmptyParts).size();
  };
  for (const int phrases : {1, 3}) {
    SCOPED_TRACE(phrases);
    const qsizetype pauseLast = inserted(phrases, false);
    EXPECT_GT(pauseLast, 0);
    // Where the window is cut moves with the pause and with when each parse runs on a busy
    // machine, and a word at a cut may be heard as two: a few words fewer, or a few more where
    // several cuts each hear one twice. A lost stretch of speech costs more than half of them, a
    // stretch typed twice many more.
    const qsizetype pauseFirst = inserted(phrases, true);
    EXPECT_GE(pauseFirst, pauseLast - (2 + pauseLast / 20)) << Log().toStdString();
    EXPECT_LE(pauseFirst, pauseLast + 2 + pauseLast / 10) << Log().toStdString();
  }
}

TEST_F(ProgramPressRoadTest, WithLiveTextOnAHoldShowsDrafts) {
  DictationSettingsStore().Save(uR"({"hudDraftPresentation":"line","liveText":true})"_s);
  ASSERT_NO_FATAL_FAILURE(PressKey());
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentPressMode() == DictationSession::PressMode::HoldToTalk; }));
  ASSERT_TRUE(EventsUntil([&] { return !(HudText(u"DraftConfirmed"_s) + HudText(u"DraftTail"_s)).trimmed().isEmpty(); }))
      << Log().toStdString();
  EXPECT_EQ(Session().CurrentState(), State::Recording);
  ReleaseKey();
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle && Session().InsertedCount() == 1; }))
      << Log().toStdString();
  EXPECT_FALSE(FieldText().trimmed().isEmpty());
}

// While another program holds the clipboard, a text that could not be inserted is never said to be
// on the clipboard: the clipboard keeps what it had, and the HUD says the text did not go in. A
// hold whose window went away leaves its text for the paste-last action; the secretary's pieces
// that found no way in wait for the clipboard, and at the run's end are kept for paste last too.
TEST_F(ProgramPressRoadTest, WithTheClipboardBusyATextThatDidNotGoInIsNotSaidToBeOnTheClipboard) {
  const Strings strings = AppShell::InterfaceStrings();
  for (const bool secretary : {false, true}) {
    SCOPED_TRACE(secretary ? "secretary" : "hold");
    const QString notInserted = strings.get_Item(secretary ? u"hud.insertClipboardOnly"_s : u"hud.insertFailed"_s);
    driver.SetClipboardText(u"before");
    if (secretary) {
      driver.HoldClipboard(600000);
      ASSERT_NO_FATAL_FAILURE(PressKey(true));
      ASSERT_TRUE(EventsUntil([&] { return Session().CurrentPressMode() == DictationSession::PressMode::Secretary; }));
    } else {
      ASSERT_NO_FATAL_FAILURE(PressKey());
      ASSERT_TRUE(EventsUntil([&] { return Session().CurrentPressMode() == DictationSession::PressMode::HoldToTalk; }));
    }
    ASSERT_TRUE(EventsUntil([&] { return Session().ReceivedSamples() >= spoken; }));
    if (secretary) {
      driver.Chord({VK_LCONTROL, VK_LMENU, 'D'});  // the second press stops it
    } else {
      driver.CloseApp(app);  // the window where the hold began goes away
      driver.HoldClipboard(600000);
      ReleaseKey();
    }
    ASSERT_TRUE(EventsUntil([&] { return HudText(u"Status"_s) == notInserted; })) << Log().toStdString();
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
    driver.HoldClipboard(0);
    EXPECT_EQ(driver.ClipboardText(), std::optional<std::u16string>(u"before"));
    if (secretary) {
      EXPECT_TRUE(FieldText().trimmed().isEmpty());
    }
    EXPECT_FALSE(Session().LastInserted().trimmed().isEmpty()) << "kept for the paste-last action";
    field = Field(u"");
  }
}

// The plain dictation's key recorded anew in the program's settings window: holding the new key
// on the desk dictates into the field in front.
TEST_F(ProgramPressRoadTest, AKeyRecordedInTheSettingsWindowStartsTheDictation) {
  shell->OpenSettingsSection(u"dictation"_s);
  auto* settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
  ASSERT_NE(settings, nullptr);
  ComboRecorder* recorder = settings->Recorder(u"pushToTalk"_s);
  ASSERT_NE(recorder, nullptr);
  // What the recorder's button does with the user's click and the keys it hears.
  recorder->Click();
  recorder->KeyDown(Qt::Key_F8, 0);
  recorder->KeyUp(Qt::Key_F8, 0);
  ASSERT_FALSE(recorder->Listening());

  driver.Focus(app.window);
  driver.Speak(microphone, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)));
  driver.Press(0x77);  // F8
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Recording; })) << Log().toStdString();
  ASSERT_TRUE(EventsUntil([&] { return Session().ReceivedSamples() >= 2 * 16000; }));
  driver.Release(0x77);
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle && Session().InsertedCount() == 1; }))
      << Log().toStdString();
  EXPECT_TRUE(EventsUntil([&] { return !FieldText().trimmed().isEmpty(); })) << Log().toStdString();
}

// A dictation held on the translated dictation key, with "de" as the stored target.
class ProgramTranslatedDictationTest : public ProgramDictationTest {
 protected:
  static constexpr std::int64_t kPress = 1'000'000;

  void SetUp() override {
    ProgramDictationTest::SetUp();
    QDir(AppFolders::get_TranslationModels()).removeRecursively();
    StoreAtStart();
    features = Program::Features({}, shell);
    dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
    shell = std::make_unique<AppShell>(features);
    features.Windows->MakeHud();
  }
  void TearDown() override {
    QThreadPool::globalInstance()->waitForDone();
    shell.reset();
    features = {};
    dictation.reset();
    ProgramDictationTest::TearDown();
  }
  // What the program finds stored at its start.
  virtual void StoreAtStart() { TranslationStyleStore().Save(uR"({"preset":"none","target":"de"})"_s); }

  // A downloaded model that carries the spoken languages into the target.
  QString InstallModel() {
    const QString folder = ModelFixtures::TranslationModel(AppFolders::get_TranslationModels() + u"/test/xx-de"_s);
    WriteBytes(folder + u"/manifest.json"_s,
               R"({"id":"test/xx-de","routes":[{"from":"ru","to":"de"},{"from":"en","to":"de"},{"from":"uk","to":"de"}]})");
    return folder;
  }

  // Holds the translated dictation key over the first three seconds of speech; answers the text
  // that went into the field.
  QString HoldTranslated() {
    DictationSession& session = dictation->Session();
    const QString before = QString::fromStdU16String(driver.FieldText(field));
    auto speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
    speech.resize(std::min(speech.size(), static_cast<std::size_t>(3 * 16000)));
    driver.Speak(microphone, speech);
    session.Press(true, u"hotkey"_s, kPress);
    EXPECT_TRUE(EventsUntil([&] { return session.CurrentState() == State::Recording; }));
    QElapsedTimer heard;
    heard.start();
    EventsUntil([&] { return heard.elapsed() >= 3000; });
    session.Release(kPress + 3000);
    EXPECT_TRUE(EventsUntil([&] { return session.CurrentState() == State::Idle && session.InsertedCount() == 1; }))
        << Log().toStdString();
    return QString::fromStdU16String(driver.FieldText(field)).mid(before.size());
  }

  bool NoticeShown() const {
    QQuickItem* notice = ShownItem(u"LanguageNotice"_s);
    return notice != nullptr && notice->isVisible();
  }
  // The notice the HUD shows for a failure of the road into the target, from the first spoken
  // language, with the chosen languages as the program reads them.
  static QString ExpectedNotice(const QString& outcome, const QString& target = u"de"_s) {
    return ExpectedHudNotice(outcome, ShellHudChoices::Stored().SpokenLanguages().value(0), target);
  }
  QString NoticeText() const {
    QQuickItem* text = ShownItem(u"LanguageNoticeText"_s);
    return NoticeShown() && text != nullptr ? text->property("text").toString() : QString();
  }

  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
  std::shared_ptr<ProgramDictation> dictation;
};

TEST_F(ProgramTranslatedDictationTest, TheTranslationGoesIntoNotepadAndClearsTheMissingModelsNotice) {
  // No model for the target: what was said goes in, and the HUD offers the missing model.
  const QString said = HoldTranslated();
  ASSERT_FALSE(said.trimmed().isEmpty());
  ASSERT_TRUE(EventsUntil([&] { return NoticeShown(); }));
  EXPECT_EQ(ShownItem(u"LanguageNoticeText"_s)->property("text").toString(), ExpectedNotice(u"noDirectRoute"_s));

  InstallModel();
  DictationTranslator::Outcome outcome;
  const QString expected = DictationTranslator().Translate(dictation->Session().LastInserted(), u"de"_s,
                                                           ShellHudChoices::Stored().SpokenLanguages(), outcome);
  ASSERT_EQ(outcome.Reason, QString());
  ASSERT_NE(expected, dictation->Session().LastInserted());
  const QString translated = HoldTranslated();
  EXPECT_EQ(dictation->Session().LastInserted(), expected);
  EXPECT_TRUE(translated.contains(expected.trimmed())) << translated.toStdString() << " | " << expected.toStdString();
  ASSERT_TRUE(EventsUntil([&] { return !NoticeShown(); })) << "a translation that ran clears the notice";
  EXPECT_FALSE(Log().contains(expected)) << "no dictated text in the log";
}

TEST_F(ProgramTranslatedDictationTest, AModelTheEngineRefusesLeavesWhatWasSaidAndItsNotice) {
  QFile(InstallModel() + u"/model.bin"_s).resize(100);
  const QString said = HoldTranslated();
  ASSERT_FALSE(said.trimmed().isEmpty());
  EXPECT_TRUE(Log().contains(u"перевода не вышло: "_s)) << Log().toStdString();
  ASSERT_TRUE(EventsUntil([&] { return NoticeShown(); }));
  EXPECT_EQ(ShownItem(u"LanguageNoticeText"_s)->property("text").toString(), ExpectedNotice(u"failed"_s));
  EXPECT_EQ(dictation->Failure(), QString());
}

TEST_F(ProgramTranslatedDictationTest, ADownloadAskedBeforeTheCatalogueIsKnownReadsItAndTellsWhyNothingCame) {
  const NoWayOut offline;
  ASSERT_FALSE(HoldTranslated().trimmed().isEmpty());
  ASSERT_TRUE(EventsUntil([&] { return NoticeShown(); }));
  QQuickItem* text = ShownItem(u"LanguageNoticeText"_s);
  ASSERT_EQ(text->property("text").toString(), ExpectedNotice(u"noDirectRoute"_s)) << "the notice offers the download";

  QMetaObject::invokeMethod(ShownItem(u"LanguageNotice"_s), "clicked");
  const Strings& strings = AppShell::InterfaceStrings();
  const QString told = strings.get_Item(u"translation.failed.downloadRefused"_s) + u" · "_s +
                       strings.get_Item(u"downloads.action.retry"_s);
  EXPECT_TRUE(EventsUntil([&] { return text->property("text").toString() == told; }))
      << text->property("text").toString().toStdString();
  EXPECT_TRUE(Log().contains(u"перевод: "_s)) << "the catalogue's failure is logged: " << Log().toStdString();
}

// Offline, before the catalogue is read: the chips' menus spell no unknown size as "0 bytes", and
// what they start is told in the notice with the retry, as the notice's own download is.
TEST_F(ProgramTranslatedDictationTest, OfflineTheChipsMenusTellTheirFailureInTheNoticeAndNoSizeAsZeroBytes) {
  const NoWayOut offline;
  ASSERT_FALSE(HoldTranslated().trimmed().isEmpty());
  ASSERT_TRUE(EventsUntil([&] { return NoticeShown(); }));
  QQuickItem* text = ShownItem(u"LanguageNoticeText"_s);
  const Strings& strings = AppShell::InterfaceStrings();
  const QString told = strings.get_Item(u"translation.failed.downloadRefused"_s) + u" · "_s +
                       strings.get_Item(u"downloads.action.retry"_s);
  ASSERT_NE(text->property("text").toString(), told);
  QQuickItem* capsule = features.Looks.Hud()->View().Capsule();
  QString missing;
  for (const QVariant& chip : capsule->property("languageChips").toList()) {
    if (chip.toMap().value(u"kind"_s) == u"dim"_s) missing = chip.toMap().value(u"code"_s).toString();
  }
  ASSERT_FALSE(missing.isEmpty()) << "a chip offers its missing models";
  const auto shownMenu = []() -> QMenu* {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* menu = qobject_cast<QMenu*>(widget); menu != nullptr && menu->isVisible()) return menu;
    }
    return nullptr;
  };
  const auto failuresLogged = [&] { return Log().count(u"перевод: "_s); };
  using Open = std::function<void()>;
  for (const auto& [name, open] : {std::pair<const char*, Open>{"the add chip's language",
                                                               [&] { QMetaObject::invokeMethod(capsule, "addChipPressed", Q_ARG(double, 0), Q_ARG(double, 0)); }},
                                   std::pair<const char*, Open>{"the missing chip's download", [&] {
                                     QMetaObject::invokeMethod(capsule, "languageChipMenuAsked", Q_ARG(QString, missing),
                                                               Q_ARG(double, 0), Q_ARG(double, 0));
                                   }}}) {
    SCOPED_TRACE(name);
    open();
    QMenu* menu = nullptr;
    ASSERT_TRUE(EventsUntil([&] { return (menu = shownMenu()) != nullptr; }));
    ASSERT_FALSE(menu->actions().isEmpty());
    QAction* item = menu->actions().front();
    EXPECT_TRUE(item->text().endsWith(u"  "_s + strings.get_Item(u"translation.languages.unknownSize"_s))) << item->text().toStdString();
    const qsizetype failures = failuresLogged();
    item->trigger();
    menu->close();
    EXPECT_TRUE(EventsUntil([&] { return failuresLogged() > failures; })) << Log().toStdString();
    EXPECT_EQ(text->property("text").toString(), told) << "the failure is told where the user asked";
  }
}

// A catalogue that reads as JSON but lists no models: the notice's download is told as refused
// with the retry, as any unreadable catalogue is, and installs nothing.
TEST_F(ProgramTranslatedDictationTest, ADownloadOverACatalogueWithoutItsModelsListIsToldWithTheRetry) {
  static LocalHttpsServer content;
  const ProgramNetworkTo network(content);
  content.Route([](const LocalHttpsServer::Request& request) -> std::optional<LocalHttpsServer::Answer> {
    if (request.Path.endsWith("/translation/catalog.json")) return LocalHttpsServer::Answer{.Body = "{\"version\":1}"};
    return std::nullopt;
  });
  ASSERT_FALSE(HoldTranslated().trimmed().isEmpty());
  ASSERT_TRUE(EventsUntil([&] { return NoticeShown(); }));
  QQuickItem* text = ShownItem(u"LanguageNoticeText"_s);
  QMetaObject::invokeMethod(ShownItem(u"LanguageNotice"_s), "clicked");
  const Strings& strings = AppShell::InterfaceStrings();
  const QString told = strings.get_Item(u"translation.failed.downloadRefused"_s) + u" · "_s +
                       strings.get_Item(u"downloads.action.retry"_s);
  EXPECT_TRUE(EventsUntil([&] { return text->property("text").toString() == told; }))
      << text->property("text").toString().toStdString();
  EXPECT_TRUE(Log().contains(u"в каталоге словарей нет списка моделей"_s)) << Log().toStdString();
  EXPECT_FALSE(QFile::exists(AppFolders::get_TranslationModels() + u"/test/xx-de/manifest.json"_s));
  content.Route({});
}

// The model the notice offers, fetched from the maker's content host over the program's own
// senders: a file other than the one its manifest lists, or a download that breaks off, installs
// nothing and is told with the retry; the listed files install it and the next dictation is
// translated.
TEST_F(ProgramTranslatedDictationTest, TheNoticesDownloadInstallsOnlyTheListedFilesAndTheNextDictationIsTranslated) {
  static LocalHttpsServer content;
  const ProgramNetworkTo network(content);
  const PublishedTranslationModel model = PublishedFixtureModel();
  bool tampered = false;
  bool cut = false;
  content.Route([&](const LocalHttpsServer::Request& request) -> std::optional<LocalHttpsServer::Answer> {
    if (request.Path.endsWith("/translation/catalog.json")) return LocalHttpsServer::Answer{.Body = model.Catalogue};
    return model.Answer(request, tampered, cut);
  });
  const QString installed = AppFolders::get_TranslationModels() + u"/test/xx-de/manifest.json"_s;
  const QString said = HoldTranslated();
  ASSERT_FALSE(said.trimmed().isEmpty());
  ASSERT_TRUE(EventsUntil([&] { return NoticeShown(); }));
  QQuickItem* text = ShownItem(u"LanguageNoticeText"_s);
  const Strings& strings = AppShell::InterfaceStrings();
  const QString told = strings.get_Item(u"translation.failed.downloadRefused"_s) + u" · "_s +
                       strings.get_Item(u"downloads.action.retry"_s);
  const auto failuresLogged = [&] { return Log().count(u"перевод: модели «de» не скачались"_s); };
  for (const auto& [name, tampering, cutting] : {std::tuple{"a file other than the listed one", true, false},
                                                 std::tuple{"a download that breaks off", false, true}}) {
    SCOPED_TRACE(name);
    tampered = tampering;
    cut = cutting;
    const qsizetype failures = failuresLogged();
    QMetaObject::invokeMethod(ShownItem(u"LanguageNotice"_s), "clicked");
    EXPECT_TRUE(EventsUntil([&] { return failuresLogged() > failures; })) << Log().toStdString();
    EXPECT_EQ(text->property("text").toString(), told) << "the failure is told where the user asked";
    EXPECT_FALSE(QFile::exists(installed)) << "nothing installed";
  }
  tampered = false;
  cut = false;
  QMetaObject::invokeMethod(ShownItem(u"LanguageNotice"_s), "clicked");
  ASSERT_TRUE(EventsUntil([&] { return QFile::exists(installed); })) << text->property("text").toString().toStdString();
  for (const auto& [name, bytes] : model.Files) {
    EXPECT_EQ(ReadBytes(AppFolders::get_TranslationModels() + u"/test/xx-de/"_s + QString::fromUtf8(name)), bytes) << name.toStdString();
  }
  const QString translated = HoldTranslated();
  EXPECT_NE(translated, said) << "the next dictation is translated";
  EXPECT_TRUE(EventsUntil([&] { return !NoticeShown(); })) << text->property("text").toString().toStdString();
  content.Route({});
}

// English spoken, German the dictation's target among the chosen languages, and no model for
// either: each dictation inserts what was said and the HUD names the road it lacked. German is
// removed on the settings window's languages card while the program runs.
class ProgramRemovedTargetTest : public ProgramTranslatedDictationTest {
 protected:
  void StoreAtStart() override {
    TranslationStyleStore().Save(uR"({"preset":"none","target":"de","targets":[)"_s + ChosenAtStart() + uR"(]})"_s);
    nlohmann::json look = nlohmann::json::parse(SubtitleAppearanceStore().Load().toStdString());
    look["sourceLanguages"] = {"en"};
    look["translationTarget"] = "de";
    SubtitleAppearanceStore().Save(QString::fromStdString(look.dump()));
  }
  virtual QString ChosenAtStart() const { return uR"("en","de","uk")"_s; }

  void RemoveInTheSettings(const QString& code) {
    shell->OpenSettingsSection(u"translation"_s);
    auto* settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
    ASSERT_NE(settings, nullptr);
    QQuickItem* remove = nullptr;
    ASSERT_TRUE(EventsUntil([&] {
      QQuickItem* row = ItemNamed(settings->Window().contentItem(), u"Language_"_s + code);
      remove = row ? ItemNamed(row, u"Remove"_s) : nullptr;
      return remove != nullptr && remove->isVisible();
    }));
    QMetaObject::invokeMethod(remove, "clicked");
    ASSERT_TRUE(EventsUntil([&] { return ItemNamed(settings->Window().contentItem(), u"Language_"_s + code) == nullptr; }));
  }
  static QString StoredTarget() {
    return QString::fromStdString(nlohmann::json::parse(TranslationStyleStore().Load().toStdString()).value("target", ""));
  }
};

TEST_F(ProgramRemovedTargetTest, TheNextDictationTranslatesIntoTheTargetPickedInPlaceAndNotIntoTheSpokenLanguage) {
  ASSERT_FALSE(HoldTranslated().trimmed().isEmpty());
  ASSERT_TRUE(EventsUntil([&] { return NoticeShown(); }));
  ASSERT_EQ(NoticeText(), ExpectedNotice(u"noDirectRoute"_s)) << "the dictation went for German";

  ASSERT_NO_FATAL_FAILURE(RemoveInTheSettings(u"de"_s));
  EXPECT_EQ(StoredTarget(), u"uk"_s) << "the language left that the user does not speak";
  ASSERT_FALSE(HoldTranslated().trimmed().isEmpty());
  EXPECT_TRUE(EventsUntil([&] { return NoticeText() == ExpectedNotice(u"noDirectRoute"_s, u"uk"_s); }))
      << NoticeText().toStdString() << " | " << Log().toStdString();
}

// Only the spoken language is left to translate into: the dictation inserts what was said and says
// there is no translation, offering no download for English into English.
class ProgramRemovedLastOtherTargetTest : public ProgramRemovedTargetTest {
 protected:
  QString ChosenAtStart() const override { return uR"("en","de")"_s; }
};

TEST_F(ProgramRemovedLastOtherTargetTest, NoDownloadIsOfferedForTheSpokenLanguageIntoItself) {
  ASSERT_NO_FATAL_FAILURE(RemoveInTheSettings(u"de"_s));
  ASSERT_EQ(StoredTarget(), u"en"_s);
  const QString said = HoldTranslated();
  EXPECT_FALSE(said.trimmed().isEmpty()) << "what was said is inserted";
  ASSERT_TRUE(EventsUntil([&] { return NoticeShown(); }));
  EXPECT_EQ(NoticeText(), AppShell::InterfaceStrings().get_Item(u"translation.failed.noRoute"_s));
}

// The width the user drags onto the HUD: it is stored, the open settings window follows it, and
// the next dictation starts at it.
class ProgramHudWidthTest : public ProgramDictationTest {
 protected:
  void SetUp() override {
    ProgramDictationTest::SetUp();
    DictationSettingsStore().Save(DictationSettingsStore::Defaults(false));
  }

  static double StoredWidth(const QString& settings) {
    return nlohmann::json::parse(settings.toStdString()).value("hudWidth", -1.0);
  }
};

TEST_F(ProgramHudWidthTest, ADraggedWidthIsStoredShownInTheSettingsAndKeptByTheNextDictation) {
  std::unique_ptr<AppShell> shell;
  ShellFeatures features = Program::Features({}, shell);
  auto dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
  shell = std::make_unique<AppShell>(features);
  features.Windows->MakeHud();
  shell->OpenSettingsSection(u"dictation"_s);
  auto* settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
  ASSERT_NE(settings, nullptr);
  DictationSession& session = dictation->Session();

  double dragged = 0;
  ASSERT_NO_FATAL_FAILURE(Hold(session, 1'000'000, [&] {
    DictationHudWindow* hud = features.Looks.Hud();
    ASSERT_NE(hud, nullptr);
    const double x = hud->Window().x() + hud->Window().width();
    hud->BeginDrag(HudEdgeResize::Edge::Right, x);
    hud->Drag(x + 120);
    hud->EndDrag();
    dragged = hud->PreferredWidth();
  }));
  ASSERT_GT(dragged, 0);
  EXPECT_EQ(StoredWidth(DictationSettingsStore().Load()), dragged);
  EXPECT_EQ(StoredWidth(settings->DictationSettings()), dragged) << "the settings window's copy follows";

  std::optional<double> held;
  ASSERT_NO_FATAL_FAILURE(Hold(session, 1'010'000, [&] { held = features.Looks.Hud()->HeldWidth(); }));
  EXPECT_EQ(held, dragged) << "the next dictation starts at the dragged width";
  shell.reset();
  features = {};
}

// Changes made in the open settings window reach the program's next dictations: the HUD's look and
// the secretary's pause.
TEST_F(ProgramHudWidthTest, ChangesInTheSettingsWindowReachTheNextDictations) {
  std::unique_ptr<AppShell> shell;
  ShellFeatures features = Program::Features({}, shell);
  auto dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
  shell = std::make_unique<AppShell>(features);
  features.Windows->MakeHud();
  shell->OpenSettingsSection(u"dictation"_s);
  auto* settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
  ASSERT_NE(settings, nullptr);
  // What the user's change of the row with that label does.
  const auto change = [&](const char* label, const QVariant& value) {
    const QString wanted = AppShell::InterfaceStrings().get_Item(QString::fromLatin1(label));
    for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
      const QVariantMap row = block.toMap();
      if (row.value(u"kind"_s) != u"row"_s || row.value(u"label"_s) != wanted) continue;
      settings->act(row.value(u"control"_s).toMap().value(u"action"_s).toString(), value);
      return true;
    }
    return false;
  };
  shell->OpenSettingsSection(u"dictation"_s, u"appearance"_s);
  ASSERT_TRUE(change("settings.dictation.appearance.mode", false));
  ASSERT_TRUE(change("settings.dictation.appearance.secretaryPause", true));  // offers the pause's row
  shell->OpenSettingsSection(u"dictation"_s, u"plain"_s);
  ASSERT_TRUE(change("settings.dictation.silenceSecretary", 1.5));

  DictationSession& session = dictation->Session();
  bool modeShown = true;
  ASSERT_NO_FATAL_FAILURE(Hold(session, 1'000'000, [&] {
    modeShown = features.Looks.Hud()->View().Element(u"Mode"_s)->isVisible();
  }));
  EXPECT_FALSE(modeShown) << "the HUD's mode button is switched off";

  driver.Speak(microphone, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)));
  shell->OnAction(u"secretary"_s);
  ASSERT_TRUE(EventsUntil([&] { return features.Looks.Hud()->View().PauseNow == 1.5; }))
      << features.Looks.Hud()->View().PauseNow;
  shell->OnAction(u"secretary"_s);
  ASSERT_TRUE(EventsUntil([&] { return session.CurrentState() == State::Idle; }));
  shell.reset();
  features = {};
}

}  // namespace
