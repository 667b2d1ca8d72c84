#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QSet>
#include <QtCore/QString>

#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"

// The chosen translation languages with their readiness, and the downloads that make a language
// usable. The HUD offers its candidates and downloads through it.
class TranslationLanguagesModel {
 public:
  virtual ~TranslationLanguagesModel() = default;
  // The chosen languages in order, each with its readiness, and the candidates that can be added.
  virtual CoreBridge::TranslationLanguagesSummaryRecord Snapshot() const = 0;
  // The codes whose models are being prepared now.
  virtual QSet<QString> PreparingLanguages() const = 0;
  // Adds the language to the chosen ones and downloads its missing models.
  virtual QCoro::Task<void> AddAsync(QString code) = 0;
  // Downloads the missing models of a chosen language.
  virtual QCoro::Task<void> DownloadAsync(QString code) = 0;
};
