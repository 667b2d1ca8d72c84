/*
 * Exposes confirmed_length as a C function: two required texts, "previous" and "current", go in,
 * and a length in UTF-8 bytes, not characters, comes out.
 */
#include "json/entry.h"
#include "dictation/live_text/confirmed_length.h"
#include "pelko_core.h"

namespace pelko::live_text {
namespace {

using json::Keys;
using json::Value;

Value confirmed_length_answer(const Keys& keys) {
  return {{"length", confirmed_length(keys.required<json::Text>("previous"), keys.required<json::Text>("current"))}};
}

}  // namespace
}  // namespace pelko::live_text

extern "C" char* pelko_live_text_confirmed_length(const char* request) {
  return pelko::json::answer_keys(request, pelko::live_text::confirmed_length_answer);
}
