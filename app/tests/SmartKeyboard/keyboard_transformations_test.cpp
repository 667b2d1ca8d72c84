// Saving the smart keyboard's transformations into its settings, cleaned by the real core.
#include <gtest/gtest.h>

#include "Foundation/KeyboardTransformations.h"

namespace {

using CoreBridge::Json;
using P = KeyboardTransformations::Pair;
using Saved = KeyboardTransformations::Saved;

// The extra "enabled" member makes the settings look like a real object that holds more than the
// transformations.
Json SettingsWith(const Json& transformations) { return {{"enabled", true}, {"transformations", transformations}}; }

QList<P> PairsOf(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  QList<P> list;
  for (const auto& [from, to] : pairs) list.append({QString::fromUtf8(from), QString::fromUtf8(to)});
  return list;
}

// Every row checks two things: the answer of Save and the pairs left in the settings. For the
// three refusals the expected pairs equal the stored ones, which shows that nothing was written.
TEST(KeyboardTransformationsSave, PlacesCleansOrRefusesWithoutWriting) {
  const Json stored = Json::array({{{"from", "dj"}, {"to", "Dow Jones"}}, {{"from", "brb"}, {"to", "be right back"}}});
  const struct {
    const char* name;
    Json settings;
    const char* from;
    const char* to;
    // Empty for a new pair, otherwise the source of the pair being edited. With "dj" given, saving
    // "DJ" overwrites the first entry in place; with it empty, saving "brb" meets the stored "brb"
    // and is a duplicate.
    const char* replaceKey;
    Saved saved;
    // Read back from the settings after the call. In the last row the stored pair turns "a" into a
    // blank, which the core's cleaning would drop; adding "b" is refused so that "a" is not lost
    // unnoticed.
    QList<P> pairs;
  } cases[] = {
      {"a new pair is appended", SettingsWith(stored), "omw", "on my way", "", Saved::Done,
       PairsOf({{"dj", "Dow Jones"}, {"brb", "be right back"}, {"omw", "on my way"}})},
      {"the edited pair keeps its place", SettingsWith(stored), "DJ", "Dow", "dj", Saved::Done,
       PairsOf({{"DJ", "Dow"}, {"brb", "be right back"}})},
      {"the source is trimmed as the core keeps it", Json::object(), "  ty ", "thank you", "", Saved::Done,
       PairsOf({{"ty", "thank you"}})},
      {"another pair has the source", SettingsWith(stored), "brb", "x", "", Saved::Duplicate,
       PairsOf({{"dj", "Dow Jones"}, {"brb", "be right back"}})},
      {"nothing is left of a pair that types itself", SettingsWith(stored), "same", "same", "", Saved::NothingLeft,
       PairsOf({{"dj", "Dow Jones"}, {"brb", "be right back"}})},
      {"a stored pair the core would drop", SettingsWith(Json::array({{{"from", "a"}, {"to", " "}}})), "b", "bee", "",
       Saved::WouldDropPairs, PairsOf({{"a", " "}})},
  };
  // Taken by value because Save changes the settings it is given, while the table is const.
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyboardTransformations::Save(c.settings, QString::fromUtf8(c.from), QString::fromUtf8(c.to),
                                            QString::fromUtf8(c.replaceKey)),
              c.saved);
    EXPECT_EQ(KeyboardTransformations::Pairs(c.settings), c.pairs);
  }
}

TEST(KeyboardTransformationsSave, RemoveTakesOutTheSourceOnly) {
  Json settings = SettingsWith(Json::array({{{"from", "dj"}, {"to", "Dow Jones"}}, {{"from", "brb"}, {"to", "be right back"}}}));
  // Sources are matched by exact case, so "DJ" removes nothing and both pairs remain; only "dj"
  // takes its pair out.
  KeyboardTransformations::Remove(settings, QStringLiteral("DJ"));
  EXPECT_EQ(KeyboardTransformations::Pairs(settings).size(), 2);
  KeyboardTransformations::Remove(settings, QStringLiteral("dj"));
  EXPECT_EQ(KeyboardTransformations::Pairs(settings), (QList<P>{{QStringLiteral("brb"), QStringLiteral("be right back")}}));
  // Settings that are not an object at all give an empty list and no failure.
  EXPECT_TRUE(KeyboardTransformations::Pairs(Json::array()).isEmpty());
}

}  // namespace
