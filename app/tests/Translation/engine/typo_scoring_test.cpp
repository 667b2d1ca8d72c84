// The smart keyboard's typo repair with the local model's scores, over the real bridge and the tiny
// model.
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include "SmartKeyboard/smart_keyboard_test.h"
#include "Translation/LanguageModel.h"
#include "tests/Translation/engine/model_fixtures.h"

namespace {

using TypoScoringTest = SmartKeyboardTest;

// The smart keyboard's typo candidates, scored by the tiny model through the local model service,
// as the shell's scorer does: the model's order of them, not the engine's own rules, picks the
// repair.
TEST_F(TypoScoringTest, TheLocalModelsScoresPickTheTypoRepair) {
  QTemporaryDir models;
  LanguageModel::Seams seams;
  seams.Keep = LocalModelKeepStore(models.filePath(QStringLiteral("keep.json")));
  LanguageModel model(IntelligenceModelStore(models.path()),
                      [] { return std::optional(ModelFixtures::Llama + QStringLiteral("/tiny.gguf")); }, {}, seams);
  const TypoScorer::Score scoring = [&model](const QString& left,
                                             const QStringList& words) -> std::optional<std::vector<double>> {
    const std::optional<QList<double>> scores = model.ScoreWords(left, words);
    if (!scores) return std::nullopt;
    return std::vector<double>(scores->begin(), scores->end());
  };
  CountKinds();
  const struct {
    const char* keys;
    bool scored;
    std::u16string text;
    QString kind;
  } cases[] = {
      {"HELO ", false, u"help ", QStringLiteral("typo")},
      {"HELO ", true, u"hole ", QStringLiteral("typoModel")},
      {"SPEAL ", false, u"sepal ", QStringLiteral("typo")},
      {"SPEAL ", true, u"spell ", QStringLiteral("typoModel")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + (c.scored ? "scored by the model" : "by the engine's rules"));
    rig->score = c.scored ? scoring : TypoScorer::Score();  // none: a cold model
    const qsizetype counted = Kinds().size();
    const auto field = Open(driver.Notepad(), kEnglish);
    TypeAndSettle(c.keys);
    EXPECT_EQ(driver.FieldText(field), c.text);
    EXPECT_EQ(Kinds().mid(counted), QStringList{c.kind});
  }
}

}  // namespace
