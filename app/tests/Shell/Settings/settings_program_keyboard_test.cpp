// The smart keyboard section and the HUD preview of the settings window as the program opens them:
// a recorded combination is stored, a change the toggle makes elsewhere is not put back by the
// window's next write, the section comes and goes with the keyboard layouts, and the preview
// shows the mode its buttons choose.
#include "settings_program_fixture.h"

#include "Foundation/CoreBridge/Interface.h"
#include "Windows/SmartKeyboardAvailabilityStore.h"

namespace settings_program_keyboard {

using namespace Qt::StringLiterals;
using nlohmann::json;

class SettingsProgramKeyboardTest : public settings_program_fixture::SettingsProgramFixture {
 protected:
  void SetUp() override {
    SettingsProgramFixture::SetUp();
    QFile::remove(AppFolders::InRoot(u"autokeyboard.json"_s));
  }
  void TearDown() override {
    SettingsProgramFixture::TearDown();
    QFile::remove(AppFolders::InRoot(u"autokeyboard.json"_s));
    SmartKeyboardAvailabilityStore::Shared().Refresh();  // over the fresh desk's layouts
  }
  // Records the combination in the recorder of the shown page.
  void Record(const QString& role, int key) {
    settings->recorderClicked(role);
    ASSERT_NE(settings->Recorder(role), nullptr) << role.toStdString();
    ASSERT_TRUE(settings->Recorder(role)->Listening());
    EXPECT_TRUE(settings->recorderKeyDown(role, key, (Qt::ControlModifier | Qt::AltModifier).toInt()));
  }
  QStringList Sidebar() const {
    QStringList keys;
    for (const QVariant& entry : settings->View().property("sidebar").toList()) keys << entry.toMap().value(u"key"_s).toString();
    return keys;
  }
};

// The toggle combination recorded in the window is stored and shown on its recorder; the smart
// keyboard turned off by its toggle elsewhere stays off when a combination is recorded after that,
// and the page drawn again shows it off.
TEST_F(SettingsProgramKeyboardTest, ARecordedToggleWorksAndTheWindowsNextWriteKeepsWhatItChanged) {
  ASSERT_NO_FATAL_FAILURE(Open(u"autoKeyboard"_s, u"general"_s));
  const QString enabled = Text("autoKeyboard.enabled");
  ASSERT_NO_FATAL_FAILURE(Act(Control(u"switch"_s, enabled), true));
  ASSERT_EQ(Stored("autokeyboard.json").value("enabled", false), true);

  ASSERT_NO_FATAL_FAILURE(Record(u"autoKeyboardToggle"_s, Qt::Key_K));
  EXPECT_EQ(Stored("autokeyboard.json").value("toggleCombo", json()).value("keyCode", 0), 'K');
  EXPECT_TRUE(settings->Recorder(u"autoKeyboardToggle"_s)->ButtonText().contains(u'K'))
      << settings->Recorder(u"autoKeyboardToggle"_s)->ButtonText().toStdString();
  shell->OnAction(u"autoKeyboardToggle"_s);  // the tray menu's switch, as the combination's
  ASSERT_TRUE(EventsUntil([] { return Stored("autokeyboard.json").value("enabled", true) == false; }))
      << "the toggle turns the smart keyboard off";

  ASSERT_NO_FATAL_FAILURE(Record(u"autoKeyboardUndo"_s, Qt::Key_U));
  const json stored = Stored("autokeyboard.json");
  EXPECT_EQ(stored.value("undo", json()).value("combo", json()).value("keyCode", 0), 'U') << stored.dump();
  EXPECT_EQ(stored.value("enabled", true), false) << "the window's write does not turn it back on";
  settings->Show(u"autoKeyboard"_s);
  EXPECT_EQ(Control(u"switch"_s, enabled).value(u"on"_s), false);
}

// The open section follows the tray's switch: the smart keyboard turned off and on again there, the
// page's switch shows what is stored each time, and the recorders stay on the page.
TEST_F(SettingsProgramKeyboardTest, TheShownSwitchFollowsTheTraysSwitch) {
  ASSERT_NO_FATAL_FAILURE(Open(u"autoKeyboard"_s, u"general"_s));
  const QString enabled = Text("autoKeyboard.enabled");
  ASSERT_NO_FATAL_FAILURE(Act(Control(u"switch"_s, enabled), true));
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on);
    shell->OnActionFromMenu(u"autoKeyboardToggle"_s);
    ASSERT_EQ(Stored("autokeyboard.json").value("enabled", !on), on);
    EXPECT_TRUE(EventsUntil([&] { return Control(u"switch"_s, enabled).value(u"on"_s) == on; }));
    EXPECT_NE(settings->Recorder(u"autoKeyboardToggle"_s), nullptr);
  }
}

// A cleared recorder stores two zeros, which are no combination: nothing is registered and nothing
// refused. The undo recorder shows the double Shift that undoes until it is cleared, "not set" after.
TEST_F(SettingsProgramKeyboardTest, AClearedKeyIsNoCombinationAndTheUndoRecorderShowsWhatUndoes) {
  ASSERT_NO_FATAL_FAILURE(Open(u"autoKeyboard"_s, u"general"_s));
  const QString undo = u"autoKeyboardUndo"_s;
  ASSERT_NE(settings->Recorder(undo), nullptr);
  const QString shiftTwice = Text("keyCombo.twice").replace(u"{0}"_s, CoreBridge::ShortcutLabel({u"shift"_s}, u"windows"_s));
  EXPECT_EQ(settings->Recorder(undo)->ButtonText(), shiftTwice);
  const auto clear = [this](const QString& role) {
    settings->recorderClicked(role);
    ASSERT_NE(settings->Recorder(role), nullptr) << role.toStdString();
    EXPECT_TRUE(settings->recorderKeyDown(role, Qt::Key_Backspace, 0));
    EXPECT_FALSE(settings->Recorder(role)->Listening());
  };
  ASSERT_NO_FATAL_FAILURE(clear(u"autoKeyboardToggle"_s));
  ASSERT_NO_FATAL_FAILURE(clear(undo));
  EXPECT_EQ(settings->Recorder(undo)->ButtonText(), Text("keyCombo.notSet"));
  ASSERT_NO_FATAL_FAILURE(Open(u"dictation"_s, u"plain"_s));
  ASSERT_NO_FATAL_FAILURE(clear(u"copyLastDictation"_s));
  EXPECT_EQ(Stored("dictation-settings.json").value("comboForCopyLastDictation", json()), json({{"keyCode", 0}, {"modifiers", 0}}));
  QCoreApplication::processEvents();  // the smart keyboard registers its keys on the next turn
  EXPECT_FALSE(Log().contains(u"не встала"_s)) << Log().toStdString();
}

// The smart keyboard section is offered while a layout it can work with is installed: the open
// window drops it from its sidebar when the last one goes and shows it again when one comes back.
TEST_F(SettingsProgramKeyboardTest, TheOpenWindowsSidebarFollowsTheKeyboardLayouts) {
  ASSERT_NO_FATAL_FAILURE(Open(u"general"_s));
  ASSERT_TRUE(Sidebar().contains(u"autoKeyboard"_s)) << Sidebar().join(u' ').toStdString();
  // A layout of a language the smart keyboard knows nothing of, alone.
  driver.InstallLayout(desk::kZhCn);
  for (const std::int64_t layout : {desk::kEnUs, desk::kRuRu, desk::kUkUa}) driver.RemoveLayout(layout);
  SmartKeyboardAvailabilityStore::Shared().Refresh();
  EXPECT_TRUE(EventsUntil([this] { return !Sidebar().contains(u"autoKeyboard"_s); })) << Sidebar().join(u' ').toStdString();
  EXPECT_EQ(settings->CurrentSection(), u"general"_s);
  driver.InstallLayout(desk::kUkUa);
  SmartKeyboardAvailabilityStore::Shared().Refresh();
  EXPECT_TRUE(EventsUntil([this] { return Sidebar().contains(u"autoKeyboard"_s); })) << Sidebar().join(u' ').toStdString();
}

// The preview's mode buttons: each shows its mode's status in the drawn preview; they change only the
// preview, nothing stored.
TEST_F(SettingsProgramKeyboardTest, ThePreviewShowsTheModeItsButtonsChoose) {
  ASSERT_NO_FATAL_FAILURE(Open(u"dictation"_s, u"appearance"_s));
  const QByteArray stored = ReadBytes(AppFolders::InRoot(u"dictation-settings.json"_s));
  QVariantMap modes;
  for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
    if (block.toMap().value(u"kind"_s) == u"previewModes"_s) modes = block.toMap();
  }
  ASSERT_FALSE(modes.isEmpty());
  const auto drawn = [this](const QString& name, const char* property) {
    QVariant value;
    for (QQuickItem* item : AllDrawnNamed(settings->Window().contentItem(), name)) value = item->property(property);
    return value;
  };
  const QString secretary = Text("hud.listeningSecretary");
  ASSERT_NE(drawn(u"Status"_s, "text").toString(), secretary);
  settings->act(modes.value(u"modeAction"_s).toString(), true);
  EXPECT_TRUE(EventsUntil([&] { return drawn(u"Status"_s, "text").toString() == secretary; }))
      << drawn(u"Status"_s, "text").toString().toStdString();
  settings->act(modes.value(u"modeAction"_s).toString(), false);
  EXPECT_TRUE(EventsUntil([&] { return drawn(u"Status"_s, "text").toString() != secretary; }));

  const QString translated = Text("hud.listeningTranslated");
  settings->act(modes.value(u"translatedAction"_s).toString(), true);
  EXPECT_TRUE(EventsUntil([&] { return drawn(u"Status"_s, "text").toString() == translated; }))
      << drawn(u"Status"_s, "text").toString().toStdString();
  EXPECT_EQ(ReadBytes(AppFolders::InRoot(u"dictation-settings.json"_s)), stored) << "the preview stores nothing";
}

// The spelling tab's abbreviations: one added is stored and listed; the typed form's remove button
// and the row's own one take it away; with the settings folder read-only the removal keeps the
// file and the row, and says so in the log.
TEST_F(SettingsProgramKeyboardTest, AnAbbreviationIsRemovedByItsRowOrTheTypedFormAndKeptWhenTheFileCannotBeWritten) {
  ASSERT_NO_FATAL_FAILURE(Open(u"autoKeyboard"_s, u"general"_s));
  ASSERT_NO_FATAL_FAILURE(Act(Control(u"switch"_s, Text("autoKeyboard.enabled")), true));
  settings->ShowTab(u"autoKeyboard"_s, u"spellFixer"_s);
  QString english;
  for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
    for (const QVariant& tab : block.toMap().value(u"tabs"_s).toList()) {
      if (tab.toMap().value(u"key"_s) == u"en"_s) english = tab.toMap().value(u"action"_s).toString();
    }
  }
  ASSERT_FALSE(english.isEmpty());
  settings->act(english, {});
  const QString path = AppFolders::InRoot(u"autokeyboard.json"_s);
  const QString remove = Text("autoKeyboard.exceptions.remove");
  const auto type = [this](const QString& text) {
    for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
      if (block.toMap().value(u"placeholder"_s) == Text("autoKeyboard.abbreviations.placeholder")) {
        settings->act(block.toMap().value(u"action"_s).toString(), text);
      }
    }
  };
  const auto add = [&] {
    type(u"zxqw"_s);
    settings->act(ButtonAction(Text("autoKeyboard.abbreviations.add")), {});
  };
  const auto rowButton = [this] {
    for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
      if (block.toMap().value(u"label"_s) == u"ZXQW"_s) return block.toMap().value(u"control"_s).toMap().value(u"action"_s).toString();
    }
    return QString();
  };

  add();
  ASSERT_TRUE(ReadBytes(path).contains("ZXQW")) << ReadBytes(path).toStdString();
  ASSERT_FALSE(rowButton().isEmpty()) << "the added form is listed";
  type(u" zxqw "_s);
  settings->act(ButtonAction(remove), {});
  EXPECT_FALSE(ReadBytes(path).contains("ZXQW")) << "the typed form is removed";
  EXPECT_TRUE(rowButton().isEmpty());

  add();
  ASSERT_FALSE(rowButton().isEmpty());
  const QByteArray kept = ReadBytes(path);
  {
    const ReadOnlyFolder folder(AppFolders::Root());
    settings->act(rowButton(), {});
  }
  EXPECT_EQ(ReadBytes(path), kept);
  EXPECT_EQ(AppLog::Snapshot().filter(u"настройки: "_s).filter(u"autokeyboard.json"_s).size(), 1) << Log().toStdString();
  ASSERT_FALSE(rowButton().isEmpty()) << "the row the removal did not take stays";
  settings->act(rowButton(), {});
  EXPECT_FALSE(ReadBytes(path).contains("ZXQW"));
  EXPECT_TRUE(rowButton().isEmpty());
}

}  // namespace settings_program_keyboard
