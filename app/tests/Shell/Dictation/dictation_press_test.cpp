/*
 * Follows a dictation press from a hotkey, a menu action or a direct call through AppShell and
 * DictationPress to whatever should answer it. The first tests put fakes behind the shell, with
 * one journal shared by the session, the secretary and the subtitles, so the order of calls can be
 * compared across them; time and the key's state are set by hand. The later tests use
 * ProgramDictation itself with a preparation window whose answer the test controls, and check
 * waiting for the model, cancelling and forgetting.
 */
#include <QCoro/QCoroFuture>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPromise>

#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Shell/AppShell.h"
#include "Shell/Dictation/DictationPress.h"
#include "Entry/Program.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Shell/ShellHotkeys.h"
#include "Shell/Dictation/fake_press_session.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Speech/TranscriptTimeline.h"
#include "await_task.h"
#include "Windows/MessagePump.h"
#include "Windows/desk_fixture.h"

namespace {

using State = PressSession::State;
using PressMode = PressSession::PressMode;

// The session keeps writing to the journal it is given, so the journal must outlive this object.
// Presses lends a pointer into the object, good only while the object lives.
struct PressDictation : ShellDictation {
  FakePressSession session;
  explicit PressDictation(QStringList& journal) : session(journal) {}
  PressSession* Presses() override { return &session; }
};

struct PressSecretary : ShellSecretary {
  QStringList& journal;
  // Set by the test alone: Cancel and Stop just write to the journal, so the secretary keeps
  // existing for the next press until the test says otherwise.
  bool exists = false;
  explicit PressSecretary(QStringList& j) : journal(j) {}
  bool Exists() const override { return exists; }
  void Cancel() override { journal.append(QStringLiteral("secretary.Cancel")); }
  void Stop(const QString& reason) override { journal.append(QStringLiteral("secretary.Stop ") + reason); }
  void StartPipeline() override { journal.append(QStringLiteral("secretary.StartPipeline")); }
  void EndWithSession() override { journal.append(QStringLiteral("secretary.EndWithSession")); }
};

struct PressSubtitles : ShellSubtitles {
  QStringList& journal;
  // One flag answers both Exists and KeepsOwnHistory, so these subtitles are either absent or a
  // run of their own. Toggle leaves the flag as it is.
  bool standalone = false;
  explicit PressSubtitles(QStringList& j) : journal(j) {}
  bool Exists() const override { return standalone; }
  bool KeepsOwnHistory() const override { return standalone; }
  void Toggle() override { journal.append(QStringLiteral("subtitles.Toggle")); }
};

struct PressMeetings : ShellMeetings {
  // Meetings write nothing to the journal; a press ignored because of them shows as a journal that
  // stays empty.
  bool running = false;
  bool Running() const override { return running; }
};

// The shell with a recording session; the press poll's clock and the key's state are the test's.
class DictationPressTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    // Removed before the shell is built, so that it does not start with settings saved by an
    // earlier test.
    for (const char* name : {"press-actions.json", "subtitle-hotkey.json", "dictation-settings.json"}) {
      QFile::remove(AppFolders::InRoot(QString::fromLatin1(name)));
    }
    ShellFeatures features;
    // The shell shares ownership of the fakes, while the fixture keeps typed pointers through
    // which it steers them and reads them back.
    features.Dictation = dictation;
    features.Secretary = secretary;
    features.Subtitles = subtitles;
    features.Meetings = meetings;
    shell = std::make_unique<AppShell>(features);
    press = shell->Presses();
    // The hooks read the fixture's fields at each call, so changing `now` or `keyDown` takes
    // effect at the next poll. They hold a plain `this`, hence the shell must go before the
    // fixture does.
    press->Now = [this] { return now; };
    press->KeyHeld = [this](const KeyCombo&) { return keyDown; };
    // No press finds a target window, so the outcome does not depend on what happens to be in
    // front on the desktop.
    press->CaptureTarget = [](const QString&) { return std::nullopt; };
  }
  void TearDown() override {
    // Destroyed first, while the fields its hooks refer to still exist. The transcript sink is set
    // through a static call and would carry over to the next test, so it is cleared once the shell
    // is gone.
    shell.reset();
    TranscriptTimeline::SetSink(nullptr);
    DeskTest::TearDown();
  }
  // The order matters: the driver must have delivered its input before the pump runs, or the pump
  // could find nothing to handle.
  void Settle() {
    driver.WaitInputIdle();
    MessagePump::PumpOnce();
  }
  // Polls every 20 ms for `ms`.
  void PollFor(int ms) {
    // The clock moves before each poll, so the poll sees the time as already passed. The span is
    // rounded up to whole intervals: 50 ms at 20 ms each gives three polls and moves `now` by 60.
    for (int passed = 0; passed < ms; passed += DictationPress::PollIntervalMs) {
      now += DictationPress::PollIntervalMs;
      press->PollDictationPress();
    }
  }
  // Presses Ctrl+Alt+D as a registered hotkey (its release is seen only by the poll).
  WindowsHotkeys::KeyCallback PlainHotkey(std::optional<PressMode> mode = std::nullopt) {
    // Returns the callback without calling it; the caller passes true for a press, with its time.
    // Without a mode the press stays undecided until the polls settle it, while a given mode is
    // final at once.
    return press->DictationPressDelivery(QStringLiteral("plainDictation"), KeyCombo{'D', ComboControl | ComboAlt},
                                         false, mode, false);
  }
  // Taken from the core's threshold so that the tests follow it when it changes. With a threshold
  // of 0.4 s, a share of 0.25 would give 100 ms. Fractions of a millisecond are cut off.
  int HoldMs(double share) const {
    return static_cast<int>(CoreBridge::DictationPressConstants().HoldThresholdSeconds * 1000 * share);
  }

  // The order of these fields matters. The journal comes first because the fakes below keep
  // references to it and must be destroyed before it; `session` refers into `dictation`, so it has
  // to follow it.
  QStringList journal;
  std::shared_ptr<PressDictation> dictation = std::make_shared<PressDictation>(journal);
  std::shared_ptr<PressSecretary> secretary = std::make_shared<PressSecretary>(journal);
  std::shared_ptr<PressSubtitles> subtitles = std::make_shared<PressSubtitles>(journal);
  std::shared_ptr<PressMeetings> meetings = std::make_shared<PressMeetings>();
  std::unique_ptr<AppShell> shell;
  DictationPress* press = nullptr;
  FakePressSession& session = dictation->session;
  std::int64_t now = 100000;
  bool keyDown = true;
};

TEST_F(DictationPressTest, PressesFromTheMenuAndFromARegisteredCombinationReachTheSession) {
  // Remembered so that the user's setting can be put back once the log has been read.
  const bool consent = ReportConsentStore().Load();
  ReportConsentStore().Save(true);  // the log is written only with the consent
  AppLog::StartFresh();
  shell->OnAction(QStringLiteral("plainDictation"));
  EXPECT_EQ(journal, QStringList{QStringLiteral("session.Press plain menu")});
  QCoreApplication::processEvents();
  EXPECT_EQ(AppLog::Snapshot().filter(QStringLiteral("нажатие: запомнил ничего (впереди своё окно или его нет)")).size(), 1)
      << "a menu press says that it remembered no window";
  ReportConsentStore().Save(consent);
  // A menu press leaves the mode to the session's rule: nothing is held or polled.
  EXPECT_EQ(press->HeldRole(), std::nullopt);
  EXPECT_FALSE(press->Polling());

  session.Move(State::Idle);
  journal.clear();
  shell->Start();
  EXPECT_TRUE(shell->Combos().Registered().count(QStringLiteral("pushToTalk")));
  driver.Chord({VK_LCONTROL, VK_LMENU, 'D'});
  Settle();
  // Stops the test here if nothing arrived, since first() must not be called on an empty list.
  ASSERT_FALSE(journal.isEmpty());
  EXPECT_EQ(journal.first(), QStringLiteral("session.Press plain hotkey"));
  // `keyDown` is still true, so for the poll the key has not been released and the role stays
  // held.
  EXPECT_EQ(press->HeldRole(), QStringLiteral("plainDictation"));
}

TEST_F(DictationPressTest, TheKeyStateSettlesHoldOrToggle) {
  struct Case {
    const char* name;
    double heldShare;  // of the core's hold threshold
    PressMode mode;
    const char* call;  // what ends the key watch
  };
  // A quarter of the threshold ends before the press can count as a hold, so it becomes a toggle
  // run by the secretary. Three thresholds are well past it, so the mode is already HoldToTalk
  // when the key comes up and the release ends the recording.
  const Case cases[] = {
      {"a tap starts the secretary", 0.25, PressMode::Secretary, "secretary.StartPipeline"},
      {"a hold records until the key is up", 3, PressMode::HoldToTalk, "session.ReleaseHold"},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh start: a call left in the journal by the previous one could satisfy
    // the contains check below.
    session.Move(State::Idle);
    journal.clear();
    keyDown = true;
    PlainHotkey()(true, now);
    PollFor(HoldMs(c.heldShare));
    keyDown = false;
    // With 20 ms between polls this gives a hundred of them, in which the release must be noticed
    // and the watch ended.
    PollFor(2000);
    EXPECT_EQ(session.mode, c.mode) << c.name;
    EXPECT_TRUE(journal.contains(QString::fromLatin1(c.call))) << c.name << ": " << journal.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(press->Polling()) << c.name;
    EXPECT_FALSE(press->WatchesEscape()) << c.name;
    EXPECT_EQ(press->HeldRole(), std::nullopt) << c.name;
  }

  // A slot fixed to toggle mode starts the secretary at once: no hold, no poll, no Escape.
  session.Move(State::Idle);
  journal.clear();
  PlainHotkey(PressMode::Secretary)(true, now);
  // The whole list is compared, so the session must get its press before the secretary starts, and
  // nothing else may be called.
  EXPECT_EQ(journal, QStringList({QStringLiteral("session.Press plain hotkey"), QStringLiteral("secretary.StartPipeline")}));
  EXPECT_FALSE(press->Polling());
}

TEST_F(DictationPressTest, EscapeCancelsAHold) {
  PlainHotkey()(true, now);
  PollFor(HoldMs(2));
  // Both conditions are asserted first, because the Escape below proves something only if the hold
  // has begun and the key is being watched.
  ASSERT_EQ(session.mode, PressMode::HoldToTalk);
  ASSERT_TRUE(press->WatchesEscape());
  driver.Tap(VK_ESCAPE);
  Settle();
  EXPECT_TRUE(journal.contains(QStringLiteral("session.CancelPress")));
  EXPECT_EQ(session.state, State::Idle);
  EXPECT_FALSE(press->WatchesEscape());
  EXPECT_FALSE(press->Polling());
}

TEST_F(DictationPressTest, PressesThatStartNoDictation) {
  // A bare trigger while the session records is ignored, and so is its release.
  auto bare = press->DictationPressDelivery(QStringLiteral("plainDictation"), KeyCombo{std::nullopt, ComboControl},
                                            true, std::nullopt, true);
  session.state = State::Recording;
  bare(true, now);
  // This release belongs to the ignored press, so it must not reach the session either.
  bare(false, now + 500);
  EXPECT_TRUE(journal.isEmpty());
  session.state = State::Idle;
  // The same callback works once the session is idle, which shows that the refusal came from the
  // session's state and left nothing behind in the callback.
  bare(true, now + 1000);
  EXPECT_EQ(journal, QStringList{QStringLiteral("session.Press plain hotkey")});

  // Standalone subtitles are stopped instead; a meeting recording ignores the press.
  session.Move(State::Idle);
  journal.clear();
  subtitles->standalone = true;
  shell->HandleDictationPress(QStringLiteral("plainDictation"), QStringLiteral("menu"), now);
  EXPECT_EQ(journal, QStringList{QStringLiteral("subtitles.Toggle")});
  // Cleared before the meeting is tried, so that the next press is answered for the meeting's sake
  // alone.
  subtitles->standalone = false;
  meetings->running = true;
  journal.clear();
  shell->HandleDictationPress(QStringLiteral("plainDictation"), QStringLiteral("menu"), now);
  EXPECT_TRUE(journal.isEmpty());
  meetings->running = false;

  // A running secretary: a double press cancels it, a later press stops it.
  secretary->exists = true;
  session.state = State::Recording;
  // The fake is told the answer, so no second press has to be timed. This answer alone decides
  // between cancelling and stopping the secretary.
  session.doublePress = true;
  shell->HandleDictationPress(QStringLiteral("plainDictation"), QStringLiteral("menu"), now);
  // The order is part of the check: the secretary is cancelled, then the session's press, and only
  // then does the secretary end with the session.
  EXPECT_EQ(journal, QStringList({QStringLiteral("secretary.Cancel"), QStringLiteral("session.CancelPress"),
                                  QStringLiteral("secretary.EndWithSession")}));
  journal.clear();
  // The cancel above has ended the recording, so the state is set again for the press that should
  // stop the secretary.
  session.state = State::Recording;
  session.doublePress = false;
  shell->HandleDictationPress(QStringLiteral("plainDictation"), QStringLiteral("menu"), now);
  EXPECT_EQ(journal, QStringList{QStringLiteral("secretary.Stop secondPress")});
}

// The desk locks the session or puts the machine to sleep: the shell's window hears it and a held
// dictation stops; unlocking or waking registers every combination again.
TEST_F(DictationPressTest, LockOrSleepStopsAHoldAndTheReturnRegistersAgain) {
  struct Case {
    const char* name;
    // Pointers to the driver's methods let one test body run both pairs of leaving and returning.
    void (desk::Driver::*away)();
    void (desk::Driver::*back)();
  };
  const Case cases[] = {{"lock", &desk::Driver::LockSession, &desk::Driver::UnlockSession},
                        {"sleep", &desk::Driver::Suspend, &desk::Driver::Resume}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.Move(State::Idle);
    journal.clear();
    PlainHotkey()(true, now);
    PollFor(HoldMs(2));
    ASSERT_EQ(session.mode, PressMode::HoldToTalk);
    (driver.*c.away)();
    Settle();
    EXPECT_TRUE(journal.contains(QStringLiteral("session.RequestStop"))) << journal.join(QStringLiteral(", ")).toStdString();
    // Escape takes a hold straight to Idle; leaving the desk only asks for a stop, so the session
    // is still finishing.
    EXPECT_EQ(session.state, State::Finishing);

    // Start is not called in this test, so the combinations found after the return can come only
    // from the return.
    EXPECT_TRUE(shell->Combos().Registered().empty());
    (driver.*c.back)();
    Settle();
    EXPECT_TRUE(shell->Combos().Registered().count(QStringLiteral("pushToTalk")));
    EXPECT_TRUE(shell->Combos().Registered().count(QStringLiteral("startStop")));
    // Drops what this round registered, so that the next case again begins with no combinations.
    shell->Combos().DisposeAll();
  }
}

using ProgramPress = DeskTest;

TEST_F(ProgramPress, ThePlainDictationActionReachesTheProgramsSession) {
  driver.AddMicrophone(u"USB Mic");
  const std::unique_ptr<AppShell> none;
  const ShellFeatures features = Program::Features({}, none);
  // The cast is unchecked and relies on Program::Features putting a ProgramDictation into this
  // slot.
  auto dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
  QList<State> states;
  QObject::connect(&dictation->Session(), &DictationSession::Changed, [&states](State state) { states.append(state); });
  {
    AppShell shell(features);
    shell.OnAction(QStringLiteral("plainDictation"));
    EXPECT_EQ(states.value(0), State::WarmingUp);
  }
  // The block above has already destroyed the shell, so the sink is cleared after it, in the same
  // order as in the fixture's teardown.
  TranscriptTimeline::SetSink(nullptr);
}

// A preparation window that finishes when the test (or its closing) says so.
struct Preparation : RecognitionPreparation {
  // The dictation creates this object through a factory, so the counters are references to the
  // test's own variables and the promise is shared. The test can read and answer them without
  // holding the window.
  int& shows;
  int& closes;
  std::shared_ptr<QPromise<bool>> outcome;
  Preparation(int& s, int& c, std::shared_ptr<QPromise<bool>> o) : shows(s), closes(c), outcome(std::move(o)) {}
  void Show() override { ++shows; }
  QCoro::Task<bool> PrepareAsync() override {
    // Awaiting the future suspends the task until the promise is finished, either by Close or by
    // the test itself.
    QFuture<bool> done = outcome->future();
    co_return co_await done;
  }
  void Close() override {
    ++closes;
    // The result has to be added before finish, as a finished promise takes no more results.
    // Whoever waits for the preparation thus gets false when the window closes.
    outcome->addResult(false);
    outcome->finish();
    if (Closed) Closed();
  }
};

// A cancelled press leaves the preparation window waiting, as the user may still prepare the model;
// the test's end answers it, so that no preparation stays suspended past the test.
void AnswerPreparation(QPromise<bool>& outcome) {
  outcome.addResult(false);
  outcome.finish();
  // The waiting task resumes through the event loop, so the events must run before the test's
  // locals go away.
  QCoreApplication::processEvents();
}

TEST_F(ProgramPress, DictationsWaitingForTheModelShareOneWindowThatACancelCloses) {
  int made = 0, shows = 0, closes = 0;
  auto outcome = std::make_shared<QPromise<bool>>();
  // Started but not finished: both tasks below stay waiting until the cancel makes the window
  // close and answer.
  outcome->start();
  ProgramDictation dictation([&] {
    ++made;
    return std::make_shared<Preparation>(shows, closes, outcome);
  });
  auto first = std::make_shared<CancellationSource>();
  QCoro::Task<bool> one = dictation.PrepareRecognition(first);
  // This source is never cancelled, yet its task ends with false too, because cancelling the first
  // closes the window they share. The tasks run up to their first wait when called, so the counts
  // can be checked before either is awaited.
  QCoro::Task<bool> two = dictation.PrepareRecognition(std::make_shared<CancellationSource>());
  EXPECT_EQ(made, 1);
  EXPECT_EQ(shows, 1);
  first->Cancel();
  EXPECT_FALSE(Await(std::move(one)));
  EXPECT_FALSE(Await(std::move(two)));
  EXPECT_EQ(closes, 1);
}

// Asked while a dictation waits for its model, the forget of the recogniser comes at the next Idle.
TEST_F(ProgramPress, AForgetRefusedWhileBusyHappensAtTheNextIdle) {
  ReportConsentStore().Save(true);  // the log is written only with the consent
  int shows = 0, closes = 0;
  auto outcome = std::make_shared<QPromise<bool>>();
  outcome->start();
  ProgramDictation dictation([&] { return std::make_shared<Preparation>(shows, closes, outcome); });
  const auto forgotten = [] { return AppLog::Snapshot().filter(QStringLiteral("модель забыта")).size(); };
  // The log may already hold such entries from earlier tests, so only the increase is compared.
  const qsizetype before = forgotten();
  dictation.Session().Press(false, QStringLiteral("menu"), 1000);
  ASSERT_EQ(dictation.State(), State::WarmingUp);
  dictation.ForgetRecognizer();
  EXPECT_EQ(forgotten(), before);
  dictation.Session().CancelPress();
  // Limited to 100 rounds, so a session that never becomes idle fails the assertion below instead
  // of hanging the test.
  for (int round = 0; round < 100 && dictation.State() != State::Idle; ++round) QCoreApplication::processEvents();
  ASSERT_EQ(dictation.State(), State::Idle);
  EXPECT_EQ(forgotten(), before + 1);
  AnswerPreparation(*outcome);
}

// The program as built ships no recognition model: with an empty data folder its first dictation
// offers the model's download and preparation window. The toy recogniser lies with the self-test,
// which names it, and counts as a model only there.
TEST_F(ProgramPress, TheProgramAsBuiltOffersTheModelAndOnlyTheSelfTestHasTheToy) {
  const QString built = QFileInfo(QStringLiteral(PELKOVOX_PROGRAM)).absolutePath();
  struct Case {
    const char* name;
    QString shipped;
    int shows;
  };
  std::vector<Case> cases = {{"the program folder as built", built + QStringLiteral("/models"), 1}};
  const QString toy = built + QStringLiteral("/SelfTest/models");
  // The self-test's folder is not there in every build; without it only the first case runs.
  if (QFileInfo::exists(toy)) cases.push_back({"the self-test's models", toy, 0});
  for (const Case& c : cases) {
    // Set through a static call, so it applies beyond this dictation: every case names its folder
    // before the dictation is made, and the value is replaced after the loop for the tests that
    // follow.
    RecognitionModelInstaller::ShipModelsFrom(c.shipped);
    int shows = 0, closes = 0;
    auto outcome = std::make_shared<QPromise<bool>>();
    outcome->start();
    ProgramDictation dictation([&] { return std::make_shared<Preparation>(shows, closes, outcome); });
    dictation.Session().Press(false, QStringLiteral("menu"), 1000);
    // Checked without running any events, so the window must be shown within the press itself.
    EXPECT_EQ(shows, c.shows) << c.name;
    dictation.Session().CancelPress();
    for (int round = 0; round < 100 && dictation.State() != State::Idle; ++round) QCoreApplication::processEvents();
    AnswerPreparation(*outcome);
  }
  RecognitionModelInstaller::ShipModelsFrom(QString());
}

}  // namespace
