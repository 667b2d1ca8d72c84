// The program's own smart keyboard, wired as it starts, on the desk: what it needs beside itself
// it loads itself.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/LayoutFix.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingWindow.h"
#include "Onboarding/TourPager.h"
#include "Shell/AppShell.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"
#include "Onboarding/onboarding_test_window.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;

// A lexicon image holding no word: the core keeps it in place of whatever an earlier test loaded.
QByteArray LexiconWithoutWords() {
  QByteArray image(36, '\0');
  image[0] = 3;  // the format's version; no words, no root, no checksum follow
  return image;
}

class SmartKeyboardProgramTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
      ASSERT_TRUE(CoreBridge::LayoutFixLexiconLoad(language, LexiconWithoutWords())) << language.toStdString();
    }
    QFile::remove(AppFolders::InRoot(u"autokeyboard.json"_s));
    ReportConsentStore().Save(true);  // the log is written only with the consent
    AppLog::StartFresh();
    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    features.Services->StartSmartKeyboard();
  }
  void TearDown() override {
    features.Services->DisposeTranslatorAndKeyboard();
    shell.reset();
    QThreadPool::globalInstance()->waitForDone();
    DeskTest::TearDown();
  }

  // Taps the keys as the US layout has them and waits until the field ends with `shown`.
  void Tap(const char* keys) {
    for (const char* key = keys; *key != 0; ++key) driver.Tap(*key == ' ' ? VK_SPACE : static_cast<UINT>(*key));
  }
  bool Typed(desk::u32 field, const char* keys, const std::u16string& shown) {
    Tap(keys);
    return EventsUntil([&] { return driver.FieldText(field).ends_with(shown); });
  }
  QString Log() const { return AppLog::Snapshot().join(u'\n'); }

  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
};

// The typo road reads the lexicons beside the program.
TEST_F(SmartKeyboardProgramTest, ATypoIsRepairedFromTheLexiconsBesideTheProgram) {
  const desk::App notepad = driver.Notepad();
  const auto field = driver.AddField(notepad.window, {});
  driver.SetAppLayout(notepad.window, 0x04090409);
  driver.WaitInputIdle();
  EXPECT_TRUE(Typed(field, "I SAID HLEP ", u"i said help ")) << QString::fromStdU16String(driver.FieldText(field)).toStdString();
  EXPECT_TRUE(Log().contains(u"Smart Keyboard: словари загружены — en, ru, uk"_s)) << Log().toStdString();
}

// In another program's field: a word typed in the wrong layout is repaired at its space and the
// double Shift takes the repair back; the conversion's combination without a selection converts
// the last word.
TEST_F(SmartKeyboardProgramTest, AWrongLayoutRepairIsUndoneAndTheLastWordConverted) {
  const desk::App notepad = driver.Notepad();
  const auto field = driver.AddField(notepad.window, {});
  driver.SetAppLayout(notepad.window, 0x04090409);
  driver.WaitInputIdle();
  const auto text = [&] { return QString::fromStdU16String(driver.FieldText(field)).toStdString(); };
  ASSERT_TRUE(Typed(field, "GHBDTN ", u"привет ")) << text();
  driver.Tap(VK_SHIFT);
  driver.Tap(VK_SHIFT);
  EXPECT_TRUE(EventsUntil([&] { return driver.FieldText(field) == u"ghbdtn "; })) << text();

  driver.SetAppLayout(notepad.window, 0x04090409);
  Tap("VBH");
  ASSERT_TRUE(EventsUntil([&] { return driver.FieldText(field).ends_with(u"vbh"); })) << text();
  features.Services->ConvertSmartKeyboardSelection();  // what the conversion's combination asks for
  EXPECT_TRUE(EventsUntil([&] { return driver.FieldText(field) == u"ghbdtn мир"; })) << text();
}

// The wizard's tour on its smart-keyboard page, in front of the desk with the practice field focused:
// the program's own window, whose field only the program itself can read.
TEST_F(SmartKeyboardProgramTest, TheToursPracticeFieldIsRepairedInTheProgramsOwnWindow) {
  OnboardingStore store;
  store.Save(u"permissions"_s);
  OnboardingWindow::Environment environment = TestEnvironment();
  environment.SmartKeyboardAvailable = [] { return true; };
  OnboardingWindow wizard(Strings::For(u"en"_s), store, environment);
  QQuickItem* body = wizard.Element(u"Body"_s);
  for (QQuickItem* child : body->childItems()) delete child;
  for (QQuickItem* block : OnboardingPages::Blocks(wizard, u"tour"_s, PermissionState::Granted)) {
    block->setParent(body);
    block->setParentItem(body);
    block->setWidth(body->width());
  }
  const QList<TourPage> pages = wizard.CurrentTourPager()->Pages();
  ASSERT_TRUE(pages.contains(TourPage::AutoKeyboard));
  QQuickItem* surface = wizard.Element(u"Surface"_s);
  for (qsizetype i = 0; i < pages.indexOf(TourPage::AutoKeyboard); ++i) Click(DrawnNamed(surface, u"Skip"_s));
  QQuickItem* field = DrawnNamed(surface, u"SmartPracticeField"_s);
  ASSERT_NE(field, nullptr);
  const auto text = [field] { return field->property("text").toString(); };

  wizard.Window().show();
  const HWND window = NativeMethods::WindowHandleOf(wizard.Window());
  ASSERT_TRUE(NativeMethods::SetForegroundWindow(window));
  driver.SetAppLayout(window, 0x04090409);
  wizard.Window().requestActivate();
  field->forceActiveFocus();
  ASSERT_TRUE(EventsUntil([&] { return field->hasActiveFocus(); }));
  driver.WaitInputIdle();
  Tap("GHBDTN ");
  EXPECT_TRUE(EventsUntil([&] { return text() == u"привет "_s; })) << text().toStdString();

  // The selection converted, read from the field through the program.
  driver.SetAppLayout(window, 0x04090409);
  Tap("VBH");
  ASSERT_TRUE(EventsUntil([&] { return text() == u"привет vbh"_s; })) << text().toStdString();
  QMetaObject::invokeMethod(field, "select", Q_ARG(int, 7), Q_ARG(int, 10));  // the user selects the last word
  features.Services->ConvertSmartKeyboardSelection();  // what the conversion's combination asks for
  EXPECT_TRUE(EventsUntil([&] { return text() == u"привет мир"_s; })) << text().toStdString();

  wizard.Window().close();
  store.Reset();
}

}  // namespace
