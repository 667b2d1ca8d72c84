/*
 * Wraps the core's entries for languages, menus, overlays, labels, HUD position, live subtitles
 * and meeting summaries. Requests are built from Qt values, and answers are checked and copied
 * into lists, maps and records. How strictly a malformed answer is treated differs from one
 * wrapper to the next: some skip a bad member, others throw. The subtitle model is not kept here:
 * the caller holds it, passes it in with each action and takes the next one from the result.
 */
#include "Foundation/CoreBridge/Interface.h"

#include <stdexcept>

namespace CoreBridge {
namespace {

// Shared by the three menu readers. Nothing is cached, so each of them asks the core for the whole
// object again and picks its own part.
Json MenuListsAnswer() { return Answer(pelko_menu_lists(), QStringLiteral("pelko_menu_lists"), {}); }

}  // namespace

char* pelko_interface_languages() {
  static EntryCell cell("pelko_interface_languages");
  return cell.Call();
}

char* pelko_menu_lists() {
  static EntryCell cell("pelko_menu_lists");
  return cell.Call();
}

char* pelko_overlay_surfaces() {
  static EntryCell cell("pelko_overlay_surfaces");
  return cell.Call();
}

char* pelko_overlay_presentations(const std::string& request) {
  static EntryCell cell("pelko_overlay_presentations");
  return cell.Call(request);
}

char* pelko_shortcut_label(const std::string& request) {
  static EntryCell cell("pelko_shortcut_label");
  return cell.Call(request);
}

char* pelko_elapsed_text(const std::string& request) {
  static EntryCell cell("pelko_elapsed_text");
  return cell.Call(request);
}

char* pelko_hud_origin(const std::string& request) {
  static EntryCell cell("pelko_hud_origin");
  return cell.Call(request);
}

char* pelko_interface_language(const std::string& request) {
  static EntryCell cell("pelko_interface_language");
  return cell.Call(request);
}

char* pelko_subtitle_model_new(const std::string& request) {
  static EntryCell cell("pelko_subtitle_model_new");
  return cell.Call(request);
}

char* pelko_subtitle_model_apply(const std::string& request) {
  static EntryCell cell("pelko_subtitle_model_apply");
  return cell.Call(request);
}

InterfaceLanguagesRecord InterfaceLanguages() {
  const QString entry = QStringLiteral("pelko_interface_languages");
  const Json answer = Answer(pelko_interface_languages(), entry, {});
  return {RequiredTexts(answer, "languages", entry, {}), Required<QString>(answer, "fallback", entry, {})};
}

QStringList MenuLists() {
  return RequiredTexts(MenuListsAnswer(), "base", QStringLiteral("pelko_menu_lists"), {});
}

QString FeatureForMenuRole(const QString& role) {
  const QString entry = QStringLiteral("pelko_menu_lists");
  const Json answer = MenuListsAnswer();
  const auto features = answer.find("featureByRole");
  // Absent or null features mean that no role opens anything, and the result is a null string. A
  // value of any other type than object is refused below.
  if (features == answer.end() || features->is_null()) return QString();
  if (!features->is_object()) throw CoreRefusedException(entry, QString());
  // The temporary string made from the role lives until the end of this statement, so the pointer
  // taken from it stays valid during the look-up.
  return Optional<QString>(*features, role.toStdString().c_str(), QString(), entry, {});
}

QMap<QString, QString> MenuLabelKeys() {
  const Json answer = MenuListsAnswer();
  const auto keys = answer.find("labelKeys");
  // Stricter than the look-up by role: a null or wrongly typed labelKeys is reported as a missing
  // field too, not read as an empty map.
  if (keys == answer.end() || !keys->is_object()) {
    throw CoreRefusedException::MissingField(QStringLiteral("pelko_menu_lists"), QStringLiteral("labelKeys"), QString());
  }
  QMap<QString, QString> map;
  for (const auto& [role, key] : keys->items()) {
    if (key.is_string()) map.insert(QString::fromStdString(role), QString::fromStdString(key.get<std::string>()));
  }
  return map;
}

OverlaySurfacesRecord OverlaySurfaces() {
  const QString entry = QStringLiteral("pelko_overlay_surfaces");
  const Json answer = Answer(pelko_overlay_surfaces(), entry, {});
  // The record is filled by position and its four members share one type, so a swapped pair would
  // still compile. Keep this order equal to the order of declaration.
  return {RequiredTexts(answer, "surfaces", entry, {}), RequiredTexts(answer, "presentations", entry, {}),
          RequiredTexts(answer, "floatingOnly", entry, {}), RequiredTexts(answer, "ordinaryDialogs", entry, {})};
}

QMap<QString, QString> OverlayPresentations(bool canFloatAboveOtherApps, bool canShowOrdinaryWindow, bool forceFallback) {
  const QString entry = QStringLiteral("pelko_overlay_presentations");
  const std::string request = Written(Request{{"canFloatAboveOtherApps", canFloatAboveOtherApps},
                                   {"canShowOrdinaryWindow", canShowOrdinaryWindow},
                                   {"forceFallback", forceFallback}});
  const Json answer = Answer(pelko_overlay_presentations(request), entry, request);
  QMap<QString, QString> map;
  for (const auto& [surface, presentation] : answer.items()) {
    // A null drops just this surface, while a value that is neither null nor text fails the whole
    // call. For example {"a": "x", "b": null} gives a map with "a" alone, and {"a": "x", "b": 1}
    // throws.
    if (presentation.is_null()) continue;
    if (!presentation.is_string()) throw CoreRefusedException(entry, QString::fromStdString(request));
    map.insert(QString::fromStdString(surface), QString::fromStdString(presentation.get<std::string>()));
  }
  return map;
}

QString ShortcutLabel(const QStringList& keys, const QString& platform, const QString& style) {
  const QString entry = QStringLiteral("pelko_shortcut_label");
  Request request = {{"keys", Nodes(keys)}, {"platform", Node(platform)}};
  // The test is for null, not for empty: an empty but non-null style is still sent. With a null
  // style the request has no such member at all.
  if (!style.isNull()) request["style"] = Node(style);
  const std::string text = Written(request);
  return Required<QString>(Answer(pelko_shortcut_label(text), entry, text), "label", entry, text);
}

QString ElapsedText(std::int32_t seconds, const QString& shape) {
  const QString entry = QStringLiteral("pelko_elapsed_text");
  // The seconds go out as given; a negative count is not stopped here.
  const std::string request = Written(Request{{"seconds", seconds}, {"shape", Node(shape)}});
  return Required<QString>(Answer(pelko_elapsed_text(request), entry, request), "text", entry, request);
}

Point HudOrigin(const Frame& activeScreen, double width, double height, double bottomMargin,
                const std::optional<Frame>& saved) {
  const QString entry = QStringLiteral("pelko_hud_origin");
  Request request = {{"activeScreen", activeScreen.ToJson()},
                     {"width", width},
                     {"height", height},
                     {"bottomMargin", bottomMargin}};
  // Without a saved frame the member is left out of the request and not sent as null.
  if (saved) request["saved"] = saved->ToJson();
  const std::string text = Written(request);
  const Json answer = Answer(pelko_hud_origin(text), entry, text);
  // The coordinates stay fractional, unlike those of HistoryPlacement, which are rounded to whole
  // pixels.
  return {Required<double>(answer, "x", entry, text), Required<double>(answer, "y", entry, text)};
}

QString InterfaceLanguage(const QStringList& preferred, const QString& chosen) {
  const QString entry = QStringLiteral("pelko_interface_language");
  const std::string request =
      Written(Request{{"preferred", Nodes(preferred)}, {"chosen", Node(chosen)}});
  const Json answer = Answer(pelko_interface_language(request), entry, request);
  // Whether the choice is known is decided by the core; this side sends both the choice and the
  // preferred list and takes the one language back.
  return Required<QString>(answer, "language", entry, request);
}

QString SubtitlesNew(const QString& languageMode, bool autoCleanup, const QString& translationTarget,
                     std::int32_t maxParagraphs) {
  const std::string request = Written(Request{{"languageMode", Node(languageMode)},
                                   {"autoCleanup", autoCleanup},
                                   {"translationTarget", Node(translationTarget)},
                                   {"maxParagraphs", maxParagraphs}});
  // The answer is kept as text and not parsed, in the form SubtitlesApply takes as its model.
  return AnswerText(pelko_subtitle_model_new(request), QStringLiteral("pelko_subtitle_model_new"), request);
}

char* pelko_meeting_displayed_summary(const std::string& request) {
  static EntryCell cell("pelko_meeting_displayed_summary");
  return cell.Call(request);
}

// The text form of a step: it parses the model, lets SubtitlesApplyParsed do the work and writes
// the next model back to text. A caller making many steps saves both conversions by using the
// parsed form directly.
SubtitleStep SubtitlesApply(const QString& model, Json action) {
  Json parsed = Json::parse(model.toStdString(), nullptr, false);
  // Parsing was told not to throw, so bad text shows up as a discarded value. Empty text is not
  // JSON either and ends here as well.
  if (parsed.is_discarded()) throw std::invalid_argument("model");
  ParsedSubtitleStep step = SubtitlesApplyParsed(std::move(parsed), std::move(action));
  return {QString::fromStdString(step.Model.dump()), step.Version};
}

// Both arguments are taken by value and moved into the request, so a caller that still needs its
// model afterwards must pass a copy.
ParsedSubtitleStep SubtitlesApplyParsed(Json model, Json action) {
  const QString entry = QStringLiteral("pelko_subtitle_model_apply");
  const std::string request = Written(Request{{"model", std::move(model)}, {"action", std::move(action)}});
  // Left non-const so that the next model can be moved out of it at the end.
  Json answer = Answer(pelko_subtitle_model_apply(request), entry, request);
  const auto next = answer.find("model");
  if (next == answer.end() || next->is_null()) {
    throw CoreRefusedException::MissingField(entry, QStringLiteral("model"), QString::fromStdString(request));
  }
  // Only the presence of the key is demanded here. The value is read as an optional, so a step may
  // come back with a model and no version.
  if (!answer.contains("version")) {
    throw CoreRefusedException::MissingField(entry, QStringLiteral("version"), QString::fromStdString(request));
  }
  // Read before the model is moved out, while the answer is still whole. The iterator to the model
  // points into this same answer.
  const std::optional<std::int64_t> version = detail::Field<std::int64_t>(answer, "version", entry, request);
  return {std::move(*next), version};
}

DisplayedSummaryRecord MeetingDisplayedSummary(const QString& edited, const QString& renderedMarkdown,
                                               const QString& renderedPlainText) {
  const QString entry = QStringLiteral("pelko_meeting_displayed_summary");
  const std::string request = Written(Request{{"edited", Node(edited)},
                                      {"renderedMarkdown", Node(renderedMarkdown)},
                                      {"renderedPlainText", Node(renderedPlainText)}});
  const Json answer = Answer(pelko_meeting_displayed_summary(request), entry, request);
  // Each part is read on its own and may be none. The three members share a type and are filled by
  // position, so their order must match the record.
  return {detail::Field<QString>(answer, "markdown", entry, request),
          detail::Field<QString>(answer, "plainText", entry, request),
          detail::Field<QString>(answer, "normalizedEdited", entry, request)};
}

}  // namespace CoreBridge
