#pragma once

#include <span>
#include <string>

#include "terms/styled_text/runs.h"

namespace pelko::styled_text {

// Runs as Markdown: paragraphs of a size well above the body's become "## " headings, bullets
// and numbers in front of a tab or ")" become list items, and bold, italic and monospaced runs
// are marked. Nothing of the text itself is escaped.
std::string styled_runs_to_markdown(std::span<const StyledRun> runs);

}  // namespace pelko::styled_text
