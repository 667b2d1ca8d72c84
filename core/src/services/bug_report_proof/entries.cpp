/*
 * Offers the proof binding as a C function: the request's keys go to proof_binding, and its result
 * becomes the answer.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "services/bug_report_proof/binding.h"

namespace pelko::bug_report_proof {
namespace {

using json::Keys;
using json::Value;

Value proof_binding_answer(const Keys& keys) {
  const auto binding = proof_binding(keys.required<json::Text>("projectId"), keys.required<json::Text>("nonce"),
                                     keys.required<json::Text>("reportSha256"),
                                     keys.optional<json::Text>("audioSha256"),
                                     keys.optional<json::TextList>("screenshotSha256", {}));
  // proof_binding gives none for an empty project or nonce, a malformed digest or too many
  // screenshots alike, so the caller gets one refusal that does not tell which it was.
  if (!binding) throw json::Refused{};
  return {{"binding", binding->lines}, {"message", binding->message}, {"purpose", "bug-report"}};
}

}  // namespace
}  // namespace pelko::bug_report_proof

extern "C" char* pelko_bug_report_proof_binding(const char* request) {
  return pelko::json::answer_keys(request, pelko::bug_report_proof::proof_binding_answer);
}
