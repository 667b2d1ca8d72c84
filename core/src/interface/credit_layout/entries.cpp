/*
 * Serves two separate JSON requests: one has a credit paragraph cut up by lay_out_credit and turns
 * the resulting struct into JSON, the other compares widths to choose a footer form. Neither keeps
 * state between calls.
 */
#include "interface/credit_layout/layout.h"
#include "json/entry.h"
#include "json/optional.h"
#include "pelko_core.h"

namespace pelko::credit_layout {
namespace {

using json::Keys;
using json::Value;

Value credit_layout_answer(const Keys& keys) {
  const CreditLayout layout = lay_out_credit(keys.required<json::Text>("markdown"));
  Value lines = Value::array();
  for (const auto& line : layout.lines) {
    // The kind tells the reader which keys to expect: a labeled line has a label and a value, a
    // plain one has only a text.
    if (line.label) {
      lines.push_back({{"kind", "labeled"}, {"label", *line.label}, {"value", line.text}});
    } else {
      lines.push_back({{"kind", "plain"}, {"text", line.text}});
    }
  }
  return {{"footnote", json::or_null(layout.footnote)}, {"lines", std::move(lines)}, {"title", layout.title}};
}

// The footer takes its wide form when the lock-up, the owner's link and the padding all fit.
Value footer_tagline_answer(const Keys& keys) {
  const double lockup = keys.required<json::Number>("expandedLockupWidth");
  const double owner_link = keys.required<json::Number>("ownerLinkWidth");
  const double padding = keys.required<json::Number>("padding");
  const double available = keys.required<json::Number>("availableWidth");
  // An exact fit counts as expanded: widths 100 and 60 with padding 20 need 180 available.
  return {{"isExpanded", available >= (lockup + owner_link) + padding}};
}

}  // namespace
}  // namespace pelko::credit_layout

extern "C" {

char* pelko_credit_layout(const char* request) {
  return pelko::json::answer_keys(request, pelko::credit_layout::credit_layout_answer);
}

char* pelko_brand_footer_tagline(const char* request) {
  return pelko::json::answer_keys(request, pelko::credit_layout::footer_tagline_answer);
}

}
