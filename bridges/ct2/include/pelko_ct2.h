// The translation bridge: SentencePiece pieces in, a Transformer translation model of the
// translation model format over them, pieces decoded back into text. Every text in or out is
// NUL-terminated UTF-8; texts, error texts and n-best arrays returned by the bridge are released
// with ct2b_free_string and ct2b_free_variants only.
//
// Each entry that can fail takes a last `error` argument: when it is non-null the bridge first
// stores null through it and, on failure, a new error text for the caller to release.
//
// One handle serves translations from several threads at once; ct2b_close must not run while a
// call on the same handle is in progress.
#pragma once

#include <stdint.h>

#define PELKO_CT2_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ct2b_handle ct2b_handle;

// One entry of an n-best array: 16 bytes apart (pointer, float, padding).
typedef struct ct2b_variant {
  char* text;
  float score;
} ct2b_variant;

// Called for every generated token: the step from 0, the token's piece and the detokenised text
// of all pieces so far (both valid during the call only). Returning 0 stops after that step.
typedef int32_t (*ct2b_step_callback_fn)(void* user, uint64_t step, const char* piece, const char* text);

PELKO_CT2_API ct2b_handle* ct2b_open(const char* model_dir, const char* source_spm, const char* target_spm,
                                     int32_t replicas, int32_t threads_per_replica, char** error);
PELKO_CT2_API char* ct2b_translate(ct2b_handle* handle, const char* text, int32_t beam_size,
                                   const char* prefix_token, char** error);
PELKO_CT2_API ct2b_variant* ct2b_translate_n(ct2b_handle* handle, const char* text, int32_t beam_size,
                                             int32_t wanted, const char* prefix_token, uint64_t* count,
                                             char** error);
PELKO_CT2_API char* ct2b_translate_streaming(ct2b_handle* handle, const char* text, const char* prefix_token,
                                             ct2b_step_callback_fn callback, void* user, char** error);
PELKO_CT2_API int64_t ct2b_count_source_tokens(ct2b_handle* handle, const char* text, int32_t prefix);
PELKO_CT2_API int64_t ct2b_last_source_token_count(ct2b_handle* handle);
PELKO_CT2_API void ct2b_free_string(char* text);
PELKO_CT2_API void ct2b_free_variants(ct2b_variant* variants, uint64_t count);
PELKO_CT2_API void ct2b_close(ct2b_handle* handle);

#ifdef __cplusplus
}
#endif
