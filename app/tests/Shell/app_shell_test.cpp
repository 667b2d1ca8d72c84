#include <atomic>
#include <future>
#include <thread>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtQuick/QQuickWindow>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Shell/AppShell.h"
#include "Shell/ShellHotkeys.h"
#include "Shell/Dictation/fake_press_session.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/MessagePump.h"
#include "Windows/desk_fixture.h"

namespace {

using SessionState = DictationSession::State;

// Every family of features writes what the shell asked of it into one journal.
struct Journal {
  QStringList calls;
  void Add(const char* call) { calls.append(QString::fromLatin1(call)); }
};

struct Dictation : ShellDictation {
  Journal& j;
  FakePressSession session{j.calls};
  SessionState state = SessionState::Idle;
  double rms = 0;
  explicit Dictation(Journal& journal) : j(journal) { session.startsRuns = false; }
  SessionState State() const override { return state; }
  double CurrentRms() const override { return rms; }
  void UpdateHud() override { j.Add("dictation.UpdateHud"); }
  PressSession* Presses() override { return &session; }
  void WarmUp() override { j.Add("dictation.WarmUp"); }
  void PrewarmMicrophone() override { j.Add("dictation.PrewarmMicrophone"); }
  void InsertLast() override { j.Add("dictation.InsertLast"); }
  void ReleaseMicrophone() override { j.Add("dictation.ReleaseMicrophone"); }
  void Dispose() override { j.Add("dictation.Dispose"); }
};

struct Meetings : ShellMeetings {
  Journal& j;
  bool running = false;
  explicit Meetings(Journal& journal) : j(journal) {}
  void ForgetDeclines() override { j.Add("meetings.ForgetDeclines"); }
  int MarkUnfinished() override { j.Add("meetings.MarkUnfinished"); return 0; }
  bool Running() const override { return running; }
  void ObserveMeetings() override { j.Add("meetings.ObserveMeetings"); }
  void RecoverCapture() override { j.Add("meetings.RecoverCapture"); }
  void Pump() override { j.Add("meetings.Pump"); }
  void PumpPresentation() override { j.Add("meetings.PumpPresentation"); }
  void AskAboutEnd() override { j.Add("meetings.AskAboutEnd"); }
  void TickConfirmation() override { j.Add("meetings.TickConfirmation"); }
  void Toggle() override { j.Add("meetings.Toggle"); }
  QString LastSummarizedMeeting() const override { return summarized; }
  QString summarized;
};

struct Subtitles : ShellSubtitles {
  Journal& j;
  explicit Subtitles(Journal& journal) : j(journal) {}
  void ShowStatus() override { j.Add("subtitles.ShowStatus"); }
  void Toggle() override { j.Add("subtitles.Toggle"); }
  void SaveForExit() override { j.Add("subtitles.SaveForExit"); }
};

struct Secretary : ShellSecretary {
  Journal& j;
  bool exists = false;
  explicit Secretary(Journal& journal) : j(journal) {}
  bool Exists() const override { return exists; }
  void Pump() override { j.Add("secretary.Pump"); }
  void Toggle() override { j.Add("secretary.Toggle"); }
  void SaveForExit() override { j.Add("secretary.SaveForExit"); }
};

struct Windows : ShellWindows {
  Journal& j;
  QList<double> levels;
  explicit Windows(Journal& journal) : j(journal) {}
  void ShowLevel(double level) override { levels.append(level); }
  void OpenDemo() override { j.Add("windows.OpenDemo"); }
  void OpenSignIn() override { j.Add("windows.OpenSignIn"); }
  void OpenMyReports(std::optional<std::int64_t> report) override {
    j.calls.append(QStringLiteral("windows.OpenMyReports ") + (report ? QString::number(*report) : QStringLiteral("none")));
  }
  void NewBugReport() override { j.Add("windows.NewBugReport"); }
  void SuggestFeature(bool) override { j.Add("windows.SuggestFeature"); }
  void ReportLastDictation(bool) override { j.Add("windows.ReportLastDictation"); }
  void OpenHistory(const QString& meetingId, const QString& tab) override {
    j.Add("windows.OpenHistory");
    history = meetingId + u'/' + tab;
  }
  QString history;
  void OpenStartupProblems() override { j.Add("windows.OpenStartupProblems"); }
  void OpenKeyboardReport(bool) override { j.Add("windows.OpenKeyboardReport"); }
  void MakeHud() override { j.Add("windows.MakeHud"); }
  void ShowFirstRun() override { j.Add("windows.ShowFirstRun"); }
  void CloseForExit() override { j.Add("windows.CloseForExit"); }
  // The demonstrations' paste-last practice: whether it takes the action, and where each came from.
  bool takesPasteLast = false;
  QList<bool> pasteLastFromMenu;
  bool TakesPasteLast(bool fromMenu) override {
    pasteLastFromMenu.append(fromMenu);
    return takesPasteLast;
  }
};

struct Services : ShellServices {
  Journal& j;
  int menuReads = 0;
  bool sendHangs = false;
  bool sendEnded = false;
  // The release waits for this answer in progress when it is set.
  std::shared_future<void> answerInProgress;
  std::atomic<bool> released{false};
  explicit Services(Journal& journal) : j(journal) {}
  // Off the UI thread, so not in the journal.
  void ReleaseLocalModels() override {
    if (answerInProgress.valid()) answerInProgress.wait();
    released = true;
  }
  void StartUsage() override { j.Add("services.StartUsage"); }
  void StartSmartKeyboard() override { j.Add("services.StartSmartKeyboard"); }
  void WarmTranslator() override { j.Add("services.WarmTranslator"); }
  void StartUpdateWatches() override { j.Add("services.StartUpdateWatches"); }
  void StartReports() override { j.Add("services.StartReports"); }
  // Read once per composition of the menu.
  bool HotkeyWarning() const override { ++const_cast<Services*>(this)->menuReads; return false; }
  void ToggleHover() override { j.Add("services.ToggleHover"); }
  void TranslateUnderCursor() override { j.Add("services.TranslateUnderCursor"); }
  void ToggleSmartKeyboard() override { j.Add("services.ToggleSmartKeyboard"); }
  void UndoSmartKeyboard() override { j.Add("services.UndoSmartKeyboard"); }
  void StopForExit() override { j.Add("services.StopForExit"); }
  void SendUsageFinal(CancellationToken cancellation) override {
    j.Add("services.SendUsageFinal");
    if (!sendHangs) return;
    // A send whose server never answers: only its cancellation ends it.
    std::promise<void> cancelled;
    const auto registration = cancellation.Register([&cancelled] { cancelled.set_value(); });
    cancelled.get_future().wait();
    sendEnded = true;
  }
  void DisposeTranslatorAndKeyboard() override { j.Add("services.DisposeTranslatorAndKeyboard"); }
  void DisposeReports() override { j.Add("services.DisposeReports"); }
};

class AppShellTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    ShellFeatures features;
    features.Dictation = dictation;
    features.Meetings = meetings;
    features.Subtitles = std::make_shared<Subtitles>(journal);
    features.Secretary = secretary;
    features.Windows = windows;
    features.Services = services;
    shell = std::make_unique<AppShell>(features);
    shell->Clock = [this] { return now; };
    shell->Mark = [this](const QString& label, const QString& text) { marks.append(label + QStringLiteral(": ") + text); };
  }
  void TearDown() override {
    shell.reset();
    // The shell hands the transcript timeline to the program log; later tests start without it.
    TranscriptTimeline::SetSink(nullptr);
    DeskTest::TearDown();
  }
  // Ticks the pump `count` times, 50 ms apart.
  void Pump(int count) {
    for (int i = 0; i < count; ++i) {
      now += 50;
      shell->PumpTick();
    }
  }
  int Count(const char* call) const { return static_cast<int>(journal.calls.count(QString::fromLatin1(call))); }

  Journal journal;
  std::shared_ptr<Dictation> dictation = std::make_shared<Dictation>(journal);
  std::shared_ptr<Meetings> meetings = std::make_shared<Meetings>(journal);
  std::shared_ptr<Secretary> secretary = std::make_shared<Secretary>(journal);
  std::shared_ptr<Services> services = std::make_shared<Services>(journal);
  std::shared_ptr<Windows> windows = std::make_shared<Windows>(journal);
  std::unique_ptr<AppShell> shell;
  double now = 1000;
  QStringList marks;
};

TEST_F(AppShellTest, StartsInOrderWithTheTrayIconAndThePump) {
  shell->Start();
  EXPECT_EQ(journal.calls,
            QStringList({QStringLiteral("meetings.ForgetDeclines"), QStringLiteral("services.StartUsage"), QStringLiteral("services.StartSmartKeyboard"),
                         QStringLiteral("dictation.WarmUp"), QStringLiteral("windows.MakeHud"),
                         QStringLiteral("dictation.PrewarmMicrophone"), QStringLiteral("services.WarmTranslator"),
                         QStringLiteral("meetings.MarkUnfinished"), QStringLiteral("windows.ShowFirstRun"),
                         QStringLiteral("services.StartUpdateWatches"), QStringLiteral("services.StartReports")}));
  ASSERT_TRUE(driver.TrayState());
  EXPECT_EQ(driver.TrayState()->tip, u"Pelkovox");
  EXPECT_FALSE(shell->MenuItems().empty());
  EXPECT_TRUE(shell->Pump().isActive());
  EXPECT_EQ(shell->Pump().interval(), 50);
  shell->Start();
  EXPECT_EQ(Count("dictation.WarmUp"), 1);
}

// Idle, the pump looks for calls every 5 s and ticks the summary question each second: the question
// shows after a meeting, when nothing records, and must still count down to its automatic start.
TEST_F(AppShellTest, WhileIdleThePumpOnlyLooksForCallsAndTicksTheSummaryQuestion) {
  Pump(99);
  EXPECT_EQ(Count("meetings.ObserveMeetings"), 0);
  Pump(1);
  EXPECT_EQ(Count("meetings.ObserveMeetings"), 1);
  EXPECT_EQ(Count("meetings.TickConfirmation"), 5);
  EXPECT_EQ(journal.calls.size(), 6);
  now += 400;  // late, but nobody records
  shell->PumpTick();
  Pump(99);
  EXPECT_EQ(Count("meetings.ObserveMeetings"), 2);
  EXPECT_TRUE(marks.isEmpty());
}

TEST_F(AppShellTest, WhileRecordingThePumpDrivesTheRunsAndMarksLateTicks) {
  dictation->state = SessionState::Recording;
  now += 1000;
  shell->PumpTick();  // the first tick has nothing to be late against
  EXPECT_TRUE(marks.isEmpty());
  now += 150;
  shell->PumpTick();
  EXPECT_TRUE(marks.isEmpty());
  now += 160;
  shell->PumpTick();
  EXPECT_EQ(marks, QStringList{QStringLiteral("насос интерфейса опоздал: 160 мс между тиками вместо 50")});

  journal.calls.clear();
  secretary->exists = true;
  meetings->running = true;
  Pump(20);
  EXPECT_EQ(Count("meetings.ObserveMeetings"), 0);
  EXPECT_EQ(Count("meetings.RecoverCapture"), 20);
  EXPECT_EQ(Count("dictation.UpdateHud"), 20);
  EXPECT_EQ(Count("secretary.Pump"), 20);
  EXPECT_EQ(Count("meetings.Pump"), 20);
  EXPECT_EQ(Count("meetings.PumpPresentation"), 20);
  EXPECT_EQ(Count("meetings.AskAboutEnd"), 1);
  EXPECT_GE(Count("meetings.TickConfirmation"), 1);
}

// While a dictation records, the HUD's meter follows the microphone, smoothed from tick to tick:
// up towards a loud input, down again when it goes quiet; an idle session moves no meter.
TEST_F(AppShellTest, WhileRecordingTheMeterFollowsTheMicrophone) {
  dictation->state = SessionState::Recording;
  dictation->rms = 0.1;
  Pump(3);
  ASSERT_EQ(windows->levels.size(), 3);
  EXPECT_GT(windows->levels[0], 0);
  EXPECT_GE(windows->levels[2], windows->levels[0]);
  EXPECT_LE(windows->levels[2], 1);
  dictation->rms = 0;
  Pump(1);
  EXPECT_LT(windows->levels[3], windows->levels[2]);
  dictation->state = SessionState::Idle;
  Pump(1);
  EXPECT_EQ(windows->levels.size(), 4);

  // The next run's first tick of silence shows silence, not the last run's level easing down.
  dictation->state = SessionState::Recording;
  Pump(1);
  EXPECT_EQ(windows->levels.back(), 0);
}

TEST_F(AppShellTest, DisposeTearsDownOnceAndHidesTheIcon) {
  shell->Start();
  journal.calls.clear();
  shell->Dispose();
  EXPECT_EQ(journal.calls,
            QStringList({QStringLiteral("services.DisposeReports"), QStringLiteral("subtitles.SaveForExit"),
                         QStringLiteral("secretary.SaveForExit"), QStringLiteral("services.StopForExit"),
                         QStringLiteral("windows.CloseForExit"), QStringLiteral("dictation.ReleaseMicrophone"),
                         QStringLiteral("services.SendUsageFinal"), QStringLiteral("dictation.Dispose"),
                         QStringLiteral("services.DisposeTranslatorAndKeyboard")}));
  EXPECT_TRUE(services->released) << "a quick release is over before the exit goes on";
  EXPECT_FALSE(shell->Pump().isActive());
  EXPECT_EQ(driver.TrayState(), std::nullopt);
  journal.calls.clear();
  shell->Dispose();
  EXPECT_EQ(journal.calls, QStringList{QStringLiteral("services.DisposeReports")});
}

// The exit waits for the final usage send only as long as its bound: then the send is cancelled,
// and it has ended when the shell is done.
TEST_F(AppShellTest, AFinalUsageSendThatNeverEndsIsCancelledAtItsBound) {
  shell->Start();
  services->sendHangs = true;
  shell->Dispose();
  EXPECT_TRUE(services->sendEnded);
  EXPECT_TRUE(journal.calls.contains(QStringLiteral("services.SendUsageFinal")));
}

// The exit waits for the local models' release only as long as its bound; a release still waiting
// for an answer in progress then ends on its own, holding what it releases.
TEST_F(AppShellTest, ALocalModelReleaseThatWaitsOnAnAnswerDoesNotHoldTheExit) {
  shell->Start();
  std::promise<void> answer;
  services->answerInProgress = answer.get_future().share();
  const long owners = services.use_count();
  shell->Dispose();
  EXPECT_FALSE(services->released);
  EXPECT_TRUE(journal.calls.contains(QStringLiteral("services.DisposeTranslatorAndKeyboard")));
  answer.set_value();
  // The release's thread lets go of the services once it has ended.
  while (services.use_count() > owners) std::this_thread::yield();
  EXPECT_TRUE(services->released);
}

TEST_F(AppShellTest, PasteLastGoesToTheDemonstrationsWhenTheyTakeIt) {
  windows->takesPasteLast = true;
  shell->OnActionFromMenu(QStringLiteral("pasteLast"));
  shell->OnAction(QStringLiteral("pasteLast"));
  EXPECT_FALSE(journal.calls.contains(QStringLiteral("dictation.InsertLast")));
  EXPECT_EQ(windows->pasteLastFromMenu, (QList<bool>{true, false}));
  windows->takesPasteLast = false;
  shell->OnActionFromMenu(QStringLiteral("pasteLast"));
  EXPECT_TRUE(journal.calls.contains(QStringLiteral("dictation.InsertLast")));
}

TEST_F(AppShellTest, EveryActionRoleReachesItsHandler) {
  struct Case {
    const char* role;
    const char* call;  // nullptr: nothing besides the menu refresh
  };
  const Case cases[] = {
      {"demo", "windows.OpenDemo"},
      {"signIn", "windows.OpenSignIn"},
      {"settings", nullptr},  // no settings window in this program
      {"myReports", "windows.OpenMyReports none"},
      {"secretary", "secretary.Toggle"},
      {"pasteLast", "dictation.InsertLast"},
      {"huntHeader", nullptr},
      {"hoverToggle", "services.ToggleHover"},
      {"newBugReport", "windows.NewBugReport"},
      {"toggleOverlay", "session.Press plain menu"},
      {"recordMeeting", "meetings.Toggle"},
      {"hotkeyWarning", "windows.OpenStartupProblems"},
      {"plainDictation", "session.Press plain menu"},
      {"reportKeyboard", "windows.OpenKeyboardReport"},
      {"suggestFeature", "windows.SuggestFeature"},
      {"subtitlesToggle", "subtitles.Toggle"},
      {"autoKeyboardUndo", "services.UndoSmartKeyboard"},
      {"autoKeyboardToggle", "services.ToggleSmartKeyboard"},
      {"permissionsWarning", "windows.OpenStartupProblems"},
      {"reportLastDictation", "windows.ReportLastDictation"},
      {"translatedDictation", "session.Press translated menu"},
      {"recentTranscriptions", "windows.OpenHistory"},
      {"translateUnderCursor", "services.TranslateUnderCursor"},
      {"noSuchRole", nullptr},
  };
  for (const Case& c : cases) {
    journal.calls.clear();
    const int reads = services->menuReads;
    shell->OnAction(QString::fromLatin1(c.role));
    EXPECT_EQ(journal.calls, c.call ? QStringList{QString::fromLatin1(c.call)} : QStringList()) << c.role;
    EXPECT_GT(services->menuReads, reads) << c.role << ": the menu is composed again";
    EXPECT_EQ(shell->LastAction(), QString::fromLatin1(c.role));
  }
}

TEST_F(AppShellTest, RolesThatDoNotRefreshTheMenu) {
  const int reads = services->menuReads;
  shell->OnAction(QStringLiteral("promptDictation"));
  EXPECT_TRUE(journal.calls.isEmpty());
  shell->OnAction(QStringLiteral("quit"));
  EXPECT_TRUE(shell->IsDisposed());
  EXPECT_EQ(services->menuReads, reads);
}

TEST_F(AppShellTest, DictationRolesFromTheMenu) {
  // A busy session keeps the role it runs: the plain key reaches it (and stops it), the other
  // dictation role is ignored.
  shell->OnMenuAction(QStringLiteral("translatedDictation"));
  EXPECT_EQ(shell->DictationRole(), QStringLiteral("translatedDictation"));
  dictation->session.state = SessionState::Recording;
  shell->OnMenuAction(QStringLiteral("plainDictation"));
  EXPECT_EQ(journal.calls.last(), QStringLiteral("session.Press plain menu"));
  EXPECT_EQ(shell->DictationRole(), QStringLiteral("translatedDictation"));
  dictation->session.state = SessionState::Idle;
  shell->OnMenuAction(QStringLiteral("plainDictation"));
  dictation->session.state = SessionState::Recording;
  journal.calls.clear();
  shell->OnMenuAction(QStringLiteral("translatedDictation"));
  EXPECT_TRUE(journal.calls.isEmpty());
  // The plain dictation action stops a running secretary instead.
  secretary->exists = true;
  journal.calls.clear();
  shell->OnAction(QStringLiteral("plainDictation"));
  EXPECT_EQ(journal.calls, QStringList{QStringLiteral("secretary.Toggle")});
  // Other roles from the menu run with the from-menu flag, which is cleared afterwards.
  bool flagged = false;
  struct Flagging : Windows {
    AppShell*& shell;
    bool& flagged;
    Flagging(Journal& journal, AppShell*& s, bool& f) : Windows(journal), shell(s), flagged(f) {}
    void OpenDemo() override { flagged = shell->FromMenu(); }
  };
  AppShell* raw = nullptr;
  ShellFeatures features;
  features.Windows = std::make_shared<Flagging>(journal, raw, flagged);
  AppShell flaggingShell(features);
  raw = &flaggingShell;
  flaggingShell.OnMenuAction(QStringLiteral("demo"));
  EXPECT_TRUE(flagged);
  EXPECT_FALSE(flaggingShell.FromMenu());
}

TEST_F(AppShellTest, MenuRowsFromTheCore) {
  shell->Start();  // registers the combinations the menu labels
  const std::vector<TrayItem> items = shell->RefreshMenu();
  bool sawQuit = false;
  bool sawHuntHeader = false;
  // A title drawn as its role or as a dotted key means its text was never found.
  const QRegularExpression key(QStringLiteral(R"(^[a-z][A-Za-z]*(\.[A-Za-z]+)+$)"));
  for (const TrayItem& item : items) {
    EXPECT_NE(item.ActionId, QStringLiteral("promptDictation"));
    if (item.Kind == TrayItem::ItemKind::Command) {
      EXPECT_NE(item.Title, item.ActionId);
      EXPECT_FALSE(key.match(item.Title).hasMatch()) << item.Title.toStdString();
    }
    sawHuntHeader = sawHuntHeader || item.ActionId == QLatin1String("huntHeader");
    EXPECT_EQ(item.Kind, AppShell::Kind(item.ActionId)) << item.ActionId.toStdString();
    if (item.ActionId == QLatin1String("brand")) {
      EXPECT_EQ(item.Title, QStringLiteral("Pelkovox"));
    }
    if (item.ActionId == QLatin1String("pasteLast")) {
      EXPECT_EQ(item.Shortcut, QStringLiteral("Ctrl+Alt+V"));
    }
    if (item.ActionId == QLatin1String("quit")) {
      sawQuit = true;
      EXPECT_FALSE(item.Title.isEmpty());
    }
  }
  EXPECT_TRUE(sawQuit);
  EXPECT_TRUE(sawHuntHeader);
  EXPECT_EQ(AppShell::Kind(QStringLiteral("separator")), TrayItem::ItemKind::Separator);
  EXPECT_EQ(AppShell::Kind(QStringLiteral("bottomSpacer")), TrayItem::ItemKind::Caption);
  EXPECT_EQ(AppShell::Kind(QStringLiteral("settings")), TrayItem::ItemKind::Command);
}

// The shortcut column: subtitles show the start-and-stop combination, the meeting row its stored
// combination (the default one until another is stored), the keyboard report only a registered
// one, and a role with nothing configured the text of its default combination.
TEST_F(AppShellTest, MenuShortcutsOfTheSpecialRolesAndTheDefaults) {
  const std::uint32_t ctrlAlt = ComboControl | ComboAlt;
  const auto text = [](char key, std::uint32_t modifiers) { return ShellHotkeys::Describe(KeyCombo{key, modifiers}, false); };
  shell->Start();
  const struct {
    const char* role;
    QString shortcut;
  } cases[] = {
      {"subtitlesToggle", text('S', ctrlAlt)},
      {"reportKeyboard", QString()},
      {"recordMeeting", text('M', ctrlAlt)},
      {"promptDictation", text('P', ctrlAlt)},
      {"pasteLast", text('V', ctrlAlt)},
  };
  for (const auto& c : cases) EXPECT_EQ(shell->Shortcut(QString::fromLatin1(c.role)), c.shortcut) << c.role;
  MeetingSettingsStore().Save({{"hotkey", {{"keyCode", 'J'}, {"modifiers", ctrlAlt}}}});
  EXPECT_EQ(shell->Shortcut(QStringLiteral("recordMeeting")), text('J', ctrlAlt));
  // The data folder is the whole test program's: the stored key would take Ctrl+Alt+J from the
  // shells of later tests.
  QFile::remove(AppFolders::InRoot(QStringLiteral("meetings.json")));
}

// A click on the tray icon opens the shell's own popup at the cursor with the lines composed last;
// a second click replaces it.
TEST_F(AppShellTest, ANotificationClickOpensTheHistoryAtTheLastSummary) {
  shell->Start();
  auto& tray = const_cast<WindowsTray&>(shell->Tray());
  Q_EMIT tray.NotificationClicked();
  EXPECT_EQ(windows->history, QStringLiteral("/")) << "no summary yet: the history as it is";
  meetings->summarized = QStringLiteral("m1");
  Q_EMIT tray.NotificationClicked();
  EXPECT_EQ(windows->history, QStringLiteral("m1/summary"));
}

TEST_F(AppShellTest, TheTrayClickOpensTheOwnMenuAtTheCursor) {
  shell->Start();
  driver.SetCursor({700, 650});
  driver.ClickTray(false);
  MessagePump::PumpOnce();
  TrayMenuWindow* first = shell->OwnMenu();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Window().isVisible());
  EXPECT_TRUE(driver.ShownMenus().empty()) << "not the native menu";
  EXPECT_TRUE(first->RowsReport().contains(shell->Title(QStringLiteral("quit")) + QLatin1Char('@')));
  EXPECT_EQ(first->Window().y() + first->Window().height(), 650);

  driver.ClickTray(true);
  MessagePump::PumpOnce();
  ASSERT_NE(shell->OwnMenu(), nullptr);
  EXPECT_TRUE(shell->OwnMenu()->Window().isVisible());
}

}  // namespace
