/*
 * Answers requests about text sizes and the history list width, with the defaults and bounds taken
 * from limits.h. One function publishes those limits as a constant answer, and the other two bring
 * stored values within the same bounds. Stored values are read leniently, so an unusable one leads
 * to a default.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "interface/layout/limits.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::layout {
namespace {

using json::Keys;
using json::Value;

Value layout_limits_answer() {
  Value defaults = Value::object();
  for (const auto& pane : pane_defaults) defaults[std::string(pane.kind)] = pane.size;
  return {{"fontDefaults", std::move(defaults)}, {"fontMaximum", font_maximum},
          {"fontMinimum", font_minimum},         {"fontStep", font_step},
          {"historyDefaultsKey", "HistoryListWidth"}, {"historyFallback", history_fallback},
          {"historyMaximum", history_maximum},   {"historyMinimum", history_minimum}};
}

// A stored size of the wrong kind is replaced by the pane's default, never refused: the panel must
// open whatever its file holds.
Value pinned_font_sizes_answer(const Keys& keys) {
  Value sizes = Value::object();
  for (const auto& pane : pane_defaults) {
    double size = keys.lenient<json::Number>(pane.kind, pane.size);
    // NaN would pass through std::max and std::min below unchanged, and an infinity would become a
    // bound instead of the pane's default.
    if (!std::isfinite(size)) size = pane.size;
    // A stored 50 becomes 36 and a stored 4 becomes 9.
    sizes[std::string(pane.kind)] = std::min(std::max(size, font_minimum), font_maximum);
  }
  return sizes;
}

Value history_split_width_answer(const Keys& keys) {
  // Zero serves as the default because history_split_width turns it into the fallback width.
  return {{"width", history_split_width(keys.lenient<json::Number>("width", 0))}};
}

}  // namespace
}  // namespace pelko::layout

extern "C" {

char* pelko_layout_limits(const char*) {
  return pelko::json::answer_constant(pelko::layout::layout_limits_answer);
}

char* pelko_pinned_font_sizes(const char* request) {
  return pelko::json::answer_keys(request, pelko::layout::pinned_font_sizes_answer);
}

char* pelko_history_split_width(const char* request) {
  return pelko::json::answer_keys(request, pelko::layout::history_split_width_answer);
}

}
