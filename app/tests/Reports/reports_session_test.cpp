/*
 * Runs the reports session against the local server and checks its state, its requests and what it
 * keeps between calls. Answers are queued in the order the session asks: a refresh takes the
 * hunter and then the list; opening a report takes the report, the read mark and the hunter again.
 * Sign-in, consent and the core's checks must stop a call before any request leaves, which the
 * recorded requests prove. New reports go through the function given to Session, so those tests
 * pass a coroutine of their own.
 */
#include <gmock/gmock.h>

#include <QtCore/QBuffer>
#include <QtGui/QImage>

#include "Reports/ReportsSession.h"
#include "Reports/reports_fixture.h"
#include "Web/GoogleAccountFlow.h"
#include "await_task.h"

namespace {

using BoardState = ReportsSession::BoardState;
using ReportsOutcome = ReportsSession::Outcome;

const char* kMe = R"({"nickname":"Ann","points":12,"unread":1,"hunterNumber":4})";
// Number 7 is unread and comes first, so Reports()[0] is the entry that opening report 7 must mark
// as read.
const char* kReports = R"({"reports":[{"number":7,"title":"Freezes","kind":"bug","status":"new","unread":true},
                                     {"number":8,"title":"Idea","kind":"feature","status":"planned"}]})";
const char* kReport7 = R"({"number":7,"title":"Freezes","kind":"bug","status":"new","unread":true,
                           "fields":{"context":"Pressed the key"},"messages":[{"author":"owner","body":"Thanks"}]})";

class ReportsSessionTest : public ReportsFixture {};

TEST_F(ReportsSessionTest, ALaunchLoadsTheHunterAndTheReportsAndRemembersTheFigures) {
  auto session = Session();
  EXPECT_EQ(session->State(), BoardState::Loading);
  Server().Serve({Json(kMe), Json(kReports)});
  Await(session->RefreshAsync(QStringLiteral("launch")));
  EXPECT_EQ(session->State(), BoardState::Ready);
  ASSERT_TRUE(session->Me());
  EXPECT_EQ(session->Me()->Nickname, QStringLiteral("Ann"));
  ASSERT_EQ(session->Reports().size(), 2U);
  // The fixture's clock stands still, so the stored time equals now exactly, and the tick below
  // comes zero seconds after the load.
  EXPECT_EQ(store->LastFetchSeconds(), now);
  EXPECT_EQ(session->MenuState()->Points, 12);
  // A tick soon after is not due: no request goes out.
  const auto asked = Requests().size();
  Await(session->RefreshAsync(QStringLiteral("tick")));
  EXPECT_EQ(Requests().size(), asked);
}

TEST_F(ReportsSessionTest, WithoutSignInOrConsentNothingIsAskedAndTheGateSaysWhy) {
  signedIn = false;
  auto session = Session();
  EXPECT_EQ(session->State(), BoardState::SignedOut);
  int changes = 0;
  QObject::connect(session.get(), &ReportsSession::Changed, [&] { ++changes; });
  // A refresh stopped at the gate still emits Changed, and just once.
  Await(session->RefreshAsync(QStringLiteral("launch")));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Await(session->SetNicknameAsync(QStringLiteral("Bob"))).MessageKey, QStringLiteral("hunt.error.unauthorized"));
  // The flags are read anew at each call: the same session goes from SignedOut to NeedsConsent
  // without being rebuilt.
  signedIn = true;
  consent = false;
  EXPECT_EQ(Await(session->SendReplyAsync()).MessageKey, QStringLiteral("bugReport.error.noConsent"));
  EXPECT_EQ(session->State(), BoardState::NeedsConsent);
  EXPECT_TRUE(Requests().isEmpty());
}

TEST_F(ReportsSessionTest, AFailedLoadFailsTheBoardAnd401SignsItOut) {
  auto session = Session();
  // The hunter loads and the list does not; half a load counts as a failed board.
  Server().Serve({Json(kMe), Json("{}", 500)});
  Await(session->RefreshAsync(QStringLiteral("launch")));
  EXPECT_EQ(session->State(), BoardState::Failed);
  EXPECT_EQ(session->ErrorKey(), QStringLiteral("hunt.error.unknown"));

  Server().Serve({Json(kMe), Json(kReports)});
  // The clock has not moved since the failure, yet this refresh asks again and brings the board
  // back.
  Await(session->RefreshAsync(QStringLiteral("sectionOpened")));
  EXPECT_EQ(session->State(), BoardState::Ready);
  // A failed profile change keeps what the board shows.
  Server().Serve({Json("{}", 500)});
  EXPECT_FALSE(Await(session->SetShowOnBoardAsync(false)).Ok);
  EXPECT_EQ(session->State(), BoardState::Ready);

  // The 401 answers the opening of one report, yet it signs the whole board out: hunter, list and
  // stored fetch time go, although the fixture's signedIn is still true.
  Server().Serve({Json("{}", 401)});
  EXPECT_FALSE(Await(session->OpenAsync(7)));
  EXPECT_EQ(session->State(), BoardState::SignedOut);
  EXPECT_FALSE(session->Me());
  EXPECT_TRUE(session->Reports().empty());
  EXPECT_EQ(store->LastFetchSeconds(), std::nullopt) << "the personal cache is cleared";
}

TEST_F(ReportsSessionTest, OpeningAReportMarksItReadHereAndThere) {
  auto session = Session();
  Server().Serve({Json(kMe), Json(kReports)});
  Await(session->RefreshAsync(QStringLiteral("launch")));
  // Written while no report is open, so it does not belong to report 7 and opening that one must
  // drop it.
  session->ReplyText = QStringLiteral("draft");
  // The report's JSON still says unread, so the false values below come from the session's own
  // marking. The unread count of 0 comes from the hunter, asked for again as the third request.
  Server().Serve({Json(kReport7), {.Status = 204}, Json(R"({"nickname":"Ann","points":12,"unread":0})")});
  EXPECT_TRUE(Await(session->OpenAsync(7)));
  ASSERT_TRUE(session->Opened());
  EXPECT_FALSE(session->Opened()->Summary.Unread);
  EXPECT_FALSE(session->Reports()[0].Unread);
  EXPECT_EQ(session->Me()->Unread, 0);
  EXPECT_EQ(session->ReplyText, QString()) << "another report's reply is dropped";
  // Requests 0 and 1 were the refresh, so of the next three the one at index 1 is the read mark.
  // If it were absent, value would give an empty request and the comparison would fail without a
  // crash.
  EXPECT_EQ(Requests().mid(2, 3).value(1).Path, "/api/bug-hunt/reports/7/read");

  session->ReplyText = QStringLiteral("kept");
  Server().Serve({Json(kReport7), {.Status = 204}, Json(kMe)});
  EXPECT_TRUE(Await(session->OpenAsync(7)));
  EXPECT_EQ(session->ReplyText, QStringLiteral("kept")) << "the same report keeps its reply";
  session->CloseReport();
  EXPECT_FALSE(session->Opened());
}

TEST_F(ReportsSessionTest, ALaterOpenWinsOverAnEarlierOne) {
  auto session = Session();
  // The answer stalls before its body, so the first open is still under way when the second one
  // starts.
  Server().Serve({{.Status = 200, .Body = kReport7, .StallAfter = 0}});
  auto first = session->OpenAsync(7);
  Server().Serve({Json(R"({"number":8,"title":"Idea","kind":"feature","status":"planned"})"), {.Status = 204}, Json(kMe)});
  EXPECT_TRUE(Await(session->OpenAsync(8)));
  // Ends the stalled open, the only one still running. It must report false and leave report 8 in
  // place.
  session->CancelWork();
  EXPECT_FALSE(Await(std::move(first)));
  EXPECT_EQ(session->Opened()->Number(), 8);
}

TEST_F(ReportsSessionTest, AReplyGoesToTheOpenReportAndClearsOnlyAnUnchangedDraft) {
  auto session = Session();
  Server().Serve({Json(kReport7), {.Status = 204}, Json(kMe)});
  ASSERT_TRUE(Await(session->OpenAsync(7)));
  session->ReplyText = QStringLiteral("It still freezes");
  // One answer for the message itself, then two for reloading the report and the list.
  Server().Serve({{.Status = 204}, Json(kReport7), Json(kReports)});
  EXPECT_TRUE(Await(session->SendReplyAsync()).Ok);
  EXPECT_EQ(session->ReplyText, QString());
  // Opening the report used requests 0 to 2, so the reply is the one at index 3.
  const auto sent = Requests().at(3);
  EXPECT_EQ(sent.Path, "/api/bug-hunt/reports/7/messages");
  EXPECT_TRUE(sent.Body.contains("It still freezes"));

  session->ReplyText = QStringLiteral(" ");
  const auto asked = Requests().size();
  const ReportsOutcome empty = Await(session->SendReplyAsync());
  EXPECT_FALSE(empty.Ok);
  EXPECT_TRUE(empty.MessageKey.has_value()) << "the core's check refuses an empty reply";
  EXPECT_EQ(Requests().size(), asked);
}

TEST_F(ReportsSessionTest, ANicknameTheCoreRefusesNeverLeaves) {
  auto session = Session();
  // No answer is queued: a name of 200 letters has to be refused before a request is made.
  const ReportsOutcome refused = Await(session->SetNicknameAsync(QString(200, QLatin1Char('x'))));
  EXPECT_FALSE(refused.Ok);
  EXPECT_TRUE(refused.MessageKey.has_value());
  EXPECT_TRUE(Requests().isEmpty());
}

TEST_F(ReportsSessionTest, ASimilarSearchWaitsForTheCoresWordAndClearsOnAFreshKeystroke) {
  auto session = Session();
  Await(session->SearchSimilarAsync(QStringLiteral("ab"), QStringLiteral("bug")));
  EXPECT_TRUE(Requests().isEmpty()) << "too short to search";
  Server().Serve({Json(R"({"reports":[{"number":9,"title":"Freezes on start","status":"new"}]})")});
  Await(session->SearchSimilarAsync(QStringLiteral("the program freezes on start"), QStringLiteral("bug")));
  ASSERT_EQ(session->Similar().size(), 1U);
  EXPECT_TRUE(Requests().back().Path.startsWith("/api/bug-hunt/similar?q="));
  // This text is too short to search with, but it still clears the earlier results, so hints for
  // an older text do not linger.
  Await(session->SearchSimilarAsync(QStringLiteral("x"), QStringLiteral("bug")));
  EXPECT_TRUE(session->Similar().empty());
}

// Encodes a real 4 by 4 image in memory, so that the draft's screenshot holds data that can be
// decoded.
QByteArray Png() {
  QImage image(4, 4, QImage::Format_ARGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

TEST_F(ReportsSessionTest, ANewReportIsCheckedSentOnceAndTheDraftEmptiedOnlyWhenSent) {
  int sends = 0;
  // The sending coroutine reads this by reference, so one session first meets an offline result
  // and later a sent one.
  std::optional<BugReportSender::Result> answer = BugReportSender::Result::Of(QStringLiteral("offline"));
  QString sentJson;
  // The session keeps this function, and its captures refer to locals declared before the session,
  // which therefore outlive it.
  auto session = Session([&](QString json, QList<Screenshot> shots, CancellationToken) -> QCoro::Task<BugReportSender::Result> {
    ++sends;
    sentJson = json;
    EXPECT_EQ(shots.size(), 1);
    co_return *answer;
  });
  EXPECT_TRUE(session->Draft.IsEmpty());
  // Text made of blanks alone counts as empty, so it does not make a draft.
  session->Draft.Problem = QStringLiteral("  ");
  EXPECT_TRUE(session->Draft.IsEmpty());
  session->Draft.Context = QStringLiteral("Pressed the key");
  session->Draft.Problem = QStringLiteral("Nothing was typed");
  session->Draft.Expected = QStringLiteral("Text");
  session->Draft.Screenshots.append(Screenshot{Png(), QStringLiteral("image/png")});

  const ReportsOutcome offline = Await(session->SendNewReportAsync(std::nullopt, false));
  EXPECT_EQ(offline.MessageKey, QStringLiteral("bugReport.error.offline"));
  EXPECT_FALSE(session->Draft.IsEmpty()) << "the draft is kept for another try";

  answer = BugReportSender::Result{QStringLiteral("sent"), std::nullopt, 31, std::nullopt};
  // These answers serve the reload that follows a successful send; the report itself goes to the
  // coroutine above and not to the server.
  Server().Serve({Json(kMe), Json(kReports)});
  const ReportsOutcome sent = Await(session->SendNewReportAsync(std::nullopt, true));
  EXPECT_TRUE(sent.Ok);
  EXPECT_EQ(sent.HuntNumber, 31);
  EXPECT_EQ(session->LastSentNumber(), 31);
  EXPECT_TRUE(session->Draft.IsEmpty());
  EXPECT_EQ(session->Reports().size(), 2U) << "the board reloads";
  EXPECT_EQ(sends, 2);
  EXPECT_TRUE(sentJson.contains(QStringLiteral("Nothing was typed")));
}

TEST_F(ReportsSessionTest, ASecondSendWhileTheFirstRunsIsSilent) {
  // Declared before the session, whose send function refers to it. The wait of thirty seconds on
  // its token keeps the first send running until the test cancels it.
  CancellationSource hold;
  auto session = Session([&](QString, QList<Screenshot>, CancellationToken) -> QCoro::Task<BugReportSender::Result> {
    co_await GoogleAccountFlow::TimedWait(std::chrono::seconds(30), hold.Token());
    co_return BugReportSender::Result{QStringLiteral("sent")};
  });
  session->Draft.Problem = QStringLiteral("Nothing was typed");
  session->Draft.Context = QStringLiteral("Pressed the key");
  session->Draft.Expected = QStringLiteral("Text");
  auto first = session->SendNewReportAsync(std::nullopt, false);
  // The draft is complete and the same as for the first send, so the running send is the only
  // reason to turn this one away. The outcome is silent, not an error with a message.
  EXPECT_EQ(Await(session->SendNewReportAsync(std::nullopt, false)), ReportsOutcome::Silent());
  // Cancelling makes the wait throw inside the send function; the exception passes through
  // SendNewReportAsync and reaches whoever awaits the first task.
  hold.Cancel();
  EXPECT_THROW(Await(std::move(first)), OperationCanceledException);
}

}  // namespace
