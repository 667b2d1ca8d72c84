/*
 * Exposes the missing-language notices as a C entry that takes a JSON request and answers with
 * JSON. The keys are read and checked here, the choice of notices is left to
 * missing_language_lines, and its result is laid out as JSON again.
 */
#include <algorithm>

#include "json/entry.h"
#include "translation/languages/language_codes.h"
#include "pelko_core.h"
#include "dictation/session_notices/notice_lines.h"
#include "json/optional.h"

namespace pelko::session_notices {
namespace {

using json::Keys;
using json::Value;

const json::Enumerator language_code{languages::canonical_order};

Value missing_language_lines_answer(const Keys& keys) {
  const auto dropped = keys.optional<json::TextList>("droppedForCapacity", {});
  // missing_language_lines picks codes by walking the canonical order, so an unsupported code
  // would vanish from the notice without a trace; the request is refused instead.
  if (!std::all_of(dropped.begin(), dropped.end(), languages::is_supported_language)) throw json::Refused{};
  const MissingLanguageNotices notices =
      missing_language_lines(dropped, keys.optional("requestedParakeetLanguage", language_code),
                             keys.optional<json::Truth>("parakeetPrepared", false));
  Value lines = Value::array();
  for (const auto& line : notices.lines) lines.push_back({{"key", line.key}, {"languages", line.languages}});
  return {{"lines", std::move(lines)},
          {"parakeetLanguage", json::or_null(notices.parakeet_language)}};
}

}  // namespace
}  // namespace pelko::session_notices

extern "C" char* pelko_session_missing_language_lines(const char* request) {
  return pelko::json::answer_keys(request, pelko::session_notices::missing_language_lines_answer);
}
