#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelko::style_flavor_markdown {

// One run of a flavour line: "body", "bold", "header" or "subheader"; any other role renders as
// body text.
struct FlavorSegment {
  std::string role;
  std::string text;
};

using FlavorLine = std::vector<FlavorSegment>;

// "#", "*", "-" and "\" get a backslash in front.
std::string escape_flavor_text(std::string_view text);

// Every backslash goes and the character after it stays; a final lone backslash goes.
std::string unescape_flavor_text(std::string_view text);

// One line of segments per line of the text.
std::vector<FlavorLine> parse_flavor(std::string_view text);

std::string render_flavor(const std::vector<FlavorLine>& lines);

}  // namespace pelko::style_flavor_markdown
