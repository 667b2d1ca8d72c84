// The tasks the dictation gives the local language model, over the real bridge and the tiny model:
// the style rewriter and the shell's restyle step, and the term improver with its judge.
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include <stdexcept>
#include <thread>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/TermsAndTranscripts.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/StyleFlavorStore.h"
#include "Shell/Dictation/DictationRestyle.h"
#include "Shell/Dictation/DictationTerms.h"
#include "Shell/LocalJudge.h"
#include "Translation/DictationTranslator.h"
#include "Translation/LanguageModel.h"
#include "Translation/ServiceHealth.h"
#include "Translation/StyleRewriter.h"
#include "Translation/TermImprover.h"
#include "tests/Translation/engine/model_fixtures.h"
#include "tests/await_task.h"

namespace {

using namespace Qt::StringLiterals;

class LocalModelTasksTest : public ::testing::Test {
 protected:
  QString Root() const { return temporary.filePath(u"модели"_s); }
  void InstallTiny() { ModelFixtures::LanguageModel(Root(), u"tiny"_s); }

  std::shared_ptr<LanguageModel> Service(LanguageModel::PathOverride adapter = {}) {
    LanguageModel::Seams seams;
    seams.Keep = LocalModelKeepStore(temporary.filePath(u"local-model-keep.json"_s));
    seams.Health = &health;
    return std::make_shared<LanguageModel>(IntelligenceModelStore(Root()), LanguageModel::PathOverride(),
                                           std::move(adapter), seams);
  }

  std::shared_ptr<DictationRestyle> Restyle(std::shared_ptr<LanguageModel> model, QStringList spoken = {},
                                            bool translating = false, QString target = {}) {
    DictationRestyle::Wiring with;
    with.Model = std::move(model);
    with.Translator = std::make_shared<DictationTranslator>(
        DictationTranslator::Folders{temporary.filePath(u"program"_s), temporary.filePath(u"translation"_s)}, &health);
    with.Choices.SpokenLanguages = [spoken] { return spoken; };
    with.Choices.StoredTarget = [target] { return target; };
    with.SessionTranslating = [translating] { return translating; };
    with.TailCancellation = [this] { return tail.Token(); };
    return std::make_shared<DictationRestyle>(Strings::For(u"en"_s), std::move(with));
  }

  QTemporaryDir temporary;
  ServiceHealth health{[] { return 1.0e9; }};
  CancellationSource tail;
  QStringList notes;
  TermImprover::Note note = [this](const QString& line) { notes.append(line); };
};

TEST_F(LocalModelTasksTest, TheRewriterGivesTheTextBackWithoutAskingWhenThereIsNothingToDo) {
  InstallTiny();
  const auto model = Service();
  StyleRewriter rewriter(*model);
  const QString text = u"Привет, как дела?"_s;
  for (const auto& [input, tone] : {std::pair(text, u"none"_s), std::pair(u"  \n "_s, u"friendly"_s)}) {
    rewriter.Refusal = u"old"_s;
    EXPECT_EQ(rewriter.Rewrite(input, tone, u"ru"_s, QString()), input);
    EXPECT_EQ(rewriter.Refusal, QString());
  }
  EXPECT_FALSE(model->IsWarm()) << "the model was never asked";

  QDir(Root()).removeRecursively();
  const auto none = Service();
  StyleRewriter without(*none);
  EXPECT_EQ(without.Rewrite(text, u"friendly"_s, u"ru"_s, QString()), text);
  EXPECT_EQ(without.Refusal, u"локальной модели нет"_s);
}

TEST_F(LocalModelTasksTest, RestyleRunsOnTheTinyModelAndAnswersATextEitherWay) {
  InstallTiny();
  const auto model = Service();
  const auto restyle = Restyle(model, {u"ru"_s});
  const QString text = u"Привет, как у тебя дела сегодня?"_s;
  EXPECT_EQ(restyle->RestyleAs(text, u"none"_s), text);
  EXPECT_FALSE(model->IsWarm());

  const QString styled = restyle->RestyleAs(text, u"friendly"_s);
  EXPECT_TRUE(model->IsWarm()) << "the tiny model was asked: " << restyle->LastFailure().toStdString() << " / " << model->Refusal().toStdString();
  EXPECT_GT(model->LastCost().first, 0);
  // A rewrite the checks refuse keeps the text and says why; one they take is a new text.
  EXPECT_EQ(styled == text, !restyle->LastFailure().isEmpty()) << restyle->LastFailure().toStdString();
  EXPECT_FALSE(styled.trimmed().isEmpty());
}

TEST_F(LocalModelTasksTest, TheStoredFlavourOfTheStyleGoesIntoTheRewrite) {
  InstallTiny();
  const auto model = Service();
  const auto restyle = Restyle(model, {u"ru"_s});
  // A flavour far longer than the model takes: the rewrite is refused before the model is asked.
  StyleFlavorStore().Save(u"friendly"_s, QString(7000, u'а'));
  const QString text = u"Привет, как у тебя дела сегодня?"_s;
  EXPECT_EQ(restyle->RestyleAs(text, u"friendly"_s), text);
  EXPECT_FALSE(restyle->LastFailure().isEmpty());
  EXPECT_FALSE(model->IsWarm()) << "the flavour made the request too long to ask";
  StyleFlavorStore().Save(u"friendly"_s, QString());
}

TEST_F(LocalModelTasksTest, ACancelledTailLeavesEveryGroupAsItWas) {
  InstallTiny();
  const auto model = Service();
  const auto restyle = Restyle(model, {u"ru"_s});
  tail.Cancel();
  const QString text = u"Первая часть. Вторая часть."_s;
  EXPECT_EQ(restyle->RestyleAs(text, u"friendly"_s), text);
  EXPECT_FALSE(model->IsWarm());
}

TEST_F(LocalModelTasksTest, TheStyleLanguageFollowsTheTranslationOrTheLettersAndTheSpokenLanguages) {
  struct Case {
    const char* name;
    QString text;
    QStringList spoken;
    bool translating;
    QString target;
    QString expected;
  };
  const std::vector<Case> cases = {
      {"translated without a target", u"дом"_s, {u"ru"_s}, true, QString(), u"en"_s},
      {"translated into the target", u"дом"_s, {u"ru"_s}, true, u"de"_s, u"de"_s},
      {"Cyrillic with no Cyrillic spoken language", u"дом"_s, {u"de"_s}, false, QString(), u"ru"_s},
      {"Latin with no Latin spoken language", u"house"_s, {u"ru"_s}, false, QString(), u"en"_s},
      {"Latin with a Latin spoken language", u"house"_s, {u"ru"_s, u"de"_s}, false, QString(), u"de"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Restyle(Service(), c.spoken, c.translating, c.target)->StyleLanguage(c.text), c.expected);
  }
}

const char* const SureKubernetes = R"([{"text":"Kubernetes","heard":["kuber netis"],"unconditional":["kuber netis"]}])";
const char* const DoubtfulTerms = R"([{"text":"Kubernetes","heard":["kuber netis"]},{"text":"Cat","heard":["cat"]}])";

TEST_F(LocalModelTasksTest, SureFixesAreAppliedWithoutAskingTheJudge) {
  InstallTiny();
  const auto judge = Service();
  const auto terms = CoreBridge::Json::parse(SureKubernetes);
  EXPECT_FALSE(TermImprover::HasQuestions(u"we moved to kuber netis today"_s, terms));
  EXPECT_EQ(TermImprover(*judge, note).Improved(u"we moved to kuber netis today"_s, terms), u"we moved to Kubernetes today"_s);
  EXPECT_EQ(notes, QStringList{u"термины: подставлено, 1 наверняка"_s});
  EXPECT_FALSE(judge->IsWarm());
}

TEST_F(LocalModelTasksTest, DoubtfulFixesNeedTheJudge) {
  const auto terms = CoreBridge::Json::parse(DoubtfulTerms);
  const QString text = u"kuber netis and the cat"_s;
  EXPECT_TRUE(TermImprover::HasQuestions(text, terms));
  EXPECT_FALSE(TermImprover::HasQuestions(QString(), terms));
  EXPECT_FALSE(TermImprover::HasQuestions(text, CoreBridge::Json::array()));
  EXPECT_THROW(TermImprover::HasQuestions(text, CoreBridge::Json()), std::invalid_argument);

  // A judge without a model answers nothing: every question counts as "no".
  const auto silent = Service();
  EXPECT_THROW(TermImprover(*silent, note).Improved(text, CoreBridge::Json()), std::invalid_argument);
  EXPECT_EQ(TermImprover(*silent, note).Improved(text, terms), text);
  ASSERT_EQ(notes.size(), 2) << notes.join(u'\n').toStdString();
  EXPECT_EQ(notes[0], u"термины: модель промолчала про спорное место в 11 знаков — локальная модель не выбрана"_s);
  EXPECT_EQ(notes[1], u"термины: модель промолчала про спорное место в 3 знаков — локальная модель не выбрана"_s);

  // Past the judging time no question is asked.
  notes.clear();
  auto now = std::chrono::steady_clock::time_point();
  TermImprover late(*silent, note, [&now] { return now += std::chrono::hours(1); });
  EXPECT_EQ(late.Improved(text, terms), text);
  EXPECT_EQ(notes, QStringList{QStringLiteral("термины: срок судьи %1 с вышел — остальные спорные слова как сказаны")
                                   .arg(CoreBridge::TermJudgeLimits().TimeoutSeconds)});

  // The tiny model is asked and its verdict read.
  notes.clear();
  InstallTiny();
  const auto judge = Service();
  TermImprover(*judge, note).Improved(text, terms);
  EXPECT_TRUE(judge->IsWarm());
  for (const QString& line : notes) EXPECT_TRUE(line.startsWith(u"термины: подставлено"_s)) << line.toStdString();
}

// The core refuses a prompt form it does not know and quotes the whole request, the user's words
// included: the model's refusal, and the tasks that log it, leave them out.
TEST_F(LocalModelTasksTest, RefusalsHoldingTheUsersWordsLeaveThemOutOfTheLog) {
  ReportConsentStore().Save(true);  // the log is written only with the consent
  AppLog::StartFresh();
  InstallTiny();
  const auto model = Service([] { return std::optional(u"no-such-prompt-form"_s); });
  const QString words = u"встреча с мариной в четверг"_s;
  const auto terms = CoreBridge::Json::parse(R"([{"text":"Марина","heard":["мариной"]}])");
  ASSERT_TRUE(TermImprover::HasQuestions(words, terms));

  EXPECT_EQ(model->Answer(u"Отвечай кратко."_s, words, 8, 0, u"prose"_s, u"first"_s), std::nullopt);
  EXPECT_TRUE(model->Refusal().contains(u"pelko_model_adapter_prompt"_s)) << model->Refusal().toStdString();
  EXPECT_EQ(TermImprover(*model, note).Improved(words, terms), words);
  EXPECT_EQ(Restyle(model, {u"ru"_s})->RestyleAs(words, u"friendly"_s), words);

  const QString logged = notes.join(u'\n') + u'\n' + AppLog::Snapshot().join(u'\n') + u'\n' + model->Refusal();
  EXPECT_TRUE(logged.contains(u"термины: модель промолчала"_s)) << logged.toStdString();
  EXPECT_TRUE(logged.contains(u"стиль friendly: не вышло"_s)) << logged.toStdString();
  for (const QString& word : words.split(u' ')) {
    if (word.size() > 3) {
      EXPECT_FALSE(logged.contains(word)) << word.toStdString() << " in " << logged.toStdString();
    }
  }
}

// The shell's term step never waits for a judge that is not loaded: the dictionary stands in for
// it, and the judge is loaded for the next dictation.
TEST_F(LocalModelTasksTest, TheTermStepAsksTheJudgeOnlyWhenItNeedNotWaitForIt) {
  InstallTiny();
  const auto judge = Service();
  QStringList blind;
  DictationTerms::Wiring with;
  with.Judge = [judge] { return judge; };
  with.Repairs = [] { return true; };
  const char* terms = SureKubernetes;
  with.ActiveTerms = [&terms] { return CoreBridge::Json::parse(terms); };
  with.SubstituteBlindly = [&blind](const QString& text) {
    blind.append(text);
    return u"blind"_s;
  };
  const DictationTerms step(with);
  // Sure fixes need no judge.
  EXPECT_EQ(step.Improve(u"kuber netis"_s), u"Kubernetes"_s);
  EXPECT_TRUE(blind.isEmpty());
  // Doubtful ones while the judge is cold: the dictionary, and the judge comes up.
  terms = DoubtfulTerms;
  EXPECT_EQ(step.Improve(u"the cat"_s), u"blind"_s);
  while (!judge->IsWarm()) std::this_thread::yield();
  // Loaded, it is asked.
  EXPECT_NE(step.Improve(u"the cat"_s), u"blind"_s);
  EXPECT_EQ(blind, QStringList{u"the cat"_s});

  struct Case {
    const char* name;
    bool repairs;
    const char* terms;
    bool judgeInstalled;
    QString expected;
  };
  const std::vector<Case> cases = {
      {"repairs off", false, SureKubernetes, true, u"kuber netis"_s},
      {"no active terms", true, "[]", true, u"kuber netis"_s},
      {"no judge model", true, SureKubernetes, false, u"blind"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.judgeInstalled) QDir(Root()).removeRecursively();
    with.Judge = [judge = Service()] { return judge; };
    with.Repairs = [&c] { return c.repairs; };
    terms = c.terms;
    EXPECT_EQ(DictationTerms(with).Improve(u"kuber netis"_s), c.expected);
  }
}

// The judge is its own model once its weights are installed, the main model until then; a dictation
// that starts with terms to repair warms up the model that will judge and makes sure the judge's
// own model is there.
TEST_F(LocalModelTasksTest, TheJudgeIsTheMainModelUntilItsOwnWeightsAreInstalled) {
  InstallTiny();
  const auto main = Service();
  const QString weights = temporary.filePath(u"судья/judge.gguf"_s);
  bool installed = false;
  QList<std::pair<bool, bool>> ensured;
  LocalJudge::Wiring with;
  with.Main = main;
  with.Weights = [&] { return installed ? std::optional(weights) : std::nullopt; };
  with.Repairs = [] { return true; };
  const char* terms = DoubtfulTerms;
  with.ActiveTerms = [&terms] { return CoreBridge::Json::parse(terms); };
  with.Ensure = [&](bool repairs, bool present) -> QCoro::Task<bool> {
    ensured.append({repairs, present});
    co_return installed;
  };
  const auto judge = std::make_shared<LocalJudge>(with);

  EXPECT_EQ(judge->Available(), main);
  judge->PrewarmFor(DictationSession::State::Recording);
  ASSERT_TRUE(EventsUntil([&] { return main->IsWarm(); }));
  EXPECT_EQ(ensured, (QList<std::pair<bool, bool>>{{true, true}}));
  EXPECT_FALSE(judge->JudgeModel()->Chosen()) << "no weights, no judge";

  // Installed: the judge opens its own weights, and the start of a dictation warms it up.
  QDir().mkpath(QFileInfo(weights).path());
  QFile::copy(ModelFixtures::Llama + u"/tiny.gguf"_s, weights);
  installed = true;
  ASSERT_NE(judge->Available(), main);
  EXPECT_EQ(judge->Available(), judge->JudgeModel());
  EXPECT_EQ(judge->JudgeModel()->Chosen(), weights);
  judge->PrewarmFor(DictationSession::State::Recording);
  ASSERT_TRUE(EventsUntil([&] { return judge->JudgeModel()->IsWarm(); }));

  // Other states, no terms, and a released judge start nothing.
  ensured.clear();
  judge->PrewarmFor(DictationSession::State::Finishing);
  terms = "[]";
  judge->PrewarmFor(DictationSession::State::Recording);
  terms = DoubtfulTerms;
  judge->Dispose();
  judge->PrewarmFor(DictationSession::State::Recording);
  QCoreApplication::processEvents();
  EXPECT_TRUE(ensured.isEmpty());
  EXPECT_FALSE(judge->JudgeModel()->IsWarm());
  EXPECT_FALSE(main->IsWarm());
}

}  // namespace
