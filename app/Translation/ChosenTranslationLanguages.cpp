/*
 * Turns the targets in the stored style into a judged snapshot and runs the model downloads that
 * close its gaps. A rebuild plans routes over the installed models and over the merged catalogue,
 * overlays download progress and failures, and hands the entries to the core. Download requests
 * derive the missing models from the snapshot, then register a cancellable job under a key. One
 * non-recursive mutex covers the snapshot and the job map, so rebuilding and signalling happen
 * outside it. Coroutines that use the object after a suspension hold a shared pointer to it, so a
 * shared pointer must own it.
 */
#include "Translation/ChosenTranslationLanguages.h"

#include <nlohmann/json.hpp>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"
#include "Foundation/CoreRefusedException.h"
#include "Speech/ConnectionCost.h"
#include "Translation/TranslationAvailability.h"
#include "Translation/TranslationCatalog.h"

namespace {

using CoreBridge::CatalogModel;
using CoreBridge::LanguageDirection;

const QString Bridge = QStringLiteral("en");
// The key of the job for the whole selection: its leading NUL keeps it apart from every language.
const QString SelectedKey = QChar(u'\0') + QStringLiteral("selected");

// The bytes of every file in the folder and below; what could be measured when listing stops.
std::int64_t FolderBytes(const QString& folder) {
  std::int64_t bytes = 0;
  // Hidden and system files are filtered out unless asked for, and would then be missing from the
  // size offered to the user.
  QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    files.next();
    bytes += files.fileInfo().size();
  }
  return bytes;
}

// Keeps the first occurrence of each code and the order: de, fr, de gives de, fr.
QStringList Distinct(const QStringList& codes) {
  QStringList distinct;
  for (const QString& code : codes) {
    if (!distinct.contains(code)) distinct.append(code);
  }
  return distinct;
}

QStringList IdsOf(const QList<CoreBridge::RouteModel>& models) {
  QStringList ids;
  for (const CoreBridge::RouteModel& model : models) ids.append(model.Id);
  return ids;
}

// The first model of the catalogue with a route for exactly this direction.
std::optional<QString> ModelFor(const LanguageDirection& direction, const QList<CatalogModel>& catalog) {
  for (const CatalogModel& model : catalog) {
    if (model.Routes.contains(direction)) return model.Id;
  }
  return std::nullopt;
}

}  // namespace

// Fills in the callables the wiring left empty, then builds the snapshot before subscribing, so no
// event handler can run ahead of the first one.
ChosenTranslationLanguages::ChosenTranslationLanguages(Wiring wiring) : with_(std::move(wiring)) {
  if (!with_.AllowsAutomaticDownloads) with_.AllowsAutomaticDownloads = &ConnectionCost::AllowsAutomaticDownloads;
  if (!with_.RefreshCatalog) with_.RefreshCatalog = [] { return TranslationAvailability::RefreshCatalog(); };
  snapshot_ = BuildSnapshot();
  // The handler captures a bare this, and the store is shared and may outlive this object; the
  // destructor therefore clears it.
  with_.Store->LanguagesChanged = [this](const CoreBridge::LanguagesSelection&) { RefreshOrKeep(); };
  // A direct connection rebuilds on the thread that reported the change, without needing an event
  // loop here. Passing this as the context lets Qt drop the connection when the object is
  // destroyed.
  connect(with_.Coordinator.get(), &TranslationDownloadCoordinator::Changed, this, [this] { RefreshOrKeep(); },
          Qt::DirectConnection);
}

ChosenTranslationLanguages::~ChosenTranslationLanguages() { with_.Store->LanguagesChanged = nullptr; }

void ChosenTranslationLanguages::RefreshOrKeep() {
  try {
    Refresh();
  } catch (const CoreRefusedException& refusal) {
    AppLog::Note(QStringLiteral("языки перевода: ") + refusal.LogMessage());
  }
}

CoreBridge::TranslationLanguagesSummaryRecord ChosenTranslationLanguages::Snapshot() const {
  const std::lock_guard guard(lock_);
  return snapshot_;
}

void ChosenTranslationLanguages::Refresh() {
  // The build runs without the lock, since it reads files and calls the core; the lock is held
  // just for the swap.
  CoreBridge::TranslationLanguagesSummaryRecord built = BuildSnapshot();
  {
    const std::lock_guard guard(lock_);
    snapshot_ = std::move(built);
  }
  // Raised after the lock is released: a directly connected slot that calls Snapshot would
  // otherwise deadlock on the same mutex.
  Q_EMIT Changed();
}

// For an id in both lists the catalogue's entry wins. A catalogue of a, b with b, c installed
// gives a, b, c, where b has the catalogue's size and routes. Before a catalogue has been read,
// the result is the installed models alone.
QList<CatalogModel> ChosenTranslationLanguages::MergedCatalog(const QList<CatalogModel>& installed) {
  QList<CatalogModel> merged;
  if (const std::shared_ptr<const QList<TranslationCatalog::Model>> latest = TranslationCatalog::Latest()) {
    for (const TranslationCatalog::Model& model : *latest) {
      CatalogModel entry{model.Id, model.Bytes, {}};
      for (const TranslationCatalog::Route& route : model.Routes) entry.Routes.append({route.From, route.To});
      merged.append(entry);
    }
  }
  for (const CatalogModel& model : installed) {
    const bool listed = std::any_of(merged.cbegin(), merged.cend(), [&model](const CatalogModel& known) { return known.Id == model.Id; });
    if (!listed) merged.append(model);
  }
  return merged;
}

QStringList ChosenTranslationLanguages::Targets() const {
  // With exceptions turned off, malformed JSON becomes a discarded value, which is not an object
  // and so yields no targets.
  const nlohmann::json style = nlohmann::json::parse(with_.Store->Current().Style.toStdString(), nullptr, false);
  QStringList targets;
  if (!style.is_object() || !style.contains("targets") || !style["targets"].is_array()) return targets;
  // Entries that are not strings or are empty are skipped: ["de", "", 5, "fr"] gives de, fr.
  // Duplicates survive here and are removed by BuildSnapshot.
  for (const nlohmann::json& target : style["targets"]) {
    if (target.is_string() && !target.get<std::string>().empty()) targets.append(QString::fromStdString(target.get<std::string>()));
  }
  return targets;
}

CoreBridge::TranslationLanguagesSummaryRecord ChosenTranslationLanguages::BuildSnapshot() const {
  const QList<CatalogModel> installed = DictationTranslator::InstalledModels(with_.Folders);
  const QList<CatalogModel> catalog = MergedCatalog(installed);
  QStringList installedIds;
  for (const CatalogModel& model : installed) installedIds.append(model.Id);
  QStringList catalogIds;
  for (const CatalogModel& model : catalog) catalogIds.append(model.Id);
  const bool complete = TranslationCatalog::Latest() != nullptr;

  const QStringList languages = Distinct(Targets());
  const QList<LanguageDirection> directions = CoreBridge::TranslationLanguagesDirections(languages);
  // The same directions are planned twice. The first plan counts only installed models and gives
  // the present state; the second treats the whole catalogue as installed and so gives the models
  // each route would use once everything is downloaded.
  const QList<CoreBridge::DetailedRoutePlan> real = CoreBridge::TranslationRoutePlans(Bridge, catalog, installedIds, directions);
  const QList<CoreBridge::DetailedRoutePlan> prepared = CoreBridge::TranslationRoutePlans(Bridge, catalog, catalogIds, directions);
  QList<CoreBridge::TranslationDirectionEntry> entries;
  for (qsizetype i = 0; i < directions.size(); ++i) {
    CoreBridge::TranslationDirectionEntry entry;
    entry.From = directions[i].From;
    entry.To = directions[i].To;
    // value(i) returns a default plan if the core answered with fewer plans than directions, where
    // operator[] would be out of range.
    entry.Kind = real.value(i).Kind;
    entry.Models = real.value(i).Models;
    entry.Reason = real.value(i).Reason;
    // Only an unmet need is refined by what the coordinator knows. A running download takes
    // precedence over a recorded failure, so a retry shows as downloading rather than failed.
    if (entry.Kind == QLatin1String("needs")) {
      if (const std::optional<QString> model = ModelFor(directions[i], catalog)) {
        const auto [reported, fraction] = with_.Coordinator->Progress(*model);
        const std::optional<QString> failure = with_.Coordinator->Failure(*model);
        if (reported) {
          entry.Kind = QStringLiteral("downloading");
          entry.Progress = fraction;
        } else if (failure && !failure->isEmpty()) {
          entry.Kind = QStringLiteral("failed");
          entry.Reason = *failure;
        }
      }
    }
    // Models stay only on entries that still lack something, because MissingModelsAsync reads the
    // verdict's models as the list to download.
    if (entry.Kind != QLatin1String("needs") && entry.Kind != QLatin1String("downloading") &&
        entry.Kind != QLatin1String("failed")) {
      entry.Models.clear();
    }
    entry.RouteModelIDs = IdsOf(prepared.value(i).Models);
    entries.append(entry);
  }
  CoreBridge::TranslationLanguagesSummaryRecord snapshot =
      CoreBridge::TranslationLanguagesSummary(languages, entries, complete, QStringLiteral("localOnly"));
  snapshot.CatalogIsComplete = complete;
  return snapshot;
}

QSet<QString> ChosenTranslationLanguages::PreparingLanguages() const {
  // Jobs and snapshot are read under one lock, so the keys are matched against a single state of
  // the selection.
  const std::lock_guard guard(lock_);
  QSet<QString> preparing;
  for (auto job = jobs_.cbegin(); job != jobs_.cend(); ++job) {
    // A cancelled job stays in the map until it ends, but no longer counts as preparing.
    if (job.value()->Token().IsCancellationRequested()) continue;
    // The job for the whole selection stands for every chosen language; any other job counts only
    // while its own language is still chosen.
    if (job.key() == SelectedKey) {
      for (const QString& code : snapshot_.Languages) preparing.insert(code);
    } else if (snapshot_.Languages.contains(job.key())) {
      preparing.insert(job.key());
    }
  }
  return preparing;
}

CoreBridge::TranslationLanguageSummary ChosenTranslationLanguages::RowOf(const QString& code) const {
  // A chosen language without a verdict has not been checked yet.
  CoreBridge::TranslationLanguageSummary unchecked;
  unchecked.Readiness.Kind = QStringLiteral("notChecked");
  return Snapshot().Rows.value(code, unchecked);
}

// Three answers are possible: a list of ids to download, an empty list when the verdict is ready,
// or nullopt when it is neither ready nor backed by a known model. Callers turn nullopt into false
// without starting a job.
QCoro::Task<std::optional<QStringList>> ChosenTranslationLanguages::MissingModelsAsync(
    std::shared_ptr<ChosenTranslationLanguages> self, std::function<CoreBridge::TranslationLanguageSummary()> verdict) {
  // The verdict is a callable, so each use reads the current snapshot; after the refresh below the
  // same lambdas see the new judgement.
  const auto missing = [&verdict] { return Distinct(IdsOf(verdict().Models)); };
  const auto ready = [&verdict] { return verdict().Readiness.Kind == QLatin1String("ready"); };
  if (!missing().isEmpty() || ready()) co_return missing();
  // Until the catalogue is read no model is known for what is not installed; an unknown model is
  // never nothing to download.
  const std::function<QCoro::Task<void>()> readCatalog = self->with_.RefreshCatalog;
  co_await readCatalog();
  self->Refresh();
  if (!missing().isEmpty() || ready()) co_return missing();
  co_return std::nullopt;
}

QCoro::Task<bool> ChosenTranslationLanguages::AddAsync(QString code) { co_return co_await Add(std::move(code)); }

QCoro::Task<bool> ChosenTranslationLanguages::DownloadAsync(QString code) { co_return co_await Download(std::move(code)); }

QCoro::Task<bool> ChosenTranslationLanguages::Add(QString code) {
  // Held in the coroutine frame, this keeps the object alive across the suspensions below.
  const std::shared_ptr<ChosenTranslationLanguages> self = shared_from_this();
  with_.Store->Add(code);
  // The row for the new language must be in the snapshot before the missing models are worked out
  // from it.
  Refresh();
  const std::function<CoreBridge::TranslationLanguageSummary()> row = [self, code] { return self->RowOf(code); };
  const std::optional<QStringList> missing = co_await MissingModelsAsync(self, row);
  if (!missing) co_return false;
  co_return co_await RunAsync(self, code, *missing);
}

QCoro::Task<bool> ChosenTranslationLanguages::Download(QString code) {
  const std::shared_ptr<ChosenTranslationLanguages> self = shared_from_this();
  // Unlike Add, this never changes the selection: a code that is not chosen answers false.
  if (!Snapshot().Languages.contains(code)) co_return false;
  const std::function<CoreBridge::TranslationLanguageSummary()> row = [self, code] { return self->RowOf(code); };
  const std::optional<QStringList> missing = co_await MissingModelsAsync(self, row);
  if (!missing) co_return false;
  co_return co_await RunAsync(self, code, *missing);
}

QCoro::Task<bool> ChosenTranslationLanguages::PrepareSelectedAsync() {
  const std::shared_ptr<ChosenTranslationLanguages> self = shared_from_this();
  Refresh();
  const std::function<CoreBridge::TranslationLanguageSummary()> whole = [self] { return self->Snapshot().Summary; };
  const std::optional<QStringList> missing = co_await MissingModelsAsync(self, whole);
  if (!missing) co_return false;
  // Replaces the default connection check that RunAsync would otherwise install.
  const TranslationDownloadCoordinator::Admission always = [] { return true; };
  co_return co_await RunAsync(self, SelectedKey, *missing, always);
}

// Chooses the language without downloading anything for it.
void ChosenTranslationLanguages::Choose(const QString& code) {
  with_.Store->Add(code);
  Refresh();
}

QCoro::Task<bool> ChosenTranslationLanguages::PrepareModelAsync(QString modelId, std::function<bool()> admission) {
  // The local copy keeps the coordinator alive while the download is awaited, even if this object
  // goes away. No job is registered, so Cancel and PreparingLanguages do not see this download.
  const std::shared_ptr<TranslationDownloadCoordinator> coordinator = with_.Coordinator;
  co_return co_await coordinator->PrepareAsync(std::move(modelId), std::move(admission));
}

void ChosenTranslationLanguages::Cancel(const QString& code) {
  {
    const std::lock_guard guard(lock_);
    const auto running = jobs_.constFind(code);
    if (running == jobs_.constEnd()) return;
    // The entry stays until the job itself ends.
    running.value()->Cancel();
  }
  // The lock's scope has closed by now; Refresh takes the same mutex.
  Refresh();
}

QStringList ChosenTranslationLanguages::InstalledIds() const {
  return AppFolders::InstalledTranslationModels(with_.Folders.TranslationModels);
}

QString ChosenTranslationLanguages::ModelFolder(const QString& id) const {
  return QDir(with_.Folders.TranslationModels).filePath(id);
}

QStringList ChosenTranslationLanguages::UnusedModelIds() const {
  const CoreBridge::TranslationLanguagesSummaryRecord snapshot = Snapshot();
  QStringList unused;
  for (const QString& id : InstalledIds()) {
    // An id with no entry in ModelUsers reads as an empty list and so counts as unused. The
    // built-in model is never reported.
    if (id != DictationTranslator::BuiltInId && snapshot.ModelUsers.value(id).isEmpty()) unused.append(id);
  }
  return unused;
}

std::optional<UnusedFilesOffer> ChosenTranslationLanguages::Remove(const QString& code) {
  const CoreBridge::TranslationLanguagesSummaryRecord before = Snapshot();
  if (!before.Languages.contains(code)) return std::nullopt;
  // Remembers which models had a user before the removal, so the offer covers only what this
  // removal frees. If de uses a and b, and fr uses b, removing de offers a; a model that was
  // already unused is left out.
  QSet<QString> usedBefore;
  for (auto users = before.ModelUsers.cbegin(); users != before.ModelUsers.cend(); ++users) {
    if (!users.value().isEmpty()) usedBefore.insert(users.key());
  }
  with_.Store->Remove(code);
  Cancel(code);
  // Cancel returns without a rebuild when no job was running, so the snapshot is refreshed here in
  // either case before it is compared.
  Refresh();
  // The core may keep a language (the last one, say): then nothing was freed.
  if (Snapshot().Languages == before.Languages) return std::nullopt;
  UnusedFilesOffer offer{{}, 0, code};
  for (const QString& id : UnusedModelIds()) {
    if (!usedBefore.contains(id)) continue;
    offer.ModelIds.append(id);
    offer.Bytes += FolderBytes(ModelFolder(id));
  }
  if (offer.ModelIds.isEmpty()) return std::nullopt;
  return offer;
}

QCoro::Task<void> ChosenTranslationLanguages::DeleteAsync(UnusedFilesOffer offer) {
  const std::shared_ptr<ChosenTranslationLanguages> self = shared_from_this();
  // A model that a language chosen in the meantime uses again is kept.
  for (const QString& id : UnusedModelIds()) {
    if (offer.ModelIds.contains(id)) co_await DeleteFilesAsync(self, id);
  }
  Refresh();
}

QCoro::Task<void> ChosenTranslationLanguages::DeleteModelAsync(QString id) {
  const std::shared_ptr<ChosenTranslationLanguages> self = shared_from_this();
  // Only an id from the installed list gets as far as building a folder path and deleting it.
  if (id == DictationTranslator::BuiltInId || !InstalledIds().contains(id)) co_return;
  co_await DeleteFilesAsync(self, id);
  Refresh();
}

QCoro::Task<void> ChosenTranslationLanguages::DeleteFilesAsync(std::shared_ptr<ChosenTranslationLanguages> self, QString id) {
  // The order matters: downloads stop first so that none writes into the folder, then the callback
  // lets holders close the model, and only then are the files deleted.
  co_await self->with_.Coordinator->RemoveAsync(id);
  if (self->with_.OnModelRemoved) self->with_.OnModelRemoved(id);
  // A folder in use or protected stays, and still counts as an installed model.
  std::error_code failure;
  // The error_code overload reports a file system failure without throwing, so it is logged and
  // the caller goes on to refresh.
  std::filesystem::remove_all(QFile::encodeName(self->ModelFolder(id)).toStdString(), failure);
  if (failure) AppLog::Note(QStringLiteral("словарь не удалился: ") + id + QStringLiteral(" — ") + QString::fromStdString(failure.message()));
}

QCoro::Task<bool> ChosenTranslationLanguages::RunAsync(std::shared_ptr<ChosenTranslationLanguages> self, QString key,
                                                       QStringList models, TranslationDownloadCoordinator::Admission admission) {
  // Nothing to download counts as ready, and no job is registered.
  if (models.isEmpty()) co_return true;
  if (!admission) {
    // The check is copied into the admission and runs when the admission is called, not when the
    // job is created.
    const std::function<bool()> allows = self->with_.AllowsAutomaticDownloads;
    admission = [allows] { return allows(); };
  }
  const auto source = std::make_shared<CancellationSource>();
  std::shared_ptr<CancellationSource> replaced;
  {
    const std::lock_guard guard(self->lock_);
    // Gives null when the key has no job yet. Lookup and insertion share one lock, so two starts
    // for one key cannot both miss each other.
    replaced = self->jobs_.value(key);
    self->jobs_.insert(key, source);
  }
  // Every model starts at once; the coordinator shares a download with other callers of it. The
  // job replaced lets go of its models only once this one waits for them too, so that a download
  // of a model both want goes on instead of starting again.
  std::vector<QCoro::Task<bool>> downloads;
  for (const QString& model : models) downloads.push_back(self->with_.Coordinator->PrepareAsync(model, admission, source->Token()));
  if (replaced) replaced->Cancel();
  // Announces the job, now that PreparingLanguages can find it.
  self->RefreshOrKeep();
  bool ready = true;
  std::exception_ptr failure;
  try {
    for (QCoro::Task<bool>& download : downloads) {
      // Awaited before it is combined with ready, so one download answering false does not skip
      // the wait for the rest.
      const bool done = co_await download;
      ready = ready && done;
    }
  } catch (...) {
    // The failure is held back until the job's entry is gone and the snapshot rebuilt, then
    // rethrown to the caller.
    failure = std::current_exception();
  }
  {
    const std::lock_guard guard(self->lock_);
    // A newer job may have taken this key. Comparing the source keeps a replaced job, which ends
    // later, from removing its successor's entry.
    if (self->jobs_.value(key) == source) self->jobs_.remove(key);
  }
  self->RefreshOrKeep();
  if (failure) std::rethrow_exception(failure);
  co_return ready;
}
