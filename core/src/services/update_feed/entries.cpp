/*
 * Serves two C entry points about updates: a plain comparison of the server's version with the
 * current one, and the verification of a signed feed. The comparison reports unusable versions as
 * the result "failed", while the verification refuses a request of the wrong shape and gives a
 * reason for a feed it rejects.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "services/update_feed/feed_check.h"
#include "services/update_feed/versions.h"
#include "text/version_numbers.h"

namespace pelko::update_feed {
namespace {

using json::Keys;
using json::Value;

Value update_check_answer(const Keys& keys) {
  const auto current_text = keys.lenient<json::Text>("currentVersion", "");
  const auto server_text = keys.optional<json::Text>("serverVersion");
  const Value failed = {{"result", "failed"}};
  if (!server_text) return failed;
  // A current version of another kind reads as the empty text, which is no version either.
  const auto current = text::parse_version_numbers(current_text);
  if (!current) return failed;
  const auto server = text::parse_version_numbers(*server_text);
  if (!server) return failed;
  // An equal or older server version both end as "upToDate".
  if (compare_version_numbers(*server, *current) == std::strong_ordering::greater) {
    return {{"result", "updateAvailable"}, {"version", *server_text}};
  }
  return {{"result", "upToDate"}};
}

Value feed_verify_answer(const Keys& keys) {
  const Value* feed = keys.find("feed");
  const Value* public_keys = keys.find("publicKeys");
  const Value* now = keys.find("now");
  // These type checks must come first, because get_ref below throws on a value that is not an
  // array. The time need only be present; verify_update_feed judges its form.
  if (feed == nullptr || !feed->is_object() || public_keys == nullptr || !public_keys->is_array() || now == nullptr) {
    throw json::Refused{};
  }
  const FeedVerdict verdict =
      verify_update_feed(*feed, {public_keys->get_ref<const Value::array_t&>(), keys.required<json::Text>("currentVersion"), *now});
  // One field carries the version on success and the reason otherwise, so ok decides its key.
  if (verdict.ok) return {{"ok", true}, {"version", verdict.version_or_reason}};
  return {{"ok", false}, {"reason", verdict.version_or_reason}};
}

}  // namespace
}  // namespace pelko::update_feed

extern "C" {

char* pelko_update_check(const char* request) {
  return pelko::json::answer_keys(request, pelko::update_feed::update_check_answer);
}

char* pelko_update_feed_verify(const char* request) {
  return pelko::json::answer_keys(request, pelko::update_feed::feed_verify_answer);
}

}
