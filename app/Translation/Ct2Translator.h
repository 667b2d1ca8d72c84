#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

class NativeModule;
struct ct2b_handle;

// One open translation model, held through the translation bridge. Any number of threads may
// translate with one instance at once; `Dispose` waits for the calls in flight. Refusals are
// `SystemFailureException`s with Russian texts; a missing bridge library or entry reaches the
// caller as the loader's `NativeLoadError`.
class Ct2Translator {
 public:
  struct Variant {
    QString Text;
    float Score = 0;
    // Two NaN scores count as equal.
    bool operator==(const Variant& other) const;
  };

  // `library` is the bridge; by default the one beside the program.
  static std::shared_ptr<Ct2Translator> Open(const QString& modelDirectory, const QString& sourceSpm,
                                             const QString& targetSpm, int threadsPerReplica, int replicas,
                                             NativeModule* library = nullptr);

  Ct2Translator(const Ct2Translator&) = delete;
  Ct2Translator& operator=(const Ct2Translator&) = delete;
  ~Ct2Translator();

  QString Translate(const QString& text, const std::optional<QString>& targetToken, int beamSize);
  // Best first, as the engine orders them.
  QList<Variant> TranslateVariants(const QString& text, const std::optional<QString>& targetToken, int count);
  // A number no other translator of this run has: remembered sentences are tied to it.
  std::uint64_t Identity() const { return identity_; }
  // Closes the handle once no translation is in flight; later calls do nothing.
  void Dispose();

 private:
  Ct2Translator(NativeModule& library, ct2b_handle* handle);

  // Counts a call as in flight for its lifetime; refuses a disposed translator.
  class InFlight;

  NativeModule& library_;
  ct2b_handle* handle_;
  std::atomic<int> inFlight_{0};
  std::atomic<bool> disposed_{false};
  std::uint64_t identity_;
};
