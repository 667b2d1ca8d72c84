// The offline recogniser: fixed engine settings, one recognition pass per call, results copied
// into memory the caller owns.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "arguments.h"
#include "engine_api.h"
#include "hot_terms.h"
#include "model_files.h"
#include "pelko_sherpa.h"

namespace {

using Recognizer = const SherpaOnnxOfflineRecognizer;
using Result = const SherpaOnnxOfflineRecognizerResult;

Recognizer* as_recognizer(void* handle) { return static_cast<Recognizer*>(handle); }

// Copies exactly length bytes and adds the terminator, hence the extra byte. The memory comes from
// malloc because pelko_sherpa_free_string releases it with free. Gives null when the allocation
// fails.
char* copy_text(const char* text, size_t length) {
  auto* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy != nullptr) {
    std::memcpy(copy, text, length);
    copy[length] = '\0';
  }
  return copy;
}

// Copies the first min(count, capacity) start times when there are any and room for them.
void copy_start_times(const Result& result, float* start_times, int32_t capacity) {
  // With 5 tokens and a capacity of 3, the first three times are written; with 5 tokens and a
  // capacity of 10, the last five slots keep what they held.
  if (result.timestamps != nullptr && start_times != nullptr && capacity > 0) {
    std::copy_n(result.timestamps, std::min(result.count, capacity), start_times);
  }
}

// One recognition pass: decodes the samples on a new stream and hands the result to `use`,
// whose answer is returned; `refused` when there is nothing to recognise, the sample rate is out
// of bounds or there is no stream.
template <typename Use, typename Answer>
Answer recognize_once(void* handle, const float* samples, int32_t count, int32_t sample_rate,
                      Answer refused, Use use) {
  // Both refusals come before the stream is created, so they have nothing to release.
  if (handle == nullptr || samples == nullptr || count <= 0) return refused;
  if (!pelko::sherpa::usable_audio_rate(sample_rate)) return refused;
  Recognizer* recognizer = as_recognizer(handle);
  const SherpaOnnxOfflineStream* stream = SherpaOnnxCreateOfflineStream(recognizer);
  if (stream == nullptr) return refused;
  SherpaOnnxAcceptWaveformOffline(stream, sample_rate, samples, count);
  SherpaOnnxDecodeOfflineStream(recognizer, stream);
  Result* result = SherpaOnnxGetOfflineStreamResult(stream);
  // The callback must copy whatever it wants to keep, since the result and the stream are
  // destroyed right after it returns. A null result gives the refused answer but still passes
  // through the stream's release.
  Answer answer = result != nullptr ? use(*result) : refused;
  if (result != nullptr) SherpaOnnxDestroyOfflineRecognizerResult(result);
  SherpaOnnxDestroyOfflineStream(stream);
  return answer;
}

// The tokens as one text, each followed by a line feed; a missing token counts as empty.
char* joined_tokens(const Result& result) {
  // The first pass only measures. Tokens "ab" and "c" need 3 + 2 = 5 bytes with their line feeds,
  // and the terminator makes 6; the text is then "ab\nc\n".
  size_t length = 0;
  for (int32_t i = 0; i < result.count; ++i) {
    const char* token = result.tokens_arr[i];
    length += (token != nullptr ? std::strlen(token) : 0) + 1;
  }
  auto* text = static_cast<char*>(std::malloc(length + 1));
  if (text == nullptr) return nullptr;
  char* end = text;
  // The second pass must take token lengths by the same rule as the first, or the writes would no
  // longer match the size allocated.
  for (int32_t i = 0; i < result.count; ++i) {
    const char* token = result.tokens_arr[i];
    const size_t token_length = token != nullptr ? std::strlen(token) : 0;
    std::memcpy(end, token, token_length);
    end += token_length;
    *end++ = '\n';
  }
  *end = '\0';
  return text;
}

// Each model is checked against its own role, so swapped paths are caught: a decoder takes
// integers first, while an encoder must take floats. The tokens file is only tested for being a
// regular, non-empty file.
bool all_present(const char* encoder, const char* decoder, const char* joiner,
                 const char* tokens) {
  using pelko::sherpa::ModelRole;
  using pelko::sherpa::usable_model;
  return usable_model(encoder, ModelRole::TransducerEncoder) &&
         usable_model(decoder, ModelRole::TransducerDecoder) &&
         usable_model(joiner, ModelRole::TransducerJoiner) && pelko::sherpa::usable_file(tokens);
}

}  // namespace

extern "C" {

void* pelko_sherpa_open(const char* encoder, const char* decoder, const char* joiner,
                        const char* tokens, int32_t threads) {
  // A null hot-terms path keeps greedy search, and the score of 0 is then not read.
  return pelko_sherpa_open_with_terms(encoder, decoder, joiner, tokens, threads, nullptr, 0.0f);
}

void* pelko_sherpa_open_with_terms(const char* encoder, const char* decoder, const char* joiner,
                                   const char* tokens, int32_t threads, const char* hot_terms,
                                   float hot_terms_score) {
  if (!all_present(encoder, decoder, joiner, tokens)) return nullptr;
  SherpaOnnxOfflineRecognizerConfig config{};
  config.model_config.transducer = {encoder, decoder, joiner};
  config.model_config.tokens = tokens;
  config.model_config.num_threads = std::max(threads, 1);
  config.model_config.debug = 0;
  config.model_config.provider = "cpu";
  config.decoding_method = "greedy_search";
  // A null and an empty path both mean no hot terms. A path that is given but cannot be read, or
  // holds one malformed line, fails the whole open instead of falling back to greedy search.
  if (hot_terms != nullptr && hot_terms[0] != '\0') {
    if (!pelko::sherpa::usable_hot_terms_file(hot_terms)) return nullptr;
    // The engine applies hot words only under this search, which keeps several hypotheses alive at
    // once, here at most 4.
    config.decoding_method = "modified_beam_search";
    config.max_active_paths = 4;
    config.hotwords_file = hot_terms;
    // Serves as the score for lines that do not end in a score of their own.
    config.hotwords_score = hot_terms_score;
  }
  return const_cast<SherpaOnnxOfflineRecognizer*>(SherpaOnnxCreateOfflineRecognizer(&config));
}

char* pelko_sherpa_recognize(void* recognizer, const float* samples, int32_t count,
                             int32_t sample_rate) {
  // The cast makes the answer type char*; a bare nullptr would deduce std::nullptr_t, which cannot
  // hold the callback's answer.
  return recognize_once(recognizer, samples, count, sample_rate, static_cast<char*>(nullptr),
                        [](const Result& result) -> char* {
                          // Null means there was no text at all. An empty text still comes back as
                          // an allocated empty string, which the caller must free like any other.
                          if (result.text == nullptr) return nullptr;
                          return copy_text(result.text, std::strlen(result.text));
                        });
}

char* pelko_sherpa_tokens(void* recognizer, const float* samples, int32_t count,
                          int32_t sample_rate, float* start_times, int32_t capacity,
                          int32_t* token_count) {
  // Cleared first, so a refused call or a result without tokens reports 0.
  if (token_count != nullptr) *token_count = 0;
  return recognize_once(recognizer, samples, count, sample_rate, static_cast<char*>(nullptr),
                        [&](const Result& result) -> char* {
                          if (result.tokens_arr == nullptr || result.count <= 0) return nullptr;
                          // The count is that of all tokens, not of the times copied: 10 tokens
                          // with a capacity of 4 give ten lines of text, a count of 10 and at most
                          // 4 start times.
                          if (token_count != nullptr) *token_count = result.count;
                          char* text = joined_tokens(result);
                          copy_start_times(result, start_times, capacity);
                          return text;
                        });
}

int32_t pelko_sherpa_timestamps(void* recognizer, const float* samples, int32_t count,
                                int32_t sample_rate, float* start_times, int32_t capacity) {
  return recognize_once(recognizer, samples, count, sample_rate, int32_t{0},
                        [&](const Result& result) -> int32_t {
                          if (result.timestamps == nullptr || result.count <= 0) return 0;
                          copy_start_times(result, start_times, capacity);
                          // Returns the full count even when fewer times fit, or when start_times
                          // is null and nothing is copied. A caller can thus learn the size
                          // needed, but each call decodes the audio again.
                          return result.count;
                        });
}

// Releases the texts returned by pelko_sherpa_recognize and pelko_sherpa_tokens, which come from
// malloc; null is accepted, as free ignores it.
void pelko_sherpa_free_string(char* text) { std::free(text); }

void pelko_sherpa_close(void* recognizer) {
  if (recognizer != nullptr) SherpaOnnxDestroyOfflineRecognizer(as_recognizer(recognizer));
}

}  // extern "C"
