#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QMap>
#include <QtCore/QObject>

#include <functional>
#include <memory>
#include <mutex>

#include "Foundation/Cancellation.h"
#include "Foundation/Stores/TranslationLanguagesStore.h"
#include "Translation/DictationTranslator.h"
#include "Translation/TranslationDownloadCoordinator.h"
#include "Translation/TranslationLanguagesModel.h"

// The user's chosen translation languages with the readiness of the models behind them: gathers
// the facts (the chosen languages, the directions between them, the downloadable catalogue, the
// installed models, running downloads and their failures), lets the core judge them into a
// snapshot, and downloads what a language still needs through the download coordinator. The
// snapshot is rebuilt, and `Changed` raised, after every change of the store and every report of
// the coordinator, on the thread that made it: subscribers that draw move to the UI thread first.
class ChosenTranslationLanguages : public QObject,
                                   public TranslationLanguagesModel,
                                   public std::enable_shared_from_this<ChosenTranslationLanguages> {
  Q_OBJECT
 public:
  struct Wiring {
    std::shared_ptr<TranslationLanguagesStore> Store = std::make_shared<TranslationLanguagesStore>();
    std::shared_ptr<TranslationDownloadCoordinator> Coordinator = std::make_shared<TranslationDownloadCoordinator>();
    // Where the installed models are read from.
    DictationTranslator::Folders Folders = DictationTranslator::Folders::Default();
    // Whether a download may start by itself: only on a connection known to cost nothing.
    std::function<bool()> AllowsAutomaticDownloads;
    // Called with a model's id after its downloads stopped and before its folder is deleted, so
    // that whoever holds it open closes it first.
    std::function<void(const QString&)> OnModelRemoved;
    // Reads the downloadable catalogue into the process's cache; default
    // `TranslationAvailability::RefreshCatalog`. Its failures reach whoever asked for a download.
    std::function<QCoro::Task<void>()> RefreshCatalog;
  };

  // Builds the first snapshot at once; the core's refusal reaches the caller.
  explicit ChosenTranslationLanguages(Wiring wiring);
  ~ChosenTranslationLanguages() override;

  CoreBridge::TranslationLanguagesSummaryRecord Snapshot() const override;
  QSet<QString> PreparingLanguages() const override;
  QCoro::Task<bool> AddAsync(QString code) override;
  QCoro::Task<bool> DownloadAsync(QString code) override;
  // The same, answering whether every model the language needs is ready at the end.
  QCoro::Task<bool> Add(QString code);
  QCoro::Task<bool> Download(QString code);
  // Downloads everything the whole selection still needs, whatever the connection costs; yes when
  // all of it is ready.
  QCoro::Task<bool> PrepareSelectedAsync();
  void Choose(const QString& code) override;
  // A job for the whole selection is not this language's: it keeps running.
  void Cancel(const QString& code) override;
  // None when the language is not chosen, the core kept it, or it frees no model. The language
  // is removed whatever becomes of the offer.
  std::optional<UnusedFilesOffer> Remove(const QString& code) override;
  QCoro::Task<void> DeleteAsync(UnusedFilesOffer offer) override;
  QCoro::Task<void> DeleteModelAsync(QString id) override;
  QStringList UnusedModelIds() const override;
  // Rebuilds the snapshot and raises `Changed`; a refusal of the core keeps the previous one.
  void Refresh() override;
  QCoro::Task<bool> PrepareModelAsync(QString modelId, std::function<bool()> admission) override;
  // A new snapshot for the store's current languages; neither kept nor announced.
  CoreBridge::TranslationLanguagesSummaryRecord BuildSnapshot() const;
  // The downloadable catalogue followed by the installed models it lacks.
  static QList<CoreBridge::CatalogModel> MergedCatalog(const QList<CoreBridge::CatalogModel>& installed);

 Q_SIGNALS:
  void Changed();

 private:
  // For the store's and the coordinator's events: a refusal of the core is logged, and the
  // previous snapshot stays.
  void RefreshOrKeep();
  QStringList Targets() const;
  // What a verdict still has to download; none when it needs something that no known model
  // provides. Such a verdict is judged again over a freshly read catalogue first.
  static QCoro::Task<std::optional<QStringList>> MissingModelsAsync(
      std::shared_ptr<ChosenTranslationLanguages> self, std::function<CoreBridge::TranslationLanguageSummary()> verdict);
  CoreBridge::TranslationLanguageSummary RowOf(const QString& code) const;
  static QCoro::Task<bool> RunAsync(std::shared_ptr<ChosenTranslationLanguages> self, QString key, QStringList models,
                                    TranslationDownloadCoordinator::Admission admission = {});
  QStringList InstalledIds() const;
  QString ModelFolder(const QString& id) const;
  static QCoro::Task<void> DeleteFilesAsync(std::shared_ptr<ChosenTranslationLanguages> self, QString id);

  Wiring with_;
  mutable std::mutex lock_;
  CoreBridge::TranslationLanguagesSummaryRecord snapshot_;
  // One cancellation per running download job, by language, or by `SelectedKey` for the job of
  // the whole selection.
  QMap<QString, std::shared_ptr<CancellationSource>> jobs_;
};
