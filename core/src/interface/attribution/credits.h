#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "services/model_catalog/model_credit.h"

namespace pelko::attribution {

enum class Engine { onnx, coreml };

// The addresses and build details of the recognition model in use; an absent value is none.
struct Links {
  std::optional<std::string> parakeet_converted;
  std::optional<std::string> parakeet_modification;
  std::optional<std::string> parakeet_build_name;
  std::optional<std::string> parakeet_build_license;
  std::optional<std::string> silero_source;
  std::optional<std::string> silero_converted;
  std::optional<std::string> ctc_converted;
};

using model_catalog::ModelCredit;

// The credits of the engine's own models, in page order; none when an address the engine needs
// is missing.
std::optional<std::vector<std::string>> engine_credits(Engine engine, const Links& links, std::string_view language);

// One text for the translation models, in the order given: the CC BY 4.0 models share one
// paragraph, every other model has its own. The empty text for no models.
std::string translation_models_credit(std::span<const ModelCredit> manifests, std::string_view language);

// The term judge's manifest id: the judge has a card of its own, so the credits page leaves it out,
// and its credit names it as the judge.
inline constexpr std::string_view term_judge_id = "term-judge-qwen3-1.7b-v1";

// The credit of one local language model; refuses a malformed manifest.
std::string intelligence_model_credit(const json::Value& manifest, std::string_view language);

}  // namespace pelko::attribution
