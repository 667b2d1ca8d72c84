/*
 * Gets a token estimate by sending a JSON request to the exported token counter and reading
 * "tokens" from its JSON answer.
 */
#include "terms/style_groups/token_estimate.h"

#include <memory>
#include <string>

#include "json/keys.h"
#include "json/reader.h"
#include "json/writer.h"
#include "pelko_core.h"

namespace pelko::style_groups {

std::uint64_t count_tokens_via_export(std::string_view text) {
  const std::string request = json::write({{"meter", "characters"}, {"text", std::string(text)}});
  // The answer goes back through pelko_string_free on every return path; unique_ptr skips the call
  // for a null pointer.
  const std::unique_ptr<char, void (*)(char*)> answer(pelko_summary_token_count(request.c_str()), pelko_string_free);
  if (!answer) return 0;
  const auto value = json::parse(answer.get());
  if (!value || !value->is_object()) return 0;
  return json::Keys(*value).lenient<json::Unsigned>("tokens", 0);
}

}  // namespace pelko::style_groups
