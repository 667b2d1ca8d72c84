// The term judge's model: installed from the local HTTPS server on demand, only when the callers'
// flags and the connection allow it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Translation/TermJudgeModelInstaller.h"
#include "await_task.h"
#include "model_install_fixtures.h"
#include "test_files.h"

namespace {

using Json = nlohmann::json;

// 50007 bytes in all. The damaged body used further down has the same length, so the digest is
// what tells the two apart.
const QByteArray kWeights = QByteArray(50000, 'w') + "weights";
// The space is deliberate: it must arrive at the server as %20 and stay a plain space in the name
// on disk.
const QString kWeightsName = QStringLiteral("judge q8.gguf");

// Every test has its own server and temporary folder, so request counts start at zero and nothing
// is installed beforehand.
class TermJudgeModelInstallerTest : public InTemporaryFolder {
 protected:
  // A valid manifest for one file, built from the real digest and size of kWeights. The refusal
  // cases change one value of it, so a refusal can be laid to that value.
  Json Manifest() const {
    return {{"id", "term-judge-v1"},
            {"files", {{{"name", kWeightsName.toStdString()}, {"sha256", DigestOf(kWeights).toStdString()}, {"bytes", kWeights.size()}}}},
            {"originalURL", "https://models.example/Maker/Judge-1B/"},
            {"sourceRevision", std::string(40, 'c')},
            {"license", "Apache-2.0"},
            {"sourceURL", server.Url(QStringLiteral("/judge/")).toStdString()}};
  }
  // The connection callback captures the fixture and reads `unmetered` when it is called, so a
  // test can change the connection after the installer exists. The installer must not outlive the
  // fixture.
  std::unique_ptr<TermJudgeModelInstaller> Installer(const Json& manifest) {
    return std::make_unique<TermJudgeModelInstaller>(Path("term-judge"), manifest, SpeakerModelInstaller::InstallFunction(),
                                                     [this] { return unmetered; });
  }
  // The expected place is the root folder, then the manifest's id, then "model", then the file's
  // own name.
  QString Weights() const { return Path("term-judge/term-judge-v1/model/") + kWeightsName; }

  LocalHttpsServer server;
  bool unmetered = true;
};

TEST_F(TermJudgeModelInstallerTest, InstallsFromTheServerWhenTheKeyboardNeedsItAndNotBefore) {
  auto installer = Installer(Manifest());
  EXPECT_FALSE(installer->WeightsPath());
  EXPECT_EQ(installer->Adapter(), QStringLiteral("qwen"));
  // The answer is queued before the refusals, so a call that wrongly went ahead would be served
  // and would show up in the request count.
  server.Serve({{.Body = kWeights}});

  // Refused by the flags or the connection: no, and nothing asked of the server.
  EXPECT_FALSE(Await(installer->EnsureForDictationAsync(false, true, {}, true)));
  // Each of these calls turns off one thing and leaves the others on, so one refusing flag is
  // enough.
  EXPECT_FALSE(Await(installer->EnsureForDictationAsync(true, false, {}, true)));
  EXPECT_FALSE(Await(installer->EnsureForDictationAsync(true, true, {}, false)));
  EXPECT_FALSE(Await(installer->EnsureForAutoKeyboardAsync(true, {}, false)));
  // The arguments below now all allow the download, which leaves the connection as the one reason
  // to refuse.
  unmetered = false;
  EXPECT_FALSE(Await(installer->EnsureForDictationAsync(true, true, {}, true)));
  EXPECT_FALSE(Await(installer->EnsureForAutoKeyboardAsync(true, {}, true)));
  EXPECT_TRUE(server.Requests().isEmpty());

  // The same installer succeeds once the connection allows it, so the earlier refusals left no
  // lasting state behind.
  unmetered = true;
  EXPECT_TRUE(Await(installer->EnsureForAutoKeyboardAsync(true, {}, true)));
  ASSERT_EQ(server.Requests().size(), 1);
  EXPECT_EQ(server.Requests().first().Path, QByteArray("/judge/judge%20q8.gguf"));
  EXPECT_EQ(installer->WeightsPath(), Weights());
  EXPECT_EQ(ReadBytes(Weights()), kWeights);

  // Installed: yes for both callers even on a metered connection, without another request.
  unmetered = false;
  // The last argument is false here, which was a refusal before the installation; with the weights
  // in place it no longer matters.
  EXPECT_TRUE(Await(installer->EnsureForDictationAsync(true, true, {}, false)));
  EXPECT_TRUE(Await(installer->EnsureForAutoKeyboardAsync(true, {}, true)));
  EXPECT_EQ(server.Requests().size(), 1);
}

TEST_F(TermJudgeModelInstallerTest, AWrongFileIsNeverTakenForTheModel) {
  auto installer = Installer(Manifest());
  // Same length as the real weights with other content, so the size agrees and the refusal has to
  // come from the digest.
  server.Serve({{.Body = QByteArray(kWeights.size(), 'x')}});
  EXPECT_FALSE(Await(installer->EnsureForDictationAsync(true, true, {}, true)));
  EXPECT_EQ(installer->Installation().Status().FailureKey, QStringLiteral("downloads.failure.corrupted"));
  EXPECT_FALSE(installer->WeightsPath());
  EXPECT_FALSE(QFileInfo::exists(Weights()));
}

TEST_F(TermJudgeModelInstallerTest, TheAdapterComesFromTheManifestWhenItIsText) {
  const struct {
    // Null and the number 5 are not text and fall back to "qwen"; "gemma" is text and is used as
    // given.
    Json adapter;
    const char* expected;
  } cases[] = {{nullptr, "qwen"}, {5, "qwen"}, {"gemma", "gemma"}};
  for (const auto& c : cases) {
    Json manifest = Manifest();
    manifest["adapter"] = c.adapter;
    EXPECT_EQ(Installer(manifest)->Adapter(), QString::fromUtf8(c.expected));
  }
}

// A manifest that would let a file in unchecked, fetch it over plain http or put it outside the
// folder makes the installer refuse to exist.
TEST_F(TermJudgeModelInstallerTest, ManifestsThatCouldLeadAnywhereAreRefused) {
  // Starts from a fresh valid manifest every time, so one case cannot affect the next.
  const auto with = [this](const char* key, const Json& value) {
    Json manifest = Manifest();
    manifest[key] = value;
    return manifest;
  };
  // A null value here means that the key is removed from the file's entry, not that a JSON null is
  // stored. The entry goes back as an array of one.
  const auto withFile = [&](const char* key, const Json& value) {
    Json file = Manifest()["files"][0];
    if (value.is_null()) {
      file.erase(key);
    } else {
      file[key] = value;
    }
    return with("files", Json::array({file}));
  };
  const std::pair<const char*, Json> cases[] = {
      {"no files", with("files", Json::array())},
      {"a relative original address", with("originalURL", "Maker/Judge")},
      {"a plain http source", with("sourceURL", "http://models.example/judge/")},
      {"an id leading out", with("id", "../judge")},
      {"a name leading out", withFile("name", "../../judge.gguf")},
      {"a name with a level", withFile("name", "sub/judge.gguf")},
      {"no digest", withFile("sha256", nullptr)},
      {"a short digest", withFile("sha256", std::string(63, 'a'))},
      {"no size", withFile("bytes", nullptr)},
  };
  // The exception comes from the constructor, so no installer exists that could send a request;
  // the empty request list below confirms it.
  for (const auto& [name, manifest] : cases) EXPECT_THROW(Installer(manifest), std::invalid_argument) << name;
  EXPECT_TRUE(server.Requests().isEmpty());
}

// The core's own manifest is one the installer accepts.
TEST_F(TermJudgeModelInstallerTest, TheCoresManifestIsAccepted) {
  // Without a manifest argument the constructor uses its default one, so a change there that
  // breaks the rules tested above fails here.
  const TermJudgeModelInstaller installer(Path("term-judge"));
  EXPECT_EQ(installer.Adapter(), QStringLiteral("qwen"));
  EXPECT_FALSE(installer.WeightsPath());
}

}  // namespace
