/*
 * Covers the history window: its font sizes and list width, the kinds its entries fall into, the
 * merged order of entries and where the window opens. Most tests run a table of requests through
 * an entry point and compare the JSON answer as text, so a whole number computed as floating point
 * must appear as 300.0. Unusable sizes fall back to defaults, while a broken list, filter or
 * rectangle is refused.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

// These are the limits the tests below run into: fonts stay within 9 to 36, and the history width
// within 260 to 560 with 300 as its fallback.
TEST(LayoutLimits, PublishFontBoundsPaneDefaultsAndHistoryWidths) {
  EXPECT_EQ(call(pelko_layout_limits, nullptr),
            R"({"fontDefaults":{"dictionary":12.0,"original":12.0,"text":14.0,"wordTranslation":13.0},)"
            R"("fontMaximum":36.0,"fontMinimum":9.0,"fontStep":1.0,"historyDefaultsKey":"HistoryListWidth",)"
            R"("historyFallback":300.0,"historyMaximum":560.0,"historyMinimum":260.0})");
}

TEST(PinnedFontSizes, FillsInAndClampsEachPane) {
  struct Case {
    const char* request;
    const char* answer;
  };
  // Numbers are clamped, so 50 becomes 36, both -3 and 4 become 9, and 9.5 stays. Values of
  // another type, including true, give that pane its own default, and unknown panes are left out
  // of the answer.
  const Case cases[] = {
      {R"({})", R"({"dictionary":12.0,"original":12.0,"text":14.0,"wordTranslation":13.0})"},
      {R"({"text":50,"original":-3,"dictionary":9.5,"wordTranslation":4})",
       R"({"dictionary":9.5,"original":9.0,"text":36.0,"wordTranslation":9.0})"},
      {R"({"text":"14","original":null,"dictionary":[],"wordTranslation":true,"extra":20})",
       R"({"dictionary":12.0,"original":12.0,"text":14.0,"wordTranslation":13.0})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_pinned_font_sizes, c.request), c.answer) << c.request;
  EXPECT_FALSE(call(pelko_pinned_font_sizes, "[]"));
}

TEST(HistorySplitWidth, ClampsAPositiveWidthElseFallsBack) {
  struct Case {
    const char* request;
    const char* answer;
  };
  // Clamping applies to positive widths only: 100 rises to the minimum of 260, but 0 and -1 count
  // as no width and give 300.
  const Case cases[] = {
      {R"({"width":100})", R"({"width":260.0})"}, {R"({"width":400})", R"({"width":400.0})"},
      {R"({"width":900})", R"({"width":560.0})"}, {R"({"width":0})", R"({"width":300.0})"},
      {R"({"width":-1})", R"({"width":300.0})"},  {R"({"width":"400"})", R"({"width":300.0})"},
      {R"({"width":null})", R"({"width":300.0})"}, {R"({})", R"({"width":300.0})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_history_split_width, c.request), c.answer) << c.request;
  EXPECT_FALSE(call(pelko_history_split_width, "[]"));
}

TEST(HistoryKinds, NameTheKindsAndTellThemFromSourceNames) {
  EXPECT_EQ(call(pelko_history_constants, "x"),
            R"({"kinds":["meeting","dictation","subtitles"],"titlePrefix":"history.kind."})");
  struct Case {
    const char* source;
    const char* kind;
  };
  // Names are compared exactly, and whatever is not recognised counts as subtitles, even an empty
  // name or "Meeting" with a capital. Two different sources share the kind "dictation".
  const Case cases[] = {
      {"history.source.dictation", "dictation"}, {"history.source.secretary", "dictation"},
      {"history.source.meeting", "meeting"},     {"history.source.Meeting", "subtitles"},
      {"", "subtitles"},                         {"subtitles", "subtitles"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_history_item_kind, std::string(R"({"sourceName":")") + c.source + "\"}"),
              std::string(R"({"kind":")") + c.kind + "\"}")
        << c.source;
  }
  // A null source name is refused, although an empty one is answered.
  EXPECT_FALSE(call(pelko_history_item_kind, R"({"sourceName":null})"));
}

TEST(HistoryMerged, FiltersByKindAndOrdersNewestFirst) {
  struct Case {
    const char* request;
    const char* answer;
  };
  // A filter given as text applies even when empty: it then keeps the item whose kind is "" and
  // drops the one without a kind. A null filter keeps everything. Items are passed on untouched,
  // so 5 and 5.0 compare as equal but are each written as they came.
  const Case cases[] = {
      {R"({"items":[{"startedAt":100},{"startedAt":300},{"startedAt":200}]})",
       R"({"items":[{"startedAt":300},{"startedAt":200},{"startedAt":100}]})"},
      // Equal times keep their order; no time counts as 0, between positive and negative times.
      {R"({"items":[{"id":"a","startedAt":5},{"id":"n"},{"id":"m","startedAt":-1},{"id":"b","startedAt":5.0},7]})",
       R"({"items":[{"id":"a","startedAt":5},{"id":"b","startedAt":5.0},{"id":"n"},7,{"id":"m","startedAt":-1}]})"},
      {R"({"items":[{"kind":"meeting","startedAt":1},{"kind":"dictation","startedAt":2},{"startedAt":3},3],"filter":"meeting"})",
       R"({"items":[{"kind":"meeting","startedAt":1}]})"},
      {R"({"items":[{"kind":"","startedAt":1},{"startedAt":2}],"filter":""})", R"({"items":[{"kind":"","startedAt":1}]})"},
      {R"({"items":[{"kind":"meeting"},{"startedAt":2}],"filter":null})",
       R"({"items":[{"startedAt":2},{"kind":"meeting"}]})"},
      {R"({"items":[]})", R"({"items":[]})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_history_merged, c.request), c.answer) << c.request;
  // The list itself is required, and a filter of another type is refused, not ignored.
  for (const char* request : {R"({})", R"({"items":{}})", R"({"items":[],"filter":1})"}) {
    EXPECT_FALSE(call(pelko_history_merged, request)) << request;
  }
}

TEST(HistoryPlacement, GoesLeftOfTheOtherWindowInsideTheArea) {
  struct Case {
    const char* history;
    const char* beside;
    const char* answer;
  };
  // The window goes 12 to the left of the other one: 1000 - 600 - 12 = 388, at the same y. In the
  // second case 300 - 600 - 12 is negative and becomes 0, and y is limited to 1040 - 700 = 340. A
  // window larger than the area has a negative upper limit, so the area's origin must win.
  const Case cases[] = {
      {R"({"width":600,"height":700})", R"({"x":1000,"y":200,"width":400,"height":500})", R"({"x":388.0,"y":200.0})"},
      {R"({"width":600,"height":700})", R"({"x":300,"y":600,"width":400,"height":500})", R"({"x":0.0,"y":340.0})"},
      {R"({"width":2500,"height":2000})", R"({"x":300,"y":600,"width":400,"height":500})", R"({"x":0.0,"y":0.0})"},
  };
  for (const auto& c : cases) {
    const std::string request = std::string(R"({"area":{"x":0,"y":0,"width":1920,"height":1040},"history":)") +
                                c.history + R"(,"beside":)" + c.beside + "}";
    EXPECT_EQ(call(pelko_history_placement, request), c.answer) << request;
  }
  const std::string area = R"("area":{"x":0,"y":0,"width":1920,"height":1040})";
  const std::string beside = R"("beside":{"x":0,"y":0,"width":1,"height":1})";
  // The history size must be an object with both sides; a zero or negative width is refused and
  // not clamped.
  for (const std::string& rest : {std::string(R"("history":{"width":0,"height":700})"),
                                  std::string(R"("history":{"width":-5,"height":700})"),
                                  std::string(R"("history":{"width":600})"),
                                  std::string(R"("history":[600,700])")}) {
    EXPECT_FALSE(call(pelko_history_placement, "{" + area + "," + beside + "," + rest + "}")) << rest;
  }
  // The other window needs all four numbers, and the area may not be left out either.
  EXPECT_FALSE(call(pelko_history_placement,
                    "{" + area + R"(,"beside":{"x":0,"y":0,"width":1},"history":{"width":6,"height":7}})"));
  EXPECT_FALSE(call(pelko_history_placement, "{" + beside + R"(,"history":{"width":6,"height":7}})"));
}

}  // namespace
}  // namespace pelko::testing
