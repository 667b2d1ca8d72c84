/*
 * Reports the route code of a language tag and whether a translation target can be chosen now. For
 * the second question it looks up the route from each source in turn, lets an unavailable one
 * settle the matter, and otherwise sums up the rest in two flags. The language code comes from the
 * same route_language that the routing rules use.
 */
#include <optional>
#include <string>
#include <string_view>

#include "json/entry.h"
#include "pelko_core.h"
#include "translation/translation_routing/routing.h"

namespace pelko::translation_target_availability {
namespace {

using json::Keys;
using json::Value;

Value language_code_answer(const Keys& keys) {
  const auto identifier = keys.required<json::Text>("identifier");
  const std::string_view code = translation_routing::route_language(identifier);
  // The comparison is made after shortening, so a "ja-JP" that route_language cuts to "ja" counts
  // as unspaced too.
  const bool unspaced = code == "ja" || code == "yue" || code == "zh-Hans" || code == "zh-Hant";
  return {{"code", code}, {"spacesBetweenWords", !unspaced}};
}

// The kind of the route from a source; none when no route with a text kind is given.
std::optional<std::string_view> route_kind(const Value& routes, const std::string& source) {
  const auto route = routes.find(source);
  if (route == routes.end() || !route->is_object()) return std::nullopt;
  const auto kind = route->find("kind");
  if (kind == route->end() || !kind->is_string()) return std::nullopt;
  // The view points into the text held by routes, which must outlive it.
  return kind->get_ref<const std::string&>();
}

// A target can be chosen only when the route from every other source language translates now.
Value availability_answer(const Keys& keys) {
  const auto target = keys.required<json::Text>("target");
  const auto sources = keys.required<json::Records>("sources");
  const Value* routes = keys.find("routes");
  if (routes == nullptr || !routes->is_object()) throw json::Refused{};
  // With no source besides the target both flags stay false, and the target is reported as ready.
  bool download = false, unchecked = false;
  for (const Value& element : sources) {
    const auto source = json::Text{}.read(element);
    if (!source) throw json::Refused{};
    // A language needs no route to itself, so its entry in routes is not looked at.
    if (*source == target) continue;
    const auto kind = route_kind(*routes, *source);
    if (!kind || kind == "unknown" || kind == "notChecked") {
      unchecked = true;
    } else if (kind == "needs" || kind == "needsDownload" || kind == "downloading" || kind == "failed") {
      download = true;
    } else if (kind == "unavailable") {
      // Returns at the first such source, which is named in "from". Later sources are not read, so
      // a malformed one among them goes unnoticed.
      return {{"from", *source}, {"kind", "unsupported"}, {"selectable", false}};
    } else if (kind != "direct" && kind != "pivot" && kind != "system") {
      throw json::Refused{};
    }
  }
  // A needed download outranks an unchecked route: one source with "needs" and another with
  // "unknown" give "needsDictionary".
  const std::string_view kind = download ? "needsDictionary" : unchecked ? "notChecked" : "ready";
  return {{"from", nullptr}, {"kind", kind}, {"selectable", kind == "ready"}};
}

}  // namespace
}  // namespace pelko::translation_target_availability

extern "C" {

char* pelko_translation_language_code(const char* request) {
  return pelko::json::answer_keys(request, pelko::translation_target_availability::language_code_answer);
}

char* pelko_translation_target_availability(const char* request) {
  return pelko::json::answer_keys(request, pelko::translation_target_availability::availability_answer);
}

}
