/*
 * Lets tests drive code that needs a languages model without real downloads or files. A test fills
 * the public answer fields, passes the object on, and then reads `calls`, where the operations
 * append one line each in the order they ran. The operations leave `snapshot` as it is, so a test
 * that needs a new state after an add or a removal must set it itself.
 */
#pragma once

#include <QtCore/QStringList>

#include "Translation/TranslationLanguagesModel.h"

// A languages model that answers a set snapshot and records which operations ran for which code.
class FakeLanguagesModel : public TranslationLanguagesModel {
 public:
  CoreBridge::TranslationLanguagesSummaryRecord Snapshot() const override { return snapshot; }
  // No language is ever being prepared here, even after `DownloadAsync` was called.
  QSet<QString> PreparingLanguages() const override { return {}; }
  QCoro::Task<bool> AddAsync(QString code) override {
    calls.append(QStringLiteral("add ") + code);
    // Nothing is awaited before this point, so the task finishes without an event loop.
    co_return addAnswer;
  }
  QCoro::Task<bool> DownloadAsync(QString code) override {
    calls.append(QStringLiteral("download ") + code);
    co_return true;
  }

  void Choose(const QString& code) override { calls.append(QStringLiteral("choose ") + code); }
  void Cancel(const QString& code) override { calls.append(QStringLiteral("cancel ") + code); }
  std::optional<UnusedFilesOffer> Remove(const QString& code) override {
    calls.append(QStringLiteral("remove ") + code);
    // The offer is not used up: a second `Remove` returns the same one.
    return offer;
  }
  // The parameter hides the field of the same name, so the log shows the ids the caller passed,
  // for example "delete a,b".
  QCoro::Task<void> DeleteAsync(UnusedFilesOffer offer) override {
    calls.append(QStringLiteral("delete ") + offer.ModelIds.join(QLatin1Char(',')));
    co_return;
  }
  QCoro::Task<void> DeleteModelAsync(QString id) override {
    calls.append(QStringLiteral("delete model ") + id);
    co_return;
  }
  QStringList UnusedModelIds() const override { return unused; }
  void Refresh() override { calls.append(QStringLiteral("refresh")); }
  // The callback has no name because it is never called.
  QCoro::Task<bool> PrepareModelAsync(QString modelId, std::function<bool()>) override {
    calls.append(QStringLiteral("prepare ") + modelId);
    co_return true;
  }

  CoreBridge::TranslationLanguagesSummaryRecord snapshot;
  // What `AddAsync` answers.
  bool addAnswer = true;
  // What `Remove` answers.
  std::optional<UnusedFilesOffer> offer;
  // What `UnusedModelIds` answers.
  QStringList unused;
  // One line per operation, the verb first and then the code or id. Plain reads such as `Snapshot`
  // and `UnusedModelIds` leave no entry.
  QStringList calls;
};
