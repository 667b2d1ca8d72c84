#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "Foundation/CoreBridge.h"
#include "Windows/WindowsSpellChecker.h"

class DictationTranslator;

// Gathers the alternative translations of one picked word in two stages: first the plain
// translation and the engine's n-best list merged by the core into rows, handed to the caller at
// once; then each row translated back and the spell checker's verdict, which the core turns into
// the checked list. Only the latest request counts: a new word makes every earlier request give up
// at its next step. Called on the interface thread; both stages run on pool threads.
class WordAlternativesCollector {
 public:
  using FirstStage = std::function<void(const CoreBridge::Json& rows)>;
  using SpellCheck = std::function<WindowsSpellChecker::Result(const QString& word, const QString& language)>;
  // A burst of picks costs one collection.
  static constexpr std::chrono::milliseconds Pause{400};
  static constexpr int ReverseTexts = 4;

  // Without a spell check, the system's.
  explicit WordAlternativesCollector(std::shared_ptr<DictationTranslator> translator, SpellCheck spellCheck = {},
                                     std::chrono::milliseconds pause = Pause);

  // The core's checked list, or none once a newer request has started. The core's refusals and
  // the translation service's failures pass to the caller.
  QCoro::Task<std::optional<CoreBridge::Json>> Collect(QString word, QString from, QString to, FirstStage first = {});
  // Makes a collection in progress answer none, from any thread.
  void Abandon() { ++generation_; }

 private:
  CoreBridge::Json Merged(const QString& word, const QString& from, const QString& to) const;
  CoreBridge::Json Checked(const QString& word, const QString& from, const QString& to, const CoreBridge::Json& rows,
                           int generation) const;
  bool Current(int generation) const { return generation_.load() == generation; }

  std::shared_ptr<DictationTranslator> translator_;
  SpellCheck spellCheck_;
  std::chrono::milliseconds pause_;
  std::atomic<int> generation_{0};
};
