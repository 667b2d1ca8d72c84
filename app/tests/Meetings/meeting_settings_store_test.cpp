// The meeting settings' own keys: the key combination, the kept sound, the owner's name, the
// silenced lists and the remembered refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Foundation/Stores/MeetingSettingsStore.h"
#include "test_files.h"

namespace {

using Json = nlohmann::json;
using namespace Qt::StringLiterals;

class MeetingSettingsStoreTest : public InTemporaryFolder {
 protected:
  QString File() const { return Path("meetings.json"); }
  // Built after the base class, so the temporary folder is there when File() is called. Each test
  // starts without a settings file.
  MeetingSettingsStore store{File()};
};

TEST_F(MeetingSettingsStoreTest, HotkeyAudioFolderAndOwnerName) {
  EXPECT_EQ(store.Hotkey(), Json({{"keyCode", 77}, {"modifiers", 6}}));
  // No combination is stored as zeros instead of by removing the key. A missing key reads as the
  // default, so removing it would bring the default back.
  store.SetHotkey(std::nullopt);
  EXPECT_EQ(store.Hotkey(), std::nullopt);
  EXPECT_EQ(Json::parse(ReadBytes(File()).toStdString())["hotkey"], Json({{"keyCode", 0}, {"modifiers", 0}}));
  store.SetHotkey(Json{{"keyCode", 74}, {"modifiers", 2}});
  EXPECT_EQ(store.Hotkey(), Json({{"keyCode", 74}, {"modifiers", 2}}));

  store.SetChosenFolder(Path("audio"));
  // Saving is off until it is switched on, and the folder is remembered meanwhile: the next step
  // turns saving on and gets it back.
  EXPECT_EQ(store.AudioFolder(), u""_s) << "a chosen folder keeps no sound while saving is off";
  store.SetSavesAudio(true);
  EXPECT_EQ(store.AudioFolder(), Path("audio"));
  store.SetChosenFolder(u""_s);
  // Clearing the folder leaves the switch alone, so AudioFolder has to check both.
  EXPECT_TRUE(store.SavesAudio());
  EXPECT_EQ(store.AudioFolder(), u""_s) << "saving on without a folder";

  // A name is trimmed, so one made of spaces is the same as none.
  store.SetOwnerName(u"  "_s);
  EXPECT_EQ(store.OwnerName(), u""_s);
  store.SetOwnerName(u" Аня "_s);
  EXPECT_EQ(store.OwnerName(), u"Аня"_s);
}

TEST_F(MeetingSettingsStoreTest, SilencedListsAndRefusalsCompareExactTexts) {
  store.Toggle("silencedApplicationIDs", u"calls.exe"_s, true);
  // Turning the same entry on twice must leave it in the list once.
  store.Toggle("silencedApplicationIDs", u"calls.exe"_s, true);
  EXPECT_EQ(store.Listed("silencedApplicationIDs"), QStringList{u"calls.exe"_s});
  Json settings = store.Load();
  settings["silencedServiceIDs"] = {"a", "b"};
  store.Save(settings);
  store.Toggle("silencedServiceIDs", u"a"_s, false);
  EXPECT_EQ(store.Listed("silencedServiceIDs"), QStringList{u"b"_s});
  EXPECT_TRUE(store.Listed("ownerName").isEmpty()) << "not a list";

  const QString identity = uR"({"host":"meet.example","service":"web"})"_s;
  // An empty identity is not stored. The list checked below holds only the real one.
  store.Declined(u""_s);
  EXPECT_FALSE(store.WasDeclined(identity));
  store.Declined(identity);
  EXPECT_TRUE(store.WasDeclined(identity));
  // Identities are compared as text and not as JSON, so whoever builds them must keep the order of
  // the keys fixed.
  EXPECT_FALSE(store.WasDeclined(uR"({"service":"web","host":"meet.example"})"_s)) << "another key order";
  EXPECT_EQ(store.Listed("declinedMeetingIdentities"), QStringList{identity});

  const QByteArray before = ReadBytes(File());
  store.RemoveDecline(uR"({"host":"other"})"_s);
  EXPECT_EQ(ReadBytes(File()), before) << "nothing removed, nothing written";
  store.RemoveDecline(identity);
  EXPECT_FALSE(store.WasDeclined(identity));
}

TEST_F(MeetingSettingsStoreTest, NullSettingsAreRefusedAndTheFileKeepsItsOwn) {
  store.SetOwnerName(u"Аня"_s);
  const QByteArray before = ReadBytes(File());
  // Json() is null, not an empty object. It is refused before the file is touched, so the stored
  // name stays.
  EXPECT_THROW(store.Save(Json()), std::invalid_argument);
  EXPECT_EQ(ReadBytes(File()), before);
}

TEST_F(MeetingSettingsStoreTest, ADamagedFileReadsAsTheDefaultsAndIsSetAside) {
  // The JSON breaks off in the middle of a value. The first read falls back to the defaults and
  // moves the file aside, and later reads find no file at all.
  WriteBytes(File(), "{\"savesAudio\": tru");
  EXPECT_FALSE(store.SavesAudio());
  EXPECT_EQ(store.Hotkey(), MeetingSettingsStore::DefaultHotkey());
  EXPECT_TRUE(QFile::exists(File() + u".broken"_s));
}

}  // namespace
