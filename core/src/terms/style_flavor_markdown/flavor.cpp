/*
 * Converts between a small markup and lines of segments with roles. Parsing finds the markers in
 * the raw text and only then unescapes the pieces between them; rendering escapes each piece and
 * puts unescaped markers around it. This order is what keeps literal marker characters apart from
 * real markers.
 */
#include "terms/style_flavor_markdown/flavor.h"

#include "text/pieces.h"

namespace pelko::style_flavor_markdown {
namespace {

constexpr std::string_view list_marker = "- ";
constexpr std::string_view bold_marker = "**";

// Alternates between plain and bold pieces: "a **b** c" gives body "a ", bold "b" and body " c".
// The search runs on escaped text, where "\*\*" has a backslash between its stars and so does not
// match the marker.
void add_body(FlavorLine& line, std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::string_view rest = text.substr(start);
    const std::size_t open = rest.find(bold_marker);
    if (open == rest.npos) {
      line.push_back({"body", unescape_flavor_text(rest)});
      return;
    }
    if (open > 0) line.push_back({"body", unescape_flavor_text(rest.substr(0, open))});
    const std::size_t inner = open + bold_marker.size();
    const std::size_t close = rest.find(bold_marker, inner);
    if (close == rest.npos) {
      // Without a closing marker the opening one is ordinary text: "a **b" gives "a " and "**b",
      // both as body.
      line.push_back({"body", std::string(bold_marker) + unescape_flavor_text(rest.substr(inner))});
      return;
    }
    if (close > inner) line.push_back({"bold", unescape_flavor_text(rest.substr(inner, close - inner))});
    // Moves past the closing marker even when nothing stood between the two, so "****" adds no
    // segment and the loop still advances.
    start += close + bold_marker.size();
  }
}

FlavorLine parse_line(std::string_view text) {
  if (text.starts_with("### ")) return {{"subheader", unescape_flavor_text(text.substr(4))}};
  if (text.starts_with("## ")) return {{"header", unescape_flavor_text(text.substr(3))}};
  FlavorLine line;
  if (text.starts_with(list_marker)) {
    // The marker becomes a body segment of its own, which render_line recognises and writes back
    // unescaped.
    line.push_back({"body", std::string(list_marker)});
    text.remove_prefix(list_marker.size());
  }
  add_body(line, text);
  return line;
}

std::string render_line(const FlavorLine& line) {
  // A heading is written only when it is the line's sole segment. In a longer line the same role
  // is rendered as plain text.
  if (line.size() == 1 && line[0].role == "subheader") return "### " + escape_flavor_text(line[0].text);
  if (line.size() == 1 && line[0].role == "header") return "## " + escape_flavor_text(line[0].text);
  std::size_t first = 0;
  std::string_view first_text = line.empty() ? std::string_view() : std::string_view(line[0].text);
  const bool is_list = !line.empty() && line[0].role == "body" && first_text.starts_with(list_marker);
  std::string rendered;
  if (is_list) {
    rendered = list_marker;
    // The marker may be a segment by itself, which is then skipped, or the beginning of a longer
    // one, from which it is cut. Either way it is written once and unescaped: "- a-b" becomes "-
    // a\-b".
    if (first_text == list_marker) {
      first = 1;
    } else {
      first_text.remove_prefix(list_marker.size());
    }
  }
  for (std::size_t i = first; i < line.size(); ++i) {
    const std::string escaped = escape_flavor_text(i == 0 ? first_text : std::string_view(line[i].text));
    if (line[i].role == "bold") {
      rendered.append(bold_marker).append(escaped).append(bold_marker);
    } else {
      rendered += escaped;
    }
  }
  return rendered;
}

}  // namespace

std::string escape_flavor_text(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    // The backslash is escaped too, so that unescaping restores the text exactly. Going byte by
    // byte is fine for UTF-8, where these ASCII values never occur inside a longer character.
    if (c == '#' || c == '*' || c == '-' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string unescape_flavor_text(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      // Skips the backslash and takes the next byte as it is, whatever it may be; a lone backslash
      // at the end is dropped.
      if (++i == text.size()) break;
    }
    plain += text[i];
  }
  return plain;
}

std::vector<FlavorLine> parse_flavor(std::string_view text) {
  std::vector<FlavorLine> lines;
  for (const auto line : text::split_at(text, '\n')) lines.push_back(parse_line(line));
  return lines;
}

std::string render_flavor(const std::vector<FlavorLine>& lines) {
  std::vector<std::string> rendered;
  for (const auto& line : lines) rendered.push_back(render_line(line));
  return text::joined(rendered, "\n");
}

}  // namespace pelko::style_flavor_markdown
