#pragma once

#include <QtCore/QStringList>

#include "Translation/TranslationLanguagesModel.h"

// A languages model that answers a set snapshot and records which operations ran for which code.
class FakeLanguagesModel : public TranslationLanguagesModel {
 public:
  CoreBridge::TranslationLanguagesSummaryRecord Snapshot() const override { return snapshot; }
  QSet<QString> PreparingLanguages() const override { return {}; }
  QCoro::Task<void> AddAsync(QString code) override {
    calls.append(QStringLiteral("add ") + code);
    co_return;
  }
  QCoro::Task<void> DownloadAsync(QString code) override {
    calls.append(QStringLiteral("download ") + code);
    co_return;
  }

  CoreBridge::TranslationLanguagesSummaryRecord snapshot;
  QStringList calls;
};
