// The shell's secretary pipeline over a recording stand-in of the session, on the desk with no
// field in front: the pieces are taken and counted but have nowhere to go.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

#include "Dictation/SecretaryPause.h"
#include "Dictation/SecretaryRun.h"
#include "Dictation/UsageSession.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Hud/DictationHudWindow.h"
#include "Shell/AppShell.h"
#include "Shell/Dictation/DictationPress.h"
#include "Shell/Dictation/DictationSettingsAnswers.h"
#include "Shell/Secretary/ProgramSecretary.h"
#include "Foundation/CoreBridge/SettingsSections.h"
#include "Shell/Dictation/ShellHud.h"
#include "Shell/Dictation/fake_press_session.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"

namespace {

using namespace Qt::StringLiterals;
using State = DictationSession::State;
using PressMode = DictationSession::PressMode;

// The session as the pipeline sees it; its state, press mode and stop are the press stand-in's.
struct FakeSecretarySession : SecretarySession {
  FakePressSession& presses;
  bool translating = false;
  bool reviewed = true;
  QString text;
  Finish finish;
  std::function<void()> aborted;
  std::vector<double> retunes;
  std::shared_ptr<UsageSession> usage = std::make_shared<UsageSession>();

  explicit FakeSecretarySession(FakePressSession& p) : presses(p) {}
  State CurrentState() const override { return presses.CurrentState(); }
  PressMode CurrentPressMode() const override { return presses.CurrentPressMode(); }
  bool Translating() const override { return translating; }
  void BeginUntranslated() override {
    translating = false;
    reviewed = false;
  }
  void AttachSecretary(Finish f, std::function<void()> a) override {
    finish = std::move(f);
    aborted = std::move(a);
  }
  void Retune(double seconds) override { retunes.push_back(seconds); }
  QString SecretaryText() const override { return text; }
  void Keep(const QString&) override {}
  std::shared_ptr<UsageSession> Usage() const override { return usage; }
  void RequestStop() override { presses.RequestStop(); }
};

struct CountingUsage : UsageCounters {
  std::vector<std::int64_t> elements;
  void Secretary(double, std::int64_t textElements, const QString&, std::int64_t) override {
    elements.push_back(textElements);
  }
};

struct SecretaryDictation : ShellDictation {
  FakePressSession& session;
  explicit SecretaryDictation(FakePressSession& s) : session(s) {}
  PressSession* Presses() override { return &session; }
};

// A shell whose press handling drives the stand-in and whose secretary is the program's pipeline.
class ProgramSecretaryTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    for (const char* name : {"press-actions.json", "subtitle-hotkey.json", "dictation-settings.json"}) {
      QFile::remove(AppFolders::InRoot(QString::fromLatin1(name)));
    }
    ReportConsentStore().Save(true);  // the log is written only with the consent
    answers.Settings = [] { return u"{}"_s; };
    ProgramSecretary::Wiring with;
    with.Session = session;
    with.Answers = &answers;
    with.Choices.ShownPresets = [] { return QStringList{u"formal"_s, u"friendly"_s}; };
    with.Usage = usage;
    with.HudView = [this]() -> DictationHudView* { return hud ? &hud->View() : nullptr; };
    with.ReadSettings = [this] { return settings; };
    with.SaveSettings = [this](const QString& text) { settings = text; };
    with.SettingsFieldChanged = [this](const QString& key, double value) {
      journal.append(u"settings "_s + key + u" "_s + QString::number(value));
    };
    with.Translate = [](const QString&, const QString&, const QStringList&) {
      return std::pair<QString, QString>(QString(), u"no route"_s);
    };
    with.FlashMessage = [this](const QString& text, std::int64_t) { flashed.append(text); };
    with.PasteLastLabel = [] { return u"Ctrl+Alt+V"_s; };
    secretary = std::make_shared<ProgramSecretary>(Strings::For(u"en"_s), std::move(with));
    ShellFeatures features;
    features.Dictation = std::make_shared<SecretaryDictation>(presses);
    features.Secretary = secretary;
    shell = std::make_unique<AppShell>(features);
    shell->Presses()->CaptureTarget = [](const QString&) { return std::nullopt; };
  }
  void TearDown() override {
    shell.reset();
    hud.reset();
    DeskTest::TearDown();
  }

  // A menu press whose run settles on toggle mode: the pipeline starts.
  void StartRecording(const QString& spoken) {
    session->text = spoken;
    shell->HandleDictationPress(u"plainDictation"_s, u"menu"_s, 1000);
    presses.Move(State::Recording);
    presses.Settle(PressMode::Secretary);
  }
  // The HUD as the shell makes it, its stop button reaching this pipeline.
  void MakeHud() {
    ShellHud::Wiring wiring;
    wiring.SecretaryRuns = [this] { return secretary->Exists(); };
    wiring.StopSecretary = [this](const QString& reason) { secretary->StopSecretary(reason); };
    wiring.OnAction = [this](const QString& role) { journal.append(u"action "_s + role); };
    wiring.DictationRuns = [this] { return presses.state == State::WarmingUp || presses.state == State::Recording; };
    wiring.Dismiss = [this] { journal.append(u"dismiss"_s); };
    hud = ShellHud::MakeHud(Strings::For(u"en"_s), wiring);
  }
  QString Log() const { return AppLog::Snapshot().join(u'\n'); }
  static void Settle() { QCoreApplication::processEvents(); }

  QStringList journal;
  QStringList flashed;
  QString settings = u"{}"_s;
  FakePressSession presses{journal};
  std::shared_ptr<FakeSecretarySession> session = std::make_shared<FakeSecretarySession>(presses);
  std::shared_ptr<CountingUsage> usage = std::make_shared<CountingUsage>();
  DictationSettingsAnswers answers;
  std::shared_ptr<ProgramSecretary> secretary;
  std::unique_ptr<AppShell> shell;
  std::unique_ptr<DictationHudWindow> hud;
};

TEST_F(ProgramSecretaryTest, EachStopReasonReachesTheOutcomeAndTheLog) {
  // One recognised piece that reached neither the field nor the clipboard: the user's and the
  // target's stops record a cancelled run, a second press records none.
  struct Case {
    QString reason;
    std::function<void()> stop;
    QString outcome;
  };
  const std::vector<Case> cases = {
      {u"secondPress"_s, [this] { shell->HandleDictationPress(u"plainDictation"_s, u"menu"_s, 9000); }, u"без записи"_s},
      {u"cross"_s, [this] { Q_EMIT hud->View().StopAsked(); }, u"cancelled"_s},
      {u"targetGone"_s, [this] { Q_EMIT secretary->Run()->TargetGone(); }, u"cancelled"_s},
  };
  MakeHud();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason.toStdString());
    journal.clear();
    presses.Move(State::Idle);
    StartRecording(u"первый кусок"_s);
    ASSERT_TRUE(secretary->Exists());
    secretary->Pump();
    ASSERT_EQ(secretary->Run()->PieceCount(), 1);
    c.stop();
    EXPECT_FALSE(secretary->Exists());
    EXPECT_EQ(secretary->StopReason(), c.reason);
    EXPECT_EQ(secretary->Outcome().value_or(u"без записи"_s), c.outcome);
    EXPECT_TRUE(journal.contains(u"session.RequestStop"_s)) << journal.join(u", "_s).toStdString();
    EXPECT_TRUE(Log().contains(u"секретарь: сеанс кончен ("_s + c.reason + u"), исход "_s + c.outcome));
    Settle();
  }
}

TEST_F(ProgramSecretaryTest, AStopWhileIdleCountsAndCancelsAtOnceUnlessNothingWasSaid) {
  const struct {
    QString spoken;
    std::vector<std::int64_t> counted;
  } cases[] = {{u"ещё слово"_s, {9}}, {u"  \n "_s, {}}};
  for (const auto& c : cases) {
    usage->elements.clear();
    journal.clear();
    session->text = c.spoken;
    secretary->StartPipeline();
    QPointer<SecretaryRun> run = secretary->Run();
    secretary->StopSecretary(u"cross"_s);
    EXPECT_EQ(usage->elements, c.counted);
    EXPECT_FALSE(journal.contains(u"session.RequestStop"_s));
    Settle();
    EXPECT_TRUE(run.isNull()) << "the cancelled run is let go";
    // The session's abort after the stop counts nothing more.
    session->aborted();
    EXPECT_EQ(usage->elements, c.counted);
  }
}

TEST_F(ProgramSecretaryTest, ARunEndedByExitIsCountedOnceByTheExit) {
  StartRecording(u"раз два"_s);
  secretary->SaveForExit();
  EXPECT_EQ(secretary->Run()->LastSpoken, u"раз два"_s);
  EXPECT_EQ(usage->elements, std::vector<std::int64_t>{7});
  Await(session->finish(u"раз два"_s));
  EXPECT_EQ(usage->elements, std::vector<std::int64_t>{7});
  EXPECT_FALSE(secretary->Exists());
}

TEST_F(ProgramSecretaryTest, ARunBegunFromTheTranslatedKeysStartsUntranslatedWithTheSecretaryPause) {
  session->translating = true;
  StartRecording(u""_s);
  EXPECT_FALSE(session->translating);
  EXPECT_FALSE(session->reviewed);
  ASSERT_EQ(session->retunes.size(), 1u);
  EXPECT_EQ(session->retunes[0], answers.Silence());
}

TEST_F(ProgramSecretaryTest, TheHudOffersStylePresetsInAHoldDictationOnly) {
  MakeHud();
  const auto presetsShown = [this] { return hud->View().Capsule()->property("styleChips").toList().size(); };
  presses.mode = PressMode::HoldToTalk;
  secretary->ShowSecretaryChoices();
  EXPECT_EQ(presetsShown(), 2);
  EXPECT_FALSE(hud->View().SecretaryModes);
  presses.mode = PressMode::Secretary;
  secretary->ShowSecretaryChoices();
  EXPECT_EQ(presetsShown(), 0);
  EXPECT_TRUE(hud->View().SecretaryModes);
}

// The stop button stops the secretary run, else a running dictation through the plain dictation's
// action; with no run it closes the capsule, since that action would begin one.
TEST_F(ProgramSecretaryTest, TheHudStopButtonStopsTheRunningDictationElseClosesTheCapsule) {
  MakeHud();
  for (const State state : {State::Idle, State::Finishing}) {
    presses.state = state;
    journal.clear();
    Q_EMIT hud->View().StopAsked();
    EXPECT_EQ(journal, QStringList{u"dismiss"_s});
  }
  presses.state = State::Recording;
  journal.clear();
  Q_EMIT hud->View().StopAsked();
  EXPECT_EQ(journal, QStringList{u"action plainDictation"_s});
  presses.state = State::Idle;
  StartRecording(u""_s);
  journal.clear();
  Q_EMIT hud->View().StopAsked();
  EXPECT_EQ(secretary->StopReason(), u"cross"_s);
  EXPECT_FALSE(journal.contains(u"action plainDictation"_s));
  EXPECT_FALSE(secretary->Exists());
}

// The chip opens a section the settings window has: the one holding the term presets.
TEST_F(ProgramSecretaryTest, TheHudTermPresetsChipOpensTheDictationSection) {
  QStringList opened;
  ShellHud::Wiring wiring;
  wiring.OpenSettingsSection = [&opened](const QString& section) { opened << section; };
  hud = ShellHud::MakeHud(Strings::For(u"en"_s), wiring);
  Q_EMIT hud->View().TermPresetsAsked();
  EXPECT_EQ(opened, QStringList{u"dictation"_s});
  EXPECT_EQ(CoreBridge::SettingsSectionForStored(u"post-processing"_s).Section, opened.value(0));
}

TEST_F(ProgramSecretaryTest, APauseChosenOnTheHudIsStoredAndRetunesTheDictationEvenWhenItCannotBeStored) {
  const QString defaults = DictationSettingsStore::Defaults(false);
  const struct {
    QString stored;
    std::optional<double> saved;
  } cases[] = {{defaults, 1.5}, {u"not json"_s, std::nullopt}};
  for (const auto& c : cases) {
    settings = c.stored;
    journal.clear();
    session->retunes.clear();
    secretary->RetunePause(1.5);
    EXPECT_EQ(SecretaryPause::Number(settings, "vadSilenceForSecretarySeconds"), c.saved) << settings.toStdString();
    EXPECT_EQ(journal, QStringList{u"settings vadSilenceForSecretarySeconds 1.5"_s});
    EXPECT_EQ(session->retunes, std::vector<double>{1.5});
  }
  EXPECT_TRUE(Log().contains(u"пауза секретаря не записалась: "_s));
}

TEST_F(ProgramSecretaryTest, AFailedPieceTranslationGoesInUntranslatedWithANoticeOnTheHud) {
  MakeHud();
  StartRecording(u""_s);
  session->translating = true;
  const QString piece = Await(secretary->TranslateSecretaryPiece(u"кусок"_s, secretary->Run()));
  EXPECT_EQ(piece, u"кусок"_s);
  EXPECT_FALSE(hud->View().StatusIsModeCaption);
  EXPECT_EQ(hud->View().Element(u"Status"_s)->property("text").toString(),
            Strings::For(u"en"_s).get_Item(u"hud.secretaryTranslationFailed"_s));
}

// Notepad in front with an empty field, for runs whose pieces have somewhere to go.
desk::u32 NotepadField(desk::Driver& driver) {
  const desk::App notepad = driver.Notepad();
  return driver.AddField(notepad.window, desk::FieldSpec{});
}

// A run cancelled while its piece waits inside the inserter (here the paste delay) is let go only
// once the insertion has come back; letting it go earlier freed the inserter under its own wait.
TEST_F(ProgramSecretaryTest, ARunCancelledMidInsertionLivesUntilItsPieceComesBack) {
  const desk::u32 field = NotepadField(driver);
  answers.Settings = [] { return uR"({"pasteDelayMilliseconds": 150})"_s; };
  StartRecording(u"слово"_s);
  QPointer<SecretaryRun> run = secretary->Run();
  ASSERT_TRUE(run && run->Busy()) << "the piece waits for the paste delay";

  secretary->Cancel();
  presses.Move(State::Idle);  // the session ends: the run is retired
  Settle();
  EXPECT_FALSE(run.isNull()) << "its piece is still inside the inserter";
  EXPECT_TRUE(EventsUntil([&] { return run.isNull(); })) << "let go once the piece came back";
  EXPECT_EQ(driver.FieldText(field), u"") << "a cancelled piece is not pasted";
}

// Text the busy clipboard never took is kept for the user: the run's history outcome keeps the
// dictation as it keeps text left on the clipboard.
TEST_F(ProgramSecretaryTest, TextTheClipboardNeverTookIsKeptInTheHistory) {
  NotepadField(driver);
  driver.HoldClipboard(60000);
  StartRecording(u"Только кусок."_s);
  presses.Move(State::Finishing);
  Await(session->finish(session->text));
  driver.HoldClipboard(0);
  EXPECT_EQ(secretary->Outcome(), std::optional(u"clipboardOnly"_s));
  EXPECT_TRUE(Log().contains(u"секретарь: недоставленный текст остаётся в истории, символов 13"_s)) << Log().toStdString();
}

// A piece that finds no text field is left on the clipboard, not kept for the paste-last action
// as a plain dictation's text is: the message says where it is.
TEST_F(ProgramSecretaryTest, APieceLeftOnTheClipboardSaysSo) {
  driver.Notepad();  // in front, without a text field
  StartRecording(u"слово"_s);
  ASSERT_TRUE(EventsUntil([&] { return !flashed.isEmpty(); }));
  EXPECT_EQ(flashed, QStringList{Strings::For(u"en"_s).get_Item(u"hud.insertLeftOnClipboard"_s)});
  EXPECT_EQ(driver.ClipboardText(), u"слово");
  secretary->Cancel();
  presses.Move(State::Idle);
  EXPECT_TRUE(EventsUntil([&] { return !secretary->Exists(); }));
}

}  // namespace
