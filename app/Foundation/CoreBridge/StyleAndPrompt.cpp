/*
 * Asks the core for prompt and restyling texts, for the route a language takes, and for the
 * cutting and joining of long texts. Each wrapper writes its arguments as JSON, calls its entry
 * function and reads named fields from the answer. Restyling a long text takes three steps:
 * StyleGroups cuts it, the caller processes the groups, and StyleGroupsJoin gets the original
 * parts together with the styled ones. No step keeps the text for the next, so the caller must
 * hold both lists.
 */
#include "Foundation/CoreBridge/StyleAndPrompt.h"

namespace CoreBridge {

char* pelko_prompt_instruction() {
  static EntryCell cell("pelko_prompt_instruction");
  return cell.Call();
}

char* pelko_style_route(const std::string& request) {
  static EntryCell cell("pelko_style_route");
  return cell.Call(request);
}

char* pelko_style_instruction(const std::string& request) {
  static EntryCell cell("pelko_style_instruction");
  return cell.Call(request);
}

char* pelko_style_groups(const std::string& request) {
  static EntryCell cell("pelko_style_groups");
  return cell.Call(request);
}

char* pelko_style_groups_join(const std::string& request) {
  static EntryCell cell("pelko_style_groups_join");
  return cell.Call(request);
}

QString PromptInstruction() {
  const QString entry = QStringLiteral("pelko_prompt_instruction");
  return Required<QString>(Answer(pelko_prompt_instruction(), entry, {}), "text", entry, {});
}

StyleRouteRecord StyleRoute(const QString& language) {
  const QString entry = QStringLiteral("pelko_style_route");
  const std::string request = Written(Request{{"language", Node(language)}});
  const Json answer = Answer(pelko_style_route(request), entry, request);
  const QString route = Required<QString>(answer, "route", entry, request);
  // Only the exact word "direct" sets IsDirect; any other route, a new one included, reads as not
  // direct. A missing route is refused one line earlier.
  return {Required<QString>(answer, "instructionLanguage", entry, request), route == QStringLiteral("direct")};
}

QString StyleInstruction(const QString& language, const QString& tone, const QString& flavor) {
  const QString entry = QStringLiteral("pelko_style_instruction");
  // The three texts become one array and are taken out by position, so the order here must match
  // the indexes 0, 1 and 2 below.
  const Json texts = Nodes({language, tone, flavor});
  const std::string request = Written(Request{{"language", texts[0]}, {"tone", texts[1]}, {"flavor", texts[2]}});
  return Required<QString>(Answer(pelko_style_instruction(request), entry, request), "text", entry, request);
}

QStringList StyleGroups(const QString& text, std::int32_t maxOutputTokens) {
  const QString entry = QStringLiteral("pelko_style_groups");
  const std::string request = Written(Request{{"text", Node(text)}, {"maxOutputTokens", maxOutputTokens}});
  const Json answer = Answer(pelko_style_groups(request), entry, request);
  const auto groups = answer.find("groups");
  // Absent or null groups are reported as a missing field, a value of another kind as a plain
  // refusal. An empty array is neither and gives an empty list.
  if (groups == answer.end() || groups->is_null()) {
    throw CoreRefusedException::MissingField(entry, QStringLiteral("groups"), QString::fromStdString(request));
  }
  if (!groups->is_array()) throw CoreRefusedException(entry, QString::fromStdString(request));
  QStringList texts;
  for (const auto& group : *groups) {
    // Every group counts, an empty one too: a null in their place is no group at all.
    if (!group.is_string()) throw CoreRefusedException(entry, QString::fromStdString(request));
    // Order and count are kept as the core sent them, so the caller can line up its styled results
    // with the groups by position.
    texts.append(QString::fromStdString(group.get_ref<const std::string&>()));
  }
  return texts;
}

QString StyleGroupsJoin(const QStringList& parts, const QStringList& styled) {
  const QString entry = QStringLiteral("pelko_style_groups_join");
  const std::string request = Written(Request{{"parts", Nodes(parts)}, {"styled", Nodes(styled)}});
  return Required<QString>(Answer(pelko_style_groups_join(request), entry, request), "text", entry, request);
}

}  // namespace CoreBridge
