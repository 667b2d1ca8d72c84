/*
 * Checks how stored key combinations are read, labelled and turned into live hotkeys, and what
 * happens to those that cannot be registered. The first tests pass values straight to static
 * functions; the rest run on a desk where a driver presses keys or holds a combination as another
 * program. There a test usually writes a settings file, has the fixture's ShellHotkeys register
 * from it, and then reads the registered and refused roles or the actions its callbacks recorded.
 * The settings files lie in the app's root folder, so the fixture removes them before each test.
 * Pressed keys show up in the recorded actions only after Settle has pumped the messages.
 */
#include <QtCore/QFile>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/HoverSettingsStore.h"
#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Foundation/Stores/PressActionComboStore.h"
#include "Shell/ShellHotkeys.h"
#include "Shell/StartupProblems/StartupProblemsFeature.h"
#include "Windows/MessageWindow.h"
#include "Windows/MessagePump.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/desk_fixture.h"
#include "test_files.h"

namespace {

using Json = nlohmann::json;
using PressMode = ShellHotkeys::PressMode;

TEST(ShellHotkeysReading, StoredCombinations) {
  struct Case {
    const char* stored;  // nullptr: absent
    // An ordinary combination needs a key code: modifiers alone read as nothing, while a code of 0
    // beside modifiers is kept as key 0.
    std::optional<KeyCombo> ordinary;
    // A press action may be modifiers alone, so a code of null or 0 beside modifiers gives a
    // combination without a key. With {0, 4} the result is {nullopt, 4}, where the ordinary
    // reading gives {0, 4}.
    std::optional<KeyCombo> pressAction;
  };
  const Case cases[] = {
      {nullptr, std::nullopt, std::nullopt},
      {"null", std::nullopt, std::nullopt},
      {R"({"keyCode": null, "modifiers": 6})", std::nullopt, KeyCombo{std::nullopt, 6}},
      {R"({"keyCode": 68, "modifiers": 6})", KeyCombo{68, 6}, KeyCombo{68, 6}},
      {R"({"keyCode": 68})", KeyCombo{68, 0}, KeyCombo{68, 0}},
      {R"({"keyCode": 0, "modifiers": 0})", std::nullopt, std::nullopt},  // a recorder's clear
      {R"({"keyCode": 0, "modifiers": 4})", KeyCombo{0, 4}, KeyCombo{std::nullopt, 4}},
      {R"({"keyCode": "D", "modifiers": "x"})", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // An absent value becomes a null pointer, while the text "null" becomes a pointer to a JSON
    // null; both must read as no combination. The pointer below leads into this optional, which
    // therefore has to live as long as the checks.
    const std::optional<Json> stored = c.stored ? std::optional(Json::parse(c.stored)) : std::nullopt;
    const Json* value = stored ? &*stored : nullptr;
    EXPECT_EQ(ShellHotkeys::ComboFrom(value), c.ordinary) << (c.stored ? c.stored : "absent");
    EXPECT_EQ(ShellHotkeys::PressActionComboFrom(value), c.pressAction) << (c.stored ? c.stored : "absent");
  }
  EXPECT_EQ(ShellHotkeys::FieldFor(QStringLiteral("copyLastDictation")), QStringLiteral("comboForCopyLastDictation"));
  // The role handed to OnAction can differ from the name a combination is registered under:
  // copyLastDictation acts as pasteLast.
  EXPECT_EQ(ShellHotkeys::RoleFor(QStringLiteral("copyLastDictation")), QStringLiteral("pasteLast"));
}

TEST(ShellHotkeysReading, LabelsWithoutTheCore) {
  // 0x20 is the space key. The modifiers come as one bit mask, so their order in the label is
  // fixed by the code: Ctrl, Alt, Shift, Win, then the key. The flag chooses between "+" and " +
  // ".
  EXPECT_EQ(ShellHotkeys::DescribeWithoutCore(KeyCombo{0x20, ComboControl | ComboAlt | ComboShift | ComboWin}, false),
            QStringLiteral("Ctrl+Alt+Shift+Win+Space"));
  EXPECT_EQ(ShellHotkeys::DescribeWithoutCore(KeyCombo{'D', ComboControl}, true), QStringLiteral("Ctrl + D"));
  EXPECT_EQ(ShellHotkeys::DescribeWithoutCore(KeyCombo{std::nullopt, ComboAlt}, false), QStringLiteral("Alt"));
  EXPECT_EQ(ShellHotkeys::Describe(KeyCombo{}, false), QString());
}

// The registrations on a desk, with the press handling replaced by a recorder of what it was asked.
class ShellHotkeysTest : public DeskTest {
 protected:
  // Files left by an earlier test would replace the defaults, so they go before anything reads
  // them. The objects are built in the order they depend on each other: the hotkeys take the
  // window, and the wiring holds a raw pointer to the hotkeys.
  void SetUp() override {
    DeskTest::SetUp();
    for (const char* name : {"press-actions.json", "subtitle-hotkey.json", "dictation-settings.json", "meetings.json",
                             "hover-settings.json"}) {
      QFile::remove(AppFolders::InRoot(QString::fromLatin1(name)));
    }
    window = std::make_unique<MessageWindow>(QStringLiteral("Pelkovox.Shell"));
    hotkeys = std::make_unique<WindowsHotkeys>(*window);
    ShellHotkeys::Wiring wiring;
    wiring.Hotkeys = hotkeys.get();
    wiring.OnAction = [this](const QString& role) { actions.append(role); };
    // Notes the request as text and returns a callback that does nothing, so no dictation starts.
    // A missing mode is written as -1: "plainDictation mode -1" means that no fixed mode was
    // given, and "hook" and "bare" appear only when their flags are set.
    wiring.PressDelivery = [this](const QString& role, const KeyCombo&, bool hook, std::optional<PressMode> mode,
                                  bool bare) -> WindowsHotkeys::KeyCallback {
      deliveries.append(role + QStringLiteral(" mode ") + QString::number(mode ? static_cast<int>(*mode) : -1) +
                        (hook ? QStringLiteral(" hook") : QString()) + (bare ? QStringLiteral(" bare") : QString()));
      return [](bool, std::int64_t) {};
    };
    wiring.HoverHeld = [this] { actions.append(QStringLiteral("held")); };
    wiring.HoverReleased = [this] { actions.append(QStringLiteral("released")); };
    combos = std::make_unique<ShellHotkeys>(std::move(wiring));
  }
  // Goes in the reverse order of SetUp, because combos points to the hotkeys and these were built
  // on the window.
  void TearDown() override {
    combos.reset();
    hotkeys.reset();
    window.reset();
    DeskTest::TearDown();
  }
  // Writes all four press actions, the translated ones as empty, so a case depends only on its own
  // hold and toggle and not on what the previous case stored.
  static void StorePressActions(std::optional<Json> hold, std::optional<Json> toggle) {
    PressActionComboStore store;
    store.Save(QStringLiteral("pushToTalk"), hold);
    store.Save(QStringLiteral("secretary"), toggle);
    store.Save(QStringLiteral("pushToTalkTranslated"), std::nullopt);
    store.Save(QStringLiteral("secretaryTranslated"), std::nullopt);
  }
  // Replaces only the top-level keys named in the changes and keeps the rest of the loaded
  // settings. A key that is left out is therefore not removed, and a nested combination is
  // replaced as a whole.
  static void StoreHover(const Json& changes) {
    HoverSettingsStore store;
    Json settings = Json::parse(store.Load().toStdString());
    settings.update(changes);
    store.Save(QString::fromStdString(settings.dump()));
  }
  static void StoreMeetingHotkey(const Json& hotkey) { MeetingSettingsStore().Save({{"hotkey", hotkey}}); }
  // Waits for the driver's input first and pumps afterwards; pumping earlier could miss a key that
  // is still on its way.
  void Settle() {
    driver.WaitInputIdle();
    MessagePump::PumpOnce();
  }
  // The lists are compared with their order, so expected roles are written alphabetically, as the
  // two collections yield them.
  QStringList Roles(bool refused) const {
    QStringList roles;
    if (refused) {
      for (const auto& entry : combos->Refused()) roles.append(entry.first);
    } else {
      for (const auto& entry : combos->Registered()) roles.append(entry.first);
    }
    return roles;
  }

  std::unique_ptr<MessageWindow> window;
  std::unique_ptr<WindowsHotkeys> hotkeys;
  std::unique_ptr<ShellHotkeys> combos;
  QStringList actions;
  QStringList deliveries;
};

TEST_F(ShellHotkeysTest, StartRegistersTheDefaultsAndTheirKeysReachTheActions) {
  combos->RegisterAllCombos();
  EXPECT_EQ(Roles(false), QStringList({QStringLiteral("copyLastDictation"), QStringLiteral("hover"), QStringLiteral("meeting"),
                                       QStringLiteral("pushToTalk"),
                                       QStringLiteral("pushToTalkTranslated"), QStringLiteral("reportLastDictation"),
                                       QStringLiteral("startStop")}));
  // No refusals means the desk had every default combination free.
  EXPECT_TRUE(combos->Refused().empty());
  EXPECT_FALSE(combos->ShortcutFor(QStringLiteral("startStop"), false).isEmpty());
  EXPECT_EQ(combos->ShortcutFor(QStringLiteral("startStop"), false),
            ShellHotkeys::Describe(KeyCombo{'S', ComboControl | ComboAlt}, false));
  // plainDictation is not among the registered roles; its label is taken from a press action's
  // key.
  EXPECT_FALSE(combos->ShortcutFor(QStringLiteral("plainDictation"), false).isEmpty());

  driver.Chord({VK_LCONTROL, VK_LMENU, 'S'});
  driver.Chord({VK_LCONTROL, VK_LMENU, 'V'});
  Settle();
  // The comparison is exact. A "released" comes before the first action with no "held" ahead of
  // it, so the release handler must cope with a release that had no hold.
  EXPECT_EQ(actions, QStringList({QStringLiteral("released"), QStringLiteral("subtitlesToggle"),
                                  QStringLiteral("pasteLast")}));
}

TEST_F(ShellHotkeysTest, ADamagedPressActionsFileIsSetAsideAndTheDictationKeysStillRegister) {
  const QString path = AppFolders::InRoot(QStringLiteral("press-actions.json"));
  // With the file absent, registering sets nothing aside. This gives the flag its starting value
  // before the damaged rounds.
  combos->RegisterPressActions();
  EXPECT_FALSE(combos->PressActionsSetAside());
  // The first two are valid JSON but not an object. The third is 100000 arrays inside each other,
  // so the reading must also survive extreme depth.
  for (const QByteArray& damaged : {QByteArray("[1]"), QByteArray("\"text\""),
                                    QByteArray("[").repeated(100000) + QByteArray("]").repeated(100000)}) {
    // Eight bytes are enough to tell the cases apart; the whole third one would put 200000
    // brackets in the trace.
    SCOPED_TRACE(damaged.left(8).toStdString());
    WriteBytes(path, damaged);
    combos->RegisterPressActions();
    EXPECT_EQ(Roles(false), QStringList({QStringLiteral("pushToTalk"), QStringLiteral("pushToTalkTranslated")}));
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".broken")));
    EXPECT_TRUE(PressActionComboStore().Load().PushToTalk) << "seeded afresh from the dictation settings";
    EXPECT_TRUE(combos->PressActionsSetAside()) << "for the start-up problems";
  }
}

TEST_F(ShellHotkeysTest, PressActionPairs) {
  const Json ctrlAltK = {{"keyCode", 'K'}, {"modifiers", ComboControl | ComboAlt}};
  const Json f9 = {{"keyCode", 0x78}, {"modifiers", 0}};
  // A key code of 0 beside modifiers is read as no key, so this is Ctrl and Shift alone.
  const Json twoModifiers = {{"keyCode", 0}, {"modifiers", ComboControl | ComboShift}};
  struct Case {
    const char* name;
    std::optional<Json> hold, toggle;
    QStringList registered, refused, deliveries;
    // Whether the secretary has a label of its own. With Ctrl+Alt+K for both it has one although
    // only pushToTalk is registered; with F9 for both it has none.
    bool secretaryLabel;
    // Part of the refusal's message, or null when no refusal is expected.
    const char* refusal;
  };
  const Case cases[] = {
      {"one key with modifiers for both: the session's rule decides", ctrlAltK, ctrlAltK,
       {QStringLiteral("pushToTalk")}, {}, {QStringLiteral("plainDictation mode -1")}, true, nullptr},
      {"one lone key for both: a fixed hold", f9, f9,
       {QStringLiteral("pushToTalk")}, {}, {QStringLiteral("plainDictation mode 1 hook bare")}, false, nullptr},
      {"two modifiers without a key are refused", twoModifiers, std::nullopt,
       {}, {QStringLiteral("pushToTalk")}, {QStringLiteral("plainDictation mode 1 hook bare")}, false,
       "голый модификатор — ровно один, не набор"},
      {"nothing stored", std::nullopt, std::nullopt, {}, {}, {}, false, nullptr},
  };
  for (const Case& c : cases) {
    StorePressActions(c.hold, c.toggle);
    // Deliveries pile up across registrations and must be cleared here. The registered and refused
    // roles need no clearing, since registering again replaces them: the last case finds both
    // empty after a refusal in the one before.
    deliveries.clear();
    combos->RegisterPressActions();
    EXPECT_EQ(Roles(false), c.registered) << c.name;
    EXPECT_EQ(Roles(true), c.refused) << c.name;
    // The refused pair of modifiers still has a delivery, so the callback is asked for before the
    // registration is tried.
    EXPECT_EQ(deliveries, c.deliveries) << c.name;
    EXPECT_EQ(!combos->ShortcutFor(QStringLiteral("secretary"), false).isEmpty(), c.secretaryLabel) << c.name;
    if (c.refusal) {
      EXPECT_TRUE(combos->Refused().at(QStringLiteral("pushToTalk")).Message().contains(QString::fromUtf8(c.refusal)))
          << c.name;
    }
  }

  // Without a push-to-talk key the plain dictation's label is the secretary key.
  StorePressActions(std::nullopt, ctrlAltK);
  combos->RegisterPressActions();
  // With only the toggle stored, the same combination is registered under its own role, secretary,
  // instead of pushToTalk.
  EXPECT_EQ(Roles(false), QStringList{QStringLiteral("secretary")});
  EXPECT_EQ(combos->ShortcutFor(QStringLiteral("plainDictation"), false),
            ShellHotkeys::Describe(KeyCombo{'K', ComboControl | ComboAlt}, false));
}

TEST_F(ShellHotkeysTest, ACombinationHeldByAnotherProgramIsRefusedUnderItsRole) {
  // Must come before the registration, because Windows gives a combination to whoever registers it
  // first. The driver takes the Win32 MOD_ flags, not the Combo ones.
  driver.HoldComboAsOtherApp(MOD_CONTROL | MOD_ALT, 'S');
  combos->RegisterStartStop();
  // Fatal on failure, since the next check looks the role up with at().
  ASSERT_EQ(Roles(true), QStringList{QStringLiteral("startStop")});
  EXPECT_TRUE(combos->Refused().at(QStringLiteral("startStop")).Message().contains(
      QStringLiteral("сочетание уже занято другим приложением")));
  EXPECT_TRUE(combos->Registered().empty());
  // A refused combination gets an empty label, so the interface does not offer a key that would do
  // nothing.
  EXPECT_EQ(combos->ShortcutFor(QStringLiteral("startStop"), false), QString());
}

TEST_F(ShellHotkeysTest, MeetingAndHoverToggleKeysFromTheirSettings) {
  struct Case {
    const char* role;
    std::function<void(const Json& combination)> store;
    std::function<void()> registerAgain;
    // What OnAction receives, which need not equal the role: meeting reports recordMeeting.
    const char* action;
  };
  const Case cases[] = {
      {"meeting", StoreMeetingHotkey, [this] { combos->RegisterMeetingHotkey(); }, "recordMeeting"},
      {"hoverToggle", [](const Json& combination) { StoreHover({{"comboForToggle", combination}}); },
       [this] { combos->RegisterHoverToggle(); }, "hoverToggle"},
  };
  const int ctrlAlt = ComboControl | ComboAlt;
  // Ctrl+Alt+K stays taken for both cases, while M and J are free. Each case moves from M to J to
  // K and then to no key.
  driver.HoldComboAsOtherApp(MOD_CONTROL | MOD_ALT, 'K');
  for (const Case& c : cases) {
    const QString role = QString::fromLatin1(c.role);
    c.store({{"keyCode", 'M'}, {"modifiers", ctrlAlt}});
    // Registers everything, not just the role under test, so that startStop is there for the later
    // check that others stay untouched.
    combos->RegisterAllCombos();
    ASSERT_TRUE(combos->Registered().count(role)) << c.role;
    if (role == QLatin1String("meeting")) {
      EXPECT_EQ(combos->ShortcutFor(role, false), ShellHotkeys::Describe(KeyCombo{'M', ctrlAlt}, false));
    }

    // A stored change registers the new key and lets the old one go.
    c.store({{"keyCode", 'J'}, {"modifiers", ctrlAlt}});
    c.registerAgain();
    // Drops what earlier steps recorded, so the list below holds only what the two chords cause.
    actions.clear();
    // The old key is pressed before the new one. Exactly one action in the list shows that M no
    // longer does anything.
    driver.Chord({VK_LCONTROL, VK_LMENU, 'M'});
    driver.Chord({VK_LCONTROL, VK_LMENU, 'J'});
    Settle();
    EXPECT_EQ(actions, QStringList{QString::fromLatin1(c.action)}) << c.role;

    // Taken by another program: refused under the role, the others untouched.
    c.store({{"keyCode", 'K'}, {"modifiers", ctrlAlt}});
    c.registerAgain();
    EXPECT_FALSE(combos->Registered().count(role)) << c.role;
    ASSERT_TRUE(combos->Refused().count(role)) << c.role;
    EXPECT_TRUE(combos->Refused().at(role).Message().contains(QStringLiteral("сочетание уже занято другим приложением")));
    EXPECT_EQ(combos->ShortcutFor(role, false), QString()) << c.role;
    EXPECT_TRUE(combos->Registered().count(QStringLiteral("startStop"))) << c.role;

    // No key stored: nothing registered and nothing refused.
    c.store({{"keyCode", nullptr}, {"modifiers", ctrlAlt}});
    // Comes straight after the refusal of K, so it also shows that an old refusal goes away when
    // the key is cleared.
    c.registerAgain();
    EXPECT_FALSE(combos->Registered().count(role)) << c.role;
    EXPECT_FALSE(combos->Refused().count(role)) << c.role;
  }
}

TEST_F(ShellHotkeysTest, HoverModifiersHeld) {
  StoreHover({{"modifiers", ComboControl}, {"isEnabled", true}});
  // Watches the modifiers themselves being held, with no key, which is why the label below is made
  // from a combination without a key code.
  combos->RegisterHoverHold();
  ASSERT_TRUE(combos->Registered().count(QStringLiteral("hover")));
  EXPECT_EQ(combos->ShortcutFor(QStringLiteral("hover"), false),
            ShellHotkeys::Describe(KeyCombo{std::nullopt, ComboControl}, false));
  actions.clear();
  driver.Press(VK_LCONTROL);
  // Pumped between press and release, so that the hold is noticed while the key is still down.
  Settle();
  driver.Release(VK_LCONTROL);
  Settle();
  EXPECT_EQ(actions, QStringList({QStringLiteral("held"), QStringLiteral("released")}));

  // Switched off, or never switched on: no watch.
  StoreHover({{"isEnabled", false}});
  // The watch from above is still registered at this point, so registering again has to end it.
  // Switching off is no refusal.
  combos->RegisterHoverHold();
  EXPECT_FALSE(combos->Registered().count(QStringLiteral("hover")));
  EXPECT_TRUE(combos->Refused().empty());
  QFile stored(AppFolders::InRoot(QStringLiteral("hover-settings.json")));
  // Written directly because StoreHover merges into the loaded settings and would keep
  // "isEnabled". Truncating leaves a file with the modifiers only.
  ASSERT_TRUE(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
  stored.write(R"({"modifiers":2})");
  stored.close();
  combos->RegisterHoverHold();
  EXPECT_FALSE(combos->Registered().count(QStringLiteral("hover"))) << "without \"isEnabled\" the feature is off";

  // The same modifiers already watched by the program: refused under "hover".
  StoreHover({{"modifiers", ComboShift}, {"isEnabled", true}});
  // Made on the same WindowsHotkeys that combos uses, so the two watches on Shift collide inside
  // the program and no other one is involved.
  auto taken = hotkeys->WatchHeld(ComboShift, [] {}, [] {});
  combos->RegisterHoverHold();
  EXPECT_FALSE(combos->Registered().count(QStringLiteral("hover")));
  EXPECT_TRUE(combos->Refused().count(QStringLiteral("hover")));
}

// The windows of a first run whose wizard the test opens and closes.
class WizardWindows : public ShellWindows {
 public:
  bool FirstRunOpen() const override { return open; }
  // Changed by the test while the feature is already wired, so the answer is read anew at each
  // request.
  bool open = false;
};

TEST_F(ShellHotkeysTest, TheStartupProblemsNameARefusedCombinationByItsSettingsTitleAndWaitForTheWizard) {
  driver.HoldComboAsOtherApp(MOD_CONTROL | MOD_ALT, 'S');
  combos->RegisterStartStop();
  ShellFeatures features;
  // Kept as its own pointer besides the one in features, because the test still has to flip its
  // flag after the wiring.
  const auto wizard = std::make_shared<WizardWindows>();
  features.Windows = wizard;
  // The hotkeys are handed over as a function that looks combos up when called. The refusal must
  // be there before Read, which takes its snapshot from them.
  const std::shared_ptr<StartupProblemsFeature> feature = StartupProblemsFeature::WireInto(
      features, false, [this]() -> const ShellHotkeys* { return combos.get(); }, [](const StartupSettingsPlace&) {});

  const StartupProblemsSnapshot read = feature->Read();
  // Guards the back() below, which needs at least one problem in the list. The issues are a
  // reference into read, so the snapshot has to stay alive.
  ASSERT_TRUE(read.HasHotkeyWarning());
  const std::vector<StartupHotkeyIssue>& issues = read.Problems.back().Hotkeys;
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].Action, QStringLiteral("startStop"));
  EXPECT_EQ(issues[0].TitleKey, QStringLiteral("settings.hotkey.startStop"));
  // The refused combination is still named here, in the spaced form, although ShortcutFor gives an
  // empty label for it.
  EXPECT_EQ(issues[0].Shortcut, ShellHotkeys::Describe(KeyCombo{'S', ComboControl | ComboAlt}, true));

  wizard->open = true;
  // While FirstRunOpen answers true, the request makes no window. The same request succeeds once
  // the wizard is closed.
  features.Windows->OpenStartupProblems();
  EXPECT_EQ(feature->Window(), nullptr) << "not over the first-run wizard";
  wizard->open = false;
  features.Windows->OpenStartupProblems();
  EXPECT_NE(feature->Window(), nullptr);
  // Ended while combos still exists, since the function given at the wiring reads it and TearDown
  // destroys it next.
  feature->Dispose();
}

}  // namespace
