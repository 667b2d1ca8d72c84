#pragma once

#include <optional>
#include <string>

#include "handle.h"

namespace pelko::llama {

// For each candidate of the JSON array of texts, the sum of the log-probabilities the model
// gives the candidate's tokens after the context, as a JSON array of numbers in the candidates'
// order; nothing (with the last error set) on failure.
std::optional<std::string> score_words(llb_handle& handle, const std::string& context,
                                       const std::string& candidates);

}  // namespace pelko::llama
