/*
 * Defines what one open bridge handle owns, with an atomic count because several threads share it.
 */
#pragma once

#include <sentencepiece_processor.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "translator.h"

struct ct2b_handle {
  std::unique_ptr<pelko::ct2::Translator> translator;
  sentencepiece::SentencePieceProcessor source;
  sentencepiece::SentencePieceProcessor target;
  std::atomic<int64_t> last_source_token_count{0};
};
