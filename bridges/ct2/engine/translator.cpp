/*
 * Joins the token texts of the vocabularies to the ids that the network works on. Loading reads
 * weights, configuration and vocabularies from one directory and gives out a translator only if
 * the target vocabulary is as large as the model's output. Translating maps the source to ids,
 * encodes them once, and lets the search run over that one encoder memory before turning the ids
 * of its hypotheses back into texts.
 */
#include "translator.h"

#include <filesystem>
#include <stdexcept>

#include "model_file.h"

namespace pelko::ct2 {

Translator::Translator(ModelConfig config, Vocabularies vocabularies, std::unique_ptr<Transformer> model)
    : config_(std::move(config)), vocabularies_(std::move(vocabularies)), model_(std::move(model)) {}

std::unique_ptr<Translator> Translator::load(const std::string& directory, const Compute& compute) {
  const ModelFile file = ModelFile::read((std::filesystem::path(directory) / "model.bin").string());
  ModelConfig config = read_config(directory);
  // Needs the configuration first, since the unknown token's text comes from it.
  Vocabularies vocabularies = read_vocabularies(directory, config.unk_token);
  auto model = Transformer::load(file, config.layer_norm_epsilon, compute);
  if (vocabularies.target.size() != model->vocabulary_size())
    throw std::runtime_error("the target vocabulary and the model differ in size");
  // The constructor is private, which std::make_unique could not reach.
  return std::unique_ptr<Translator>(new Translator(std::move(config), std::move(vocabularies), std::move(model)));
}

std::vector<Translation> Translator::translate(const std::vector<std::string>& source,
                                               const TranslationOptions& options) const {
  if (source.empty()) return {Translation{}};
  std::vector<int> ids;
  if (config_.add_source_bos) ids.push_back(vocabularies_.source.id(config_.bos_token));
  for (const auto& token : source) ids.push_back(vocabularies_.source.id(token));
  const int source_end = vocabularies_.source.id(config_.eos_token);
  if (config_.add_source_eos) ids.push_back(source_end);
  // A long source keeps its head, and its end token stays last.
  if (options.max_input_length > 0 && ids.size() > options.max_input_length) {
    // Must be noted before the cut drops the end token. With a limit of 4 and end id 2, [5, 6, 7,
    // 8, 2] is cut to [5, 6, 7, 8] and becomes [5, 6, 7, 2].
    const bool ends = ids.back() == source_end;
    ids.resize(options.max_input_length);
    if (ends) ids.back() = source_end;
  }
  if (!config_.decoder_start_token) throw std::runtime_error("the model needs a target prefix to start decoding");

  const Vocabulary& target = vocabularies_.target;
  DecodingOptions decoding = options.decoding;
  // Left unset without a caller's callback; the wrapper refers to `options` and `target`, which
  // both outlive the search.
  if (options.on_token)
    decoding.on_token = [&](size_t step, int token) { return options.on_token(step, target.token(token)); };

  const EncoderMemory memory = model_->encode(ids);
  std::vector<Translation> out;
  for (const auto& hypothesis : decode(*model_, memory, target.id(*config_.decoder_start_token),
                                       target.id(config_.eos_token), decoding)) {
    Translation translation{{}, hypothesis.score};
    for (const int token : hypothesis.tokens) translation.tokens.push_back(target.token(token));
    out.push_back(std::move(translation));
  }
  return out;
}

}  // namespace pelko::ct2
