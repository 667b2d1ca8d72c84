#include "decoding.h"

#include "log_softmax.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace pelko::ct2 {
namespace {

// Log-softmax of one row of logits, with the end token barred while the output is too short.
void log_probabilities(float* row, size_t size, int end_token, bool bar_end) {
  if (bar_end) row[end_token] = -FLT_MAX;
  log_softmax(row, size);
}

float normalised(float cumulative, size_t length, float penalty) {
  return penalty == 0 || length == 0 ? cumulative : cumulative / std::pow(static_cast<float>(length), penalty);
}

std::vector<Hypothesis> greedy(const Transformer& model, const EncoderMemory& memory, int start_token,
                               int end_token, const DecodingOptions& options) {
  const size_t size = model.vocabulary_size();
  std::vector<DecoderCache> caches{model.empty_cache()};
  std::vector<float> logits;
  Hypothesis result;
  float cumulative = 0;
  int token = start_token;
  for (size_t step = 0; step < options.max_length; ++step) {
    model.decode_step(memory, {token}, step, caches, logits);
    log_probabilities(logits.data(), size, end_token, step < options.min_length);
    token = static_cast<int>(std::max_element(logits.begin(), logits.end()) - logits.begin());
    cumulative += logits[static_cast<size_t>(token)];
    if (token == end_token) {
      result.score = normalised(cumulative, step + 1, options.length_penalty);
      return {result};
    }
    result.tokens.push_back(token);
    if (options.on_token && !options.on_token(step, token)) break;
  }
  result.score = normalised(cumulative, result.tokens.size(), options.length_penalty);
  return {result};
}

struct Candidate {
  float score;
  size_t origin;
  int token;
};

struct Beam {
  std::vector<int> tokens;
  float score;
};

// The caches of the chosen continuations. A beam continued once takes its cache along; one
// continued twice or more is copied for all but its last continuation, the copies on the model's
// threads (at a long output they are most of the work between two steps), each with room for as
// many steps again, so that the steps that follow grow it without copying it once more.
std::vector<DecoderCache> continued_caches(const Transformer& model, const std::vector<Candidate>& chosen,
                                           std::vector<DecoderCache>& caches) {
  std::vector<DecoderCache> next(chosen.size());
  std::vector<size_t> uses(caches.size());
  for (const Candidate& candidate : chosen) ++uses[candidate.origin];
  std::vector<bool> moved(chosen.size());
  std::vector<std::pair<std::vector<float>*, const std::vector<float>*>> copies;
  for (size_t i = 0; i < chosen.size(); ++i) {
    const size_t origin = chosen[i].origin;
    moved[i] = --uses[origin] == 0;
    if (moved[i]) continue;
    const DecoderCache& from = caches[origin];
    next[i] = model.empty_cache();
    for (size_t l = 0; l < from.keys.size(); ++l)
      copies.insert(copies.end(), {{&next[i].keys[l], &from.keys[l]}, {&next[i].values[l], &from.values[l]}});
  }
  model.pool().run(copies.size(), [&](size_t c) {
    auto [to, from] = copies[c];
    to->reserve(2 * from->size());
    to->assign(from->begin(), from->end());
  });
  // The moves after every copy: a cache copied for an earlier continuation is moved to its last.
  for (size_t i = 0; i < chosen.size(); ++i)
    if (moved[i]) next[i] = std::move(caches[chosen[i].origin]);
  return next;
}

std::vector<Hypothesis> beam_search(const Transformer& model, const EncoderMemory& memory, int start_token,
                                    int end_token, const DecodingOptions& options) {
  const size_t size = model.vocabulary_size();
  const size_t beam = options.beam_size;
  std::vector<Beam> alive{{{}, 0.0f}};
  std::vector<DecoderCache> caches{model.empty_cache()};
  std::vector<int> inputs{start_token};
  std::vector<Hypothesis> finished;
  std::vector<float> logits;
  std::vector<Candidate> candidates;
  for (size_t step = 0; step < options.max_length && !alive.empty(); ++step) {
    model.decode_step(memory, inputs, step, caches, logits);
    // Each row becomes its beam's cumulative scores and gives its best 2·beam, the rows on the
    // model's threads: the best 2·beam of all are among them.
    std::vector<std::vector<size_t>> row_best(alive.size());
    model.pool().run(alive.size(), [&](size_t b) {
      float* row = logits.data() + b * size;
      log_probabilities(row, size, end_token, step < options.min_length);
      for (size_t v = 0; v < size; ++v) row[v] += alive[b].score;
      row_best[b] = top_k(row, size, 2 * beam);
    });
    // The best 2·beam continuations; ties keep the earlier beam and the lower token.
    candidates.clear();
    for (size_t b = 0; b < alive.size(); ++b)
      for (const size_t v : row_best[b]) candidates.push_back({logits[b * size + v], b, static_cast<int>(v)});
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    candidates.resize(std::min(candidates.size(), 2 * beam));
    const size_t kept = candidates.size();
    const bool last = step + 1 == options.max_length;
    size_t next_secondary = std::min(beam, kept);
    bool top_finished = false;
    std::vector<Candidate> chosen;
    for (size_t k = 0; k < std::min(beam, kept); ++k) {
      Candidate candidate = candidates[k];
      if (candidate.token == end_token || last) {
        Hypothesis done{alive[candidate.origin].tokens, normalised(candidate.score, step + 1, options.length_penalty)};
        if (candidate.token != end_token) done.tokens.push_back(candidate.token);
        finished.push_back(std::move(done));
        top_finished = top_finished || k == 0;
        // Its slot goes to the next continuation past the first beam that does not end.
        while (next_secondary < kept && candidates[next_secondary].token == end_token) ++next_secondary;
        if (next_secondary == kept) continue;
        candidate = candidates[next_secondary++];
      }
      chosen.push_back(candidate);
    }
    const bool done = options.length_penalty != 0 ? finished.size() >= beam
                                                  : top_finished && finished.size() >= options.num_hypotheses;
    if (done || last) break;
    std::vector<Beam> next_alive;
    inputs.clear();
    for (const Candidate& candidate : chosen) {
      Beam extended = alive[candidate.origin];
      extended.tokens.push_back(candidate.token);
      extended.score = candidate.score;
      next_alive.push_back(std::move(extended));
      inputs.push_back(candidate.token);
    }
    alive = std::move(next_alive);
    caches = continued_caches(model, chosen, caches);
  }
  std::stable_sort(finished.begin(), finished.end(),
                   [](const Hypothesis& a, const Hypothesis& b) { return a.score > b.score; });
  if (finished.size() > options.num_hypotheses) finished.resize(options.num_hypotheses);
  return finished;
}

}  // namespace

std::vector<Hypothesis> decode(const Transformer& model, const EncoderMemory& memory, int start_token, int end_token,
                               const DecodingOptions& options) {
  if (options.beam_size <= 1) return greedy(model, memory, start_token, end_token, options);
  return beam_search(model, memory, start_token, end_token, options);
}

}  // namespace pelko::ct2
