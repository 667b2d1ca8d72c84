#pragma once

#include <string_view>

namespace pelko::local_engine_gate {

// Whether every entity of the original (e-mail and web addresses, handles, words of three or more
// capitals, numbers) appears unchanged in the generated text. An entity inside one found earlier
// (the handle inside an address, the digits inside a number) is not checked again.
bool entities_preserved(std::string_view original, std::string_view generated);

// Whether the text holds control markup of a chat template.
bool contains_control_marker(std::string_view text);

}  // namespace pelko::local_engine_gate
