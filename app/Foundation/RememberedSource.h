#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "Foundation/AudioSource.h"

// The memory of a chosen audio source, found again among the sources present now.
namespace RememberedSource {

// {"application": {"bundlePath", "name"}} or {"inputDevice": {"uid", "name"}}.
nlohmann::json Encode(const AudioSource& source);

// The first present source the memory names: an application by its executable path ignoring
// letter case, an input device by its exact id. None for a memory of another shape.
std::optional<AudioSource> Match(const nlohmann::json& memory, const std::vector<AudioSource>& present);

// Whether a memory whose source is not present should be dropped: a device that went away is
// gone for good, an application merely is not playing now.
bool ForgetWhenAbsent(const nlohmann::json& memory);

}  // namespace RememberedSource
