#pragma once

#include "model_graph.h"

namespace pelko::sherpa {

// Whether a path names a regular, non-empty file. The engine ends the process on a model file
// it cannot read, so the bridge refuses what it can cheaply tell is missing or empty first.
bool usable_file(const char* path);

// Whether a path names a whole ONNX model whose graph and metadata fit the role.
bool usable_model(const char* path, ModelRole role);

}  // namespace pelko::sherpa
