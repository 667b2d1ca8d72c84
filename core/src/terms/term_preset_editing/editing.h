#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::term_preset_editing {

// The editor's line of heard forms, cut at commas, trimmed, empty forms dropped.
std::vector<std::string> split_heard_text(std::string_view text);

// The heard forms as one line, ", " between them, nothing trimmed.
std::string join_heard_text(const std::vector<std::string>& heard);

// A free identifier for a new preset: a copy of a safe base is "<base>-copy", "<base>-copy-2",
// ...; otherwise, or once those grow unsafe, "custom-<seed>", "custom-<seed>-2", ...
std::string new_identifier(const std::optional<std::string>& base, const std::vector<std::string>& existing,
                           std::string_view random_seed);

struct PresetChoice {
  std::string id;
  std::string name;
};

struct ChoiceOrder {
  std::vector<std::string> built_in;
  std::vector<std::string> user;
};

// Both lists sorted by name in code point order; the general preset, when any list has it, first
// among the built-in ones.
ChoiceOrder ordered_choices(std::vector<PresetChoice> built_in, std::vector<PresetChoice> user);

enum class Action { edit, remove };

// No built-in preset may change; a user preset may be edited, and deleted unless it is the
// general one.
bool editing_allowed(std::string_view id, bool is_built_in, Action action);

}  // namespace pelko::term_preset_editing
