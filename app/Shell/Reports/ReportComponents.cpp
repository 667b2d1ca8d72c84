/*
 * Collects which recognition, style, judging and translation models are installed and writes them
 * as one compact JSON array. OfThisInstall does the reading, in five separately guarded steps, and
 * fills an Installed value. Json only formats such a value and reads nothing from the installation
 * itself, so the two can be used apart.
 */
#include "Shell/Reports/ReportComponents.h"

#include <nlohmann/json.hpp>

#include <exception>

#include "Foundation/AppFolders.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Translation/DictationTranslator.h"
#include "Translation/IntelligenceModelStore.h"
#include "Translation/TermJudgeModelInstaller.h"

namespace {

nlohmann::json Component(const char* name, const QString& version) {
  // A braced list whose items are all pairs starting with a string becomes a JSON object, not an
  // array of arrays.
  return {{"name", name}, {"version", version.toStdString()}};
}

// One part of the list read on its own, so that one that fails leaves the others.
template <class Read>
void Try(Read read) {
  // Fields a step set before it threw keep their values; the others stay at their defaults.
  try {
    read();
  } catch (const std::exception&) {
  }
}

}  // namespace

QString ReportComponents::Json(const Installed& installed) {
  QString recognition = QStringLiteral("not installed");
  if (installed.Recognition) {
    // A tuned pair ("abc", "3") gives "abc rev 3".
    recognition = installed.TunedRecognition
                      ? installed.TunedRecognition->first + QStringLiteral(" rev ") + installed.TunedRecognition->second
                      : QStringLiteral("parakeet-tdt-0.6b-v3 (bundled ONNX)");
  }
  QString judge = installed.StyleModel ? QStringLiteral("style model") : QStringLiteral("not installed");
  // An installed judge takes precedence over the style model, which otherwise stands in for it; an
  // installed judge with an empty id is listed as "installed".
  if (installed.TermJudge) judge = installed.TermJudgeId.isEmpty() ? QStringLiteral("installed") : installed.TermJudgeId;
  nlohmann::json list = nlohmann::json::array({
      Component("recognition", recognition),
      Component("recognition engine", QStringLiteral("sherpa-onnx")),
      Component("vad", QStringLiteral("silero-vad")),
      Component("style model", installed.StyleModel.value_or(QStringLiteral("none"))),
      Component("term judge", judge),
  });
  // Each model gets an entry of its own, so the name "translation" can occur several times.
  for (const QString& model : installed.Translations) list.push_back(Component("translation", model));
  if (installed.BuiltInTranslation) list.push_back(Component("translation", QStringLiteral("tc-big/zle-en@1 (bundled)")));
  return QString::fromStdString(list.dump());
}

ReportComponents::Installed ReportComponents::OfThisInstall() {
  Installed installed;
  Try([&] {
    const RecognitionModelInstaller::Model model = RecognitionModelInstaller::Shared().SelectedModel();
    installed.Recognition = model.Folder.has_value();
    // A folder without a manifest leaves TunedRecognition empty, which Json words as the bundled
    // model.
    if (model.Manifest) installed.TunedRecognition = std::pair(model.Manifest->Id, model.Manifest->Revision);
  });
  Try([&] { installed.StyleModel = IntelligenceModelStore(AppFolders::get_IntelligenceModels()).Chosen(); });
  Try([&] {
    TermJudgeModelInstaller& judge = TermJudgeModelInstaller::Shared();
    installed.TermJudge = judge.WeightsPath().has_value();
    installed.TermJudgeId = judge.Id();
  });
  Try([&] { installed.Translations = AppFolders::InstalledTranslationModels(); });
  Try([&] { installed.BuiltInTranslation = DictationTranslator::Place().has_value(); });
  return installed;
}
