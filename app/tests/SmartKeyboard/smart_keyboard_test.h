#pragma once

#include <QtCore/QStringList>

#include <memory>
#include <mutex>

#include "SmartKeyboard/smart_keyboard_rig.h"
#include "Windows/desk_fixture.h"

// The desk's keyboard layouts.
constexpr std::int64_t kEnglish = 0x04090409;
constexpr std::int64_t kRussian = 0x04190419;
constexpr std::int64_t kUkrainian = 0x04220422;

// The smart keyboard's rig over a fresh desk, and the user typing into a fake application.
class SmartKeyboardTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    rig = std::make_unique<SmartKeyboardRig>(profile.path());
  }
  void TearDown() override {
    rig.reset();
    DeskTest::TearDown();
  }

  desk::u32 Open(desk::App app, std::int64_t layout, desk::FieldSpec spec = {}) {
    window = app.window;
    const auto field = driver.AddField(app.window, spec);
    driver.SetAppLayout(app.window, layout);
    rig->Settle(driver);  // the switch to the new window reaches the smart keyboard before any key
    return field;
  }
  // Taps the keys of the characters as the US layout has them (capitals for the letter keys), one
  // by one.
  void TypeKeys(const char* keys) {
    for (const char* key = keys; *key != 0; ++key) driver.Tap(KeyOf(*key));
  }
  static UINT KeyOf(char key) {
    switch (key) {
      case ' ': return VK_SPACE;
      case ',': return 0xBC;  // the comma key
      case '.': return 0xBE;
      case ';': return 0xBA;
      case '\'': return 0xDE;
      case '[': return 0xDB;
      case ']': return 0xDD;
    }
    return static_cast<UINT>(key);
  }
  void TypeAndSettle(const char* keys) {
    TypeKeys(keys);
    rig->Settle(driver);
  }
  // The field holding the text, all of it selected and converted on demand.
  void ConvertAll(desk::u32 field, const std::u16string& text) {
    driver.SetFieldText(field, text);
    driver.Select(field, 0, static_cast<int>(text.size()));
    rig->controller->ConvertSelection();
    rig->Settle(driver);
  }
  // Collects the kinds of repair the controller counts.
  void CountKinds() {
    rig->controller->SetUsage([this](const QString& kind) {
      std::lock_guard guard(kindsLock);
      kinds << kind;
    });
  }
  QStringList Kinds() {
    std::lock_guard guard(kindsLock);
    return kinds;
  }
  void DoubleTapShift() {
    driver.Tap(VK_SHIFT);
    driver.Tap(VK_SHIFT);
    rig->Settle(driver);
  }

  std::unique_ptr<SmartKeyboardRig> rig;
  HWND window = nullptr;
  std::mutex kindsLock;
  QStringList kinds;
};
