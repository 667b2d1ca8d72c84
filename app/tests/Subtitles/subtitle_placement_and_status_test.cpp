// Where the subtitles window comes back across changes of monitors and scaling, and the one-line
// subtitle translation status.
#include <gtest/gtest.h>

#include "Dictation/SubtitleFramePlacement.h"
#include "Foundation/Strings.h"
#include "Subtitles/SubtitleTranslationStatus.h"
#include "Windows/DisplayFacts.h"

namespace {

using namespace Qt::StringLiterals;
using ScreenArea = SubtitleFramePlacement::Display;  // not "Display": the X11 name of the same word

// Frames read as left, top, width, height. A saved frame belongs to the display that holds its top
// left corner. If no display holds it, the frame is centred on the fallback: on the 1920 by 1040
// primary a 720 by 420 frame goes to (1920 - 720) / 2 = 600 and (1040 - 420) / 2 = 310.
TEST(SubtitleFramePlacement, RestoreFitsTheFrameToAPresentDisplay) {
  const ScreenArea primary{{0, 0, 1920, 1040}, 1.0};
  // The corner is in display pixels, but the size is in scaled units: at scale 2 the 1280 pixels
  // hold a width of 640. A frame 1000 wide is therefore cut to 640, and as that fills the display
  // its left edge moves from 2000 to 1920.
  const ScreenArea right{{1920, 0, 1280, 1000}, 2.0};
  // Narrower than the minimum width of 420 passed below: the minimum wins, and the frame starts at
  // the left edge and runs over the right one.
  const ScreenArea narrow{{0, 0, 300, 1000}, 1.0};
  const struct {
    const char* name;
    std::optional<Frame> saved;
    std::vector<ScreenArea> displays;
    // Left empty where the result has to come from the displays alone. The corner at 1920, 1040 is
    // such a case: the edge itself still counts as on the display, and the frame is pulled back to
    // 1920 - 720 = 1200 and 1040 - 420 = 620.
    std::optional<ScreenArea> fallback;
    // No value means that there is nothing to restore, either because no frame was saved or
    // because neither a display nor a fallback can take it.
    std::optional<Frame> restored;
  } cases[] = {
      {"no saved frame", std::nullopt, {primary}, primary, std::nullopt},
      {"kept where it was", Frame{100, 200, 720, 420}, {primary, right}, primary, Frame{100, 200, 720, 420}},
      {"on no display: centred on the primary", Frame{5000, 200, 720, 420}, {primary}, primary,
       Frame{600, 310, 720, 420}},
      {"on no display and no fallback", Frame{5000, 200, 720, 420}, {primary}, std::nullopt, std::nullopt},
      {"too wide for the scaled display: shrunk to it", Frame{2000, 10, 1000, 300}, {primary, right}, primary,
       Frame{1920, 10, 640, 300}},
      {"a display narrower than the minimum keeps the minimum, clamped left", Frame{100, 0, 720, 420}, {narrow},
       primary, Frame{0, 0, 420, 420}},
      {"a corner on the right and bottom edge is on the display", Frame{1920, 1040, 720, 420}, {primary}, std::nullopt,
       Frame{1200, 620, 720, 420}},
      {"a display without scaling is no place", Frame{100, 100, 720, 420}, {ScreenArea{{0, 0, 1920, 1040}, 0.0}},
       std::nullopt, std::nullopt},
      {"a corner beyond the 32-bit range uses the fallback", Frame{1e12, 0, 720, 420}, {primary}, primary,
       Frame{600, 310, 720, 420}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SubtitleFramePlacement::Restore(c.saved, c.displays, c.fallback, 420, 180), c.restored) << c.name;
  }
}

// Without a summary the line stays empty even if the last translation failed; with a ready one,
// only a failure brings up a line.
TEST(SubtitleTranslationStatus, LineByReadiness) {
  const Strings strings = Strings::For(u"en"_s);
  const auto text = [&](const char* key) { return strings.get_Item(QString::fromLatin1(key)); };
  const auto summary = [](const char* kind, std::optional<double> progress = std::nullopt,
                          std::optional<std::int64_t> bytes = std::nullopt) {
    CoreBridge::TranslationLanguageSummary made;
    made.Readiness.Kind = QString::fromLatin1(kind);
    made.Readiness.Progress = progress;
    made.Readiness.Bytes = bytes;
    // Every summary carries a local size, so the case without Bytes shows the fallback to 5 MB,
    // and the case with 1024 shows that Bytes goes first.
    made.LocalBytes = 5 * 1024 * 1024;
    return made;
  };
  // QString::arg leaves a doubled percent sign as it is, so it is reduced to one here. The halves
  // are exact in binary: 0.125 gives 12.5 and goes to 12, 0.375 gives 37.5 and goes to 38, which
  // neither plain rounding up nor cutting would produce together.
  const auto percent = [&](int value) {
    return text("translation.languages.progress").arg(value).replace(u"%%"_s, u"%"_s);
  };
  const struct {
    const char* name;
    std::optional<CoreBridge::TranslationLanguageSummary> summary;
    bool failed;
    SubtitleTranslationStatus line;
  } cases[] = {
      {"no summary", std::nullopt, true, {}},
      {"ready", summary("ready"), false, {}},
      {"ready but the last translation failed", summary("ready"), true, {true, text("subtitle.translation.notReady"), {}}},
      {"downloading without progress", summary("downloading"), false,
       {true, text("translation.languages.downloading"), {}}},
      {"a half goes to the even neighbour: 12", summary("downloading", 0.125), false, {true, percent(12), {}}},
      {"a half goes to the even neighbour: 38", summary("downloading", 0.375), false, {true, percent(38), {}}},
      {"above 1 is 100", summary("downloading", 1.7), false, {true, percent(100), {}}},
      {"below 0 is 0", summary("downloading", -0.2), false, {true, percent(0), {}}},
      {"missing without bytes: the local size", summary("needsDownload"), false,
       {true, text("subtitle.translation.notReady"),
        text("subtitle.translation.downloadDictionary") + u" · "_s + ByteSize::Spell(5 * 1024 * 1024)}},
      {"failed with bytes: their size", summary("failed", std::nullopt, 1024), false,
       {true, text("subtitle.translation.notReady"), text("subtitle.translation.downloadDictionary") + u" · "_s + ByteSize::Spell(1024)}},
  };
  for (const auto& c : cases) EXPECT_EQ(SubtitleTranslationStatus::Line(strings, c.summary, c.failed), c.line) << c.name;
  // The table takes its expected texts from the same lookup as the line under test, so a lookup
  // that answered with the key itself would pass there; this check would catch it.
  EXPECT_FALSE(text("subtitle.translation.notReady").startsWith(u"subtitle."_s)) << "the key has a text";
}

}  // namespace
