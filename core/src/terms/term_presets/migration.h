#pragma once

#include <optional>
#include <string>

#include "json/value.h"
#include "terms/term_presets/terms.h"

namespace pelko::term_presets {

// The general preset's terms with every stored replacement as a term written as its "write" and
// heard, unconditionally, as its "heard". Without a stored document a Russian user gets three
// built-in replacements. None when the stored document cannot be read.
std::optional<std::vector<TermEntry>> migrate_replacements(const json::Value& bundled, const std::string& language,
                                                           const std::optional<std::string>& replacements);

}  // namespace pelko::term_presets
