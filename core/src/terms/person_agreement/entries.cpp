/*
 * Connects the C entry point to the agreement pass: the request's keys are turned into typed
 * options, and the result goes back under "text".
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "terms/person_agreement/agreement.h"

namespace pelko::person_agreement {
namespace {

using json::Keys;
using json::Value;

Value apply_answer(const Keys& keys) {
  const auto text = keys.required<json::Text>("text");
  const auto language = keys.required<json::Text>("language");
  const auto address = keys.optional<json::Text>("address");
  const auto gender = keys.optional<json::Text>("gender");
  std::optional<Address> wanted_address;
  // Any value other than exactly "formal" counts as informal, and likewise any gender other than
  // "feminine" as masculine. A missing key leaves the optional empty, which skips that pass.
  if (address) wanted_address = *address == "formal" ? Address::formal : Address::informal;
  std::optional<Gender> wanted_gender;
  if (gender) wanted_gender = *gender == "feminine" ? Gender::feminine : Gender::masculine;
  return {{"text", apply_person_agreement(text, language, wanted_address, wanted_gender)}};
}

}  // namespace
}  // namespace pelko::person_agreement

extern "C" char* pelko_person_agreement_apply(const char* request) {
  return pelko::json::answer_keys(request, pelko::person_agreement::apply_answer);
}
