/*
 * Installs models from a local HTTPS server into a temporary folder, first through
 * RegistryModelInstall and then through SpeakerModelInstaller on top of it. Files arrive as
 * partial files in a staging folder named for the manifest, and the finished folder takes the
 * place of the old one with a receipt inside. The server is shared by the tests and its answers
 * are scripted in the order of the requests, so a test calls Serve before it installs. Each
 * fixture counts only the requests made after its own starting point.
 */
#include <QtCore/QDirIterator>

#include <sys/stat.h>

#include <cerrno>

#include "Foundation/CoreRefusedException.h"
#include "Foundation/IoFailure.h"
#include "Foundation/Network/HttpRequestFailure.h"
#include "Foundation/SystemFailureException.h"
#include "Speech/ModelDownload.h"
#include "Speech/RegistryModelInstall.h"
#include "Speech/SpeakerModelInstaller.h"
#include "await_task.h"
#include "model_install_fixtures.h"
#include "test_files.h"

namespace {

SpeakerModelInstaller::Snapshot SpeakerSnap(const char* state, std::int64_t done, std::int64_t total, const char* key = "") {
  return {QString::fromLatin1(state), done, total, QString::fromLatin1(key)};
}

// Created at first use and kept until the process ends, so its request log grows from test to
// test; before_ marks where the current one begins.
LocalHttpsServer& RegistryServer() {
  static LocalHttpsServer server;
  return server;
}

const QString kRegistryRevision = QString(40, QLatin1Char('c'));

// Lists relative paths at every depth, sorted because the iterator promises no order. Hidden
// entries are included, or the receipt, whose name starts with a dot, would be missed.
QStringList Listing(const QString& folder) {
  QStringList names;
  QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) names.append(QDir(folder).relativeFilePath(it.next()));
  names.sort();
  return names;
}

class RegistryModelInstallTest : public InTemporaryFolder {
 protected:
  QString Models() const { return Path("models"); }
  // The returned object reaches download_ through this fixture and must not outlive it.
  RegistryModelInstall Install() {
    return RegistryModelInstall([this](ModelDownload::Source source, QString target, ModelDownload::Progress progress,
                                       CancellationToken cancel) {
      return download_.DownloadAsync(std::move(source), std::move(target), std::move(progress), std::move(cancel));
    });
  }
  QList<LocalHttpsServer::Request> Requests() const { return RegistryServer().Requests().mid(before_); }

  ModelDownload download_;
  // Taken when the fixture is built. A test that makes a second attempt moves it forward, so that
  // Requests() starts again at index 0.
  qsizetype before_ = RegistryServer().Requests().size();
};

TEST_F(RegistryModelInstallTest, InstallsThroughStagingAndReplacesTheOldFolderInOneSwap) {
  const auto manifest = RecognitionManifest(RegistryServer(), kRegistryRevision);
  const QString folder = RegistryModelInstall::FolderFor(Models(), manifest);
  // A file the manifest does not have: its absence from the listing below shows that the folder is
  // replaced whole, not merged into.
  WriteBytes(folder + QStringLiteral("/old-only.bin"), "old");
  RegistryServer().Serve(FileAnswers());
  std::vector<std::int64_t> progress;
  Await(Install().InstallAsync(Models(), manifest, [&](std::int64_t n) { progress.push_back(n); }));

  EXPECT_TRUE(RegistryModelInstall::IsInstalled(Models(), manifest));
  // Lists the parent folder, so a staging folder or a set-aside old one left beside the model
  // would show up too.
  EXPECT_EQ(Listing(Models() + QStringLiteral("/ModelsRegistry")),
            Texts({"parakeet-tuned", "parakeet-tuned/.pelkovox-snapshot.json", "parakeet-tuned/decoder.int8.onnx",
                   "parakeet-tuned/encoder.int8.onnx", "parakeet-tuned/joiner.int8.onnx", "parakeet-tuned/tokens.txt"}));
  EXPECT_EQ(ReadBytes(folder + QStringLiteral("/.pelkovox-snapshot.json")),
            QByteArray(R"({"id":"parakeet","revision":")") + kRegistryRevision.toLatin1() + "\"}");
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  // Progress counts bytes over all the files together: it never falls and ends at the manifest's
  // total, not at the last file's size.
  EXPECT_EQ(progress.back(), manifest.TotalBytes());
  QStringList paths;
  for (const auto& request : Requests()) paths.append(QString::fromLatin1(request.Path));
  EXPECT_EQ(paths, Texts({"/files/encoder.int8.onnx", "/files/decoder.int8.onnx", "/files/joiner.int8.onnx",
                          "/files/tokens.txt"}));

  // Installed already: nothing is asked again.
  Await(Install().InstallAsync(Models(), manifest));
  // Still the four requests of the first installation.
  EXPECT_EQ(Requests().size(), 4);
}

TEST_F(RegistryModelInstallTest, InstalledCheckNeedsTheReceiptsRevisionAndEveryLength) {
  auto manifest = RecognitionManifest(RegistryServer(), kRegistryRevision);
  RegistryServer().Serve(FileAnswers());
  Await(Install().InstallAsync(Models(), manifest));
  ASSERT_TRUE(RegistryModelInstall::IsInstalled(Models(), manifest));
  auto otherRevision = manifest;
  // Files and lengths stay the same here, so only the revision in the receipt can tell the two
  // manifests apart.
  otherRevision.Revision = QString(40, QLatin1Char('d'));
  EXPECT_FALSE(RegistryModelInstall::IsInstalled(Models(), otherRevision));
  auto otherLength = manifest;
  // One byte more than the file on disk: having the file present under the right revision is not
  // enough.
  otherLength.Files[1].Bytes += 1;
  EXPECT_FALSE(RegistryModelInstall::IsInstalled(Models(), otherLength));
  // A receipt that is no file is never opened (a pipe would wait for a writer for ever).
  const QString receipt = RegistryModelInstall::FolderFor(Models(), manifest) + QStringLiteral("/.pelkovox-snapshot.json");
  ASSERT_TRUE(QFile::remove(receipt));
  ASSERT_EQ(mkfifo(QFile::encodeName(receipt).constData(), 0600), 0);
  EXPECT_FALSE(RegistryModelInstall::IsInstalled(Models(), manifest));
}

// A cut transfer keeps its partial file in the manifest's own staging folder; the next attempt
// asks only for the rest and nothing is left behind once it is in place.
TEST_F(RegistryModelInstallTest, FailedAttemptKeepsItsPartialFileAndTheNextOneResumes) {
  const auto manifest = RecognitionManifest(RegistryServer(), kRegistryRevision);
  auto answers = FileAnswers();
  // The second answer is the decoder's, so the encoder is complete in staging when the transfer
  // breaks.
  answers[1].CutAfter = 1000;
  RegistryServer().Serve(answers);
  EXPECT_THROW(Await(Install().InstallAsync(Models(), manifest)), HttpRequestFailure);
  const QString staging = RegistryModelInstall::StagingFor(Models(), manifest);
  EXPECT_EQ(QFileInfo(staging + QStringLiteral("/decoder.int8.onnx.part")).size(), 1000);
  EXPECT_FALSE(RegistryModelInstall::IsInstalled(Models(), manifest));

  before_ = RegistryServer().Requests().size();
  answers = FileAnswers();
  // The encoder is not asked for again. Its answer has to go, or the decoder's request would be
  // given the encoder's bytes.
  answers.pop_front();
  RegistryServer().Serve(answers);
  Await(Install().InstallAsync(Models(), manifest));
  EXPECT_TRUE(RegistryModelInstall::IsInstalled(Models(), manifest));
  ASSERT_EQ(Requests().size(), 3);
  // Bytes 0 to 999 are on disk, so the rest starts at offset 1000.
  EXPECT_EQ(Requests()[0].Headers.value("range"), QByteArray("bytes=1000-"));
  EXPECT_FALSE(QFileInfo::exists(staging));
}

// Another manifest's staging that is a link goes as a link: the folder it points to is kept whole.
TEST_F(RegistryModelInstallTest, StagingOfOtherManifestsIsSweptWithoutFollowingLinks) {
  const auto manifest = RecognitionManifest(RegistryServer(), kRegistryRevision);
  const QString folder = RegistryModelInstall::FolderFor(Models(), manifest);
  WriteBytes(Path("outside/precious.txt"), "keep");
  WriteBytes(folder + QStringLiteral(".staging-0000/tokens.txt.part"), "old");
  QDir().mkpath(QFileInfo(folder).path());
  ASSERT_TRUE(QFile::link(Path("outside"), folder + QStringLiteral(".staging-1111")));
  RegistryServer().Serve(FileAnswers());
  Await(Install().InstallAsync(Models(), manifest));
  EXPECT_TRUE(RegistryModelInstall::IsInstalled(Models(), manifest));
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral(".staging-0000")));
  // Asks about the link itself: exists() follows a link, and would also answer false for one left
  // dangling after its target was deleted.
  EXPECT_FALSE(QFileInfo(folder + QStringLiteral(".staging-1111")).isSymLink());
  EXPECT_EQ(ReadBytes(Path("outside/precious.txt")), QByteArray("keep"));
}

TEST_F(RegistryModelInstallTest, ManifestWithoutAddressesIsRefusedBeforeAnyDownload) {
  auto manifest = RecognitionManifest(RegistryServer(), kRegistryRevision);
  // Without the base no file has an address; the refusal names the first one, the encoder.
  manifest.DownloadBase.reset();
  try {
    Await(Install().InstallAsync(Models(), manifest));
    // A plain try block, because the text of the exception is checked as well as its type.
    ADD_FAILURE() << "installed without addresses";
  } catch (const SystemFailureException& failure) {
    EXPECT_EQ(failure.Reason(), QStringLiteral("в манифесте нет адреса для encoder.int8.onnx"));
  }
  EXPECT_TRUE(Requests().isEmpty());
}

TEST_F(RegistryModelInstallTest, SwapKeepsTheOldFolderWhenTheNewOneCannotMoveIn) {
  const QString folder = Path("models/m");
  WriteBytes(folder + QStringLiteral("/a"), "old");
  // The staging folder does not exist, so the move into place has to fail. The old folder must
  // then be under its own name with its content, and nothing may remain under ".old".
  EXPECT_THROW(RegistryModelInstall::Swap(Path("models/missing-staging"), folder), IoFailure);
  EXPECT_EQ(ReadBytes(folder + QStringLiteral("/a")), QByteArray("old"));
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral(".old")));
}

class SpeakerModelInstallerTest : public RegistryModelInstallTest {
 protected:
  // Passes each installation on to install_, so the speaker tests run the real download and swap
  // instead of a stub.
  SpeakerModelInstaller::InstallFunction Through() {
    return [this](QString folder, PinnedModelManifest manifest, ModelDownload::Progress progress, CancellationToken cancel) {
      return install_.InstallAsync(std::move(folder), std::move(manifest), std::move(progress), std::move(cancel));
    };
  }
  std::unique_ptr<SpeakerModelInstaller> Make(std::function<PinnedModelManifest()> manifest) {
    // The signal is connected before the installer is handed out, so snapshots_ holds the changes
    // from the first one on.
    auto installer = std::make_unique<SpeakerModelInstaller>(Models(), std::move(manifest), Through());
    QObject::connect(installer.get(), &SpeakerModelInstaller::Changed,
                     [this](const SpeakerModelInstaller::Snapshot& s) { snapshots_.push_back(s); });
    return installer;
  }
  // The 5 goes with FileAnswers(5): bytes made with another number do not match this manifest,
  // which the corrupted case uses by serving 6.
  PinnedModelManifest manifest_ = RecognitionManifest(RegistryServer(), kRegistryRevision, 5);
  RegistryModelInstall install_ = Install();
  std::vector<SpeakerModelInstaller::Snapshot> snapshots_;
};

TEST_F(SpeakerModelInstallerTest, TwoCallersShareOneInstallationAndAGoneModelIsNotReady) {
  auto installer = Make([this] { return manifest_; });
  const std::int64_t total = manifest_.TotalBytes();
  EXPECT_EQ(installer->Status(), SpeakerSnap("notDownloaded", 0, total));
  RegistryServer().Serve(FileAnswers(5));
  // Both calls are made before either is awaited, so the second finds the first still running and
  // joins it.
  auto first = installer->EnsureAsync();
  auto second = installer->EnsureAsync();
  EXPECT_TRUE(installer->IsRunning());
  Await(std::move(first));
  Await(std::move(second));
  // Four files, four requests; two separate installations would have made more.
  EXPECT_EQ(Requests().size(), 4);
  EXPECT_EQ(installer->Status(), SpeakerSnap("ready", total, total));
  EXPECT_EQ(snapshots_.front(), SpeakerSnap("downloading", 0, total));
  // A ready snapshot has to equal the last one, so a run that announces ready and then ends in
  // another state fails here.
  for (const auto& s : snapshots_) EXPECT_TRUE(s.State != QStringLiteral("ready") || s == snapshots_.back());

  // Status looks at the disk again: a file removed after the installation takes the state from
  // ready back to notDownloaded.
  QFile::remove(RegistryModelInstall::FolderFor(Models(), manifest_) + QStringLiteral("/tokens.txt"));
  EXPECT_EQ(installer->Status(), SpeakerSnap("notDownloaded", 0, total));
}

TEST_F(SpeakerModelInstallerTest, FailuresBecomeSnapshotsWithTheirKeys) {
  const std::int64_t total = manifest_.TotalBytes();
  struct Case {
    const char* name;
    std::function<void()> arrange;
    SpeakerModelInstaller::Snapshot expected;
  };
  // The disk full case puts its link at exactly the path where the first file's partial download
  // is written.
  const QString part = RegistryModelInstall::StagingFor(Models(), manifest_) + QStringLiteral("/encoder.int8.onnx.part");
  const Case cases[] = {
      {"not found", [] { RegistryServer().Serve({{.Status = 404}}); }, SpeakerSnap("failed", 0, total, "downloads.failure.notFound")},
      {"server error", [] { RegistryServer().Serve({{.Status = 503}}); }, SpeakerSnap("failed", 0, total, "downloads.failure.unknown")},
      {"wrong bytes twice", [] { RegistryServer().Serve({{.Body = ModelFileBytes(QStringLiteral("encoder.int8.onnx"), 6)}}); },
       SpeakerSnap("failed", 0, total, "downloads.failure.corrupted")},
      // The partial file is the full device: every write ends with ENOSPC.
      {"disk full",
       [part] {
         // The link can only be created once its folder exists.
         QDir().mkpath(QFileInfo(part).path());
         QFile::link(QStringLiteral("/dev/full"), part);
         RegistryServer().Serve(FileAnswers(5));
       },
       SpeakerSnap("failed", 0, total, "downloads.failure.diskFull")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows use one manifest and so one staging folder; a partial file left by one row would be
    // resumed by the next. It runs before arrange, which may put its own file there.
    QDir(Models()).removeRecursively();
    auto installer = Make([this] { return manifest_; });
    c.arrange();
    // EnsureAsync does not throw on these failures; they are read from Status.
    Await(installer->EnsureAsync());
    EXPECT_EQ(installer->Status(), c.expected);
    EXPECT_FALSE(installer->IsInstalled());
  }
}

TEST_F(SpeakerModelInstallerTest, WithoutAManifestNothingIsDownloaded) {
  // The factory itself throws. Status still answers, with a total of 0 as no manifest gives the
  // size, and only EnsureAsync turns the refusal into a failed snapshot.
  auto installer = Make([]() -> PinnedModelManifest { throw CoreRefusedException(QStringLiteral("pelko_speaker_model_manifest"), QString()); });
  EXPECT_EQ(installer->Status(), SpeakerSnap("notDownloaded", 0, 0));
  Await(installer->EnsureAsync());
  EXPECT_EQ(installer->Status(), SpeakerSnap("failed", 0, 0, "downloads.failure.unknown"));
  EXPECT_TRUE(Requests().isEmpty());
}

TEST_F(SpeakerModelInstallerTest, CancelledThroughOneCallerThenResumed) {
  auto installer = Make([this] { return manifest_; });
  const std::int64_t total = manifest_.TotalBytes();
  auto answers = FileAnswers(5);
  // The answer stops after 700 bytes, which holds the download at a known point until the
  // cancellation.
  answers[0].StallAfter = 700;
  RegistryServer().Serve(answers);
  CancellationSource caller;
  auto running = installer->EnsureAsync(caller.Token());
  while (snapshots_.empty() || snapshots_.back().Done < 700) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  caller.Cancel();
  Await(std::move(running));
  // Done goes back to 0 although the 700 bytes stay on disk for the next attempt.
  EXPECT_EQ(installer->Status(), SpeakerSnap("cancelled", 0, total));
  EXPECT_FALSE(installer->IsRunning());

  before_ = RegistryServer().Requests().size();
  RegistryServer().Serve(FileAnswers(5));
  Await(installer->EnsureAsync());
  EXPECT_TRUE(installer->IsInstalled());
  // value(0) gives an empty request if none was made, so the check fails instead of reading past
  // the list.
  EXPECT_EQ(Requests().value(0).Headers.value("range"), QByteArray("bytes=700-"));
}

}  // namespace
