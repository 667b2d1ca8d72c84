/*
 * Judges the engine's output by blankness, length and detected language, returning a message on
 * failure.
 */
#include "translation/local_translator/gate.h"

#include "text/segments.h"
#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::local_translator {

std::optional<std::string> piece_failure(std::string_view chunk, std::string_view piece) {
  if (text::trim(piece, text::is_white_space).empty()) return "модель вернула пустой кусок";
  // Counts graphemes, not bytes, so scripts compare fairly: a chunk of 4 allows 12 and fails 13.
  if (text::grapheme_count(piece) > 3 * text::grapheme_count(chunk)) return "модель зациклилась на повторе";
  return std::nullopt;
}

std::optional<std::string> language_failure(bool has_token, bool unverifiable, std::string_view target,
                                            const std::optional<std::string>& detected) {
  // Whatever cannot be judged passes. `detected` is tested before it is read.
  if (!has_token || unverifiable || !detected || *detected == target) return std::nullopt;
  return "модель вернула " + *detected + " вместо " + std::string(target);
}

}  // namespace pelko::local_translator
