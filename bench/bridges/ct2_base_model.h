// A translation model shaped like a base Transformer (6+6 layers, width 512, FFN 2048, 8 heads,
// 32,000 tokens) with random weights, written into a temporary folder the first time it is asked
// for and removed when the process ends: with int8 weights or the same weights in float32, and
// ending as random weights do or after a sentence's length. Its pieces are those of the tests'
// SentencePiece model, then filler tokens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ct2_base_model {

enum class Weights { Int8, Float32 };

// How translations on the model end. Random weights end at once or never: `Random` runs every
// translation to the longest output decoding allows unless the caller sets a shorter one.
// `AfterSentence` gives the layers pre-norm and the decoder a position table that makes the end
// token win from step kSentenceTokens on, so every translation through the bridge ends after
// about a sentence's tokens; it differs from the `Random` model in nothing else.
enum class Ending { Random, AfterSentence };
constexpr uint32_t kSentenceTokens = 20;

// The tests' SentencePiece model, whose pieces the model's vocabulary holds.
extern const std::string kSpm;

// "</s>", "<unk>", the SentencePiece model's pieces, then filler tokens up to 32,000.
const std::vector<std::string>& vocabulary();

// The model's folder (model.bin, config.json, shared_vocabulary.json).
const std::string& model_folder(Weights weights, Ending ending = Ending::Random);

}  // namespace ct2_base_model
