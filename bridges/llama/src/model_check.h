#pragma once

namespace pelko::llama {

// Whether a model file's metadata passes the consistency checks the engine's loader asserts on,
// read with the engine's own GGUF reader before loading: a vocabulary of distinct tokens, a block
// count of 1 to 512, and no more experts used per token than there are, at least one
// when there are any. The loader
// ends the process on these instead of failing, so a file that fails them is refused first. A
// file the reader cannot parse fails too (the loader would refuse it anyway).
bool passes_loader_checks(const char* path);

}  // namespace pelko::llama
