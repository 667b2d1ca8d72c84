// The HUD's look read from the dictation settings over the core's defaults, and its edits.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/CoreRefusedException.h"
#include "Hud/HudAppearance.h"
#include "store_json.h"

namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

TEST(HudAppearance, ReadsEachFieldOfItsKindAndFallsBackToTheCoreDefaults) {
  const HudAppearance defaults = HudAppearance::Default();
  EXPECT_EQ(defaults.Scale, 1);
  EXPECT_EQ(defaults.IndicatorColor, u"#FFFFFF"_s);
  EXPECT_TRUE(defaults.ShowsLevel);
  // Text that does not parse and valid JSON that is not an object both end in the defaults,
  // without an exception.
  EXPECT_EQ(HudAppearance::FromSettings(u"not json"_s), defaults);
  EXPECT_EQ(HudAppearance::FromSettings(u"[1]"_s), defaults);

  // Fields are judged one by one: the bad scale and the bad close button fall back while their
  // neighbours are still read. The stored key can differ from the field's name, as `hudRadarGlow`
  // fills `IndicatorGlow`.
  const HudAppearance read = HudAppearance::FromSettings(
      uR"({"hudScale": "2", "hudLevelStyle": "wave", "showsHUDLevel": false, "hudRadarGlow": 0.5, "showsHUDCloseButton": 1})"_s);
  EXPECT_EQ(read.Scale, defaults.Scale) << "a scale stored as text is not a number";
  EXPECT_EQ(read.LevelStyle, u"wave"_s);
  EXPECT_FALSE(read.ShowsLevel);
  EXPECT_EQ(read.IndicatorGlow, 0.5);
  EXPECT_EQ(read.ShowsCloseButton, defaults.ShowsCloseButton) << "a truth stored as a number is not a truth";
  EXPECT_EQ(HudAppearance::FromSettings(uR"({"hudScale": 1.5})"_s).Scale, 1.5);
}

TEST(HudAppearance, PreferredWidthIsAPositiveStoredNumberElseAutomatic) {
  // A width of 0 stands for automatic, so missing, negative, textual and unreadable values all
  // come back as 0 and callers need just one check.
  const struct {
    const char16_t* settings;
    double width;
  } cases[] = {
      {uR"({"hudWidth": 420})", 420}, {uR"({"hudWidth": 0})", 0},      {uR"({"hudWidth": -5})", 0},
      {uR"({"hudWidth": "420"})", 0}, {uR"({})", 0},                   {u"nonsense", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(HudAppearance::PreferredWidth(QString::fromUtf16(c.settings)), c.width) << QString::fromUtf16(c.settings).toStdString();
}

TEST(HudAppearance, OnlyColoursAndGlowLeaveTheGeometryAlone) {
  const HudAppearance base = HudAppearance::Default();
  HudAppearance coloured = base;
  coloured.IndicatorColor = u"#FF0000"_s;
  coloured.IndicatorGlow = 0.9;
  coloured.ChipBackgroundColor = u"#00FF00"_s;
  coloured.ChipBackgroundOpacity = 0.1;
  // The two checks answer different questions: the appearances differ, so a redraw is due, but the
  // size may stay as it is.
  EXPECT_FALSE(HudAppearance::ChangesGeometry(base, coloured));
  EXPECT_FALSE(coloured == base);

  HudAppearance chips = base;
  chips.DraftPresentation = u"chips"_s;
  EXPECT_TRUE(HudAppearance::ChangesGeometry(base, chips));

  HudAppearance unreadable = base;
  unreadable.Scale = std::nan("");
  // An ordinary comparison of doubles says NaN differs from itself, and an unreadable scale would
  // then look like a change on each comparison.
  EXPECT_EQ(unreadable, unreadable) << "a non-number equals a non-number";
}

TEST(HudAppearanceSession, HoldsTheAppearanceAgainstLaterSettings) {
  HudAppearanceSession session;
  // The session takes a function that yields the settings text, not the text itself.
  const auto settings = [] { return uR"({"hudLevelStyle": "dots"})"_s; };
  EXPECT_EQ(session.Current(settings).LevelStyle, u"dots"_s);
  session.Held = true;
  // While `Held` is set, `Current` answers with this appearance. The settings still say "dots",
  // and that value must not come through.
  session.Appearance = HudAppearance::FromSettings(uR"({"hudLevelStyle": "wave"})"_s);
  EXPECT_EQ(session.Current(settings).LevelStyle, u"wave"_s);
}

TEST(HudAppearanceEdit, GeometryEditsDropTheDraggedWidthAndEverythingIsClamped) {
  // The edit needs a whole settings record because the core checks it as one, so the test starts
  // from the core's own defaults and changes just the width.
  Json stored = Parsed(CoreBridge::DictationSettingsDefault());
  stored["hudWidth"] = 400;
  const QString settings = QString::fromStdString(stored.dump());
  // A colour does not alter the geometry, so the dragged 400 survives. The scale edit below does
  // alter it and resets the width to 0, which means automatic.
  EXPECT_EQ(Parsed(HudAppearanceEdit::Apply(settings, u"hudRadarColor"_s, "#FF0000"))["hudWidth"], 400);
  EXPECT_EQ(Parsed(HudAppearanceEdit::Apply(settings, u"hudWidth"_s, 520))["hudWidth"], 520) << "the drag's own write";
  const Json scaled = Parsed(HudAppearanceEdit::Apply(settings, u"hudScale"_s, 1.2));
  EXPECT_EQ(scaled["hudWidth"], 0);
  EXPECT_DOUBLE_EQ(scaled["hudScale"].get<double>(), 1.2);
  const Json huge = Parsed(HudAppearanceEdit::Apply(settings, u"hudScale"_s, 1000));
  EXPECT_LT(huge["hudScale"].get<double>(), 1000) << "the core's range holds";
  // The three bad inputs fail at different stages: null gets as far as the core, which refuses the
  // incomplete record, an array is rejected as an argument, and "{" is not JSON at all.
  EXPECT_THROW(HudAppearanceEdit::Apply(u"null"_s, u"hudScale"_s, 1), CoreRefusedException) << "the core clamps whole records only";
  EXPECT_THROW(HudAppearanceEdit::Apply(u"[]"_s, u"hudScale"_s, 1), std::invalid_argument);
  EXPECT_ANY_THROW(HudAppearanceEdit::Apply(u"{"_s, u"hudScale"_s, 1));
}

// Length alone is not enough: "ABCDEF0" has seven characters but no hash, and "#GG0000" has the
// hash but no hex digits after it.
TEST(HudAppearanceEdit, IsColorTakesAHashAndSixHexDigits) {
  const struct {
    QString text;
    bool color;
  } cases[] = {
      {u"#aB09fF"_s, true}, {u"#ABCDE"_s, false}, {u"ABCDEF0"_s, false}, {QString(), false}, {u"#GG0000"_s, false},
  };
  for (const auto& c : cases) EXPECT_EQ(HudAppearanceEdit::IsColor(c.text), c.color) << c.text.toStdString();
}

}  // namespace
