/*
 * Drives the bug report window from the typed answers and attached pictures to the request a test
 * server receives, and back to what the window then shows. The fixture joins window, session,
 * sender and server into one chain, with the consent and sign-in flags on the fixture. Tests act
 * through the form model and the picker, then read the root item's properties and the server's
 * recorded requests. A reply has to be queued with Serve before the call that needs it, and the
 * flags have to be set before Open, which passes them to the window.
 */
#include <algorithm>
#include <gmock/gmock.h>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QRandomGenerator>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Reports/BugReportWindow.h"
#include "Reports/reports_fixture.h"
#include "Web/BugReportSender.h"
#include "Web/multipart_parts.h"
#include "Reports/reports_snapshot.h"
#include "await_task.h"
#include "Web/web_surfaces.h"
#include "qml_warnings.h"

namespace {

// Encodes a test picture in memory. A plain fill compresses to very little, while random pixels
// hardly compress at all, which is how a test gets a file above the size limit.
QByteArray Image(int width, int height, const char* format, bool noise = false) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  if (noise) {
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < height; ++y) {
      // Format_RGB32 keeps a pixel in 32 bits, so a row can be filled as whole numbers.
      auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
      for (int x = 0; x < width; ++x) line[x] = random->generate();
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

class BugReportWindowTest : public ReportsFixture {
 protected:
  // Builds the whole chain and shows the window. The session's callback shares ownership of the
  // sender, so the sender lives as long as that callback does.
  std::unique_ptr<BugReportWindow> Open() {
    // The sender asks for the consent through a callback and sees later changes, while the window
    // below gets the value as it is now. Each nonce is answered with a proof marked as not signed.
    auto sender = std::make_shared<BugReportSender>(
        SenderTo(Server()), [this] { return consent; },
        [](const QString& nonce, const QStringList&) { return std::optional(InstallProof::NotSigned(nonce)); });
    auto session = Session([sender, this](QString json, QList<Screenshot> shots, CancellationToken token) {
      // Counted before the sender runs, so this is the number of times the session tried to send,
      // whatever came of it.
      ++sends;
      return sender->SendAsync(std::move(json), std::nullopt, std::move(shots), std::move(token));
    });
    BugReportWindow::Actions actions;
    actions.OpenReports = [this](std::optional<std::int64_t> report) { openedReport = report; };
    auto window = std::make_unique<BugReportWindow>(strings, std::move(session), consent, signedIn, actions);
    window->Show();
    return window;
  }
  // Gives the three answers that the default category, "broken", asks for.
  static void Fill(BugReportFormModel& form) {
    form.SetContextAsync(QStringLiteral("Pressed the dictation key"));
    form.SetProblem(QStringLiteral("Nothing was typed"));
    form.SetExpected(QStringLiteral("The text"));
  }
  static QString Prop(const BugReportWindow& window, const char* name) {
    return window.Root()->property(name).toString();
  }
  void Snapshot(BugReportWindow& window, const QString& name) { ReportsSnapshot(window.Window(), QStringLiteral("bug-") + prefix + name); }

  Strings strings = Strings::For(QStringLiteral("en"));
  QString prefix = QStringLiteral("en-");
  int sends = 0;
  std::optional<std::int64_t> openedReport;
};

// Checks both ends of one successful send: the number from the reply reaches the thanks and the
// link to the reports, and the request holds the answers and both pictures.
TEST_F(BugReportWindowTest, ABugReportWithTwoScreenshotsReachesTheServerWhole) {
  auto window = Open();
  BugReportFormModel& form = window->Form();
  Fill(form);
  // Each picture is awaited before the next, which fixes their order and so the numbers in their
  // file names.
  Await(window->Picker().TakeAsync(Image(40, 30, "PNG")));
  Await(window->Picker().TakeAsync(Image(40, 30, "JPG")));
  ASSERT_EQ(form.Session().Draft.Screenshots.size(), 2);
  EXPECT_TRUE(window->Root()->property("sendable").toBool());
  Server().Serve({Json(R"({"huntNumber":17})", 201)});
  Await(form.SendAsync());
  EXPECT_EQ(Prop(*window, "view"), QStringLiteral("accepted"));
  EXPECT_EQ(Prop(*window, "acceptedText"), QStringLiteral("Thanks! Your report is number 17."));
  Click(window->Root()->findChild<QQuickItem*>(QStringLiteral("bugReport.openReports")));
  EXPECT_EQ(openedReport, 17);

  // The report is the one multipart request; others may follow it (the board's refresh).
  const auto requests = Requests();
  const auto request = std::find_if(requests.begin(), requests.end(), [](const auto& sent) {
    return sent.Headers.value("content-type").startsWith("multipart/form-data");
  });
  ASSERT_NE(request, requests.end());
  const QList<FormPart> parts = FormParts(request->Headers.value("content-type"), request->Body);
  // The JSON report comes first and the pictures last, so with two pictures in seven parts they
  // are at 5 and 6.
  ASSERT_EQ(parts.size(), 7);
  EXPECT_EQ(parts[5].FileName, "screenshot1.png");
  EXPECT_EQ(parts[6].FileName, "screenshot2.jpg");
  EXPECT_EQ(parts[6].Type, "image/jpeg");
  auto report = CoreBridge::Json::parse(parts[0].Data.toStdString());
  EXPECT_TRUE(parts[0].Data.contains("Nothing was typed")) << parts[0].Data.toStdString();
  EXPECT_EQ(report["category"], "broken") << parts[0].Data.toStdString();
  EXPECT_EQ(sends, 1);
}

TEST_F(BugReportWindowTest, BadImagesAreRefusedAndAHugeOneIsShrunkToTheLimit) {
  auto window = Open();
  // A reference to the live draft, so the later checks see what the picker has added since.
  const QList<Screenshot>& attached = window->Form().Session().Draft.Screenshots;
  const auto status = [&] {
    return window->Root()->findChild<QQuickItem*>(QStringLiteral("ScreenshotPicker"))->property("status").toString();
  };
  // The second sample has the eight bytes of a PNG signature and then six of plain text: a right
  // beginning without a readable picture must be refused too.
  for (const QByteArray& bad : {QByteArray("just some text"), QByteArray("\x89PNG\r\n\x1a\nbroken", 14)}) {
    Await(window->Picker().TakeAsync(bad));
    EXPECT_EQ(status(), strings.get_Item(QStringLiteral("bugReport.error.badScreenshotType"))) << bad.toStdString();
  }
  EXPECT_TRUE(attached.isEmpty());
  const QByteArray huge = Image(2200, 2200, "PNG", true);
  // The limit is 3 MiB, 3 * 1024 * 1024 bytes. If the noise ever gave a smaller file, the
  // shrinking below would not be put to the test.
  ASSERT_GT(huge.size(), 3145728);
  Await(window->Picker().TakeAsync(huge));
  ASSERT_EQ(attached.size(), 1);
  // The picture went in as PNG and is attached as JPEG, the form in which it fits the limit.
  EXPECT_EQ(attached[0].MimeType, QStringLiteral("image/jpeg"));
  EXPECT_LE(attached[0].Data.size(), 3145728);
  // The refusal shown for the earlier samples is gone once a picture is accepted.
  EXPECT_EQ(status(), QString());
}

TEST_F(BugReportWindowTest, AFailedSendKeepsTheDraftAndSaysWhenToRetry) {
  auto window = Open();
  BugReportFormModel& form = window->Form();
  Fill(form);
  Server().Serve({Json("{}", 500)});
  Await(form.SendAsync());
  EXPECT_EQ(Prop(*window, "view"), QStringLiteral("form"));
  EXPECT_EQ(Prop(*window, "status"), strings.get_Item(QStringLiteral("bugReport.error.unavailable")));
  EXPECT_EQ(form.Session().Draft.Problem, QStringLiteral("Nothing was typed"));

  Server().Serve({{.Status = 429, .Body = "{}", .Headers = {{"Retry-After", "61"}}}});
  Await(form.SendAsync());
  // The 61 seconds of Retry-After are rounded up to 2 minutes, so the user is not told to come
  // back too early.
  EXPECT_EQ(Prop(*window, "status"), QStringLiteral("Too many reports at once; try again later.\r\nTry again in 2 min."));
  form.SetProblem(QStringLiteral("Nothing was typed at all"));
  EXPECT_EQ(Prop(*window, "status"), QString()) << "editing again clears the message";

  Server().Serve({Json("{}", 500)});
  consent = false;
  // The open window is told of the change by this call; the flag set above reaches the sender
  // alone.
  form.UpdateAccess(false, true, false);
  EXPECT_TRUE(window->Root()->property("dimmed").toBool());
  EXPECT_TRUE(form.Session().Draft.IsEmpty()) << "withdrawing consent drops the draft";
  // The two sends are the ones answered with 500 and 429; losing the consent starts no other.
  EXPECT_EQ(sends, 2);
}

TEST_F(BugReportWindowTest, AWindowClosedWhileSendingSendsOnceAndShowsNothing) {
  auto window = Open();
  BugReportFormModel& form = window->Form();
  Fill(form);
  // The server takes the request and gives no answer, which keeps the send under way until the
  // window is closed.
  Server().Serve({{.Silent = true}});
  auto sending = form.SendAsync();
  const auto reports = [this] {
    const auto requests = Requests();
    return std::count_if(requests.begin(), requests.end(),
                         [](const auto& request) { return request.Path == "/api/bug-reporter/app-reports"; });
  };
  // Waits until the report has reached the server, so that the second send and the close fall in
  // the middle of the first.
  ASSERT_TRUE(EventsUntil([&] { return reports() == 1; }));
  // A send while another is under way must not start a second one; both counts below stay at 1.
  form.SendAsync();
  window->Close();
  Await(std::move(sending));
  EXPECT_EQ(sends, 1);
  EXPECT_EQ(reports(), 1);
}

// Takes the window through signed out, empty form, filled form, accepted and no consent, with a
// snapshot of each. A flag is changed before Open, so every window starts in its state.
TEST_F(BugReportWindowTest, EachViewInEachLanguage) {
  InEachLanguage([&](const Strings& texts, const QString& language) {
    strings = texts;
    prefix = language;

    signedIn = false;
    auto window = Open();
    EXPECT_EQ(Prop(*window, "view"), QStringLiteral("signedOut"));
    Snapshot(*window, QStringLiteral("signed-out"));
    window->Close();

    signedIn = true;
    window = Open();
    Snapshot(*window, QStringLiteral("form-empty"));
    Server().Serve({Json(R"({"reports":[{"number":9,"title":"Dictation types nothing","status":"new"}]})")});
    window->Form().SetProblem(QStringLiteral("Nothing was typed"));
    Await(window->Form().SetContextAsync(QStringLiteral("Pressed the dictation key in a browser")));
    Await(window->Picker().TakeAsync(Image(40, 30, "PNG")));
    EXPECT_FALSE(Prop(*window, "status").isEmpty()) << "the third question is missing";
    Snapshot(*window, QStringLiteral("form"));
    // This category does not ask the third question, so its label is empty and the two answers
    // given are enough to send.
    window->Form().SelectCategory(QStringLiteral("ugly"));
    EXPECT_EQ(Prop(*window, "expectedLabel"), QString());
    // The reply has no report number, and the window must still show the report as accepted.
    Server().Serve({Json("{}", 201)});
    Await(window->Form().SendAsync());
    EXPECT_EQ(Prop(*window, "view"), QStringLiteral("accepted"));
    Snapshot(*window, QStringLiteral("accepted"));
    window->Close();

    consent = false;
    window = Open();
    EXPECT_TRUE(window->Root()->property("dimmed").toBool());
    ExpectTheConsentBannerNamesTheSetting(*window->Root(), strings);
    Snapshot(*window, QStringLiteral("no-consent"));
    window->Close();
    // Given back for the next language, whose first windows are opened with consent.
    consent = true;
  });
}

}  // namespace
