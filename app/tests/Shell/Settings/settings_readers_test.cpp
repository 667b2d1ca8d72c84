// Each setting against the features that read it, from the program's start on the desk: changed in
// the settings window, from the tray or by a key, while its reader is idle or at work, from a second
// place while the settings window is open, and put back by "Reset all settings". Each row changes
// the setting its way and then uses the reader once: that use follows what is stored.
#include "settings_reset_rig.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/InterfaceLanguageRules.h"
#include "Onboarding/OnboardingStore.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Foundation/Stores/HoverSettingsStore.h"
#include "Shell/Hover/HoverServices.h"
#include "Shell/SmartKeyboard/smart_keyboard_handled.h"
#include "Translation/Windows/HoverPanelWindow.h"
#include "Windows/KeyCombo.h"
#include "Windows/SmartKeyboardAvailabilityStore.h"
#include "Windows/Win32/NativeMethods.h"

namespace settings_readers {

using namespace Qt::StringLiterals;
using nlohmann::json;

class SettingsReadersRig : public settings_reset_rig::SettingsResetRig {
 protected:
  // Each row starts without the smart keyboard's file and the interface language's choice; the
  // reset rig puts every settings file back as the test found it.
  void SetUp() override {
    SettingsResetRig::SetUp();
    QFile::remove(AppFolders::InRoot(u"autokeyboard.json"_s));
    QFile::remove(AppFolders::InRoot(u"interface-language.txt"_s));
  }
  void TearDown() override {
    SettingsResetRig::TearDown();
    SmartKeyboardAvailabilityStore::Shared().Refresh();  // over the fresh desk's layouts
  }

 public:
  // The program started as its launch starts it, over the stored smart keyboard settings given.
  void StartProgram(const char* smartKeyboard) {
    if (*smartKeyboard != 0) WriteBytes(AppFolders::InRoot(u"autokeyboard.json"_s), smartKeyboard);
    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    shell->Start();
  }
  // The program started over hover translation on or off, with Control and Alt as its hold, and a
  // text to hold it over.
  void StartProgramWithHover(bool on) {
    json hover = json::parse(CoreBridge::HoverSettingsDefault().toStdString());
    hover["isEnabled"] = on;
    hover["modifiers"] = ComboControl | ComboAlt;
    HoverSettingsStore().Save(QString::fromStdString(hover.dump()));
    const desk::App notepad = driver.Notepad();
    driver.SetWindowRect(notepad.window, {0, 0, 1000, 600});
    desk::FieldSpec spec;
    spec.text = u"Доброго ранку.";
    spec.rect = {100, 100, 900, 120};
    driver.AddField(notepad.window, spec);
    StartProgram("");
  }
  void OpenSmartKeyboardPage() { ASSERT_NO_FATAL_FAILURE(Open(u"autoKeyboard"_s, u"general"_s)); }
  void SwitchSmartKeyboardInTheWindow(bool on) { ASSERT_NO_FATAL_FAILURE(Act(Control(u"switch"_s, Text("autoKeyboard.enabled")), on)); }
  void SwitchSmartKeyboardFromTheTray() { shell->OnActionFromMenu(u"autoKeyboardToggle"_s); }
  void PressTheSmartKeyboardsKey() {
    driver.Chord({VK_LCONTROL, VK_LMENU, 'K'});
    ASSERT_TRUE(EventsUntil([] { return Stored("autokeyboard.json").value("enabled", true) == false; }))
        << "the key reached the smart keyboard's switch";
  }
  void OpenTranslationPage() { ASSERT_NO_FATAL_FAILURE(Open(u"translation"_s)); }
  void SwitchHoverInTheWindow(bool on) { ASSERT_NO_FATAL_FAILURE(Act(Control(u"switch"_s, Text("settings.hover.toggleLabel")), on)); }
  void SwitchHoverFromTheTray() { shell->OnActionFromMenu(u"hoverToggle"_s); }
  // The hover card's delay moved, a write of the window's that is not the switch.
  void MoveTheHoverDelay(const QVariantMap& delay) { ASSERT_NO_FATAL_FAILURE(Act(delay, 400)); }
  // Control and Shift recorded as the hover's hold in the open card.
  void RecordTheHoverHold() {
    ASSERT_TRUE(EventsUntil([this] { return settings->Recorder(u"hover"_s) != nullptr; })) << "the open card shows the hold's recorder";
    settings->recorderClicked(u"hover"_s);
    ASSERT_TRUE(settings->Recorder(u"hover"_s)->Listening());
    const int held = (Qt::ControlModifier | Qt::ShiftModifier).toInt();
    settings->recorderKeyDown(u"hover"_s, Qt::Key_Control, held);
    settings->recorderKeyDown(u"hover"_s, Qt::Key_Shift, held);
    settings->recorderKeyUp(u"hover"_s, Qt::Key_Shift, held);
    ASSERT_EQ(Stored("hover-settings.json").value("modifiers", 0), ComboControl | ComboShift);
  }
  // Control, Alt and H recorded as the hover's switch key in the open card, then pressed on the desk.
  void RecordAndPressTheHoverKey() {
    settings->recorderClicked(u"hoverToggle"_s);
    ASSERT_NE(settings->Recorder(u"hoverToggle"_s), nullptr);
    ASSERT_TRUE(settings->recorderKeyDown(u"hoverToggle"_s, Qt::Key_H, (Qt::ControlModifier | Qt::AltModifier).toInt()));
    const bool before = HoverServices::HoverEnabled();
    driver.Chord({VK_LCONTROL, VK_LMENU, 'H'});
    ASSERT_TRUE(EventsUntil([&] { return HoverServices::HoverEnabled() != before; })) << "the key reached the hover's switch";
  }
  QVariantMap HoverDelay() const { return Control(u"number"_s, u"settleMilliseconds"_s); }
  bool WindowShowsHoverOn() {
    settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
    EXPECT_NE(settings, nullptr) << "the settings window stays open";
    if (settings == nullptr) return false;
    settings->Show(u"translation"_s);
    return Control(u"switch"_s, Text("settings.hover.toggleLabel")).value(u"on"_s).toBool();
  }
  // The stored hold's keys held over the text and let go away from it; whether the hover panel
  // showed meanwhile.
  bool HoldShowsTheHoverPanel() {
    const auto shown = [this] {
      HoverPanelWindow* panel = features.Looks.HoverPanel ? features.Looks.HoverPanel() : nullptr;
      return panel != nullptr && panel->IsVisible();
    };
    const int modifiers = Stored("hover-settings.json").value("modifiers", 0);
    std::vector<UINT> keys;
    for (const auto& [bit, key] : {std::pair{ComboWin, VK_LWIN}, {ComboAlt, VK_MENU}, {ComboControl, VK_CONTROL}, {ComboShift, VK_SHIFT}}) {
      if ((modifiers & bit) != 0) keys.push_back(key);
    }
    driver.SetCursor({130, 110});
    for (const UINT key : keys) driver.Press(key);
    driver.WaitInputIdle();
    QElapsedTimer clock;
    clock.start();
    bool seen = false;
    while (!seen && clock.elapsed() < 3000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      seen = shown();
    }
    driver.SetCursor({990, 590});
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) driver.Release(*key);
    driver.WaitInputIdle();
    QCoreApplication::processEvents();
    return seen;
  }

  // The interface language chosen in the general page's list; empty follows the system.
  void ChooseInterfaceLanguage(const QString& code) {
    ASSERT_NO_FATAL_FAILURE(Open(u"general"_s));
    QVariantMap list;
    for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
      const QVariantMap map = block.toMap();
      if (map.value(u"kind"_s) == u"choice"_s && map.value(u"items"_s).toStringList().contains(Text("settings.general.followSystem"))) list = map;
    }
    ASSERT_NO_FATAL_FAILURE(Act(list, code.isEmpty() ? 0 : InterfaceLanguageRules::Offered().indexOf(code) + 1));
  }
  // The tray's title of the settings row, and the open settings window's texts' language.
  QString TraysSettingsTitle() {
    for (const TrayItem& item : shell->RefreshMenu()) {
      if (item.ActionId == u"settings"_s) return item.Title;
    }
    return {};
  }
  QString OpenWindowsLanguage() {
    auto* window = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
    return window == nullptr ? QString() : window->Texts().get_Language();
  }

  // Control, Alt and the key recorded for pasting the last dictation on the dictation page.
  void RecordThePasteLastKey(int key) {
    ASSERT_NO_FATAL_FAILURE(Open(u"dictation"_s, u"plain"_s));
    settings->recorderClicked(u"copyLastDictation"_s);
    ASSERT_NE(settings->Recorder(u"copyLastDictation"_s), nullptr);
    ASSERT_TRUE(settings->recorderKeyDown(u"copyLastDictation"_s, key, (Qt::ControlModifier | Qt::AltModifier).toInt()));
  }
  // Whether Control, Alt and the key pressed on the desk reach the paste of the last dictation.
  // Asked first of the key that must do nothing, while nothing has pasted yet.
  bool KeyPastesTheLastDictation(char key) {
    driver.Chord({VK_LCONTROL, VK_LMENU, static_cast<UINT>(key)});
    driver.WaitInputIdle();
    QElapsedTimer clock;
    clock.start();
    while (shell->LastAction() != u"pasteLast"_s && clock.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return shell->LastAction() == u"pasteLast"_s;
  }
  QString TraysPasteLastShortcut() {
    for (const TrayItem& item : shell->RefreshMenu()) {
      if (item.ActionId == u"pasteLast"_s) return item.Shortcut.value_or(QString());
    }
    return {};
  }

  // The open settings window's switch; a change of the interface language opens the window anew.
  bool WindowShowsTheSmartKeyboardOn() {
    settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
    EXPECT_NE(settings, nullptr) << "the settings window stays open";
    if (settings == nullptr) return false;
    settings->Show(u"autoKeyboard"_s);
    return Control(u"switch"_s, Text("autoKeyboard.enabled")).value(u"on"_s).toBool();
  }

  // Types the keys as the US layout has them into one Notepad field and answers what the field
  // holds once the smart keyboard has dealt with them.
  QString Type(const char* keys) {
    if (!field_) {
      const desk::App notepad = driver.Notepad();
      field_ = driver.AddField(notepad.window, {});
      driver.SetAppLayout(notepad.window, 0x04090409);
      driver.WaitInputIdle();
    }
    for (const char* key = keys; *key != 0; ++key) driver.Tap(*key == ' ' ? VK_SPACE : static_cast<UINT>(*key));
    EXPECT_TRUE(SmartKeyboardHandled(*features.Services));
    driver.WaitInputIdle();  // whatever the keyboard typed has reached the field
    return QString::fromStdU16String(driver.FieldText(*field_));
  }

 private:
  std::optional<std::uint32_t> field_;
};

// The smart keyboard's switch: its reader is the repair of a word typed in the wrong layout.
struct SmartKeyboardRow {
  const char* name;
  const char* stored;                       // the smart keyboard settings the program starts over
  std::function<void(SettingsReadersRig&)> change;
  const char* typedAfter;                   // the keys typed once the setting has changed
  const char* field;                        // what the field then holds
  std::optional<bool> windowShows;          // the settings window's switch, where the row opened it
};

void PrintTo(const SmartKeyboardRow& row, std::ostream* out) { *out << row.name; }

constexpr const char* kWithItsKey = R"({"enabled":true,"toggleCombo":{"keyCode":75,"modifiers":6}})";

const SmartKeyboardRow kSmartKeyboardRows[] = {
    {"TheSmartKeyboardTurnedOffInTheSettingsWindowWhileIdle", "",
     [](SettingsReadersRig& rig) {
       rig.OpenSmartKeyboardPage();
       rig.SwitchSmartKeyboardInTheWindow(false);
     },
     "GHBDTN ", "ghbdtn ", false},
    {"TheSmartKeyboardTurnedOffFromTheTrayWhileIdle", "", [](SettingsReadersRig& rig) { rig.SwitchSmartKeyboardFromTheTray(); },
     "GHBDTN ", "ghbdtn ", std::nullopt},
    {"TheSmartKeyboardTurnedOffByItsKeyWhileIdle", kWithItsKey, [](SettingsReadersRig& rig) { rig.PressTheSmartKeyboardsKey(); },
     "GHBDTN ", "ghbdtn ", std::nullopt},
    {"TheSmartKeyboardTurnedOffFromTheTrayWhileAWordIsTyped", "",
     [](SettingsReadersRig& rig) {
       rig.Type("GHB");
       rig.SwitchSmartKeyboardFromTheTray();
     },
     "DTN ", "ghbdtn ", std::nullopt},
    {"TheSmartKeyboardTurnedOffFromTheTrayWhileTheSettingsWindowIsOpen", "",
     [](SettingsReadersRig& rig) {
       rig.OpenSmartKeyboardPage();
       rig.SwitchSmartKeyboardFromTheTray();
     },
     "GHBDTN ", "ghbdtn ", false},
    {"TheSmartKeyboardTurnedOffByItsKeyWhileTheSettingsWindowIsOpen", kWithItsKey,
     [](SettingsReadersRig& rig) {
       rig.OpenSmartKeyboardPage();
       rig.PressTheSmartKeyboardsKey();
     },
     "GHBDTN ", "ghbdtn ", false},
    {"TheSmartKeyboardTurnedOnInTheSettingsWindowAfterTheTrayTurnedItOff", "",
     [](SettingsReadersRig& rig) {
       rig.OpenSmartKeyboardPage();
       rig.SwitchSmartKeyboardFromTheTray();
       rig.SwitchSmartKeyboardInTheWindow(true);
     },
     "GHBDTN ", "привет ", true},
    {"TheSmartKeyboardStoredWithoutItsSwitchIsOnAndTheOpenSettingsWindowSaysSo", R"({"neverWords":[]})",
     [](SettingsReadersRig& rig) { rig.OpenSmartKeyboardPage(); }, "GHBDTN ", "привет ", true},
    {"TheSmartKeyboardTurnedOffComesBackOnWithResetAllSettings", R"({"enabled":false})",
     [](SettingsReadersRig& rig) { rig.ResetAllSettings(); }, "GHBDTN ", "привет ", true},
};

class SmartKeyboardAgainstItsReaders : public SettingsReadersRig, public testing::WithParamInterface<SmartKeyboardRow> {};

TEST_P(SmartKeyboardAgainstItsReaders, TheNextWordFollowsTheStoredSwitch) {
  const SmartKeyboardRow& row = GetParam();
  StartProgram(row.stored);
  ASSERT_NO_FATAL_FAILURE(row.change(*this));
  if (HasFatalFailure()) return;
  EXPECT_EQ(Type(row.typedAfter), QString::fromUtf8(row.field));
  if (row.windowShows) {
    EXPECT_EQ(WindowShowsTheSmartKeyboardOn(), *row.windowShows) << "the window shows what is stored";
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, SmartKeyboardAgainstItsReaders, testing::ValuesIn(kSmartKeyboardRows),
                         [](const testing::TestParamInfo<SmartKeyboardRow>& info) { return std::string(info.param.name); });

// Hover translation's switch: its reader is the hold over a text, which shows the hover panel.
struct HoverRow {
  const char* name;
  bool onAtStart;
  std::function<void(SettingsReadersRig&)> change;
  bool holdShowsThePanel;
  std::optional<bool> windowShows;
};

void PrintTo(const HoverRow& row, std::ostream* out) { *out << row.name; }

const HoverRow kHoverRows[] = {
    {"TheHoverTranslationTurnedOnInTheSettingsWindowWhileIdle", false,
     [](SettingsReadersRig& rig) {
       rig.OpenTranslationPage();
       rig.SwitchHoverInTheWindow(true);
     },
     true, true},
    {"TheHoverTranslationTurnedOnFromTheTrayWhileIdle", false, [](SettingsReadersRig& rig) { rig.SwitchHoverFromTheTray(); }, true,
     std::nullopt},
    {"TheHoverTranslationTurnedOnFromTheTrayWhileTheSettingsWindowIsOpenStaysOnAfterTheWindowsNextWrite", false,
     [](SettingsReadersRig& rig) {
       rig.OpenTranslationPage();
       rig.SwitchHoverFromTheTray();
       ASSERT_TRUE(EventsUntil([&] { return !rig.HoverDelay().isEmpty(); })) << "the open card shows the hover's rows";
       rig.MoveTheHoverDelay(rig.HoverDelay());
     },
     true, true},
    {"TheHoverTranslationTurnedOffFromTheTrayWhileTheSettingsWindowIsOpenStaysOffAfterTheWindowsNextWrite", true,
     [](SettingsReadersRig& rig) {
       rig.OpenTranslationPage();
       const QVariantMap delay = rig.HoverDelay();
       rig.SwitchHoverFromTheTray();
       rig.MoveTheHoverDelay(delay);
     },
     false, false},
    {"TheHoverHoldKeysRecordedInTheSettingsWindowWhileIdle", true,
     [](SettingsReadersRig& rig) {
       rig.OpenTranslationPage();
       rig.RecordTheHoverHold();
     },
     true, true},
    {"TheHoverHoldKeysRecordedInTheSettingsWindowAfterTheTrayTurnedHoverOn", false,
     [](SettingsReadersRig& rig) {
       rig.OpenTranslationPage();
       rig.SwitchHoverFromTheTray();
       rig.RecordTheHoverHold();
     },
     true, true},
    {"TheHoverTranslationTurnedOffByItsKeyWhileTheSettingsWindowIsOpenStaysOffAfterTheWindowsNextWrite", true,
     [](SettingsReadersRig& rig) {
       rig.OpenTranslationPage();
       const QVariantMap delay = rig.HoverDelay();
       rig.RecordAndPressTheHoverKey();
       rig.MoveTheHoverDelay(delay);
     },
     false, false},
    // The default hover is on, held with its default keys.
    {"TheHoverTranslationTurnedOffComesBackOnWithResetAllSettings", false, [](SettingsReadersRig& rig) { rig.ResetAllSettings(); },
     true, true},
};

class HoverAgainstItsReaders : public SettingsReadersRig, public testing::WithParamInterface<HoverRow> {};

TEST_P(HoverAgainstItsReaders, TheNextHoldFollowsTheStoredSwitch) {
  const HoverRow& row = GetParam();
  StartProgramWithHover(row.onAtStart);
  ASSERT_NO_FATAL_FAILURE(row.change(*this));
  if (HasFatalFailure()) return;
  EXPECT_EQ(HoverServices::HoverEnabled(), row.holdShowsThePanel) << "what is stored";
  EXPECT_EQ(HoldShowsTheHoverPanel(), row.holdShowsThePanel);
  if (row.windowShows) {
    EXPECT_EQ(WindowShowsHoverOn(), *row.windowShows) << "the window shows what is stored";
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, HoverAgainstItsReaders, testing::ValuesIn(kHoverRows),
                         [](const testing::TestParamInfo<HoverRow>& info) { return std::string(info.param.name); });

// The interface language: its readers are the tray's menu, the open settings window and the texts
// every window of the program takes.
struct InterfaceLanguageRow {
  const char* name;
  const char* stored;  // the interface language chosen before the program starts, empty for none
  std::function<void(SettingsReadersRig&)> change;
  const char* shown;   // the language the program then speaks
};

void PrintTo(const InterfaceLanguageRow& row, std::ostream* out) { *out << row.name; }

const InterfaceLanguageRow kInterfaceLanguageRows[] = {
    {"TheInterfaceLanguageChosenInTheSettingsWindow", "", [](SettingsReadersRig& rig) { rig.ChooseInterfaceLanguage(u"ru"_s); }, "ru"},
    {"TheInterfaceLanguageChosenAgainInTheSettingsWindow", "uk", [](SettingsReadersRig& rig) { rig.ChooseInterfaceLanguage(u"ru"_s); },
     "ru"},
    {"TheInterfaceLanguageSetToFollowTheSystemInTheSettingsWindow", "uk",
     [](SettingsReadersRig& rig) { rig.ChooseInterfaceLanguage(QString()); }, "en"},
    {"TheInterfaceLanguageChosenComesBackToTheSystemsWithResetAllSettings", "uk",
     [](SettingsReadersRig& rig) { rig.ResetAllSettings(); }, "en"},
};

class InterfaceLanguageAgainstItsReaders : public SettingsReadersRig, public testing::WithParamInterface<InterfaceLanguageRow> {};

TEST_P(InterfaceLanguageAgainstItsReaders, TheTrayAndTheOpenWindowsSpeakTheStoredLanguage) {
  const InterfaceLanguageRow& row = GetParam();
  if (*row.stored != 0) InterfaceLanguageStore().Save(QString::fromLatin1(row.stored));
  StartProgram("");
  ASSERT_NO_FATAL_FAILURE(row.change(*this));
  if (HasFatalFailure()) return;
  const QString shown = QString::fromLatin1(row.shown);
  EXPECT_EQ(features.Texts->Current().get_Language(), shown) << "the texts every window takes";
  EXPECT_EQ(TraysSettingsTitle(), Strings::For(shown).get_Item(CoreBridge::MenuLabelKeys().value(u"settings"_s)));
  EXPECT_EQ(OpenWindowsLanguage(), shown) << "the settings window is open again in that language";
}

INSTANTIATE_TEST_SUITE_P(Rows, InterfaceLanguageAgainstItsReaders, testing::ValuesIn(kInterfaceLanguageRows),
                         [](const testing::TestParamInfo<InterfaceLanguageRow>& info) { return std::string(info.param.name); });

// The key that pastes the last dictation: its reader is the key's press on the desk.
struct PasteLastKeyRow {
  const char* name;
  std::function<void(SettingsReadersRig&)> change;
  char pastes;   // the key that then pastes, with Control and Alt
  char idle;     // one that then does nothing
};

void PrintTo(const PasteLastKeyRow& row, std::ostream* out) { *out << row.name; }

const PasteLastKeyRow kPasteLastKeyRows[] = {
    {"ThePasteLastKeyRecordedInTheSettingsWindowWhileIdle", [](SettingsReadersRig& rig) { rig.RecordThePasteLastKey(Qt::Key_J); }, 'J',
     'V'},
    {"ThePasteLastKeyRecordedComesBackWithResetAllSettings",
     [](SettingsReadersRig& rig) {
       rig.RecordThePasteLastKey(Qt::Key_J);
       rig.ResetAllSettings();
     },
     'V', 'J'},
};

class PasteLastKeyAgainstItsReaders : public SettingsReadersRig, public testing::WithParamInterface<PasteLastKeyRow> {};

TEST_P(PasteLastKeyAgainstItsReaders, TheNextPressFollowsTheStoredKey) {
  const PasteLastKeyRow& row = GetParam();
  StartProgram("");
  ASSERT_EQ(TraysPasteLastShortcut(), u"Ctrl+Alt+V"_s) << "the key at the start";
  ASSERT_NO_FATAL_FAILURE(row.change(*this));
  if (HasFatalFailure()) return;
  EXPECT_FALSE(KeyPastesTheLastDictation(row.idle));
  EXPECT_TRUE(KeyPastesTheLastDictation(row.pastes));
  EXPECT_EQ(TraysPasteLastShortcut(), u"Ctrl+Alt+"_s + QChar::fromLatin1(row.pastes));
}

INSTANTIATE_TEST_SUITE_P(Rows, PasteLastKeyAgainstItsReaders, testing::ValuesIn(kPasteLastKeyRows),
                         [](const testing::TestParamInfo<PasteLastKeyRow>& info) { return std::string(info.param.name); });

// The reset's question open while the interface language changes in the first-run wizard: the
// settings window it belongs to is made anew in that language, and the question goes with the old
// one, unanswered, as a question closed without an answer; nothing is reset.
TEST_F(SettingsReadersRig, AResetQuestionGoesWithItsSettingsWindowWhenTheWizardChangesTheLanguage) {
  struct Onboarding {
    QString before = OnboardingStore().Load();
    ~Onboarding() { before.isEmpty() ? OnboardingStore().Reset() : OnboardingStore().Save(before); }
  } const onboarding;
  OnboardingStore().Reset();  // the wizard opens with the program
  const QString untouched = AppFolders::InRoot(u"dictation-microphone.json"_s);
  WriteBytes(untouched, R"({"id":"usb","name":"USB","followsDefault":false})");
  // Windows an earlier program in this process left are not this start's wizard.
  QSet<QWindow*> earlier;
  for (QWindow* window : QGuiApplication::topLevelWindows()) earlier.insert(window);
  StartProgram("");
  ASSERT_NO_FATAL_FAILURE(Open(u"about"_s));
  settings->act(ButtonAction(Text("settings.maintenance.reset")), true);
  QPointer<QWindow> question;
  ASSERT_TRUE(EventsUntil([&] {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      if (window->isVisible() && window->title() == Text("settings.maintenance.resetTitle")) question = window;
    }
    return question != nullptr;
  }));
  QQuickItem* languageButton = nullptr;
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    auto* quick = qobject_cast<QQuickWindow*>(window);
    if (quick != nullptr && quick->isVisible() && !earlier.contains(quick) && languageButton == nullptr) {
      languageButton = DrawnNamed(quick->contentItem(), u"LanguageSlot"_s);
    }
  }
  ASSERT_NE(languageButton, nullptr) << "the wizard is open";
  QMetaObject::invokeMethod(languageButton, "chosen", Q_ARG(QString, u"uk"_s));
  ASSERT_TRUE(EventsUntil([&] { return OpenWindowsLanguage() == u"uk"_s; })) << "the settings window is made anew";
  EXPECT_TRUE(EventsUntil([&] { return question == nullptr || !question->isVisible(); })) << "the question goes with its window";
  EXPECT_TRUE(QFile::exists(untouched)) << "nothing was reset";
}

}  // namespace settings_readers
