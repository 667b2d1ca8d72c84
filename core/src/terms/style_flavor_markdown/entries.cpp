/*
 * Offers parsing, rendering and unescaping of the flavor markup as three C entry points. Lines
 * travel as arrays of segments, each an object with a role and a text, so what parsing returns has
 * the shape that rendering reads.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "terms/style_flavor_markdown/flavor.h"

namespace pelko::style_flavor_markdown {
namespace {

using json::Keys;
using json::Value;

Value parse_answer(const Keys& keys) {
  Value lines = Value::array();
  for (const auto& line : parse_flavor(keys.required<json::Text>("text"))) {
    Value segments = Value::array();
    for (const auto& segment : line) segments.push_back({{"role", segment.role}, {"text", segment.text}});
    lines.push_back(std::move(segments));
  }
  return {{"lines", std::move(lines)}};
}

FlavorSegment read_segment(const Value& value) {
  // An empty object is refused like a value that is no object at all. Beyond that the role is read
  // leniently, with "body" as its fallback, while the text is required.
  if (!value.is_object() || value.empty()) throw json::Refused{};
  const Keys fields(value);
  return {fields.lenient<json::Text>("role", "body"), fields.required<json::Text>("text")};
}

Value render_answer(const Keys& keys) {
  std::vector<FlavorLine> lines;
  for (const Value& line_value : keys.required<json::Records>("lines")) {
    const auto segments = json::Records{}.read(line_value);
    // One line that cannot be read as a list of records refuses the whole request; rendering
    // starts only after all lines have been read.
    if (!segments) throw json::Refused{};
    FlavorLine line;
    for (const Value& segment : *segments) line.push_back(read_segment(segment));
    lines.push_back(std::move(line));
  }
  return {{"text", render_flavor(lines)}};
}

Value unescape_answer(const Keys& keys) { return {{"text", unescape_flavor_text(keys.required<json::Text>("text"))}}; }

}  // namespace
}  // namespace pelko::style_flavor_markdown

extern "C" {

char* pelko_style_flavor_parse(const char* request) {
  return pelko::json::answer_keys(request, pelko::style_flavor_markdown::parse_answer);
}

char* pelko_style_flavor_render(const char* request) {
  return pelko::json::answer_keys(request, pelko::style_flavor_markdown::render_answer);
}

char* pelko_style_flavor_unescape(const char* request) {
  return pelko::json::answer_keys(request, pelko::style_flavor_markdown::unescape_answer);
}

}
