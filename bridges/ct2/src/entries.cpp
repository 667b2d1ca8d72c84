/*
 * Implements the C entries over a handle that owns a translator and two SentencePiece processors.
 * A translating entry clears the caller's error, checks its pointers, then encodes the text, runs
 * the translator and decodes the resulting tokens. That work runs inside one wrapper that turns
 * exceptions into error texts, so they do not cross the C boundary. Returned memory comes from
 * malloc or calloc, which is why the release entries use std::free.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "handle.h"
#include "pelko_ct2.h"

namespace {

using pelko::ct2::TranslationOptions;
using pelko::ct2::Translator;

// Uses malloc to pair with std::free in ct2b_free_string; the extra byte holds the NUL. Gives null
// when the allocation fails.
char* copy_text(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Stores a new error text through `error` when the caller gave one; the answer is null.
std::nullptr_t fail(char** error, const std::string& text) {
  if (error != nullptr) *error = copy_text(text);
  return nullptr;
}

// Overwrites the pointer without freeing what it held, so a caller reusing one variable must
// release the earlier text first.
void clear(char** error) {
  if (error != nullptr) *error = nullptr;
}

// Runs `body`; a raised failure becomes the entry's error text, prefixed with its name.
template <typename Body>
auto guarded(const char* entry, char** error, Body body) -> decltype(body()) {
  try {
    return body();
  } catch (const std::exception& failure) {
    // The null from `fail` converts to the body's own return type, so a body has to return a
    // pointer.
    return fail(error, std::string(entry) + ": " + failure.what());
  } catch (...) {
    return fail(error, std::string(entry) + ": неизвестная ошибка C++");
  }
}

struct Encoded {
  std::vector<std::string> pieces;
  std::string error;  // empty when the text was encoded
};

// [prefix token, when given and non-empty] + the text's pieces + "</s>".
Encoded source_tokens(const ct2b_handle& handle, const char* text, const char* prefix_token) {
  Encoded encoded;
  std::vector<std::string> pieces;
  const auto status = handle.source.Encode(text, &pieces);
  if (!status.ok()) {
    // A refusal travels as text rather than as an exception, so it reaches the caller without the
    // entry name that `guarded` puts in front.
    encoded.error = "Encode: " + status.ToString();
    return encoded;
  }
  // Five pieces with a prefix make seven tokens; with a null or empty prefix they make six. The
  // prefix goes in as one ready token and is not split by the tokenizer.
  if (prefix_token != nullptr && prefix_token[0] != '\0') encoded.pieces.emplace_back(prefix_token);
  encoded.pieces.insert(encoded.pieces.end(), pieces.begin(), pieces.end());
  encoded.pieces.emplace_back("</s>");
  return encoded;
}

// The options every translation shares; the beam is raised to 1 when below.
TranslationOptions base_options(int32_t beam_size) {
  TranslationOptions options;
  options.decoding.beam_size = beam_size < 1 ? 1 : static_cast<size_t>(beam_size);
  return options;
}

}  // namespace

extern "C" {

ct2b_handle* ct2b_open(const char* model_dir, const char* source_spm, const char* target_spm, int32_t replicas,
                       int32_t threads_per_replica, char** error) {
  clear(error);
  if (model_dir == nullptr || source_spm == nullptr || target_spm == nullptr)
    return fail(error, "ct2b_open: путь не задан");
  // Every call runs on its caller's thread, so each calling thread acts as a replica of the
  // one shared, read-only model; the replica count bounds nothing further.
  (void)replicas;
  pelko::ct2::Compute compute;
  compute.int8 = true;
  // The check comes before the cast, because a negative count would turn into a huge size_t.
  compute.threads = threads_per_replica < 1 ? 1 : static_cast<size_t>(threads_per_replica);
  return guarded("ct2b_open", error, [&]() -> ct2b_handle* {
    // The unique_ptr keeps the half-built handle until everything has loaded, so an early return
    // or an exception frees it. Only `release` passes ownership to the caller, who ends it with
    // ct2b_close.
    auto handle = std::make_unique<ct2b_handle>();
    if (const auto status = handle->source.Load(source_spm); !status.ok())
      return fail(error, "source.spm: " + status.ToString());
    if (const auto status = handle->target.Load(target_spm); !status.ok())
      return fail(error, "target.spm: " + status.ToString());
    handle->translator = Translator::load(model_dir, compute);
    return handle.release();
  });
}

char* ct2b_translate(ct2b_handle* handle, const char* text, int32_t beam_size, const char* prefix_token,
                     char** error) {
  clear(error);
  if (handle == nullptr || text == nullptr) return fail(error, "ct2b_translate: нет переводчика или текста");
  return guarded("ct2b_translate", error, [&]() -> char* {
    const Encoded source = source_tokens(*handle, text, prefix_token);
    if (!source.error.empty()) return fail(error, source.error);
    // Stored before translating, so the count stands even if the translation then fails. With
    // several threads on one handle, the last one to store wins.
    handle->last_source_token_count.exchange(static_cast<int64_t>(source.pieces.size()));
    const auto results = handle->translator->translate(source.pieces, base_options(beam_size));
    if (results.empty()) return fail(error, "ct2b_translate: пустой результат");
    std::string out;
    if (const auto status = handle->target.Decode(results.front().tokens, &out); !status.ok())
      return fail(error, "Decode: " + status.ToString());
    return copy_text(out);
  });
}

ct2b_variant* ct2b_translate_n(ct2b_handle* handle, const char* text, int32_t beam_size, int32_t wanted,
                               const char* prefix_token, uint64_t* count, char** error) {
  clear(error);
  // Zeroed before the argument checks, so a failed call leaves 0 and not the caller's old value.
  if (count != nullptr) *count = 0;
  if (handle == nullptr || text == nullptr || count == nullptr)
    return fail(error, "ct2b_translate_n: не хватает аргументов");
  return guarded("ct2b_translate_n", error, [&]() -> ct2b_variant* {
    const Encoded source = source_tokens(*handle, text, prefix_token);
    if (!source.error.empty()) return fail(error, source.error);
    TranslationOptions options = base_options(beam_size);
    const size_t wanted_count = wanted < 1 ? 1 : static_cast<size_t>(wanted);
    // With a beam of 4, a wish for 10 gives 4 hypotheses, 2 gives 2, and 0 is first raised to 1.
    options.decoding.num_hypotheses = std::min(options.decoding.beam_size, wanted_count);
    const auto results = handle->translator->translate(source.pieces, options);
    if (results.empty()) return fail(error, "ct2b_translate_n: пустой результат");
    // All texts are decoded before the C array exists, so a decoding failure has no array to
    // release.
    std::vector<std::string> texts(results.size());
    for (size_t i = 0; i < results.size(); ++i)
      if (const auto status = handle->target.Decode(results[i].tokens, &texts[i]); !status.ok())
        return fail(error, "Decode: " + status.ToString());
    auto* variants = static_cast<ct2b_variant*>(std::calloc(results.size(), sizeof(ct2b_variant)));
    if (variants == nullptr) return fail(error, "ct2b_translate_n: не удалось выделить память");
    for (size_t i = 0; i < results.size(); ++i) {
      variants[i].text = copy_text(texts[i]);
      variants[i].score = results[i].score;
      if (variants[i].text == nullptr) {
        // Only the entries before `i` hold texts: a failure at index 2 frees texts 0 and 1, then
        // the array.
        ct2b_free_variants(variants, i);
        return fail(error, "ct2b_translate_n: не удалось выделить память");
      }
    }
    *count = results.size();
    return variants;
  });
}

char* ct2b_translate_streaming(ct2b_handle* handle, const char* text, const char* prefix_token,
                               ct2b_step_callback_fn callback, void* user, char** error) {
  clear(error);
  if (handle == nullptr || text == nullptr || callback == nullptr)
    return fail(error, "ct2b_translate_streaming: не хватает аргументов");
  return guarded("ct2b_translate_streaming", error, [&]() -> char* {
    const Encoded source = source_tokens(*handle, text, prefix_token);
    if (!source.error.empty()) return fail(error, source.error);
    handle->last_source_token_count.exchange(static_cast<int64_t>(source.pieces.size()));
    // The token callback works with greedy decoding only, hence a beam of 1.
    TranslationOptions options = base_options(1);
    std::vector<std::string> generated;
    options.on_token = [&](size_t step, const std::string& piece) {
      // Pieces pile up here and are decoded together at each step, so the callback gets the full
      // text so far rather than an addition to it.
      generated.push_back(piece);
      // A piece the decoder refuses leaves whatever text it produced, normally none.
      std::string so_far;
      (void)handle->target.Decode(generated, &so_far);
      return callback(user, step, piece.c_str(), so_far.c_str()) != 0;
    };
    const auto results = handle->translator->translate(source.pieces, options);
    if (results.empty()) return fail(error, "ct2b_translate_streaming: пустой результат");
    std::string out;
    if (const auto status = handle->target.Decode(results.front().tokens, &out); !status.ok())
      return fail(error, "Decode: " + status.ToString());
    return copy_text(out);
  });
}

int64_t ct2b_count_source_tokens(ct2b_handle* handle, const char* text, int32_t prefix) {
  if (handle == nullptr || text == nullptr) return 0;
  try {
    std::vector<std::string> pieces;
    if (!handle->source.Encode(text, &pieces).ok()) return 0;
    // Follows the layout of `source_tokens`: the pieces, one for "</s>", and one more for a
    // prefix. An empty text therefore counts 1, while 0 means a failure.
    return static_cast<int64_t>(pieces.size()) + 1 + (prefix != 0 ? 1 : 0);
  } catch (...) {
    return 0;
  }
}

int64_t ct2b_last_source_token_count(ct2b_handle* handle) {
  return handle == nullptr ? 0 : handle->last_source_token_count.load();
}

void ct2b_free_string(char* text) { std::free(text); }

// `count` has to be the number of entries filled in the array, as ct2b_translate_n reported it;
// the loop reads that many text pointers.
void ct2b_free_variants(ct2b_variant* variants, uint64_t count) {
  if (variants == nullptr) return;
  for (uint64_t i = 0; i < count; ++i) std::free(variants[i].text);
  std::free(variants);
}

void ct2b_close(ct2b_handle* handle) { delete handle; }

}  // extern "C"
