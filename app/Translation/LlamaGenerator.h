#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>

#include "Foundation/CoreBridge/LocalLanguageModel.h"

class NativeModule;
struct llb_handle;

// One open local language model, held through the language-model bridge. Not safe for concurrent
// use: its one user serialises every call. Refusals, and a missing or outdated bridge library,
// are `SystemFailureException`s with Russian texts.
class LlamaGenerator {
 public:
  // `library` is the bridge; by default the one beside the program.
  LlamaGenerator(const QString& weightsPath, std::int32_t contextSize, NativeModule* library = nullptr);
  LlamaGenerator(const LlamaGenerator&) = delete;
  LlamaGenerator& operator=(const LlamaGenerator&) = delete;
  ~LlamaGenerator();

  // `plain` switches the model's thinking step off; `adapter` names the core's prompt format.
  QString Answer(const QString& system, const QString& user, const CoreBridge::SamplingSettings& sampling,
                 std::int32_t maxTokens, bool plain, const QString& adapter);
  // One score per candidate after the left context, in order.
  QList<double> ScoreWords(const QString& left, const QStringList& candidates);
  std::int32_t LastTokens() const;
  double LastSeconds() const;
  void Dispose();

 private:
  // The entry; NotAvailable with `missing` when the library lacks it, or with the missing-library
  // text when the library itself cannot be loaded.
  void* Entry(const char* name, const QString& missing) const;
  // The bridge's reason for the calling thread's last failure.
  QString LastError() const;
  // The bridge's "llb_free", looked up on first use.
  void (*Release())(char*);

  NativeModule& library_;
  llb_handle* handle_ = nullptr;
  char* (*generate_)(llb_handle*, const char*, std::int32_t, std::int32_t, float, std::uint32_t, float, std::int32_t) = nullptr;
  void (*release_)(char*) = nullptr;
};
