// The smart keyboard section: its tabs by the installed layouts, what the running keyboard
// reports, the master switch and the recorders stored in the smart keyboard's own settings, the
// spelling tab's typo switches, transformations and abbreviations; drawn
// offscreen in each interface language ("settings-snapshots").
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFontMetricsF>
#include <QtQuick/QQuickWindow>

#include "Hud/fake_languages_model.h"
#include "Settings/SettingsWindow.h"
#include "Settings/settings_blocks.h"
#include "Windows/SmartKeyboardAvailabilityStore.h"
#include "Windows/desk_fixture.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;
using nlohmann::json;

// Gives fixed answers, so the spelling tab looks the same on each machine: no preferred languages,
// and typo correction for English alone.
class TypoLanguagesOnly final : public ISmartKeyboardAvailabilitySource {
 public:
  QStringList PreferredLanguages() override { return {}; }
  QStringList TypoLanguages() override { return {u"en"_s}; }
};

// Builds on DeskTest for the keyboard layouts, which the tests change through driver. The window
// is a member here, so that Open() can replace it in the middle of a test.
class SettingsAutoKeyboardTest : public DeskTest {
 protected:
  // The window goes first, so that warnings from its destruction are counted and it is gone before
  // the base class takes the desk down.
  void TearDown() override {
    window.reset();
    EXPECT_EQ(warnings.Text(), QString());
    DeskTest::TearDown();
  }

  // May be called again in one test. The data folder stays, so a new window finds what the last
  // one stored, and it reads the layouts anew.
  void Open(const QString& tab, const QString& language = u"en"_s) {
    // The old window holds a plain pointer to the availability store that the next line replaces,
    // so it has to be destroyed before that.
    window.reset();
    availability = std::make_unique<SmartKeyboardAvailabilityStore>(std::make_shared<TypoLanguagesOnly>());
    SettingsWindow::Places places;
    places.DataFolder = data.path();
    places.Languages = std::make_shared<FakeLanguagesModel>();
    places.Availability = availability.get();
    window = std::make_unique<SettingsWindow>(Strings::For(language), u"general"_s, std::move(places));
    // These two return the fixture's present values, so a test changes a member and then redraws
    // to see it. They are set before ChooseTab(), because the window starts on another section and
    // the keyboard's page is drawn there.
    window->OtherLayoutSwitcher = [this] { return otherSwitcher; };
    window->KeyboardWatching = [this] { return watching; };
    QObject::connect(window.get(), &ShellSettingsWindow::AutoKeyboardEnabledChanged, [this](bool on) { enabledChanges.push_back(on); });
    window->ChooseTab(u"autoKeyboard"_s, tab);
  }

  QString Text(const char* key) const { return window->Texts().get_Item(QString::fromLatin1(key)); }
  // Keeps the page's order, which the tests rely on when they take a block by its place.
  QVariantList Blocks(const QString& kind) const {
    QVariantList found;
    for (const QVariant& block : AllSettingsBlocks(window->Blocks())) {
      if (block.toMap().value(u"kind"_s) == kind) found << block;
    }
    return found;
  }
  // One member of every block of the kind.
  QStringList Members(const QString& kind, const QString& member) const {
    QStringList texts;
    for (const QVariant& block : Blocks(kind)) texts << block.toMap().value(member).toString();
    return texts;
  }
  QStringList Hints() const { return Members(u"hint"_s, u"text"_s); }
  // The control of the row labelled with the key's text.
  QVariantMap Row(const char* labelKey) const {
    for (const QVariant& row : Blocks(u"row"_s)) {
      if (row.toMap().value(u"label"_s) == Text(labelKey)) return row.toMap().value(u"control"_s).toMap();
    }
    return {};
  }
  // The first button named with the key's text.
  QVariantMap Button(const char* nameKey) const {
    for (const QVariant& button : Blocks(u"button"_s)) {
      if (button.toMap().value(u"name"_s) == Text(nameKey)) return button.toMap();
    }
    return {};
  }
  void Press(const QVariantMap& control, const QVariant& value) { window->act(control.value(u"action"_s).toString(), value); }
  // The tab strip's keys, the checked one in brackets.
  QStringList Tabs() const {
    // The first segmented block is the tab strip. On the spelling tab a second one follows, with
    // the abbreviations' languages.
    QStringList keys;
    for (const QVariant& tab : Blocks(u"segmented"_s).value(0).toMap().value(u"tabs"_s).toList()) {
      const QString key = tab.toMap().value(u"key"_s).toString();
      keys << (tab.toMap().value(u"checked"_s).toBool() ? u'[' + key + u']' : key);
    }
    return keys;
  }
  // Broken or empty content gives a discarded value here and no exception.
  json Stored() const { return json::parse(ReadBytes(data.filePath(u"autokeyboard.json"_s)).toStdString(), nullptr, false); }
  // The click starts the recording and the key press ends it. The ASSERT leaves just this helper,
  // so a missing recorder marks the test as failed but the test goes on.
  void Record(const QString& role, int key, Qt::KeyboardModifiers modifiers) {
    ComboRecorder* recorder = window->Recorder(role);
    ASSERT_NE(recorder, nullptr) << role.toStdString();
    recorder->Click();
    recorder->KeyDown(key, modifiers.toInt());
  }

  QmlWarnings warnings;
  QTemporaryDir data;
  // Declared before the window, which points to it, so it is destroyed after it.
  std::unique_ptr<SmartKeyboardAvailabilityStore> availability;
  std::unique_ptr<SettingsWindow> window;
  std::optional<QString> otherSwitcher;
  // Empty means that the keyboard has reported nothing, which shows no hint. False shows the hint
  // about inactive input, true doesn't.
  std::optional<bool> watching;
  std::vector<bool> enabledChanges;
};

TEST_F(SettingsAutoKeyboardTest, TheLayoutTabIsOfferedOnlyWithACyrillicLayout) {
  Open(u"layout"_s);
  EXPECT_EQ(window->CurrentSection(), u"autoKeyboard"_s);
  EXPECT_EQ(Tabs(), (QStringList{u"general"_s, u"[layout]"_s, u"spellFixer"_s}));
  // Both layouts have to go: with either one left there is still a Cyrillic layout, and the tab
  // would stay.
  driver.RemoveLayout(desk::kRuRu);
  driver.RemoveLayout(desk::kUkUa);
  Open(u"layout"_s);
  EXPECT_EQ(Tabs(), (QStringList{u"[general]"_s, u"spellFixer"_s})) << "a remembered layout tab falls back";
  Open(u"spellFixer"_s);
  EXPECT_EQ(Tabs(), (QStringList{u"general"_s, u"[spellFixer]"_s}));
}

// The master switch writes the smart keyboard's file and tells the shell; the recorders store
// their combinations there, the undo one as a combination kind.
TEST_F(SettingsAutoKeyboardTest, TheSwitchAndTheRecordersWriteTheSmartKeyboardSettings) {
  WriteBytes(data.filePath(u"autokeyboard.json"_s), R"({"enabled":false})");
  Open(u"general"_s);
  const QVariantMap onOff = Blocks(u"switch"_s).value(0).toMap();
  EXPECT_FALSE(onOff.value(u"on"_s).toBool());
  // One press has three results to check: the file, the signal to the shell and the redrawn
  // switch.
  window->act(onOff.value(u"action"_s).toString(), true);
  EXPECT_EQ(Stored().value("enabled", json()), json(true));
  EXPECT_EQ(enabledChanges, std::vector<bool>{true});
  EXPECT_TRUE(Blocks(u"switch"_s).value(0).toMap().value(u"on"_s).toBool()) << "the page is drawn again";

  Record(u"autoKeyboardToggle"_s, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
  Record(u"autoKeyboardUndo"_s, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  // Control+Alt+K is stored as 75 and 6, and the undo's Control+Shift+Z as 90 and 12. The
  // modifiers are the settings' own small numbers, not Qt's flag values.
  EXPECT_EQ(Stored().value("toggleCombo", json()), json({{"keyCode", 75}, {"modifiers", 6}}));
  EXPECT_EQ(Stored().value("undo", json()), json({{"kind", "combo"}, {"combo", {{"keyCode", 90}, {"modifiers", 12}}}}));
  EXPECT_EQ(Stored().value("enabled", json()), json(true)) << "a recorder keeps the other settings";

  // The convert recorder belongs to the layout tab, so that tab is opened before its role is asked
  // for.
  window->ChooseTab(u"autoKeyboard"_s, u"layout"_s);
  Record(u"autoKeyboardConvert"_s, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
  // Control+Alt+K is already the toggle's, so the recorder names the holder in its message and
  // stores nothing.
  EXPECT_EQ(window->Recorder(u"autoKeyboardConvert"_s)->Message(),
            Text("keyCombo.conflictPrefix") + Text("autoKeyboard.toggleCombo") + Text("keyCombo.conflictSuffix"));
  // The missing key is read as null through the default, which is what json() stands for here.
  EXPECT_EQ(Stored().value("convertSelectionCombo", json()), json()) << "the toggle holds that combination";
  // After the refusal the same recorder takes another combination at once.
  Record(u"autoKeyboardConvert"_s, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(Stored().value("convertSelectionCombo", json()), json({{"keyCode", 76}, {"modifiers", 6}}));
}

// Off, the other tabs say so and their controls are disabled; the running keyboard's reports
// show above every tab.
TEST_F(SettingsAutoKeyboardTest, WhileOffTheOtherTabsAreDisabledAndTheKeyboardsReportsShow) {
  WriteBytes(data.filePath(u"autokeyboard.json"_s), R"({"enabled":false})");
  Open(u"layout"_s);
  EXPECT_TRUE(Hints().contains(Text("autoKeyboard.offNotice")));
  EXPECT_FALSE(Blocks(u"recorder"_s).value(0).toMap().value(u"enabled"_s).toBool());
  EXPECT_FALSE(Hints().contains(Text("autoKeyboard.rawInputInactive")));

  // Changing the members alone draws nothing; choosing the general tab below makes the window ask
  // again.
  otherSwitcher = u"Switcher"_s;
  watching = false;
  window->ChooseTab(u"autoKeyboard"_s, u"general"_s);
  // The general tab has the master switch itself, so it doesn't repeat the notice that the
  // keyboard is off.
  EXPECT_FALSE(Hints().contains(Text("autoKeyboard.offNotice")));
  EXPECT_TRUE(Hints().contains(Text("autoKeyboard.otherSwitcher").arg(u"Switcher"_s)));
  EXPECT_TRUE(Hints().contains(Text("autoKeyboard.rawInputInactive")));

  WriteBytes(data.filePath(u"autokeyboard.json"_s), R"({"enabled":true})");
  watching = true;
  Open(u"layout"_s);
  EXPECT_FALSE(Hints().contains(Text("autoKeyboard.offNotice")));
  EXPECT_TRUE(Blocks(u"recorder"_s).value(0).toMap().value(u"enabled"_s).toBool());
  EXPECT_FALSE(Hints().contains(Text("autoKeyboard.rawInputInactive")));
}

// One long run on one window, as most steps need the state the step before has left.
TEST_F(SettingsAutoKeyboardTest, TheSpellingTabWritesTyposTransformationsAndAbbreviations) {
  WriteBytes(data.filePath(u"autokeyboard.json"_s), R"({"enabled":true})");
  Open(u"spellFixer"_s);
  Press(Row("autoKeyboard.fixTypos"), false);
  EXPECT_EQ(Stored()["fixTypos"], false);

  // A transformation typed into the two boxes.
  const QVariantList boxes = Blocks(u"field"_s);
  // The later steps go by position: box 0 is the source, box 1 the replacement and box 2 the
  // abbreviation.
  ASSERT_EQ(boxes.size(), 3);
  Press(boxes[0].toMap(), u" brb "_s);
  Press(boxes[1].toMap(), u"be right back"_s);
  Press(Button("autoKeyboard.abbreviations.save"), true);
  // The source was typed as " brb " and is stored without its blanks.
  EXPECT_EQ(Stored()["transformations"], json::parse(R"([{"from":"brb","to":"be right back"}])"));
  EXPECT_TRUE(Blocks(u"field"_s).value(0).toMap().value(u"text"_s).toString().isEmpty()) << "a saved pair empties the boxes";
  // The same source again replaces its pair; a source of blanks is refused with its caption.
  Press(Blocks(u"field"_s)[0].toMap(), u"brb"_s);
  Press(Blocks(u"field"_s)[1].toMap(), u"bye"_s);
  Press(Button("autoKeyboard.abbreviations.save"), true);
  // The list still has one pair, now with the new replacement, so the source acts as the key.
  EXPECT_EQ(Stored()["transformations"], json::parse(R"([{"from":"brb","to":"bye"}])"));
  Press(Blocks(u"field"_s)[0].toMap(), u"  "_s);
  Press(Blocks(u"field"_s)[1].toMap(), u"nothing"_s);
  Press(Button("autoKeyboard.abbreviations.save"), true);
  EXPECT_TRUE(Hints().contains(Text("autoKeyboard.transformations.invalid")));
  EXPECT_EQ(Stored()["transformations"].size(), 1u);
  Press(Button("autoKeyboard.transformations.remove"), true);
  // Removing the last pair leaves an empty list in the file, not a missing key.
  EXPECT_EQ(Stored()["transformations"], json::array());

  // An abbreviation of the chosen language; adding it twice is refused, its line removes it.
  Press(Blocks(u"field"_s)[2].toMap(), u"ZZQ"_s);
  Press(Button("autoKeyboard.abbreviations.add"), true);
  EXPECT_EQ(Stored()["abbreviations"]["added"]["en"], json::array({"ZZQ"}));
  // The boxes are looked up afresh before typing, since the page may have been redrawn by the last
  // press.
  Press(Blocks(u"field"_s)[2].toMap(), u"ZZQ"_s);
  Press(Button("autoKeyboard.abbreviations.add"), true);
  EXPECT_TRUE(Hints().contains(Text("autoKeyboard.abbreviations.refused.duplicate")));
  // Another language shows its own list and drops the note.
  const QVariantList languages = Blocks(u"segmented"_s).value(1).toMap().value(u"tabs"_s).toList();
  ASSERT_EQ(languages.size(), 3);
  // The tab at index 1 is Russian, and its value is given along with its action. The list must
  // then show no English entry.
  Press(languages[1].toMap(), u"ru"_s);
  EXPECT_FALSE(Hints().contains(Text("autoKeyboard.abbreviations.refused.duplicate")));
  EXPECT_TRUE(Members(u"row"_s, u"label"_s).filter(u"ZZQ"_s).isEmpty());
  Press(Blocks(u"segmented"_s).value(1).toMap().value(u"tabs"_s).toList()[0].toMap(), u"en"_s);
  // An ASSERT, because the press below takes the first remove button and needs the entry to be
  // there.
  ASSERT_TRUE(Members(u"row"_s, u"label"_s).contains(u"ZZQ"_s));
  Press(Button("autoKeyboard.exceptions.remove"), true);
  EXPECT_EQ(Stored()["abbreviations"]["added"]["en"], json::array());
}

TEST_F(SettingsAutoKeyboardTest, WhileOffTheSpellingTabIsDisabled) {
  WriteBytes(data.filePath(u"autokeyboard.json"_s), R"({"enabled":false})");
  Open(u"spellFixer"_s);
  EXPECT_TRUE(Hints().contains(Text("autoKeyboard.offNotice")));
  EXPECT_FALSE(Row("autoKeyboard.fixTypos").value(u"enabled"_s).toBool());
  // With no field on the page this loop would check nothing; the test above is the one that
  // requires three.
  for (const QVariant& box : Blocks(u"field"_s)) EXPECT_FALSE(box.toMap().value(u"enabled"_s).toBool());
  EXPECT_FALSE(Button("autoKeyboard.abbreviations.add").value(u"enabled"_s).toBool());
}

TEST_F(SettingsAutoKeyboardTest, TheSectionDrawsInEachLanguage) {
  const QString folder = QCoreApplication::applicationDirPath() + u"/settings-snapshots"_s;
  QDir().mkpath(folder);
  // Makes the notice about another switcher part of the pictures.
  otherSwitcher = u"Switcher"_s;
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    for (const QString& tab : {u"general"_s, u"layout"_s, u"spellFixer"_s}) {
      Open(tab, language);
      EXPECT_TRUE(window->Window().grabWindow().save(folder + u"/autoKeyboard-"_s + tab + u'-' + language + u".png"_s));
      // A field's placeholder says what it takes: it shows whole.
      for (const QQuickItem* field : AllDrawnNamed(window->Window().contentItem(), u"Field"_s)) {
        const QString placeholder = field->property("placeholderText").toString();
        // The room needed is the text's width in the field's own font plus both paddings: 180 of
        // text with 8 on each side needs 196.
        const qreal needed = QFontMetricsF(field->property("font").value<QFont>()).horizontalAdvance(placeholder) +
                             field->property("leftPadding").toReal() + field->property("rightPadding").toReal();
        // Half a pixel is allowed for rounding, so a width of 195.5 is enough for 196.
        EXPECT_GE(field->width() + 0.5, needed) << language.toStdString() << ' ' << placeholder.toStdString();
      }
    }
  }
}

}  // namespace
