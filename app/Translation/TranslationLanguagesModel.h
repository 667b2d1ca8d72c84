#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <optional>

#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"

// The model files a removed language leaves without a user, offered for deletion.
struct UnusedFilesOffer {
  QStringList ModelIds;
  std::int64_t Bytes = 0;  // on disk
  QString RemovedLanguage;
  bool operator==(const UnusedFilesOffer&) const = default;
};

// The chosen translation languages with their readiness, and the downloads that make a language
// usable. The HUD offers its candidates and downloads through it, the languages card manages the
// list with it. An implementation that is a QObject with a `Changed()` signal is followed by the
// windows that show it.
class TranslationLanguagesModel {
 public:
  virtual ~TranslationLanguagesModel() = default;
  // The chosen languages in order, each with its readiness, and the candidates that can be added.
  virtual CoreBridge::TranslationLanguagesSummaryRecord Snapshot() const = 0;
  // The codes whose models are being prepared now.
  virtual QSet<QString> PreparingLanguages() const = 0;
  // Adds the language to the chosen ones and downloads its missing models; true when the
  // language is ready at the end.
  virtual QCoro::Task<bool> AddAsync(QString code) = 0;
  // Downloads the missing models of a chosen language; true when they are ready at the end, false
  // at once for a language that is not chosen.
  virtual QCoro::Task<bool> DownloadAsync(QString code) = 0;
  // Adds the language to the chosen ones and downloads nothing.
  virtual void Choose(const QString& code) = 0;
  // Cancels the download started for this language, if one runs.
  virtual void Cancel(const QString& code) = 0;
  // Removes the language; the model files nobody uses any more are offered for deletion.
  virtual std::optional<UnusedFilesOffer> Remove(const QString& code) = 0;
  // Deletes the offered models that are still unused.
  virtual QCoro::Task<void> DeleteAsync(UnusedFilesOffer offer) = 0;
  // Deletes one installed model; the built-in one and unknown ids are left alone.
  virtual QCoro::Task<void> DeleteModelAsync(QString id) = 0;
  // The installed models, in their order, that no chosen direction uses; never the built-in one.
  virtual QStringList UnusedModelIds() const = 0;
  // Judges the languages again, as after a new catalogue.
  virtual void Refresh() = 0;
  // Downloads one model through the shared downloads when the admission, asked before it starts,
  // allows; yes when the model is installed at the end.
  virtual QCoro::Task<bool> PrepareModelAsync(QString modelId, std::function<bool()> admission) = 0;
};
