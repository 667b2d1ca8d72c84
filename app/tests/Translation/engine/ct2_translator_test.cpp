// The translation engine binding over the real bridge and the tiny fixture models.
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "Foundation/NativeModule.h"
#include "Speech/DisposedError.h"
#include "Translation/Ct2Translator.h"
#include "Foundation/SystemFailureException.h"
#include "tests/Translation/engine/model_fixtures.h"

namespace {

std::shared_ptr<Ct2Translator> OpenAt(const QString& folder, int replicas = 1) {
  return Ct2Translator::Open(folder, folder + QStringLiteral("/source.spm"), folder + QStringLiteral("/target.spm"), 1,
                             replicas);
}

class Ct2TranslatorTest : public ::testing::Test {
 protected:
  QTemporaryDir temporary;
};

TEST_F(Ct2TranslatorTest, TranslatesFromAFolderWhosePathHasOtherLetters) {
  const auto plain = OpenAt(ModelFixtures::TranslationModel(temporary.filePath(QStringLiteral("plain"))));
  // This translator also gets 0 replicas where the plain one gets 1, so the equality below covers
  // that count as well as the path.
  const auto cyrillic = OpenAt(
      ModelFixtures::TranslationModel(temporary.filePath(QStringLiteral("Пользователь/Модели перевода/пробная"))), 0);
  const QString source = QStringLiteral("good morning");
  const QString translated = plain->Translate(source, std::nullopt, 4);
  // Without this check two empty results would compare equal and the test would pass with nothing
  // translated.
  EXPECT_FALSE(translated.isEmpty());
  EXPECT_EQ(cyrillic->Translate(source, std::nullopt, 4), translated);
}

TEST_F(Ct2TranslatorTest, VariantsComeBestFirstAndEmptyTextsNeverReachTheEngine) {
  const auto translator = OpenAt(ModelFixtures::TranslationModel(temporary.path()));
  const auto variants = translator->TranslateVariants(QStringLiteral("the quick brown fox"), std::nullopt, 4);
  ASSERT_FALSE(variants.isEmpty());
  EXPECT_LE(variants.size(), 4);
  // The comparison is strict, so equal scores may stand side by side: -0.5, -0.5, -1.2 passes,
  // while -1.2, -0.5 fails.
  EXPECT_TRUE(std::is_sorted(variants.begin(), variants.end(),
                             [](const auto& a, const auto& b) { return a.Score > b.Score; }));
  EXPECT_EQ(translator->Translate(QString(), std::nullopt, 4), QString());
  EXPECT_TRUE(translator->TranslateVariants(QString(), std::nullopt, 4).isEmpty());
}

TEST_F(Ct2TranslatorTest, MissingOrDamagedFilesAreClearFailures) {
  struct Case {
    const char* name;
    std::function<void(const QString& folder)> damage;
    SystemFailureKind kind;
    // Only the start is compared, because a tokeniser's reason goes on with the path of the case's
    // own folder.
    QString reasonStart;
  };
  // The kinds differ by file: an absent tokeniser is NotAvailable, while an absent model.bin is
  // Refused, just like one cut to 100 bytes.
  const std::vector<Case> cases = {
      {"missing source tokeniser", [](const QString& folder) { QFile::remove(folder + QStringLiteral("/source.spm")); },
       SystemFailureKind::NotAvailable, QStringLiteral("нет словаря токенизатора «")},
      {"missing target tokeniser", [](const QString& folder) { QFile::remove(folder + QStringLiteral("/target.spm")); },
       SystemFailureKind::NotAvailable, QStringLiteral("нет словаря токенизатора «")},
      {"model file cut short",
       [](const QString& folder) { QFile(folder + QStringLiteral("/model.bin")).resize(100); },
       SystemFailureKind::Refused, QStringLiteral("словарь не открылся: ")},
      {"no model file", [](const QString& folder) { QFile::remove(folder + QStringLiteral("/model.bin")); },
       SystemFailureKind::Refused, QStringLiteral("словарь не открылся: ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name doubles as the folder name, so each case damages a fresh, complete model.
    const QString folder = ModelFixtures::TranslationModel(temporary.filePath(QString::fromUtf8(c.name)));
    c.damage(folder);
    try {
      OpenAt(folder);
      // A successful open skips the catch block, so without this line the case would pass
      // unnoticed.
      ADD_FAILURE() << "opened";
    } catch (const SystemFailureException& failure) {
      EXPECT_EQ(failure.Kind(), c.kind);
      EXPECT_TRUE(failure.Reason().startsWith(c.reasonStart)) << failure.Reason().toStdString();
    }
  }
  // The folder itself is checked after the tokenisers, which may lie elsewhere.
  const QString tokeniser = ModelFixtures::Ct2 + QStringLiteral("/spm.model");
  try {
    // Both tokenisers come from the fixtures and exist, which leaves the folder as the one thing
    // missing.
    Ct2Translator::Open(temporary.filePath(QStringLiteral("nowhere")), tokeniser, tokeniser, 1, 1);
    ADD_FAILURE() << "opened";
  } catch (const SystemFailureException& failure) {
    EXPECT_EQ(failure.Reason(), QStringLiteral("нет папки модели перевода «") + temporary.filePath(QStringLiteral("nowhere")) +
                                    QStringLiteral("»"));
  }
  EXPECT_THROW(Ct2Translator::Open(QString(), tokeniser, tokeniser, 1, 1), std::invalid_argument);
}

TEST_F(Ct2TranslatorTest, AMissingBridgeIsTheLoadersFailure) {
  // The module looks for the bridge in the temporary directory, which has none; the model itself
  // is complete, so only the loader can fail.
  NativeModule absent(QStringLiteral("pelko_ct2"), temporary.path());
  const QString folder = ModelFixtures::TranslationModel(temporary.filePath(QStringLiteral("model")));
  EXPECT_THROW(Ct2Translator::Open(folder, folder + QStringLiteral("/source.spm"), folder + QStringLiteral("/target.spm"),
                                   1, 1, &absent),
               NativeLoadError);
}

TEST_F(Ct2TranslatorTest, DisposeWaitsForTranslationsInFlightAndRefusesLaterCalls) {
  const auto translator = OpenAt(ModelFixtures::TranslationModel(temporary.path()));
  std::atomic<int> finished{0};
  std::atomic<int> refused{0};
  // Holds the callers back until all four threads exist, so that their calls overlap.
  std::atomic<bool> go{false};
  std::vector<std::thread> callers;
  for (int i = 0; i < 4; ++i) {
    callers.emplace_back([&] {
      while (!go) std::this_thread::yield();
      for (int n = 0; n < 20; ++n) {
        // The try sits inside the loop so that a refused call is counted and the thread goes on to
        // its next one. Any other exception would leave the thread function and end the whole
        // process.
        try {
          translator->Translate(QStringLiteral("a small model translates short sentences today"), std::nullopt, 2);
          ++finished;
        } catch (const DisposedError&) {
          ++refused;
        }
      }
    });
  }
  go = true;
  while (finished == 0) std::this_thread::yield();
  // The wait above guarantees that one translation has finished, so disposal meets callers that
  // are already at work. The second call checks that disposing twice does no harm.
  translator->Dispose();
  translator->Dispose();
  for (auto& caller : callers) caller.join();
  // Each of the 4 × 20 calls must end in one of the two counters, for example 13 finished and 67
  // refused; a lost call would make the sum fall short.
  EXPECT_EQ(finished + refused, 80);
  EXPECT_THROW(translator->Translate(QStringLiteral("good morning"), std::nullopt, 1), DisposedError);
}

}  // namespace
