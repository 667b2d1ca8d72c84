#include <gmock/gmock.h>

#include <QtCore/QBuffer>
#include <QtGui/QImage>

#include "Foundation/CoreBridge.h"
#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "Foundation/CoreBridge/SignIn.h"
#include "Foundation/CoreRefusedException.h"
#include "Translation/local_sender.h"
#include "Web/BouncySigning.h"
#include "Web/BugReportSender.h"
#include "Web/InstallKeyMaterial.h"
#include "Web/multipart_parts.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"
#include "local_https_server.h"

namespace {

using Answer = LocalHttpsServer::Answer;
using SendResult = BugReportSender::Result;

LocalHttpsServer& ReportServer() {
  static LocalHttpsServer server;
  return server;
}

QByteArray EncodedShot(const char* format) {
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

const InstallProof kProof{QStringLiteral("PEM"), QStringLiteral("device"), QStringLiteral("signature"),
                          QStringLiteral("nonce")};

class BugReportSenderTest : public ::testing::Test {
 protected:
  BugReportSenderTest() : before_(ReportServer().Requests().size()) {}

  BugReportSender Sender(BugReportSender::Signer signer) {
    return BugReportSender(SenderTo(ReportServer()), [this] { return consent; }, std::move(signer));
  }
  BugReportSender Sender() {
    return Sender([this](const QString& nonce, const QStringList& binding) -> std::optional<InstallProof> {
      signed_ = binding;
      InstallProof proof = kProof;
      proof.Nonce = nonce;
      return proof;
    });
  }
  SendResult Send(std::deque<Answer> answers, QList<Screenshot> screenshots = {},
              std::optional<BugReportSender::Attachment> audio = std::nullopt) {
    ReportServer().Serve(std::move(answers));
    BugReportSender sender = Sender();
    return Await(sender.SendAsync(QStringLiteral("{\"mode\":\"bug\",\"text\":\"Не печатает\"}"), audio,
                                  std::move(screenshots), {}));
  }
  QList<LocalHttpsServer::Request> Requests() const { return ReportServer().Requests().mid(before_); }
  QList<FormPart> SentParts() const {
    const auto request = Requests().value(0);
    return FormParts(request.Headers.value("content-type"), request.Body);
  }

  bool consent = true;
  QStringList signed_;

 private:
  qsizetype before_;
};

TEST_F(BugReportSenderTest, ABugReportWithTwoScreenshotsGoesOutAsTheServerReadsIt) {
  const QList<Screenshot> shots{{EncodedShot("PNG"), QStringLiteral("image/png")},
                                {EncodedShot("JPG"), QStringLiteral("image/jpeg")}};
  const SendResult result = Send({{.Status = 201, .Body = R"({"huntNumber":42})"}}, shots);
  EXPECT_EQ(result, (SendResult{QStringLiteral("sent"), std::nullopt, 42, std::nullopt}));
  EXPECT_TRUE(result.Sent());

  ASSERT_EQ(Requests().size(), 1);
  EXPECT_EQ(Requests()[0].Method, "POST");
  EXPECT_EQ(Requests()[0].Path, "/api/bug-reporter/app-reports");
  const QList<FormPart> parts = SentParts();
  QList<QByteArray> names;
  for (const FormPart& part : parts) names.append(part.Name);
  EXPECT_EQ(names, (QList<QByteArray>{"report", "installPublicKey", "deviceId", "nonce", "proof", "screenshot1",
                                      "screenshot2"}));
  EXPECT_EQ(parts[0].Data, QStringLiteral("{\"mode\":\"bug\",\"text\":\"Не печатает\"}").toUtf8());
  EXPECT_EQ(parts[0].Type, "text/plain; charset=utf-8");
  EXPECT_EQ(parts[1].Data, "PEM");
  EXPECT_EQ(parts[3].Data.size(), 22);
  EXPECT_EQ(parts[4].Data, "signature");
  EXPECT_EQ((QList<QByteArray>{parts[5].FileName, parts[5].Type, parts[6].FileName, parts[6].Type}),
            (QList<QByteArray>{"screenshot1.png", "image/png", "screenshot2.jpg", "image/jpeg"}));
  EXPECT_EQ(parts[5].Data, shots[0].Data);
  EXPECT_EQ(parts[6].Data, shots[1].Data);
  // The proof signs the report's digest, an empty audio line and one line per screenshot.
  ASSERT_EQ(signed_.size(), 4);
  EXPECT_EQ(signed_[0], BugReportSender::Binding(parts[0].Data, std::nullopt)[0]);
  EXPECT_EQ(signed_[1], QString());
  EXPECT_EQ(signed_.mid(2), ScreenshotParts::Hashes(shots));
}

TEST_F(BugReportSenderTest, ADictationReportEndsWithItsAudio) {
  const BugReportSender::Attachment audio{QByteArray("RIFF....WAVE"), QStringLiteral("dictation.wav"),
                                          QStringLiteral("audio/wav")};
  EXPECT_TRUE(Send({{.Status = 200, .Body = "{}"}}, {}, audio).Sent());
  const QList<FormPart> parts = SentParts();
  ASSERT_EQ(parts.size(), 6);
  EXPECT_EQ(parts[5].Name, "audio");
  EXPECT_EQ(parts[5].FileName, "dictation.wav");
  EXPECT_EQ(parts[5].Type, "audio/wav");
  EXPECT_EQ(parts[5].Data, audio.Data);
  EXPECT_EQ(signed_[1], BugReportSender::Binding(QByteArray(), audio.Data)[1]);
}

TEST_F(BugReportSenderTest, TheServersAnswerDecidesTheOutcome) {
  const QList<QPair<QByteArray, QByteArray>> wait{{"Retry-After", "120"}};
  const QList<QPair<QByteArray, QByteArray>> past{{"Retry-After", "Wed, 21 Oct 2015 07:28:00 GMT"}};
  const struct {
    const char* name;
    Answer answer;
    SendResult result;
  } cases[] = {
      {"a redirect is not followed", {.Status = 302, .Headers = {{"Location", "https://elsewhere/"}}},
       SendResult::Of(QStringLiteral("unavailable"))},
      {"a server error", {.Status = 500, .Body = "oops"}, SendResult::Of(QStringLiteral("unavailable"))},
      {"a bad e-mail", {.Status = 400, .Body = R"({"error":"VALIDATION_ERROR","details":{"email":"x"}})"},
       SendResult::Of(QStringLiteral("badEmail"))},
      {"another bad field", {.Status = 400, .Body = R"({"error":"VALIDATION_ERROR","details":{"text":"x"}})"},
       SendResult::Of(QStringLiteral("rejected"))},
      {"the daily limit with a wait",
       {.Status = 429, .Body = R"({"error":"HUNTER_DAILY_LIMIT"})", .Headers = wait},
       {QStringLiteral("dailyLimit"), QStringLiteral("bugReport.error.dailyLimit"), std::nullopt,
        std::chrono::seconds(120)}},
      {"too many with a wait already over", {.Status = 429, .Body = "{}", .Headers = past},
       {QStringLiteral("tryLater"), QStringLiteral("bugReport.error.tryLater"), std::nullopt, std::chrono::seconds(0)}},
      {"too large without JSON", {.Status = 413, .Body = "<html>"}, SendResult::Of(QStringLiteral("tooLarge"))},
      {"a number as text is no number", {.Status = 201, .Body = R"({"huntNumber":"42"})"},
       {QStringLiteral("sent"), std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Send({c.answer}), c.result) << c.name;
  }
}

TEST_F(BugReportSenderTest, NothingLeavesWithoutConsentOrAProof) {
  consent = false;
  EXPECT_EQ(Send({{.Status = 200, .Body = "{}"}}), SendResult::Of(QStringLiteral("noConsent")));
  EXPECT_TRUE(signed_.isEmpty());
  consent = true;
  BugReportSender unsigned_ = Sender([](const QString&, const QStringList&) { return std::optional<InstallProof>(); });
  EXPECT_EQ(Await(unsigned_.SendAsync(QStringLiteral("{}"), std::nullopt, {})), SendResult::Of(QStringLiteral("noKey")));
  BugReportSender withdrawn = Sender([this](const QString& nonce, const QStringList&) {
    consent = false;
    return std::optional<InstallProof>(InstallProof::NotSigned(nonce));
  });
  EXPECT_EQ(Await(withdrawn.SendAsync(QStringLiteral("{}"), std::nullopt, {})), SendResult::Of(QStringLiteral("noConsent")));
  EXPECT_TRUE(Requests().isEmpty());
}

TEST_F(BugReportSenderTest, FourScreenshotsAreRefusedBeforeAnythingIsSent) {
  const Screenshot shot{EncodedShot("PNG"), QStringLiteral("image/png")};
  EXPECT_THROW(Send({{.Status = 200, .Body = "{}"}}, {shot, shot, shot, shot}), CoreRefusedException);
  EXPECT_TRUE(Requests().isEmpty());
}

TEST_F(BugReportSenderTest, ADownServerIsOffline) {
  auto nowhere = std::make_shared<PelkoHttp>(
      std::make_shared<PelkoHttp::AsksTheCore>(nullptr, [] { return true; }), nullptr,
      [](std::shared_ptr<CookieContainer> cookies, bool follow) {
        return std::make_shared<HttpHandler>(std::move(cookies), follow, std::make_unique<ToLocalServer>(1));
      });
  BugReportSender sender(nowhere, [] { return true; },
                         [](const QString& nonce, const QStringList&) { return InstallProof::NotSigned(nonce); });
  EXPECT_EQ(Await(sender.SendAsync(QStringLiteral("{}"), std::nullopt, {})), SendResult::Of(QStringLiteral("offline")));
}

class BugReportSigningTest : public DeskTest {};

TEST_F(BugReportSigningTest, TheInstallKeySignsTheCoresMessage) {
  const QByteArray report("{}");
  const QStringList digests = BugReportSender::Binding(report, QByteArray("audio"));
  const auto binding = CoreBridge::BugReportProofBinding(CoreBridge::ProjectAudience(), QStringLiteral("n-1"),
                                                         digests[0], digests[1], {});
  const std::optional<InstallProof> proof = BugReportSender::Sign(QStringLiteral("n-1"), binding.Binding);
  ASSERT_TRUE(proof);
  const QByteArray publicKey = QByteArray::fromBase64(
      proof->PublicKeyPem.section(QLatin1Char('\n'), 1, -3).toLatin1()).mid(12);
  const QByteArray signature =
      QByteArray::fromBase64(proof->Signature.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
  EXPECT_TRUE(BouncySigning::Verify(publicKey, binding.Message.toUtf8(), signature));
  EXPECT_EQ(binding.Binding, digests);
}

}  // namespace
