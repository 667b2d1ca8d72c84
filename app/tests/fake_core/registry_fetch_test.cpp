// The recognition registry's fetch through the program's HTTP sender, against the tests' own
// HTTPS server, with the core's admission and policy answered by the fake library.
#include <gtest/gtest.h>

#include "Speech/ParakeetRegistry.h"
#include "Speech/RecognitionModelInstaller.h"
#include "await_task.h"
#include "fake_core/fake_core_control.h"
#include "local_https_server.h"
#include "test_files.h"

namespace {

using Answer = LocalHttpsServer::Answer;

class RegistryFetchTest : public InTemporaryFolder {
 protected:
  void SetUp() override {
    SetFakeAnswer("pelko_network_admission", R"({"allowed":true,"reason":"allowed"})");
    SetFakeAnswer("pelko_network_policy",
                  R"({"origin":null,"cache":false,"requestTimeoutSeconds":5,"cookies":false,"authorization":false,"resourceTimeoutSeconds":10})");
  }
  static std::optional<QString> Fetch(const QString& address, CancellationToken cancel = {}) {
    return Await(RecognitionModelInstaller::RegistryFetch(address, cancel));
  }

  LocalHttpsServer server;
  const QString address = server.Url(QStringLiteral("/recognition/parakeet-onnx.json"));
};

// A success gives its body; any other status, a broken body, a bad address, a refused purpose or
// a cancelled wait gives none.
TEST_F(RegistryFetchTest, GivesTheBodyOfASuccessOnly) {
  server.Serve({{.Body = R"({"manifest":"x"})"}});
  EXPECT_EQ(Fetch(address), QStringLiteral(R"({"manifest":"x"})"));
  ASSERT_EQ(server.Requests().size(), 1);
  EXPECT_EQ(server.Requests()[0].Method, "GET");
  EXPECT_EQ(server.Requests()[0].Path, "/recognition/parakeet-onnx.json");
  EXPECT_EQ(FakeLastRequest("pelko_network_policy"), R"({"purpose":"registry"})");

  const struct {
    const char* name;
    Answer answer;
  } failures[] = {
      {"not found", {.Status = 404, .Body = "{}"}},
      {"server error", {.Status = 500}},
      {"body cut short", {.Body = R"({"manifest":"https://x"})", .CutAfter = 5}},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    server.Serve({failure.answer});
    EXPECT_EQ(Fetch(address), std::nullopt);
  }
  EXPECT_EQ(Fetch(QString()), std::nullopt);

  SetFakeAnswer("pelko_network_admission", R"({"allowed":false,"reason":"offline"})");
  EXPECT_EQ(Fetch(address), std::nullopt);
}

TEST_F(RegistryFetchTest, ABodyThatStopsComingIsGivenUpOnCancel) {
  server.Serve({{.Body = R"({"manifest":"https://x"})", .StallAfter = 3}});
  CancellationSource cancel;
  cancel.CancelAfter(200);
  EXPECT_EQ(Fetch(address, cancel.Token()), std::nullopt);
}

// The registry over the real sender follows the document's link to the manifest.
TEST_F(RegistryFetchTest, TheRegistryFindsTheOfferedManifest) {
  PinnedModelManifest manifest;
  manifest.Id = QStringLiteral("parakeet");
  manifest.Repository = QStringLiteral("maker/parakeet-onnx");
  manifest.Revision = QString(40, QLatin1Char('e'));
  manifest.CacheFolder = QStringLiteral("ModelsRegistry");
  manifest.ModelDirectory = QStringLiteral("parakeet-tuned");
  manifest.Files.append({QStringLiteral("tokens.txt"), 4, QString(64, QLatin1Char('a'))});
  const QByteArray document = R"({"manifest":")" + server.Url(QStringLiteral("/m.json")).toUtf8() + R"("})";
  server.Serve({{.Body = document}, {.Body = manifest.ToJsonText().toUtf8()}});

  ParakeetRegistry registry(Path("recognition"), &RecognitionModelInstaller::RegistryFetch, address);
  EXPECT_EQ(Await(registry.CurrentAsync()), manifest);
  ASSERT_EQ(server.Requests().size(), 2);
  EXPECT_EQ(server.Requests()[1].Path, "/m.json");
}

}  // namespace
