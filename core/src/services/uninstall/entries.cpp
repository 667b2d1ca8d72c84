/*
 * Tells what an uninstall does with each kind of data the program leaves on the machine: "remove",
 * "keep" or "ask". One entry point returns the whole table with reasons, the other looks up the
 * action for one kind, and both read the same rows.
 */
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::uninstall {
namespace {

using json::Keys;
using json::Value;

// The reason is Russian text that goes into the answer as it stands; code should act on the kind
// and action.
struct UninstallKind {
  std::string_view kind;
  std::string_view action;
  std::string_view why;
};

constexpr UninstallKind kinds[] = {
    {"settings", "remove", "наше рабочее: человек их не создавал"},
    {"termPresets", "remove", "свои пресеты терминов лежат рядом и уедут вместе"},
    {"replacements", "remove", "список замен — часть настроек"},
    {"installKey", "keep", "по нему сервисы узнают эту машину и после переустановки"},
    {"downloadPartials", "remove", "недокачанное без приложения бесполезно"},
    {"audioQuarantine", "remove", "рабочая папка захвата, живёт минуты"},
    {"history", "keep", "человек ставил приложение ради этого"},
    {"meetingRecordings", "keep", "его записи, а не наши"},
    {"recognitionModels", "ask", "гигабайты, которые качались часами"},
    {"translationModels", "ask", "то же самое, и восстановимо"},
    {"intelligenceModels", "ask", "то же самое, и восстановимо"},
};

Value kinds_answer() {
  Value rows = Value::array();
  for (const UninstallKind& row : kinds) rows.push_back({{"action", row.action}, {"kind", row.kind}, {"why", row.why}});
  return {{"kinds", std::move(rows)}};
}

Value action_answer(const Keys& keys) {
  const auto kind = keys.required<json::Text>("kind");
  for (const UninstallKind& row : kinds) {
    if (row.kind == kind) return {{"action", row.action}};
  }
  // An unlisted kind is refused instead of getting a default action, so new data needs its own row
  // before a caller can learn its action.
  throw json::Refused{};
}

}  // namespace
}  // namespace pelko::uninstall

extern "C" {

char* pelko_uninstall_kinds(const char*) { return pelko::json::answer_constant(pelko::uninstall::kinds_answer); }

char* pelko_uninstall_action(const char* request) {
  return pelko::json::answer_keys(request, pelko::uninstall::action_answer);
}

}
