/*
 * Checks how the shell hosts the settings window: when it makes, raises, reopens and closes it,
 * and what it does with the window's events. Most tests replace the window and the dictation,
 * windows and services features with fakes that append to one shared log, so both the calls and
 * their order can be compared. The shell owns the window it gets from the factory, while the
 * fixture keeps only a plain pointer to the newest one. The last test wires the real program
 * instead, to see a language change reach the dictation captions. Stored settings are removed
 * before and after the tests that use the fakes, because a shell reads them from files that
 * outlive it.
 */
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <QtQuick/QQuickItem>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Foundation/CoreBridge/SettingsSections.h"
#include "Foundation/Stores/HoverSettingsStore.h"
#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Entry/Program.h"
#include "Hud/DictationHudWindow.h"
#include "Shell/AppShell.h"
#include "Shell/Dictation/DictationFeedback.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Shell/ShellHotkeys.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/MessagePump.h"
#include "Windows/Win32/Desk/LayoutTables.h"
#include "Windows/SmartKeyboardAvailabilityStore.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"

namespace {

using namespace Qt::StringLiterals;

// A settings window that writes what the shell asks of it into the test's log.
struct FakeSettingsWindow : ShellSettingsWindow {
  // A reference to the fixture's list, not a list of its own, so entries survive the window and
  // fall into one sequence with those of the features.
  QStringList& log;
  QString current;
  FakeSettingsWindow(QStringList& journal, const QString& section) : log(journal), current(section) {
    log.append(QStringLiteral("made ") + section);
  }
  void Show(const QString& section) override {
    current = section;
    log.append(QStringLiteral("show ") + section);
  }
  void ShowWindow() override { log.append(QStringLiteral("window")); }
  void BringToForeground() override { log.append(QStringLiteral("front")); }
  // Closed is emitted before Close returns, so the shell has given up the window by the time the
  // caller goes on. Nothing of the object is touched after the emit.
  void Close() override {
    log.append(QStringLiteral("close"));
    Q_EMIT Closed();
  }
  QString CurrentSection() const override { return current; }
  void ApplySmartKeyboardAvailability() override { log.append(QStringLiteral("availability")); }
};

// Only the overridden calls leave a trace; anything else the shell asks of its dictation goes to
// the base class and does not appear in the log.
struct HostDictation : ShellDictation {
  QStringList& log;
  explicit HostDictation(QStringList& journal) : log(journal) {}
  void InsertLast() override { log.append(QStringLiteral("dictation.InsertLast")); }
  bool ForgetRecognizer() override {
    log.append(QStringLiteral("dictation.ForgetRecognizer"));
    return true;
  }
};

struct HostWindows : ShellWindows {
  QStringList& log;
  explicit HostWindows(QStringList& journal) : log(journal) {}
  void OpenSignIn() override { log.append(QStringLiteral("windows.OpenSignIn")); }
  void CloseHud() override { log.append(QStringLiteral("windows.CloseHud")); }
  void Relanguage() override { log.append(QStringLiteral("windows.Relanguage")); }
  void WireAccountSettings(ShellSettingsWindow&) override { log.append(QStringLiteral("windows.WireAccountSettings")); }
};

struct HostServices : ShellServices {
  QStringList& log;
  explicit HostServices(QStringList& journal) : log(journal) {}
  void CancelBoardWork() override { log.append(QStringLiteral("services.CancelBoardWork")); }
  void OfferSelfUpdateIfReady() override { log.append(QStringLiteral("services.OfferSelfUpdateIfReady")); }
  void HuntAccountChanged() override { log.append(QStringLiteral("services.HuntAccountChanged")); }
  void CheckModelUpdate() override { log.append(QStringLiteral("services.CheckModelUpdate")); }
  // The revision is part of the entry, so a test can see that the argument came through: asking
  // for r2 logs "services.InstallModelUpdate r2".
  void InstallModelUpdate(const QString& revision) override { log.append(QStringLiteral("services.InstallModelUpdate ") + revision); }
  void CancelPendingHover() override { log.append(QStringLiteral("services.CancelPendingHover")); }
};

// Gives each test a shell on the simulated desk whose features are all fakes writing to one log.
class SettingsHostTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    // Has to come before the shell is made, so that no combination or section left in the files
    // can shape it.
    ForgetStoredSettings();
    ShellFeatures features;
    features.Dictation = std::make_shared<HostDictation>(log);
    features.Windows = std::make_shared<HostWindows>(log);
    features.Services = std::make_shared<HostServices>(log);
    // Called each time the shell needs a new window. It notes the language of the texts it was
    // given and the window's address, then hands ownership to the shell. The noted pointer is
    // therefore good only while the shell keeps that window.
    features.MakeSettingsWindow = [this](const Strings& strings, const QString& section) {
      language = strings.get_Language();
      auto window = std::make_unique<FakeSettingsWindow>(log, section);
      last = window.get();
      return window;
    };
    shell = std::make_unique<AppShell>(features);
  }
  void TearDown() override {
    shell.reset();
    // The sink is static and would outlast the shell, so it is cleared once the shell is gone.
    TranscriptTimeline::SetSink(nullptr);
    // The stored combinations and sections would reach the next test's shell.
    ForgetStoredSettings();
    DeskTest::TearDown();
  }
  static void ForgetStoredSettings() {
    for (const char* name : {"settings-section.txt", "press-actions.json", "subtitle-hotkey.json", "dictation-settings.json",
                             "meetings.json", "hover-settings.json"}) {
      QFile::remove(AppFolders::InRoot(QString::fromLatin1(name)));
    }
  }
  // Opens the window on a section the user chose in it, which the shell stores.
  void OpenOn(const QString& section) {
    // The fake's Show only notes the section; it is the SectionChanged event that makes the shell
    // store it. The log is emptied at the end, so the caller's expectations start after the
    // opening.
    shell->OpenSettings();
    last->Show(section);
    Q_EMIT last->SectionChanged(section);
    log.clear();
  }
  void PasteLastKeys() {
    // The chord only puts input on the desk. The shell's handler runs when the messages are
    // pumped, so a check made without the last two steps would come too early.
    driver.Chord({VK_LCONTROL, VK_LMENU, 'V'});
    driver.WaitInputIdle();
    MessagePump::PumpOnce();
  }

  QStringList log;
  QString language;  // of the last window made
  FakeSettingsWindow* last = nullptr;
  std::unique_ptr<AppShell> shell;
};

// For tests that build their own shell: the desk is set up, but there are no fakes and no log.
class SettingsHostWithoutWindow : public DeskTest {};

TEST_F(SettingsHostWithoutWindow, OpeningDoesNothingWhileTheProgramHasNoSettingsWindow) {
  // Made without features, so there is no factory for a settings window and each request below has
  // to end quietly.
  AppShell shell;
  shell.OpenSettings();
  shell.OpenSettingsSection(QStringLiteral("general"));
  shell.RelanguageEverything();
  EXPECT_EQ(shell.SettingsWindow(), nullptr);
}

TEST_F(SettingsHostTest, OpensOnTheStoredSectionOnceAndLaterOnlyBringsItForward) {
  const std::vector<CoreBridge::SettingsSection> sections = CoreBridge::SettingsSections();
  // The test takes the second entry, which would be out of range in a shorter list. A shell that
  // ignored the store and took the first section would be caught.
  ASSERT_GE(sections.size(), 2u);
  const CoreBridge::SettingsSection& chosen = sections[1];
  // A section has two names: Stored is what the file holds, Section is what the window is given,
  // as the next check expects.
  SelectedSectionStore().Save(chosen.Stored);

  shell->OpenSettings();
  // The account events are wired before the window is shown, and a newly made window is not
  // brought to the front separately.
  EXPECT_EQ(log, QStringList({QStringLiteral("made ") + chosen.Section, QStringLiteral("windows.WireAccountSettings"),
                              QStringLiteral("window")}));
  FakeSettingsWindow* first = last;
  log.clear();
  shell->OpenSettings();
  // No second "made" entry: the open window is shown and raised, and its section is left alone.
  EXPECT_EQ(log, QStringList({QStringLiteral("window"), QStringLiteral("front")}));
  EXPECT_EQ(shell->SettingsWindow(), first);

  Q_EMIT first->SectionChanged(QStringLiteral("about"));
  EXPECT_EQ(SelectedSectionStore().Load(), QStringLiteral("about"));
  // Both an empty name and one of only white space must leave "about" in the store.
  for (const QString& blank : {QString(), QStringLiteral(" \n")}) Q_EMIT first->SectionChanged(blank);
  EXPECT_EQ(SelectedSectionStore().Load(), QStringLiteral("about")) << "no name keeps the section last shown";
  first->Close();
  EXPECT_EQ(shell->SettingsWindow(), nullptr);
  log.clear();
  shell->OpenSettingsSection(QStringLiteral("hotkeys"));
  // An explicit section is shown as the last step, after the window exists, so it wins over the
  // stored "about".
  EXPECT_EQ(log.last(), QStringLiteral("show hotkeys"));
  EXPECT_NE(shell->SettingsWindow(), nullptr);
}

TEST_F(SettingsHostTest, TheWindowFollowsTheSmartKeyboardsAvailabilityWhileItIsOpen) {
  OpenOn(QStringLiteral("autoKeyboard"));
  EXPECT_TRUE(last->OtherLayoutSwitcher) << "the window can name another layout switcher";
  ASSERT_TRUE(last->KeyboardWatching);
  // The callback is set, yet it answers with no value, which is different from false: false would
  // say that a keyboard runs but does not watch.
  EXPECT_EQ(last->KeyboardWatching(), std::nullopt) << "no smart keyboard runs, so nothing is said of its watch";
  Q_EMIT SmartKeyboardAvailabilityStore::Events().Changed(&SmartKeyboardAvailabilityStore::Shared());
  // Runs the loop so that a queued delivery is counted too. After the window is closed, the same
  // call makes sure that nothing arrives late.
  QCoreApplication::processEvents();
  EXPECT_EQ(log, QStringList{QStringLiteral("availability")});
  last->Close();
  log.clear();
  Q_EMIT SmartKeyboardAvailabilityStore::Events().Changed(&SmartKeyboardAvailabilityStore::Shared());
  QCoreApplication::processEvents();
  EXPECT_EQ(log, QStringList()) << "a closed window hears nothing";
}

// The keyboard's state changes behind the program's back (a layout installed or removed): opening
// the settings window, bringing it forward, a new interface language and the tray's own menu each
// read it again.
TEST_F(SettingsHostTest, OpeningTheWindowTheTrayMenuAndANewLanguageReadTheKeyboardsAvailabilityAgain) {
  SmartKeyboardAvailabilityStore& store = SmartKeyboardAvailabilityStore::Shared();
  // True when either layout is present, so both are removed first; with the Ukrainian one left in,
  // the answer would never turn false.
  const auto russian = [&store] { return store.Current().HasRussianOrUkrainianLayout(); };
  driver.RemoveLayout(desk::kUkUa);
  driver.RemoveLayout(desk::kRuRu);
  // Brings the shared store to a known false before the first step installs a layout.
  store.Refresh();
  struct Step {
    const char* name;
    bool installed;  // whether the Russian layout is installed before the step
    std::function<void()> act;
  };
  // The steps alternate between installed and removed, so each expects the opposite of what the
  // store holds from the step before. A step that failed to read the state again would leave the
  // old answer and be noticed.
  const Step steps[] = {
      {"a new window", true, [this] { shell->OpenSettings(); }},
      {"the open window brought forward", false, [this] { shell->OpenSettings(); }},
      {"a new language without a window", true, [this] {
         last->Close();
         shell->RelanguageEverything();
       }},
      {"the tray's own menu", false, [this] { shell->ShowOwnMenu(10, 10); }},
  };
  for (const Step& step : steps) {
    if (step.installed) driver.InstallLayout(desk::kRuRu);
    else driver.RemoveLayout(desk::kRuRu);
    QCoreApplication::processEvents();
    // Guards the step: if the store had already followed the layout change by itself, the check
    // after the action would prove nothing.
    ASSERT_NE(russian(), step.installed) << step.name << ": nothing read it yet";
    step.act();
    // Waits instead of checking at once, since the new reading may finish after the action has
    // returned.
    EXPECT_TRUE(EventsUntil([&] { return russian() == step.installed; })) << step.name;
  }
  driver.InstallLayout(desk::kUkUa);
  // Readings still in the pool must end before the last refresh, or a late one could overwrite its
  // result in the store that other tests share.
  QThreadPool::globalInstance()->waitForDone();
  store.Refresh();
}

TEST_F(SettingsHostTest, ANewLanguageReopensTheWindowOnItsSectionElseOnGeneral) {
  OpenOn(QStringLiteral("dictation"));
  shell->RelanguageEverything();
  EXPECT_EQ(log.first(), QStringLiteral("close"));
  // The first three entries are the close, the making of the new window and the wiring of its
  // account events. From index 3 on come the showing, the return to the old section and, last, the
  // other windows' change of language.
  EXPECT_EQ(log.mid(3), QStringList({QStringLiteral("window"), QStringLiteral("show dictation"),
                                     QStringLiteral("windows.Relanguage")}));
  EXPECT_EQ(shell->SettingsWindow()->CurrentSection(), QStringLiteral("dictation"));

  // The window's own event takes the same road, in the language it names.
  for (const QString& code : {QStringLiteral("uk"), QStringLiteral("ru")}) {
    // With no section name on the window being replaced, the shell has nothing to return to and
    // falls back to general. The factory renews the pointer, so the second round clears the window
    // made in the first.
    last->current.clear();
    log.clear();
    Q_EMIT last->InterfaceLanguageChanged(code);
    EXPECT_EQ(log.first(), QStringLiteral("close"));
    EXPECT_EQ(shell->SettingsWindow()->CurrentSection(), QStringLiteral("general"));
    // The factory noted this from the texts it received, so the new window was really made in the
    // language the event named.
    EXPECT_EQ(language, code);
  }
}

TEST_F(SettingsHostTest, NoShortcutFiresWhileACombinationIsRecorded) {
  shell->Start();
  OpenOn(QStringLiteral("hotkeys"));
  // Without this, the empty set expected during recording could pass merely because nothing had
  // ever been registered.
  ASSERT_FALSE(shell->Combos().Registered().empty());
  PasteLastKeys();
  EXPECT_EQ(log, QStringList{QStringLiteral("dictation.InsertLast")});

  log.clear();
  Q_EMIT last->RecordingStateChanged(true);
  // The combinations are taken out of registration altogether while recording, so the keys pressed
  // next cause no call.
  EXPECT_TRUE(shell->Combos().Registered().empty());
  PasteLastKeys();
  EXPECT_TRUE(log.isEmpty());

  Q_EMIT last->RecordingStateChanged(false);
  // The end of recording alone brings them back; the window stays open and the shell is not
  // started again.
  EXPECT_FALSE(shell->Combos().Registered().empty());
  PasteLastKeys();
  EXPECT_EQ(log, QStringList{QStringLiteral("dictation.InsertLast")});
}

TEST_F(SettingsHostTest, EventsReachTheFeatures) {
  struct Case {
    const char* name;
    std::function<void(ShellSettingsWindow&)> raise;
    QStringList calls;
  };
  // Each row raises one event and lists the feature calls it must cause, compared as a whole so
  // that extra calls fail as well. The account row expects none. Changed recognition threads and a
  // removed model both lead to forgetting the recognizer.
  const Case cases[] = {
      {"sign-in", [](ShellSettingsWindow& w) { Q_EMIT w.SignInAsked(); }, {QStringLiteral("windows.OpenSignIn")}},
      {"style", [](ShellSettingsWindow& w) { Q_EMIT w.StyleChanged(); }, {QStringLiteral("windows.CloseHud")}},
      {"threads", [](ShellSettingsWindow& w) { Q_EMIT w.RecognitionThreadsChanged(); },
       {QStringLiteral("dictation.ForgetRecognizer")}},
      {"account", [](ShellSettingsWindow& w) { Q_EMIT w.AccountChanged(); }, {}},
      {"sign-out", [](ShellSettingsWindow& w) { Q_EMIT w.SignedOut(); }, {QStringLiteral("services.CancelBoardWork")}},
      {"about", [](ShellSettingsWindow& w) { Q_EMIT w.AboutOpened(); }, {QStringLiteral("services.OfferSelfUpdateIfReady")}},
      {"downloads", [](ShellSettingsWindow& w) { Q_EMIT w.DownloadsOpened(); }, {QStringLiteral("services.CheckModelUpdate")}},
      {"model update", [](ShellSettingsWindow& w) { Q_EMIT w.ModelUpdateAsked(QStringLiteral("r2")); },
       {QStringLiteral("services.InstallModelUpdate r2")}},
      {"model removed", [](ShellSettingsWindow& w) { Q_EMIT w.RecognitionRemoved(); }, {QStringLiteral("dictation.ForgetRecognizer")}},
      {"hover", [](ShellSettingsWindow& w) { Q_EMIT w.HoverChanged(); }, {QStringLiteral("services.CancelPendingHover")}},
  };
  OpenOn(QStringLiteral("general"));
  for (const Case& c : cases) {
    log.clear();
    c.raise(*last);
    EXPECT_EQ(log, c.calls) << c.name;
  }
  shell->Dispose();
  // Emptied after Dispose, so calls made by the disposal itself are not counted. The window object
  // is still there, and its events must now find nobody acting on them.
  log.clear();
  for (const Case& c : cases) c.raise(*last);
  EXPECT_TRUE(log.isEmpty()) << "a disposed shell acts on nothing";
}

TEST_F(SettingsHostTest, AnAccountChangeReachesTheReportsUntilTheShellIsDisposed) {
  shell->HuntAccountChanged();
  EXPECT_EQ(log, QStringList{QStringLiteral("services.HuntAccountChanged")});
  shell->Dispose();
  log.clear();
  shell->HuntAccountChanged();
  // Gives a call queued for later the chance to show up before the log is declared empty.
  QCoreApplication::processEvents();
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(SettingsHostTest, ChangedMeetingAndHoverKeysAreRegisteredAgain) {
  shell->Start();
  OpenOn(QStringLiteral("hotkeys"));
  // A character goes into the JSON as a number, so 'M' is stored as 77, the virtual key code of
  // that letter; 'H' below becomes 72.
  const nlohmann::json ctrlAltM = {{"keyCode", 'M'}, {"modifiers", ComboControl | ComboAlt}};
  MeetingSettingsStore().Save({{"hotkey", ctrlAltM}});
  // The window saves first and then raises the event, which carries no data: the shell has to take
  // the new combination from the store.
  Q_EMIT last->MeetingHotkeyChanged();
  EXPECT_TRUE(shell->Combos().Registered().count(QStringLiteral("meeting")));

  HoverSettingsStore hover;
  // Starts from the loaded settings and changes two entries, so the rest of the record keeps its
  // values.
  nlohmann::json settings = nlohmann::json::parse(hover.Load().toStdString());
  settings["comboForToggle"] = {{"keyCode", 'H'}, {"modifiers", ComboControl | ComboAlt}};
  settings["isEnabled"] = false;
  hover.Save(QString::fromStdString(settings.dump()));
  Q_EMIT last->HoverChanged();
  // The toggle stays registered while hover translation is off, as it is the key that can switch
  // it on again; only the hold itself is left out.
  EXPECT_TRUE(shell->Combos().Registered().count(QStringLiteral("hoverToggle")));
  EXPECT_FALSE(shell->Combos().Registered().count(QStringLiteral("hover"))) << "hover translation switched off";
}

// The interface language changed in the settings window, with the program wired as it starts: what
// the features make afterwards speaks the new language.
TEST_F(SettingsHostWithoutWindow, CaptionsMadeAfterTheSettingsChangeTheLanguageComeInIt) {
  const QString before = InterfaceLanguageStore().Load();
  InterfaceLanguageStore().Save(u"en"_s);
  std::unique_ptr<AppShell> shell;
  // The pointer is still empty here and is passed by reference, so what the features keep of it
  // can find the shell once it is assigned below.
  ShellFeatures features = Program::Features({}, shell);
  // An unchecked cast: it holds only because the program's own wiring puts a ProgramDictation
  // there.
  const auto dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
  shell = std::make_unique<AppShell>(features);
  const QString key = u"hud.recognizing"_s;
  // Answers an empty string while there is no caption window, so a missing window shows up as a
  // failed comparison and not as a crash.
  const auto status = [&] {
    DictationHudWindow* hud = features.Looks.Hud();
    return hud ? hud->View().Element(u"Status"_s)->property("text").toString().toStdString() : std::string();
  };
  dictation->Feedback()->OnHudMessage(key);
  // The baseline in English; without it, the later Russian text would not prove that anything had
  // changed.
  ASSERT_EQ(status(), Strings::For(u"en"_s).get_Item(key).toStdString());

  shell->OpenSettingsSection(u"general"_s);
  ShellSettingsWindow* settings = shell->SettingsWindow();
  ASSERT_NE(settings, nullptr);
  // What the language list of the window does.
  InterfaceLanguageStore().Save(u"ru"_s);
  // Raised after the choice is saved, the order a real change follows, so a reader of the store
  // and a listener to the event get the same language.
  Q_EMIT settings->InterfaceLanguageChanged(u"ru"_s);

  // The same key is sent again, so a different text can come only from the language in use.
  dictation->Feedback()->OnHudMessage(key);
  EXPECT_EQ(status(), Strings::For(u"ru"_s).get_Item(key).toStdString());
  // The shell goes before the features it was built from, then the pool is drained, and the static
  // sink is cleared last, when no background work is left to write to it.
  shell.reset();
  InterfaceLanguageStore().Save(before);
  features = {};
  QThreadPool::globalInstance()->waitForDone();
  TranscriptTimeline::SetSink(nullptr);
}

}  // namespace
