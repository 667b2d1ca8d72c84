// The local language models card as the program opens it, over the maker's content host: the
// catalogue's model downloads on the user's word and is installed only with every listed file;
// a file that is not the listed one is told on the row with the retry, and nothing counts as
// installed.
#include <nlohmann/json.hpp>

#include <atomic>

#include "Translation/IntelligenceModelStore.h"
#include "digest_of.h"
#include "local_https_server.h"
#include "program_network.h"
#include "settings_program_fixture.h"

namespace settings_program_language_models {

using namespace Qt::StringLiterals;
using Answer = LocalHttpsServer::Answer;

const QString kId = u"test-small"_s;

class SettingsProgramLanguageModelsTest : public settings_program_fixture::SettingsProgramFixture {
 protected:
  void TearDown() override {
    SettingsProgramFixture::TearDown();
    content.Route({});
    const IntelligenceModelStore store(AppFolders::get_IntelligenceModels());
    // The section call drops the last part of the manifest's path, so a/b/manifest.json gives a/b,
    // and the model's whole folder goes with it.
    if (const std::optional<QString> manifest = store.ManifestFile(kId)) QDir(manifest->section(u'/', 0, -2)).removeRecursively();
  }
  // Runs pending events, then reads the rows from the view afresh, so repeated calls in a wait see
  // progress. An unknown id gives an empty map, whose caption equals no text a wait looks for.
  QVariantMap Row(const QString& id) const {
    QCoreApplication::processEvents();
    for (const QVariant& row : settings->View().property("languageModels").toMap().value(u"rows"_s).toList()) {
      if (row.toMap().value(u"id"_s) == id) return row.toMap();
    }
    return {};
  }

  // Must stay declared before the network, which is built from it and is destroyed first.
  LocalHttpsServer content;
  ProgramNetworkTo network{content};
};

TEST_F(SettingsProgramLanguageModelsTest, AModelIsInstalledWithItsListedFilesAndAWrongFileIsToldWithTheRetry) {
  const QByteArray weights(5000, 'w');
  const QString id = kId;
  // The extra pair of braces makes "models" an array holding one object.
  const QByteArray catalogue = QByteArray::fromStdString(
      nlohmann::json{{"models", {{{"id", "test-small"}, {"displayName", "Test small"}, {"bytes", weights.size()}}}}}.dump());
  const QByteArray manifest = QByteArray::fromStdString(
      nlohmann::json{{"id", "test-small"},
                     {"files",
                      {{{"name", "model.gguf"}, {"url", "https://content.example/files/model.gguf"}, {"sha256", DigestOf(weights).toStdString()},
                        {"bytes", weights.size()}}}}}
          .dump());
  // The handler captures this by reference, so flipping it changes the next answer without routing
  // again.
  std::atomic<bool> wrong = true;
  content.Route([&](const LocalHttpsServer::Request& request) -> std::optional<Answer> {
    if (request.Path.endsWith("/intelligence/catalog.json")) return Answer{.Body = catalogue};
    if (request.Path.endsWith("/intelligence/test-small/manifest.json")) return Answer{.Body = manifest};
    // The wrong body is also 5000 bytes long, so its size matches the manifest and only the
    // SHA-256 tells it apart.
    if (request.Path == "/files/model.gguf") return Answer{.Body = wrong ? QByteArray(weights.size(), 'x') : weights};
    return Answer{.Status = 404};
  });
  ASSERT_NO_FATAL_FAILURE(Open(u"dictionaries"_s, u"localAI"_s));
  ASSERT_TRUE(EventsUntil([&] { return !Row(id).isEmpty(); })) << "the catalogue lists the model";
  EXPECT_EQ(Row(id).value(u"caption"_s), Text("downloads.action.download"));

  int troubles = 0;
  // Connected after the row has appeared, so the count leaves out any trouble told while the
  // window opened.
  QObject::connect(settings, &ShellSettingsWindow::Trouble, [&troubles] { ++troubles; });
  settings->languageModelPressed(id);
  ASSERT_TRUE(EventsUntil([&] { return Row(id).value(u"caption"_s) == Text("downloads.action.retry"); }))
      << Row(id).value(u"status"_s).toString().toStdString();
  EXPECT_EQ(Row(id).value(u"status"_s), Text("downloads.failure.corrupted"));
  EXPECT_EQ(troubles, 1);
  const IntelligenceModelStore store(AppFolders::get_IntelligenceModels());
  EXPECT_FALSE(store.IsInstalled(id));

  // Cleared before the second press, which goes through the same call as the first: the row's
  // caption, now the retry, decides nothing here.
  wrong = false;
  settings->languageModelPressed(id);
  ASSERT_TRUE(EventsUntil([&] { return Row(id).value(u"caption"_s) == Text("localAI.action.makeActive"); }))
      << Row(id).value(u"status"_s).toString().toStdString();
  EXPECT_EQ(Row(id).value(u"status"_s), Text("downloads.status.ready"));
  EXPECT_TRUE(store.IsInstalled(id));
  // The model file lies beside its manifest. Comparing all its bytes shows that nothing of the
  // refused 'x' body was kept.
  EXPECT_EQ(ReadBytes(store.ManifestFile(id)->section(u'/', 0, -2) + u"/model.gguf"_s), weights);
}

}  // namespace settings_program_language_models
