// The local language models card of the models section: the catalogue's models with their
// ratings and sizes, each downloaded, cancelled, made active or deleted from its row.
#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

#include <algorithm>
#include <vector>

#include "Foundation/AppFolders.h"
#include "Foundation/Cancellation.h"
#include "Foundation/Network/PelkoHttp.h"
#include "Settings/SettingsBlocks.h"
#include "Settings/SettingsWindow.h"
#include "Speech/ModelDownload.h"
#include "Translation/IntelligenceModelStore.h"
#include "Windows/DisplayFacts.h"
#include "Foundation/Unawaited.h"

// Shows the catalogue's language models and carries out what is pressed on their rows.
// LanguageModelsCard publishes the installed models at once and FillLanguageModels replaces them
// when the catalogue answers; both go to the view as one property through PublishLanguageModels. A
// press comes back as an id, and LanguageModelAction removes, chooses, cancels or downloads by the
// state of the store and of the running downloads. A download can outlive its window, so a list
// shared by all windows lets a later one take over its row. That list has no lock, so its users
// must stay on one thread.
std::map<QString, std::weak_ptr<SettingsWindow::LanguageModelDownload>>& SettingsWindow::LanguageModelDownloads() {
  // The entries are weak: the coroutine owns its download, and the list merely lets others find
  // it.
  static std::map<QString, std::weak_ptr<LanguageModelDownload>> running;
  return running;
}

// Null means that nothing runs under this id, whether there is no entry or the entry's download
// has already gone.
std::shared_ptr<SettingsWindow::LanguageModelDownload> SettingsWindow::RunningLanguageModelDownload(const QString& id) {
  const auto found = LanguageModelDownloads().find(id);
  return found == LanguageModelDownloads().end() ? nullptr : found->second.lock();
}

void SettingsWindow::CancelLanguageModelDownloads() {
  // Taken out first: a download told to stop may end at once and touch the list.
  const std::map<QString, std::weak_ptr<LanguageModelDownload>> running = std::exchange(LanguageModelDownloads(), {});
  for (const auto& [id, download] : running) {
    // The locked pointer keeps the download alive until Cancel has returned.
    if (const std::shared_ptr<LanguageModelDownload> alive = download.lock()) alive->Cancel.Cancel();
  }
}

// The result is five characters long for any count: 3 gives three filled and two hollow stars, 7
// gives five filled, -1 gives five hollow.
QString SettingsWindow::Stars(int count) {
  const int filled = std::clamp(count, 0, 5);
  return QString(filled, QChar(0x2605)) + QString(5 - filled, QChar(0x2606));
}

// The catalogue lives in this coroutine's frame, so its task is awaited here and not handed on.
// The client is taken by reference and must outlive the task; DownloadLanguageModel holds it for
// that long.
QCoro::Task<QString> SettingsWindow::ManifestJson(PelkoHttp& http, QString modelId, CancellationToken cancel) {
  IntelligenceCatalog catalog(&http);
  co_return co_await catalog.ManifestTextAsync(std::move(modelId), cancel);
}

IntelligenceModelStore SettingsWindow::LanguageModelStore() const {
  return IntelligenceModelStore(places_.IntelligenceModels.isEmpty() ? AppFolders::get_IntelligenceModels()
                                                                     : places_.IntelligenceModels);
}

// The two coroutines that call this dispose of the client they received when their work ends.
std::shared_ptr<PelkoHttp> SettingsWindow::NewHttp() const {
  return places_.Http ? places_.Http() : std::make_shared<PelkoHttp>();
}

// The card returned holds just a placeholder kind; the rows themselves travel in the view's
// languageModels property.
QVariantMap SettingsWindow::LanguageModelsCard() {
  auto list = std::make_shared<LanguageModelRows>();
  const IntelligenceModelStore store = LanguageModelStore();
  // Before the catalogue answers, the id serves as the name too, and the zero ratings are drawn as
  // hollow stars.
  for (const QString& id : store.Installed()) list->Rows.push_back(LanguageModelRow({id, id, store.Bytes(id), 0, 0}));
  list->Status = Text("downloads.status.checking");
  // Must be set before publishing, which reads this member and does nothing while it is null.
  languageModels_ = list;
  PublishLanguageModels();
  Unawaited::Run(FillLanguageModels(QPointer<SettingsWindow>(this), list));
  return SettingsBlocks::Card({QVariantMap{{QStringLiteral("kind"), QStringLiteral("languageModels")}}});
}

QCoro::Task<void> SettingsWindow::FillLanguageModels(QPointer<SettingsWindow> self, std::shared_ptr<LanguageModelRows> list) {
  const std::shared_ptr<PelkoHttp> http = self->NewHttp();
  // Stays empty when the request failed, which is different from a catalogue with no models: that
  // one clears the rows and the status line.
  std::optional<QList<IntelligenceCatalog::Model>> models;
  try {
    IntelligenceCatalog catalog(http.get());
    models = co_await catalog.ModelsAsync();
  } catch (const std::exception& failure) {
    if (self) self->Report(failure);
  }
  // Comes before the window check so that the client is released even when the window closed
  // during the request.
  http->Dispose();
  if (!self) co_return;
  if (models) {
    // An installed model the catalogue no longer lists goes with the status line.
    list->Rows.clear();
    for (const IntelligenceCatalog::Model& model : *models) {
      const std::shared_ptr<LanguageModelRowState> row = self->LanguageModelRow(model);
      // A download another window started goes on painting this row.
      if (const std::shared_ptr<LanguageModelDownload> running = RunningLanguageModelDownload(model.Id)) {
        // The download reads Window and Row anew at each progress report, so pointing them here is
        // enough to move its percentages and its final status to this row.
        running->Window = self;
        running->Row = row;
        row->Status = self->Text("downloads.status.downloading");
        row->Caption = self->Text("downloads.action.cancel");
      }
      list->Rows.push_back(row);
    }
    list->Status.clear();
  } else {
    // The rows of the installed models stay, so those can still be chosen or deleted without the
    // catalogue.
    list->Status = self->Text("downloads.status.failed");
  }
  self->PublishLanguageModels();
}

// Chosen is tested before installed, since an active model offers deletion and another installed
// one offers activation. The caption has to name what LanguageModelAction will do for the same
// state.
std::shared_ptr<SettingsWindow::LanguageModelRowState> SettingsWindow::LanguageModelRow(const IntelligenceCatalog::Model& entry) const {
  auto row = std::make_shared<LanguageModelRowState>();
  row->Entry = entry;
  const IntelligenceModelStore store = LanguageModelStore();
  if (store.Chosen() == entry.Id) {
    row->Status = Text("localAI.status.active");
    row->Caption = Text("localAI.action.delete");
  } else if (store.IsInstalled(entry.Id)) {
    row->Status = Text("downloads.status.ready");
    row->Caption = Text("localAI.action.makeActive");
  } else {
    row->Status = Text("downloads.status.notStarted");
    row->Caption = Text("downloads.action.download");
  }
  return row;
}

void SettingsWindow::PaintLanguageModel(LanguageModelRowState& row, const char* statusKey, const char* captionKey) {
  row.Status = Text(statusKey);
  row.Caption = Text(captionKey);
  PublishLanguageModels();
}

void SettingsWindow::PublishLanguageModels() {
  if (!languageModels_) return;
  QVariantList rows;
  for (const auto& row : languageModels_->Rows) {
    const IntelligenceCatalog::Model& model = row->Entry;
    const QString gap = QStringLiteral("   ");
    const QString detail = Text("localAI.rating.speed") + QLatin1Char(' ') + Stars(model.SpeedStars) + gap +
                           Text("localAI.rating.intelligence") + QLatin1Char(' ') + Stars(model.IntelligenceStars) + gap +
                           ByteSize::Spell(model.Bytes);
    rows.append(QVariantMap{{QStringLiteral("id"), model.Id},
                            {QStringLiteral("name"), model.DisplayName},
                            {QStringLiteral("detail"), detail},
                            {QStringLiteral("status"), row->Status},
                            {QStringLiteral("caption"), row->Caption}});
  }
  view_->setProperty("languageModels",
                     QVariantMap{{QStringLiteral("rows"), rows}, {QStringLiteral("status"), languageModels_->Status}});
}

void SettingsWindow::languageModelPressed(const QString& id) {
  if (!languageModels_) return;
  for (const auto& row : languageModels_->Rows) {
    if (row->Entry.Id == id) {
      // A copy of the pointer keeps the row alive even if the action replaces the list, and the
      // loop is left right after it.
      const std::shared_ptr<LanguageModelRowState> pressed = row;
      Guarded([&] { LanguageModelAction(pressed); });
      return;
    }
  }
}

// The decision rests on the store and the running downloads, not on the caption shown. An
// installed model is removed if chosen and chosen if not; otherwise a running download is
// cancelled or a new one started.
void SettingsWindow::LanguageModelAction(const std::shared_ptr<LanguageModelRowState>& row) {
  const QString& id = row->Entry.Id;
  const IntelligenceModelStore store = LanguageModelStore();
  if (store.IsInstalled(id)) {
    if (store.Chosen() == id) {
      store.Remove(id);
      PaintLanguageModel(*row, "downloads.status.notStarted", "downloads.action.download");
    } else {
      // Other rows keep what they show until the section is built again.
      store.Choose(id);
      PaintLanguageModel(*row, "localAI.status.active", "localAI.action.delete");
    }
    return;
  }
  if (const std::shared_ptr<LanguageModelDownload> running = RunningLanguageModelDownload(id)) {
    // Nothing is painted here: the coroutine paints the cancelled status once it has stopped.
    running->Cancel.Cancel();
    return;
  }
  auto download = std::make_shared<LanguageModelDownload>();
  download->Window = this;
  download->Row = row;
  // Listed and painted before the start, because the coroutine runs at once up to its first
  // suspension. If it ended that early, a later entry or a later "downloading" status would
  // overwrite its result.
  LanguageModelDownloads()[id] = download;
  PaintLanguageModel(*row, "downloads.status.downloading", "downloads.action.cancel");
  Unawaited::Run(DownloadLanguageModel(download));
}

// The parameter is what owns the download while it runs. Store and client are taken from the
// window before the first suspension, since the window may be gone afterwards while the files go
// on loading.
QCoro::Task<void> SettingsWindow::DownloadLanguageModel(std::shared_ptr<LanguageModelDownload> download) {
  const QString id = download->Row->Entry.Id;
  const IntelligenceModelStore store = download->Window->LanguageModelStore();
  const std::shared_ptr<PelkoHttp> http = download->Window->NewHttp();
  const CancellationToken token = download->Cancel.Token();
  std::exception_ptr failure;
  bool cancelled = false;
  try {
    // The manifest kept is the very one whose files were checked, read once.
    const QString text = co_await ManifestJson(*http, id, token);
    const IntelligenceCatalog::Manifest manifest = IntelligenceCatalog::ParseManifest(text);
    const std::optional<QString> folder = store.ManifestFile(id);
    if (!folder) throw std::invalid_argument("id");
    // The path of the manifest is cut after its last slash: "models/a/manifest.json" gives
    // "models/a/", where the model's files go too.
    const QString target = folder->left(folder->lastIndexOf(QLatin1Char('/')) + 1);
    ModelDownload files;
    for (const IntelligenceCatalog::File& file : manifest.Files) {
      // The size is held at 1 or more so that a file listed with 0 bytes does not divide by zero.
      // The percentage is per file and truncated: 199 of 200 bytes reads 99%, and the next file
      // starts again from its own count.
      const ModelDownload::Progress progress = [download, size = std::max<std::int64_t>(file.Bytes, 1)](std::int64_t done) {
        download->Row->Status = QString::number(done * 100 / size) + QLatin1Char('%');
        if (download->Window) download->Window->PublishLanguageModels();
      };
      const ModelDownload::Source source{file.Url, file.Name, file.Bytes, file.Sha256};
      co_await files.DownloadAsync(source, target + file.Name, progress, token);
    }
    // Reached after the last file has arrived, so a cancelled or failed download writes no
    // manifest.
    store.KeepManifest(id, text);
  } catch (const OperationCanceledException&) {
    cancelled = true;
  } catch (...) {
    // A cancellation can surface as another kind of exception, for instance from the network, so
    // the token has the last word.
    cancelled = token.IsCancellationRequested();
    if (!cancelled) failure = std::current_exception();
  }
  http->Dispose();
  // Erases just its own entry: after CancelLanguageModelDownloads has emptied the list, a newer
  // download may stand under the same id.
  if (const auto listed = LanguageModelDownloads().find(id);
      listed != LanguageModelDownloads().end() && listed->second.lock() == download) {
    LanguageModelDownloads().erase(listed);
  }
  // Read now rather than at the start, because FillLanguageModels may have handed the download to
  // another window and row.
  const QPointer<SettingsWindow> self = download->Window;
  const std::shared_ptr<LanguageModelRowState> row = download->Row;
  if (!self) co_return;
  if (cancelled) {
    self->PaintLanguageModel(*row, "downloads.status.cancelled", "downloads.action.download");
  } else if (failure) {
    row->Status = self->strings_.get_Item(DownloadFailure::KeyFor(failure));
    row->Caption = self->Text("downloads.action.retry");
    self->PublishLanguageModels();
    // Rethrown because Report takes a std::exception; anything else is told by the row's status
    // alone.
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& thrown) {
      self->Report(thrown);
    } catch (...) {
    }
  } else {
    // A finished download is not made active by itself; that takes another press.
    self->PaintLanguageModel(*row, "downloads.status.ready", "localAI.action.makeActive");
  }
}
