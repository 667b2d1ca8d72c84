// The local language-model service and its engine binding over the real bridge and the tiny model.
#include <gtest/gtest.h>

#include <filesystem>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include "Foundation/NativeModule.h"
#include "Foundation/ProgramFolder.h"
#include "Speech/DisposedError.h"
#include "Translation/LanguageModel.h"
#include "Translation/ServiceHealth.h"
#include "Foundation/SystemFailureException.h"
#include "test_files.h"
#include "tests/Translation/engine/model_fixtures.h"

namespace {

using namespace std::chrono_literals;

class LanguageModelTest : public ::testing::Test {
 protected:
  QString Root() const { return temporary.filePath(QStringLiteral("модели")); }

  // A model folder holding `weights` (a fixture file) under the name `name`.
  void Install(const QString& id, const QString& weights = QStringLiteral("tiny.gguf"),
               const QString& name = QStringLiteral("model.gguf")) {
    ModelFixtures::LanguageModel(Root(), id, weights, name);
  }

  std::unique_ptr<LanguageModel> Service(NativeModule* library = nullptr) {
    LanguageModel::Seams seams;
    seams.Now = [this] { return now; };
    seams.Keep = LocalModelKeepStore(temporary.filePath(QStringLiteral("local-model-keep.json")));
    seams.Health = &health;
    seams.Library = library;
    return std::make_unique<LanguageModel>(IntelligenceModelStore(Root()), LanguageModel::PathOverride(),
                                           LanguageModel::PathOverride(), seams);
  }

  std::optional<QString> Ask(LanguageModel& model, std::int32_t context = 0) {
    return model.Answer(QStringLiteral("Отвечай кратко."), QStringLiteral("Скажи что-нибудь"), 8, context,
                        QStringLiteral("prose"), QStringLiteral("first"));
  }

  QTemporaryDir temporary;
  ServiceHealth health{[] { return 1.0e9; }};
  LanguageModel::Clock::time_point now{};
};

TEST_F(LanguageModelTest, AnswersOnTheChosenModelAndKeepsItOpenForTheDefaultContext) {
  Install(QStringLiteral("tiny"));
  const auto model = Service();
  EXPECT_EQ(model->Chosen(), QStringLiteral("tiny"));
  EXPECT_FALSE(model->IsWarm());
  ASSERT_TRUE(Ask(*model)) << model->Refusal().toStdString();
  EXPECT_EQ(model->Refusal(), QString());
  EXPECT_TRUE(model->IsWarm());
  EXPECT_GT(model->LastCost().first, 0);
  // Another context size reopens the model, and it no longer counts as warm.
  ASSERT_TRUE(Ask(*model, 2048));
  EXPECT_FALSE(model->IsWarm());
  ASSERT_TRUE(Ask(*model));
  EXPECT_TRUE(model->IsWarm());
  const auto scores = model->ScoreWords(QStringLiteral("the quick brown"), {QStringLiteral("fox"), QStringLiteral("dog")});
  ASSERT_TRUE(scores) << model->Refusal().toStdString();
  EXPECT_EQ(scores->size(), 2);
}

// Every file and folder under the models folder written an hour ago: the service trusts what it
// read from files whose times are settled, so a change after this must show through their stamps.
void Settle(const QString& root) {
  namespace fs = std::filesystem;
  const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const fs::path top(QFile::encodeName(root).toStdString());
  fs::last_write_time(top, past);
  for (const auto& entry : fs::recursive_directory_iterator(top)) fs::last_write_time(entry.path(), past);
}

// The service keeps what it read from the models folder between answers: every change to the
// folder must still be seen by the next answer, even one that leaves a file's size as it was.
TEST_F(LanguageModelTest, TheChoiceAndThePromptFollowEveryChangeToTheModelsFolder) {
  Install(QStringLiteral("a"));
  const auto model = Service();
  const IntelligenceModelStore store(Root());
  const QString manifest = QString::fromUtf8(ReadBytes(*store.ManifestFile(QStringLiteral("a"))));
  // A known adapter, then one of the same length the core does not know.
  const auto withAdapter = [&](const char* adapter) {
    QString text = manifest;
    text.insert(1, QStringLiteral(R"("adapter":"%1",)").arg(QString::fromUtf8(adapter)));
    store.KeepManifest(QStringLiteral("a"), text);
  };
  withAdapter("qwen");
  Settle(Root());
  ASSERT_TRUE(Ask(*model)) << model->Refusal().toStdString();
  withAdapter("nope");
  EXPECT_EQ(Ask(*model), std::nullopt);
  EXPECT_FALSE(model->Refusal().isEmpty());

  Settle(Root());
  EXPECT_EQ(model->Chosen(), QStringLiteral("a"));
  Install(QStringLiteral("b"));
  EXPECT_EQ(model->Chosen(), QStringLiteral("a"));
  Settle(Root());
  EXPECT_EQ(model->Chosen(), QStringLiteral("a"));
  store.Choose(QStringLiteral("b"));
  EXPECT_EQ(model->Chosen(), QStringLiteral("b"));
  Settle(Root());
  EXPECT_EQ(model->Chosen(), QStringLiteral("b"));
  store.Remove(QStringLiteral("b"));
  EXPECT_EQ(model->Chosen(), QStringLiteral("a"));
  // Weights of another size than the manifest says: no model is installed.
  Settle(Root());
  EXPECT_EQ(model->Chosen(), QStringLiteral("a"));
  WriteBytes(Root() + QStringLiteral("/a/model.gguf"), "short");
  EXPECT_EQ(model->Chosen(), std::nullopt);
  EXPECT_EQ(Ask(*model), std::nullopt);
  EXPECT_EQ(model->Refusal(), QStringLiteral("локальная модель не выбрана"));
}

TEST_F(LanguageModelTest, TheModelIsReleasedOnceIdleForTheKeepTime) {
  Install(QStringLiteral("tiny"));
  WriteBytes(temporary.filePath(QStringLiteral("local-model-keep.json")), R"({"localModelKeepMinutes":5})");
  const auto model = Service();
  ASSERT_TRUE(Ask(*model));
  now += 4min;
  model->IdleTick();
  EXPECT_TRUE(model->IsWarm());
  now += 1min;
  model->IdleTick();
  EXPECT_FALSE(model->IsWarm());
  EXPECT_EQ(model->LastCost(), (std::pair<std::int32_t, double>{0, 0.0}));
  // The next request opens it again.
  ASSERT_TRUE(Ask(*model));
  EXPECT_TRUE(model->IsWarm());
  model->Prewarm().waitForFinished();
  EXPECT_TRUE(model->IsWarm());
}

TEST_F(LanguageModelTest, RefusalsLeaveTheirTextAndTheServiceGoesOn) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    QString refusalStart;
  };
  const std::vector<Case> cases = {
      {"no model installed", [] {}, QStringLiteral("локальная модель не выбрана")},
      {"manifest without weights",
       [this] { Install(QStringLiteral("no-weights"), QStringLiteral("tiny.gguf"), QStringLiteral("model.bin")); },
       QStringLiteral("у модели no-weights нет весов на диске")},
      {"damaged weights", [this] { Install(QStringLiteral("broken"), QStringLiteral("not_a_model.gguf")); },
       QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(Root()).removeRecursively();
    c.arrange();
    const auto model = Service();
    EXPECT_EQ(Ask(*model), std::nullopt);
    EXPECT_FALSE(model->Refusal().isEmpty());
    EXPECT_TRUE(model->Refusal().startsWith(c.refusalStart)) << model->Refusal().toStdString();
  }
  // After a damaged model, a good one answers.
  QDir(Root()).removeRecursively();
  Install(QStringLiteral("tiny"));
  EXPECT_TRUE(Ask(*Service()));
}

TEST_F(LanguageModelTest, AMissingOrForeignBridgeIsNamed) {
  Install(QStringLiteral("tiny"));
  QTemporaryDir empty;
  NativeModule absent(QStringLiteral("pelko_llama"), empty.path());
  // Another library under the bridge's name: it loads, but has none of the entries.
  QTemporaryDir foreign;
  QFile::copy(ProgramFolder() + QStringLiteral("/libpelko_ct2.so"), foreign.filePath(QStringLiteral("libpelko_llama.so")));
  NativeModule wrong(QStringLiteral("pelko_llama"), foreign.path());
  const std::vector<std::pair<NativeModule*, QString>> cases = {
      {&absent, QStringLiteral("pelko_llama.dll не рядом с приложением — локальная модель не запустится")},
      {&wrong, QStringLiteral("pelko_llama.dll не той сборки — в ней нет нужных дверей")},
  };
  for (const auto& [library, refusal] : cases) {
    const auto model = Service(library);
    EXPECT_EQ(Ask(*model), std::nullopt);
    EXPECT_EQ(model->Refusal(), refusal);
  }
}

TEST(LlamaGeneratorTest, AMissingWeightsFileFailsBeforeTheBridgeIsLoaded) {
  QTemporaryDir empty;
  NativeModule absent(QStringLiteral("pelko_llama"), empty.path());
  try {
    LlamaGenerator(empty.filePath(QStringLiteral("none.gguf")), 512, &absent);
    ADD_FAILURE() << "opened";
  } catch (const SystemFailureException& failure) {
    EXPECT_EQ(failure.Kind(), SystemFailureKind::NotAvailable);
    EXPECT_EQ(failure.Reason(), QStringLiteral("весов нет: ") + empty.filePath(QStringLiteral("none.gguf")));
  }
  EXPECT_THROW(LlamaGenerator(QString(), 512, &absent), std::invalid_argument);
}

TEST(LlamaGeneratorTest, AClosedModelCostsNothingAndRefusesWork) {
  LlamaGenerator generator(ModelFixtures::Llama + QStringLiteral("/tiny.gguf"), 256);
  generator.Dispose();
  generator.Dispose();
  EXPECT_EQ(generator.LastTokens(), 0);
  EXPECT_EQ(generator.LastSeconds(), 0.0);
  EXPECT_THROW(generator.Answer(QStringLiteral("s"), QStringLiteral("u"), {}, 4, true, QStringLiteral("qwen")), DisposedError);
}

}  // namespace
