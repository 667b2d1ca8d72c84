// The local translation service over the real bridge: routes, sentences, failures.
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include "Translation/DictationTranslator.h"
#include "Translation/ServiceHealth.h"
#include "test_files.h"
#include "tests/Translation/engine/model_fixtures.h"

namespace {

// Drives DictationTranslator over fixture models laid out as on a user's disk: the built-in one
// under the program folder, downloaded ones in their own folder with a manifest naming their
// route. A test puts the models in place, creates the service on those folders, and reads the
// returned text together with the Outcome. When no translation can be made the source text comes
// back unchanged, so the Outcome's Reason and Message tell the cases apart. Direct opens a model
// without the service and gives the text to compare with.
class DictationTranslatorTest : public ::testing::Test {
 protected:
  QTemporaryDir temporary;
  // Must stay below `temporary`, since members are initialised in the order of declaration and
  // both paths are built from it. These are only paths; the folders appear once a test installs
  // something there.
  DictationTranslator::Folders folders{temporary.filePath(QStringLiteral("program")),
                                       temporary.filePath(QStringLiteral("данные/models/translation"))};

  // Writes the model files without a manifest, unlike Install, so what the service knows of this
  // model's languages does not come from the disk here.
  void ShipBuiltIn() { ModelFixtures::TranslationModel(folders.Program + QStringLiteral("/models/tc-big/zle-en@1")); }

  // A downloaded model with one route.
  QString Install(const QString& id, const QString& from, const QString& to, const QString& model = QStringLiteral("post_f32")) {
    // The slash in an id makes a nested folder: "test/de-en" lands in "test", with "de-en" inside
    // it.
    const QString folder = ModelFixtures::TranslationModel(folders.TranslationModels + QLatin1Char('/') + id, model);
    // For "test/de-en" this gives {"id":"test/de-en","routes":[{"from":"de","to":"en"}]}. Without
    // the manifest InstalledModels leaves the model out.
    WriteBytes(folder + QStringLiteral("/manifest.json"),
               QStringLiteral(R"({"id":"%1","routes":[{"from":"%2","to":"%3"}]})").arg(id, from, to).toUtf8());
    return folder;
  }

  // What the model translates `text` into when called directly.
  QString Direct(const QString& folder, const QString& text) {
    return Ct2Translator::Open(folder, folder + QStringLiteral("/source.spm"), folder + QStringLiteral("/target.spm"), 1, 1)
        ->Translate(text, std::nullopt, 4);
  }

  // The callback returns the same number on every call, so nothing computed from it can change
  // between runs. Translators keep to the body of a test and are gone before this member is.
  ServiceHealth health{[] { return 1.0e9; }};
};

TEST_F(DictationTranslatorTest, TheBuiltInModelCarriesIntoEnglishFromItsLanguagesOnly) {
  ShipBuiltIn();
  // Uses another fixture model than the built-in one, so that the two give different English for
  // the same text.
  const QString downloaded = Install(QStringLiteral("test/de-en"), QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("pre_f32"));
  DictationTranslator translator(folders, &health);
  const QString text = QStringLiteral("good morning");
  const QString builtIn = Direct(folders.Program + QStringLiteral("/models/tc-big/zle-en@1"), text);
  // If both models gave the same text, the cases below could not show which one had answered.
  ASSERT_NE(builtIn, Direct(downloaded, text));
  struct Case {
    const char* name;
    QString target;
    QStringList sources;
    QString expected;
  };
  // The German model is installed throughout, yet it answers only when the target is named and
  // "de" is the sole source. With "de" and "uk" the built-in model wins although "de" is listed
  // first, and with an empty target the sources do not matter.
  const std::vector<Case> cases = {
      {"empty target", QString(), {QStringLiteral("de")}, builtIn},
      {"no sources", QStringLiteral("en"), {}, builtIn},
      {"one source of the built-in model", QStringLiteral("en"), {QStringLiteral("de"), QStringLiteral("uk")}, builtIn},
      {"only another source", QStringLiteral("en"), {QStringLiteral("de")}, Direct(downloaded, text)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DictationTranslator::Outcome outcome;
    EXPECT_EQ(translator.Translate(text, c.target, c.sources, outcome), c.expected);
    // Empty Message and Reason together are how a successful translation is reported.
    EXPECT_EQ(outcome.Message, QString());
    EXPECT_EQ(outcome.Reason, QString());
  }
}

TEST_F(DictationTranslatorTest, WithoutARouteTheTextComesBackWithItsReason) {
  Install(QStringLiteral("test/de-en"), QStringLiteral("de"), QStringLiteral("en"));
  DictationTranslator translator(folders, &health);
  struct Case {
    const char* name;
    QString text;
    QString target;
    QStringList sources;
    QString reason;
  };
  // The empty text has no model for "fr" either, yet its reason stays empty, because there was
  // nothing to translate. The second case has a model into English installed, but from "de", which
  // does not serve "en" to "en".
  const std::vector<Case> cases = {
      {"empty text", QString(), QStringLiteral("fr"), {}, QString()},
      {"candidate equal to the target", QStringLiteral("good morning"), QStringLiteral("en"), {QStringLiteral("en")},
       QStringLiteral("noDirectRoute")},
      {"no model for the target", QStringLiteral("good morning"), QStringLiteral("fr"), {}, QStringLiteral("noDirectRoute")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DictationTranslator::Outcome outcome;
    EXPECT_EQ(translator.Translate(c.text, c.target, c.sources, outcome), c.text);
    EXPECT_EQ(outcome.Reason, c.reason);
    // A missing route gives a reason without a message; the "failed" outcomes in the other tests
    // carry both.
    EXPECT_EQ(outcome.Message, QString());
  }
}

TEST_F(DictationTranslatorTest, AMissingBuiltInModelStaysMissingUntilRestart) {
  DictationTranslator translator(folders, &health);
  DictationTranslator::Outcome outcome;
  // An empty target leads to the built-in model, which has not been put in place yet.
  EXPECT_EQ(translator.Translate(QStringLiteral("доброе утро"), QString(), {}, outcome), QStringLiteral("доброе утро"));
  EXPECT_EQ(outcome.Message, QStringLiteral("словаря перевода нет на диске"));
  EXPECT_EQ(outcome.Reason, QStringLiteral("failed"));
  // The model is now on disk, but this service has already recorded the failure and does not look
  // again. Its message changes from "not on disk" to "did not open".
  ShipBuiltIn();
  translator.Translate(QStringLiteral("доброе утро"), QString(), {}, outcome);
  EXPECT_EQ(outcome.Message, QStringLiteral("словарь перевода не открылся"));
  // A new service finds the model that is now there.
  DictationTranslator restarted(folders, &health);
  restarted.Translate(QStringLiteral("доброе утро"), QString(), {}, outcome);
  // The same Outcome held "failed" earlier, so this also shows that Translate clears what a
  // previous call left there.
  EXPECT_EQ(outcome.Reason, QString());
}

TEST_F(DictationTranslatorTest, APivotNeedsBothModelsAndTheFirstPlannedCandidateDecides) {
  Install(QStringLiteral("test/de-en"), QStringLiteral("de"), QStringLiteral("en"));
  const QString second = Install(QStringLiteral("test/en-fr"), QStringLiteral("en"), QStringLiteral("fr"));
  DictationTranslator translator(folders, &health);
  DictationTranslator::Outcome outcome;
  const QString text = QStringLiteral("good morning");
  // No model goes from "de" to "fr", so the text has to pass through English, using both installed
  // models.
  EXPECT_NE(translator.Translate(text, QStringLiteral("fr"), {QStringLiteral("de")}, outcome), text);
  EXPECT_EQ(outcome.Reason, QString());
  // Variants come from a single model only: the pair that Translate has just handled through
  // English gives an empty list here.
  EXPECT_TRUE(translator.TranslateVariants(text, QStringLiteral("de"), QStringLiteral("fr")).isEmpty());
  const auto direct = translator.TranslateVariants(text, QStringLiteral("de"), QStringLiteral("en"));
  EXPECT_FALSE(direct.isEmpty());
  EXPECT_LE(direct.size(), 8);

  // Translate has already opened this model. It is released before its file is removed, so that
  // the next call has to open it from disk and meets the gap.
  translator.ReleaseModel(QStringLiteral("test/en-fr"));
  QFile::remove(second + QStringLiteral("/target.spm"));
  // Both sources depend on the broken model: "de" as its second step, "en" directly. The half-way
  // English text is not returned; the caller gets the original.
  EXPECT_EQ(translator.Translate(text, QStringLiteral("fr"), {QStringLiteral("de"), QStringLiteral("en")}, outcome), text);
  EXPECT_EQ(outcome.Reason, QStringLiteral("failed"));
  EXPECT_EQ(outcome.Message, QStringLiteral("нет словаря токенизатора «") + second + QStringLiteral("/target.spm»"));
}

TEST_F(DictationTranslatorTest, FinishedSentencesAreRememberedAndParallelWorkGivesTheSameText) {
  ShipBuiltIn();
  DictationTranslator translator(folders, &health);
  DictationTranslator::Outcome outcome;
  translator.Translate(QStringLiteral("Good morning."), QString(), {}, outcome);
  // A text of one sentence is not remembered, even with its final mark.
  EXPECT_EQ(translator.Memory().Count(), 0);
  const QString text = QStringLiteral("Good morning. The cat sleeps… The quick brown fox");
  const QString serial = translator.Translate(text, QString(), {}, outcome);
  EXPECT_EQ(outcome.Reason, QString());
  // Of the three sentences the first two are kept, one ending in a full stop and one in an
  // ellipsis; "The quick brown fox" has no final mark.
  EXPECT_EQ(translator.Memory().Count(), 2);
  DictationTranslator fresh(folders, &health);
  // A new service is used because the first one already remembers two of these sentences and could
  // answer them without translating.
  EXPECT_EQ(fresh.Translate(text, QString(), {}, outcome, true), serial);
  // A last sentence without its final mark is not kept.
  translator.Translate(QStringLiteral("Good morning. The weather is nice:"), QString(), {}, outcome);
  // "Good morning." was already kept, so meeting it again adds no second entry, and a colon does
  // not count as a final mark.
  EXPECT_EQ(translator.Memory().Count(), 2);
}

TEST_F(DictationTranslatorTest, ADamagedBuiltInModelIsRefusedOnceAndOtherModelsGoOn) {
  ShipBuiltIn();
  // Cut before the service exists, so its very first attempt to open the model meets the damaged
  // file.
  QFile(folders.Program + QStringLiteral("/models/tc-big/zle-en@1/model.bin")).resize(100);
  Install(QStringLiteral("test/de-en"), QStringLiteral("de"), QStringLiteral("en"));
  DictationTranslator translator(folders, &health);
  DictationTranslator::Outcome outcome;
  const QString text = QStringLiteral("good morning");
  EXPECT_EQ(translator.Translate(text, QStringLiteral("en"), {QStringLiteral("uk")}, outcome), text);
  EXPECT_EQ(outcome.Reason, QStringLiteral("failed"));
  EXPECT_TRUE(outcome.Message.startsWith(QStringLiteral("словарь не открылся: "))) << outcome.Message.toStdString();
  // The first call reported the engine's own reason; this one gets the short message, since the
  // refused model is not opened again.
  translator.Translate(text, QStringLiteral("en"), {QStringLiteral("uk")}, outcome);
  EXPECT_EQ(outcome.Message, QStringLiteral("словарь перевода не открылся"));
  // The failure belongs to the built-in model alone: "de" is served by the downloaded one, which
  // still translates.
  EXPECT_NE(translator.Translate(text, QStringLiteral("en"), {QStringLiteral("de")}, outcome), text);
  EXPECT_EQ(outcome.Reason, QString());
}

TEST_F(DictationTranslatorTest, InstalledModelsListTheBuiltInFirstAndSkipModelsWithoutRoutes) {
  ShipBuiltIn();
  Install(QStringLiteral("test/en-fr"), QStringLiteral("en"), QStringLiteral("fr"));
  // A complete model without a manifest has no known route, so it must not be counted below.
  ModelFixtures::TranslationModel(folders.TranslationModels + QStringLiteral("/test/no-manifest"));
  const auto models = DictationTranslator::InstalledModels(folders);
  ASSERT_EQ(models.size(), 2);
  EXPECT_EQ(models[0].Id, DictationTranslator::BuiltInId);
  EXPECT_EQ(models[1].Id, QStringLiteral("test/en-fr"));
  // "en" comes from the built-in model and "fr" from the downloaded one; the comparison also fixes
  // their order.
  EXPECT_EQ(DictationTranslator::AvailableTargets(folders), (QStringList{QStringLiteral("en"), QStringLiteral("fr")}));
}

}  // namespace
