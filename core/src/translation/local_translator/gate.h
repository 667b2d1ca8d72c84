#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelko::local_translator {

// Why a piece the engine returned for `chunk` is unusable: blank, or so long that the engine
// must have looped; none when it passes.
std::optional<std::string> piece_failure(std::string_view chunk, std::string_view piece);

// Why an output detected in another language than the target fails; none when it passes or
// cannot be judged.
std::optional<std::string> language_failure(bool has_token, bool unverifiable, std::string_view target,
                                            const std::optional<std::string>& detected);

}  // namespace pelko::local_translator
