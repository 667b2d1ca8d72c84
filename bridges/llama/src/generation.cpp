/*
 * Generates text one token at a time with a model that is already open. The prompt is decoded in
 * one go, then each round samples a token from the newest logits, adds its text to the answer and
 * decodes it to get the next logits. The answer ends at an end-of-generation token, a stop text or
 * the token budget, while a repetition loop or a full context makes it fail. Every call works on
 * the handle's one context memory and figures, so calls on the same handle must not overlap.
 */
#include "generation.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "engine.h"
#include "last_error.h"
#include "repetition.h"

namespace pelko::llama {
namespace {

// Searched for in the answer's text, not among token ids, so a stop text spread over several
// pieces is found too.
constexpr std::array<std::string_view, 2> kStopTexts = {"<end_of_turn>", "<|im_end|>"};
constexpr int kLoopTailCharacters = 240;

struct BatchFree {
  // llama_batch_free releases the arrays inside the batch; the struct itself came from new and
  // needs its own delete.
  void operator()(llama_batch* batch) const {
    llama_batch_free(*batch);
    delete batch;
  }
};
using Batch = std::unique_ptr<llama_batch, BatchFree>;

struct SamplerFree {
  void operator()(llama_sampler* chain) const { llama_sampler_free(chain); }
};
using Sampler = std::unique_ptr<llama_sampler, SamplerFree>;

// The caller must leave a free slot in the batch. All tokens go to sequence 0, and output asks for
// logits at this position.
void put(llama_batch& batch, llama_token token, llama_pos position, bool output) {
  const int32_t at = batch.n_tokens++;
  batch.token[at] = token;
  batch.pos[at] = position;
  batch.n_seq_id[at] = 1;
  batch.seq_id[at][0] = 0;
  batch.logits[at] = output;
}

// No chain when the engine cannot build one.
Sampler sampler_chain(const llb_handle& handle, const Sampling& sampling) try {
  Sampler chain(llama_sampler_chain_init(llama_sampler_chain_default_params()));
  if (!chain) return chain;
  // Without this stage the whole vocabulary stays in play.
  if (sampling.top_k > 0) llama_sampler_chain_add(chain.get(), llama_sampler_init_top_k(sampling.top_k));
  // The penalty keeps a buffer of the window's size, and no answer outgrows the context: a wider
  // window changes no choice, it only takes memory (up to gigabytes for the largest ones).
  const int32_t window = std::min(sampling.repeat_window, handle.context_size);
  // The chain owns the stages added to it and runs them in this order, so the penalty reaches only
  // the tokens that top-k has kept.
  llama_sampler_chain_add(chain.get(),
                          llama_sampler_init_penalties(llama_vocab_n_tokens(handle.vocabulary), window,
                                                       sampling.repeat_penalty, 0.0f, 0.0f));
  if (sampling.temperature > 0) {
    llama_sampler_chain_add(chain.get(), llama_sampler_init_temp(sampling.temperature));
    llama_sampler_chain_add(chain.get(), llama_sampler_init_dist(sampling.seed));
  } else {
    llama_sampler_chain_add(chain.get(), llama_sampler_init_greedy());
  }
  return chain;
} catch (...) {
  return nullptr;
}

// Cuts the answer before the first stop text found, checking the stop texts in order.
bool cut_at_stop_text(std::string& answer) {
  for (std::string_view stop : kStopTexts) {
    if (const size_t at = answer.find(stop); at != std::string::npos) {
      answer.resize(at);
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::string> generate(llb_handle& handle, const std::string& prompt,
                                    const Sampling& sampling) {
  const std::vector<llama_token> prompt_tokens = tokenize(handle, prompt);
  if (prompt_tokens.empty()) return fail("промпт не разобрался на токены");
  if (prompt_tokens.size() > static_cast<size_t>(handle.context_size)) {
    return fail(too_long_text(prompt_tokens.size(), handle.context_size));
  }
  clear_memory(handle);

  Batch batch(new llama_batch(llama_batch_init(handle.context_size, 0, 1)));
  for (size_t i = 0; i < prompt_tokens.size(); ++i) {
    // Only the last prompt token asks for logits, since only what follows it is to be predicted.
    put(*batch, prompt_tokens[i], static_cast<llama_pos>(i), i + 1 == prompt_tokens.size());
  }
  if (llama_decode(handle.context, *batch) != 0) return fail("разбор промпта не удался");

  Sampler chain = sampler_chain(handle, sampling);
  if (!chain) return fail("цепочка выборки не собралась");

  // The clock starts after the prompt is decoded, so the seconds cover the answer alone.
  const auto started = std::chrono::steady_clock::now();
  const auto record = [&](int32_t tokens) {
    handle.last_tokens = tokens;
    handle.last_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  std::string answer;
  std::vector<int> tokens;
  std::vector<std::string> pieces;
  auto position = static_cast<llama_pos>(prompt_tokens.size());
  for (int32_t step = 1;; ++step) {
    if (llama_get_logits_ith(handle.context, -1) == nullptr) return fail("логитов нет — разбор оборвался");
    const llama_token token = llama_sampler_sample(chain.get(), handle.context, -1);
    if (llama_vocab_is_eog(handle.vocabulary, token)) break;
    std::string piece = piece_of(handle, token);
    answer += piece;
    tokens.push_back(token);
    pieces.push_back(std::move(piece));
    const auto count = static_cast<int32_t>(tokens.size());
    // Checked before the stop texts and the budget, so a loop completed on the budget's last token
    // still fails.
    if (is_repetition_loop(tokens, pieces)) {
      record(count);
      return fail("модель пошла по кругу на " + std::to_string(count) + " токене: …" +
                  text_tail(answer, kLoopTailCharacters));
    }
    if (cut_at_stop_text(answer)) break;
    // A full context has no room for the token: the answer would be cut, and a cut answer is
    // no answer. The engine is never asked to decode past its window.
    bool decoded = false;
    // With a window of 16 and a prompt of 14 tokens, two answer tokens take positions 14 and 15,
    // and a third fails.
    if (position < handle.context_size) {
      batch->n_tokens = 0;
      put(*batch, token, position++, true);
      decoded = llama_decode(handle.context, *batch) == 0;
    }
    if (!decoded) return fail("генерация оборвалась на " + std::to_string(count) + " токене");
    // Compared after decoding, so even the budget's last token needs a free position.
    if (step >= sampling.max_new_tokens) break;
  }
  // Tokens that spelled a stop text are counted, although their text was cut.
  record(static_cast<int32_t>(tokens.size()));
  return answer;
}

}  // namespace pelko::llama
