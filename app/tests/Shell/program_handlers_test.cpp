// The program as it starts, wired by its own features into its shell on the desk: the roads its
// windows take through the shell's answers (site pages, a new interface language, the report
// forms' consent switch and refusals, the keyboard report's draft, the history's export and
// deletion, the HUD after a style change, the wizard's end) and what the user sees or finds stored
// at their end.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge.h"
#include "Foundation/CoreBridge/LayoutFix.h"
#include "Foundation/RemoveTree.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Foundation/Stores/MeetingStore.h"
#include "History/HistoryWindow.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/ShownOnceStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Foundation/Stores/UsageWindowStore.h"
#include "Hud/DictationHudWindow.h"
#include "Onboarding/OnboardingStore.h"
#include "Shell/AppShell.h"
#include "Shell/SingleInstance.h"
#include "Settings/SettingsWindow.h"
#include "Speech/SherpaModelFiles.h"
#include "Web/LoginWindow.h"
#include "Windows/Win32/NetworkCost.h"
#include "test_files.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"
#include "qml_warnings.h"

namespace program_handlers_test {

using namespace Qt::StringLiterals;

class ProgramHandlersTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    onboarding = OnboardingStore().Load();
    ForgetStored();
    OnboardingStore().Save(OnboardingStore::kFinished);
    ReportConsentStore().Save(true);  // the log is written only with the consent
    AppLog::StartFresh();
  }
  void TearDown() override {
    Stop();
    ForgetStored();
    if (onboarding.isEmpty()) OnboardingStore().Reset();
    else OnboardingStore().Save(onboarding);
    DeskTest::TearDown();
  }
  static void ForgetStored() {
    for (const char* name : {"interface-language.txt", "report-consent.txt", "account.json", "settings-section.txt"}) {
      QFile::remove(AppFolders::InRoot(QString::fromLatin1(name)));
    }
  }

  // The program's features in its shell, as a plain start wires them.
  void Start() {
    // Only the windows there now: a window of this start may take the address of one long gone.
    earlier.clear();
    for (QWindow* window : QGuiApplication::topLevelWindows()) earlier.insert(window);
    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
  }
  void Stop() {
    QThreadPool::globalInstance()->waitForDone();
    if (shell) shell->Dispose();
    shell.reset();
    features = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The shown window of this program with that title.
  QQuickWindow* ShownWindow(const QString& title) const {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      auto* quick = qobject_cast<QQuickWindow*>(window);
      if (quick != nullptr && window->isVisible() && !earlier.contains(window) && window->title() == title) return quick;
    }
    return nullptr;
  }
  // The shown window of this program holding an item of that name.
  QQuickWindow* ShownWith(const QString& name) const {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      auto* quick = qobject_cast<QQuickWindow*>(window);
      if (quick == nullptr || !window->isVisible() || earlier.contains(window)) continue;
      if (DrawnNamed(quick->contentItem(), name) != nullptr) return quick;
    }
    return nullptr;
  }
  static QString Log() { return AppLog::Snapshot().join(u'\n'); }
  std::vector<QString> Opened() {
    std::vector<QString> opened;
    for (const std::u16string& uri : driver.OpenedUris()) opened.push_back(QString::fromStdU16String(uri));
    return opened;
  }

  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
  QString onboarding;  // the wizard's progress before the test
  QSet<QWindow*> earlier;  // the windows that were there before this program started
};

// The sign-in window's links open the core's site pages in the browser; a browser the system
// refuses to start leaves the user with nothing opened, which the log says.
TEST_F(ProgramHandlersTest, TheSignInWindowsLinksOpenTheSitePagesAndARefusalIsLogged) {
  Start();
  features.Windows->OpenSignIn();
  LoginWindow* login = features.Looks.SignIn();
  ASSERT_NE(login, nullptr);
  struct Case {
    const char* name;
    void (LoginWindow::*click)();
    QString page;
    bool refused;
  };
  for (const Case& c : {Case{"sign up", &LoginWindow::SignUp, u"signUp"_s, false},
                        Case{"forgotten password", &LoginWindow::Forgot, u"forgotPassword"_s, false},
                        Case{"sign up, browser refused", &LoginWindow::SignUp, u"signUp"_s, true}}) {
    driver.FailShellExecute(c.refused);
    const std::size_t before = Opened().size();
    (login->*c.click)();
    const std::vector<QString> opened = Opened();
    const QString address = CoreBridge::SitePage(c.page).toString();
    if (c.refused) {
      EXPECT_EQ(opened.size(), before) << c.name;
      EXPECT_TRUE(Log().contains(u"страница «"_s + c.page + u"» не открылась: "_s)) << c.name << "\n" << Log().toStdString();
    } else {
      ASSERT_EQ(opened.size(), before + 1) << c.name;
      EXPECT_EQ(opened.back(), address) << c.name;
    }
  }
  driver.FailShellExecute(false);
}

// A language chosen in the first-run wizard is stored, and everything open speaks it: the wizard
// comes back in it, the tray menu and an open settings window too.
TEST_F(ProgramHandlersTest, ALanguageChosenInTheWizardIsStoredAndEverythingOpenSpeaksIt) {
  InterfaceLanguageStore().Save(u"en"_s);
  OnboardingStore().Reset();
  Start();
  features.Windows->ShowFirstRun();
  shell->OpenSettingsSection(u"dictation"_s);
  const Strings english = Strings::For(u"en"_s);
  const Strings ukrainian = Strings::For(u"uk"_s);
  const auto wizard = [this] { return ShownWith(u"LanguageSlot"_s); };
  ASSERT_NE(wizard(), nullptr);
  const auto next = [&] { return DrawnNamed(wizard()->contentItem(), u"NextButton"_s)->property("text").toString(); };
  ASSERT_EQ(next(), english.get_Item(u"onboarding.next"_s));
  auto* languages = DrawnNamed(wizard()->contentItem(), u"LanguageSlot"_s);
  ASSERT_TRUE(QMetaObject::invokeMethod(languages, "chosen", Q_ARG(QString, u"uk"_s)));
  QCoreApplication::processEvents();

  EXPECT_EQ(InterfaceLanguageStore().Load(), u"uk"_s);
  ASSERT_NE(wizard(), nullptr) << "the wizard stays open";
  EXPECT_EQ(next(), ukrainian.get_Item(u"onboarding.next"_s)) << "the wizard in Ukrainian";
  const auto subtitlesItem = std::find_if(shell->MenuItems().begin(), shell->MenuItems().end(),
                                          [](const TrayItem& item) { return item.ActionId == u"subtitlesToggle"_s; });
  ASSERT_NE(subtitlesItem, shell->MenuItems().end());
  EXPECT_EQ(subtitlesItem->Title, ukrainian.get_Item(u"menu.subtitlesOn"_s)) << "the tray menu in Ukrainian";
  ASSERT_NE(shell->SettingsWindow(), nullptr);
  EXPECT_EQ(shell->SettingsWindow()->CurrentSection(), u"dictation"_s);
}

// Each history row counts the lines its entry shows: a subtitle session its lines, a dictation its one.
TEST_F(ProgramHandlersTest, TheHistoryCountsTheLinesEachEntryShows) {
  // Only this test's entries: an earlier test in this process may have left its own.
  QFile::remove(AppFolders::InRoot(u"transcripts.json"_s));
  const TranscriptStore transcripts;
  transcripts.Add(u"100"_s, u"history.source.dictation"_s, u"one dictation"_s, std::nullopt, std::nullopt, std::nullopt);
  transcripts.AddSubtitles(200, u"history.source.subtitles"_s,
                           nlohmann::json::array({{{"text", "Good evening"}}, {{"text", "How are you"}}}));
  Start();
  shell->OnAction(u"recentTranscriptions"_s);
  HistoryWindow* history = features.Looks.History();
  ASSERT_NE(history, nullptr);
  QStringList counts;
  for (const QVariant& row : history->Root()->property("rows").toList()) {
    counts.append(row.toMap().value(u"detail"_s).toString().section(u' ', 0, 0));
  }
  EXPECT_EQ(counts, (QStringList{u"2"_s, u"1"_s}));
}

// An entry with a null line shows its other lines; an entry the core cannot read is not written
// over by the history's next write: the file it was in is set aside whole, as a damaged one is.
TEST_F(ProgramHandlersTest, TheHistoryShowsAnEntryWithANullLineAndKeepsOneItCannotRead) {
  const QString path = AppFolders::InRoot(u"transcripts.json"_s);
  QFile::remove(path);
  QFile::remove(path + u".broken"_s);
  const QByteArray stored =
      R"([{"id":"a","startedAt":300,"sourceName":"history.source.subtitles","lines":[null,{"text":"ok"}],"dictationLines":[]},)"
      R"({"id":"b","startedAt":200,"sourceName":"history.source.dictation","lines":[],"dictationLines":[{"text":5,"kind":"dictation"}]},)"
      R"({"id":"c","startedAt":100,"sourceName":"history.source.dictation","lines":[],"dictationLines":[{"text":"gone","kind":"dictation"}]}])";
  WriteBytes(path, stored);
  Start();
  shell->OnAction(u"recentTranscriptions"_s);
  HistoryWindow* history = features.Looks.History();
  ASSERT_NE(history, nullptr);
  const auto rows = [history] { return history->Root()->property("rows").toList(); };
  ASSERT_EQ(rows().size(), 2) << "the null line's entry and the plain one";
  EXPECT_EQ(rows()[0].toMap().value(u"detail"_s).toString().section(u' ', 0, 0), u"1"_s);

  // The user deletes the oldest entry: the history is written again.
  ASSERT_TRUE(QMetaObject::invokeMethod(history->Root(), "rowPressed", Q_ARG(int, 1)));
  ASSERT_TRUE(QMetaObject::invokeMethod(history->Root(), "deleteClicked"));
  EXPECT_EQ(rows().size(), 1);
  EXPECT_EQ(ReadBytes(path + u".broken"_s), stored) << "what could not be read is kept";
  const QByteArray written = ReadBytes(path);
  EXPECT_TRUE(written.contains("\"ok\"") && !written.contains("gone")) << written.toStdString();
  QFile::remove(path + u".broken"_s);
}

// A history file whose root is no list holds nothing the program wrote: it is set aside as a
// damaged one is, never written over by the next entry.
TEST_F(ProgramHandlersTest, AHistoryFileThatIsNoListIsSetAside) {
  const QString path = AppFolders::InRoot(u"transcripts.json"_s);
  QFile::remove(path + u".broken"_s);
  const QByteArray stored = R"({"entries":[{"id":"a"}]})";
  WriteBytes(path, stored);
  Start();
  shell->OnAction(u"recentTranscriptions"_s);
  HistoryWindow* history = features.Looks.History();
  ASSERT_NE(history, nullptr);
  EXPECT_TRUE(history->Root()->property("rows").toList().isEmpty());
  EXPECT_EQ(ReadBytes(path + u".broken"_s), stored) << "set aside, not lost";
  EXPECT_FALSE(QFile::exists(path));
  QFile::remove(path + u".broken"_s);
}

// A Cancel on the notice before naming the speakers names no one: no roster opens, and the notice
// is not asked again.
TEST_F(ProgramHandlersTest, CancellingTheSpeakerNamingNoticeOpensNoRoster) {
  QFile::remove(AppFolders::InRoot(u"shown-once.json"_s));
  const MeetingStore store;
  const QString meeting = store.Begin(u"Call"_s, u"Zoom"_s);
  store.AddLine(meeting, u"me"_s, u"Let us start"_s, 2.5, u"en"_s, {}, {}, 0.0);
  Start();
  shell->OnAction(u"recentTranscriptions"_s);
  HistoryWindow* history = features.Looks.History();
  ASSERT_NE(history, nullptr);
  history->OpenMeeting(meeting, u"raw"_s);
  ASSERT_TRUE(EventsUntil([&] { return history->ShownMeeting() == meeting; }));
  int asked = 0;
  history->SetQuestion([&asked](QString, QString, QString) -> QCoro::Task<bool> {
    ++asked;
    co_return false;
  });
  ASSERT_TRUE(QMetaObject::invokeMethod(history->Root(), "speakersClicked"));
  QCoreApplication::processEvents();
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    EXPECT_FALSE(window->isVisible() && window->transientParent() == &history->Window()) << "a roster opened";
  }
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(ShownOnceStore().WasShown(u"speakerNamingNotice"_s));
}

// The demonstrations window is titled in the interface language, as its heading is.
TEST_F(ProgramHandlersTest, TheDemonstrationsWindowIsTitledInTheInterfaceLanguage) {
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    InterfaceLanguageStore().Save(language);
    Start();
    shell->OnMenuAction(u"demo"_s);
    QCoreApplication::processEvents();
    const QString title = Strings::For(language).get_Item(u"demo.title"_s);
    QQuickWindow* demo = ShownWindow(title);
    ASSERT_NE(demo, nullptr) << language.toStdString() << ": " << title.toStdString();
    EXPECT_EQ(demo->title() == u"Demo"_s, language == u"en"_s) << language.toStdString();
    QQuickItem* heading = DrawnNamed(demo->contentItem(), u"DemoHeading"_s);
    ASSERT_NE(heading, nullptr) << language.toStdString();
    EXPECT_EQ(heading->property("text").toString(), title) << language.toStdString();
    Stop();
  }
}

// Each report window without the report consent offers the way to it: the settings window opens
// on the general section, wherever it stood, with the consent's switch glowing.
TEST_F(ProgramHandlersTest, EveryReportWindowLeadsToTheConsentSwitchInTheSettings) {
  ReportConsentStore().Save(false);
  Start();
  const Strings texts = AppShell::InterfaceStrings();
  struct Case {
    const char* role;
    const char* title;
  };
  for (const Case& c : {Case{"suggestFeature", "featureRequest.window.title"},
                        Case{"reportLastDictation", "bugReport.window.title"},
                        Case{"newBugReport", "bugReport.form.title"},
                        Case{"myReports", "reports.window.title"}}) {
    shell->OpenSettingsSection(u"dictation"_s);
    shell->OnMenuAction(QString::fromLatin1(c.role));
    QCoreApplication::processEvents();
    QQuickWindow* report = ShownWindow(texts.get_Item(QString::fromLatin1(c.title)));
    ASSERT_NE(report, nullptr) << c.role;
    QQuickItem* root = DrawnWithSignal(report->contentItem(), "consentClicked()");
    ASSERT_NE(root, nullptr) << c.role;
    ASSERT_TRUE(QMetaObject::invokeMethod(root, "consentClicked")) << c.role;
    QCoreApplication::processEvents();
    auto* settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
    ASSERT_NE(settings, nullptr) << c.role;
    EXPECT_EQ(settings->CurrentSection(), u"general"_s) << c.role;
    EXPECT_EQ(settings->GlowingTarget(), u"reportConsent.toggle"_s) << c.role;
    report->close();
    QCoreApplication::processEvents();
  }
}

// With the consent, a report asked for while a dictation is under way is refused on the HUD, which
// says why for a moment; no report window opens.
TEST_F(ProgramHandlersTest, AReportAskedForDuringADictationIsRefusedOnTheHud) {
  driver.SetDefault(driver.AddMicrophone(u"USB Mic"));
  Start();
  shell->Start();
  shell->OnMenuAction(u"plainDictation"_s);
  ASSERT_TRUE(EventsUntil([&] { return features.Dictation->State() != DictationSession::State::Idle; }));
  const Strings texts = AppShell::InterfaceStrings();
  for (const char* role : {"reportLastDictation", "suggestFeature"}) {
    shell->OnAction(QString::fromLatin1(role));
    QCoreApplication::processEvents();
    DictationHudWindow* hud = features.Looks.Hud();
    ASSERT_NE(hud, nullptr) << role;
    EXPECT_EQ(hud->View().Element(u"Status"_s)->property("text").toString(), texts.get_Item(u"bugReport.busy"_s)) << role;
    EXPECT_EQ(ShownWindow(texts.get_Item(u"bugReport.window.title"_s)), nullptr) << role;
    EXPECT_EQ(ShownWindow(texts.get_Item(u"featureRequest.window.title"_s)), nullptr) << role;
  }
  shell->OnMenuAction(u"plainDictation"_s);
}

// With the consent, a report asked for during a meeting or live subtitles, which keep the HUD
// hidden, is refused in the tray's notice, which says why; no report window opens.
TEST_F(ProgramHandlersTest, AReportAskedForDuringAMeetingOrSubtitlesIsRefusedWhereItIsSeen) {
  driver.SetDefault(driver.AddMicrophone(u"USB Mic"));
  Start();
  shell->Start();
  const Strings texts = AppShell::InterfaceStrings();
  const auto balloonTexts = [&] {
    QStringList shown;
    if (const auto tray = driver.TrayState()) {
      for (const desk::Balloon& balloon : tray->balloons) shown.append(QString::fromStdU16String(balloon.text));
    }
    return shown;
  };
  struct Road {
    const char* name;
    const char* action;
    std::function<bool()> running;
  };
  const std::vector<Road> roads{
      {"a meeting", "recordMeeting", [&] { return features.Meetings->Running(); }},
      {"live subtitles", "subtitlesToggle", [&] { return features.Subtitles->Exists(); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    shell->OnAction(QString::fromLatin1(road.action));
    ASSERT_TRUE(road.running());
    for (const char* role : {"reportLastDictation", "suggestFeature"}) {
      const qsizetype before = balloonTexts().size();
      shell->OnAction(QString::fromLatin1(role));
      QCoreApplication::processEvents();
      EXPECT_EQ(balloonTexts().mid(before), QStringList{texts.get_Item(u"bugReport.busy"_s)}) << role;
      EXPECT_EQ(ShownWindow(texts.get_Item(u"bugReport.window.title"_s)), nullptr) << role;
      EXPECT_EQ(ShownWindow(texts.get_Item(u"featureRequest.window.title"_s)), nullptr) << role;
    }
    shell->OnAction(QString::fromLatin1(road.action));
    ASSERT_TRUE(EventsUntil([&] { return !road.running() && features.Dictation->State() == DictationSession::State::Idle; }));
  }
}

// A style chosen in the settings drops the HUD drawn in the old one; the next dictation makes it
// anew.
TEST_F(ProgramHandlersTest, AStyleChangeDropsTheHudAndTheNextDictationMakesItAnew) {
  driver.SetDefault(driver.AddMicrophone(u"USB Mic"));
  Start();
  shell->Start();
  ASSERT_NE(features.Looks.Hud(), nullptr) << "made at start";
  shell->OpenSettingsSection(u"dictation"_s);
  Q_EMIT shell->SettingsWindow()->StyleChanged();
  EXPECT_EQ(features.Looks.Hud(), nullptr);
  shell->OnMenuAction(u"plainDictation"_s);
  EXPECT_TRUE(EventsUntil([&] { return features.Looks.Hud() != nullptr && features.Looks.Hud()->Window().isVisible(); }));
  shell->OnMenuAction(u"plainDictation"_s);
}

// The wizard's restart, offered while the microphone stays blocked after the user went to its
// settings: the program's own file is started anew through the system's shell, carrying the
// restart mark, and the program closes without the wizard counted as left by the user. A start
// the system refuses is logged and leaves the program and its wizard as they were.
TEST_F(ProgramHandlersTest, TheWizardsRestartStartsTheProgramAnewWithoutCountingTheWizardAsLeft) {
  driver.SetRegistryText(HKEY_CURRENT_USER,
                         u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\microphone",
                         u"Value", u"Deny");
  OnboardingStore().Save(u"permissions"_s);
  QFile::remove(AppFolders::InRoot(u"usage-consent.txt"_s));  // unanswered: the wizard's events wait in their queue
  const UsageWindowStore queue = UsageWindowStore().OnboardingQueue();
  queue.TryClear();
  Start();
  features.Windows->ShowFirstRun();
  QQuickWindow* wizard = nullptr;
  ASSERT_TRUE(EventsUntil([&] { return (wizard = ShownWith(u"Permissions"_s)) != nullptr; }));
  const auto page = [&] { return DrawnNamed(wizard->contentItem(), u"Permissions"_s); };
  Click(DrawnNamed(wizard->contentItem(), u"PermissionAction"_s));  // to the system's microphone settings
  ASSERT_TRUE(EventsUntil([&] { return page() != nullptr && page()->property("rowState") == u"needsRestart"_s; }))
      << "the restart is offered once the microphone stays blocked";

  const std::size_t opened = Opened().size();
  driver.FailShellExecute(true);
  Click(DrawnNamed(wizard->contentItem(), u"PermissionAction"_s));
  EXPECT_TRUE(Log().contains(u"перезапуск: не вышло — код Windows 2"_s)) << Log().toStdString();
  EXPECT_FALSE(shell->IsDisposed()) << "a refused start keeps the program";
  EXPECT_TRUE(features.Windows->FirstRunOpen());
  driver.FailShellExecute(false);

  Click(DrawnNamed(wizard->contentItem(), u"PermissionAction"_s));
  ASSERT_EQ(Opened().size(), opened + 1);
  EXPECT_EQ(Opened().back(), u"C:\\Pelkovox\\Pelkovox.exe"_s) << "the program's own file";
  EXPECT_TRUE(shell->IsDisposed()) << "this copy closes for the new one";
  EXPECT_FALSE(qEnvironmentVariableIsSet(SingleInstance::RestartVariable)) << "later children start as ordinary launches";
  wizard->close();  // the old copy's windows go as it ends
  QStringList outcomes;
  for (const nlohmann::json& event : queue.Load().value("queue", nlohmann::json::array())) {
    outcomes.append(QString::fromStdString(event.dump()));
  }
  EXPECT_TRUE(outcomes.join(u'\n').contains(u"restart"_s)) << outcomes.join(u'\n').toStdString();
  EXPECT_FALSE(outcomes.join(u'\n').contains(u"abandoned"_s)) << outcomes.join(u'\n').toStdString();
}

// The wizard holds the recognition tier's switch back while it is open; closed by the user, it lets
// the switch run, which here, on a connection that costs, puts the download off.
TEST_F(ProgramHandlersTest, TheWizardClosedByTheUserLetsTheRecognitionTierSwitchRun) {
  const QDir models(AppFolders::get_RecognitionModels());
  for (const QString& name : SherpaModelFiles::FileNames) QFile::remove(models.filePath(name));
  RemoveTree(models.filePath(u"ModelsRegistry"_s));
  driver.SetConnectionCost(NLM_CONNECTION_COST_FIXED);
  OnboardingStore().Reset();
  Start();
  features.Windows->ShowFirstRun();
  ASSERT_TRUE(features.Windows->FirstRunOpen());
  QQuickWindow* wizard = ShownWith(u"LanguageSlot"_s);
  ASSERT_NE(wizard, nullptr);
  const QString putOff = u"уровень распознавания «tuned»: отложено — соединение лимитное"_s;
  AppLog::StartFresh();
  wizard->close();
  EXPECT_TRUE(EventsUntil([&] { return Log().contains(putOff); })) << Log().toStdString();
  EXPECT_FALSE(features.Windows->FirstRunOpen());
  QThreadPool::globalInstance()->waitForDone();
}

// A lexicon image holding no word, in place of whatever an earlier test loaded.
QByteArray EmptyLexicon() {
  QByteArray image(36, '\0');
  image[0] = 3;  // the format's version; no words, no root, no checksum follow
  return image;
}

// The keyboard report, asked for by its key after a wrong-layout repair, opens with the smart
// keyboard's draft of that repair; once the consent was withdrawn the repair is forgotten, and
// the consent given again brings no draft of it back.
TEST_F(ProgramHandlersTest, TheKeyboardReportCarriesTheLastRepairUntilTheConsentIsWithdrawn) {
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    ASSERT_TRUE(CoreBridge::LayoutFixLexiconLoad(language, EmptyLexicon())) << language.toStdString();
  }
  QFile::remove(AppFolders::InRoot(u"autokeyboard.json"_s));
  Start();
  features.Services->StartSmartKeyboard();
  const desk::App notepad = driver.Notepad();
  const auto field = driver.AddField(notepad.window, {});
  driver.SetAppLayout(notepad.window, 0x04090409);
  driver.WaitInputIdle();
  for (const char key : std::string("GHBDTN ")) driver.Tap(key == ' ' ? VK_SPACE : static_cast<UINT>(key));
  ASSERT_TRUE(EventsUntil([&] { return driver.FieldText(field) == u"привет "; }));

  const QString title = AppShell::InterfaceStrings().get_Item(u"keyboardReport.window.title"_s);
  const auto draft = [&]() -> QString {
    QQuickWindow* report = ShownWindow(title);
    QQuickItem* root = report ? DrawnWithSignal(report->contentItem(), "consentClicked()") : nullptr;
    return root ? root->property("text").toString() : u"(no window)"_s;
  };
  shell->OnAction(u"reportKeyboard"_s);
  ASSERT_TRUE(EventsUntil([&] { return ShownWindow(title) != nullptr; }));
  EXPECT_TRUE(draft().contains(u"ghbdtn"_s)) << draft().toStdString();
  EXPECT_TRUE(draft().contains(u"привет"_s)) << draft().toStdString();
  ShownWindow(title)->close();
  QCoreApplication::processEvents();

  ReportConsentStore().Save(false);
  QCoreApplication::processEvents();
  ReportConsentStore().Save(true);
  QCoreApplication::processEvents();
  shell->OnAction(u"reportKeyboard"_s);
  QThreadPool::globalInstance()->waitForDone();
  for (int round = 0; round < 20; ++round) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(ShownWindow(title), nullptr) << "the forgotten repair makes no draft: " << draft().toStdString();
  features.Services->DisposeTranslatorAndKeyboard();
}

// A meeting's transcript saved where no file can be made: the tray tells the user the file
// was not saved, the log says why, and no file claims to be the export. The meeting deleted then
// leaves the store, and a click on the notification brings the history back.
TEST_F(ProgramHandlersTest, AFailedExportIsToldByTheTrayADeletionIsLoggedAndTheNotificationReopensTheHistory) {
  const MeetingStore store;
  const QString meeting = store.Begin(u"Call"_s, u"Zoom"_s);
  store.AddLine(meeting, u"me"_s, u"Let us start"_s, 2.5, u"en"_s, {}, {}, 0.0);
  Start();
  shell->Start();
  shell->OnAction(u"recentTranscriptions"_s);
  HistoryWindow* history = features.Looks.History();
  ASSERT_NE(history, nullptr);
  history->OpenMeeting(meeting, u"raw"_s);
  ASSERT_TRUE(EventsUntil([&] { return history->ShownMeeting() == meeting; }));
  // A file stands where the folder would have to be.
  QFile blocker(profile.path() + u"/exports"_s);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString target = blocker.fileName() + u"/Call.md"_s;
  // The user's answer in the save dialog.
  history->SetSavePathChooser([target](HistoryWindow::SaveQuestion) -> QCoro::Task<QString> { co_return target; });
  ASSERT_TRUE(QMetaObject::invokeMethod(history->Root(), "downloadContentClicked"));

  const Strings texts = AppShell::InterfaceStrings();
  const auto balloons = [&] {
    const std::optional<desk::TrayIcon> icon = driver.TrayState();
    return icon ? icon->balloons : std::vector<desk::Balloon>();
  };
  ASSERT_TRUE(EventsUntil([&] { return !balloons().empty(); }));
  EXPECT_EQ(QString::fromStdU16String(balloons().back().title), texts.get_Item(u"meeting.save.failed.title"_s));
  EXPECT_EQ(QString::fromStdU16String(balloons().back().text), texts.get_Item(u"meeting.save.failed.textBody"_s));
  EXPECT_FALSE(QFile::exists(target));
  // The failure's kind reads as its type is written, not as the compiler mangles it.
  EXPECT_TRUE(Log().contains(u"история: StoreException: "_s)) << Log().toStdString();

  // The meeting deleted, the user confirming: gone from the store, and the log names the record.
  history->SetQuestion([](QString, QString, QString) -> QCoro::Task<bool> { co_return true; });
  ASSERT_TRUE(QMetaObject::invokeMethod(history->Root(), "deleteMeetingClicked"));
  EXPECT_TRUE(EventsUntil([&] { return !store.Load(meeting).has_value(); }));
  EXPECT_TRUE(Log().contains(u"история: удалена запись "_s + meeting)) << Log().toStdString();

  history->Window().close();
  QCoreApplication::processEvents();
  ASSERT_EQ(features.Looks.History(), nullptr);
  driver.ClickBalloon();
  ASSERT_TRUE(EventsUntil([&] { return features.Looks.History() != nullptr; }));
  EXPECT_TRUE(features.Looks.History()->Window().isVisible());
}

}  // namespace program_handlers_test
