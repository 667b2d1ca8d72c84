#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "decoding.h"
#include "model_config.h"
#include "transformer.h"

namespace pelko::ct2 {

struct TranslationOptions {
  DecodingOptions decoding;  // its token callback is set from on_token below
  size_t max_input_length = 1024;
  // Greedy decoding only: each generated token's text with its step; false stops after it.
  std::function<bool(size_t step, const std::string& token)> on_token;
};

struct Translation {
  std::vector<std::string> tokens;
  float score = 0;
};

// A model directory loaded for translation of token texts into token texts. Loaded once, then
// only read: one translator serves several threads at once.
class Translator {
 public:
  // Throws std::runtime_error when a file is missing or malformed.
  static std::unique_ptr<Translator> load(const std::string& directory, const Compute& compute = {});

  // The hypotheses, best first; an empty source gives one empty translation scored 0.
  std::vector<Translation> translate(const std::vector<std::string>& source, const TranslationOptions& options) const;

 private:
  Translator(ModelConfig config, Vocabularies vocabularies, std::unique_ptr<Transformer> model);

  ModelConfig config_;
  Vocabularies vocabularies_;
  std::unique_ptr<Transformer> model_;
};

}  // namespace pelko::ct2
