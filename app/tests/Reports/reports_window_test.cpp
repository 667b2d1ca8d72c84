/*
 * Drives a real reports window against a local HTTPS server and checks what its QML root shows. A
 * test queues the server's answers, makes a session, opens the window and then waits in Settle
 * until the session or pane reaches the wanted state. Queued answers are used in order, so each
 * list must match the order of the session's requests; the screenshot test routes by path instead.
 * The fixture's hooks record sign-ins, opened links and fetched images, and the tests signal the
 * QML root directly or click its elements.
 */
#include <gmock/gmock.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QBuffer>
#include <QCoro/QCoroTimer>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <QtQml/QQmlComponent>

#include "Look/QmlSurfaces.h"
#include "Reports/ReportsWindow.h"
#include "Reports/reports_fixture.h"
#include "Reports/reports_snapshot.h"
#include "await_task.h"
#include "contrast.h"
#include "Web/web_surfaces.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;

// Most tests here serve this first, as the session asks for the account before the list.
const char* kBoardMe = R"({"nickname":"Ann","points":12,"unread":1})";
// Report 7 carries markup in its title and is unread, so the tests can see that the markup stays
// text and that opening the report clears the mark.
const char* kBoardReports = R"({"reports":[{"number":7,"title":"Freezes <b>on start</b>","kind":"bug","category":"broken",
                                       "status":"needInfo","unread":true,"points":5},
                                      {"number":8,"title":"Dark theme","kind":"feature","status":"planned"}]})";
// The second field mixes a link followed by a full stop with an image tag, to show where a link
// ends and what becomes of the tag.
const char* kBoardReport7 = R"({"number":7,"title":"Freezes","kind":"bug","status":"needInfo","createdAt":"2026-12-01T10:00:00Z",
  "fields":{"context":"Pressed the key","problemDescription":"See https://example.org/faq. <img src=https://x/y.png>"},
  "messages":[{"author":"owner","body":"Which version?","createdAt":"2026-12-02T10:00:00Z"},
              {"author":"reporter","body":"1.2.3"}]})";

// Windows are local to the tests and the members below belong to the fixture, so the hooks, which
// capture this, never outlive what they write to.
class ReportsWindowTest : public ReportsFixture {
 protected:
  // Without a report number the window starts on the board; with one it goes on to that report
  // once the board has loaded.
  std::unique_ptr<ReportsWindow> Open(ReportsSession& session, std::optional<std::int64_t> report = std::nullopt) {
    ReportsWindow::Hooks hooks;
    hooks.SignIn = [this] { ++signIns; };
    hooks.OpenLink = [this](const QUrl& url) { opened.append(url); };
    // The address is taken by value because the coroutine may be suspended in the loop below, and
    // a reference could dangle by then.
    hooks.FetchImage = [this](QString address, CancellationToken) -> QCoro::Task<QByteArray> {
      fetched.append(address);
      // Answers once the board's requests so far have gone, so that the service's answers keep their order.
      while (Requests().size() < answeredAfter) co_await QCoro::sleepFor(std::chrono::milliseconds(10));
      // An address missing from the map gives an empty array, so a test has to fill images before
      // it opens the window.
      co_return images.value(address);
    };
    auto window = std::make_unique<ReportsWindow>(strings, session, hooks, report);
    window->Show();
    return window;
  }
  // Lets the session's requests and the posted renders run.
  static void Settle(const std::function<bool()>& done) {
    // On a timeout this leaves Settle alone and the calling test runs on, so later checks may
    // report further failures.
    ASSERT_TRUE(EventsUntil(done));
    QCoreApplication::processEvents();
  }
  static QString Pane(const ReportsWindow& window) { return window.Root()->property("pane").toString(); }
  void Snapshot(ReportsWindow& window, const QString& name) { ReportsSnapshot(window.Window(), prefix + name); }

  Strings strings = Strings::For(QStringLiteral("en"));
  QString prefix = QStringLiteral("en-");
  int signIns = 0;
  QList<QUrl> opened;
  QStringList fetched;
  QMap<QString, QByteArray> images;
  // At 0 the loop in FetchImage never waits and an image is answered at once.
  qsizetype answeredAfter = 0;
};

// One pass per language walks the window through its states, from signed out to an opened report.
// The fixture's flags are set before each Session call, and each state gets its own snapshot.
TEST_F(ReportsWindowTest, EachStateOfTheBoardInEachLanguage) {
  InEachLanguage([&](const Strings& texts, const QString& language) {
    // Open hands these strings to each window, so they are replaced before the first window of the
    // pass is made.
    strings = texts;
    prefix = language;

    signedIn = false;
    auto signedOut = Session();
    auto window = Open(*signedOut);
    // No Settle is needed here: without an account the pane is right as soon as the window is
    // shown.
    EXPECT_EQ(Pane(*window), QStringLiteral("signedOut"));
    Snapshot(*window, QStringLiteral("signed-out"));
    Click(window->Element(QStringLiteral("reports.signIn")));
    window->Close();

    signedIn = true;
    consent = false;
    // Each state has its own session variable because the assignment to window destroys the former
    // window only after the new one is built, and the former one's session must still be alive
    // then.
    auto withoutConsent = Session();
    window = Open(*withoutConsent);
    EXPECT_TRUE(window->Root()->property("dimmed").toBool());
    ExpectTheConsentBannerNamesTheSetting(*window->Root(), strings);
    Snapshot(*window, QStringLiteral("no-consent"));
    window->Close();

    consent = true;
    // The server takes the request and never answers, which holds the board in its loading state
    // for the snapshot.
    Server().Serve({{.Silent = true}});
    auto loading = Session();
    window = Open(*loading);
    EXPECT_EQ(Pane(*window), QStringLiteral("loading"));
    Snapshot(*window, QStringLiteral("loading"));
    window->Close();
    // The unanswered request would otherwise still be pending when the next session asks for its
    // board.
    loading->CancelWork();

    Server().Serve({Json("{}", 503)});
    auto failing = Session();
    window = Open(*failing);
    // The wait is on the session's state; the pane follows in the render that Settle's last
    // processEvents runs.
    Settle([&] { return failing->State() == ReportsSession::BoardState::Failed; });
    EXPECT_EQ(Pane(*window), QStringLiteral("failed"));
    Snapshot(*window, QStringLiteral("failed"));
    window->Close();

    Server().Serve({Json(kBoardMe), Json(R"({"reports":[]})")});
    auto empty = Session();
    window = Open(*empty);
    Settle([&] { return empty->State() == ReportsSession::BoardState::Ready; });
    EXPECT_TRUE(window->Element(QStringLiteral("reports.empty"))->isVisible());
    Snapshot(*window, QStringLiteral("list-empty"));
    window->Close();

    // An unverified address is not a failure: the list is still shown, with a banner above the
    // usual content. The state is Unverified rather than Ready, so waiting for Ready here would
    // time out.
    Server().Serve({Json(R"({"nickname":"Ann","emailVerified":false})"), Json(kBoardReports)});
    auto board = Session();
    window = Open(*board);
    Settle([&] { return board->State() == ReportsSession::BoardState::Unverified; });
    EXPECT_EQ(Pane(*window), QStringLiteral("list"));
    EXPECT_FALSE(window->Root()->property("emailBanner").toString().isEmpty());
    // The next step clicks this row, so a missing row has to end the pass here instead of passing
    // a null item to Click.
    ASSERT_NE(window->Element(QStringLiteral("reports.row.7")), nullptr);
    Snapshot(*window, QStringLiteral("list"));

    // Opening a report takes three answers: the report itself, a 204 for marking it read, and the
    // account again.
    Server().Serve({Json(kBoardReport7), {.Status = 204}, Json(kBoardMe)});
    Click(window->Element(QStringLiteral("reports.row.7")));
    Settle([&] { return Pane(*window) == QStringLiteral("report"); });
    // The list gave report 7 as unread, so this holds only if opening it cleared the mark.
    EXPECT_FALSE(board->Opened()->Summary.Unread);
    Snapshot(*window, QStringLiteral("report"));
    window->Close();
  });
  // The counter is never reset between passes: one click in each of the three languages makes 3.
  EXPECT_EQ(signIns, 3);
}

TEST_F(ReportsWindowTest, ServiceTextIsShownAsTextAndOnlyHttpsLinksOpen) {
  // The window opens with report 7 asked for, so the two board answers are followed at once by the
  // three that opening a report takes.
  Server().Serve({Json(kBoardMe), Json(kBoardReports), Json(kBoardReport7), {.Status = 204}, Json(kBoardMe)});
  auto session = Session();
  auto window = Open(*session, 7);
  // Both are checked because the session holds the report before the posted render has put it into
  // the pane.
  Settle([&] { return session->Opened() != nullptr && Pane(*window) == QStringLiteral("report"); });
  const QVariantList fields = window->Root()->property("report").toMap().value(QStringLiteral("fields")).toList();
  ASSERT_EQ(fields.size(), 2);
  const QString html = fields[1].toMap().value(QStringLiteral("html")).toString();
  // The full stop after "faq" stays outside its link. The tag's angle brackets become &lt; and
  // &gt;, and the address inside it ends before the closing bracket, so it is a link and not an
  // image.
  EXPECT_EQ(html.toStdString(),
            "See <a href=\"https://example.org/faq\">https://example.org/faq</a>. "
            "&lt;img src=<a href=\"https://x/y.png\">https://x/y.png</a>&gt;")
      << "markup from the service stays text; its https addresses are links";
  const QVariantList rows = window->Root()->property("reports").toList();
  // The title keeps its raw tags here, unlike the field's html, because the row draws it as plain
  // text and escaping would show up on screen.
  EXPECT_TRUE(rows[0].toMap().value(QStringLiteral("title")).toString().contains(QStringLiteral("<b>on start</b>")))
      << "a title is plain text";

  // The signal is raised directly, so the check in the window is tested whatever the text shows.
  // Of the five only the first passes: the others fail by scheme, and the fourth, though https, by
  // the user name before its host.
  for (const char* link : {"https://example.org/faq", "http://example.org/", "file:///etc/passwd",
                           "https://user@example.org/", "javascript:alert(1)"}) {
    QMetaObject::invokeMethod(window->Root(), "linkClicked", Q_ARG(QString, QString::fromLatin1(link)));
  }
  EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.org/faq"))}));
}

// Every text item under `item` whose text is `text`.
QList<QQuickItem*> TextsShowing(QQuickItem* item, const QString& text) {
  QList<QQuickItem*> found;
  // The textFormat property picks out items that draw text; others, such as a button with a text
  // of its own, are passed over.
  if (item->property("textFormat").isValid() && item->property("text").toString() == text) found.append(item);
  // The walk follows visual children, so rows created by a view are found even where their QObject
  // parent is something else.
  for (QQuickItem* child : item->childItems()) found += TextsShowing(child, text);
  return found;
}

TEST_F(ReportsWindowTest, AHostileNicknameIsDrawnAsTextAndNoWindowFetchesWhatMarkupNames) {
  // The image address points at the test's own server, so a fetch would appear among its requests.
  const QString nickname = u"<img src=\""_s + Server().Url(u"/nickname.png"_s) + u"\">"_s;
  // The quotes in the nickname are escaped to keep the JSON valid. The same markup also goes into
  // the status, a second text from the service.
  const QByteArray me = R"({"nickname":")" + nickname.toUtf8().replace("\"", "\\\"") + R"(","points":12,"status":")" +
                        nickname.toUtf8().replace("\"", "\\\"") + R"("})";
  Server().Serve({Json(me.constData()), Json(kBoardReports)});
  auto session = Session();
  auto window = Open(*session);
  Settle([&] { return session->State() == ReportsSession::BoardState::Ready; });
  const QList<QQuickItem*> shown = TextsShowing(window->Window().contentItem(), nickname);
  // With no match the loop below would check nothing and the test would pass.
  ASSERT_FALSE(shown.isEmpty());
  // Plain text has to be set outright, because a QML Text left on its default guesses from the
  // content whether it is markup.
  for (QQuickItem* text : shown) EXPECT_EQ(text->property("textFormat").toInt(), Qt::PlainText);

  // Even an image the windows were asked for outright is never fetched.
  QQmlComponent component(&QmlSurfaces::Engine());
  // The component is built on the engine the program's windows share, so whatever keeps that
  // engine from loading images applies to it as well.
  component.setData("import QtQuick\nImage { source: \"" + Server().Url(u"/asked.png"_s).toUtf8() + "\" }", QUrl());
  std::unique_ptr<QObject> image(component.create());
  ASSERT_NE(image, nullptr) << component.errorString().toStdString();
  // The load has to be over before the requests are read; otherwise a late fetch would be missed.
  Settle([&] { return image->property("status").toInt() == 3; });  // Image.Error
  for (const auto& request : Requests()) {
    EXPECT_FALSE(request.Path.endsWith(".png")) << request.Path.toStdString();
  }
}

// The number given to Open must survive the signed-out pane and be used after the account changes.
TEST_F(ReportsWindowTest, AReportAskedForWhileSignedOutOpensOnceTheBoardLoads) {
  signedIn = false;
  auto session = Session();
  auto window = Open(*session, 7);
  EXPECT_EQ(Pane(*window), QStringLiteral("signedOut"));
  signedIn = true;
  // The answers are queued before AccountChanged, which sets off the loading of the board and then
  // of the report.
  Server().Serve({Json(kBoardMe), Json(kBoardReports), Json(kBoardReport7), {.Status = 204}, Json(kBoardMe)});
  session->AccountChanged();
  Settle([&] { return session->Opened() != nullptr && Pane(*window) == QStringLiteral("report"); });
  EXPECT_EQ(session->Opened()->Number(), 7);

  // Escape leaves the report for the list, then closes the window.
  QMetaObject::invokeMethod(window->Root(), "escapePressed");
  // The change of pane is rendered by a posted event, so it can be read only after this.
  QCoreApplication::processEvents();
  EXPECT_EQ(Pane(*window), QStringLiteral("list"));
  bool closed = false;
  QObject::connect(window.get(), &ReportsWindow::Closed, [&] { closed = true; });
  QMetaObject::invokeMethod(window->Root(), "escapePressed");
  // Closed is emitted within the call, so no events need to run before the check.
  EXPECT_TRUE(closed);
}

// The window skips a render whose signature equals the last one. The test empties the rows behind
// its back, so whether they return shows whether the view was rebuilt.
TEST_F(ReportsWindowTest, AnUnchangedViewIsNotRebuiltButANewLanguageIs) {
  Server().Serve({Json(kBoardMe), Json(kBoardReports)});
  auto session = Session();
  auto window = Open(*session);
  Settle([&] { return session->State() == ReportsSession::BoardState::Ready; });
  const QString signature = window->Signature();
  window->Root()->setProperty("reports", QVariantList());
  window->Render();
  EXPECT_TRUE(window->Root()->property("reports").toList().isEmpty()) << "the same view is left alone";
  window->Relanguage(Strings::For(QStringLiteral("ru")));
  // The signature does not depend on the language, so Relanguage has to rebuild the view even
  // though the signature is the same; both rows are back.
  EXPECT_EQ(window->Signature(), signature);
  EXPECT_EQ(window->Root()->property("reports").toList().size(), 2);
  EXPECT_EQ(window->Window().title(), Strings::For(QStringLiteral("ru")).get_Item(QStringLiteral("reports.window.title")));
}

// The size is what counts, since the viewer's size is checked against it; the colour is of no
// account.
QByteArray BoardImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkBlue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The report has two screenshots of its own and its one message has another, which gives two
// galleries: the first with two shots, the second with one.
const char* kReport9 = R"({"number":9,"title":"Two shots","kind":"bug","status":"new",
  "screenshots":[{"url":"https://shots.example/a.png"},{"url":"https://shots.example/b.png"}],
  "messages":[{"author":"owner","body":"Like this?","screenshots":[{"url":"https://shots.example/c.png"}]}]})";

// The report's screenshots and each message's load into their own galleries; one that fails has the
// report fetched anew once.
TEST_F(ReportsWindowTest, ScreenshotsLoadIntoTheGalleriesAndOpenInTheViewer) {
  InEachLanguage([&](const Strings& texts, const QString& language) {
    strings = texts;
    prefix = language;
    // The list is shared by all passes, and the count waited for below would otherwise be met by
    // the fetches of the language before.
    fetched.clear();
    images.insert(QStringLiteral("https://shots.example/a.png"), BoardImage(300, 200));
    // These bytes arrive but do not decode, which makes the second shot fail.
    images.insert(QStringLiteral("https://shots.example/b.png"), "not an image");
    images.insert(QStringLiteral("https://shots.example/c.png"), BoardImage(500, 300));
    // The board asks for several things at once, so each request is answered by what it asks.
    Server().Route([](const LocalHttpsServer::Request& request) -> std::optional<Answer> {
      // The narrowest paths are tested first: "/reports/9/read" also contains "/reports/9", and
      // both contain "/reports", so another order would give the wrong answer.
      if (request.Path.endsWith("/read")) return Answer{.Status = 204};
      if (request.Path.contains("/reports/9")) return Json(kReport9);
      if (request.Path.contains("/reports")) return Json(kBoardReports);
      return Json(kBoardMe);
    });
    auto session = Session();
    auto window = Open(*session, 9);
    // Gives one string per gallery with its shots' states joined by commas, such as
    // "ready,failed", so that the whole view can be compared at once.
    const auto states = [&] {
      QStringList shown;
      for (const QVariant& gallery : window->Root()->property("galleries").toList()) {
        QStringList shots;
        for (const QVariant& shot : gallery.toList()) shots << shot.toMap().value(QStringLiteral("state")).toString();
        shown << shots.join(QLatin1Char(','));
      }
      return shown;
    };
    // Three addresses are fetched, then b.png fails and the report is fetched anew with its three,
    // which makes 6. The states alone could match before that second round.
    Settle([&] {
      return Pane(*window) == QStringLiteral("report") &&
             states() == QStringList{QStringLiteral("ready,failed"), QStringLiteral("ready")} && fetched.size() >= 6;
    });
    Snapshot(*window, QStringLiteral("report-screenshots"));

    Click(window->Element(QStringLiteral("reports.screenshot.0")));
    ASSERT_NE(window->Viewer(), nullptr);
    // The viewer is 40 larger than the image each way: 300 by 200 gives 340 by 240, and the
    // message's image, 500 wide, gives 540.
    EXPECT_EQ(window->Viewer()->width(), 340);
    EXPECT_EQ(window->Viewer()->height(), 240);
    // Clicked while the first viewer is still open, so the width below also shows that the new
    // image took its place.
    Click(window->Element(QStringLiteral("reports.message.0.screenshot.0")));
    ASSERT_NE(window->Viewer(), nullptr);
    EXPECT_EQ(window->Viewer()->width(), 540) << "the message's own screenshot";
    window->Back();
    EXPECT_EQ(window->Viewer(), nullptr) << "a new view closes the viewer";
    window->Close();
  });
  // Takes the routing off again once every language has run.
  Server().Route({});
}

TEST_F(ReportsWindowTest, ANicknameIsEditedAndARefusedOneKeepsTheEditor) {
  InEachLanguage([&](const Strings& texts, const QString& language) {
    strings = texts;
    prefix = language;
    Server().Serve({Json(kBoardMe), Json(kBoardReports)});
    auto session = Session();
    auto window = Open(*session);
    Settle([&] { return session->State() == ReportsSession::BoardState::Ready; });
    QQuickItem* root = window->Root();
    QMetaObject::invokeMethod(root, "nicknameChangeClicked");
    EXPECT_TRUE(root->property("nicknameEditing").toBool());
    EXPECT_EQ(root->property("nicknameText").toString(), QStringLiteral("Ann"));
    // Nothing is served for this save: the name is refused by the check before the service is
    // asked.
    Await(window->SaveNicknameAsync(QStringLiteral("Ann<script>")));
    EXPECT_TRUE(root->property("nicknameEditing").toBool());
    const QString refusal = root->property("nicknameStatus").toString();
    EXPECT_FALSE(refusal.isEmpty()) << "the check's message under the row";
    // A text that starts like this would be the bare key, shown because no translation was found.
    EXPECT_FALSE(refusal.startsWith(QStringLiteral("hunt.refusal."))) << refusal.toStdString();
    const QQuickItem* box = window->Element(QStringLiteral("reports.nickname.box"));
    ASSERT_NE(box, nullptr);
    // The field's colour is laid over a dark base first, so the contrast is measured against the
    // colour that is seen behind the text.
    const QColor field = Over(box->property("background").value<QQuickItem*>()->property("color").value<QColor>(), QColor(0xFF24292C));
    EXPECT_GE(Contrast(box->property("color").value<QColor>(), field), 4.5) << "the nickname reads on its field";
    Snapshot(*window, QStringLiteral("nickname-refused"));

    // A saved name takes two answers: a 204 for the change and the account anew, from which the
    // session's nickname comes.
    Server().Serve({{.Status = 204}, Json(R"({"nickname":"Bea","points":12})")});
    Await(window->SaveNicknameAsync(QStringLiteral("Bea")));
    QCoreApplication::processEvents();
    EXPECT_FALSE(root->property("nicknameEditing").toBool());
    // The refusal from the first try must not stay under the row after a save that worked.
    EXPECT_EQ(root->property("nicknameStatus").toString(), QString());
    EXPECT_EQ(session->Me()->Nickname, QStringLiteral("Bea"));
    window->Close();
  });
}

// The reply box as a user fills it: each report's reply is exactly what was typed for it, and the
// box is empty after a send and on another report.
TEST_F(ReportsWindowTest, EachReportGetsExactlyTheReplyTypedForIt) {
  // Both reports wait for information, so both offer the reply box.
  const char* reports = R"({"reports":[{"number":7,"title":"Freezes","kind":"bug","status":"needInfo"},
                                       {"number":8,"title":"Crashes","kind":"bug","status":"needInfo"}]})";
  const char* report8 = R"({"number":8,"title":"Crashes","kind":"bug","status":"needInfo"})";
  Server().Serve({Json(kBoardMe), Json(reports), Json(kBoardReport7), {.Status = 204}, Json(kBoardMe)});
  auto session = Session();
  auto window = Open(*session, 7);
  Settle([&] { return session->Opened() != nullptr && Pane(*window) == u"report"_s; });
  QQuickItem* root = window->Root();
  ASSERT_TRUE(root->property("replyShown").toBool());
  // Text is inserted at the end of what the box holds, as typing would do, so anything left over
  // from before would stay in front of it and be sent along.
  const auto type = [&](const QString& text) {
    QQuickItem* box = window->Element(u"reports.reply.text"_s);
    QMetaObject::invokeMethod(box, "insert", Q_ARG(int, box->property("length").toInt()), Q_ARG(QString, text));
  };
  const auto boxText = [&] { return window->Element(u"reports.reply.text"_s)->property("text").toString(); };
  // The number is a string whose first character picks the report to answer with. A send takes
  // three answers: a 204 for the message, the report again and the list.
  const auto send = [&](const char* number) {
    Server().Serve({{.Status = 204}, Json(number[0] == '7' ? kBoardReport7 : report8), Json(reports)});
    // Counted before the click, so the wait covers exactly this send: three more requests, and the
    // sending mark gone.
    const auto asked = Requests().size();
    QMetaObject::invokeMethod(window->Element(u"reports.reply.send"_s), "clicked");
    Settle([&] { return Requests().size() >= asked + 3 && !root->property("replySending").toBool(); });
  };

  type(u"first"_s);
  send("7");
  EXPECT_EQ(root->property("replyStatus").toString(), strings.get_Item(u"reports.reply.sent"_s));
  EXPECT_EQ(boxText(), QString()) << "the sent text leaves the box";
  // This draft is never sent. It is left in the box to show that it does not follow the user to
  // report 8.
  type(u"draft for seven"_s);

  QMetaObject::invokeMethod(root, "backClicked");
  Server().Serve({Json(report8), Json(reports)});
  QMetaObject::invokeMethod(root, "rowClicked", Q_ARG(double, 8));
  // The number is part of the condition so that report 7, if still held, cannot end the wait.
  Settle([&] { return session->Opened() != nullptr && session->Opened()->Number() == 8 && Pane(*window) == u"report"_s; });
  EXPECT_EQ(boxText(), QString()) << "another report's draft stays behind";
  type(u"second"_s);
  send("8");

  // Path and body are joined so that one string shows both which report was written to and what
  // was sent.
  QStringList replies;
  for (const auto& request : Requests()) {
    if (request.Path.endsWith("/messages")) replies << QString::fromUtf8(request.Path + " " + request.Body);
  }
  ASSERT_EQ(replies.size(), 2) << replies.join(u'\n').toStdString();
  EXPECT_TRUE(replies[0].contains(u"/reports/7/messages"_s) && replies[0].contains(u"first"_s)) << replies[0].toStdString();
  EXPECT_TRUE(replies[1].contains(u"/reports/8/messages"_s) && replies[1].contains(u"second"_s)) << replies[1].toStdString();
  // Neither the text already sent for report 7 nor its unsent draft may be in the second reply.
  EXPECT_FALSE(replies[1].contains(u"first"_s) || replies[1].contains(u"draft"_s)) << replies[1].toStdString();
  window->Close();
}

}  // namespace
