// Whole dictations on the desk: the session records what the desk microphone hears, recognises it
// with the toy models over the real speech bridge and inserts the text into a fake Notepad. The
// dictation key's wiring is the shell's; these tests press through the session's own operations,
// with press times on a clock of their own.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>

#include <atomic>
#include <stdexcept>

#include "Dictation/DictationSession.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/DictationAudio.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Speech/engine/speech_fixtures.h"
#include "Windows/InstantTargetMemory.h"
#include "Windows/UiaTextReader.h"
#include "Windows/WasapiSourceListing.h"
#include "Windows/WindowsTextInserter.h"
#include "Windows/field_fixture.h"
#include "await_task.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;
using State = DictationSession::State;
using PressMode = DictationSession::PressMode;

// The press clock's zero point, in milliseconds. Presses and releases are given as offsets from
// it, so a hold lasts what the test says it lasts: a press at kPress and a release at kPress +
// 3000 make three seconds, however long the waits between them really took.
constexpr std::int64_t kPress = 1'000'000;

// What a core refusal holds when its request carried these dictated words.
const QString kWords = u"встреча с Мариной в четверг"_s;
// Builds the refusal with an entry name and a JSON request around kWords. The two parts are
// checked in opposite ways: the entry name must still be found in the session's failure text, the
// dictated words must not.
CoreRefusedException Refusal() { return CoreRefusedException(u"pelko_test_entry"_s, uR"({"text":")"_s + kWords + u"\"}"_s); }

// The first seconds of the spoken dictation fixture.
std::vector<float> Speech(double seconds) {
  auto samples = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  // At 16000 samples a second, Speech(3) keeps at most 48000 samples. The min matters because
  // resize would otherwise pad a shorter recording with zeros, and the run would hear silence at
  // its end.
  samples.resize(std::min(samples.size(), static_cast<std::size_t>(seconds * 16000)));
  return samples;
}

// One UsageFailed report. The defaulted equality lets a test compare the whole vector, so an
// extra, missing or reordered report fails it too.
struct UsageFailure {
  QString Kind, Language, Preset;
  bool operator==(const UsageFailure&) const = default;
};

// Holds a desk with one microphone and one text field, plus recorders for what the session
// announces. The recorders belong to the fixture and not to a session, so they keep growing when a
// test calls Start again; a test that loops over cases has to clear the ones it compares.
class DictationSessionTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    // The field starts with six characters of its own. Tests use them to see that a dictation
    // leaves existing text alone, and take what was inserted with FieldText().mid(6).
    field = Field(u"Note: ");
    microphone = driver.AddMicrophone(u"USB Mic");
    driver.SetDefault(microphone);
    modelFolder = model.Path();
  }
  void TearDown() override {
    // The session opens its capture on the shared pool with this fixture's factory: the fixture
    // outlives every such task.
    QThreadPool::globalInstance()->waitForDone();
    // The session goes while the inserter, the reader and the desk it works with still exist; the
    // base class takes its part down only afterwards.
    session.reset();
    FieldTest::TearDown();
  }

  // Builds a session over the fixture's parts and returns a reference that is good until the next
  // Start or TearDown. Hooks such as TermsImprover or LiveDraftWish are set by the tests on the
  // returned session, so they do not carry over to the next one; the inserter does, with whatever
  // was set on it.
  DictationSession& Start() {
    DictationSession::Collaborators with;
    with.OpenCapture = [this] {
      return std::shared_ptr<SampleCapture>(WasapiSourceListing::Open(
          AudioSource::InputDevice{QString::fromStdU16String(microphone), u"USB Mic"_s}));
    };
    with.Inserter = &inserter;
    // The folder is read when the session asks for it, so a case can point modelFolder somewhere
    // else without changing this wiring.
    with.ModelFolder = [this] { return modelFolder; };
    with.Threads = [] { return 1; };
    with.Remember = [this](const QString& text) { remembered.append(text); };
    // The recogniser's input passes through here on every recognition.
    with.AttenuateInput = [this] {
      // Recognition is made to fail here by throwing out of the input step, with no need for a
      // special model. The plain error and the core refusal have separate flags because their
      // texts are checked differently.
      if (recognitionFails) throw std::runtime_error("распознаватель сломался");
      if (recognitionRefuses) throw Refusal();
      return false;
    };
    // The new session is constructed before the assignment destroys the previous one, so for a
    // moment both exist.
    session = std::make_unique<DictationSession>(std::move(with));
    session->UsageOptionsFunction = [] {
      return std::optional(UsageOptions{u"plainDictation"_s, u"none"_s, QString(), {u"en"_s}});
    };
    // These connections name no receiver object, so each lambda runs directly where the session
    // emits and stays connected until the session is destroyed. That keeps the recorded order
    // equal to the order of emission.
    QObject::connect(session.get(), &DictationSession::Changed, [this](State state) { states.push_back(state); });
    QObject::connect(session.get(), &DictationSession::PressModeChanged,
                     [this](PressMode mode) { modes.push_back(mode); });
    QObject::connect(session.get(), &DictationSession::UsageFailed,
                     [this](const QString& kind, const QString& language, const QString& preset) {
                       usageFailures.push_back({kind, language, preset});
                     });
    // Counts completed deliveries, not texts that reached the field: a text left on the clipboard
    // because its window has gone is counted as well. Tests that care where the text went also
    // look at the field or the clipboard.
    QObject::connect(session.get(), &DictationSession::ExternalInsertCompleted, [this] { ++insertions; });
    return *session;
  }

  template <class Condition>
  bool WaitFor(Condition done) {
    return EventsUntil(done);
  }
  // Lets the given time pass while events are still handled. A plain sleep would block the
  // session's own signals and timers on this thread, and the run would not move on.
  void Pump(int ms) {
    QElapsedTimer clock;
    clock.start();
    WaitFor([&] { return clock.elapsed() >= ms; });
  }
  // Presses, waits until the run records and has heard the speech.
  void RecordSpeech(DictationSession& dictation, double seconds) {
    // A failed assertion in a helper leaves only the helper. The calling test goes on, and its
    // later checks fail as well.
    ASSERT_TRUE(WaitFor([&] { return dictation.CurrentState() == State::Recording; }));
    Pump(static_cast<int>(seconds * 1000) + 500);
  }
  // Holds the dictation key over the spoken audio and releases it after three seconds.
  void Hold(DictationSession& dictation, const std::vector<float>& audio) {
    driver.Speak(microphone, audio);
    dictation.Press(false, u"hotkey"_s, kPress);
    // The half second taken off here is the one RecordSpeech adds back. For 48000 samples this
    // passes 3 - 0.5 = 2.5, and the pump lasts 2500 + 500 = 3000 ms, the length of the audio,
    // counted from the moment the run records.
    RecordSpeech(dictation, static_cast<double>(audio.size()) / 16000 - 0.5);
    dictation.Release(kPress + 3000);
  }
  QString FieldText() { return QString::fromStdU16String(driver.FieldText(field)); }

  ToyModelFolder model;
  QString modelFolder;
  std::u16string microphone;
  desk::u32 field = 0;
  // Declared before the inserter, which keeps its address: members are destroyed in reverse order,
  // so the reader outlives its user.
  UiaTextReader reader;
  WindowsTextInserter inserter{&reader};
  std::unique_ptr<DictationSession> session;
  std::vector<State> states;
  std::vector<PressMode> modes;
  std::vector<UsageFailure> usageFailures;
  // Texts the session handed to Remember. It stays empty when a completion sink takes the text
  // instead.
  QStringList remembered;
  int insertions = 0;
  // Both flags are atomic because a test changes them during a run, when recognition may be
  // reading them on another thread.
  std::atomic<bool> recognitionFails{false};
  std::atomic<bool> recognitionRefuses{false};
};

TEST_F(DictationSessionTest, AToggledRunGivesItsTextToTheTranscriptAndLogsNoWords) {
  ReportConsentStore().Save(true);  // the log is written only with the consent
  auto& dictation = Start();
  QStringList transcript;
  dictation.TranscriptOnlyFinished = [&](const QString& text) { transcript.append(text); };
  driver.Speak(microphone, Speech(6));
  dictation.Toggle(false);
  EXPECT_EQ(dictation.CurrentPressMode(), PressMode::Secretary);
  RecordSpeech(dictation, 5.5);
  // The live text has to be taken before the second toggle ends the run; its words are what the
  // log is searched for at the end.
  const QString heard = dictation.Live();
  dictation.Toggle(false);
  EXPECT_EQ(dictation.CurrentState(), State::Finishing) << "the capture closes at once, no tail";
  ASSERT_TRUE(WaitFor([&] { return dictation.CurrentState() == State::Idle; }));

  EXPECT_TRUE(modes.empty()) << "a toggle settles its mode without the event";
  EXPECT_EQ(transcript.size(), 1);
  EXPECT_EQ(FieldText(), u"Note: "_s) << "a transcript run never inserts";
  EXPECT_EQ(insertions, 0);
  EXPECT_TRUE(usageFailures.empty());
  const QStringList log = AppLog::Snapshot();
  // The pump lasted 5500 + 500 = 6000 ms of recording, so the status line for the fifth second
  // must have been written by now.
  const auto status = std::find_if(log.begin(), log.end(), [](const QString& line) { return line.contains(u"идёт 5 с: "_s); });
  ASSERT_NE(status, log.end()) << log.join(u'\n').toStdString();
  EXPECT_TRUE(status->contains(u", слышно символов: "_s));
  ASSERT_FALSE(heard.trimmed().isEmpty());
  for (const QString& word : heard.split(u' ', Qt::SkipEmptyParts)) {
    // Words of three letters or fewer are passed over, since they could turn up in an ordinary log
    // line by chance.
    if (word.size() > 3) {
      EXPECT_FALSE(log.join(u'\n').contains(word)) << word.toStdString();
    }
  }
}

TEST_F(DictationSessionTest, AHeldDictationLandsInNotepad) {
  auto& dictation = Start();
  std::vector<CoreBridge::InsertionFeedback> feedback;
  // The session asks for a sink and later calls what it returned with the outcome of the
  // insertion.
  dictation.CompletionSinkFunction = [&](const QString&, const InsertionDetails&) {
    return [&](const CoreBridge::InsertionFeedback& answer) { feedback.push_back(answer); };
  };
  QStringList hud;
  QObject::connect(&dictation, &DictationSession::HudMessage, [&](const QString& key) { hud.append(key); });
  Hold(dictation, Speech(3));
  EXPECT_EQ(modes, std::vector{PressMode::HoldToTalk});
  EXPECT_EQ(dictation.CurrentState(), State::Finishing);
  dictation.Release(kPress + 3100);  // a second release of the same key: nothing
  // Only the insertion is awaited, so the list of states below also checks that Idle had been
  // announced by then.
  ASSERT_TRUE(WaitFor([&] { return insertions == 1; }));

  EXPECT_EQ(states, (std::vector{State::WarmingUp, State::Recording, State::Finishing, State::Idle}));
  const QString inserted = FieldText().mid(6);
  EXPECT_TRUE(FieldText().startsWith(u"Note: "_s));
  EXPECT_FALSE(inserted.trimmed().isEmpty()) << FieldText().toStdString();
  EXPECT_EQ(dictation.LastInserted(), inserted);
  EXPECT_TRUE(remembered.isEmpty()) << "the shell's sink keeps the text";
  EXPECT_EQ(dictation.InsertedCount(), 1);
  ASSERT_EQ(feedback.size(), 1u);
  EXPECT_EQ(feedback[0].Outcome, std::optional(u"pasted"_s));
  EXPECT_TRUE(hud.isEmpty()) << hud.join(u", "_s).toStdString();
  EXPECT_TRUE(dictation.Failure.isEmpty()) << dictation.Failure.toStdString();
  EXPECT_TRUE(usageFailures.empty());
}

// With the live draft wanted, the run's draft counters reach the log once its capture has closed.
TEST_F(DictationSessionTest, TheLiveDraftsCountersAreLoggedOnceTheCaptureHasClosed) {
  ReportConsentStore().Save(true);  // the log is written only with the consent
  // An emptied log makes the count of exactly one below mean this run's line and no earlier one.
  AppLog::StartFresh();
  auto& dictation = Start();
  dictation.LiveDraftWish = [] { return true; };
  Hold(dictation, Speech(3));
  ASSERT_TRUE(WaitFor([&] { return insertions == 1 && dictation.CurrentState() == State::Idle; }));
  const QString log = AppLog::Snapshot().join(u'\n');
  EXPECT_EQ(log.count(u"надиктовка: живой текст — счётчики: шагов окна "_s), 1) << log.toStdString();
}

TEST_F(DictationSessionTest, AHeldDictationWithoutTextEndsIdleWithItsReason) {
  struct Case {
    const char* name;
    std::vector<float> audio;
    bool recognitionFails;
    QString failureKind;
    std::vector<UsageFailure> usage;
  };
  // The two cases end differently. Silence is a normal end: no failure, but a no_speech usage
  // report. A throwing recognition is the reverse: a failure kind and text, but no usage report.
  const Case cases[] = {
      {"silence", std::vector<float>(3 * 16000, 0.0f), false, QString(), {{u"no_speech"_s, u"unknown"_s, u"none"_s}}},
      // The input fails before the engine is reached, so it is no failure of the model's.
      {"the recognition road fails after the model opened", Speech(3), true, u"loadFailed"_s, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorders still hold the previous case's entries. The insertion count is left alone
    // because neither case may add to it.
    states.clear();
    usageFailures.clear();
    auto& dictation = Start();
    recognitionFails = c.recognitionFails;
    Hold(dictation, c.audio);
    ASSERT_TRUE(WaitFor([&] { return dictation.CurrentState() == State::Idle; }));
    // A run whose recognition failed goes idle while its capture tail may still listen; the tail
    // holds the run until it ends, so the case waits it out.
    Pump(static_cast<int>(CoreBridge::CaptureTailConstants().ExtraMaxSeconds * 1000) + 300);
    EXPECT_EQ(states, (std::vector{State::WarmingUp, State::Recording, State::Finishing, State::Idle}));
    EXPECT_EQ(dictation.FailureKind(), c.failureKind);
    EXPECT_EQ(dictation.Failure.isEmpty(), c.failureKind.isEmpty()) << dictation.Failure.toStdString();
    EXPECT_EQ(usageFailures, c.usage);
    EXPECT_EQ(FieldText(), u"Note: "_s);
    EXPECT_EQ(insertions, 0);
    recognitionFails = false;
  }
}

TEST_F(DictationSessionTest, APressWhileFinishingBeginsTheNextRunAndTheFirstTextStillLands) {
  auto& dictation = Start();
  Hold(dictation, Speech(3));
  ASSERT_EQ(dictation.CurrentState(), State::Finishing);
  // The press comes 200 ms after the release on the press clock, while the first run is still
  // finishing.
  dictation.Press(false, u"hotkey"_s, kPress + 3200);
  ASSERT_TRUE(WaitFor([&] { return dictation.CurrentState() == State::Recording; }));
  dictation.CancelPress();  // drops the new run only
  ASSERT_TRUE(WaitFor([&] { return insertions == 1 && dictation.CurrentState() == State::Idle; }));

  // The first three states are the first run's. The second press adds WarmingUp and Recording, its
  // cancel adds another Finishing, and a single Idle closes both runs.
  EXPECT_EQ(states, (std::vector{State::WarmingUp, State::Recording, State::Finishing, State::WarmingUp,
                                 State::Recording, State::Finishing, State::Idle}));
  EXPECT_FALSE(FieldText().mid(6).trimmed().isEmpty()) << "the first run's text is still delivered";
  EXPECT_EQ(dictation.InsertedCount(), 0) << "a run that was followed by another counts for nothing";
  EXPECT_TRUE(dictation.LastInserted().isEmpty());
}

TEST_F(DictationSessionTest, AHeldDictationWhoseWindowWentAwayLeavesItsTextOnTheClipboard) {
  auto& dictation = Start();
  QStringList hud;
  QObject::connect(&dictation, &DictationSession::HudMessage, [&](const QString& key) { hud.append(key); });
  driver.Speak(microphone, Speech(3));
  dictation.Press(false, u"hotkey"_s, kPress);
  // The target has to be captured while the window is still open; closing it before the release is
  // what sends the text to the clipboard.
  dictation.InstantTarget = InstantTargetMemory::Capture(&reader);
  ASSERT_TRUE(dictation.InstantTarget.has_value());
  RecordSpeech(dictation, 2.5);
  driver.CloseApp(app);
  dictation.Release(kPress + 3000);
  ASSERT_TRUE(WaitFor([&] { return insertions == 1 && dictation.CurrentState() == State::Idle; }));

  const auto clipboard = driver.ClipboardText();
  ASSERT_TRUE(clipboard.has_value());
  EXPECT_FALSE(QString::fromStdU16String(*clipboard).trimmed().isEmpty());
  EXPECT_EQ(dictation.Failure, u"текст остался в буфере: окно, где начали, не вернулось на передний план"_s);
  // A text that only reached the clipboard still counts as inserted, although Failure explains why
  // it is not in the field.
  EXPECT_EQ(dictation.InsertedCount(), 1);
  EXPECT_EQ(hud, QStringList{u"hud.insertClipboardOnly"_s});
}

TEST_F(DictationSessionTest, EscapeWhileRecordingDropsTheRun) {
  auto& dictation = Start();
  int firstSounds = 0;
  QObject::connect(&dictation, &DictationSession::FirstSound, [&] { ++firstSounds; });
  driver.Speak(microphone, Speech(2));
  dictation.Press(false, u"hotkey"_s, kPress);
  RecordSpeech(dictation, 1.5);
  // The cancelled report expected below is for a run that heard sound, so the cancel waits until
  // the first sound has been announced.
  ASSERT_TRUE(WaitFor([&] { return firstSounds == 1; }));
  dictation.CancelPress();
  ASSERT_TRUE(WaitFor([&] { return dictation.CurrentState() == State::Idle; }));
  // Gives a late insertion time to show itself before the field and the counter are checked.
  Pump(300);
  EXPECT_EQ(states, (std::vector{State::WarmingUp, State::Recording, State::Finishing, State::Idle}));
  EXPECT_EQ(FieldText(), u"Note: "_s);
  EXPECT_EQ(insertions, 0);
  EXPECT_EQ(usageFailures, (std::vector<UsageFailure>{{u"cancelled"_s, u"unknown"_s, u"none"_s}}))
      << "a run that heard sound is reported cancelled";
  dictation.CancelPress();  // in Idle: nothing
  EXPECT_EQ(states.size(), 4u);
}

TEST_F(DictationSessionTest, AFailedWarmUpIsShownAndEndsTheRun) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    QString failureStart;
  };
  // The second case overwrites the encoder inside the fixture's own model folder with 2048 bytes
  // that are no model. The damage lasts to the end of the test, so a case that needs a working
  // model cannot follow it.
  const Case cases[] = {
      {"model missing at press time", [this] { modelFolder = profile.path(); },
       u"модель распознавания не установлена: "_s},
      {"a broken model is refused before the engine",
       [this] {
         modelFolder = model.Path();
         WriteBytes(model.File("encoder.int8.onnx"), QByteArray(2048, '<'));
       },
       QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    states.clear();
    usageFailures.clear();
    c.arrange();
    auto& dictation = Start();
    dictation.Press(false, u"hotkey"_s, kPress);
    ASSERT_TRUE(WaitFor([&] { return dictation.CurrentState() == State::Idle; }));
    // A failed warm-up goes straight to Idle, without Recording or Finishing.
    EXPECT_EQ(states, (std::vector{State::WarmingUp, State::Idle}));
    EXPECT_EQ(dictation.FailureKind(), u"loadFailed"_s);
    EXPECT_FALSE(dictation.Failure.isEmpty());
    EXPECT_TRUE(dictation.Failure.startsWith(c.failureStart)) << dictation.Failure.toStdString();
    EXPECT_EQ(usageFailures, (std::vector<UsageFailure>{{u"model_load"_s, u"unknown"_s, u"none"_s}}));
    dictation.Release(kPress + 3000);  // the key of a failed press: nothing
    EXPECT_EQ(states.size(), 2u);
  }
}

// A core refusal quotes its whole request, the dictated words included. On every road of a run that
// may meet one (the whole pass and the worker, the tail budget and the polish, the secretary's
// finish, the delivery) the session's failure text and the log keep the refusal without them.
TEST_F(DictationSessionTest, RefusalsHoldingTheDictatedWordsLeaveThemOutOfTheLogAndTheFailure) {
  ReportConsentStore().Save(true);  // the log is written only with the consent
  // The log is emptied once and not per case, so each later case also searches the lines left by
  // the earlier ones.
  AppLog::StartFresh();
  struct Case {
    const char* name;
    std::function<void(DictationSession&)> run;
  };
  const std::function<QString(const QString&)> refuse = [](const QString&) -> QString { throw Refusal(); };
  const Case cases[] = {
      {"the whole pass and the worker's finish",
       [this](DictationSession& dictation) {
         driver.Speak(microphone, Speech(6));
         dictation.Press(false, u"hotkey"_s, kPress);
         RecordSpeech(dictation, 5.5);
         // Set only after the speech was heard: recognition during the recording works as usual,
         // and the refusals meet the passes that finish the run.
         recognitionRefuses = true;
         dictation.Release(kPress + 6000);
       }},
      {"the tail budget and the polish",
       [this, refuse](DictationSession& dictation) {
         dictation.TailGroups = [](const QString&) -> QStringList { throw Refusal(); };
         dictation.TermsImprover = refuse;
         Hold(dictation, Speech(3));
       }},
      {"the secretary's finish",
       [this](DictationSession& dictation) {
         driver.Speak(microphone, Speech(4));
         dictation.Toggle(false);
         // Set after the first toggle has begun the run and before the second one stops it and
         // needs the finish.
         dictation.SecretaryFinish = [](const QString&) -> QCoro::Task<QString> {
           throw Refusal();
           // Never reached, yet needed: a co_return makes the lambda a coroutine, so the refusal
           // is kept in the task and raised where it is awaited. Without it the lambda would throw
           // at the call itself.
           co_return QString();
         };
         RecordSpeech(dictation, 3.5);
         dictation.Toggle(false);
       }},
      {"the delivery",
       [this](DictationSession& dictation) {
         inserter.ChooseCaret = [](const WindowsTextInserter::Target*) -> bool { throw Refusal(); };
         Hold(dictation, Speech(3));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& dictation = Start();
    c.run(dictation);
    ASSERT_TRUE(WaitFor([&] { return dictation.CurrentState() == State::Idle; }));
    // The capture tail may outlast Idle. Waiting for its longest extra time keeps the refusals in
    // force until the run is really over, before they are switched off for the next case.
    Pump(static_cast<int>(CoreBridge::CaptureTailConstants().ExtraMaxSeconds * 1000) + 300);
    recognitionRefuses = false;
    // The inserter is shared by the sessions of this test, so a caret hook left on it would refuse
    // the next case's delivery too.
    inserter.ChooseCaret = {};
    EXPECT_TRUE(dictation.Failure.contains(u"pelko_test_entry"_s)) << dictation.Failure.toStdString();
    const QString log = AppLog::Snapshot().join(u'\n');
    EXPECT_TRUE(log.contains(u"беда: "_s)) << log.toStdString();
    for (const QString& word : kWords.split(u' ')) {
      // Of the five words this leaves the three long ones; the two one-letter words would be found
      // in almost any text.
      if (word.size() > 3) {
        EXPECT_FALSE(dictation.Failure.contains(word)) << word.toStdString();
        EXPECT_FALSE(log.contains(word)) << word.toStdString() << " in " << log.toStdString();
      }
    }
  }
  // The second case refuses in two places, and the failure text need not tell which. This line
  // shows that the tail budget's refusal was met and logged as well.
  EXPECT_TRUE(AppLog::Snapshot().join(u'\n').contains(u"бюджет хвоста не посчитался: "_s));
}

}  // namespace
