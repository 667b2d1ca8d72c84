// The start-up problems window with the program wired as it starts: its colours in the light and
// dark themes, and a card's button opening the settings at its section and tab.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Onboarding/OnboardingStore.h"
#include "Settings/SettingsWindow.h"
#include "Shell/AppShell.h"
#include "Shell/ShellHotkeys.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"
#include "contrast.h"
#include "qml_warnings.h"
#include "test_files.h"
#include "tests/Settings/settings_blocks.h"

namespace {

using namespace Qt::StringLiterals;

QQuickItem* ItemNamed(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = ItemNamed(child, name)) return found;
  }
  return nullptr;
}

// The open start-up problems window, found by its title as the user sees it.
QQuickWindow* ProblemsWindow() {
  const QString title = AppShell::InterfaceStrings().get_Item(u"startupProblems.title"_s);
  for (QWindow* window : QGuiApplication::allWindows()) {
    auto* quick = qobject_cast<QQuickWindow*>(window);
    if (quick != nullptr && quick->isVisible() && quick->title() == title) return quick;
  }
  return nullptr;
}

// One picture of the window, under the build folder's "startup-problems-snapshots".
void Snapshot(QQuickWindow& window, const QString& name) {
  QCoreApplication::processEvents();
  const QString folder = QCoreApplication::applicationDirPath() + u"/startup-problems-snapshots"_s;
  QDir().mkpath(folder);
  EXPECT_TRUE(window.grabWindow().save(folder + u'/' + name + u".png"_s)) << name.toStdString();
}

class StartupProblemsProgramTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    language = InterfaceLanguageStore().Load();
    OnboardingStore().Save(OnboardingStore::kFinished);
    // Another program holds the start/stop combination (Ctrl+Alt+S).
    driver.HoldComboAsOtherApp(MOD_CONTROL | MOD_ALT, 'S');
  }
  void TearDown() override {
    if (shell) shell->Dispose();
    shell.reset();
    if (features.Services) features.Services->DisposeTranslatorAndKeyboard();
    features = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThreadPool::globalInstance()->waitForDone();
    TranscriptTimeline::SetSink(nullptr);
    QGuiApplication::setPalette(QPalette());
    InterfaceLanguageStore().Save(language);
    DeskTest::TearDown();
  }

  void StartProgram() {
    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    shell->Start();
  }
  // The tray's warning item opens the window.
  QQuickItem* OpenFromTheMenu() {
    shell->OnMenuAction(u"hotkeyWarning"_s);
    QCoreApplication::processEvents();
    QQuickWindow* window = ProblemsWindow();
    return window != nullptr ? ItemNamed(window->contentItem(), u"Root"_s) : nullptr;
  }

  // The titles of the window's cards, in order.
  QStringList CardTitles() {
    QStringList titles;
    if (QQuickItem* root = OpenFromTheMenu()) {
      for (const QVariant& card : root->property("cards").toList()) titles.append(card.toMap().value(u"title"_s).toString());
    }
    return titles;
  }
  QString Text(const char* key) const { return AppShell::InterfaceStrings().get_Item(QString::fromLatin1(key)); }

  QString language;
  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
};

QPalette Dark() {
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
  palette.setColor(QPalette::WindowText, Qt::white);
  return palette;
}

// Every text of the window reads on what it is drawn over, in both themes and each language.
// A first start: the wizard is open when the start-up check comes, and the problems are shown
// once it has closed, not over it and not never.
TEST_F(StartupProblemsProgramTest, AnOpenWizardHoldsTheProblemsBackUntilItCloses) {
  OnboardingStore().Reset();
  StartProgram();
  ASSERT_TRUE(features.Windows->FirstRunOpen());
  QElapsedTimer waited;
  waited.start();
  EventsUntil([&] { return waited.elapsed() >= AppShell::StartupProblemsDelayMs + 1500; });
  EXPECT_EQ(ProblemsWindow(), nullptr) << "not over the wizard";

  const QString wizardTitle = Text("onboarding.window.title");
  for (QWindow* window : QGuiApplication::allWindows()) {
    if (window->isVisible() && window->title().startsWith(wizardTitle)) window->close();
  }
  ASSERT_TRUE(EventsUntil([&] { return !features.Windows->FirstRunOpen(); }));
  EXPECT_TRUE(EventsUntil([] { return ProblemsWindow() != nullptr; })) << "shown once the wizard closed";
  OnboardingStore().Save(OnboardingStore::kFinished);
}

TEST_F(StartupProblemsProgramTest, TheWindowsTextsReadInTheLightAndTheDarkTheme) {
  for (const char* code : {"en", "ru", "uk"}) {
    InterfaceLanguageStore().Save(QString::fromLatin1(code));
    for (const bool dark : {false, true}) {
      QGuiApplication::setPalette(dark ? Dark() : QPalette(QColor(0xF0, 0xF0, 0xF0)));
      StartProgram();
      QQuickItem* root = OpenFromTheMenu();
      ASSERT_NE(root, nullptr) << code;
      ASSERT_EQ(root->property("cards").toList().size(), 1) << "the refused combination";
      const QVariantMap brushes = root->property("brushes").toMap();
      const auto brush = [&](const char* key) { return brushes.value(QString::fromLatin1(key)).value<QColor>(); };
      const QColor grey(0x80, 0x80, 0x80);
      for (const char* key : {"ContentBrush", "CardBrush", "HeadingBrush", "TitleBrush", "ItemBrush", "CaptionBrush"}) {
        EXPECT_NE(brush(key), grey) << key << (dark ? " dark" : " light");
      }
      EXPECT_GE(Contrast(brush("HeadingBrush"), brush("ContentBrush")), 4.5) << code << dark;
      // The card's button is drawn in the window's colour, the close button in the card's.
      EXPECT_GE(Contrast(brush("ItemBrush"), brush("ContentBrush")), 4.5) << code << dark;
      QQuickItem* button = ItemNamed(root, u"OpenSettings0"_s);
      ASSERT_NE(button, nullptr);
      const auto* back = button->property("background").value<QQuickItem*>();
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(back->property("color").value<QColor>(), brush("ContentBrush")) << code << dark;
      for (const char* text : {"TitleBrush", "ItemBrush", "CaptionBrush"}) {
        EXPECT_GE(Contrast(brush(text), brush("CardBrush")), 4.5) << text << " " << code << (dark ? " dark" : " light");
      }
      Snapshot(*ProblemsWindow(), u"%1-%2"_s.arg(QString::fromLatin1(code), dark ? u"dark"_s : u"light"_s));
      shell->Dispose();
      shell.reset();
      features.Services->DisposeTranslatorAndKeyboard();
      features = {};
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
}

// The refused start/stop key's card opens the recording section on its general tab, though the
// user had left that section on another tab.
TEST_F(StartupProblemsProgramTest, ACardsButtonOpensItsSectionAtItsTab) {
  StartProgram();
  shell->OpenSettingsSection(u"recording"_s);
  auto* settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
  ASSERT_NE(settings, nullptr);
  settings->ChooseTab(u"recording"_s, u"advanced"_s);
  shell->OpenSettingsSection(u"general"_s);

  QQuickItem* root = OpenFromTheMenu();
  ASSERT_NE(root, nullptr);
  QQuickItem* button = ItemNamed(root, u"OpenSettings0"_s);
  ASSERT_NE(button, nullptr);
  QMetaObject::invokeMethod(button, "clicked");
  QCoreApplication::processEvents();
  ASSERT_EQ(shell->SettingsWindow(), settings);
  EXPECT_EQ(settings->CurrentSection(), u"recording"_s);
  EXPECT_EQ(settings->SubTab(u"recording"_s), u"general"_s);
}

// The refused smart keyboard toggle and undo combinations: each card names its combination and
// opens the smart keyboard's general tab, where their recorders are.
TEST_F(StartupProblemsProgramTest, ASmartKeyboardCardNamesItsCombinationAndOpensItsRecorder) {
  struct Case {
    const char* role;
    const char* settings;
    UINT key;
  };
  const Case cases[] = {
      {"autoKeyboardToggle", R"({"enabled":true,"toggleCombo":{"keyCode":75,"modifiers":6}})", 'K'},
      {"autoKeyboardUndo", R"({"enabled":true,"undo":{"kind":"combo","combo":{"keyCode":85,"modifiers":6}}})", 'U'},
  };
  const QString path = AppFolders::InRoot(u"autokeyboard.json"_s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role);
    WriteBytes(path, c.settings);
    driver.HoldComboAsOtherApp(MOD_CONTROL | MOD_ALT, c.key);
    StartProgram();
    ASSERT_EQ(shell->Combos().Refused().count(QString::fromLatin1(c.role)), 1u);
    QQuickItem* root = OpenFromTheMenu();
    ASSERT_NE(root, nullptr);
    const QVariantMap card = root->property("cards").toList().value(0).toMap();
    const QVariantMap issue = card.value(u"hotkeys"_s).toList().value(0).toMap();
    EXPECT_EQ(issue.value(u"caps"_s).toStringList(), (QStringList{u"Ctrl"_s, u"Alt"_s, QString(QChar(c.key))}));
    QMetaObject::invokeMethod(ItemNamed(root, u"OpenSettings0"_s), "clicked");
    QCoreApplication::processEvents();
    auto* settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->CurrentSection(), u"autoKeyboard"_s);
    EXPECT_EQ(settings->SubTab(u"autoKeyboard"_s), u"general"_s);
    EXPECT_NE(settings->Recorder(QString::fromLatin1(c.role)), nullptr);
    shell->Dispose();
    shell.reset();
    features.Services->DisposeTranslatorAndKeyboard();
    features = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QFile::remove(path);
}

// A damaged press-actions file is set aside by whichever read of the start meets it first (the
// tray menu's labels do, before the keys are registered); the card that tells it shows either way.
TEST_F(StartupProblemsProgramTest, ADamagedPressActionsFileIsToldWhoeverMeetsItFirst) {
  const QString path = AppFolders::InRoot(u"press-actions.json"_s);
  WriteBytes(path, "[1]");
  StartProgram();
  EXPECT_TRUE(QFile::exists(path + u".broken"_s));
  EXPECT_EQ(CardTitles(), (QStringList{Text("startupProblems.hotkeys.title"), Text("startupProblems.pressActions.title")}));
  QFile::remove(path);
  QFile::remove(path + u".broken"_s);
}

// A start whose data folder takes no file, whose history cannot be read or whose dictation keys
// cannot be read says so in the window, and the unreadable files are left as they are; the data
// folder's card opens the window even over a first start's wizard, which could keep no answer.
TEST_F(StartupProblemsProgramTest, AStartThatKeepsNothingOrReadsNoHistoryOrKeysSaysSo) {
  const auto stop = [this] {
    shell->Dispose();
    shell.reset();
    features.Services->DisposeTranslatorAndKeyboard();
    features = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  const QString history = AppFolders::InRoot(u"transcripts.json"_s);
  WriteBytes(history, "[]");
  {
    const UnreadableFile unreadable(history);
    StartProgram();
    EXPECT_EQ(CardTitles(), (QStringList{Text("startupProblems.hotkeys.title"), Text("startupProblems.history.title")}));
    stop();
  }
  EXPECT_EQ(ReadBytes(history), "[]");
  QFile::remove(history);

  const QString keys = AppFolders::InRoot(u"press-actions.json"_s);
  const QByteArray stored = R"({"pushToTalk":{"keyCode":68,"modifiers":3}})";
  WriteBytes(keys, stored);
  {
    const UnreadableFile unreadable(keys);
    StartProgram();
    QQuickItem* root = OpenFromTheMenu();
    ASSERT_NE(root, nullptr);
    const QVariantList cards = root->property("cards").toList();
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0].toMap().value(u"hotkeys"_s).toList().size(), 3) << "the start/stop key and both dictation keys";
    stop();
  }
  EXPECT_EQ(ReadBytes(keys), stored);
  QFile::remove(keys);

  OnboardingStore().Reset();
  const ReadOnlyFolder readOnly(AppFolders::Root());
  StartProgram();
  ASSERT_TRUE(EventsUntil([] { return ProblemsWindow() != nullptr; })) << "opened by itself";
  EXPECT_EQ(CardTitles(), (QStringList{Text("startupProblems.hotkeys.title"), Text("startupProblems.dataFolder.title")}));
  QQuickItem* root = ItemNamed(ProblemsWindow()->contentItem(), u"Root"_s);
  EXPECT_FALSE(ItemNamed(root, u"OpenSettings1"_s)->isVisible()) << "nothing in the settings mends it";
  Snapshot(*ProblemsWindow(), u"data-folder-en"_s);
}

// After a reset of every setting the program holds the combinations a fresh start holds, and warns
// of no more than the start did: the key held by another program.
TEST_F(StartupProblemsProgramTest, AResetOfEverySettingWarnsOfNothingNew) {
  StartProgram();
  const auto registered = [this] {
    QStringList roles;
    for (const auto& entry : shell->Combos().Registered()) roles.append(entry.first);
    return roles;
  };
  const QStringList atStart = registered();
  const QStringList cardsAtStart = CardTitles();
  ASSERT_EQ(cardsAtStart, QStringList{Text("startupProblems.hotkeys.title")});
  const std::size_t refusedAtStart = shell->Combos().Refused().size();

  shell->OpenSettingsSection(u"about"_s);
  auto* settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
  ASSERT_NE(settings, nullptr);
  QString reset;
  for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
    if (block.toMap().value(u"text"_s) == Text("settings.maintenance.reset")) reset = block.toMap().value(u"action"_s).toString();
  }
  ASSERT_FALSE(reset.isEmpty());
  settings->act(reset, true);
  QQuickWindow* question = nullptr;
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->isVisible() && window->title() == Text("settings.maintenance.resetTitle")) question = qobject_cast<QQuickWindow*>(window);
  }
  ASSERT_NE(question, nullptr);
  Click(question->findChild<QQuickItem*>(u"Confirm"_s));
  QCoreApplication::processEvents();
  EXPECT_EQ(registered(), atStart);
  EXPECT_EQ(shell->Combos().Refused().size(), refusedAtStart);
  for (const auto& entry : shell->Combos().Refused()) {
    EXPECT_NE(entry.first, u"plainDictation"_s);
    EXPECT_NE(entry.first, u"translatedDictation"_s);
  }
  EXPECT_EQ(CardTitles(), cardsAtStart);
}

}  // namespace
