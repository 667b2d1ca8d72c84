#pragma once

namespace pelko::sherpa {

// Whether a path names a regular, non-empty file. The engine ends the process on a model file
// it cannot read, so the bridge refuses what it can cheaply tell is missing or empty first.
bool usable_file(const char* path);

}  // namespace pelko::sherpa
