// The restyle of the program as it starts, over the tiny models installed where the program keeps
// them: a language the style instructions do not cover goes through English, and a step of that
// road that fails keeps the text as it was and says the restyle did not happen.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QThreadPool>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Shell/AppShell.h"
#include "Windows/desk_fixture.h"
#include "test_files.h"
#include "tests/Translation/engine/model_fixtures.h"

namespace program_restyle_test {

using namespace Qt::StringLiterals;

class ProgramRestyleTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    translations = AppFolders::get_TranslationModels() + u"/test"_s;
    QDir(AppFolders::get_IntelligenceModels()).removeRecursively();
    ModelFixtures::LanguageModel(AppFolders::get_IntelligenceModels(), ModelFixtures::SummaryRouteModel());
    ReportConsentStore().Save(true);  // the log is written only with the consent
    AppLog::StartFresh();
  }
  void TearDown() override {
    QThreadPool::globalInstance()->waitForDone();
    shell.reset();
    features = {};
    QDir(translations).removeRecursively();
    QDir(AppFolders::get_IntelligenceModels()).removeRecursively();
    DeskTest::TearDown();
  }

  // A translation model for one direction where the program downloads its models.
  void InstallTranslation(const QString& from, const QString& to) {
    const QString id = from + u'-' + to;
    const QString folder = ModelFixtures::TranslationModel(translations + u'/' + id);
    WriteBytes(folder + u"/manifest.json"_s,
               QStringLiteral(R"({"id":"test/%1","routes":[{"from":"%2","to":"%3"}]})").arg(id, from, to).toUtf8());
  }

  QString Log() const { return AppLog::Snapshot().join(u'\n'); }

  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
  QString translations;
};

// Ukrainian goes through English: without a way into English, or without one back, the text stays
// the user's own, never a half-made one, and the restyle is not told as done.
TEST_F(ProgramRestyleTest, ARestyleThroughEnglishThatCannotTranslateKeepsTheTextAndSaysItFailed) {
  struct Case {
    const char* name;
    bool intoEnglish;
    // What the log tells of the road's failure.
    QString logged;
  };
  const std::vector<Case> cases = {
      {"no model into English", false, u"стиль через английский: перевод в английский не вышел — "_s},
      // Into English and through the language model; what comes of the model, the road back fails.
      {"no model back", true, u"стиль professional: не вышло — "_s},
  };
  const QString text = u"Доброго ранку, їжаки їдять яблука і п'ють воду."_s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(translations).removeRecursively();
    if (c.intoEnglish) InstallTranslation(u"uk"_s, u"en"_s);
    AppLog::StartFresh();
    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);

    EXPECT_EQ(features.ModelTasks->RestyleAs(text, u"professional"_s), text);
    EXPECT_FALSE(features.ModelTasks->StyleFailure().isEmpty()) << Log().toStdString();
    EXPECT_TRUE(Log().contains(c.logged)) << Log().toStdString();
    EXPECT_FALSE(Log().contains(u"стиль professional: %1 →"_s.arg(text.size()))) << Log().toStdString();
    EXPECT_FALSE(Log().contains(u"їжаки"_s)) << "the user's words stay out of the log";

    shell.reset();
    features = {};
  }
}

}  // namespace program_restyle_test
