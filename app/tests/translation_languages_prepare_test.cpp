// The translation languages' first set-up: a fresh data folder, an interrupted fresh install that
// keeps the language it began with, an older installation, and the cheap later calls.
#include <gtest/gtest.h>

#include <QtCore/QFileInfo>

#include "Foundation/Stores/TranslationLanguagesStore.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;
using LanguagesMarker = TranslationLanguagesStore::Marker;

class TranslationLanguagesPrepare : public InTemporaryFolder {
 protected:
  TranslationLanguagesStore Store(const char* folder) const {
    const QString root = Path(folder) + u'/';
    return TranslationLanguagesStore(TranslationStyleStore(root + u"translation-style.json"_s),
                                     SubtitleAppearanceStore(root + u"subtitles.json"_s),
                                     HoverSettingsStore(root + u"hover-settings.json"_s), MarkerPath(folder));
  }
  QString MarkerPath(const char* folder) const { return Path(folder) + u"/translation-languages-migration.json"_s; }
};

TEST_F(TranslationLanguagesPrepare, AFreshFolderTakesTheInterfaceLanguageAndFinishesTheSetUp) {
  TranslationLanguagesStore store = Store("fresh");
  EXPECT_TRUE(store.IsFreshInstallPending());
  int told = 0;
  store.LanguagesChanged = [&told](const CoreBridge::LanguagesSelection&) { ++told; };
  const CoreBridge::LanguagesSelection selection = store.Prepare(u"uk"_s);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(store.Current(), selection);
  EXPECT_EQ(TranslationLanguagesStore::ReadMarker(MarkerPath("fresh")), (LanguagesMarker{1, std::nullopt, std::nullopt}));
  EXPECT_FALSE(store.IsFreshInstallPending());
  // Later calls on a finished set-up only read.
  EXPECT_EQ(store.Prepare(u"en"_s), selection);
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(Store("fresh").IsFreshInstallPending()) << "a new object reads the marker";

  // A fresh install stopped before its style was written repeats "fresh" with the language it
  // began with, whatever the interface language is now.
  WriteBytes(Path("interrupted") + u"/subtitles.json"_s, "{}");
  TranslationLanguagesStore::WriteMarker(MarkerPath("interrupted"), LanguagesMarker{0, u"uk"_s, std::nullopt});
  TranslationLanguagesStore resumed = Store("interrupted");
  EXPECT_TRUE(resumed.IsFreshInstallPending());
  const CoreBridge::LanguagesSelection again = resumed.Prepare(u"en"_s);
  EXPECT_EQ(again.Style, selection.Style);
  EXPECT_EQ(again.HoverTo, selection.HoverTo);
  EXPECT_EQ(TranslationLanguagesStore::ReadMarker(MarkerPath("interrupted")).Version, 1);
}

TEST_F(TranslationLanguagesPrepare, AnOlderInstallationIsNotAFreshOne) {
  WriteBytes(Path("older") + u"/hover-settings.json"_s, "{}");
  TranslationLanguagesStore store = Store("older");
  EXPECT_FALSE(store.IsFreshInstallPending());
  store.Prepare(u"uk"_s);
  const LanguagesMarker marker = TranslationLanguagesStore::ReadMarker(MarkerPath("older"));
  EXPECT_EQ(marker.Version, 1);
  EXPECT_EQ(marker.FreshInterfaceLanguage, std::nullopt) << "no fresh install was recorded";
  EXPECT_TRUE(QFileInfo::exists(Path("older") + u"/translation-style.json"_s));
}

}  // namespace
