/*
 * Answers four questions about translation routes that arrive as JSON text through C functions. An
 * exported function passes its request and one answer function to json::answer_keys; the answer
 * function reads its keys, applies a rule and builds the JSON result, and a request it cannot use
 * ends in json::Refused. No state is kept between calls, so the caller asks for the routing step
 * again, with the local result added, once the local engine has answered.
 */
#include <algorithm>
#include <optional>
#include <string_view>

#include "json/entry.h"
#include "pelko_core.h"
#include "translation/translation_routing/routing.h"

namespace pelko::translation_routing {
namespace {

using json::Keys;
using json::Value;

constexpr std::string_view engines[] = {"local", "system"};
constexpr std::string_view modes[] = {"automatic", "appleOnly", "localOnly"};

Value route_allowed_answer(const Keys& keys) {
  const auto from = keys.required<json::Text>("from");
  const auto to = keys.required<json::Text>("to");
  const auto broken = keys.required<json::TextList>("brokenLanguages");
  // Only the tag is shortened, not the listed codes: with "de" listed, "de-AT" is blocked when
  // route_language cuts it to "de", but not when "de-AT" is a supported code of its own.
  const auto is_broken = [&](std::string_view tag) {
    return std::find(broken.begin(), broken.end(), route_language(tag)) != broken.end();
  };
  return {{"allowed", !is_broken(from) && !is_broken(to)}};
}

// Only the local engine may translate through a bridge language.
Value pivot_engine_allowed_answer(const Keys& keys) {
  return {{"allowed", keys.required("engine", json::Enumerator{engines}) == "local"}};
}

Value pivot_merge_answer(const Keys& keys) {
  const Value* first = keys.find("first");
  const Value* second = keys.find("second");
  if (first == nullptr || second == nullptr) throw json::Refused{};
  return pivot_merge(*first, *second, keys.lenient<json::Truth>("dedupe", false));
}

Value routing_step_answer(const Keys& keys) {
  const auto mode = keys.required("mode", json::Enumerator{modes});
  const bool apple_allowed = keys.required<json::Truth>("appleAllowed");
  // Anything but a truth value means that the local engine has not answered yet.
  const Value* given = keys.find("localSucceeded");
  const std::optional<bool> local_succeeded = given ? json::Truth{}.read(*given) : std::nullopt;
  // This stays the answer for "localOnly" even when a local result is given, and for "automatic"
  // until one is.
  std::string_view action = "tryLocal";
  // Under "automatic" a failed local attempt leads to "tryApple" if that is allowed; if it is not,
  // the failure itself is reported through "useLocalResult", as a success is.
  if (mode == "appleOnly") action = apple_allowed ? "tryApple" : "refuseApple";
  else if (mode == "automatic" && local_succeeded) action = !*local_succeeded && apple_allowed ? "tryApple" : "useLocalResult";
  return {{"action", action}};
}

}  // namespace
}  // namespace pelko::translation_routing

extern "C" {

char* pelko_translation_route_allowed(const char* request) {
  return pelko::json::answer_keys(request, pelko::translation_routing::route_allowed_answer);
}

char* pelko_translation_pivot_engine_allowed(const char* request) {
  return pelko::json::answer_keys(request, pelko::translation_routing::pivot_engine_allowed_answer);
}

char* pelko_translation_pivot_merge(const char* request) {
  return pelko::json::answer_keys(request, pelko::translation_routing::pivot_merge_answer);
}

char* pelko_translation_routing_step(const char* request) {
  return pelko::json::answer_keys(request, pelko::translation_routing::routing_step_answer);
}

}
