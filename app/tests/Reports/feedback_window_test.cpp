/*
 * Tests the one-text report window in its two kinds, a feature request and a keyboard report, and
 * the rule for when a draft may be replaced. Open joins the window to a real sender over a shared
 * local HTTPS server; tests type through the QML root, await SendAsync and read Status, Text and
 * Sending. The kinds part ways when closed during a send: the feature request closes and cancels,
 * the keyboard report refuses to close. The last test checks the request's JSON and the draft rule
 * without a window.
 */
#include <gmock/gmock.h>

#include <QtCore/QDir>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Reports/FeedbackReport.h"
#include "Reports/FeedbackWindow.h"
#include "Translation/local_sender.h"
#include "Web/multipart_parts.h"
#include "Reports/reports_snapshot.h"
#include "await_task.h"
#include "local_https_server.h"
#include "Web/web_surfaces.h"
#include "qml_warnings.h"

namespace {

using Answer = LocalHttpsServer::Answer;

// Built on first use and shared by the tests of the process, so its list of requests carries over
// from one test to the next.
LocalHttpsServer& FeedbackServer() {
  static LocalHttpsServer server;
  return server;
}

class FeedbackWindowTest : public ::testing::Test {
 protected:
  // The sender's own consent check says yes throughout, so the consent argument decides only what
  // the window does. What the window asks to reveal is recorded as section/key.
  std::unique_ptr<FeedbackWindow> Open(FeedbackWindow::Kind kind, bool consent, QString text = {}) {
    auto sender = std::make_shared<BugReportSender>(
        SenderTo(FeedbackServer()), [] { return true; },
        [](const QString& nonce, const QStringList&) { return std::optional(InstallProof::NotSigned(nonce)); });
    auto window = std::make_unique<FeedbackWindow>(
        strings, std::move(kind),
        [this, sender](QString json, std::optional<BugReportSender::Attachment> audio, CancellationToken token) {
          ++sends;
          return sender->SendAsync(std::move(json), std::move(audio), std::move(token));
        },
        consent, [this](const QString& section, const QString& key) { revealed = section + QLatin1Char('/') + key; },
        std::move(text), [] { return std::pair(QStringLiteral("1.2.3"), QStringLiteral("Desk 10")); });
    window->Show();
    return window;
  }
  // Hands over the whole new text, not added letters, so each call replaces what was in the box.
  static void Type(FeedbackWindow& window, const QString& text) {
    QMetaObject::invokeMethod(window.Root(), "edited", Q_ARG(QString, text));
  }
  void Snapshot(FeedbackWindow& window, const QString& name) { ReportsSnapshot(window.Window(), QStringLiteral("feedback-") + prefix + name); }

  Strings strings = Strings::For(QStringLiteral("en"));
  // Ends with its own dash, because Snapshot joins it to the name without one.
  QString prefix = QStringLiteral("en-");
  int sends = 0;
  QString revealed;
};

TEST_F(FeedbackWindowTest, AFeatureRequestIsSentAndTheBoxEmptied) {
  auto window = Open(FeedbackWindow::Kind::FeatureRequest(), true);
  Type(*window, QStringLiteral("   "));
  Await(window->SendAsync());
  EXPECT_EQ(sends, 0) << "blank text is not sent";
  Type(*window, QStringLiteral("A dark theme, please"));
  // Earlier tests may have left requests, so the size beforehand marks this report's place: with 5
  // already there, it is at(5).
  const auto before = FeedbackServer().Requests().size();
  FeedbackServer().Serve({{.Status = 201, .Body = "{}"}});
  Await(window->SendAsync());
  EXPECT_EQ(window->Status(), QStringLiteral("Thanks! Your idea was sent."));
  EXPECT_EQ(window->Text(), QString());
  const auto request = FeedbackServer().Requests().at(before);
  const auto parts = FormParts(request.Headers.value("content-type"), request.Body);
  ASSERT_FALSE(parts.isEmpty());
  EXPECT_TRUE(parts[0].Data.contains("A dark theme, please"));
  EXPECT_TRUE(parts[0].Data.contains("\"feature\""));
  Type(*window, QStringLiteral("A"));
  EXPECT_EQ(window->Status(), QString()) << "typing again clears the sent message";

  // Unlike the 201 above, a 429 must leave the text in the box, so the user can try again.
  FeedbackServer().Serve({{.Status = 429, .Body = "{}"}});
  Await(window->SendAsync());
  EXPECT_EQ(window->Status(), strings.get_Item(QStringLiteral("bugReport.error.tryLater")));
  EXPECT_EQ(window->Text(), QStringLiteral("A")) << "the text is kept";
}

TEST_F(FeedbackWindowTest, AKeyboardReportStaysOpenWhileSendingAndTakesOnlyUntouchedDrafts) {
  auto window = Open(FeedbackWindow::Kind::KeyboardReport(), true, QStringLiteral("draft one"));
  EXPECT_EQ(window->Text(), QStringLiteral("draft one"));
  // The text still equals what was offered, so a newer draft may replace it. Once the user has
  // typed, later offers are ignored.
  window->Offer(QStringLiteral("draft two"));
  EXPECT_EQ(window->Text(), QStringLiteral("draft two"));
  Type(*window, QStringLiteral("my own words"));
  window->Offer(QStringLiteral("draft three"));
  EXPECT_EQ(window->Text(), QStringLiteral("my own words"));

  FeedbackServer().Serve({{.Silent = true}});
  // The task runs up to its first wait before it returns, so Sending is already true on the next
  // line.
  auto sending = window->SendAsync();
  EXPECT_TRUE(window->Sending());
  EXPECT_FALSE(window->Close()) << "a keyboard report is answered before its window closes";
  window->Offer(QStringLiteral("draft four"));
  EXPECT_EQ(window->Text(), QStringLiteral("my own words"));
  // The server never answers, so the withdrawal is what ends this send. It also empties the box,
  // after which the window agrees to close.
  window->SetConsent(false);
  Await(std::move(sending));
  EXPECT_EQ(window->Text(), QString());
  EXPECT_EQ(window->Status(), QString()) << "a withdrawn consent cancels the report and shows nothing";
  EXPECT_TRUE(window->Close());
  EXPECT_EQ(sends, 1);
}

TEST_F(FeedbackWindowTest, AFeatureRequestClosesAtOnceAndCancelsItsReport) {
  auto window = Open(FeedbackWindow::Kind::FeatureRequest(), true);
  Type(*window, QStringLiteral("Idea"));
  FeedbackServer().Serve({{.Silent = true}});
  auto sending = window->SendAsync();
  // Close succeeds while the request still hangs. Awaiting the task afterwards shows that the
  // cancelled send finishes and resets Sending; the window object lives until the test ends, so
  // the task can still use it.
  EXPECT_TRUE(window->Close());
  Await(std::move(sending));
  EXPECT_FALSE(window->Sending());
}

TEST_F(FeedbackWindowTest, EachStateInEachLanguage) {
  InEachLanguage([&](const Strings& texts, const QString& language) {
    // Open and Snapshot read these two members, so they are set before the first window of each
    // language.
    strings = texts;
    prefix = language;
    auto feature = Open(FeedbackWindow::Kind::FeatureRequest(), true);
    Snapshot(*feature, QStringLiteral("feature"));
    feature->Close();
    auto keyboard = Open(FeedbackWindow::Kind::KeyboardReport(), true, QStringLiteral("Smart keyboard\n\nteh => the"));
    Snapshot(*keyboard, QStringLiteral("keyboard"));
    keyboard->Close();
    // A window opened without consent does not take up the text it is given.
    auto dimmed = Open(FeedbackWindow::Kind::FeatureRequest(), false, QStringLiteral("not shown"));
    EXPECT_EQ(dimmed->Text(), QString());
    ExpectTheConsentBannerNamesTheSetting(*dimmed->Root(), texts);
    Click(dimmed->Root()->findChild<QQuickItem*>(QStringLiteral("feedback.consent")));
    EXPECT_EQ(revealed, QStringLiteral("general/reportConsent.toggle"));
    Snapshot(*dimmed, QStringLiteral("no-consent"));
    dimmed->Close();
  });
}

TEST(FeedbackReport, RequestAndUntouchedRules) {
  // An empty text becomes JSON null, not an empty string. The whole object is compared, so an
  // extra field would fail as well.
  EXPECT_EQ(FeedbackReport::Request(QStringLiteral("feature"), QString(), QStringLiteral("1"), QStringLiteral("2"), 5),
            (CoreBridge::Json{{"mode", "feature"}, {"problemDescription", nullptr}, {"appVersion", "1"},
                              {"osVersion", "2"}, {"sentAt", 5}}));
  // A text counts as untouched when it is blank, equals the offer or has been sent. A running send
  // overrules this: in the last row the text equals the offer and still may not be replaced.
  const struct {
    const char* text;
    const char* offered;
    bool sending;
    bool sent;
    bool untouched;
  } cases[] = {
      {"draft", "draft", false, false, true},   {"mine", "draft", false, false, false},
      {"  ", "draft", false, false, true},      {"mine", "draft", false, true, true},
      {"draft", "draft", true, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FeedbackReport::IsUntouched(QString::fromLatin1(c.text), QString::fromLatin1(c.offered), c.sending, c.sent),
              c.untouched)
        << c.text << " / " << c.offered;
  }
}

}  // namespace
