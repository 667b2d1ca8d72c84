// The stores a dictation reads, over the real core: the dictation settings with the program's own
// combinations and consent, the subtitle combination, the recognition switch and thread count.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Foundation/Stores/DictationSettingsStore.h"
#include "Foundation/Stores/ImproveRecognitionStore.h"
#include "Foundation/Stores/RecognitionThreadsStore.h"
#include "Foundation/Stores/StartStopComboStore.h"
#include "Foundation/Stores/StoreFile.h"
#include "store_json.h"
#include "test_files.h"

namespace {

using Json = nlohmann::json;
using DictationStores = InTemporaryFolder;

// No file has been written yet, so the first Load shows the defaults alone. The later parts
// rewrite the same path under one store object, which must read the file anew on each Load.
TEST_F(DictationStores, DictationSettingsFillInTheProgramsCombinations) {
  const QString path = Path("dictation-settings.json");
  DictationSettingsStore store(path);
  const Json defaults = Parsed(store.Load());
  EXPECT_EQ(defaults["comboForPlainDictation"], Combo(68, 6));
  EXPECT_EQ(defaults["comboForTranslatedDictation"], Combo(84, 6));
  EXPECT_EQ(defaults["comboForReportLastDictation"], Combo(66, 14));
  EXPECT_EQ(defaults["winSpaceConsent"], false);
  EXPECT_EQ(defaults["showsSecretaryPauseControl"], false);
  EXPECT_FALSE(defaults.contains("comboForSecretary"));

  // Each row stores a single field and names the one to look at, which may be another: consent
  // alone moves both dictation combinations to the space key, 32. The report default is recognised
  // by key and modifiers together, so (11, 7) is replaced while (11, 6) is kept.
  const struct {
    const char* name;
    Json stored;
    const char* field;
    Json expected;
  } cases[] = {
      {"consent: Win+Space", {{"winSpaceConsent", true}}, "comboForPlainDictation", Combo(32, 1)},
      {"consent: translated with Ctrl+Alt", {{"winSpaceConsent", true}}, "comboForTranslatedDictation", Combo(32, 7)},
      {"the old toggle combination", {{"comboForToggle", Combo(72, 4)}}, "comboForPlainDictation", Combo(72, 4)},
      {"the core's report default gives way",
       {{"comboForReportLastDictation", Combo(11, 7)}},
       "comboForReportLastDictation",
       Combo(66, 14)},
      {"a report combination of the user's stays",
       {{"comboForReportLastDictation", Combo(11, 6)}},
       "comboForReportLastDictation",
       Combo(11, 6)},
  };
  for (const auto& c : cases) {
    WriteBytes(path, QByteArray::fromStdString(c.stored.dump()));
    EXPECT_EQ(Parsed(store.Load())[c.field], c.expected) << c.name;
  }

  // Both texts parse as JSON but have the wrong shape, an array and a key code given as a string.
  // One bad field brings back the defaults for the whole file.
  for (const QByteArray& broken : {QByteArray("[1]"),
                                  QByteArray(R"({"comboForReportLastDictation":{"keyCode":"x","modifiers":7}})")}) {
    WriteBytes(path, broken);
    EXPECT_EQ(store.Load(), DictationSettingsStore::Defaults(false)) << broken.toStdString();
    EXPECT_EQ(ReadBytes(path), broken) << "JSON the core refuses stays as it is";
  }
  WriteBytes(path, "{");
  EXPECT_EQ(store.Load(), DictationSettingsStore::Defaults(false));
  EXPECT_EQ(ReadBytes(path + QStringLiteral(".broken")), QByteArray("{")) << "text that is not JSON is set aside";
}

// Consent is first saved as true, then left out of the edited JSON, so the second Save can only
// take it from the file already there.
TEST_F(DictationStores, DictationSettingsSaveKeepsTheStoredConsentAndNoSecretaryCombination) {
  const QString path = Path("dictation-settings.json");
  DictationSettingsStore store(path);
  store.Save(DictationSettingsStore::Defaults(true));
  Json edited = Parsed(store.Load());
  EXPECT_EQ(edited["winSpaceConsent"], true);
  edited.erase("winSpaceConsent");
  edited["comboForSecretary"] = Combo(65, 6);
  store.Save(QString::fromStdString(edited.dump()));
  // The file is read directly, since Load fills in missing fields and could hide one that Save had
  // failed to write.
  const Json written = StoreFile::ReadObject(path);
  EXPECT_EQ(written["winSpaceConsent"], true);
  EXPECT_FALSE(written.contains("comboForSecretary"));

  // A null string is refused as a bad argument, while JSON that is not an object fails as a store
  // error; callers have to expect both types.
  EXPECT_THROW(store.Save(QString()), std::invalid_argument);
  EXPECT_THROW(store.Save(QStringLiteral("[]")), StoreException);
  EXPECT_EQ(DictationSettingsStore::FieldFor(QStringLiteral("meeting")), std::nullopt);
}

// Load has three outcomes: a combination, none at all, or the default. A missing file gives the
// default.
TEST_F(DictationStores, SubtitleCombination) {
  StartStopComboStore store(Path("subtitle-hotkey.json"));
  EXPECT_EQ(store.Load(), StartStopComboStore::Default());
  // A zero or missing key code, missing modifiers and a JSON null all mean no combination. A wrong
  // type, an array or broken text gives the default instead.
  const struct {
    const char* stored;
    std::optional<Json> loaded;
  } cases[] = {
      {R"({"keyCode":0})", std::nullopt},
      {R"({"modifiers":6})", std::nullopt},
      {"null", std::nullopt},
      {R"({"keyCode":65,"modifiers":2})", Combo(65, 2)},
      {R"({"keyCode":"a"})", StartStopComboStore::Default()},
      {"[]", StartStopComboStore::Default()},
      {"{", StartStopComboStore::Default()},
  };
  for (const auto& c : cases) {
    WriteBytes(Path("subtitle-hotkey.json"), c.stored);
    EXPECT_EQ(store.Load(), c.loaded) << c.stored;
  }
  // Clearing the combination writes a zero key code rather than removing the file, because a
  // missing file would bring the default back on the next Load.
  store.Save(std::nullopt);
  EXPECT_EQ(ReadBytes(Path("subtitle-hotkey.json")), QByteArray(R"({"keyCode":0})"));
  EXPECT_EQ(store.Load(), std::nullopt);
  store.ResetToDefault();
  EXPECT_EQ(store.Load(), StartStopComboStore::Default());
}

TEST_F(DictationStores, RecognitionSwitchAndThreads) {
  ImproveRecognitionStore improve(Path("improve-recognition.json"));
  EXPECT_FALSE(improve.Load());
  improve.Save(true);
  EXPECT_TRUE(improve.Load());
  // The switch was on until this write, so the false below comes from the value not being a
  // boolean: it counts as off and the earlier state is not remembered.
  WriteBytes(Path("improve-recognition.json"), R"({"attenuates":"yes"})");
  EXPECT_FALSE(improve.Load());

  const QString path = Path("recognition-threads.json");
  // The second argument is the upper limit on threads, and it caps the default as well: 1 here, 2
  // when the limit is 8. The stored 4 therefore loads as 1.
  RecognitionThreadsStore single(path, 1);
  EXPECT_EQ(single.Default(), 1);
  WriteBytes(path, R"({"threads":4})");
  EXPECT_EQ(single.Load(), 1);
  RecognitionThreadsStore eight(path, 8);
  EXPECT_EQ(eight.Default(), 2);
  // Numbers out of range are clamped, 0 to 1 and 20 to 8, while a missing field or broken text
  // gives the default of 2.
  const struct {
    const char* stored;
    int loaded;
  } cases[] = {{R"({"threads":0})", 1}, {R"({"threads":20})", 8}, {R"({"threads":3})", 3},
               {R"({})", 2},           {R"({"threads":2.5})", 2}, {"{", 2}};
  for (const auto& c : cases) {
    WriteBytes(path, c.stored);
    EXPECT_EQ(eight.Load(), c.loaded) << c.stored;
  }
  // Save clamps too, so the file itself holds 8 and not 99.
  eight.Save(99);
  EXPECT_EQ(ReadBytes(path), QByteArray(R"({"threads":8})"));
  eight.ResetToDefault();
  EXPECT_EQ(eight.Load(), 2);
}

}  // namespace
