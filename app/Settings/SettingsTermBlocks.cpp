// The dictation section's terms tab: the term presets with the expanded preset's terms table; the
// plain tab's switch that turns the repair of recognised text by terms on or off; and the models
// section's card of the small model that judges doubtful term repairs.
#include <QtCore/QPointer>
#include <QtCore/QUuid>
#include <QtQuick/QQuickItem>

#include <algorithm>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/Credits.h"
#include "Foundation/CoreBridge/LocalLanguageModel.h"
#include "Foundation/CoreBridge/ModelUpdateAndDownloads.h"
#include "Foundation/CoreBridge/TermsAndTranscripts.h"
#include "Foundation/CoreRefusedException.h"
#include "Settings/SettingsBlocks.h"
#include "Settings/SettingsValues.h"
#include "Settings/SettingsWindow.h"
#include "Speech/FailureTypeName.h"
#include "Translation/TermJudgeModelInstaller.h"
#include "Foundation/Unawaited.h"

using nlohmann::json;

namespace {

// Turns stored term presets into rows for the page and turns the page's edits back into presets.
// Each drawing reads the presets through ReadTermPresets, orders them and gives the expanded one a
// table, whose rows wait in pendingTerms_ until KeepTerms saves them. Handlers change the store
// first and then call RedrawTerms, which drops the waiting rows so that the next table shows what
// was stored. The model card works differently: it is drawn once as a block, and RefreshTermJudge
// then feeds its live state to the view through a separate property. Most core and store failures
// are reported and replaced by a plain fallback, so the section still draws.
QString TermTextOf(const json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// Gives null when the terms are absent or not an array. The pointer leads into the given preset,
// so it holds only while that preset lives unchanged.
const json* PresetTerms(const json& preset) {
  const auto found = preset.find("terms");
  return found != preset.end() && found->is_array() ? &*found : nullptr;
}

// The Id128 form is 32 hexadecimal digits without braces or dashes.
QString NewPresetSeed() { return QUuid::createUuid().toString(QUuid::Id128); }

}  // namespace

void SettingsWindow::ProcessingTermsBlocks() {
  Add(SettingsBlocks::Heading(Text("settings.processing.terms")));
  Add(TermPresetsCard());
}

// An empty answer means the id could not be learned. PresetRow tests for that before comparing, so
// no preset is then treated as the general one.
QString SettingsWindow::GeneralPresetId() {
  try {
    return CoreBridge::TermPresetConstants().GeneralPresetId;
  } catch (const std::exception& failure) {
    Report(failure);
    return QString();
  }
}

// Joins the stored variants into the single text a table cell edits; KeepTerms splits it again
// with HeardVariants. A variant that is not a string counts as an empty one, and a missing list
// gives empty text.
QString SettingsWindow::HeardOf(const json* heard) {
  if (heard == nullptr || !heard->is_array()) return QString();
  QStringList variants;
  for (const json& variant : *heard) variants << (variant.is_string() ? QString::fromStdString(variant.get<std::string>()) : QString());
  try {
    return CoreBridge::HeardText(variants);
  } catch (const std::exception& failure) {
    Report(failure);
    return QString();
  }
}

// The user's own preset under a built-in id counts as the user's: with IsBuiltIn and IsMine both
// true the answer is false. Ordering and permissions both follow this answer.
bool SettingsWindow::PresetIsBuiltIn(const QString& id) const {
  return termPresets_.IsBuiltIn(id) && !termPresets_.IsMine(id);
}

QString SettingsWindow::PresetName(const json& preset) { return termPresets_.ShownName(preset, strings_); }

// A failed check refuses the action, so the delete button or the table's editing handlers are left
// out.
bool SettingsWindow::PresetAllows(const QString& id, const char* action) {
  try {
    return CoreBridge::TermPresetAllows(id, PresetIsBuiltIn(id), QString::fromLatin1(action));
  } catch (const std::exception& failure) {
    Report(failure);
    return false;
  }
}

// Splits the presets into built-in and the user's, and lets the core order each group by id and
// shown name. The built-in group comes first; if the core fails, the order of reading is used.
QStringList SettingsWindow::OrderedPresets(const TermPresetMap& presets) {
  QList<CoreBridge::TermPresetChoice> builtIn;
  QList<CoreBridge::TermPresetChoice> user;
  QStringList reading;
  for (const auto& [id, preset] : presets) {
    (PresetIsBuiltIn(id) ? builtIn : user).append({id, PresetName(preset)});
    reading << id;
  }
  try {
    const CoreBridge::TermPresetOrderRecord order = CoreBridge::TermPresetOrder(builtIn, user);
    QStringList ordered;
    // Ids that were not read are dropped. TermPresetsCard dereferences PresetIn for each id
    // returned here, so an unknown one would be a null pointer there.
    for (const QString& id : order.BuiltIn + order.User) {
      if (reading.contains(id)) ordered << id;
    }
    return ordered;
  } catch (const std::exception& failure) {
    Report(failure);
    return reading;
  }
}

SettingsWindow::TermPresetMap SettingsWindow::ReadTermPresets() {
  TermPresetMap presets;
  json everything = json::array();
  try {
    everything = termPresets_.Everything();
  } catch (const std::exception& failure) {
    // After a failed read the list stays an empty array, and the card shows its empty hint in
    // place of rows.
    Report(failure);
  }
  for (const json& preset : everything) {
    const QString id = TermTextOf(preset, "id");
    // An entry without a string id cannot be chosen, saved or deleted, so it is passed over. This
    // also covers entries that are not objects, where find gives end.
    if (id.isEmpty()) continue;
    // The last preset with an id wins but keeps the first one's place: reading a, b and then a
    // second a gives the second a followed by b.
    const auto same = std::find_if(presets.begin(), presets.end(), [&id](const auto& entry) { return entry.first == id; });
    if (same != presets.end()) same->second = preset;
    else presets.emplace_back(id, preset);
  }
  return presets;
}

// The result points into presets, so the caller must keep that list alive and unchanged while
// using it.
const json* SettingsWindow::PresetIn(const TermPresetMap& presets, const QString& id) {
  const auto found = std::find_if(presets.begin(), presets.end(), [&id](const auto& entry) { return entry.first == id; });
  return found != presets.end() ? &found->second : nullptr;
}

// Forgetting the waiting rows makes TermsTable read them from the preset again. A handler whose
// rows are not yet saved must call Show directly, or those rows are lost.
void SettingsWindow::RedrawTerms() {
  pendingTerms_.reset();
  Show(current_);
}

QVariantMap SettingsWindow::TermPresetsCard() {
  using namespace SettingsBlocks;
  const TermPresetMap presets = ReadTermPresets();
  const json look = subtitleCopy_.Look();
  const QString chosen = TermTextOf(look, "termPresetID");
  const QString general = GeneralPresetId();
  // With no preset expanded, the chosen one opens, or the general one when none is chosen. This
  // must precede the rows, since PresetRow compares each id with expandedPreset_.
  if (expandedPreset_.isEmpty()) expandedPreset_ = chosen.isEmpty() ? general : chosen;
  QVariantList items;
  for (const QString& id : OrderedPresets(presets)) items.append(PresetRow(*PresetIn(presets, id), chosen, general));
  if (presets.empty()) items.append(Hint(Text("settings.terms.emptyHint")));
  const auto includes = look.find("includesGeneralTerms");
  // The hint needs an explicit false in the settings and no chosen preset. A missing or
  // non-boolean value counts as on, just as it does for the switch in PresetRow.
  if (chosen.isEmpty() && includes != look.end() && includes->is_boolean() && !includes->get<bool>()) {
    items.append(Hint(Text("settings.terms.generalOffHint")));
  }
  const QString create = Act([this](const QVariant&) { CreatePreset(); });
  const QString copy = Act([this](const QVariant&) { CopyExpandedPreset(); });
  // Copying is offered only while the expanded id is among the presets just read; expandedPreset_
  // alone may name one that is not.
  items.append(Buttons({{Text("settings.terms.create"), create, true},
                        {Text("settings.terms.copy"), copy, PresetIn(presets, expandedPreset_) != nullptr}}));
  return Card(items, QStringLiteral("termPresets"));
}

QVariantMap SettingsWindow::PresetRow(const json& preset, const QString& chosen, const QString& general) {
  const QString id = TermTextOf(preset, "id");
  const QString name = PresetName(preset);
  const json* terms = PresetTerms(preset);
  QVariantMap row{{QStringLiteral("kind"), QStringLiteral("presetRow")},
                  {QStringLiteral("id"), id},
                  {QStringLiteral("name"), name},
                  {QStringLiteral("chosen"), id == chosen},
                  {QStringLiteral("choose"), Act([this, id](const QVariant&) {
                     subtitleCopy_.Remember("termPresetID", id.toStdString());
                   })},
                  {QStringLiteral("count"), Text("settings.terms.count").arg(terms != nullptr ? terms->size() : 0)},
                  {QStringLiteral("press"), Act([this, id](const QVariant&) {
                     // Pressing the expanded row clears the id, pressing another moves the
                     // expansion there. The redraw then drops unsaved rows of the table that was
                     // open.
                     expandedPreset_ = expandedPreset_ == id ? QString() : id;
                     RedrawTerms();
                   })},
                  {QStringLiteral("isGeneral"), !general.isEmpty() && id == general}};
  // Only the general preset's row carries the switch for including its terms; the empty test keeps
  // a failed id lookup from matching.
  if (!general.isEmpty() && id == general) {
    const json look = subtitleCopy_.Look();
    const auto includes = look.find("includesGeneralTerms");
    row.insert(QStringLiteral("generalOn"), includes == look.end() || !includes->is_boolean() || includes->get<bool>());
    row.insert(QStringLiteral("generalName"), Text("settings.terms.generalToggle").arg(name));
    row.insert(QStringLiteral("generalToggle"), Act([this](const QVariant& on) {
                 subtitleCopy_.Remember("includesGeneralTerms", on.toBool());
                 RedrawTerms();
               }));
  }
  if (PresetAllows(id, "delete")) {
    row.insert(QStringLiteral("deleteText"), Text("settings.terms.delete"));
    row.insert(QStringLiteral("forget"), Act([this, id, name](const QVariant&) { DeletePreset(id, name); }));
  }
  // At most the expanded preset gets a table, which is why a single pendingTerms_ is enough for
  // the whole card.
  if (id == expandedPreset_) row.insert(QStringLiteral("table"), TermsTable(id, preset));
  return row;
}

std::vector<SettingsWindow::TermRow> SettingsWindow::StoredTermRows(const json& preset) {
  std::vector<TermRow> rows;
  if (const json* terms = PresetTerms(preset)) {
    for (const json& term : *terms) {
      if (!term.is_object()) continue;
      const auto heard = term.find("heard");
      const auto unconditional = term.find("unconditional");
      // The stored unconditional list shrinks to one flag: ["abc"] gives true, while an empty,
      // missing or non-array value gives false.
      rows.push_back({TermTextOf(term, "text"), HeardOf(heard != term.end() ? &*heard : nullptr),
                      unconditional != term.end() && unconditional->is_array() && !unconditional->empty()});
    }
  }
  // The table's edit and remove handlers address rows by their index in this sorted order. Being
  // stable, the sort leaves terms that compare equal in their stored order.
  std::stable_sort(rows.begin(), rows.end(), [](const TermRow& a, const TermRow& b) {
    return a.Text.localeAwareCompare(b.Text) < 0;
  });
  return rows;
}

QVariantMap SettingsWindow::TermsTable(const QString& id, const json& preset) {
  const bool editable = PresetAllows(id, "edit");
  // Waiting rows are reused only for the same preset, so a blank row just added survives the
  // redraw. Rows of another id are replaced by those stored in this preset.
  if (!pendingTerms_ || pendingTerms_->first != id) pendingTerms_.emplace(id, StoredTermRows(preset));
  QVariantList rows;
  for (const TermRow& row : pendingTerms_->second) {
    rows.append(QVariantMap{{QStringLiteral("text"), row.Text},
                            {QStringLiteral("heard"), row.Heard},
                            {QStringLiteral("unconditional"), row.Unconditional}});
  }
  QVariantMap table{{QStringLiteral("editable"), editable},
                    {QStringLiteral("rows"), rows},
                    {QStringLiteral("columnText"), Text("settings.terms.columnText")},
                    {QStringLiteral("columnHeard"), Text("settings.terms.columnHeard")},
                    {QStringLiteral("columnUnconditional"), Text("settings.terms.columnUnconditional")},
                    {QStringLiteral("unconditionalHint"), Text("settings.terms.unconditionalHint")},
                    {QStringLiteral("emptyHint"), rows.isEmpty() ? Text("settings.terms.emptyHint") : QString()},
                    {QStringLiteral("builtInHint"), editable ? QString() : Text("settings.terms.builtInHint")}};
  // Without editing rights the table carries no handlers at all, only its rows and the built-in
  // hint.
  if (!editable) return table;
  table.insert(QStringLiteral("addHint"), Text("settings.terms.addTerm"));
  table.insert(QStringLiteral("removeHint"), Text("settings.terms.removeTerm"));
  // The blank row lives only in pendingTerms_ until it is given a text. Show is called directly
  // here because RedrawTerms would throw the row away.
  table.insert(QStringLiteral("add"), Act([this](const QVariant&) {
                 pendingTerms_->second.push_back({});
                 Show(current_);
               }));
  // The handler keeps the whole preset by value, because KeepTerms needs its other fields when it
  // saves.
  table.insert(QStringLiteral("edit"), Act([this, id, preset](const QVariant& value) {
                 const QVariantMap edited = value.toMap();
                 const auto at = static_cast<std::size_t>(edited.value(QStringLiteral("index")).toInt());
                 std::vector<TermRow> rows = pendingTerms_->second;
                 // One comparison covers both ends: an index of -1 becomes a huge unsigned number
                 // and fails it just as one past the last row does.
                 if (at >= rows.size()) return;
                 rows[at] = {edited.value(QStringLiteral("text")).toString(), edited.value(QStringLiteral("heard")).toString(),
                             edited.value(QStringLiteral("unconditional")).toBool()};
                 KeepTerms(id, preset, rows);
               }));
  // Here the value is the bare row index, while edit receives a map with the index and the cells.
  table.insert(QStringLiteral("remove"), Act([this, id, preset](const QVariant& value) {
                 const auto at = static_cast<std::size_t>(value.toInt());
                 std::vector<TermRow> rows = pendingTerms_->second;
                 if (at >= rows.size()) return;
                 rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(at));
                 KeepTerms(id, preset, rows);
               }));
  return table;
}

void SettingsWindow::KeepTerms(const QString& id, const json& preset, const std::vector<TermRow>& rows) {
  json terms = json::array();
  for (const TermRow& row : rows) {
    const QString text = row.Text.trimmed();
    // A row whose text is empty or only spaces is not stored. A blank row added earlier therefore
    // disappears if another row is saved before it is filled in.
    if (text.isEmpty()) continue;
    QStringList heard;
    try {
      heard = CoreBridge::HeardVariants(row.Heard);
    } catch (const std::exception& failure) {
      Report(failure);
    }
    // Each term object is built anew from its row, so a further key in a term has to travel
    // through TermRow to be kept.
    json term = json::object();
    json variants = json::array();
    for (const QString& variant : heard) variants.push_back(variant.toStdString());
    term["text"] = text.toStdString();
    term["heard"] = variants;
    // A ticked row stores its full variant list as unconditional: variants a and b give ["a","b"]
    // under both keys. With no variants the key is left out, so the tick is gone after the redraw.
    if (row.Unconditional && !variants.empty()) term["unconditional"] = variants;
    terms.push_back(std::move(term));
  }
  // Starting from the given preset keeps its id, name and other fields; only the terms are
  // replaced.
  json changed = preset;
  changed["terms"] = std::move(terms);
  try {
    termPresets_.Save(id, changed);
  } catch (const std::exception& failure) {
    Report(failure);
  }
  // Runs after a failed save too, so the table goes back to what the store holds.
  RedrawTerms();
}

// The ids in use go to the core along with a random seed. No value means that the core failed or
// gave an empty id, and callers must then save nothing.
std::optional<QString> SettingsWindow::NewPresetId(const TermPresetMap& presets) {
  QStringList existing;
  for (const auto& entry : presets) existing << entry.first;
  try {
    const QString id = CoreBridge::NewTermPresetId(QString(), existing, NewPresetSeed());
    if (!id.isEmpty()) return id;
  } catch (const std::exception& failure) {
    Report(failure);
  }
  return std::nullopt;
}

void SettingsWindow::CreatePreset() {
  if (const std::optional<QString> id = NewPresetId(ReadTermPresets())) {
    const json preset = {{"id", id->toStdString()},
                         {"name", Text("settings.terms.newPresetName").toStdString()},
                         {"languages", json::array()},
                         {"terms", json::array()}};
    try {
      termPresets_.Save(*id, preset);
    } catch (const std::exception& failure) {
      Report(failure);
    }
  }
  RedrawTerms();
}

void SettingsWindow::CopyExpandedPreset() {
  const TermPresetMap presets = ReadTermPresets();
  // source points into presets, which therefore has to stay alive to the end of the method.
  const json* source = PresetIn(presets, expandedPreset_);
  if (source == nullptr) return;
  const QString sourceName = PresetName(*source);
  const std::optional<QString> id = NewPresetId(presets);
  bool saved = false;
  if (id) {
    // Only the id changes, so the copy keeps the source's name, languages and terms.
    json copy = *source;
    copy["id"] = id->toStdString();
    try {
      termPresets_.Save(*id, copy);
      saved = true;
    } catch (const std::exception& failure) {
      Report(failure);
    }
  }
  // The expansion moves to the copy only once it is saved. A missing id and a failed save both end
  // in the same message, which names the source preset.
  if (saved) expandedPreset_ = *id;
  else ShowTrouble(Text("settings.terms.saveFailed").arg(sourceName));
  RedrawTerms();
}

void SettingsWindow::DeletePreset(const QString& id, const QString& name) {
  const QPointer<SettingsWindow> self(this);
  // The lambda captures nothing and takes all it needs as parameters, because those are copied
  // into the coroutine and last through the wait, while captures would die with the lambda object.
  Unawaited::Run([](QPointer<SettingsWindow> self, AskConfirm ask, QString id, QString name, QString question,
     QString confirm) -> QCoro::Task<void> {
    const bool yes = co_await ask(question, QString(), confirm);
    // The window may have been closed while the question was open, so the pointer is tested after
    // the wait.
    if (yes && self) self->ForgetPreset(id, name);
  }(self, Confirmation(), id, name, Text("settings.terms.deleteConfirm").arg(name), Text("settings.terms.delete")));
}

void SettingsWindow::ForgetPreset(const QString& id, const QString& name) {
  try {
    termPresets_.Forget(id);
  } catch (const std::exception& failure) {
    Report(failure);
  }
  // The store lets a file it cannot delete be; the user hears of it here.
  if (termPresets_.IsMine(id)) ShowTrouble(Text("settings.terms.deleteFailed").arg(name));
  RedrawTerms();
}

QVariantMap SettingsWindow::TermUseCard() {
  const std::optional<json> repairs = DictationValue(QStringLiteral("repairsRecognisedText"));
  // The repair is on unless a boolean false is stored; a missing or non-boolean value counts as
  // on.
  const bool on = !repairs || !repairs->is_boolean() || repairs->get<bool>();
  const QString label = Text("settings.dictation.improve");
  return SettingsBlocks::Card({SettingsBlocks::HelpRow(
      label, Text("settings.dictation.improve.hint"), HelpName(label), SettingsBlocks::Switch(on, label, Act([this](const QVariant& value) {
        RememberFlag(QStringLiteral("repairsRecognisedText"), value.toBool());
      })))});
}

// The term judge's model.

TermJudgeModelInstaller& SettingsWindow::TermJudge() const {
  // An installer given through places_ takes precedence over the shared one.
  return places_.TermJudge != nullptr ? *places_.TermJudge : TermJudgeModelInstaller::Shared();
}

QVariantMap SettingsWindow::TermJudgeCard() {
  using namespace SettingsBlocks;
  SpeakerModelInstaller& installer = TermJudge().Installation();
  // The connection has to be kept before RefreshTermJudge is called below, since that method
  // returns at once without one. Queued delivery runs the refresh in the window's own thread, even
  // if the signal is emitted in another.
  termJudgeWatch_ = connect(&installer, &SpeakerModelInstaller::Changed, this, &SettingsWindow::RefreshTermJudge, Qt::QueuedConnection);
  QString credit;
  try {
    credit = CoreBridge::IntelligenceCredit(CoreBridge::TermJudgeModelManifest(), strings_.get_Language());
  } catch (const std::exception& failure) {
    Report(failure);
  }
  RefreshTermJudge();
  // This block holds only the label and the press action. Status, progress and button caption come
  // from the view's termJudge property.
  QVariantList items{QVariantMap{{QStringLiteral("kind"), QStringLiteral("termJudge")},
                                 {QStringLiteral("label"), SettingsValues::ResourceLabel(strings_, QStringLiteral("term-judge"), QStringLiteral(".title"))},
                                 {QStringLiteral("action"), Act([this](const QVariant&) { TermJudgePressed(); })}},
                     Hint(SettingsValues::ResourceLabel(strings_, QStringLiteral("term-judge"), QStringLiteral(".detail")))};
  // The credit is Markdown: drawn as the about section draws every credit.
  if (!credit.isEmpty()) items += CreditBlocks({credit});
  return Card(items, QStringLiteral("termJudge"));
}

void SettingsWindow::RefreshTermJudge() {
  // Without a live connection no card is being watched, so there is nothing to update.
  if (termJudgeWatch_ == QMetaObject::Connection()) return;
  const SpeakerModelInstaller::Snapshot status = TermJudge().Installation().Status();
  QString text = Text("downloads.status.notStarted");
  const bool downloading = CoreBridge::DownloadStateActive(status.State);
  // The order decides: a failure text beats any state, and a state matching none of these branches
  // keeps the not-started text.
  if (!status.FailureKey.isEmpty()) text = strings_.get_Item(status.FailureKey);
  else if (status.State == QStringLiteral("ready")) text = Text("downloads.status.ready");
  else if (downloading) text = Text("downloads.status.downloading");
  else if (status.State == QStringLiteral("cancelled")) text = Text("downloads.status.cancelled");
  // Setting one property updates the card without rebuilding the section's blocks on each progress
  // step. The button is hidden once the model is ready.
  view_->setProperty("termJudge", QVariantMap{{QStringLiteral("status"), text},
                                              {QStringLiteral("downloading"), downloading},
                                              {QStringLiteral("fraction"), status.Fraction()},
                                              {QStringLiteral("buttonShown"), status.State != QStringLiteral("ready")},
                                              {QStringLiteral("caption"), Text(downloading ? "downloads.action.cancel" : "downloads.action.download")}});
}

// One button does both jobs: during an active download it cancels, otherwise it starts one. The
// state is asked at the press, not taken from the caption.
void SettingsWindow::TermJudgePressed() {
  SpeakerModelInstaller& installer = TermJudge().Installation();
  if (CoreBridge::DownloadStateActive(installer.Status().State)) {
    installer.Cancel();
    RefreshTermJudge();
    return;
  }
  const QPointer<SettingsWindow> self(this);
  const QPointer<SpeakerModelInstaller> running(&installer);
  Unawaited::Run([](QPointer<SettingsWindow> self, QPointer<SpeakerModelInstaller> installer) -> QCoro::Task<void> {
    try {
      co_await installer->EnsureAsync();
    } catch (const std::exception& failure) {
      // The installer's status tells the user; the log keeps the cause.
      AppLog::NoteFailure(QStringLiteral("модель-судья из настроек"), failure);
    }
    // Runs after success and failure alike, provided the window still exists.
    if (self) self->RefreshTermJudge();
  }(self, running));
}
