// The start-up problems window with the program wired as it starts: its colours in the light and
// dark themes, and a card's button opening the settings at its section and tab.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Entry/Program.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Onboarding/OnboardingStore.h"
#include "Settings/SettingsWindow.h"
#include "Shell/AppShell.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/desk_fixture.h"
#include "contrast.h"
#include "test_files.h"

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

}  // namespace
