/*
 * Checks how overlay surfaces are catalogued and which presentation each gets for a given set of
 * platform abilities. The catalogue names two surfaces that may only float, and the presentation
 * tests rely on that split: those two share one expected value and the remaining eight share
 * another.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

TEST(OverlaySurfaces, ListsTheCatalogueInItsOwnOrder) {
  // The cast gives the braced list a single element type, since a bare nullptr beside string
  // literals would not compile. None of these requests affects the catalogue.
  for (const char* request : {static_cast<const char*>(nullptr), "", "not json", "[]"}) {
    EXPECT_EQ(call(pelko_overlay_surfaces, request),
              R"({"floatingOnly":["subtitles","hoverPanel"],"ordinaryDialogs":["wordLookup","promptPopup"],)"
              R"("presentations":["floating","ownWindow","trayOnly"],"surfaces":["dictationHUD","subtitles",)"
              R"("hoverPanel","pinnedTranslation","meetingOverlay","transcriptionCompact","endCountdown",)"
              R"("meetingSummaryConfirmation","wordLookup","promptPopup"]})");
  }
}

// Every surface but the floating-only pair shares one presentation.
std::string presentations(const char* floating_only, const char* others) {
  const std::string o = std::string("\"") + others + "\"";
  const std::string f = std::string("\"") + floating_only + "\"";
  // The comparison is on the whole text, so the members must stay in alphabetical order, not in
  // catalogue order.
  return R"({"dictationHUD":)" + o + R"(,"endCountdown":)" + o + R"(,"hoverPanel":)" + f +
         R"(,"meetingOverlay":)" + o + R"(,"meetingSummaryConfirmation":)" + o + R"(,"pinnedTranslation":)" + o +
         R"(,"promptPopup":)" + o + R"(,"subtitles":)" + f + R"(,"transcriptionCompact":)" + o +
         R"(,"wordLookup":)" + o + "}";
}

TEST(OverlayPresentations, FloatsWhereAllowedElseFallsBackByCapability) {
  struct Case {
    const char* request;
    const char* floating_only;
    const char* others;
  };
  // Floating wins when it is possible and no fallback is forced. Otherwise the floating-only pair
  // drops to the tray, and the others use their own window if one can be shown. Forcing the
  // fallback cancels floating alone, so "ownWindow" survives it. A null flag counts as false and
  // unknown members are ignored.
  const Case cases[] = {
      {R"({})", "trayOnly", "trayOnly"},
      {R"({"forceFallback":true})", "trayOnly", "trayOnly"},
      {R"({"canShowOrdinaryWindow":true})", "trayOnly", "ownWindow"},
      {R"({"canShowOrdinaryWindow":true,"forceFallback":true})", "trayOnly", "ownWindow"},
      {R"({"canFloatAboveOtherApps":true})", "floating", "floating"},
      {R"({"canFloatAboveOtherApps":true,"forceFallback":true})", "trayOnly", "trayOnly"},
      {R"({"canFloatAboveOtherApps":true,"canShowOrdinaryWindow":true})", "floating", "floating"},
      {R"({"canFloatAboveOtherApps":true,"canShowOrdinaryWindow":true,"forceFallback":true})", "trayOnly",
       "ownWindow"},
      {R"({"canFloatAboveOtherApps":null,"canShowOrdinaryWindow":true,"forceFallback":null,"other":1})", "trayOnly",
       "ownWindow"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_overlay_presentations, c.request), presentations(c.floating_only, c.others)) << c.request;
  }
}

TEST(OverlayPresentations, RefusesAbilitiesOfAnotherKind) {
  // Numbers, strings and objects are not converted to flags; a request with one is refused as a
  // whole.
  for (const char* request : {"[]", R"("floating")", R"({"canFloatAboveOtherApps":1})",
                              R"({"canShowOrdinaryWindow":"true"})", R"({"forceFallback":{}})"}) {
    EXPECT_FALSE(call(pelko_overlay_presentations, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
