// The feature settings and interface state stores over their files: round trips, defaults for a
// missing file, and what a damaged file gives.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "Foundation/CoreBridge/HistoryWindow.h"
#include "Foundation/CoreBridge/LayoutFix.h"
#include "Foundation/CoreBridge/LocalLanguageModel.h"
#include "Foundation/CoreBridge/MeetingRecordAndHistory.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/FirstRunLanguageDefaults.h"
#include "Foundation/Stores/AppUpdateSettingsStore.h"
#include "Foundation/Stores/AutoKeyboardStore.h"
#include "Foundation/Stores/HistoryFilterStore.h"
#include "Foundation/Stores/HistoryFontStore.h"
#include "Foundation/Stores/HoverSettingsStore.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Foundation/Stores/LocalModelKeepStore.h"
#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Foundation/Stores/PinnedFontStore.h"
#include "Foundation/Stores/ShownOnceStore.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/Stores/SubtitleAppearanceStore.h"
#include "Foundation/Stores/TranslationStyleStore.h"
#include "store_json.h"
#include "test_files.h"

namespace {

using Json = nlohmann::json;

// Compares files by value, ignoring spacing and member order; tests that care about exact bytes
// use ReadBytes instead. Text that is not JSON throws and so fails the test.
Json ParsedFile(const QString& path) { return Json::parse(ReadBytes(path).toStdString()); }

using SettingsStores = InTemporaryFolder;

TEST_F(SettingsStores, AppUpdateSettingsKeepOtherMembersAndReadDamageAsDefaults) {
  const QString path = Path("app-update.json");
  AppUpdateSettingsStore store(path);
  // With no file yet, checking is on and no earlier check is known.
  EXPECT_TRUE(store.AutomaticallyChecks());
  EXPECT_EQ(store.LastCheckAt(), std::nullopt);
  store.RecordCheck(1700000000.5);
  // Recording a check writes its own member and no "autoCheck", so that setting stays at its
  // default and not at a stored copy of it.
  EXPECT_EQ(ParsedFile(path), Json({{"lastCheckAt", 1700000000.5}}));
  // "channel" stands for a member this store does not handle. Saving has to read the file, change
  // one member and write the rest back, or it would be lost.
  WriteBytes(path, R"({"lastCheckAt":1700000000.5,"channel":"beta"})");
  store.SetAutomaticallyChecks(false);
  EXPECT_EQ(ParsedFile(path), Json({{"autoCheck", false}, {"lastCheckAt", 1700000000.5}, {"channel", "beta"}}));
  EXPECT_FALSE(store.AutomaticallyChecks());
  EXPECT_EQ(store.LastCheckAt(), 1700000000.5);

  // The damage ranges from a wrong outer type and cut-off text to wrong member types and null;
  // both readers must fall back without throwing.
  for (const char* damaged : {"[true]", "{", R"({"autoCheck":"no","lastCheckAt":"today"})", R"({"lastCheckAt":null})"}) {
    WriteBytes(path, damaged);
    EXPECT_TRUE(store.AutomaticallyChecks()) << damaged;
    EXPECT_EQ(store.LastCheckAt(), std::nullopt) << damaged;
  }
  // A list has no members to carry over, so the next save replaces it with an object holding the
  // new member alone.
  WriteBytes(path, "[true]");
  store.SetAutomaticallyChecks(false);
  EXPECT_EQ(ReadBytes(path), QByteArray(R"({"autoCheck":false})"));
}

TEST_F(SettingsStores, LocalModelKeepHandsWhatIsStoredToTheCore) {
  const QString path = Path("local-model-keep.json");
  LocalModelKeepStore store(path);
  // The expected values are asked of the core and not written out here, so the test checks the
  // store's part and leaves the rounding and limits to the core.
  const std::int32_t unset = CoreBridge::LocalModelKeepNormalize(std::nullopt);
  EXPECT_EQ(store.Load(), unset);
  // Reading must not create the file.
  EXPECT_FALSE(StoreFile::Exists(path));

  store.Save(7.6);
  // The value is normalised before it is written: 7.6 goes in, and the file holds the whole number
  // the core makes of it.
  const std::int32_t saved = CoreBridge::LocalModelKeepNormalize(Json(7.6));
  EXPECT_EQ(ParsedFile(path), Json({{"localModelKeepMinutes", saved}}));
  EXPECT_EQ(store.Load(), saved);

  // A member of the wrong type still goes to the core, which decides about the text "30". A broken
  // file, a list or an absent member counts as nothing stored.
  const struct {
    const char* file;
    std::int32_t expected;
  } cases[] = {
      {R"({"localModelKeepMinutes":"30"})", CoreBridge::LocalModelKeepNormalize(Json("30"))},
      {"{", unset},
      {"[30]", unset},
      {"{}", unset},
  };
  for (const auto& row : cases) {
    WriteBytes(path, row.file);
    EXPECT_EQ(store.Load(), row.expected) << row.file;
  }
  store.ResetToDefault();
  store.ResetToDefault();  // a missing file is no error
  EXPECT_FALSE(StoreFile::Exists(path));
}

TEST_F(SettingsStores, HistoryFontStaysWithinTheCoreLimits) {
  const QString path = Path("history-font.json");
  HistoryFontStore store(path);
  const CoreBridge::LayoutLimits limits = CoreBridge::Layout();
  // The default is 14 held within the core's limits, so it remains valid if those limits move.
  const double standard = HistoryFontStore::Clamped(14);
  EXPECT_EQ(store.Load(), standard);
  for (const char* damaged : {R"({"size":"big"})", "{", "[]"}) {
    WriteBytes(path, damaged);
    EXPECT_EQ(store.Load(), standard) << damaged;
  }
  // The argument counts steps, not points: one step adds FontStep, and the sum is clamped again.
  EXPECT_EQ(store.Adjust(1), HistoryFontStore::Clamped(standard + limits.FontStep));
  EXPECT_EQ(ParsedFile(path), Json({{"size", store.Load()}}));
  // A thousand steps overshoot and stop exactly at the limit, which is also the point where
  // CanGrow turns false.
  EXPECT_EQ(store.Adjust(1000), limits.FontMaximum);
  EXPECT_FALSE(store.CanGrow());
  EXPECT_TRUE(store.CanShrink());
  EXPECT_EQ(store.Adjust(-1000), limits.FontMinimum);
  EXPECT_FALSE(store.CanShrink());
  store.ResetToDefault();
  EXPECT_EQ(store.Load(), standard);
}

TEST_F(SettingsStores, HistoryFilterAnswersOnlyAKnownKind) {
  const QString path = Path("history-filter.json");
  HistoryFilterStore store(path);
  const QStringList known = {QStringLiteral("dictation"), QStringLiteral("meeting")};
  // An empty string means no filter, and the caller passes the kinds it knows.
  EXPECT_EQ(store.Load(known), QString());
  store.Save(QStringLiteral("meeting"));
  EXPECT_EQ(ReadBytes(path), QByteArray(R"({"kind":"meeting"})"));
  EXPECT_EQ(store.Load(known), QStringLiteral("meeting"));
  // Kinds are matched by exact case, so "Meeting" is unknown. An unknown kind, a number and a
  // broken file all give the same empty answer.
  for (const char* other : {R"({"kind":"Meeting"})", R"({"kind":5})", "{", "[]"}) {
    WriteBytes(path, other);
    EXPECT_EQ(store.Load(known), QString()) << other;
  }
  store.ResetToDefault();
  EXPECT_FALSE(StoreFile::Exists(path));
}

TEST_F(SettingsStores, AHintShownOnceIsRememberedBesideTheOthersAndAnUnreadableFileIsLeftAlone) {
  const QString path = Path("shown-once.json");
  const ShownOnceStore store(path);
  EXPECT_FALSE(store.WasShown(QStringLiteral("speakerNamingNotice")));
  WriteBytes(path, R"({"other":true,"gone":null})");
  store.Remember(QStringLiteral("speakerNamingNotice"));
  // The other hint's mark survives the rewrite, while the member that was null is dropped.
  EXPECT_EQ(ReadBytes(path), QByteArray(R"({"other":true,"speakerNamingNotice":true})"));
  EXPECT_TRUE(store.WasShown(QStringLiteral("speakerNamingNotice")));
  // One value that is not a boolean makes the whole file unreadable, even when it belongs to
  // another hint. The hint then counts as not shown, and Remember writes nothing, so the marks
  // already in the file are not lost.
  for (const char* unreadable : {R"({"other":"yes"})", R"({"speakerNamingNotice":1})", "[]"}) {
    WriteBytes(path, unreadable);
    EXPECT_FALSE(store.WasShown(QStringLiteral("speakerNamingNotice"))) << unreadable;
    store.Remember(QStringLiteral("speakerNamingNotice"));
    EXPECT_EQ(ReadBytes(path), QByteArray(unreadable)) << "nothing is written over it";
  }
}

TEST_F(SettingsStores, PinnedFontsAreTheCoreSizesOfWhatIsStored) {
  const QString path = Path("pinned-fonts.json");
  PinnedFontStore store(path);
  // The standard sizes are what the core answers for an empty object. The part changed below is
  // taken from this map, so the test depends on no part's name.
  const QMap<QString, double> standard = CoreBridge::PinnedFontSizes(Json::object());
  ASSERT_FALSE(standard.isEmpty());
  EXPECT_EQ(store.Load(), standard);

  const QString part = standard.firstKey();
  const QMap<QString, double> saved = store.Save(part, standard.first() + 1);
  EXPECT_EQ(saved, CoreBridge::PinnedFontSizes(Json{{part.toStdString(), standard.first() + 1}}));
  EXPECT_EQ(store.Load(), saved);
  // One size was changed, yet the file holds every part the core returned.
  EXPECT_EQ(ParsedFile(path).size(), static_cast<std::size_t>(saved.size()));

  WriteBytes(path, "{");
  EXPECT_EQ(store.Load(), standard);
  // Text that does not parse gives the standard sizes, but valid JSON of the wrong shape throws;
  // resetting afterwards makes the store readable again.
  WriteBytes(path, "[]");
  EXPECT_THROW(store.Load(), StoreException);
  store.ResetToDefault();
  EXPECT_EQ(store.Load(), standard);
}

TEST_F(SettingsStores, InterfaceLanguageIsOneTrimmedCode) {
  const QString path = Path("interface-language.txt");
  InterfaceLanguageStore store(path);
  const QStringList system = {QStringLiteral("ru"), QStringLiteral("en")};
  EXPECT_EQ(store.Load(), QString());
  EXPECT_EQ(store.Preferred(system), system);
  store.Save(QStringLiteral(" de "));
  EXPECT_EQ(ReadBytes(path), QByteArray("de"));
  // Spaces are trimmed on reading as well as on saving, so a file edited by hand with a final line
  // break still works.
  WriteBytes(path, " ru \n");
  EXPECT_EQ(store.Load(), QStringLiteral("ru"));
  // The stored code goes in front of the system's list and repeats are kept, hence "ru" twice.
  EXPECT_EQ(store.Preferred(system), QStringList({QStringLiteral("ru"), QStringLiteral("ru"), QStringLiteral("en")}));
  // A code of nothing but spaces trims to empty, which removes the file and leaves the choice to
  // the system again.
  store.Save(QStringLiteral("  "));
  EXPECT_FALSE(StoreFile::Exists(path));
}

TEST_F(SettingsStores, TranslationStyleKeepsARefusedFileInPlace) {
  const QString path = Path("translation-style.json");
  TranslationStyleStore store(path);
  EXPECT_EQ(store.Load(), CoreBridge::TranslationStyleDefault());
  const QString style = QStringLiteral(R"({"preset":"professional","target":"de","targets":["en","de"]})");
  store.Save(style);
  // The core encodes the style before it is written, so the file need not match the text passed to
  // Save.
  EXPECT_EQ(ReadBytes(path), CoreBridge::TranslationStyleEncode(style).toUtf8());
  EXPECT_EQ(Parsed(store.Load())["preset"], "professional");
  EXPECT_EQ(Parsed(store.Load())["target"], "de");
  WriteBytes(path, "[1]");  // JSON the core refuses stays
  // The default is used, but the refused file is neither moved nor overwritten, unlike in the
  // stores that set a broken file aside.
  EXPECT_EQ(store.Load(), CoreBridge::TranslationStyleDefault());
  EXPECT_EQ(ReadBytes(path), QByteArray("[1]"));
}

TEST(FirstRunLanguageDefaults, FollowTheOlderRulesForBuiltInLanguages) {
  // No value is returned for these languages, which differs from returning an empty list or name.
  EXPECT_EQ(FirstRunLanguageDefaults::SourceLanguages(QStringLiteral("en")), std::nullopt);
  EXPECT_EQ(FirstRunLanguageDefaults::TermPreset(QStringLiteral("de")), std::nullopt);
  const Json appearance = Parsed(FirstRunLanguageDefaults::SubtitleAppearance(QStringLiteral("uk")));
  // A missing member becomes null on both sides, so the comparison also holds when neither has a
  // preset.
  const Json preset = CoreBridge::FirstRunDefaults().value("termPresetID", Json());
  EXPECT_EQ(appearance.value("termPresetID", Json()), preset);
}

// The stores that set an undecodable file aside, each with its default.
struct SetAsideCase {
  const char* file;
  // Takes the path so that each case builds its own store when it runs; the default is likewise a
  // function, called in the loop.
  std::function<QString(const QString& path)> load;
  std::function<QString()> fallback;
};

TEST_F(SettingsStores, UndecodableSettingsAreSetAsideAndTheDefaultUsed) {
  const SetAsideCase cases[] = {
      {"hover-settings.json", [](const QString& path) { return HoverSettingsStore(path).Load(); },
       CoreBridge::HoverSettingsDefault},
      {"subtitles.json", [](const QString& path) { return SubtitleAppearanceStore(path, QStringLiteral("uk")).Load(); },
       CoreBridge::SubtitleAppearanceDefault},
      {"autokeyboard.json", [](const QString& path) { return AutoKeyboardStore(path).Load(); },
       [] { return CoreBridge::LayoutFixSettingsDefault(AutoKeyboardStore::DefaultExcludedApps()); }},
  };
  for (const auto& row : cases) {
    const QString path = Path(row.file);
    // An older set-aside copy is already there; the new damage must replace it and not fail on the
    // existing name.
    WriteBytes(path + QStringLiteral(".broken"), "older");
    WriteBytes(path, "[1,");
    // The subtitle case is given "uk" but expects the core's general default: the first-run
    // appearance is for a missing file, not a damaged one.
    EXPECT_EQ(row.load(path), row.fallback()) << row.file;
    EXPECT_EQ(ReadBytes(path + QStringLiteral(".broken")), QByteArray("[1,")) << row.file;
    // The file was moved, not copied, so the next start finds no settings file instead of the same
    // damage.
    EXPECT_FALSE(StoreFile::Exists(path)) << row.file;
  }
  // The loop's stores are gone once their row is done. This one is kept, because the store that
  // moved the file is asked where it went.
  HoverSettingsStore hover(Path("hover-settings.json"));
  WriteBytes(Path("hover-settings.json"), "[1,");
  hover.Load();
  EXPECT_EQ(hover.SetAsideBrokenFile(), Path("hover-settings.json.broken"));
}

TEST_F(SettingsStores, CoreSettingsRoundTripThroughTheCore) {
  HoverSettingsStore hover(Path("hover-settings.json"));
  Json settings = Parsed(hover.Load());
  settings["direction"] = {{"from", "de"}, {"to", "en"}};
  hover.Save(QString::fromStdString(settings.dump()));
  // Read through a second store, so the value must have come from the file and not from anything
  // the first one remembered.
  EXPECT_EQ(Parsed(HoverSettingsStore(Path("hover-settings.json")).Load())["direction"], settings["direction"]);
  // An empty string is a caller's mistake and throws invalid_argument, not the StoreException used
  // for file trouble.
  EXPECT_THROW(hover.Save(QString()), std::invalid_argument);

  SubtitleAppearanceStore subtitles(Path("subtitles.json"));
  Json appearance = Parsed(subtitles.Load());
  appearance["translationTarget"] = "de";
  subtitles.Save(QString::fromStdString(appearance.dump()));
  EXPECT_EQ(Parsed(subtitles.Load())["translationTarget"], "de");

  MeetingSettingsStore meetings(Path("meetings.json"));
  // A missing file reads as the core's decoding of an empty object, so its defaults are filled in
  // the same way.
  EXPECT_EQ(meetings.Load(), Parsed(CoreBridge::MeetingSettingsDecode(QStringLiteral("{}"))));
  Json meeting = meetings.Load();
  meeting["ownerName"] = "Аня";
  meetings.Save(meeting);
  // Saving passes the settings through the core's decoder, so the file holds its normalised form.
  EXPECT_EQ(ReadBytes(Path("meetings.json")), CoreBridge::MeetingSettingsDecode(QString::fromStdString(meeting.dump())).toUtf8());
  EXPECT_EQ(meetings.Load()["ownerName"], "Аня");
}

TEST_F(SettingsStores, AMissingSubtitleFileGetsTheFirstRunAppearanceOfTheInterfaceLanguage) {
  const QString path = Path("subtitles.json");
  const QString firstRun = FirstRunLanguageDefaults::SubtitleAppearance(QStringLiteral("uk"));
  EXPECT_EQ(SubtitleAppearanceStore(path, QStringLiteral("uk")).Load(), firstRun);
  // The first Load also writes the file, clamped and encoded, so that later starts read the
  // appearance chosen now.
  EXPECT_EQ(ReadBytes(path), CoreBridge::SubtitleAppearanceEncode(CoreBridge::SubtitleAppearanceClamp(firstRun)).toUtf8());

  // The file has to be missing again, or Load would read it and never try the write that is meant
  // to fail.
  QFile::remove(path);
  try {
    // Declared inside the try block, so the limit is lifted while the exception unwinds, before
    // the checks in the handler run.
    const FileSizeLimit full(1);  // the first-run file cannot be written
    SubtitleAppearanceStore(path, QStringLiteral("uk")).Load();
    ADD_FAILURE();
  } catch (const StoreException& failure) {
    EXPECT_EQ(failure.Kind(), StoreFailure::Io);
    // The message names the file, and its start is all that is compared; the rest depends on the
    // cause of the failure.
    EXPECT_TRUE(QString::fromStdString(failure.what()).startsWith(QStringLiteral("вид субтитров «") + path +
                                                                   QStringLiteral("» не читается: ")));
  }
}

// Helpers for the one-time step that adds the virtual machine applications to the excluded list. A
// marker file beside the settings records that the step is done, so each test sets up the list and
// checks both files.
class AutoKeyboard : public InTemporaryFolder {
 protected:
  QString SettingsPath() const { return Path("autokeyboard.json"); }
  QString MarkerPath() const { return Path("autokeyboard.json.vm-exclusions"); }
  // Stores the core's default settings with the given excluded applications, as an older version
  // did, without the marker.
  void StoreExcluded(const Json& names) {
    Json settings = Parsed(CoreBridge::LayoutFixSettingsDefault(AutoKeyboardStore::DefaultExcludedApps()));
    settings["excludedApps"] = names;
    WriteBytes(SettingsPath(), QByteArray::fromStdString(settings.dump()));
  }
  static Json Names(const QStringList& names) {
    Json array = Json::array();
    for (const QString& name : names) array.push_back(name.toStdString());
    return array;
  }
  // The default list as it was before the virtual machines joined it, which the store takes as a
  // list the user never edited.
  static QStringList WithoutVirtualMachines() {
    QStringList names = AutoKeyboardStore::DefaultExcludedApps();
    for (const QString& name : AutoKeyboardStore::VirtualMachineApps()) names.removeAll(name);
    return names;
  }
};

TEST_F(AutoKeyboard, TheVirtualMachinesJoinAnUntouchedListOnce) {
  QStringList untouched = WithoutVirtualMachines();
  // Reversed and with one name in capitals, the list must still count as untouched: neither order
  // nor case is a user's change.
  std::reverse(untouched.begin(), untouched.end());
  untouched[0] = untouched[0].toUpper();
  StoreExcluded(Names(untouched));
  const Json loaded = Parsed(AutoKeyboardStore(SettingsPath()).Load());
  const Json stored = Parsed(CoreBridge::LayoutFixSettingsDecode(QString::fromUtf8(ReadBytes(SettingsPath()))));
  // The added names are written back to the file, not just returned.
  EXPECT_EQ(loaded, stored);
  const Json& apps = stored["excludedApps"];
  // Stops here if the list is too short, since the next line steps back three places from its end;
  // the added names must be the last ones, in their own order.
  ASSERT_GE(apps.size(), 3u);
  EXPECT_EQ(Json(std::vector<Json>(apps.end() - 3, apps.end())), Names(AutoKeyboardStore::VirtualMachineApps()));
  EXPECT_TRUE(StoreFile::Exists(MarkerPath()));

  // Once the marker exists, the same list stays as it is.
  QFile::remove(SettingsPath());
  StoreExcluded(Names(untouched));
  const QByteArray before = ReadBytes(SettingsPath());
  AutoKeyboardStore(SettingsPath()).Load();
  EXPECT_EQ(ReadBytes(SettingsPath()), before);
}

TEST_F(AutoKeyboard, AChangedListOrNoFileIsLeftAlone) {
  AutoKeyboardStore store(SettingsPath());
  EXPECT_EQ(store.Load(), CoreBridge::LayoutFixSettingsDefault(AutoKeyboardStore::DefaultExcludedApps()));
  EXPECT_FALSE(StoreFile::Exists(SettingsPath()));
  // With no file there is no list to extend, and no marker is left either, so the step is still
  // open when a file appears.
  EXPECT_FALSE(StoreFile::Exists(MarkerPath()));

  // One default name is missing, which makes it an edited list. It stays byte for byte, but the
  // marker is written, so the question is settled for good.
  StoreExcluded(Names(WithoutVirtualMachines().mid(1)));
  const QByteArray before = ReadBytes(SettingsPath());
  store.Load();
  EXPECT_EQ(ReadBytes(SettingsPath()), before);
  EXPECT_TRUE(StoreFile::Exists(MarkerPath()));
}

TEST_F(AutoKeyboard, SaveRaisesBothEventsWithTheDecodedSettingsAndMarksTheStep) {
  AutoKeyboardStore store(SettingsPath());
  QStringList heard;
  // Events is shared by all stores, and these handlers write to a local list, so both have to be
  // disconnected before the test returns.
  const auto changed = QObject::connect(&AutoKeyboardStore::Events(), &AutoKeyboardEvents::Changed,
                                        [&](const QString& settings) { heard << QStringLiteral("changed") << settings; });
  const auto fileChanged =
      QObject::connect(&AutoKeyboardStore::Events(), &AutoKeyboardEvents::FileChanged,
                       [&](const QString& path, const QString& settings) { heard << path << settings; });
  Json settings = Parsed(store.Load());
  settings["neverWords"] = {"кот"};
  store.Save(QString::fromStdString(settings.dump()));
  const QString decoded = CoreBridge::LayoutFixSettingsDecode(QString::fromUtf8(ReadBytes(SettingsPath())));
  // Changed comes before FileChanged, and both carry the settings as decoded from the file, not
  // the text given to Save.
  EXPECT_EQ(heard, QStringList({QStringLiteral("changed"), decoded, SettingsPath(), decoded}));
  // Saving sets the marker too, so a later Load does not add the virtual machines to a list the
  // user has just saved.
  EXPECT_TRUE(StoreFile::Exists(MarkerPath()));

  heard.clear();
  {
    const FileSizeLimit full(1);  // the write fails
    EXPECT_THROW(store.Save(QString::fromStdString(settings.dump())), StoreException);
  }
  // A failed write raises neither event, so listeners never hear of settings that are not in the
  // file.
  EXPECT_TRUE(heard.isEmpty());
  QObject::disconnect(changed);
  QObject::disconnect(fileChanged);
}

}  // namespace
