/*
 * Keeps practice copies of term presets in a uniquely named temporary folder, beside built-in ones
 * from a folder of their own. The presets are read from the store again for each question, so a
 * change shows at once, and the changing state held here is just the selected id and the enabled
 * flag. An edit checks that the preset may be edited, changes a JSON copy and saves it under the
 * selected id; a new preset gets a fresh id first. Expected failures while saving come back as
 * false.
 */
#include "Demonstrations/DemoTermsModel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QUuid>

#include <map>
#include <stdexcept>

#include "Foundation/CoreBridge/TermsAndTranscripts.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/SystemFailureException.h"

namespace {

using namespace Qt::StringLiterals;
using nlohmann::json;

// A missing key, a value that is not a string and a preset that is not an object all give an empty
// text, so callers need to test only for emptiness.
QString PresetText(const json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

QString NewSeed() { return QUuid::createUuid().toString(QUuid::Id128); }

QString PracticeFolder(const QString& temporaryFolder) {
  const QString base = temporaryFolder.isEmpty() ? QDir::tempPath() : temporaryFolder;
  // The random part keeps two models that share a temporary folder apart, which matters because
  // the folder is later removed with everything in it.
  return QDir(base).filePath(u"pelko-demo-terms-"_s + NewSeed());
}

QString BuiltInFolderOr(const QString& folder) {
  return folder.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(u"TermPresets"_s) : folder;
}

const json& ExampleTerm() {
  static const json term = {{"text", "Pelkovox"}, {"heard", {"pelko vox"}}, {"unconditional", {"pelko vox"}}};
  return term;
}

json TermsOf(const json& preset) {
  const auto terms = preset.find("terms");
  return terms != preset.end() && terms->is_array() ? *terms : json::array();
}

}  // namespace

// The selected id is copied from the general id, so the class has to declare the general id first:
// members are initialised in declaration order.
DemoTermsModel::DemoTermsModel(const QString& builtInFolder, const QString& temporaryFolder)
    : store_(PracticeFolder(temporaryFolder), BuiltInFolderOr(builtInFolder)),
      generalId_(CoreBridge::TermPresetConstants().GeneralPresetId),
      selectedId_(generalId_) {}

DemoTermsModel::~DemoTermsModel() { Dispose(); }

std::vector<json> DemoTermsModel::AllById() const {
  json all;
  try {
    all = store_.Everything();
  } catch (const StoreException&) {
    return {};
  }
  // Objects with an id only, one per id: a later one replaces an earlier one.
  std::map<QString, json> byId;
  for (const json& preset : all) {
    if (!preset.is_object()) continue;
    const QString id = PresetText(preset, "id");
    if (!id.isEmpty()) byId[id] = preset;
  }
  std::vector<json> presets;
  for (auto& [id, preset] : byId) presets.push_back(std::move(preset));
  return presets;
}

QList<DemoTermsModel::Choice> DemoTermsModel::Presets(const Strings& strings) const {
  QList<CoreBridge::TermPresetChoice> builtIn, user;
  std::map<QString, QString> names;
  for (const json& preset : AllById()) {
    const QString id = PresetText(preset, "id");
    names[id] = store_.ShownName(preset, strings);
    (store_.IsMine(id) ? user : builtIn).append({id, names[id]});
  }
  const CoreBridge::TermPresetOrderRecord order = CoreBridge::TermPresetOrder(builtIn, user);
  QList<Choice> choices;
  for (const QString& id : order.BuiltIn + order.User) {
    const auto found = names.find(id);
    if (found != names.end()) choices.append({id, found->second});
  }
  return choices;
}

// The selection moves only to a preset that can be found now; an unknown id leaves the old one in
// place.
void DemoTermsModel::Select(const QString& id) {
  for (const json& preset : AllById()) {
    if (PresetText(preset, "id") == id) selectedId_ = id;
  }
}

std::optional<json> DemoTermsModel::Selected() const {
  for (const json& preset : AllById()) {
    if (PresetText(preset, "id") == selectedId_) return preset;
  }
  return std::nullopt;
}

QString DemoTermsModel::SelectedName(const Strings& strings) const {
  const auto selected = Selected();
  return selected ? store_.ShownName(*selected, strings) : selectedId_;
}

bool DemoTermsModel::IsEditable() const {
  return Selected() && CoreBridge::TermPresetAllows(selectedId_, !store_.IsMine(selectedId_), u"edit"_s);
}

QList<DemoTermsModel::Term> DemoTermsModel::Terms() const {
  QList<Term> terms;
  const auto selected = Selected();
  if (!selected) return terms;
  for (const json& term : TermsOf(*selected)) {
    if (!term.is_object() || PresetText(term, "text").isEmpty()) continue;
    QStringList heard;
    if (const auto forms = term.find("heard"); forms != term.end() && forms->is_array()) {
      for (const json& form : *forms) {
        // Empty forms and values that are not strings are left out before the join, so "a", "", 5
        // and "b" show as "a, b".
        if (form.is_string() && !form.get<std::string>().empty()) heard << QString::fromStdString(form.get<std::string>());
      }
    }
    terms.append({PresetText(term, "text"), heard.join(u", "_s)});
  }
  return terms;
}

bool DemoTermsModel::Save(const json& preset) {
  try {
    store_.Save(PresetText(preset, "id"), preset);
    return true;
  } catch (const StoreException&) {
  } catch (const SystemFailureException&) {
  } catch (const std::invalid_argument&) {
  }
  // Reached from each of the empty handlers above. Exceptions of other kinds still go to the
  // caller.
  return false;
}

bool DemoTermsModel::SaveNew(json preset) {
  QStringList ids;
  for (const json& existing : AllById()) ids << PresetText(existing, "id");
  QString id;
  try {
    id = CoreBridge::NewTermPresetId(QString(), ids, NewSeed());
  } catch (const CoreRefusedException&) {
    return false;
  }
  // For a copy this overwrites the id taken over from the original; without it the save would be
  // made under the original's id.
  preset["id"] = id.toStdString();
  if (!Save(preset)) return false;
  // Moved only after the save has succeeded, so a failure leaves the earlier preset selected.
  selectedId_ = id;
  return true;
}

bool DemoTermsModel::Create(const QString& name) {
  return SaveNew({{"name", name.toStdString()}, {"languages", json::array()}, {"terms", json::array()}});
}

bool DemoTermsModel::CopySelected(const QString& name) {
  auto copy = Selected();
  if (!copy) return false;
  (*copy)["name"] = name.toStdString();
  return SaveNew(std::move(*copy));
}

bool DemoTermsModel::SaveSelected(json preset) {
  preset["id"] = selectedId_.toStdString();
  return Save(preset);
}

bool DemoTermsModel::Rename(const QString& name) {
  if (!IsEditable()) return false;
  json preset = *Selected();
  preset["name"] = name.toStdString();
  return SaveSelected(std::move(preset));
}

bool DemoTermsModel::AddExampleTerm() {
  if (!IsEditable()) return false;
  json preset = *Selected();
  json kept = json::array();
  for (const json& term : TermsOf(preset)) {
    // An earlier example term is left out before the new one is appended, so adding it twice still
    // leaves one, at the end. Entries that are not objects are kept as they are.
    if (!term.is_object() || PresetText(term, "text") != u"Pelkovox"_s) kept.push_back(term);
  }
  kept.push_back(ExampleTerm());
  preset["terms"] = kept;
  return SaveSelected(std::move(preset));
}

bool DemoTermsModel::RemoveTerm(const QString& text) {
  if (!IsEditable()) return false;
  json preset = *Selected();
  json kept = json::array();
  for (const json& term : TermsOf(preset)) {
    if (!term.is_object() || PresetText(term, "text") != text) kept.push_back(term);
  }
  preset["terms"] = kept;
  return SaveSelected(std::move(preset));
}

// Being switched off, having no active terms or fixes and a refusal from the core all return the
// text unchanged, so the caller cannot tell them apart.
QString DemoTermsModel::Apply(const QString& text, const QString& language) const {
  if (!enabled_) return text;
  try {
    json presets = json::array();
    for (json& preset : AllById()) presets.push_back(std::move(preset));
    const QString selection = selectedId_ == generalId_ ? QString() : selectedId_;
    const json active = CoreBridge::ActiveTerms(presets, selection, language, true);
    if (!active.is_array() || active.empty()) return text;
    const CoreBridge::TermFixPlan plan = CoreBridge::PlanTermFixes(active, text);
    // Both lists of the plan are applied, without asking about the second.
    const QList<CoreBridge::TermFix> fixes = plan.Certain + plan.Questions;
    return fixes.isEmpty() ? text : CoreBridge::ReplacementsApply(fixes, text);
  } catch (const CoreRefusedException&) {
    return text;
  }
}

void DemoTermsModel::Reset() {
  const QDir folder(Folder());
  for (const QString& name : folder.entryList({u"*.json"_s}, QDir::Files)) {
    try {
      // The id comes from the file's content, not from its name. A file that cannot be read is
      // passed over and the loop goes on with the rest.
      const QString id = PresetText(StoreFile::ReadJson(folder.filePath(name)), "id");
      if (!id.isEmpty()) store_.Forget(id);
    } catch (const StoreException&) {
    }
  }
  selectedId_ = generalId_;
  enabled_ = true;
}

void DemoTermsModel::Dispose() {
  QDir folder(Folder());
  // One model can get here more than once, from a lesson's Stop and again from the destructors;
  // when the folder is already gone, nothing happens.
  if (folder.exists()) folder.removeRecursively();
}
