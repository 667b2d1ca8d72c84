// The dictation section's plain and translated tabs: the microphone list over the desk's devices,
// the secretary pause row, the attenuation switch, the sounds, the languages card and a pause the
// shell changed while the window is open.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickItem>

#include "Foundation/Stores/DictationMicrophoneStore.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Hud/fake_languages_model.h"
#include "Settings/SettingsWindow.h"
#include "Settings/settings_blocks.h"
#include "Windows/DictationSounds.h"
#include "Windows/desk_fixture.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;
using nlohmann::json;

// Adds a settings window to the desk fixture, whose driver plays the audio devices and records the
// sounds played. The window and the tests meet in the files under "data": a test stores a value,
// opens the window and reads back what a press wrote.
class SettingsDictationTest : public DeskTest {
 protected:
  // The order matters: closing the window first lets its last QML warnings be counted, and takes
  // it away before the desk it uses is torn down.
  void TearDown() override {
    window.reset();
    EXPECT_EQ(warnings.Text(), QString());
    DeskTest::TearDown();
  }

  // Closes the previous window before building the next, so two never run at once. Opening again
  // is how a test shows that a value came from the files. Item pointers and control maps taken
  // before belong to the old window.
  void Open(const QString& tab = u"plain"_s) {
    window.reset();
    SettingsWindow::Places places;
    places.DataFolder = data.path();
    places.Languages = std::make_shared<FakeLanguagesModel>();
    // The languages card reads the catalogue when it is built: nothing goes out from here.
    places.RefreshCatalog = []() -> QCoro::Task<void> { co_return; };
    window = std::make_unique<SettingsWindow>(Strings::For(u"en"_s), u"dictation"_s, std::move(places));
    window->ChooseTab(u"dictation"_s, tab);
  }

  // Needs an open window, since the captions come from it.
  QString Text(const char* key) const { return window->Texts().get_Item(QString::fromLatin1(key)); }
  // The control of the row labelled with the key's text.
  QVariantMap Control(const char* labelKey) const {
    // Matches by the shown label and returns a copy of the control, or an empty map when the tab
    // has no such row. Tests use the empty map to check that a row is absent.
    for (const QVariant& block : AllSettingsBlocks(window->Blocks())) {
      const QVariantMap row = block.toMap();
      if (row.value(u"kind"_s) == u"row"_s && row.value(u"label"_s) == Text(labelKey)) return row.value(u"control"_s).toMap();
    }
    return {};
  }
  // The value's type follows the control: an index for a list, a bool for a switch, a number for a
  // slider.
  void Press(const QVariantMap& control, const QVariant& value) { window->act(control.value(u"action"_s).toString(), value); }
  json Settings() const { return json::parse(DictationSettingsStore(data.filePath(u"dictation-settings.json"_s)).Load().toStdString()); }
  void Store(const char* key, json value) const {
    StoreDictationSetting(data.filePath(u"dictation-settings.json"_s), key, std::move(value));
  }
  // The drawn drop-down list the window updates in place under its tag.
  QQuickItem* DrawnList(const QString& tag) const {
    // Drop-down lists share the object name, so the tag tells them apart. Returns null when no
    // list with that tag is drawn.
    for (QQuickItem* list : AllDrawnNamed(&window->View(), u"Choice"_s)) {
      if (list->property("tag").toString() == tag) return list;
    }
    return nullptr;
  }
  DictationMicrophoneStore Microphones() const { return DictationMicrophoneStore(data.filePath(u"dictation-microphone.json"_s)); }

  QmlWarnings warnings;
  QTemporaryDir data;
  std::unique_ptr<SettingsWindow> window;
};

TEST_F(SettingsDictationTest, TheMicrophoneListOffersTheSystemsTheDevicesAndAnUnpluggedChoice) {
  const QString usb = QString::fromStdU16String(driver.AddMicrophone(u"USB Mic"));
  // The default device's name is filled into the list's first entry, so it has to be set before
  // the window opens.
  driver.SetDefault(usb.toStdU16String());
  Open();
  QVariantMap list = Control("settings.dictation.microphone");
  EXPECT_EQ(list.value(u"items"_s).toStringList(),
            (QStringList{Text("settings.dictation.microphone.system").arg(u"USB Mic"_s), u"USB Mic"_s}));
  EXPECT_EQ(list.value(u"selected"_s), 0);
  EXPECT_FALSE(QFile::exists(data.filePath(u"dictation-microphone.json"_s))) << "showing the list writes nothing";

  // Index 0 is the system's entry, so 1 is the first device. Both its id and its name are stored:
  // the id finds it again and the flag beside them is the remember setting, true here without
  // having been touched.
  Press(list, 1);
  EXPECT_EQ(Microphones().Load(), (DictationMicrophoneStore::Choice{usb, u"USB Mic"_s, true}));

  // Unplugged, the stored microphone stays chosen under its own entry.
  driver.RemoveEndpoint(usb.toStdU16String());
  Open();
  list = Control("settings.dictation.microphone");
  // With its only device gone the desk has no default, so the system's entry carries the "unknown"
  // text. The stored choice still gets an entry, at index 1, though no device stands behind it.
  EXPECT_EQ(list.value(u"items"_s).toStringList(),
            (QStringList{Text("settings.dictation.microphone.system").arg(Text("hud.quietMicrophoneUnknown")),
                         Text("settings.dictation.microphone.disconnected")}));
  EXPECT_EQ(list.value(u"selected"_s), 1);

  Press(Control("settings.dictation.rememberTarget"), false);
  // "list" was read before the remember flag was pressed; its action is still good, as the window
  // was not opened anew in between.
  Press(list, 0);
  // Going back to the system's entry clears id and name together and leaves the false flag written
  // a moment earlier.
  EXPECT_EQ(Microphones().Load(), (DictationMicrophoneStore::Choice{std::nullopt, std::nullopt, false}))
      << "the system's entry follows the system; the remember flag stays as ticked";
}

TEST_F(SettingsDictationTest, TheMicrophoneCardNeverReplacesAChoiceItCannotRead) {
  const QString usb = QString::fromStdU16String(driver.AddMicrophone(u"USB Mic"));
  const QString path = data.filePath(u"dictation-microphone.json"_s);
  Microphones().Save({usb, u"USB Mic"_s, false});
  // Compared byte for byte later, so even a rewrite with the same meaning but another layout would
  // show.
  const QByteArray before = ReadBytes(path);
  Open();
  QStringList troubles;
  QObject::connect(window.get(), &SettingsWindow::Trouble,
                   [&](const QString&, const QString& message) { troubles << message; });
  {
    // Blocks the file only within these braces, so the comparison after them can read it again.
    // Both presses ask for something other than what is stored, so a write by either would change
    // the bytes.
    const UnreadableFile blocked(path);
    Press(Control("settings.dictation.rememberTarget"), true);
    Press(Control("settings.dictation.microphone"), 0);
  }
  EXPECT_EQ(ReadBytes(path), before) << "the chosen microphone and the remember flag stay";
  EXPECT_EQ(troubles.size(), 2) << "each change that could not be made is told";
}

TEST_F(SettingsDictationTest, APluggedMicrophoneJoinsTheDrawnListAndTheRestOfThePageStays) {
  Open();
  // The QPointer turns null when the item is destroyed, which is how a page drawn anew is noticed.
  // A plain pointer would dangle instead.
  const QPointer<QQuickItem> list = DrawnList(u"microphone"_s);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->property("model").toStringList().size(), 1);
  // A combination being recorded is not ended by the device change.
  window->recorderClicked(u"pushToTalk"_s);
  // A recorder that goes on listening serves as a second sign that the page was left standing.
  ASSERT_TRUE(window->Recorder(u"pushToTalk"_s)->Listening());
  driver.AddMicrophone(u"Headset");
  QElapsedTimer waited;
  waited.start();
  // The news of the device comes through the event loop, so the test runs it until the second
  // entry appears, for at most five seconds. A list destroyed meanwhile ends the loop too, and the
  // assertion after it reports that.
  while (list && list->property("model").toStringList().size() < 2 && waited.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  ASSERT_TRUE(list) << "the page was drawn anew";
  EXPECT_TRUE(list->property("model").toStringList().contains(u"Headset"_s));
  EXPECT_EQ(DrawnList(u"microphone"_s), list) << "the list was updated, not drawn anew";
  EXPECT_TRUE(window->Recorder(u"pushToTalk"_s)->Listening());
  EXPECT_FALSE(QFile::exists(data.filePath(u"dictation-microphone.json"_s))) << "a refresh chooses nothing";
}

TEST_F(SettingsDictationTest, TheSecretaryPauseRowShowsOnlyWithItsControl) {
  // Stored before the window opens, because the page is checked as it was built from the file,
  // without any notice of a change.
  Store("showsSecretaryPauseControl", false);
  Open();
  EXPECT_TRUE(Control("settings.dictation.silenceSecretary").isEmpty());
  Store("showsSecretaryPauseControl", true);
  Open();
  const QVariantMap pause = Control("settings.dictation.silenceSecretary");
  ASSERT_EQ(pause.value(u"kind"_s), u"number"_s);
  EXPECT_EQ(pause.value(u"decimals"_s), 2);
  // A value with two decimals, matching the precision the control announces; a coarser step would
  // lose the last digit.
  Press(pause, 0.75);
  EXPECT_DOUBLE_EQ(Settings()["vadSilenceForSecretarySeconds"].get<double>(), 0.75);
}

TEST_F(SettingsDictationTest, APauseTheShellSavedMovesTheSliderOnlyAndSurvivesTheWindowsNextWrite) {
  Store("showsSecretaryPauseControl", true);
  Open();
  // The name is searched within this setting's own number control, since other sliders on the tab
  // use the same inner name.
  const QPointer<QQuickItem> slider =
      DrawnNamed(DrawnNamed(&window->View(), u"Number_vadSilenceForSecretarySeconds"_s), u"NumberSlider"_s);
  ASSERT_TRUE(slider);
  window->recorderClicked(u"secretary"_s);
  // The HUD's pause control saves through the shell, which tells the open window.
  Store("vadSilenceForSecretarySeconds", 1.5);
  // The file is written first and the window told second, the order the shell keeps. The call is
  // expected to move the slider that is already drawn.
  window->DictationFieldChangedOutside(u"vadSilenceForSecretarySeconds"_s, 1.5);
  ASSERT_TRUE(slider) << "the page was drawn anew";
  EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), 1.5) << "the drawn slider moved";
  EXPECT_TRUE(window->Recorder(u"secretary"_s)->Listening()) << "the page was not drawn anew";
  // Changes a different setting on purpose. If the window saved from a copy it took when opening,
  // this write would put the old pause back over 1.5.
  Press(Control("settings.dictation.pasteDelay"), 120);
  EXPECT_DOUBLE_EQ(Settings()["vadSilenceForSecretarySeconds"].get<double>(), 1.5);
  EXPECT_EQ(Settings()["pasteDelayMilliseconds"], 120);

  // An equal value leaves the slider alone: it stores nothing.
  Store("vadSilenceForSecretarySeconds", 2.0);
  // The file was just set to 2.0 without telling the window, so it works as a trap: had the window
  // written the pause on this call, 2.0 would have become about 1.5. A difference of 1e-12 counts
  // as no change.
  window->DictationFieldChangedOutside(u"vadSilenceForSecretarySeconds"_s, 1.5 + 1e-12);
  EXPECT_DOUBLE_EQ(Settings()["vadSilenceForSecretarySeconds"].get<double>(), 2.0);
}

TEST_F(SettingsDictationTest, TheExplanationsFoldUnderHowItWorks) {
  // Both are set before the first window opens, so that each tab is built with these features off.
  Store("liveText", false);
  Store("showsHUDCloseButton", false);
  const std::pair<const char*, std::vector<const char*>> tabs[] = {
      {"plain", {"settings.dictation.holdExplanation", "settings.dictation.modesExplanation"}},
      {"appearance",
       {"settings.dictation.appearance.draft.offHint", "settings.dictation.appearance.closeButton.hint",
        "settings.dictation.appearance.preview.hint", "settings.dictation.appearance.appliesNext"}}};
  for (const auto& [tab, keys] : tabs) {
    Open(QString::fromLatin1(tab));
    QStringList folded;
    QStringList hints;
    for (const QVariant& block : AllSettingsBlocks(window->Blocks())) {
      const QVariantMap map = block.toMap();
      if (map.value(u"kind"_s) == u"hint"_s) hints << map.value(u"text"_s).toString();
    }
    for (QQuickItem* explanation : AllDrawnNamed(&window->View(), u"Explanation"_s)) {
      // The triangle marks the folded state, in which each block is expected to start.
      EXPECT_EQ(DrawnNamed(explanation, u"ExplanationToggle"_s)->property("text").toString(), u"▸ "_s + Text("settings.howItWorks"));
      // The lines exist as items even while folded, so their text can be read without a click.
      for (const QQuickItem* line : AllDrawnNamed(explanation, u"ExplanationLine"_s)) folded << line->property("text").toString();
    }
    for (const char* key : keys) {
      EXPECT_TRUE(folded.contains(Text(key))) << key;
      // The folded texts come from the drawn items and the hints from the page's blocks, so an
      // explanation found in both places fails here.
      EXPECT_FALSE(hints.contains(Text(key))) << key;
    }
  }
}

TEST_F(SettingsDictationTest, TheAttenuationSwitchWritesItsStore) {
  Open();
  const QVariantMap attenuation = Control("settings.dictation.attenuateInput");
  ASSERT_EQ(attenuation.value(u"kind"_s), u"switch"_s);
  // Nothing is stored yet, so off is the starting state.
  EXPECT_FALSE(attenuation.value(u"on"_s).toBool());
  Press(attenuation, true);
  EXPECT_EQ(json::parse(ReadBytes(data.filePath(u"improve-recognition.json"_s)).toStdString()), (json{{"attenuates", true}}));
  // A new window has only the file to go by, which shows that the switch is read back and not just
  // written.
  Open();
  EXPECT_TRUE(Control("settings.dictation.attenuateInput").value(u"on"_s).toBool());
}

// The sound lists offer the sounds found here; the preview button starts from the stored sound and
// then follows the list, which plays and stores each choice without drawing the page anew.
TEST_F(SettingsDictationTest, ASoundChoicePlaysAndStoresItAndThePreviewFollowsTheList) {
  // The stop sound is stored, but its file is gone: the list shows its first entry.
  Store("stopSoundForPlainDictation", "hero");
  ASSERT_TRUE(QFile::remove(*DictationSounds::PathFor(u"hero"_s)));
  Open();
  // The row's control holds several parts, the list first and the preview button with it. value(0)
  // gives an empty map when there are none.
  const QVariantMap start = Control("settings.sound.start").value(u"items"_s).toList().value(0).toMap();
  const QStringList captions = start.value(u"items"_s).toStringList();
  EXPECT_EQ(captions.value(0), Text("sound.none"));
  EXPECT_FALSE(captions.contains(DictationSounds::DisplayName(u"hero"_s)));
  const int tink = static_cast<int>(captions.indexOf(DictationSounds::DisplayName(u"tink"_s)));
  // indexOf gives -1 for a caption that is not there and 0 would be the "none" entry, so this one
  // check rules out both.
  ASSERT_GT(tink, 0);
  QList<QPointer<QQuickItem>> previews;
  for (QQuickItem* button : AllDrawnNamed(&window->View(), u"Button"_s)) {
    if (button->property("text") == Text("settings.sound.preview")) previews << button;
  }
  // They come in page order, the start sound's button first and the stop sound's second; the
  // indexes below rely on that.
  ASSERT_EQ(previews.size(), 2);
  EXPECT_FALSE(previews[0]->isEnabled()) << "no start sound is stored";
  EXPECT_EQ(Control("settings.sound.stop").value(u"items"_s).toList().value(0).toMap().value(u"selected"_s), 0);
  EXPECT_TRUE(previews[1]->isEnabled()) << "a stop sound is stored, though not offered";

  window->recorderClicked(u"pushToTalk"_s);
  const auto played = [this] {
    QStringList paths;
    // The driver keeps adding to this record, so the sizes below are running totals: one after the
    // choice, two after the preview, still two after "none".
    for (const desk::PlayedSound& sound : driver.PlayedSounds()) paths << QString::fromStdU16String(sound.path);
    return paths;
  };
  Press(start, tink);
  EXPECT_EQ(Settings()["soundForPlainDictation"], "tink");
  EXPECT_EQ(played(), QStringList{*DictationSounds::PathFor(u"tink"_s)});
  ASSERT_TRUE(previews[0]) << "the page was drawn anew";
  EXPECT_TRUE(window->Recorder(u"pushToTalk"_s)->Listening()) << "the page was drawn anew";
  EXPECT_TRUE(previews[0]->isEnabled());
  // A click on the drawn button, not a call to act(), so it also proves that the button in the old
  // page now plays the newly chosen sound.
  Click(previews[0]);
  EXPECT_EQ(played().size(), 2);
  EXPECT_EQ(played().back(), *DictationSounds::PathFor(u"tink"_s));

  Press(start, 0);
  EXPECT_EQ(Settings()["soundForPlainDictation"], "none");
  EXPECT_FALSE(previews[0]->isEnabled());
  EXPECT_EQ(played().size(), 2) << "none plays nothing";
}

// The microphone list is watched while it is in the window and filled anew when it comes back.
TEST_F(SettingsDictationTest, TheMicrophoneListIsFilledAnewWhenItComesBackIntoTheWindow) {
  Open();
  const QPointer<QQuickItem> list = DrawnList(u"microphone"_s);
  ASSERT_TRUE(list);
  QQuickItem* place = list->parentItem();
  // Takes the list out of the window's scene without destroying it, since the visual parent does
  // not own the item.
  list->setParentItem(nullptr);
  driver.AddMicrophone(u"Headset");
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(list);
  // Events were run for 300 ms, time for an update to arrive, and the detached list still has its
  // one entry.
  EXPECT_EQ(list->property("model").toStringList().size(), 1);
  list->setParentItem(place);
  // No events are run between putting the list back and this check, so it has to be filled during
  // setParentItem itself.
  EXPECT_TRUE(list->property("model").toStringList().contains(u"Headset"_s));
  EXPECT_FALSE(QFile::exists(data.filePath(u"dictation-microphone.json"_s))) << "a refresh chooses nothing";
}

TEST_F(SettingsDictationTest, TheTranslatedTabHostsTheLanguagesCardAndAnUnknownTabIsThePlainOne) {
  Open(u"withTranslation"_s);
  bool hosted = false;
  for (const QVariant& block : AllSettingsBlocks(window->Blocks())) hosted = hosted || block.toMap().value(u"kind"_s) == u"hosted"_s;
  EXPECT_TRUE(hosted);
  Open(u"style"_s);
  // The microphone row stands for the plain tab here: finding it shows that the unknown name led
  // there and not to an empty page.
  EXPECT_FALSE(Control("settings.dictation.microphone").isEmpty());
}

}  // namespace
