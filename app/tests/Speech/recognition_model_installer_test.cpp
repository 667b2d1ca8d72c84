/*
 * Runs the recognition model installer against a local HTTPS server and checks what ends up on
 * disk, which snapshots it reports and which tier it calls installed. A fixture builds installers
 * in a temporary folder, with or without a registry whose two texts the tests control, and records
 * each reported change. Tests queue the server's answers first and then await the installation,
 * counting only the requests made since a mark. The last test covers the store that remembers the
 * user's answers to an offered update.
 */
#include <QtCore/QDateTime>

#include "Speech/ModelArchive.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Speech/SherpaModelFiles.h"
#include "await_task.h"
#include "model_install_fixtures.h"
#include "test_files.h"

namespace {

using Snapshot = RecognitionModelInstaller::Snapshot;

// Builds a whole snapshot for comparison, so a stray failure key or unpacking flag fails a check
// just as a wrong byte count does.
Snapshot InstallerSnap(const char* state, std::int64_t done, std::int64_t total, bool extracting = false, const char* key = "") {
  return {QString::fromLatin1(state), done, total, extracting, QString::fromLatin1(key)};
}

// Shared by all tests here, so its request log keeps growing from one test to the next; the
// fixture's before_ marks where the current count starts.
LocalHttpsServer& InstallerServer() {
  static LocalHttpsServer server;
  return server;
}

const QString kModelRevision = QString(40, QLatin1Char('e'));

// Holds everything an installer is built from, so that a test can make several over the same
// folder and see what a new one finds there. The callbacks below capture the fixture; the
// installers are locals of the tests and are gone before it.
class RecognitionModelInstallerTest : public InTemporaryFolder {
 protected:
  QString Models() const { return Path("recognition"); }
  ModelDownload::Source BaseSource() const {
    return {InstallerServer().Url(QStringLiteral("/base.tar.bz2")), QStringLiteral("base.tar.bz2"), archive_.size(),
            DigestOf(archive_)};
  }
  // The registry answers from `registryText_` and `manifestText_`; none when they are empty.
  std::shared_ptr<ParakeetRegistry> Registry() {
    return std::make_shared<ParakeetRegistry>(
        Models(),
        [this](QString address, CancellationToken) -> QCoro::Task<std::optional<QString>> {
          fetched_.append(address);
          // The texts are read when the request comes, not when the registry is built, so they can
          // be changed in between. An address not ending in registry.json is taken for the
          // manifest's.
          const QString text = address.endsWith(QStringLiteral("registry.json")) ? registryText_ : manifestText_;
          co_return text.isEmpty() ? std::nullopt : std::optional(text);
        },
        QStringLiteral("https://content.example/recognition/registry.json"));
  }
  // Without a registry no tuned model can be offered, and requests for it take the base route. The
  // folder and the update store's path are the same for each call, so whatever one installer
  // leaves behind is seen by the next.
  std::unique_ptr<RecognitionModelInstaller> Make(std::shared_ptr<ParakeetRegistry> registry = {}) {
    RecognitionModelInstaller::Options options;
    options.Folder = Models();
    options.BaseSource = BaseSource();
    options.Downloader = std::make_shared<ModelDownload>();
    options.Registry = std::move(registry);
    options.UpdateStore.emplace(Path("recognition-model-update.json"));
    options.ShippedModels = Path("shipped");
    auto installer = std::make_unique<RecognitionModelInstaller>(std::move(options));
    // Connected after construction, so only later changes are recorded. Installers made in the
    // same test add to one list.
    QObject::connect(installer.get(), &RecognitionModelInstaller::Changed,
                     [this](const Snapshot& s) { snapshots_.push_back(s); });
    return installer;
  }
  // The registry text merely points to the manifest's address, so an offer takes two fetches. The
  // manifest lists three files, which is why the tests queue three file answers.
  void OfferTuned() {
    const auto manifest = RecognitionManifest(InstallerServer(), kModelRevision, 3);
    registryText_ = QStringLiteral(R"({"manifest":"https://content.example/recognition/manifest.json"})");
    manifestText_ = manifest.ToJsonText();
  }
  // Returns only what came after the mark. A test moves before_ forward to leave out the requests
  // of its own preparation.
  QList<LocalHttpsServer::Request> Requests() const { return InstallerServer().Requests().mid(before_); }

  const QByteArray archive_ = ModelArchiveBytes();
  QString registryText_;
  QString manifestText_;
  QStringList fetched_;
  std::vector<Snapshot> snapshots_;
  // Starts at the number of requests already logged, so earlier tests do not count.
  qsizetype before_ = InstallerServer().Requests().size();
};

TEST_F(RecognitionModelInstallerTest, BaseTierIsDownloadedUnpackedAndReportedReadyOnlyOnceComplete) {
  auto installer = Make();
  const std::int64_t total = archive_.size();
  // The total is known before anything is fetched, as it comes from the source's stated size.
  EXPECT_EQ(installer->Current(), InstallerSnap("notDownloaded", 0, total, false));
  InstallerServer().Serve({{.Body = archive_}});
  // Without a registry, "tuned" takes the base route.
  EXPECT_TRUE(Await(installer->EnsureTierAsync(QStringLiteral("tuned"))));

  EXPECT_TRUE(SherpaModelFiles::IsInstalled(Models()));
  // The archive is removed once unpacked; what remains is the model and a receipt that says the
  // base tier is installed.
  EXPECT_FALSE(QFileInfo::exists(Models() + QStringLiteral("/base.tar.bz2")));
  EXPECT_TRUE(QFileInfo::exists(Models() + QStringLiteral("/.pelkovox-parakeet-base-installed.json")));
  EXPECT_EQ(installer->InstalledTierName(), QStringLiteral("base"));
  EXPECT_EQ(installer->SelectedModel().Folder, Models());
  // Stops the test here if too few snapshots came, since the size is unsigned and subtracting 2
  // from less would wrap to a huge index.
  ASSERT_GE(snapshots_.size(), 3u);
  EXPECT_EQ(snapshots_.front(), InstallerSnap("downloading", 0, total, false));
  // Unpacking is reported with all bytes done and the flag set, just before ready.
  EXPECT_EQ(snapshots_[snapshots_.size() - 2], InstallerSnap("downloading", total, total, true));
  EXPECT_EQ(snapshots_.back(), InstallerSnap("ready", total, total, false));
  EXPECT_EQ(installer->UsageModelSlug(Models()), QStringLiteral("base"));

  // Satisfied: ready at once, nothing fetched.
  before_ = InstallerServer().Requests().size();
  // Only an unneeded download could make a request after the mark, so an empty list shows that the
  // installed files were enough.
  EXPECT_TRUE(Await(installer->EnsureTierAsync()));
  EXPECT_TRUE(Requests().isEmpty());
}

TEST_F(RecognitionModelInstallerTest, ConcurrentCallersShareOneInstallationWhateverTierTheyName) {
  auto installer = Make();
  InstallerServer().Serve({{.Body = archive_}});
  // Both calls begin at once, before events are processed, so the second finds the first one's
  // installation under way and joins it although it names another tier.
  auto first = installer->EnsureTierAsync(QStringLiteral("base"));
  auto second = installer->EnsureTierAsync(QStringLiteral("tuned"));
  EXPECT_TRUE(installer->IsRunning());
  // While an installation runs, removal does nothing and returns an empty list; otherwise it could
  // delete files that are being written.
  EXPECT_TRUE(installer->RemoveTier(QStringLiteral("base")).isEmpty());
  EXPECT_TRUE(Await(std::move(first)));
  EXPECT_TRUE(Await(std::move(second)));
  EXPECT_EQ(Requests().size(), 1);
  EXPECT_FALSE(installer->IsRunning());
}

TEST_F(RecognitionModelInstallerTest, CancelKeepsThePartialArchiveAndTheNextAttemptResumes) {
  auto installer = Make();
  // The server goes quiet after 200 bytes, which gives the cancellation a fixed place to strike.
  InstallerServer().Serve({{.Body = archive_, .StallAfter = 200}});
  CancellationSource caller;
  auto running = installer->EnsureTierAsync(std::nullopt, caller.Token());
  while (installer->Current().Done < 200) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  caller.Cancel();
  EXPECT_FALSE(Await(std::move(running)));
  // The count stays at 200 after the cancellation, matching the part of the archive that is kept.
  EXPECT_EQ(installer->Current(), InstallerSnap("cancelled", 200, archive_.size(), false));
  EXPECT_FALSE(installer->IsTierInstalled(QStringLiteral("base")));

  before_ = InstallerServer().Requests().size();
  InstallerServer().Serve({{.Body = archive_}});
  EXPECT_TRUE(Await(installer->EnsureTierAsync()));
  // The range starts at offset 200, the first byte not yet held. If no request had been made,
  // value(0) would give an empty one and the check would fail without reading past the list.
  EXPECT_EQ(Requests().value(0).Headers.value("range"), QByteArray("bytes=200-"));
}

TEST_F(RecognitionModelInstallerTest, ArchiveThatIsNoModelFailsAndIsNeverReportedInstalled) {
  const QByteArray broken = ModelArchiveBytes(0, false);
  auto installer = Make();
  InstallerServer().Serve({{.Body = archive_}});
  // The archive kept from an earlier attempt is checked again before it is unpacked: a changed
  // one is fetched anew.
  WriteBytes(Models() + QStringLiteral("/base.tar.bz2"), broken);
  EXPECT_TRUE(Await(installer->EnsureTierAsync(QStringLiteral("base"))));
  // One request shows that the planted file was turned down: its digest is not the source's, so
  // the archive was downloaded after all.
  EXPECT_EQ(Requests().size(), 1);

  RecognitionModelInstaller::Options brokenOptions;
  brokenOptions.Folder = Path("other");
  // Here size and digest match the broken archive itself, so the download passes its check. The
  // failure can then only come from what the archive holds.
  brokenOptions.BaseSource = ModelDownload::Source{InstallerServer().Url(QStringLiteral("/broken.tar.bz2")),
                                                   QStringLiteral("broken.tar.bz2"), broken.size(), DigestOf(broken)};
  brokenOptions.UpdateStore.emplace(Path("update.json"));
  brokenOptions.ShippedModels = Path("shipped");
  RecognitionModelInstaller brokenInstaller(std::move(brokenOptions));
  InstallerServer().Serve({{.Body = broken}});
  EXPECT_FALSE(Await(brokenInstaller.EnsureTierAsync()));
  EXPECT_EQ(brokenInstaller.Current().State, QStringLiteral("failed"));
  EXPECT_EQ(brokenInstaller.Current().FailureKey, QStringLiteral("downloads.failure.unknown"));
  EXPECT_FALSE(brokenInstaller.IsTierInstalled(QStringLiteral("base")));
  EXPECT_EQ(brokenInstaller.InstalledTierName(), std::nullopt);
}

TEST_F(RecognitionModelInstallerTest, AModelOfAnotherKindCountsAsBrokenAndIsInstalledAgain) {
  InstallerServer().Serve({{.Body = archive_}});
  // The temporary installer lives until the end of the full expression, so it outlasts the awaited
  // task.
  ASSERT_TRUE(Await(Make()->EnsureTierAsync()));
  // A whole ONNX model, but not an encoder: the engine would end the process on it.
  using namespace onnx_bytes;
  // Overwrites one file of a finished installation and leaves the receipt in place, so the state
  // must be judged by the model's content and not by the receipt or the file's existence.
  WriteBytes(Models() + QStringLiteral("/encoder.int8.onnx"),
             Model({{"feats", Float, 3}}, {{"embs", Float, 2}}, {{"output_dim", "8"}}));

  auto installer = Make();
  EXPECT_FALSE(installer->IsTierInstalled(QStringLiteral("base")));
  EXPECT_EQ(installer->Current().State, QStringLiteral("notDownloaded"));
  before_ = InstallerServer().Requests().size();
  InstallerServer().Serve({{.Body = archive_}});
  EXPECT_TRUE(Await(installer->EnsureTierAsync()));
  // The first installation deleted its archive, so repairing the model takes one full download.
  EXPECT_EQ(Requests().size(), 1);
  EXPECT_TRUE(SherpaModelFiles::IsInstalled(Models()));
}

TEST_F(RecognitionModelInstallerTest, TunedTierComesFromTheRegistryAndOtherwiseFallsBack) {
  // A registry that offers nothing: "tuned" fails as unknown, no tier falls back to the base.
  auto installer = Make(Registry());
  // Both registry texts are still empty, so there is no offer. Asking for "tuned" by name then
  // fails without touching the model server, instead of quietly installing the base.
  EXPECT_FALSE(Await(installer->EnsureTierAsync(QStringLiteral("tuned"))));
  EXPECT_EQ(installer->Current(), InstallerSnap("failed", 0, 1, false, "downloads.failure.unknown"));
  EXPECT_TRUE(Requests().isEmpty());

  OfferTuned();
  installer = Make(Registry());
  // Built with the same arguments as in OfferTuned, so it equals the manifest that the registry
  // serves and can be compared with the selected model's.
  const auto manifest = RecognitionManifest(InstallerServer(), kModelRevision, 3);
  InstallerServer().Serve(FileAnswers(3));
  // Set before the installation, so that the selected model is worked out for a user who wants the
  // tuned tier.
  installer->WantedTier = [] { return std::optional<QString>(QStringLiteral("tuned")); };
  EXPECT_TRUE(Await(installer->EnsureTierAsync(QStringLiteral("tuned"))));
  const QString folder = RegistryModelInstall::FolderFor(Models(), manifest);
  EXPECT_EQ(installer->SelectedModel().Folder, folder);
  EXPECT_EQ(installer->SelectedModel().Manifest, manifest);
  EXPECT_EQ(installer->InstalledTierName(), QStringLiteral("tuned"));
  // For this tier the byte counts come from the sum of the manifest's files, not from the base
  // archive.
  EXPECT_EQ(installer->Current(), InstallerSnap("ready", manifest.TotalBytes(), manifest.TotalBytes(), false));
  EXPECT_EQ(installer->UsageModelSlug(folder), QStringLiteral("parakeet"));
  // The offered revision is the installed one: use it, nothing to ask.
  EXPECT_EQ(installer->UpdateDecision(), (CoreBridge::ModelUpdateDecisionRecord{true, false, false}));

  // Removing the tuned tier takes the registry folder and the receipt with it.
  EXPECT_EQ(installer->RemoveTier(QStringLiteral("tuned")), Texts({"parakeet-tuned"}));
  EXPECT_FALSE(installer->IsTierInstalled(QStringLiteral("tuned")));
}

// An interrupted installation's staging belongs to its tier and goes with it.
TEST_F(RecognitionModelInstallerTest, RemovingATierTakesItsPartialStaging) {
  const struct {
    const char* tier;
    const char* staging;
  } cases[] = {
      {"tuned", "/ModelsRegistry/parakeet-tuned.staging-0123456789abcdef/encoder.int8.onnx.part"},
      {"base", "/.pelkovox-extract-0a1b2c3d/model/tokens.txt"},
  };
  auto installer = Make();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tier);
    // Nothing is installed in this test: only a leftover is planted, for the tuned tier beside its
    // registry folder and for the base directly under the models folder.
    const QString partial = Models() + QString::fromLatin1(c.staging);
    WriteBytes(partial, "partial");
    // The returned list names removed installations only, so it is empty although the leftovers
    // are deleted, folder included.
    EXPECT_TRUE(installer->RemoveTier(QString::fromLatin1(c.tier)).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(partial));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(partial).path()));
  }
}

TEST_F(RecognitionModelInstallerTest, TheTierInstalledLastIsTheInstalledTier) {
  OfferTuned();
  auto installer = Make(Registry());
  InstallerServer().Serve({{.Body = archive_}});
  ASSERT_TRUE(Await(installer->EnsureTierAsync(QStringLiteral("base"))));
  InstallerServer().Serve(FileAnswers(3));
  ASSERT_TRUE(Await(installer->EnsureTierAsync(QStringLiteral("tuned"))));
  const QString base = Models() + QStringLiteral("/.pelkovox-parakeet-base-installed.json");
  const QString tuned = Models() + QStringLiteral("/.pelkovox-parakeet-installed.json");
  // Qt sets a file's time only while the file is open. ReadWrite keeps the receipt's content,
  // whereas WriteOnly alone would truncate it.
  const auto setTime = [](const QString& path, const QDateTime& time) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(time, QFileDevice::FileModificationTime);
  };
  // One moment is used throughout, so two files can be given exactly the same time for the tie
  // below.
  const QDateTime now = QDateTime::currentDateTimeUtc();
  setTime(base, now);
  setTime(tuned, now.addSecs(-60));
  EXPECT_EQ(installer->InstalledTierName(), QStringLiteral("base"));
  // With equal times the tuned tier wins; a minute earlier it had lost to the base.
  setTime(tuned, now);
  EXPECT_EQ(installer->InstalledTierName(), QStringLiteral("tuned"));
  // Without a base receipt the token table's time counts.
  QFile::remove(base);
  // Sixty seconds later than the tuned receipt, so the base tier comes out as the newer one
  // although its receipt is gone.
  setTime(Models() + QStringLiteral("/tokens.txt"), now.addSecs(60));
  EXPECT_EQ(installer->InstalledTierName(), QStringLiteral("base"));
}

}  // namespace

namespace {

// The store keeps whatever record the core makes of each answer, and the decision reads it back.
TEST(RecognitionModelUpdateStore, KeepsTheCoresRecordOfEachAnswer) {
  QTemporaryDir folder;
  // The store is const and yet records answers: its state is in the file, which is why each Load
  // sees the latest record.
  const RecognitionModelUpdateStore store(folder.filePath(QStringLiteral("recognition-model-update.json")));
  const QString offered = QString(40, QLatin1Char('f'));
  // A file that does not exist yet counts as no record, not as an error.
  EXPECT_EQ(store.Load(), std::nullopt);
  store.Record(offered, false, 1000);
  const auto declined = store.Load();
  ASSERT_TRUE(declined);
  EXPECT_EQ((*declined)["declines"], 1);
  EXPECT_EQ((*declined)["accepted"], false);
  // The revision differs from the installed "old", and the declined offer still weighs at 2000, a
  // thousand after the answer. Once the same offer is accepted below, the first field turns true.
  EXPECT_EQ(CoreBridge::ModelUpdateDecision(QStringLiteral("old"), offered, declined, 2000),
            (CoreBridge::ModelUpdateDecisionRecord{false, false, true}));
  store.Record(offered, true, 3000);
  EXPECT_EQ(CoreBridge::ModelUpdateDecision(QStringLiteral("old"), offered, store.Load(), 4000),
            (CoreBridge::ModelUpdateDecisionRecord{true, false, true}));
  // With no installed revision and no record, the first field is true straight away and the last
  // one false.
  EXPECT_EQ(CoreBridge::ModelUpdateDecision(QString(), offered, std::nullopt, 4000),
            (CoreBridge::ModelUpdateDecisionRecord{true, false, false}));

  // Whatever JSON the file holds is the record handed to the core, which reads a stranger as none.
  QFile file(folder.filePath(QStringLiteral("recognition-model-update.json")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("[1]");
  file.close();
  EXPECT_EQ(store.Load(), nlohmann::json::parse("[1]"));
  // The array is not taken for an earlier record, so counting starts afresh: declines is 1, and
  // the file holds a proper record again.
  store.Record(offered, false, 5000);
  EXPECT_EQ((*store.Load())["declines"], 1);
}

}  // namespace
