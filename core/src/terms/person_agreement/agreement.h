#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelko::person_agreement {

enum class Address { formal, informal };
enum class Gender { feminine, masculine };

// A Russian or Ukrainian text turned to the asked address (second-person pronouns and
// possessives) and then to the author's gender (first-person past-tense verbs, only in sentences
// that hold "я"). Any other language comes back unchanged.
std::string apply_person_agreement(std::string_view text, std::string_view language, std::optional<Address> address,
                                   std::optional<Gender> gender);

}  // namespace pelko::person_agreement
