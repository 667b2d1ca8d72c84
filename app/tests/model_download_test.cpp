
/*
 * Runs ModelDownload against the local HTTPS server and checks the bytes on disk, the requests the
 * server recorded and the failure that comes out. A download grows in a ".part" file beside the
 * target, and the target appears only once size and digest agree; what the partial file holds
 * decides whether the next call resumes, restarts or asks nothing. Each test scripts the server's
 * answers first, then downloads, then inspects both sides. The server and its request log are
 * shared, so tests count from where the log stood when they began. The last test maps failures to
 * message keys without any network.
 */
#include <cerrno>

#include "Foundation/IoFailure.h"
#include "Foundation/Network/HttpRequestFailure.h"
#include "digest_of.h"
#include "Speech/ModelDownload.h"
#include "Foundation/SystemFailureException.h"
#include "local_https_server.h"
#include "await_task.h"
#include "test_files.h"

namespace {

// The bytes depend only on position and seed, so a body can be made again for comparison, and the
// seeds used here differ at every position. Without the i >> 9 term the pattern would repeat every
// 256 bytes, and a resume that went wrong by a multiple of 256 would pass unnoticed.
QByteArray Bytes(qint64 size, char seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qint64 i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 + (i >> 9));
  return bytes;
}

// Started at the first call and kept until the process ends, so its certificate is made once. The
// answers and the request log therefore carry over from one test to the next.
LocalHttpsServer& Server() {
  static LocalHttpsServer server;
  return server;
}

class ModelDownloadTest : public InTemporaryFolder {
 protected:
  const QByteArray body_ = Bytes(300000, 1);
  ModelDownload::Source Source() const {
    return {Server().Url(), QStringLiteral("models/model.bin"), body_.size(), DigestOf(body_)};
  }
  QString Target() const { return Path("models/model.bin"); }
  QString Part() const { return Target() + QStringLiteral(".part"); }
  void Download(const ModelDownload::Source& source, CancellationToken cancel = {}) {
    Await(download_.DownloadAsync(source, Target(), [this](std::int64_t n) { progress_.push_back(n); }, cancel));
  }
  // Hands the failure back as a value, so a test can both map it to a key and rethrow it to look
  // at its type. A null pointer means the download succeeded.
  std::exception_ptr Failure(const ModelDownload::Source& source, CancellationToken cancel = {}) {
    try {
      Download(source, cancel);
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  }
  // Requests this test made (the server is shared by the tests of this file).
  QList<LocalHttpsServer::Request> Requests() const { return Server().Requests().mid(before_); }

  ModelDownload download_;
  std::vector<std::int64_t> progress_;
  qsizetype before_ = Server().Requests().size();
};

// What the partial file holds before the download decides how the download asks.
TEST_F(ModelDownloadTest, PartialFileDecidesTheRequest) {
  const QByteArray other = Bytes(300000, 9);
  struct Case {
    const char* name;
    std::optional<QByteArray> part;
    bool honoursRange;
    int requests;
    QByteArray range;
  };
  const Case cases[] = {
      {"no partial file: plain GET", std::nullopt, true, 1, {}},
      {"half kept: range from its length", body_.left(150000), true, 1, "bytes=150000-"},
      {"range ignored: the file restarts from zero", other.left(150000), false, 1, "bytes=150000-"},
      {"complete partial file: no request", body_, true, 0, {}},
      {"longer partial file: discarded", body_ + "x", true, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(Target());
    if (c.part) WriteBytes(Part(), *c.part);
    Server().Serve({{.Body = body_, .HonoursRange = c.honoursRange}});
    const auto before = Server().Requests().size();
    progress_.clear();
    Download(Source());
    const auto requests = Server().Requests().mid(before);
    ASSERT_EQ(requests.size(), c.requests);
    if (c.requests > 0) {
      EXPECT_EQ(requests[0].Headers.value("range"), c.range);
      // Progress counts from the start of the file, not of the request: with 150000 bytes kept,
      // the server sends just the other 150000, yet the last report is 300000.
      EXPECT_EQ(progress_.back(), body_.size());
      EXPECT_TRUE(std::is_sorted(progress_.begin(), progress_.end()));
    }
    EXPECT_EQ(ReadBytes(Target()), body_);
    EXPECT_FALSE(QFileInfo::exists(Part()));
  }
}

TEST_F(ModelDownloadTest, ACutTransferKeepsItsBytesAndTheNextCallResumes) {
  // The answer announces 300000 bytes and the connection closes after 120000, so this ends as a
  // network failure. The bytes that came stay in the partial file, and the second answer serves
  // the resumed call.
  Server().Serve({{.Body = body_, .CutAfter = 120000}, {.Body = body_}});
  const auto failure = Failure(Source());
  ASSERT_TRUE(failure);
  EXPECT_EQ(DownloadFailure::KeyFor(failure), QStringLiteral("downloads.failure.network"));
  EXPECT_EQ(ModelDownload::AlreadyHave(Target()), 120000);
  EXPECT_FALSE(QFileInfo::exists(Target()));

  Download(Source());
  EXPECT_EQ(Requests().back().Headers.value("range"), QByteArray("bytes=120000-"));
  EXPECT_EQ(ReadBytes(Target()), body_);
}

TEST_F(ModelDownloadTest, AStalledServerIsLeftAtTheCallersTimeOutAndResumedLater) {
  Server().Serve({{.Body = body_, .StallAfter = 100000}, {.Body = body_}});
  CancellationSource timeOut;
  // The server keeps the connection open after 100000 bytes, so only the caller's token ends the
  // wait. The half second also has to be long enough for those bytes to arrive, as the exact size
  // is checked below.
  timeOut.CancelAfter(500);
  const auto failure = Failure(Source(), timeOut.Token());
  ASSERT_TRUE(failure);
  EXPECT_THROW(std::rethrow_exception(failure), OperationCanceledException);
  EXPECT_EQ(ModelDownload::AlreadyHave(Target()), 100000);

  Download(Source());
  EXPECT_EQ(ReadBytes(Target()), body_);
}

TEST_F(ModelDownloadTest, ADigestMismatchIsDownloadedOnceMore) {
  QStringList diagnostics;
  // The connection has no receiver object to end it and its lambda holds the local list by
  // reference, which is why it is cut by hand at the end of the test.
  const auto subscription = QObject::connect(&ModelDownload::Diagnostics(), &ChecksumDiagnostics::ChecksumDiagnostic,
                                             [&](const QString& text) { diagnostics << text; });
  // Same length as the right body, so nothing but the digest can tell them apart.
  const QByteArray wrong = Bytes(body_.size(), 5);
  Server().Serve({{.Body = wrong}, {.Body = body_}});
  Download(Source());
  EXPECT_EQ(ReadBytes(Target()), body_);
  EXPECT_EQ(std::count(progress_.begin(), progress_.end(), 0), 1);
  ASSERT_EQ(diagnostics.size(), 2);
  EXPECT_EQ(diagnostics[0], QStringLiteral("загрузка model.bin, попытка 1: сумма не сошлась, будет повтор. Размер: "
                                           "ожидался 300000, получен 300000. SHA-256: ожидалась ") +
                                Source().Sha256 + QStringLiteral(", получена ") + DigestOf(wrong));
  EXPECT_TRUE(diagnostics[1].startsWith(QStringLiteral("загрузка model.bin, попытка 2: повтор помог.")));

  diagnostics.clear();
  QFile::remove(Target());
  // A single answer repeats, so the second attempt gets the wrong bytes too and the failure
  // becomes final. The partial file must go as well: it has the full length, and keeping it would
  // leave the next call with bytes already known to be bad.
  Server().Serve({{.Body = wrong}});
  const auto failure = Failure(Source());
  EXPECT_EQ(DownloadFailure::KeyFor(failure), QStringLiteral("downloads.failure.corrupted"));
  ASSERT_EQ(diagnostics.size(), 2);
  EXPECT_TRUE(diagnostics[1].contains(QStringLiteral("повтор тоже не сошёлся")));
  EXPECT_FALSE(QFileInfo::exists(Part()));
  EXPECT_FALSE(QFileInfo::exists(Target()));
  QObject::disconnect(subscription);
}

TEST_F(ModelDownloadTest, ShortBodyIsKeptForResumingAndDigestsMatchInAnyCase) {
  // Unlike a cut connection, this answer announces 1000 bytes and delivers them all, so HTTP sees
  // no error. The shortfall shows only against the size in the source, and the failure is Busy,
  // with the bytes kept.
  Server().Serve({{.Body = body_.left(1000)}});
  const auto failure = Failure(Source());
  try {
    std::rethrow_exception(failure);
  } catch (const SystemFailureException& busy) {
    EXPECT_EQ(busy.Kind(), SystemFailureKind::Busy);
    EXPECT_EQ(busy.Reason(), QStringLiteral("закачка оборвалась на 1000 из 300000 байт. Недокачанное сохранено — "
                                            "следующая попытка продолжит с этого места"));
  }
  EXPECT_EQ(ModelDownload::AlreadyHave(Target()), 1000);

  auto upper = Source();
  // Hex digits in upper case name the same digest. This call also continues from the 1000 bytes
  // kept above.
  upper.Sha256 = upper.Sha256.toUpper();
  Server().Serve({{.Body = body_}});
  Download(upper);
  EXPECT_EQ(ReadBytes(Target()), body_);
}

TEST_F(ModelDownloadTest, StatusCodesBecomeTypedFailures) {
  const struct {
    // All three statuses raise the same kind of failure with the status in its reason; only 404
    // gets a key of its own.
    int status;
    const char* key;
  } cases[] = {{404, "downloads.failure.notFound"}, {500, "downloads.failure.unknown"}, {403, "downloads.failure.unknown"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    Server().Serve({{.Status = c.status, .Body = "no"}});
    const auto failure = Failure(Source());
    try {
      std::rethrow_exception(failure);
    } catch (const SystemFailureException& refused) {
      EXPECT_EQ(refused.Kind(), SystemFailureKind::Refused);
      EXPECT_EQ(refused.Reason(), QStringLiteral("раздача ответила %1 на запрос модели").arg(c.status));
    } catch (...) {
      ADD_FAILURE() << "not a refusal";
    }
    EXPECT_EQ(DownloadFailure::KeyFor(failure), QString::fromUtf8(c.key));
    EXPECT_FALSE(QFileInfo::exists(Target()));
  }
}

// A resumed download that the server refuses keeps what it had; only a whole file in answer, or a
// range past the server's end, replaces it.
TEST_F(ModelDownloadTest, AResumeTheServerRefusesKeepsThePart) {
  const struct {
    int status;
    std::int64_t kept;
  } cases[] = {{503, 150000}, {429, 150000}, {500, 150000}, {416, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    QFile::remove(Target());
    WriteBytes(Part(), body_.left(150000));
    Server().Serve({{.Status = c.status, .Body = "busy"}});
    const auto failure = Failure(Source());
    EXPECT_EQ(DownloadFailure::KeyFor(failure), QStringLiteral("downloads.failure.unknown"));
    EXPECT_EQ(ModelDownload::AlreadyHave(Target()), c.kept);
    if (c.kept > 0) {
      EXPECT_EQ(ReadBytes(Part()), body_.left(c.kept));
    }
  }
  Server().Serve({{.Body = body_}});
  // The last case, 416, removed the partial file, so it is written again before the resume is
  // tried.
  WriteBytes(Part(), body_.left(150000));
  Download(Source());
  EXPECT_EQ(Requests().back().Headers.value("range"), QByteArray("bytes=150000-"));
  EXPECT_EQ(ReadBytes(Target()), body_);
}

TEST_F(ModelDownloadTest, SourcesWithoutHttpsOrDigestAreRefused) {
  auto plain = Source();
  plain.Url.replace(QStringLiteral("https:"), QStringLiteral("http:"));
  auto undigested = Source();
  undigested.Sha256.clear();
  auto shortDigest = Source();
  // A SHA-256 digest has 64 hex digits, so with one cut off it can match no file. Such sources are
  // rejected as bad arguments before any request goes out, which the empty request list confirms.
  shortDigest.Sha256.chop(1);
  for (const auto& source : {plain, undigested, shortDigest}) {
    EXPECT_THROW(Download(source), std::invalid_argument);
  }
  EXPECT_TRUE(Requests().isEmpty());
}

// The error number separates a full disk or quota from other disk errors. The two refusals differ
// only in their wording, and the one that mentions 404 becomes notFound, so changing the text of a
// refusal can change its key. A cancellation has no key of its own, and a null failure is a
// caller's error.
TEST(DownloadFailure, KeysOfLocalFailures) {
  const struct {
    std::exception_ptr failure;
    const char* key;
  } cases[] = {
      {std::make_exception_ptr(IoFailure(QStringLiteral("full"), ENOSPC)), "downloads.failure.diskFull"},
      {std::make_exception_ptr(IoFailure(QStringLiteral("quota"), EDQUOT)), "downloads.failure.diskFull"},
      {std::make_exception_ptr(IoFailure(QStringLiteral("denied"), EACCES)), "downloads.failure.diskError"},
      {std::make_exception_ptr(SystemFailureException::NotAvailable(QStringLiteral("x"))), "downloads.failure.diskError"},
      {std::make_exception_ptr(SystemFailureException::Refused(QStringLiteral("в архиве нет"))), "downloads.failure.unknown"},
      {std::make_exception_ptr(SystemFailureException::Refused(QStringLiteral("файла нет на раздаче: 404"))), "downloads.failure.notFound"},
      {std::make_exception_ptr(HttpRequestFailure(QStringLiteral("reset"), std::nullopt)), "downloads.failure.network"},
      {std::make_exception_ptr(OperationCanceledException()), "downloads.failure.unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(DownloadFailure::KeyFor(c.failure), QString::fromUtf8(c.key)) << c.key;
  EXPECT_THROW(DownloadFailure::KeyFor(nullptr), std::invalid_argument);
}

}  // namespace
