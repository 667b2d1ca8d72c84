/*
 * Finds the current model manifest in two fetches, a registry document and then the manifest it
 * links to, and checks how the cached copy stands in for them. The fetch function answers from the
 * fixture's strings and notes each address, and the clock is a field the test moves, so neither a
 * network nor real waiting is needed. The cache lies in the temporary folder, where a second
 * registry finds what the first one stored.
 */
#include <QCoro/QCoroFuture>
#include <QtCore/QDateTime>

#include <nlohmann/json.hpp>

#include "Speech/ParakeetRegistry.h"
#include "await_task.h"
#include "model_install_fixtures.h"
#include "test_files.h"

namespace {

const QString kRegistry = QStringLiteral("https://content.example/recognition/parakeet-onnx.json");
const QString kManifestAddress = QStringLiteral("https://content.example/recognition/manifest.json");

class ParakeetRegistryTest : public InTemporaryFolder {
 protected:
  // Another call over the same folder plays the part of a new run of the program. The callbacks
  // read the fixture's fields when called, so changes made after Make still count.
  std::unique_ptr<ParakeetRegistry> Make() {
    return std::make_unique<ParakeetRegistry>(
        Path("recognition"),
        [this](QString address, CancellationToken) -> QCoro::Task<std::optional<QString>> {
          fetched_.append(address);
          // Any address but the registry's gets the manifest text. A plain http link would
          // therefore be answered with a valid manifest, and only a check of the link itself can
          // refuse it.
          const QString text = address == kRegistry ? registry_ : manifest_;
          // An empty text plays a failed fetch.
          co_return text.isEmpty() ? std::nullopt : std::optional(text);
        },
        kRegistry, [this] { return now_; });
  }
  PinnedModelManifest Manifest(char revision) const {
    PinnedModelManifest manifest;
    manifest.Id = QStringLiteral("parakeet");
    manifest.Repository = QStringLiteral("maker/parakeet-onnx");
    // The letter fills the whole revision and nothing else, so Manifest('a') and Manifest('b')
    // differ only there.
    manifest.Revision = QString(40, QLatin1Char(revision));
    manifest.CacheFolder = QStringLiteral("ModelsRegistry");
    manifest.ModelDirectory = QStringLiteral("parakeet");
    manifest.Files.append({QStringLiteral("tokens.txt"), 4, QString(64, QLatin1Char('a'))});
    return manifest;
  }
  void Offer(const PinnedModelManifest& manifest) {
    registry_ = QStringLiteral(R"({"manifest":")") + kManifestAddress + QStringLiteral("\"}");
    manifest_ = manifest.ToJsonText();
  }

  QDateTime now_ = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
  QString registry_;
  QString manifest_;
  QStringList fetched_;
};

// A fetched manifest is kept for a day across runs; a failed fetch keeps the old one in force and
// is not repeated for a day while the program runs.
TEST_F(ParakeetRegistryTest, CacheAnswersForADayAndAFailedFetchKeepsTheOldManifest) {
  const auto first = Manifest('a');
  Offer(first);
  EXPECT_EQ(Await(Make()->CurrentAsync()), first);
  EXPECT_EQ(fetched_, (QStringList{kRegistry, kManifestAddress}));

  // 23 hours is still within the day: the new registry answers from the file and the count stays
  // at two.
  now_ = now_.addSecs(23 * 3600);
  auto registry = Make();
  EXPECT_EQ(registry->Known(), first);
  EXPECT_EQ(Await(registry->CurrentAsync()), first);
  EXPECT_EQ(fetched_.size(), 2);

  // Now 25 hours old, the cache is due. The registry document fails to arrive, so the manifest is
  // not asked for and the count grows by one, not two.
  now_ = now_.addSecs(2 * 3600);
  registry_.clear();
  EXPECT_EQ(Await(registry->CurrentAsync()), first);
  EXPECT_EQ(fetched_.size(), 3);
  now_ = now_.addSecs(3600);
  // A new manifest is on offer, but the failure was only an hour ago, so the old one is returned
  // without a fetch.
  Offer(Manifest('b'));
  EXPECT_EQ(Await(registry->CurrentAsync()), first);
  EXPECT_EQ(fetched_.size(), 3);
}

TEST_F(ParakeetRegistryTest, DocumentsThatDoNotLeadToAValidManifestGiveNone) {
  const struct {
    const char* name;
    QString registry;
    QString manifest;
  } cases[] = {
      {"manifest over http", QStringLiteral(R"({"manifest":"http://content.example/m.json"})"), Manifest('a').ToJsonText()},
      {"registry not JSON", QStringLiteral("<html>"), Manifest('a').ToJsonText()},
      {"manifest link not a text", QStringLiteral(R"({"manifest":5})"), Manifest('a').ToJsonText()},
      {"manifest of the wrong kinds", QStringLiteral(R"({"manifest":"https://content.example/m.json"})"),
       QStringLiteral(R"({"id":5,"files":[]})")},
      {"invalid manifest", QStringLiteral(R"({"manifest":"https://content.example/m.json"})"),
       QStringLiteral(R"({"id":"parakeet","files":[]})")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    registry_ = c.registry;
    manifest_ = c.manifest;
    EXPECT_EQ(Await(Make()->FetchAsync({})), std::nullopt);
  }
}

TEST_F(ParakeetRegistryTest, DamagedCacheCountsAsNoneAndACancelledWaitAnswersTheKnownManifest) {
  WriteBytes(Path("recognition/.pelkovox-parakeet-registry.json"), R"({"fetchedAt":"x","manifest":{}})");
  auto registry = Make();
  EXPECT_EQ(registry->Known(), std::nullopt);

  // A day-old cache makes the first caller fetch and hold the gate while its fetch waits; the
  // second caller cancels its wait and gets the known manifest.
  const nlohmann::ordered_json cache{{"fetchedAt", 1}, {"manifest", Manifest('a').ToJson()}};
  WriteBytes(Path("held/.pelkovox-parakeet-registry.json"), QByteArray::fromStdString(cache.dump()));
  QPromise<std::optional<QString>> hold;
  hold.start();
  auto future = hold.future();
  ParakeetRegistry held(Path("held"), [future](QString, CancellationToken) -> QCoro::Task<std::optional<QString>> {
    co_return co_await future;
  }, kRegistry);
  // A QCoro task starts running at once, so this call is already waiting in its fetch when the
  // second caller arrives.
  auto first = held.CurrentAsync();
  CancellationSource cancel;
  // Cancelled before the wait begins: `hold` is finished only further down, so an uncancelled
  // second call would wait for ever.
  cancel.Cancel();
  EXPECT_EQ(Await(held.CurrentAsync(cancel.Token())), Manifest('a'));
  // The held fetch ends as a failed one, so the first caller too falls back to the cached
  // manifest.
  hold.addResult(std::nullopt);
  hold.finish();
  EXPECT_EQ(Await(std::move(first)), Manifest('a'));
}

}  // namespace
