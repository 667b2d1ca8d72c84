/*
 * Keeps a user's changes to the abbreviation lists inside a settings JSON, as forms "added" and
 * "removed" per language, relative to the built-in lists that the core bridge supplies. Check asks
 * the bridge about a form and yields a Verdict, which RefusalText turns into a message through
 * RefusalMessage. Add and Remove do not call Check themselves, so a form has to be checked before
 * it is stored. They edit the JSON in place and keep a form from standing in both lists of a
 * language.
 */
#include "Foundation/AbbreviationEdits.h"

#include <algorithm>

#include "Foundation/CoreBridge/LayoutFix.h"
#include "Foundation/Strings.h"

using CoreBridge::Json;

namespace {

// The language's list under "abbreviations" → side, made an array of texts when it is not one.
Json& EditList(Json& settings, const char* side, const QString& language) {
  // Each level that is missing or has the wrong type is replaced by an empty one, so malformed
  // content there is lost and even a mere lookup can create empty entries. The result refers into
  // `settings`, so changes to it are changes to the settings.
  if (!settings.is_object()) settings = Json::object();
  Json& edits = settings["abbreviations"];
  if (!edits.is_object()) edits = Json::object();
  Json& lists = edits[side];
  if (!lists.is_object()) lists = Json::object();
  Json& list = lists[language.toStdString()];
  if (!list.is_array()) list = Json::array();
  return list;
}

// Removes every equal entry, so duplicates go too; the comparison is exact, including case.
void DropForm(Json& list, const QString& form) {
  const std::string text = form.toStdString();
  list.erase(std::remove(list.begin(), list.end(), Json(text)), list.end());
}

// Dropping first keeps the form single and moves a repeated one to the end: [a, b] with a put
// again becomes [b, a].
void PutForm(Json& list, const QString& form) {
  DropForm(list, form);
  list.push_back(form.toStdString());
}

QString VerdictText(const Json& answer, const char* key) {
  const auto found = answer.find(key);
  return found != answer.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

}  // namespace

const QStringList& AbbreviationEdits::Languages() {
  static const QStringList languages{QStringLiteral("en"), QStringLiteral("ru"), QStringLiteral("uk")};
  return languages;
}

// Acceptance is the presence of a value in `Accepted`, not its content.
std::optional<AbbreviationEdits::Refusal> AbbreviationEdits::RefusalMessage(const Verdict& verdict) {
  if (verdict.Accepted) return std::nullopt;
  const QString prefix = QStringLiteral("autoKeyboard.abbreviations.refused.");
  if (verdict.Reason == QLatin1String("form") || verdict.Reason == QLatin1String("duplicate")) {
    return Refusal{prefix + verdict.Reason, {}, {}};
  }
  // These two texts need both names; a "clash" with a language but no reading falls through to
  // "unknown".
  const bool names = !verdict.Language.isEmpty() && !verdict.Reading.isEmpty();
  if ((verdict.Reason == QLatin1String("clash") || verdict.Reason == QLatin1String("word")) && names) {
    return Refusal{prefix + verdict.Reason, verdict.Language, verdict.Reading};
  }
  return Refusal{prefix + QStringLiteral("unknown"), {}, {}};
}

QString AbbreviationEdits::RefusalText(const Strings& strings, const Verdict& verdict) {
  const std::optional<Refusal> refusal = RefusalMessage(verdict);
  if (!refusal) return QString();
  const QString text = strings.get_Item(refusal->Key);
  // The two-argument `arg` fills both places in one pass, so a percent sign with a digit in the
  // word is not taken for a place marker.
  return refusal->Language.isEmpty() ? text : text.arg(LanguageName(strings, refusal->Language), refusal->Word);
}

QString AbbreviationEdits::LanguageName(const Strings& strings, const QString& code) {
  if (code == QLatin1String("ru")) return strings.get_Item(QStringLiteral("autoKeyboard.abbreviations.language.ru"));
  if (code == QLatin1String("uk")) return strings.get_Item(QStringLiteral("autoKeyboard.abbreviations.language.uk"));
  return strings.get_Item(QStringLiteral("autoKeyboard.abbreviations.language.en"));
}

// Reads without repairing, unlike EditList: any level that is missing or of the wrong type gives
// an empty list.
QStringList AbbreviationEdits::Added(const Json& settings, const QString& language) {
  QStringList added;
  if (!settings.is_object()) return added;
  const auto abbreviations = settings.find("abbreviations");
  if (abbreviations == settings.end() || !abbreviations->is_object()) return added;
  const auto edits = abbreviations->find("added");
  if (edits == abbreviations->end() || !edits->is_object()) return added;
  const auto list = edits->find(language.toStdString());
  if (list == edits->end() || !list->is_array()) return added;
  for (const Json& item : *list) {
    if (item.is_string() && !item.get<std::string>().empty()) added << QString::fromStdString(item.get<std::string>());
  }
  return added;
}

std::map<QString, QStringList> AbbreviationEdits::BuiltIn() {
  std::map<QString, QStringList> lists;
  const Json answer = CoreBridge::LayoutFixAbbreviationLists();
  for (const QString& language : Languages()) {
    // Indexing creates the entry, so a language absent from the answer still gets an empty list.
    QStringList& list = lists[language];
    for (const Json& form : answer.value(language.toStdString(), Json::array())) {
      if (form.is_string()) list << QString::fromStdString(form.get<std::string>());
    }
  }
  return lists;
}

AbbreviationEdits::Verdict AbbreviationEdits::Check(const Json& settings, const QString& language, const QString& abbreviation,
                                                    const std::optional<QString>& replacing, const CoreBridge::Request& layouts) {
  CoreBridge::Request request{{"language", language.toStdString()}, {"word", abbreviation.toStdString()}, {"layouts", layouts}};
  // The stored edits go along as they are; the test for the key comes first because indexing a
  // const JSON object needs the key to exist.
  if (settings.is_object() && settings.contains("abbreviations")) request["abbreviations"] = settings["abbreviations"];
  if (replacing) request["replacing"] = replacing->toStdString();
  const Json answer = CoreBridge::LayoutFixAbbreviationCheck(request);
  // The accepted form is the bridge's "word", not the argument that was passed in.
  if (answer.value("ok", false)) return {VerdictText(answer, "word"), QString(), QString(), QString()};
  const QString reason = VerdictText(answer, "reason");
  // A refusal without a reason counts as "form", so it still gets a specific message.
  return {std::nullopt, reason.isEmpty() ? QStringLiteral("form") : reason, VerdictText(answer, "language"), VerdictText(answer, "reading")};
}

// `builtIn` must be the list of the same language. A built-in form needs no entry of its own:
// lifting its removal brings it back, while any other form is recorded under "added".
void AbbreviationEdits::Add(Json& settings, const QString& language, const QString& form, const QStringList& builtIn) {
  DropForm(EditList(settings, "removed", language), form);
  if (builtIn.contains(form)) DropForm(EditList(settings, "added", language), form);
  else PutForm(EditList(settings, "added", language), form);
}

void AbbreviationEdits::Remove(Json& settings, const QString& language, const QString& form, const QStringList& builtIn) {
  DropForm(EditList(settings, "added", language), form);
  // Only a built-in form needs a removal mark; for one the user added, dropping it above is
  // enough.
  if (builtIn.contains(form)) PutForm(EditList(settings, "removed", language), form);
}
