// The program's own smart keyboard, wired as it starts, on the desk: what it needs beside itself
// it loads itself.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <chrono>
#include <functional>
#include <future>

#include <nlohmann/json.hpp>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/LayoutFix.h"
#include "Foundation/Stores/AutoKeyboardStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingWindow.h"
#include "Onboarding/TourPager.h"
#include "Shell/AppShell.h"
#include "Shell/SmartKeyboard/smart_keyboard_handled.h"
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
  void Handled() { ASSERT_TRUE(SmartKeyboardHandled(*features.Services)); }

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

// The smart keyboard follows the saves of its own settings file only: settings saved into another
// file (a copy kept elsewhere) leave it working as its own file says.
TEST_F(SmartKeyboardProgramTest, SettingsSavedIntoAnotherFileLeaveTheSmartKeyboardAsItIs) {
  const QTemporaryDir elsewhere;
  AutoKeyboardStore copy(elsewhere.filePath(u"autokeyboard.json"_s));
  nlohmann::json off = nlohmann::json::parse(copy.Load().toStdString());
  off["enabled"] = false;
  copy.Save(QString::fromStdString(off.dump()));
  Handled();
  const desk::App notepad = driver.Notepad();
  const auto field = driver.AddField(notepad.window, {});
  driver.SetAppLayout(notepad.window, 0x04090409);
  driver.WaitInputIdle();
  EXPECT_TRUE(Typed(field, "GHBDTN ", u"привет ")) << QString::fromStdU16String(driver.FieldText(field)).toStdString();
}

// Where the focus is on no text field (a file manager's list, a button) Backspace and letters are
// the application's commands: a word typed there in the wrong layout is left alone, and so is a
// repair's undo asked for there.
TEST_F(SmartKeyboardProgramTest, NoKeyIsSentWhereTheFocusIsOnNoTextField) {
  const auto injected = [&](HWND window) {
    std::string keys;
    for (const desk::DeliveredKey& key : driver.DeliveredKeys(window)) {
      if (key.injected && key.down) keys += std::to_string(key.vk) + ' ';
    }
    return keys;
  };
  const auto repairedInAField = [&] {
    const desk::App notepad = driver.Notepad();
    const auto field = driver.AddField(notepad.window, {});
    driver.SetAppLayout(notepad.window, 0x04090409);
    driver.WaitInputIdle();
    Tap("GHBDTN ");
    return EventsUntil([&] { return driver.FieldText(field) == u"привет "; });
  };
  struct Case {
    const char* name;
    std::function<void(HWND)> focus;
  };
  const Case cases[] = {
      {"a list", [&](HWND window) { driver.AddField(window, {.controlType = UIA_ListControlTypeId, .localizedType = u"list", .textPattern = false}); }},
      {"a button", [&](HWND window) { driver.AddField(window, {.controlType = UIA_ButtonControlTypeId, .localizedType = u"button", .textPattern = false}); }},
      // Read-only views whose text cannot be read back: only their read-only mark tells.
      {"a read-only edit", [&](HWND window) { driver.AddField(window, {.textPattern = false, .valuePattern = true, .readOnly = true}); }},
      {"a read-only document", [&](HWND window) {
         driver.AddField(window, {.controlType = UIA_DocumentControlTypeId, .localizedType = u"document", .textPattern = false, .valuePattern = true, .readOnly = true});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const desk::App other = driver.LaunchApp({u"C:\\Windows\\explorer.exe", u"Documents", u"CabinetWClass"});
    c.focus(other.window);
    driver.SetAppLayout(other.window, 0x04090409);
    driver.WaitInputIdle();
    Tap("GHBDTN ");
    Handled();
    EXPECT_EQ(injected(other.window), "") << "a repair";
    ASSERT_TRUE(repairedInAField());  // the repair the undo is asked for
    const std::string typed = injected(other.window);

    driver.Focus(other.window);
    driver.Tap(VK_SHIFT);
    driver.Tap(VK_SHIFT);
    Handled();
    EXPECT_EQ(injected(other.window), typed) << "an undo";
  }
}

// A selection that holds a line break or a tab is not converted: the keys that type them are
// Enter and Tab, which send a chat's message or move a form's focus on. The log says why.
TEST_F(SmartKeyboardProgramTest, ASelectionWithALineBreakOrATabIsNotConverted) {
  for (const std::u16string& text : {std::u16string(u"ghbdtn\nvbh"), std::u16string(u"ghbdtn\tvbh")}) {
    AppLog::StartFresh();
    const desk::App notepad = driver.Notepad();
    const auto field = driver.AddField(notepad.window, {.text = text});
    driver.SetAppLayout(notepad.window, 0x04090409);
    driver.Select(field, 0, static_cast<int>(text.size()));
    driver.WaitInputIdle();
    features.Services->ConvertSmartKeyboardSelection();  // what the conversion's combination asks for
    EXPECT_TRUE(EventsUntil([&] { return Log().contains(u"Smart Keyboard: правка с Enter или Tab не сделана"_s); }))
        << Log().toStdString();
    EXPECT_EQ(driver.FieldText(field), text);
    for (const desk::DeliveredKey& key : driver.DeliveredKeys(notepad.window)) {
      EXPECT_FALSE(key.injected) << key.vk;
    }
  }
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
