// Resetting the settings: defaults everywhere, except what a reset keeps.
#include <gtest/gtest.h>

#include <QtCore/QFile>

#include <nlohmann/json.hpp>

#include "Foundation/CoreBridge/HistoryWindow.h"
#include "Foundation/CoreBridge/LayoutFix.h"
#include "Foundation/CoreBridge/LocalLanguageModel.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/FirstRunLanguageDefaults.h"
#include "Shell/Settings/SettingsMaintenance.h"
#include "store_json.h"
#include "test_files.h"

namespace {

using Json = nlohmann::json;

// Every settings store over a temporary folder, made afresh for each use as the program does.
class SettingsMaintenanceTest : public InTemporaryFolder {
 protected:
  // Each accessor returns a new store object by value over a fixed file name. Two calls share that
  // file, not an object, so the tests can save through one store, reset through the stores inside
  // Maintenance() and read the outcome through a third.
  DictationSettingsStore Dictation() { return DictationSettingsStore(Path("dictation-settings.json")); }
  DictationMicrophoneStore Microphone() { return DictationMicrophoneStore(Path("dictation-microphone.json")); }
  ImproveRecognitionStore ImproveRecognition() { return ImproveRecognitionStore(Path("improve-recognition.json")); }
  HoverSettingsStore Hover() { return HoverSettingsStore(Path("hover-settings.json")); }
  SubtitleAppearanceStore Subtitles() { return SubtitleAppearanceStore(Path("subtitles.json")); }
  StartStopComboStore SubtitlesCombination() { return StartStopComboStore(Path("subtitle-hotkey.json")); }
  LocalModelKeepStore LocalModelKeep() { return LocalModelKeepStore(Path("local-model-keep.json")); }
  HistoryFontStore HistoryFont() { return HistoryFontStore(Path("history-font.json")); }
  HistoryFilterStore HistoryFilter() { return HistoryFilterStore(Path("history-filter.json")); }
  PinnedFontStore PinnedFont() { return PinnedFontStore(Path("pinned-fonts.json")); }
  RecognitionThreadsStore RecognitionThreads() { return RecognitionThreadsStore(Path("recognition-threads.json"), 8); }
  TranslationStyleStore TranslationStyle() { return TranslationStyleStore(Path("translation-style.json")); }
  AutoKeyboardStore AutoKeyboard() { return AutoKeyboardStore(Path("autokeyboard.json")); }
  MeetingSettingsStore Meetings() { return MeetingSettingsStore(Path("meetings.json")); }
  InterfaceLanguageStore InterfaceLanguage() { return InterfaceLanguageStore(Path("interface-language.txt")); }
  AppUpdateSettingsStore AppUpdate() { return AppUpdateSettingsStore(Path("app-update.json")); }

  // Builds the object under test from the same paths the accessors use, with lambdas standing in
  // for the two questions to the system. The first lambda captures `this`, so the result must not
  // outlive the fixture. Designated initializers have to follow the declaration order of the
  // struct's members, so a new store goes in at its declared place.
  SettingsMaintenance Maintenance() {
    return SettingsMaintenance({.Dictation = Dictation(),
                                .Microphone = Microphone(),
                                .ImproveRecognition = ImproveRecognition(),
                                .Hover = Hover(),
                                .SubtitleAppearance = Subtitles(),
                                .SubtitlesCombination = SubtitlesCombination(),
                                .LocalModelKeep = LocalModelKeep(),
                                .HistoryFont = HistoryFont(),
                                .HistoryFilter = HistoryFilter(),
                                .PinnedFont = PinnedFont(),
                                .RecognitionThreads = RecognitionThreads(),
                                .TranslationStyle = TranslationStyle(),
                                .AutoKeyboard = AutoKeyboard(),
                                .Meetings = Meetings(),
                                .InterfaceLanguage = InterfaceLanguage(),
                                .AppUpdate = AppUpdate(),
                                .ResetLaunchAtLogin =
                                    [this] {
                                      // Counted so that a test can tell that the step ran, and how
                                      // often, without touching the machine's real autostart.
                                      ++autostartResets;
                                      // Read when the reset calls it, so a test picks the answer
                                      // by setting the field beforehand.
                                      return autostartOff;
                                    },
                                .SystemInterfaceLanguage = [] { return QStringLiteral("uk"); }});
  }

  // Writes to all sixteen stores, mixing values a reset must drop with values it must keep. The
  // JSON settings are loaded, altered and saved whole, so keys not named here keep what was
  // loaded. A second call starts from what the last reset left.
  void ChangeEverything(bool consent) {
    Json settings = Parsed(Dictation().Load());
    settings["winSpaceConsent"] = consent;
    settings["liveText"] = false;
    Dictation().Save(Text(settings));
    Microphone().Save({QStringLiteral("usb"), QStringLiteral("USB"), false});
    ImproveRecognition().Save(true);

    Json hover = Parsed(Hover().Load());
    // nlohmann turns a list of pairs that each begin with a string into an object, here
    // {"from":"de","to":"en"}. The frame below is built the same way.
    hover["direction"] = {{"from", "de"}, {"to", "en"}};
    hover["autoPronounceWords"] = true;
    Hover().Save(Text(hover));
    Json appearance = Parsed(Subtitles().Load());
    appearance["frame"] = {{"x", 10}, {"y", 20}, {"width", 640}, {"height", 200}};
    appearance["translationTarget"] = "de";
    appearance["autoCleanup"] = true;
    Subtitles().Save(Text(appearance));

    SubtitlesCombination().Save(std::nullopt);
    // Five above what a missing setting normalises to, so the saved number differs from the
    // default even if that default changes.
    LocalModelKeep().Save(CoreBridge::LocalModelKeepNormalize(std::nullopt) + 5);
    HistoryFont().Adjust(1);
    HistoryFilter().Save(QStringLiteral("meeting"));
    // Takes whichever key comes first instead of naming one. firstKey() needs a map that is not
    // empty, so the sizes for an empty object must still hold entries.
    PinnedFont().Save(CoreBridge::PinnedFontSizes(Json::object()).firstKey(), 30);
    RecognitionThreads().Save(6);
    TranslationStyle().Save(QStringLiteral(R"({"preset":"professional","target":"de","targets":["en","de"]})"));

    Json keyboard = Parsed(AutoKeyboard().Load());
    keyboard["neverWords"] = {"кот"};
    // Json::array() is needed for an empty list, since assigning {} would store null.
    keyboard["excludedApps"] = Json::array();
    AutoKeyboard().Save(Text(keyboard));
    // This store hands over and takes parsed JSON, so Parsed and Text are not used here.
    Json meeting = Meetings().Load();
    meeting["ownerName"] = "Аня";
    meeting["audioFolderBookmark"] = "/home/anya/meetings";
    meeting["lastSummaryDetail"] = "detailed";
    Meetings().Save(meeting);

    InterfaceLanguage().Save(QStringLiteral("de"));
    AppUpdate().SetAutomaticallyChecks(false);
  }

  int autostartResets = 0;
  bool autostartOff = true;
};

// Two rounds, with the consent given and then withheld, show that the reset carries over the
// stored value and does not settle on a fixed one.
TEST_F(SettingsMaintenanceTest, EverythingGoesBackToDefaultButTheWinSpaceConsent) {
  for (bool consent : {true, false}) {
    ChangeEverything(consent);
    // The consent doubles as the autostart answer only to cover both results; the reset's return
    // value has to follow the lambda.
    autostartOff = consent;
    EXPECT_EQ(Maintenance().ResetToDefaults(), consent) << "the start-at-login reset's answer";
    // Compares the whole settings, so the changed liveText must be gone while the consent alone is
    // passed on to the defaults.
    EXPECT_EQ(Dictation().Load(), DictationSettingsStore::Defaults(consent));
    EXPECT_EQ(Microphone().Load(), DictationMicrophoneStore::Choice{});
    EXPECT_FALSE(ImproveRecognition().Load());
    EXPECT_EQ(SubtitlesCombination().Load(), StartStopComboStore::Default());
    EXPECT_EQ(LocalModelKeep().Load(), CoreBridge::LocalModelKeepNormalize(std::nullopt));
    EXPECT_EQ(HistoryFont().Load(), HistoryFontStore::Clamped(14));
    // The list names the very filter that was saved, so an empty answer comes from the reset and
    // not from a filter absent from the list.
    EXPECT_EQ(HistoryFilter().Load({QStringLiteral("meeting")}), QString());
    EXPECT_EQ(PinnedFont().Load(), CoreBridge::PinnedFontSizes(Json::object()));
    EXPECT_EQ(RecognitionThreads().Load(), 2);
    EXPECT_TRUE(AppUpdate().AutomaticallyChecks());
  }
  // One call per round; the counter is not cleared between them.
  EXPECT_EQ(autostartResets, 2);
}

// Values kept and values reset sit side by side in the same files, so each pair of checks shows
// that the reset merges by key: it neither spares a file nor wipes it whole.
TEST_F(SettingsMaintenanceTest, TheLanguagesTheWindowFrameAndTheMeetingOwnerSurvive) {
  ChangeEverything(false);
  Maintenance().ResetToDefaults();

  Json hover = Parsed(Hover().Load());
  EXPECT_EQ(hover["direction"], Json({{"from", "de"}, {"to", "en"}}));
  EXPECT_EQ(hover["autoPronounceWords"], Parsed(CoreBridge::HoverSettingsDefault())["autoPronounceWords"]);

  const Json appearance = Parsed(Subtitles().Load());
  // The keys are listed in another order than when saved, which does not matter: nlohmann compares
  // objects by key and value.
  EXPECT_EQ(appearance["frame"], Json({{"height", 200}, {"width", 640}, {"x", 10}, {"y", 20}}));
  EXPECT_EQ(appearance["translationTarget"], "de");
  EXPECT_EQ(appearance["autoCleanup"], false);
  // "uk" must match what the SystemInterfaceLanguage lambda in Maintenance() returns, since the
  // source languages are expected to come from it.
  const Json firstRun = Parsed(FirstRunLanguageDefaults::SubtitleAppearance(QStringLiteral("uk")));
  EXPECT_EQ(appearance["sourceLanguages"], firstRun["sourceLanguages"]) << "the system language's first run";

  const Json style = Parsed(TranslationStyle().Load());
  EXPECT_EQ(style["target"], "de");
  EXPECT_EQ(style["preset"], Parsed(CoreBridge::TranslationStyleDefault())["preset"]);

  const Json keyboard = Parsed(AutoKeyboard().Load());
  EXPECT_EQ(keyboard["neverWords"], Json({"кот"}));
  // The list was saved empty, so finding the default apps again proves it was refilled.
  EXPECT_EQ(keyboard["excludedApps"],
            Parsed(CoreBridge::LayoutFixSettingsDefault(AutoKeyboardStore::DefaultExcludedApps()))["excludedApps"]);

  const Json meeting = Meetings().Load();
  EXPECT_EQ(meeting["ownerName"], "Аня");
  EXPECT_EQ(meeting["audioFolderBookmark"], "/home/anya/meetings");
  EXPECT_EQ(meeting["lastSummaryDetail"], "normal");

  const QStringList system = {QStringLiteral("uk"), QStringLiteral("en")};
  // The system's list has to come back unchanged and in its order, although "de" was saved before
  // the reset.
  EXPECT_EQ(InterfaceLanguage().Preferred(system), system) << "the interface follows the system";
}

// The reset runs its steps in order and lets a store's exception out, so what comes after the
// failing step keeps its changed value.
TEST_F(SettingsMaintenanceTest, AFailingStoreStopsTheResetThere) {
  ChangeEverything(true);
  {
    // Set up only after ChangeEverything, whose own writes must succeed, and confined to this
    // block so that the limit ends before the checks.
    const FileSizeLimit full(1);  // the first step, the dictation settings' write, fails
    EXPECT_ANY_THROW(Maintenance().ResetToDefaults());
  }
  EXPECT_TRUE(ImproveRecognition().Load()) << "later steps did not run";
  EXPECT_EQ(InterfaceLanguage().Load(), QStringLiteral("de"));
  // The start-at-login step was not reached either.
  EXPECT_EQ(autostartResets, 0);
}

}  // namespace
