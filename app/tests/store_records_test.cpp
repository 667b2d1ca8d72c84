/*
 * Exercises small records kept as JSON or passed as plain values: shared key combinations, a
 * marker file, keyboard replacement pairs, a latency pair and the order of preset paths. The store
 * tests write raw bytes, call the store and then compare either what it answers or the exact bytes
 * it leaves, so both the reading rules and the file format are pinned. The table-driven ones print
 * the case's name or input on failure. The remaining tests need no folder, since they call
 * functions that take their input as arguments or read the core's own defaults.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/KeyboardTransformations.h"
#include "Foundation/LiveLatency.h"
#include "Foundation/PresetFileOrder.h"
#include "Foundation/Stores/PressActionComboStore.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/Stores/TranslationLanguagesStore.h"
#include "store_json.h"
#include "test_files.h"

namespace {

using Json = nlohmann::json;
using PressCombos = InTemporaryFolder;

// Combinations compare by object and not by content, so the tables compare the JSON behind them. A
// null combination becomes nullopt, which keeps "none" apart from a stored 0/0 combination.
std::optional<Json> Value(const PressActionComboStore::Combination& combination) {
  return combination ? std::optional<Json>(*combination) : std::nullopt;
}

// A missing secretary takes over push-to-talk, but only if that has both a key and modifiers: 65/4
// is answered for both, 65/0 for push-to-talk alone. A secretary present as 0/0 means removed and
// stops the sharing. In the fraction case 65.5 counts as key 0 when sharing is decided, yet
// push-to-talk itself is answered with the 65.5 it was stored with.
TEST_F(PressCombos, LoadSharesPushToTalkWithTheSecretaryUntilItIsSet) {
  const struct {
    const char* name;
    const char* file;
    std::optional<Json> pushToTalk, secretary;
  } cases[] = {
      {"no file", nullptr, std::nullopt, std::nullopt},
      {"only push-to-talk", R"({"pushToTalk":{"keyCode":65,"modifiers":4}})", Combo(65, 4), Combo(65, 4)},
      {"a key without modifiers is not shared", R"({"pushToTalk":{"keyCode":65,"modifiers":0}})", Combo(65, 0), std::nullopt},
      {"a removed secretary", R"({"pushToTalk":{"keyCode":65,"modifiers":4},"secretary":{"keyCode":0,"modifiers":0}})",
       Combo(65, 4), std::nullopt},
      {"a fraction reads as 0", R"({"pushToTalk":{"keyCode":65.5,"modifiers":4}})", Json{{"keyCode", 65.5}, {"modifiers", 4}},
       std::nullopt},
      {"malformed", "{", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const QString path = Path(c.name);
    // A null file means nothing is written, which tests the missing file. Each case uses its name
    // as its path, so one case's bytes cannot reach the next.
    if (c.file != nullptr) WriteBytes(path, c.file);
    const auto combos = PressActionComboStore(path).Load();
    EXPECT_EQ(Value(combos.PushToTalk), c.pushToTalk) << c.name;
    EXPECT_EQ(Value(combos.Secretary), c.secretary) << c.name;
    // Sharing reaches the plain secretary only; the translated one stays null in every case, even
    // when push-to-talk is shared.
    EXPECT_EQ(combos.SecretaryTranslated, nullptr) << c.name;
  }
}

// Sharing is worked out on reading, so a change to push-to-talk alone would silently move a
// secretary that was never stored. Save therefore writes the shared value out first. Here the file
// holds only 89/4; saving 88/4 for push-to-talk leaves the secretary at 89/4, the combination it
// answered to before. Members the store doesn't know, such as "other", are carried over.
TEST_F(PressCombos, SaveSettlesTheSharingFirstAndMigrationSeedsOnce) {
  const QString path = Path("press-actions.json");
  const PressActionComboStore store(path);
  store.MigrateFrom(Combo(68, 6), std::nullopt);
  EXPECT_EQ(StoreFile::ReadObject(path), (Json{{"pushToTalk", Combo(68, 6)}, {"secretary", Combo(68, 6)}}));
  store.MigrateFrom(Combo(1, 1), Combo(2, 2));  // the file exists: nothing happens
  EXPECT_EQ(StoreFile::ReadObject(path).size(), 2u);

  WriteBytes(path, R"({"pushToTalk":{"keyCode":89,"modifiers":4},"other":1})");
  store.Save(QStringLiteral("pushToTalk"), Combo(88, 4));
  EXPECT_EQ(StoreFile::ReadObject(path), (Json{{"pushToTalk", Combo(88, 4)}, {"secretary", Combo(89, 4)}, {"other", 1}}));
  // Removing is stored as 0/0 and not by dropping the member: an absent secretary would be read as
  // shared again, and push-to-talk's 88/4 would come back on the next Load.
  store.Save(QStringLiteral("secretary"), std::nullopt);
  EXPECT_EQ(store.Load().Secretary, nullptr);
  EXPECT_EQ(StoreFile::ReadObject(path)["secretary"], Combo(0, 0));

  const QString modifierOnly = Path("modifier-only.json");
  // Modifiers without a key, 0/6, are no more shareable than a key without modifiers. Migration
  // still keeps them for push-to-talk and settles the secretary as removed.
  PressActionComboStore(modifierOnly).MigrateFrom(Combo(0, 6), std::nullopt);
  EXPECT_EQ(StoreFile::ReadObject(modifierOnly), (Json{{"pushToTalk", Combo(0, 6)}, {"secretary", Combo(0, 0)}}));
}

// Save changes one member of what it has read. If the file can't be read, writing would replace it
// with the secretary alone and lose the other two combinations, so Save gives up quietly without
// throwing.
TEST_F(PressCombos, ASaveLeavesAFileItCannotReadAsItIs) {
  const QString path = Path("press-actions.json");
  WriteBytes(path, R"({"pushToTalk":{"keyCode":89,"modifiers":4},"secretaryTranslated":{"keyCode":70,"modifiers":6}})");
  const QByteArray before = ReadBytes(path);
  {
    // The block ends the guard's life before the bytes are read back for the comparison.
    const UnreadableFile blocked(path);
    EXPECT_NO_THROW(PressActionComboStore(path).Save(QStringLiteral("secretary"), Combo(83, 6)));
  }
  EXPECT_EQ(ReadBytes(path), before) << "the other modes' combinations stay";
  EXPECT_FALSE(StoreFile::Exists(path + QStringLiteral(".broken"))) << "nothing was damaged";
}

// Equality asks whether the records hold the same combination objects. Two loads of one file parse
// two sets of objects and so differ, although the JSON is the same; two empty records hold only
// nulls and are equal. Code that wants to know whether the content changed must compare the JSON.
TEST_F(PressCombos, RecordsAreEqualOnlyForTheSameObjects) {
  WriteBytes(Path("p.json"), R"({"pushToTalk":{"keyCode":65,"modifiers":4}})");
  const PressActionComboStore store(Path("p.json"));
  const auto first = store.Load();
  EXPECT_EQ(first, first);
  EXPECT_NE(first, store.Load());
  EXPECT_EQ(PressActionComboStore::Combos{}, PressActionComboStore::Combos{});
}

using Marker = InTemporaryFolder;

// ReadMarker separates two sorts of bad input. A missing file or broken JSON gives the default
// marker, while JSON that parses but has the wrong shape, such as an array or a version given as
// text, throws. Absent and null members both read as unset.
TEST_F(Marker, ReadsMembersAndFallsBackOnlyForUnreadableFiles) {
  using M = TranslationLanguagesStore::Marker;
  const struct {
    const char* name;
    const char* file;
    std::optional<M> marker;  // none: a wrong-kind failure
  } cases[] = {
      {"missing", nullptr, M{}},
      {"malformed", "{", M{}},
      {"absent members", "{}", M{}},
      {"all members", R"({"version":1,"freshInterfaceLanguage":"de","selectionIsDurable":true})", M{1, QStringLiteral("de"), true}},
      {"nulls", R"({"version":0,"freshInterfaceLanguage":null,"selectionIsDurable":null})", M{}},
      {"an array", "[]", std::nullopt},
      {"a version of another kind", R"({"version":"1"})", std::nullopt},
  };
  for (const auto& c : cases) {
    const QString path = Path(c.name);
    if (c.file != nullptr) WriteBytes(path, c.file);
    if (c.marker) {
      EXPECT_EQ(TranslationLanguagesStore::ReadMarker(path), *c.marker) << c.name;
    } else {
      EXPECT_THROW(TranslationLanguagesStore::ReadMarker(path), StoreException) << c.name;
    }
  }
  const QString path = Path("written.json");
  // Comparing bytes fixes the member order and shows that an unset member is written as null, not
  // left out.
  TranslationLanguagesStore::WriteMarker(path, M{0, QStringLiteral("uk"), std::nullopt});
  EXPECT_EQ(ReadBytes(path), QByteArray(R"({"version":0,"freshInterfaceLanguage":"uk","selectionIsDurable":null})"));
}

// Placing puts the new pair where the replaced key stood, or at the end if that key isn't there.
// It answers nullopt when another pair already has the new source: "ns" can't replace "dj" while a
// pair for "ns" exists. The pair being replaced doesn't count, so "dj" may replace "dj". Sources
// are compared by case, which is why "dj" and "Dj" live side by side.
TEST(KeyboardTransformations, PlacingAndRemovingCompareSourcesOrdinally) {
  using P = KeyboardTransformations::Pair;
  const QList<P> pairs{{QStringLiteral("dj"), QStringLiteral("{")}, {QStringLiteral("Dj"), QStringLiteral("}")},
                       {QStringLiteral("ns"), QStringLiteral("=>")}};
  const P arrow{QStringLiteral("ar"), QStringLiteral("->")};
  const struct {
    const char* name;
    P pair;
    QString replaceKey;
    std::optional<QList<P>> placed;
  } cases[] = {
      {"replaced in place", arrow, QStringLiteral("Dj"), QList<P>{pairs[0], arrow, pairs[2]}},
      {"appended when nothing is replaced", arrow, QStringLiteral("zz"), QList<P>{pairs[0], pairs[1], pairs[2], arrow}},
      {"the same source as another pair", P{QStringLiteral("ns"), QStringLiteral("!")}, QStringLiteral("dj"), std::nullopt},
      {"the replaced pair's own source", P{QStringLiteral("dj"), QStringLiteral("[")}, QStringLiteral("dj"),
       QList<P>{{QStringLiteral("dj"), QStringLiteral("[")}, pairs[1], pairs[2]}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyboardTransformations::Placing(pairs, c.pair, c.replaceKey), c.placed) << c.name;
  // Removing "dj" leaves "Dj" in the list.
  EXPECT_EQ(KeyboardTransformations::Without(pairs, QStringLiteral("dj")), (QList<P>{pairs[1], pairs[2]}));
}

TEST(LiveLatency, ReadsTheCoreDefaultsAndAppliesOverridesOnlyWhenBothSwitchesAreOn) {
  const auto pair = LiveLatency::Read(QStringLiteral(R"({"maxPhraseSeconds":12,"vadSilenceSeconds":0.8,"x":1})"));
  // The pair holds the silence first and the phrase length second, the reverse of the order in the
  // JSON. Unknown members such as "x" are ignored.
  EXPECT_EQ(pair, (LiveLatency::Pair{0.8, 12}));
  // Both members are required and must be numbers. A missing one, a number given as text, an array
  // and empty text are all refused by throwing.
  for (const char* refused : {R"({"vadSilenceSeconds":0.8})", R"({"vadSilenceSeconds":"1","maxPhraseSeconds":2})", "[]", ""}) {
    EXPECT_THROW(LiveLatency::Read(QString::fromUtf8(refused)), CoreRefusedException) << refused;
  }
  EXPECT_EQ(LiveLatency::Effective(pair, 2.0, 30.0, true, false), pair);
  EXPECT_EQ(LiveLatency::Effective(pair, 2.0, 30.0, false, true), pair);
  EXPECT_EQ(LiveLatency::Effective(pair, 2.0, 30.0, true, true), (LiveLatency::Pair{2.0, 30.0}));
  // With both switches on, a silence of 0.0 and an absent phrase length still change nothing, so
  // the pair stays 0.8 and 12.
  EXPECT_EQ(LiveLatency::Effective(pair, 0.0, std::nullopt, true, true), pair);
}

TEST(LiveLatency, DefaultsAreTheCoresReadOnceForEveryThread) {
  const auto expected = LiveLatency::Read(CoreBridge::SubtitleAppearanceDefault());
  // The vector gets its full size before any thread starts, so the captured references stay valid
  // and each thread writes an element of its own. Joining all of them comes before the comparison,
  // which would otherwise race with the writes.
  std::vector<LiveLatency::Pair> seen(4);
  std::vector<std::thread> threads;
  for (auto& pair : seen) threads.emplace_back([&pair] { pair = LiveLatency::Defaults(); });
  for (auto& thread : threads) thread.join();
  for (const auto& pair : seen) EXPECT_EQ(pair, expected);
}

// Ordinal order goes by code unit: B (0x42), a (0x61), b (0x62), ä (0xE4), Ё (0x401), я (0x44F).
// Collated order goes by letter first, so ä follows a, b comes before B, and Ё still precedes я.
TEST(PresetFileOrder, OrdinalAndRootCollation) {
  const QStringList paths{QStringLiteral("/p/b.json"), QStringLiteral("/p/B.json"), QStringLiteral("/p/ä.json"),
                          QStringLiteral("/p/a.json"), QStringLiteral("/p/я.json"), QStringLiteral("/p/Ё.json")};
  EXPECT_EQ(PresetFileOrder::Ordinal(paths),
            (QStringList{QStringLiteral("/p/B.json"), QStringLiteral("/p/a.json"), QStringLiteral("/p/b.json"),
                         QStringLiteral("/p/ä.json"), QStringLiteral("/p/Ё.json"), QStringLiteral("/p/я.json")}));
  EXPECT_EQ(PresetFileOrder::Collated(paths),
            (QStringList{QStringLiteral("/p/a.json"), QStringLiteral("/p/ä.json"), QStringLiteral("/p/b.json"),
                         QStringLiteral("/p/B.json"), QStringLiteral("/p/Ё.json"), QStringLiteral("/p/я.json")}));
}

}  // namespace
