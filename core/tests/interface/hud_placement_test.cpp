/*
 * Checks where a HUD is placed on a screen and which screen is chosen for a point. Placement
 * starts from a saved position if that still overlaps the active screen, otherwise from the centre
 * above the bottom margin, and then keeps the HUD inside. Screen choice walks the list in order
 * and turns to the fallback index only when no screen holds the point. Requests are joined from
 * JSON fragments, and the braces are added just before the call.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

// A fragment without outer braces, so that each case can append its own members after it.
const std::string screen = R"("activeScreen":{"x":0,"y":0,"width":1920,"height":1040})";

TEST(HudOrigin, CentresAtTheMarginOrKeepsASavedPlaceThatStillOverlaps) {
  struct Case {
    std::string request;
    const char* origin;
  };
  // Centring gives (1920 - 400) / 2 = 760. For a width of 2000 the same sum is -40, which is
  // raised to 0, and a margin of 2000 is cut to 1040 - 60 = 980. A saved place supplies only its
  // position: the HUD keeps its requested size even where the saved one is 1 by 1. On a screen
  // with its own origin the result is shifted: -1920.5 + 760 = -1160.5 and 100 + 36 = 136.
  const Case cases[] = {
      {screen + R"(,"width":400,"height":60,"bottomMargin":24)", R"({"x":760.0,"y":24.0})"},
      // A HUD wider than the screen sits at the screen's edge.
      {screen + R"(,"width":2000,"height":60,"bottomMargin":24)", R"({"x":0.0,"y":24.0})"},
      {screen + R"(,"width":400,"height":60,"bottomMargin":2000)", R"({"x":760.0,"y":980.0})"},
      {screen + R"(,"width":400,"height":60,"bottomMargin":24,"saved":{"x":100,"y":900,"width":1,"height":1})",
       R"({"x":100.0,"y":900.0})"},
      {screen + R"(,"width":400,"height":60,"bottomMargin":24,"saved":{"x":1950,"y":500,"width":400,"height":60})",
       R"({"x":760.0,"y":24.0})"},
      // Overlapping by 50 is enough to keep it; it is then pulled inside.
      {screen + R"(,"width":400,"height":60,"bottomMargin":24,"saved":{"x":-350,"y":500,"width":400,"height":60})",
       R"({"x":0.0,"y":500.0})"},
      // Touching the right edge is no overlap.
      {screen + R"(,"width":400,"height":60,"bottomMargin":24,"saved":{"x":1920,"y":500,"width":400,"height":60})",
       R"({"x":760.0,"y":24.0})"},
      {screen + R"(,"width":400,"height":60,"bottomMargin":24,"saved":{"x":100,"y":-60,"width":400,"height":60})",
       R"({"x":760.0,"y":24.0})"},
      {screen + R"(,"width":400,"height":60,"bottomMargin":24,"saved":null)", R"({"x":760.0,"y":24.0})"},
      {R"("activeScreen":{"x":-1920.5,"y":100,"width":1920,"height":1080},"width":400,"height":60,"bottomMargin":36)",
       R"({"x":-1160.5,"y":136.0})"},
      // Screens beyond the range of a double give no number, written as null.
      {R"("activeScreen":{"x":1e308,"y":0,"width":1e308,"height":100},"width":-1e308,"height":10,"bottomMargin":1e308)",
       R"({"x":null,"y":90.0})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_hud_origin, "{" + c.request + "}"), c.origin) << c.request;
  }
}

TEST(HudOrigin, RefusesIncompleteRectanglesAndSizes) {
  // A null saved place counts as absent in the test above, but one that is incomplete or an array
  // is refused, not replaced by the centred position.
  const std::string requests[] = {
      R"({"width":400,"height":60,"bottomMargin":24})",
      R"({"activeScreen":{"x":0,"y":0,"width":1920},"width":400,"height":60,"bottomMargin":24})",
      R"({"activeScreen":{"x":0,"y":0,"width":1920,"height":"1040"},"width":400,"height":60,"bottomMargin":24})",
      "{" + screen + R"(,"width":400,"height":60})",
      "{" + screen + R"(,"width":"400","height":60,"bottomMargin":24})",
      "{" + screen + R"(,"width":400,"height":60,"bottomMargin":24,"saved":{"x":100,"y":900}})",
      "{" + screen + R"(,"width":400,"height":60,"bottomMargin":24,"saved":[100,900,1,1]})",
  };
  for (const auto& request : requests) {
    EXPECT_FALSE(call(pelko_hud_origin, request)) << request;
  }
}

TEST(HudScreenIndex, ChoosesTheFirstScreenHoldingThePointOrTheFallback) {
  // The two screens overlap between x = 50 and x = 100, so a point there belongs to both and the
  // order of the list decides.
  const std::string two = R"("screens":[{"x":0,"y":0,"width":100,"height":100},{"x":50,"y":0,"width":100,"height":100}])";
  const std::string three =
      R"("screens":[{"x":0,"y":0,"width":10,"height":10},{"x":10,"y":0,"width":10,"height":10},{"x":20,"y":0,"width":10,"height":10}])";
  struct Case {
    std::string request;
    const char* index;
  };
  // Left and lower edges belong to a screen, right and upper ones do not: x = 100 falls outside
  // the first screen but inside the second, and x = 150 or y = 100 is in neither. A fallback index
  // must point into the list, so 3 and -1 give null with three screens.
  const Case cases[] = {
      {R"("point":{"x":0,"y":0},)" + two, "0"},
      {R"("point":{"x":60,"y":50},)" + two, "0"},
      {R"("point":{"x":100,"y":50},)" + two, "1"},
      {R"("point":{"x":150,"y":50},)" + two, "null"},
      {R"("point":{"x":60,"y":100},)" + two, "null"},
      {R"("point":{"x":-1,"y":-1},"fallbackIndex":1,)" + three, "1"},
      {R"("point":{"x":-1,"y":-1},"fallbackIndex":3,)" + three, "null"},
      {R"("point":{"x":-1,"y":-1},"fallbackIndex":-1,)" + three, "null"},
      {R"("point":{"x":-1,"y":-1},"fallbackIndex":null,)" + three, "null"},
      {R"("point":{"x":-1,"y":-1},)" + three, "null"},
      {R"("point":{"x":-1,"y":-1},"fallbackIndex":0,"screens":[])", "null"},
      // Nothing after the screen that holds the point is read.
      {R"("point":{"x":5,"y":5},"fallbackIndex":1.5,"screens":[{"x":0,"y":0,"width":10,"height":10},{"x":0}])", "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_hud_screen_index, "{" + c.request + "}"), std::string(R"({"index":)") + c.index + "}")
        << c.request;
  }
}

// Screens are read in order, so a broken one is refused when it stands before the match, though it
// goes unnoticed after it. In the same way a fallback of 1.5 is refused here, where the point lies
// outside, but accepted above, where a screen holds it. The point is needed even when the list is
// empty.
TEST(HudScreenIndex, RefusesWhatItHasToRead) {
  for (const char* request : {
           R"({"screens":[]})",
           R"({"point":{"x":1},"screens":[]})",
           R"({"point":[1,2],"screens":[]})",
           R"({"point":{"x":1,"y":1}})",
           R"({"point":{"x":1,"y":1},"screens":{}})",
           R"({"point":{"x":5,"y":5},"screens":[{"x":0},{"x":0,"y":0,"width":10,"height":10}]})",
           R"({"point":{"x":50,"y":5},"fallbackIndex":1.5,"screens":[{"x":0,"y":0,"width":10,"height":10}]})",
           R"({"point":{"x":50,"y":5},"fallbackIndex":9223372036854775808,"screens":[]})",
           R"({"point":{"x":50,"y":5},"fallbackIndex":"0","screens":[{"x":0,"y":0,"width":10,"height":10}]})",
       }) {
    EXPECT_FALSE(call(pelko_hud_screen_index, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
