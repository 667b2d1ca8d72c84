#pragma once

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThreadPool>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"
#include "Translation/Ct2Translator.h"
#include "Translation/SentenceMemory.h"

class ServiceHealth;

// The program's one translation service: every translation it makes goes through here, on local
// models only. It picks the model or chain of models for a direction, opens and keeps them, and
// translates sentence by sentence, remembering finished sentences. Called from many threads; the
// lock covers only the table of open models, never a translation.
class DictationTranslator {
 public:
  // Where models are looked for: the program's folder (the built-in model may ship in its
  // "models" folder) and the translation models folder of the data folder.
  struct Folders {
    QString Program;
    QString TranslationModels;
    static Folders Default();
  };

  struct Leg {
    std::shared_ptr<Ct2Translator> Translator;
    std::optional<QString> TargetToken;
    bool operator==(const Leg& other) const {
      return Translator == other.Translator && TargetToken == other.TargetToken;
    }
  };

  // What `Translate` reports beside the text: a Russian failure text and a reason word ("",
  // "noDirectRoute" or "failed").
  struct Outcome {
    QString Message;
    QString Reason;
  };

  static const QString BuiltInId;  // "tc-big/zle-en@1"
  static const QStringList BuiltInSources;
  // 2 on machines with 4 or more logical processors, else 1: threads per model and the most
  // sentences of one call translated at once.
  static int EngineThreads();
  // 2 on machines with 8 or more logical processors, else 1; for meeting translation.
  static int MeetingTranslationThreads();

  explicit DictationTranslator(Folders folders = Folders::Default(), ServiceHealth* health = nullptr);
  DictationTranslator(const DictationTranslator&) = delete;
  DictationTranslator& operator=(const DictationTranslator&) = delete;
  ~DictationTranslator();

  // The translation, or the text handed in when it failed (the outcome says why).
  QString Translate(const QString& text, const QString& target, const QStringList& sources, Outcome& outcome,
                    bool parallel = false);
  // Up to 8 variants, best first; empty without a one-model route or on an engine failure.
  QList<Ct2Translator::Variant> TranslateVariants(const QString& text, const QString& source, const QString& target);
  // One list of variants per text; empty as a whole once `cancelled` answers true.
  QList<QList<Ct2Translator::Variant>> TranslateVariantsBatch(const QStringList& texts, const QString& source,
                                                              const QString& target,
                                                              const std::function<bool()>& cancelled);

  static QStringList AvailableTargets(const Folders& folders = Folders::Default());
  static QList<CoreBridge::CatalogModel> InstalledModels(const Folders& folders = Folders::Default());
  // The built-in model's folder, or none.
  static std::optional<QString> Place(const Folders& folders = Folders::Default());

  // Opens the built-in model on the thread pool.
  void WarmUp();
  // Closes a downloaded model if it is open (waiting for its translations in flight).
  void ReleaseModel(const QString& id);
  void Dispose();
  ServiceHealth& Health() const { return health_; }
  const SentenceMemory& Memory() const { return memory_; }

 private:
  using Route = QList<Leg>;

  std::optional<Route> For(const QString& target, const QStringList& sources, QString& message);
  std::optional<Leg> OpenLeg(const QString& id, const QString& source, const QString& target, QString& message);
  std::shared_ptr<Ct2Translator> OpenBuiltIn();
  QString BySentences(const QString& text, const std::function<QString(const QString&)>& translate,
                      const QString& routeKey, int parallelism);
  static QString Through(const Route& route, const QString& text);
  static QString KeyOf(const Route& route);

  Folders folders_;
  ServiceHealth& health_;
  std::mutex lock_;
  std::shared_ptr<Ct2Translator> builtIn_;
  bool builtInFailed_ = false;
  QMap<QString, std::shared_ptr<Ct2Translator>> open_;
  SentenceMemory memory_{256};
  QThreadPool sentences_;
  QThreadPool warmUp_;
};
