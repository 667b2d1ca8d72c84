/*
 * Asks the core about hover translation texts and limits, and turns each answer into a bool, a
 * text or a small record. Every member is read with a fallback, so a wrapper still has a usable
 * result when the core leaves its member out. Most wrappers make one call; the script check makes
 * two, feeding part of the first answer into the second request.
 */
#include "Foundation/CoreBridge/Hover.h"

namespace CoreBridge {

char* pelko_hover_refiner_script_profile(const std::string& request) {
  static EntryCell cell("pelko_hover_refiner_script_profile");
  return cell.Call(request);
}

char* pelko_hover_refiner_script_matches(const std::string& request) {
  static EntryCell cell("pelko_hover_refiner_script_matches");
  return cell.Call(request);
}

char* pelko_hover_refiner_looks_protected(const std::string& request) {
  static EntryCell cell("pelko_hover_refiner_looks_protected");
  return cell.Call(request);
}

char* pelko_hover_refinement_message_key(const std::string& request) {
  static EntryCell cell("pelko_hover_refinement_message_key");
  return cell.Call(request);
}

char* pelko_hover_same_text(const std::string& request) {
  static EntryCell cell("pelko_hover_same_text");
  return cell.Call(request);
}

char* pelko_hover_shorten(const std::string& request) {
  static EntryCell cell("pelko_hover_shorten");
  return cell.Call(request);
}

char* pelko_hover_limits() {
  static EntryCell cell("pelko_hover_limits");
  return cell.Call();
}

// Works in two steps: the core first profiles the text, then the profile's counts go back to it
// with the target for the verdict. The counts are passed on without being interpreted here.
bool HoverScriptMatches(const QString& text, const QString& target) {
  const QString profileEntry = QStringLiteral("pelko_hover_refiner_script_profile");
  const std::string profileRequest = Written(Request{{"text", Node(text)}});
  const Json profile = Answer(pelko_hover_refiner_script_profile(profileRequest), profileEntry, profileRequest);
  const auto counts = profile.find("counts");
  Request request = Request::object();
  // A profile with missing or null counts becomes an empty object, so the second request carries
  // the member in either case.
  request["counts"] = counts == profile.end() || counts->is_null() ? Json::object() : *counts;
  request["target"] = Node(target);
  // The program never tells the Chinese scripts apart, so neither flag is ever claimed.
  request["hasNoTraditionalEvidence"] = false;
  request["hasNoSimplifiedEvidence"] = false;
  const std::string matchesRequest = Written(request);
  const QString entry = QStringLiteral("pelko_hover_refiner_script_matches");
  // The second call is reported with its own entry name and request, not those of the profile
  // call. Without a "matches" member the text counts as not matching.
  return Optional<bool>(Answer(pelko_hover_refiner_script_matches(matchesRequest), entry, matchesRequest), "matches", false,
                        entry, matchesRequest);
}

bool HoverLooksProtected(const QString& value) {
  const QString entry = QStringLiteral("pelko_hover_refiner_looks_protected");
  const std::string request = Written(Request{{"value", Node(value)}});
  // Without the member the value counts as not protected.
  return Optional<bool>(Answer(pelko_hover_refiner_looks_protected(request), entry, request), "looksProtected", false, entry,
                        request);
}

QString HoverRefinementMessageKey(const QString& fallback) {
  const QString entry = QStringLiteral("pelko_hover_refinement_message_key");
  const std::string request = Written(Request{{"fallback", Node(fallback)}});
  return Optional<QString>(Answer(pelko_hover_refinement_message_key(request), entry, request), "key", QString(), entry, request);
}

bool SameHoverText(const QString& copied, const QString& selection) {
  const QString entry = QStringLiteral("pelko_hover_same_text");
  const std::string request = Written(Request{{"copied", Node(copied)}, {"selection", Node(selection)}});
  // The fallback is false, so an answer without the member makes the two texts count as different.
  return Optional<bool>(Answer(pelko_hover_same_text(request), entry, request), "same", false, entry, request);
}

QString ShortenHoverText(const QString& text, std::int32_t limit) {
  const QString entry = QStringLiteral("pelko_hover_shorten");
  const std::string request = Written(Request{{"text", Node(text)}, {"limit", limit}});
  // The fallback is the whole input, so the result can be longer than the limit when the core
  // answers without a text. The limit itself is sent as given, zero and negative values included.
  return Optional<QString>(Answer(pelko_hover_shorten(request), entry, request), "text", text, entry, request);
}

HoverLimitsRecord HoverLimits() {
  const QString entry = QStringLiteral("pelko_hover_limits");
  const Json answer = Answer(pelko_hover_limits(), entry, {});
  // Each limit falls back on its own: an answer holding only a selectionLimit of 3000 gives 3000
  // and 40. Both members are set here, so the record's own initialisers play no part; a changed
  // default has to be changed in both places.
  return {Optional<std::int32_t>(answer, "selectionLimit", 5000, entry, {}), Optional<std::int32_t>(answer, "matchProbe", 40, entry, {})};
}

}  // namespace CoreBridge
