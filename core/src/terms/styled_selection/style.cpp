/*
 * Fills the flavour into an instruction template and holds the two small decisions on language and
 * length that go with restyling.
 */
#include "terms/styled_selection/style.h"

#include "terms/styled_selection/templates.h"

namespace pelko::styled_selection {

std::optional<std::string> style_instruction(std::string_view language, std::string_view tone, std::string_view flavor) {
  const auto found = instruction_template(language, tone);
  if (!found) return std::nullopt;
  constexpr std::string_view placeholder = "{flavor}";
  const std::string_view text = *found;
  std::string instruction;
  instruction.reserve(text.size() + flavor.size());
  std::size_t start = 0;
  // The search goes on in the template, not in the text built so far, so a "{flavor}" inside the
  // flavour itself is copied and not replaced again.
  for (std::size_t at = text.find(placeholder); at != text.npos; at = text.find(placeholder, start)) {
    instruction.append(text.substr(start, at - start)).append(flavor);
    start = at + placeholder.size();
  }
  instruction.append(text.substr(start));
  return instruction;
}

// These codes have to match the languages instruction_template knows; one added only here would be
// routed as direct and then get no instruction.
bool has_instructions(std::string_view language) { return language == "en" || language == "ru"; }

bool prefers_styled(std::uint64_t styled_length, std::uint64_t expected_length) {
  // An expected length of 0 is settled before the division. The casts keep the fraction: 90 of 100
  // counts as styled, 89 of 100 does not.
  return expected_length == 0 || static_cast<double>(styled_length) / static_cast<double>(expected_length) >= 0.9;
}

}  // namespace pelko::styled_selection
