#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "transformer.h"

namespace pelko::ct2 {

struct DecodingOptions {
  size_t beam_size = 2;
  size_t num_hypotheses = 1;
  float length_penalty = 1;
  size_t max_length = 256;
  size_t min_length = 1;
  // Greedy decoding only: sees each generated token (the end token excluded) with its step;
  // returning false ends the decoding after that token.
  std::function<bool(size_t step, int token)> on_token;
};

struct Hypothesis {
  std::vector<int> tokens;  // without the end token
  float score = 0;          // sum of log-probabilities, end token included, / length^penalty
};

// Greedy decoding when the beam size is 1, beam search otherwise; best hypothesis first.
std::vector<Hypothesis> decode(const Transformer& model, const EncoderMemory& memory, int start_token, int end_token,
                               const DecodingOptions& options);

}  // namespace pelko::ct2
