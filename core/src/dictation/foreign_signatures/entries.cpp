/*
 * Exposes the removal of foreign signatures as a C function that takes a required "text" key and
 * answers under the same key.
 */
#include "dictation/foreign_signatures/signatures.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::foreign_signatures {
namespace {

json::Value without_answer(const json::Keys& keys) {
  return {{"text", without_foreign_signatures(keys.required<json::Text>("text"))}};
}

}  // namespace
}  // namespace pelko::foreign_signatures

extern "C" char* pelko_without_foreign_signatures(const char* request) {
  return pelko::json::answer_keys(request, pelko::foreign_signatures::without_answer);
}
