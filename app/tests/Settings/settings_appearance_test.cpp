// The dictation appearance tab: which controls follow the stored appearance, which writes drop the
// HUD's remembered width, colours typed or picked, live text turned on from here, and the preview
// card; drawn offscreen in each interface language ("settings-snapshots").
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Hud/fake_languages_model.h"
#include "Settings/SettingsWindow.h"
#include "Settings/settings_blocks.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;
using nlohmann::json;

// Drives the tab through its controls' actions and checks two outcomes: the flags the page shows
// by, and the settings file on disk.
class SettingsAppearanceTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  // The tab is chosen after the window is built, since the constructor takes a section and not a
  // tab.
  std::unique_ptr<SettingsWindow> Open(const QString& language = u"en"_s) {
    SettingsWindow::Places places;
    places.DataFolder = data.path();
    places.Languages = std::make_shared<FakeLanguagesModel>();
    auto window = std::make_unique<SettingsWindow>(Strings::For(language), u"dictation"_s, std::move(places));
    window->ChooseTab(u"dictation"_s, u"appearance"_s);
    return window;
  }

  // The control of the row with this label's text.
  static QVariantMap ControlOf(const SettingsWindow& window, const QString& label) {
    // Only rows are looked at, so a heading or button with the same label is passed over. With no
    // match the control is empty, and so is its action.
    for (const QVariant& block : AllSettingsBlocks(window.Blocks())) {
      const QVariantMap row = block.toMap();
      if (row.value(u"kind"_s) == u"row"_s && row.value(u"label"_s) == label) return row.value(u"control"_s).toMap();
    }
    return {};
  }

  // Looks labels up in the English strings, so it works for windows opened in English; the
  // snapshot test, which opens the others, doesn't use it.
  QVariantMap Control(const SettingsWindow& window, const char* labelKey) const {
    return ControlOf(window, strings.get_Item(QString::fromLatin1(labelKey)));
  }

  // The value's type follows the control: true or false for a switch, an index for a list of
  // choices, a number for a slider, a text for a colour.
  static void Press(SettingsWindow& window, const QVariantMap& control, const QVariant& value) {
    window.act(control.value(u"action"_s).toString(), value);
  }

  // Reads the file anew on every call, so it shows what was written and not what the window holds
  // in memory.
  json Stored() const { return json::parse(DictationSettingsStore(data.filePath(u"dictation-settings.json"_s)).Load().toStdString()); }

  // Writes past the window, which keeps the values it has read until the section is shown again.
  // The tests use that gap to tell a write from no write.
  void Store(const char* key, json value) const {
    StoreDictationSetting(data.filePath(u"dictation-settings.json"_s), key, std::move(value));
  }

  // The preview's place on the page, found in the drawn items.
  static QQuickItem* PreviewPlace(SettingsWindow& window) {
    QQuickItem* found = nullptr;
    // A std::function, because the lambda has to call itself to go down the tree. If the name
    // occurred twice the later item would win; without it the result is null.
    std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
      if (item->objectName() == u"Host_hudPreview"_s) found = item;
      for (QQuickItem* child : item->childItems()) visit(child);
    };
    visit(&window.View());
    return found;
  }

  // The names here are the ones that a control's enabledBy member refers to.
  static QVariantMap Flags(SettingsWindow& window) { return window.View().property("flags").toMap(); }

  QmlWarnings warnings;
  QTemporaryDir data;
  // Used for finding labels, whatever language the window itself speaks.
  const Strings strings = Strings::For(u"en"_s);
};

// First checks which flag each control depends on, then presses the controls and checks that the
// flags move.
TEST_F(SettingsAppearanceTest, TheLevelStyleColourAndGlowFollowTheIndicatorAndTheChipsFollowThePresentation) {
  auto window = Open();
  const QVariantMap style = Control(*window, "settings.dictation.appearance.levelStyle");
  EXPECT_EQ(style.value(u"enabledBy"_s), u"levelOn"_s);
  EXPECT_EQ(Control(*window, "settings.dictation.appearance.radarColor").value(u"enabledBy"_s), u"levelColours"_s);
  EXPECT_EQ(Control(*window, "settings.dictation.appearance.radarGlow").value(u"enabledBy"_s), u"levelColours"_s);
  EXPECT_EQ(Control(*window, "settings.dictation.appearance.chipBackground").value(u"enabledBy"_s), u"chips"_s);

  // Turning the indicator off takes both flags down, so the style is disabled along with the
  // colour and the glow.
  Press(*window, Control(*window, "settings.dictation.appearance.level"), false);
  EXPECT_FALSE(Flags(*window).value(u"levelOn"_s).toBool());
  EXPECT_FALSE(Flags(*window).value(u"levelColours"_s).toBool());
  Press(*window, Control(*window, "settings.dictation.appearance.level"), true);
  // The control takes an index, so the names are looked up in the core's list and the test doesn't
  // depend on its order.
  const QStringList styles = CoreBridge::DictationHudAppearanceChoices().HudLevelStyles;
  Press(*window, style, static_cast<int>(styles.indexOf(u"wave"_s)));
  EXPECT_TRUE(Flags(*window).value(u"levelColours"_s).toBool());
  // The bar separates the two flags: the indicator stays on, so the style can still be changed,
  // but colour and glow are disabled.
  Press(*window, style, static_cast<int>(styles.indexOf(u"bar"_s)));
  EXPECT_TRUE(Flags(*window).value(u"levelOn"_s).toBool());
  EXPECT_FALSE(Flags(*window).value(u"levelColours"_s).toBool()) << "the plain bar takes no colour";
  EXPECT_EQ(Stored()["hudLevelStyle"], "bar");

  const QStringList presentations = CoreBridge::DictationHudAppearanceChoices().HudDraftPresentations;
  Press(*window, Control(*window, "settings.dictation.appearance.draft"), static_cast<int>(presentations.indexOf(u"chips"_s)));
  EXPECT_TRUE(Flags(*window).value(u"chips"_s).toBool());
  Press(*window, Control(*window, "settings.dictation.appearance.draft"), static_cast<int>(presentations.indexOf(u"line"_s)));
  EXPECT_FALSE(Flags(*window).value(u"chips"_s).toBool());

  EXPECT_FALSE(Flags(*window).value(u"closeHidden"_s).toBool());
  Press(*window, Control(*window, "settings.dictation.appearance.closeButton"), false);
  EXPECT_TRUE(Flags(*window).value(u"closeHidden"_s).toBool()) << "the close-button hint shows at once";
}

TEST_F(SettingsAppearanceTest, GeometryEditsDropTheRememberedWidthAndColourEditsKeepIt) {
  auto window = Open();
  // Scale, recording dot and mode change the HUD's geometry and so drop its remembered width;
  // colour and glow leave it alone.
  const struct {
    const char* Label;
    QVariant Value;
    bool KeepsWidth;
  } cases[] = {
      {"settings.dictation.appearance.scale", 1.5, false},
      {"settings.dictation.appearance.recordingDot", false, false},
      {"settings.dictation.appearance.radarColor", u"#32d74b"_s, true},
      {"settings.dictation.appearance.radarGlow", 0.8, true},
      {"settings.dictation.appearance.mode", false, false},
  };
  for (const auto& each : cases) {
    // The width is put back for each case, as the one before may have dropped it, and the section
    // is shown again to take it in. The appearance tab must still be the chosen one, or Control()
    // would find no row.
    Store("hudWidth", 400);
    window->Show(u"dictation"_s);
    Press(*window, Control(*window, each.Label), each.Value);
    // A dropped width is a missing key, which this lookup gives as null. Null is not equal to 400,
    // so no separate check is needed.
    const json width = Stored()["hudWidth"];
    EXPECT_EQ(width == 400, each.KeepsWidth) << each.Label;
  }
  EXPECT_EQ(Stored()["hudRadarColor"], "#32D74B") << "colours are stored in upper case";
  // Four more settings were written after the scale, and it is still there: a write changes its
  // own key and keeps the others.
  EXPECT_DOUBLE_EQ(Stored()["hudScale"].get<double>(), 1.5);

  // A slider snaps to its step and reports a value only once.
  Press(*window, Control(*window, "settings.dictation.appearance.scale"), 1.26);
  // 1.26 is moved to 1.25 before it is stored.
  EXPECT_DOUBLE_EQ(Stored()["hudScale"].get<double>(), 1.25);
  // The file says 1.0 while the window last reported 1.25. If pressing 1.25 again wrote, the file
  // would change back; 1.0 shows that nothing was written.
  Store("hudScale", 1.0);
  Press(*window, Control(*window, "settings.dictation.appearance.scale"), 1.25);
  EXPECT_DOUBLE_EQ(Stored()["hudScale"].get<double>(), 1.0) << "the same value again writes nothing";

  // Text that is not a colour is refused, and the colour stored earlier stays.
  Press(*window, Control(*window, "settings.dictation.appearance.radarColor"), u"red"_s);
  EXPECT_EQ(Stored()["hudRadarColor"], "#32D74B") << "a name is no colour";
}

// The same control is used throughout, so its memory of the last colour reported carries over from
// one press to the next.
TEST_F(SettingsAppearanceTest, AColourAlreadyShownIsWrittenOnlyOnce) {
  Store("hudRadarColor", "#FF453A");
  auto window = Open();
  const QVariantMap colour = Control(*window, "settings.dictation.appearance.radarColor");
  // Changed behind the tab's back, so that a write of the tab shows.
  Store("hudRadarColor", "#0A84FF");
  // The window read #FF453A when it opened. The typed text differs only in case, so the file must
  // keep the blue put there behind its back.
  Press(*window, colour, u"#ff453a"_s);
  EXPECT_EQ(Stored()["hudRadarColor"], "#0A84FF") << "the colour shown, typed in another case, writes nothing";
  // The box reports on Enter and again when it loses the focus.
  Press(*window, colour, u"#32d74b"_s);
  EXPECT_EQ(Stored()["hudRadarColor"], "#32D74B");
  Store("hudRadarColor", "#0A84FF");
  // The second report of one edit, again in another case. The file was changed in between, so a
  // repeated write would show as #32D74B.
  Press(*window, colour, u"#32D74B"_s);
  EXPECT_EQ(Stored()["hudRadarColor"], "#0A84FF");
}

TEST_F(SettingsAppearanceTest, LiveTextIsTurnedOnFromTheDraftRows) {
  // Stored before the window opens, so the page starts with the row that offers to turn live text
  // on.
  Store("liveText", false);
  auto window = Open();
  EXPECT_TRUE(Flags(*window).value(u"liveTextOff"_s).toBool());
  QVariantMap enable;
  for (const QVariant& block : AllSettingsBlocks(window->Blocks())) {
    if (block.toMap().value(u"text"_s) == strings.get_Item(u"settings.dictation.liveText.enable"_s)) enable = block.toMap();
  }
  ASSERT_FALSE(enable.isEmpty());
  // The button block carries its action itself, so it can be pressed like a control.
  Press(*window, enable, true);
  EXPECT_EQ(Stored()["liveText"], true);
  // The flag must fall in the open page, without the section being shown again.
  EXPECT_FALSE(Flags(*window).value(u"liveTextOff"_s).toBool());
}

TEST_F(SettingsAppearanceTest, ThePreviewSitsInItsCardAndThePauseHintNamesTheDefault) {
  auto window = Open();
  QCoreApplication::processEvents();
  ASSERT_NE(PreviewPlace(*window), nullptr);
  EXPECT_FALSE(PreviewPlace(*window)->childItems().isEmpty()) << "the preview card sits in its place";
  // The number comes from the core's own defaults, so a changed default needs no change here.
  const std::optional<double> pause = [] {
    const json defaults = json::parse(CoreBridge::DictationSettingsDefault().toStdString());
    return std::optional<double>(defaults["vadSilenceForSecretarySeconds"].get<double>());
  }();
  // Written with two decimals in the default locale, so a default of 1.5 would be looked for as
  // "1.50" or "1,50".
  const QString expected = QLocale().toString(*pause, 'f', 2);
  bool named = false;
  for (const QVariant& block : AllSettingsBlocks(window->Blocks())) {
    // The hint is one of a block's lines, and the number stands inside a sentence, so one line
    // containing it is enough.
    for (const QString& line : block.toMap().value(u"lines"_s).toStringList()) named = named || line.contains(expected);
  }
  EXPECT_TRUE(named);
  // The preview survives leaving the tab and coming back.
  window->Show(u"general"_s);
  window->Show(u"dictation"_s);
  ASSERT_NE(PreviewPlace(*window), nullptr);
  EXPECT_FALSE(PreviewPlace(*window)->childItems().isEmpty()) << "the preview card sits in its place";
}

TEST_F(SettingsAppearanceTest, TheTabDrawsInEachLanguage) {
  const QString folder = QCoreApplication::applicationDirPath() + u"/settings-snapshots"_s;
  QDir().mkpath(folder);
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    // A new window for each language over an untouched data folder, so the pictures differ in
    // language and not in settings.
    auto window = Open(language);
    EXPECT_TRUE(window->Window().grabWindow().save(folder + u"/dictation-appearance-"_s + language + u".png"_s));
  }
}

}  // namespace
