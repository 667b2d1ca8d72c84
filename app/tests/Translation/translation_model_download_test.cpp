// Translation model installation through the tests' own HTTPS server: the content server's
// addresses come from the real core and are sent to the local server.
#include <gtest/gtest.h>

#include <QtCore/QDir>

#include <nlohmann/json.hpp>

#include "Foundation/SystemFailureException.h"
#include "Speech/ModelDownload.h"
#include "Translation/TranslationCatalog.h"
#include "Translation/TranslationDownloadCoordinator.h"
#include "Translation/TranslationModelDownload.h"
#include "Translation/local_sender.h"
#include "await_task.h"
#include "model_install_fixtures.h"
#include "test_files.h"

namespace {

using Answer = LocalHttpsServer::Answer;

const QString kDownloadedModel = QStringLiteral("tc-big/zle-en@1");
// The path that requests for this model start with; a file's name is appended to it.
const QByteArray kModelInAddress = "/translation/tc-big/zle-en@1/";

// One server is shared by all tests of this file, and its request list keeps growing. The fixture
// therefore remembers where its own requests begin.
LocalHttpsServer& ModelContentServer() {
  static LocalHttpsServer server;
  return server;
}

int ContentPort() { return QUrl(ModelContentServer().Url()).port(); }

// A HEAD answer: the size, no body.
Answer Head(qint64 bytes) {
  // Written out raw because the length has to announce the file's size while no body follows.
  return {.Raw = "HTTP/1.1 200 X\r\nContent-Length: " + QByteArray::number(bytes) + "\r\nConnection: close\r\n\r\n"};
}

// Runs a download by itself, noting its end and its failure.
QCoro::Task<> DownloadToItsEnd(std::shared_ptr<TranslationModelDownload> download, CancellationToken cancel, bool* ended,
                               std::exception_ptr* failure) {
  // Every exception is kept here, so `ended` is set after a failure as well as after a success and
  // a waiting test is released either way.
  try {
    co_await download->DownloadAsync(kDownloadedModel, {}, cancel);
  } catch (...) {
    *failure = std::current_exception();
  }
  *ended = true;
}

// Joins the real downloader to the shared local server and a temporary models folder. A test
// queues answers in the order in which the requests will come, runs Download or Failure, then
// compares files, requests and progress.
class TranslationModelDownloadTest : public InTemporaryFolder {
 protected:
  // 200005 bytes here and 30010 in the vocabulary make 230015, the total that the progress checks
  // and the catalogue use.
  const QByteArray model_ = QByteArray(200000, 'm') + "model";
  const QByteArray vocabulary_ = QByteArray(30000, 'v') + "vocabulary";

  // The manifest of the two files, with `files` in place of their digests when given.
  QByteArray Manifest(const std::optional<nlohmann::json>& files = std::nullopt) const {
    // nlohmann::json keeps object keys sorted, so model.bin comes before source.spm whatever order
    // they are written in. The queued answers rely on that.
    const nlohmann::json manifest = {
        {"id", kDownloadedModel.toStdString()},
        {"bytes", model_.size() + vocabulary_.size()},
        {"routes", {{{"from", "ru"}, {"to", "en"}}}},
        {"files", files.value_or(nlohmann::json{{"model.bin", DigestOf(model_).toStdString()},
                                                {"source.spm", DigestOf(vocabulary_).toStdString()}})}};
    return QByteArray::fromStdString(manifest.dump());
  }
  // The manifest, then each file's size and body.
  std::deque<Answer> WholeModel() const {
    return {{.Body = Manifest()}, Head(model_.size()), {.Body = model_}, Head(vocabulary_.size()), {.Body = vocabulary_}};
  }

  QString Models() const { return Path("models"); }
  QString InModel(const char* name) const { return Models() + QStringLiteral("/tc-big/zle-en@1/") + QString::fromUtf8(name); }

  // Progress is cleared first, so it describes the latest run. A failure of the download leaves
  // through Await as an exception.
  void Download(const QString& id = kDownloadedModel, CancellationToken cancel = {}) {
    progress.clear();
    Await(download->DownloadAsync(id, [this](std::int64_t n) { progress.push_back(n); }, cancel));
  }
  // Gives the exception instead of throwing it, and null when the download succeeded.
  std::exception_ptr Failure(const QString& id = kDownloadedModel, CancellationToken cancel = {}) {
    try {
      Download(id, cancel);
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  }
  // Leaves out what earlier tests, or the part before ForgetRequests, sent to the shared server.
  QList<LocalHttpsServer::Request> Requests() const { return ModelContentServer().Requests().mid(before_); }
  void ForgetRequests() { before_ = ModelContentServer().Requests().size(); }

  std::shared_ptr<PelkoHttp> http = SenderTo(ModelContentServer());
  // ModelDownload receives this object's address, so it is declared before the download: members
  // are destroyed in reverse order, and the download goes first.
  ToLocalServer files{ContentPort()};
  std::shared_ptr<TranslationModelDownload> download = std::make_shared<TranslationModelDownload>(
      http, std::make_shared<ModelDownload>(&files), Models());
  std::vector<std::int64_t> progress;

 private:
  // Taken when the fixture is built, before the test has sent anything.
  qsizetype before_ = ModelContentServer().Requests().size();
};

TEST_F(TranslationModelDownloadTest, InstallsEveryCheckedFileThenTheManifest) {
  ModelContentServer().Serve(WholeModel());
  Download();

  EXPECT_EQ(ReadBytes(InModel("model.bin")), model_);
  EXPECT_EQ(ReadBytes(InModel("source.spm")), vocabulary_);
  // The manifest is stored byte for byte as it was served.
  EXPECT_EQ(ReadBytes(InModel("manifest.json")), Manifest());
  // The route names no model of its own in the manifest, so it takes the id of the model it
  // belongs to.
  EXPECT_EQ(TranslationModelDownload::InstalledRoutes(kDownloadedModel, Models()),
            QList<TranslationCatalog::Route>({{QStringLiteral("ru"), QStringLiteral("en"), kDownloadedModel, std::nullopt}}));
  const auto requests = Requests();
  // One request for the manifest, then a HEAD and a GET for each of the two files: 1 + 2 + 2.
  ASSERT_EQ(requests.size(), 5);
  EXPECT_EQ(requests[0].Path, kModelInAddress + "manifest.json");
  EXPECT_EQ(requests[1].Method, QByteArray("HEAD"));
  EXPECT_EQ(requests[1].Path, kModelInAddress + "model.bin");
  EXPECT_EQ(requests[2].Method, QByteArray("GET"));
  EXPECT_EQ(requests[4].Path, kModelInAddress + "source.spm");
  // Progress counts across both files and does not start again at the second, so the numbers do
  // not fall and end at 230015.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), model_.size() + vocabulary_.size());
}

// An interrupted model keeps its finished files and the ".part" of the file under way; the next
// download counts the first without a request and continues the second where it stopped.
TEST_F(TranslationModelDownloadTest, ResumesAnInterruptedModel) {
  // The last body stops after 10000 of its 30010 bytes, while model.bin has already arrived whole.
  ModelContentServer().Serve({{.Body = Manifest()}, Head(model_.size()), {.Body = model_}, Head(vocabulary_.size()),
                         {.Body = vocabulary_, .CutAfter = 10000}});
  EXPECT_TRUE(Failure());
  EXPECT_EQ(ReadBytes(InModel("model.bin")), model_);
  EXPECT_EQ(ModelDownload::AlreadyHave(InModel("source.spm")), 10000);
  // The manifest is written last, so its absence marks the model as incomplete, and no routes are
  // reported although model.bin is there.
  EXPECT_FALSE(QFileInfo::exists(InModel("manifest.json")));
  EXPECT_TRUE(TranslationModelDownload::InstalledRoutes(kDownloadedModel, Models()).isEmpty());

  ForgetRequests();
  // No answer is queued for model.bin, because the finished file must not be requested again; the
  // count of 3 below checks it.
  ModelContentServer().Serve({{.Body = Manifest()}, Head(vocabulary_.size()), {.Body = vocabulary_}});
  Download();
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 3);
  EXPECT_EQ(requests[1].Path, kModelInAddress + "source.spm");
  // Bytes 0 to 9999 are already on disk, so the request continues at 10000.
  EXPECT_EQ(requests[2].Headers.value("range"), QByteArray("bytes=10000-"));
  EXPECT_EQ(ReadBytes(InModel("source.spm")), vocabulary_);
  // The finished file is counted before anything new arrives, so the first report is 200005 rather
  // than a small number.
  EXPECT_EQ(progress.front(), model_.size());
  EXPECT_EQ(progress.back(), model_.size() + vocabulary_.size());
  EXPECT_TRUE(QFileInfo::exists(InModel("manifest.json")));
}

// Nothing reaches its final name unless its digest matched while it streamed; a file that does not
// match twice is deleted and the model stays incomplete.
TEST_F(TranslationModelDownloadTest, AFileWithTheWrongDigestIsRefused) {
  // Same length as the real model, so neither the HEAD nor the size gives it away.
  const QByteArray damaged = QByteArray(model_.size(), 'x');
  // The damaged body is queued twice: the first mismatch leads to one more GET, without a new
  // HEAD, and the second one ends the download.
  ModelContentServer().Serve({{.Body = Manifest()}, Head(model_.size()), {.Body = damaged}, {.Body = damaged}});
  const auto failure = Failure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(DownloadFailure::KeyFor(failure), QStringLiteral("downloads.failure.corrupted"));
  EXPECT_FALSE(QFileInfo::exists(InModel("model.bin")));
  // A leftover ".part" would count as bytes already had, and the next download would continue from
  // damaged content.
  EXPECT_FALSE(QFileInfo::exists(InModel("model.bin.part")));
  EXPECT_FALSE(QFileInfo::exists(InModel("manifest.json")));
}

// An https transfer that the server sends on to plain http is not followed, and a file the server
// does not have ends the download with its status; neither writes a file.
TEST_F(TranslationModelDownloadTest, PlainHttpAndMissingFilesAreRefused) {
  // The target is the same local server under a plain http address, so a followed redirect would
  // aim at a port that exists.
  const QByteArray toHttp = "HTTP/1.1 302 X\r\nLocation: http://127.0.0.1:" + QByteArray::number(ContentPort()) +
                            "/model.bin\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  ModelContentServer().Serve({{.Body = Manifest()}, Head(model_.size()), {.Raw = toHttp}});
  const auto redirected = Failure();
  ASSERT_TRUE(redirected);
  EXPECT_THROW(std::rethrow_exception(redirected), SystemFailureException);
  // The manifest, the HEAD and the redirected GET. A fourth request would mean that the redirect
  // was followed.
  EXPECT_EQ(Requests().size(), 3);

  // The 404 answers the HEAD for model.bin, so the download ends before any body is requested.
  ModelContentServer().Serve({{.Body = Manifest()}, {.Status = 404}});
  const auto missing = Failure();
  EXPECT_EQ(DownloadFailure::KeyFor(missing), QStringLiteral("downloads.failure.notFound"));
  EXPECT_FALSE(QFileInfo::exists(InModel("model.bin")));
  EXPECT_FALSE(QFileInfo::exists(InModel("manifest.json")));
}

// Ids and manifests from the network that could lead outside the models folder, or would let a
// file in unchecked, are refused before any file request or write.
TEST_F(TranslationModelDownloadTest, HostileIdsAndManifestsAreRefusedBeforeAnyFileIsFetched) {
  // An id needs exactly two plain parts. These have one or three, an empty part, a step upwards,
  // an absolute start, or Windows forms with backslashes and a drive.
  for (const char* id : {"", "single", "a/b/c", "../x", "a/..", "/etc/x", "a\\..\\..", "c:/x", "a//b"}) {
    SCOPED_TRACE(id);
    EXPECT_THROW(Download(QString::fromUtf8(id)), std::invalid_argument);
  }
  // Ids are checked before the manifest is asked for, so not even that request is sent.
  EXPECT_TRUE(Requests().isEmpty());

  // A valid digest, so the cases about names can fail on the name alone. Dropping its first
  // character leaves one too few for the short one.
  const std::string digest = DigestOf(model_).toStdString();
  // Each reason is compared as a beginning, because the text for unreadable JSON goes on with
  // details after the colon. "Manifest.json" is refused despite its capital, since on a file
  // system that ignores case it would be the manifest itself.
  const struct {
    const char* name;
    QByteArray manifest;
    const char* reason;
  } cases[] = {
      {"no digest", Manifest(nlohmann::json{{"model.bin", nullptr}}), "в описи словаря у файла model.bin нет контрольной суммы"},
      {"a number for a digest", Manifest(nlohmann::json{{"model.bin", 5}}), "в описи словаря у файла model.bin нет контрольной суммы"},
      {"a short digest", Manifest(nlohmann::json{{"model.bin", digest.substr(1)}}), "в описи словаря у файла model.bin нет контрольной суммы"},
      {"a name leading out", Manifest(nlohmann::json{{"../../evil", digest}}), "в описи словаря файл назван не простым именем"},
      {"a name with a level", Manifest(nlohmann::json{{"sub/model.bin", digest}}), "в описи словаря файл назван не простым именем"},
      {"the manifest's own name", Manifest(nlohmann::json{{"Manifest.json", digest}}), "в описи словаря файл назван не простым именем"},
      {"no files", Manifest(nlohmann::json::object()), "в описи словаря нет файлов"},
      {"files as an array", Manifest(nlohmann::json::array({digest})), "в описи словаря нет файлов"},
      {"not JSON", "{", "опись словаря не разобралась: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetRequests();
    ModelContentServer().Serve({{.Body = c.manifest}});
    const auto failure = Failure();
    try {
      std::rethrow_exception(failure);
    } catch (const SystemFailureException& refused) {
      EXPECT_EQ(refused.Kind(), SystemFailureKind::Refused);
      EXPECT_TRUE(refused.Reason().startsWith(QString::fromUtf8(c.reason))) << refused.Reason().toStdString();
    }
    // Just the manifest was requested; the refusal came before the HEAD of any file.
    EXPECT_EQ(Requests().size(), 1);
  }
  // Not even the folder was created, by the ids or by the manifests.
  EXPECT_FALSE(QFileInfo::exists(Models()));
}

// Downloads of one model take turns: a second one waits without a request, leaves when its caller
// cancels, and the model is free again once the first has ended.
TEST_F(TranslationModelDownloadTest, DownloadsOfOneModelTakeTurns) {
  // This answer keeps the first download waiting at its manifest request, so it holds the model's
  // turn until it is cancelled.
  ModelContentServer().Serve({{.Silent = true}});
  CancellationSource first;
  bool firstEnded = false;
  std::exception_ptr firstFailure;
  auto running = DownloadToItsEnd(download, first.Token(), &firstEnded, &firstFailure);
  ASSERT_TRUE(EventsUntil([&] { return Requests().size() == 1; }));

  CancellationSource second;
  second.CancelAfter(50);
  // The second download leaves by its own cancellation while the first still has the turn. The
  // request count below stays at 1, so it did not reach the server.
  EXPECT_THROW(Download(kDownloadedModel, second.Token()), OperationCanceledException);
  EXPECT_EQ(Requests().size(), 1);

  first.Cancel();
  ASSERT_TRUE(EventsUntil([&] { return firstEnded; }));
  // The first one has to end as cancelled and not as a failed transfer.
  EXPECT_THROW(std::rethrow_exception(firstFailure), OperationCanceledException);

  // This succeeds only if the cancelled downloads gave the turn back; otherwise it would wait
  // behind them.
  ModelContentServer().Serve(WholeModel());
  Download();
  EXPECT_TRUE(QFileInfo::exists(InModel("manifest.json")));
}

TEST_F(TranslationModelDownloadTest, TheCatalogueIsReadKeptAndRefusedWhenItDoesNotCome) {
  // Bad parts are dropped without losing the rest. The route without "to" goes and its model
  // stays; the ids "../../etc" and "one-level" take their whole entries with them; the route with
  // modelID "../x" goes, while an empty modelID is kept as it is. Two models remain.
  const QByteArray catalogue = R"({"models":[
      {"id":"tc-big/zle-en@1","bytes":230015,"routes":[{"from":"ru","to":"en"},{"from":"uk"}]},
      {"id":"../../etc","bytes":1},
      {"id":"one-level","bytes":1},
      {"id":"opus/en-de","routes":[{"from":"en","to":"de","modelID":"../x"},{"from":"en","to":"fr","modelID":""}]}]})";
  ModelContentServer().Serve({{.Body = catalogue}});
  TranslationCatalog reader(http.get());
  const auto models = Await(reader.ReadAsync(QUrl(QStringLiteral("https://content.example/translation/catalog.json"))));
  ASSERT_EQ(models.size(), 2);
  EXPECT_EQ(models[0], (TranslationCatalog::Model{kDownloadedModel, 230015, {{QStringLiteral("ru"), QStringLiteral("en"), kDownloadedModel, std::nullopt}}}));
  EXPECT_EQ(models[1].Routes,
            QList<TranslationCatalog::Route>({{QStringLiteral("en"), QStringLiteral("fr"), QString(), std::nullopt}}));
  // The latest catalogue is reached through the class, not the reader, so other code can see it
  // without reading it again.
  ASSERT_TRUE(TranslationCatalog::Latest());
  EXPECT_EQ(*TranslationCatalog::Latest(), models);

  ModelContentServer().Serve({{.Status = 404}});
  try {
    Await(reader.ReadAsync(QUrl(QStringLiteral("https://content.example/translation/catalog.json"))));
    // Reached when nothing was thrown, which the catch below could not notice.
    ADD_FAILURE() << "a missing catalogue was read";
  } catch (const SystemFailureException& refused) {
    EXPECT_TRUE(refused.Reason().startsWith(QStringLiteral("каталог словарей не пришёл: ")));
  }
  // A failed read leaves the previous catalogue in place instead of emptying it.
  EXPECT_EQ(*TranslationCatalog::Latest(), models);
  EXPECT_THROW(TranslationCatalog(nullptr), std::invalid_argument);
}

// The coordinator over the real download: fractions of the catalogue's size, then the model is
// installed; removing it afterwards only forgets.
TEST_F(TranslationModelDownloadTest, TheCoordinatorReportsFractionsOfTheCataloguesSize) {
  // Fractions are bytes over this total: when model.bin is complete, 200005 / 230015 is about
  // 0.87.
  const std::int64_t total = model_.size() + vocabulary_.size();
  const QByteArray catalogue = R"({"models":[{"id":"tc-big/zle-en@1","bytes":)" + QByteArray::number(total) + "}]}";
  ModelContentServer().Serve({{.Body = catalogue}});
  TranslationCatalog reader(http.get());
  // Read for what it keeps rather than for what it returns: the model's size has to be known
  // before the download can report fractions.
  Await(reader.ReadAsync(QUrl(QStringLiteral("https://content.example/translation/catalog.json"))));

  // The manifest is the last file written, so its presence stands for a complete model.
  const auto installed = [this](const QString&) { return QFileInfo::exists(InModel("manifest.json")); };
  const auto coordinator =
      std::make_shared<TranslationDownloadCoordinator>(installed, TranslationDownloadCoordinator::Through(download));
  std::vector<double> fractions;
  QObject::connect(coordinator.get(), &TranslationDownloadCoordinator::Changed, [&] {
    const auto [reported, fraction] = coordinator->Progress(kDownloadedModel);
    // A change without reported progress, such as the (false, 0.0) state after the end, would
    // break the sorted order and is left out.
    if (reported) fractions.push_back(fraction);
  });
  ModelContentServer().Serve(WholeModel());
  EXPECT_TRUE(Await(coordinator->PrepareAsync(kDownloadedModel, [] { return true; })));
  ASSERT_FALSE(fractions.empty());
  EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
  // The bytes received reach the catalogue's size exactly, so the last fraction is 1.
  EXPECT_DOUBLE_EQ(fractions.back(), 1.0);
  EXPECT_EQ(coordinator->Progress(kDownloadedModel), std::make_pair(false, 0.0));
  EXPECT_FALSE(coordinator->Failure(kDownloadedModel));
  Await(coordinator->RemoveAsync(kDownloadedModel));
  // The removal clears the coordinator's own record and leaves the files on disk.
  EXPECT_TRUE(QFileInfo::exists(InModel("model.bin")));
}

}  // namespace
