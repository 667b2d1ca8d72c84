/*
 * Rates how well each candidate text continues a context. Each candidate is joined to the context,
 * tokenised as a whole and decoded from an empty memory, so no score depends on the candidates
 * before it. A failure on one candidate ends the call without any scores.
 */
#include "scoring.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine.h"
#include "last_error.h"

namespace pelko::llama {
namespace {

// Log-probability of `token` under the logits of one position.
double log_probability(const float* logits, int32_t vocabulary_size, llama_token token) {
  // Subtracting the largest logit keeps exp at 1 or below, so large logits cannot overflow it.
  // Logits 1000 and 999 give the sum 1 + 0.368, and the first token scores -log(1.368) = -0.313.
  const float top = *std::max_element(logits, logits + vocabulary_size);
  double sum = 0;
  for (int32_t i = 0; i < vocabulary_size; ++i) sum += std::exp(static_cast<double>(logits[i] - top));
  return static_cast<double>(logits[token] - top) - std::log(sum);
}

// Candidates as texts, or nothing when the JSON is not an array of texts.
std::optional<std::vector<std::string>> read_candidates(const std::string& json) {
  // The false turns exceptions off: broken JSON comes back as a discarded value, which is not an
  // array.
  const nlohmann::json value = nlohmann::json::parse(json, nullptr, false);
  if (!value.is_array()) return std::nullopt;
  std::vector<std::string> texts;
  for (const nlohmann::json& item : value) {
    if (!item.is_string()) return std::nullopt;
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

}  // namespace

std::optional<std::string> score_words(llb_handle& handle, const std::string& context,
                                       const std::string& candidates) {
  const std::optional<std::vector<std::string>> words = read_candidates(candidates);
  if (!words) return fail("кандидаты не разобрались");
  const std::vector<llama_token> context_tokens = tokenize(handle, context);
  const int32_t vocabulary_size = llama_vocab_n_tokens(handle.vocabulary);
  nlohmann::json scores = nlohmann::json::array();
  for (const std::string& word : *words) {
    // Joined before tokenising, because the tokens at the border may differ from those of the two
    // texts taken apart.
    const std::vector<llama_token> tokens = tokenize(handle, context + word);
    if (tokens.empty()) return fail("промпт не разобрался на токены");
    if (tokens.size() > static_cast<size_t>(handle.context_size)) {
      return fail(too_long_text(tokens.size(), handle.context_size));
    }
    // The candidate's tokens are those after the longest prefix shared with the context's; the
    // first token of all has nothing before it to be predicted from.
    const size_t shared = static_cast<size_t>(
        std::mismatch(context_tokens.begin(), context_tokens.end(), tokens.begin(), tokens.end()).first -
        context_tokens.begin());
    // With context tokens A B C and joined tokens A B C D, shared is 3 and only D is scored, from
    // the logits at index 2.
    const size_t first = std::max<size_t>(shared, 1);
    clear_memory(handle);
    llama_batch batch = llama_batch_get_one(const_cast<llama_token*>(tokens.data()),
                                            static_cast<int32_t>(tokens.size()));
    // Logits are needed at more than the last position, because those at i - 1 predict token i.
    // The vector must live until the decoding is done.
    std::vector<int8_t> outputs(tokens.size(), 1);
    batch.logits = outputs.data();
    if (llama_decode(handle.context, batch) != 0) return fail("разбор промпта не удался");
    double score = 0;
    // A candidate that adds no token skips this loop and scores 0.
    for (size_t i = first; i < tokens.size(); ++i) {
      const float* logits = llama_get_logits_ith(handle.context, static_cast<int32_t>(i - 1));
      if (logits == nullptr) return fail("логитов нет — разбор оборвался");
      score += log_probability(logits, vocabulary_size, tokens[i]);
    }
    scores.push_back(score);
  }
  return scores.dump();
}

}  // namespace pelko::llama
