#pragma once

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QString>

#include <cstdlib>

#include "Foundation/CoreBridge/MeetingSummaryPasses.h"
#include "Translation/IntelligenceModelStore.h"

// The tiny models the build writes for the bridges' own tests, laid out the way the program finds
// its models.
namespace ModelFixtures {

inline const QString Ct2 = QStringLiteral(PELKO_CT2_FIXTURES);
inline const QString Llama = QStringLiteral(PELKO_LLAMA_FIXTURES);

// One engine thread each: the tiny models answer at once, and the tests run beside others.
inline const bool OneEngineThread = [] {
  setenv("OPENBLAS_NUM_THREADS", "1", 0);
  setenv("PELKO_LLAMA_THREADS", "1", 0);
  return true;
}();

// A translation model folder at `folder`: the float32 fixture model with the fixtures' one
// SentencePiece model as both tokenisers. Answers the folder.
inline QString TranslationModel(const QString& folder, const QString& model = QStringLiteral("post_f32")) {
  QDir().mkpath(folder);
  for (const QString& name : QDir(Ct2 + QLatin1Char('/') + model).entryList(QDir::Files)) {
    QFile::copy(Ct2 + QLatin1Char('/') + model + QLatin1Char('/') + name, folder + QLatin1Char('/') + name);
  }
  QFile::copy(Ct2 + QStringLiteral("/spm.model"), folder + QStringLiteral("/source.spm"));
  QFile::copy(Ct2 + QStringLiteral("/spm.model"), folder + QStringLiteral("/target.spm"));
  return folder;
}

// A local language model `id` in the models folder `root`: the fixture weights `weights` under the
// name `name`, with the manifest the store keeps for it.
inline void LanguageModel(const QString& root, const QString& id, const QString& weights = QStringLiteral("tiny.gguf"),
                          const QString& name = QStringLiteral("model.gguf")) {
  const QString folder = root + QLatin1Char('/') + id;
  QDir().mkpath(folder);
  QFile::copy(Llama + QLatin1Char('/') + weights, folder + QLatin1Char('/') + name);
  IntelligenceModelStore(root).KeepManifest(
      id, QStringLiteral(R"({"files":[{"name":"%1","bytes":%2,"url":"https://models.example/%1","sha256":"%3"}]})")
              .arg(name)
              .arg(QFileInfo(folder + QLatin1Char('/') + name).size())
              .arg(QString(64, QLatin1Char('0'))));
}

// The local language model the core's summary route asks for, which its model selection also
// takes for the main model when it is the one installed.
inline QString SummaryRouteModel() {
  const std::string request = R"({"sourceLanguage":"ru","outputLanguage":"ru","installed":[]})";
  return QString::fromStdString(
      CoreBridge::Answer(CoreBridge::pelko_summary_route(request), QStringLiteral("pelko_summary_route"), request)["modelId"]
          .get<std::string>());
}

}  // namespace ModelFixtures
