/*
 * Sorts a model's answer into "empty", "modelFailure" or "refusedContent" from its trimmed text
 * alone. A bracket anywhere decides before the length does, so only bracket-free prose can count
 * as a refusal.
 */
#include <string_view>

#include "json/entry.h"
#include "pelko_core.h"
#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::summary {
namespace {

using json::Keys;
using json::Value;

// Prose at least this long without any bracket reads as the model declining the content.
constexpr std::size_t refusal_code_points = 40;

std::string_view answer_shape(std::string_view answer) {
  const auto trimmed = text::trim(answer, text::is_white_space);
  if (trimmed.empty()) return "empty";
  if (trimmed.find_first_of("[{") != std::string_view::npos) return "modelFailure";
  std::size_t code_points = 0;
  // Skips UTF-8 continuation bytes: 30 Cyrillic letters count as 30, not 60, and stay under the
  // limit.
  for (const char byte : trimmed) code_points += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return code_points < refusal_code_points ? "modelFailure" : "refusedContent";
}

Value answer_shape_answer(const Keys& keys) { return {{"reason", answer_shape(keys.required<json::Text>("answer"))}}; }

}  // namespace
}  // namespace pelko::summary

extern "C" char* pelko_summary_answer_shape(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::answer_shape_answer);
}
