// The word alternatives collector over the real translation bridge, the built-in model's place
// filled with the tiny model, and the real core: its two stages, and how a newer pick makes an
// older one give up.
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>

#include <future>

#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Translation/DictationTranslator.h"
#include "Translation/ServiceHealth.h"
#include "Translation/WordAlternativesCollector.h"
#include "tests/Translation/engine/model_fixtures.h"
#include "tests/await_task.h"

namespace {

using namespace Qt::StringLiterals;
using Json = CoreBridge::Json;

// The collector runs here over a real translator, and only the spell check is replaced, by a
// lambda of each test. Collect gives its first rows through a callback and its checked list as the
// result of the task, which Await runs to its end. A pick overtaken by a newer one ends with
// nullopt, so the tests tell the two apart by that and by how often the lambdas ran.
class WordAlternativesCollectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The translator member already exists when SetUp runs, so the model's files appear under its
    // program folder only after it was made.
    ModelFixtures::TranslationModel(folders.Program + u"/models/tc-big/zle-en@1"_s);
    // The consent is saved before the fresh start of the log, because one test reads a line back
    // from it.
    ReportConsentStore().Save(true);
    AppLog::StartFresh();
  }
  // Work left in the pool ends before the members go: the translator holds a plain pointer to
  // health and reads its models under data.
  void TearDown() override { QThreadPool::globalInstance()->waitForDone(); }

  WordAlternativesCollector Collector(WordAlternativesCollector::SpellCheck spell) {
    return WordAlternativesCollector(translator, std::move(spell), std::chrono::milliseconds(0));
  }

  // The order of these members matters: the folders are paths inside data, and the translator
  // takes the address of health, so each must be made before its user and outlive it.
  QTemporaryDir data;
  DictationTranslator::Folders folders{data.filePath(u"program"_s), data.filePath(u"translation"_s)};
  ServiceHealth health{[] { return 1.0e9; }};
  std::shared_ptr<DictationTranslator> translator = std::make_shared<DictationTranslator>(folders, &health);
};

TEST_F(WordAlternativesCollectorTest, TheRowsComeFirstAndTheCheckedListReplacesThem) {
  int spellChecks = 0;
  WordAlternativesCollector collector = Collector([&](const QString& word, const QString& language) {
    ++spellChecks;
    EXPECT_EQ(word, u"привет"_s);
    EXPECT_EQ(language, u"ru"_s);
    return WindowsSpellChecker::Result{true, {}};
  });
  std::optional<Json> rows;
  const std::optional<Json> checked =
      Await(collector.Collect(u"привет"_s, u"ru"_s, u"en"_s, [&](const Json& merged) { rows = merged; }));
  // An empty optional would mean that the first stage never called back. The first stage hands
  // over a bare array, the finished task an object that holds its list under "rows".
  ASSERT_TRUE(rows && rows->is_array());
  EXPECT_FALSE(rows->empty()) << "the plain translation is a row at least";
  ASSERT_TRUE(checked && checked->is_object()) << (checked ? checked->dump() : "none");
  EXPECT_TRUE(checked->contains("rows"));
  EXPECT_EQ(spellChecks, 1);
}

TEST_F(WordAlternativesCollectorTest, APickWithinThePauseSupersedesTheEarlierOneBeforeItTranslates) {
  int spellChecks = 0;
  WordAlternativesCollector collector = Collector([&](const QString&, const QString&) {
    ++spellChecks;
    return WindowsSpellChecker::Result{};
  });
  int firstStages = 0;
  const WordAlternativesCollector::FirstStage counted = [&firstStages](const Json&) { ++firstStages; };
  // Both picks are made before the first Await, so no event loop runs between them and the earlier
  // one is overtaken even with a pause of zero.
  QCoro::Task<std::optional<Json>> earlier = collector.Collect(u"дом"_s, u"ru"_s, u"en"_s, counted);
  QCoro::Task<std::optional<Json>> later = collector.Collect(u"кот"_s, u"ru"_s, u"en"_s, counted);
  EXPECT_EQ(Await(std::move(earlier)), std::nullopt);
  EXPECT_TRUE(Await(std::move(later)).has_value());
  // Both picks share the two counters, so a count of one each shows that the earlier pick reached
  // neither its rows nor the spell check.
  EXPECT_EQ(firstStages, 1);
  EXPECT_EQ(spellChecks, 1);
  // No checker for the language: one line, and the check goes on with "known" null.
  EXPECT_TRUE(AppLog::Snapshot().join(u'\n').contains(u"варианты слова: орфография ru недоступна"_s));
}

TEST_F(WordAlternativesCollectorTest, APickDuringTheSecondStageLeavesTheOlderWordWithoutAnAnswer) {
  std::promise<void> newerPicked;
  std::shared_future<void> picked = newerPicked.get_future().share();
  // Atomic, because the spell check runs away from the test's thread: it blocks in wait() while
  // that thread goes on handling events below.
  std::atomic<int> spellChecks{0};
  std::atomic<bool> inSecondStage{false};
  WordAlternativesCollector collector = Collector([&](const QString& word, const QString&) {
    ++spellChecks;
    // Only the older word is held here; the newer one passes straight through, or it would wait
    // too.
    if (word == u"дом"_s) {
      inSecondStage = true;
      picked.wait();
    }
    return WindowsSpellChecker::Result{true, {}};
  });
  QCoro::Task<std::optional<Json>> older = collector.Collect(u"дом"_s, u"ru"_s, u"en"_s);
  ASSERT_TRUE(EventsUntil([&] { return inSecondStage.load(); }));
  QCoro::Task<std::optional<Json>> newer = collector.Collect(u"кот"_s, u"ru"_s, u"en"_s);
  // Released only after the newer pick is made; any earlier, the older one could finish with an
  // answer.
  newerPicked.set_value();
  EXPECT_EQ(Await(std::move(older)), std::nullopt);
  EXPECT_TRUE(Await(std::move(newer)).has_value());
  // Two checks show that the older word did get through its spell check and gave up afterwards.
  EXPECT_EQ(spellChecks.load(), 2);
}

}  // namespace
