#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace pelko::attribution {

// The credit texts of one interface language. Values go in at "{name}" places (see `fill`).
struct Wording {
  std::string_view onnx_snapshot;
  std::string_view coreml_snapshot;
  std::string_view own_build;
  std::string_view build_weights;
  std::string_view onnx_voice_activity;
  std::string_view coreml_voice_activity;
  std::string_view term_vocabulary;
  std::string_view speaker_embeddings;
  std::string_view term_judge;
  std::string_view translation_models;
  std::string_view local_model;
  // The name a local model's credit opens with: a rewriting model's, or the term judge's.
  std::string_view local_model_name;
  std::string_view term_judge_name;
  std::string_view weights_unchanged;
  std::string_view source_label;
  std::string_view build_label;
};

// "ru" and "uk" exactly choose their languages; every other value English.
const Wording& wording_for(std::string_view language);

using Values = std::span<const std::pair<std::string_view, std::string_view>>;

// The template with each "{name}" replaced by its value. Values are not scanned again, so a value
// holding braces stays as it is.
std::string fill(std::string_view text, Values values);

}  // namespace pelko::attribution
