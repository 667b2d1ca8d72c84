// Each sender the user reaches most, started from the program's own features on the desk, against
// each way the network fails: one press puts one request on the wire (none when there is no
// network), what the window tells is never a success that did not happen, and what the user typed
// stays for another try.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtNetwork/QNetworkCookie>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <optional>
#include <ostream>
#include <string>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge.h"
#include "Foundation/Network/SessionCookieStore.h"
#include "Foundation/Stores/AccountStore.h"
#include "Foundation/Stores/UsageConsentStore.h"
#include "Settings/SettingsWindow.h"
#include "Shell/AppShell.h"
#include "Shell/program_on_desk.h"
#include "Translation/IntelligenceModelStore.h"
#include "Web/AnswerBody.h"
#include "Web/AppUpdater.h"
#include "Web/LoginWindow.h"
#include "Web/UpdateFeedKeys.h"
#include "Web/feed_signer.h"
#include "await_task.h"
#include "digest_of.h"
#include "local_https_server.h"
#include "program_network.h"
#include "qml_warnings.h"
#include "tests/Settings/settings_blocks.h"

namespace program_senders_network_test {

using namespace Qt::StringLiterals;
using Answer = LocalHttpsServer::Answer;

// Rows() lists these by hand, so a new sender runs only once it is added there. It also needs a
// case in each switch of the fixture, from SenderPath() to ExpectNothingLost().
enum class Sender { TheBugReport, TheFeatureRequest, TheReportBoard, TheSignIn, TheUpdateCheck, TheLanguageModelDownload };
// Rows() counts from 0 up to WithNoAnswer and casts each number back, so the values must stay
// without gaps and WithNoAnswer must stay last; a failure placed after it would not run.
enum class Failure {
  WithNoNetwork,
  WithTheServerRefusing4xx,
  WithTheServerRefusing5xx,
  WithTheServerRedirecting,
  WithTheAnswerCutInItsStatusLine,
  WithTheAnswerCutInItsHeaders,
  WithTheAnswerCutInItsBody,
  WithAnAnswerTooLarge,
  WithNoAnswer,
};
// One test case: the fixture takes its action, its answer and its expectations from this pair
// alone.
struct Row {
  Sender sender;
  Failure failure;
};

// Forms the first half of a test's name. GoogleTest accepts only letters, digits and underscores
// there, and the two halves together must be unique: TheSignInEnters and WithNoNetwork give
// TheSignInEntersWithNoNetwork.
std::string SenderName(Sender sender) {
  switch (sender) {
    case Sender::TheBugReport: return "TheBugReportSends";
    case Sender::TheFeatureRequest: return "TheFeatureRequestSends";
    case Sender::TheReportBoard: return "TheReportBoardReads";
    case Sender::TheSignIn: return "TheSignInEnters";
    case Sender::TheUpdateCheck: return "TheUpdateCheckReads";
    case Sender::TheLanguageModelDownload: return "TheLanguageModelDownloads";
  }
  return {};
}
std::string FailureName(Failure failure) {
  switch (failure) {
    case Failure::WithNoNetwork: return "WithNoNetwork";
    case Failure::WithTheServerRefusing4xx: return "WithTheServerRefusing4xx";
    case Failure::WithTheServerRefusing5xx: return "WithTheServerRefusing5xx";
    case Failure::WithTheServerRedirecting: return "WithTheServerRedirecting";
    case Failure::WithTheAnswerCutInItsStatusLine: return "WithTheAnswerCutInItsStatusLine";
    case Failure::WithTheAnswerCutInItsHeaders: return "WithTheAnswerCutInItsHeaders";
    case Failure::WithTheAnswerCutInItsBody: return "WithTheAnswerCutInItsBody";
    case Failure::WithAnAnswerTooLarge: return "WithAnAnswerTooLarge";
    case Failure::WithNoAnswer: return "WithNoAnswer";
  }
  return {};
}

// GoogleTest finds this by the namespace of Row, so it must stay beside it; without it a failing
// row would be printed as raw bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << SenderName(row.sender) << FailureName(row.failure); }

// Made at the first call and kept until the process ends, so all rows share one server, its route
// and its list of requests. That is why SetUp() notes how long the list already is and TearDown()
// replaces the route.
LocalHttpsServer& MakersServices() {
  static LocalHttpsServer server;
  return server;
}

// The local language model the maker's catalogue lists, and its one file.
const QString kModel = u"test-small"_s;
// Must equal the path of the file's url in kManifest: the route fails this path, and
// SenderRequests() counts by it.
const QByteArray kModelFilePath = "/files/model.gguf";
// The catalogue and the manifest take their sizes and the digest from these bytes, so they agree
// when the content changes. It must be defined above them, since constants of one file are
// initialised in order, and it must stay longer than the cut that Failing() makes in a body.
const QByteArray kWeights(5000, 'w');

// nlohmann turns a list made up of pairs that begin with a string into an object; the extra braces
// around the entry make "models" an array with one such object.
const QByteArray kCatalogue = QByteArray::fromStdString(
    nlohmann::json{{"models", {{{"id", "test-small"}, {"displayName", "Test small"}, {"bytes", kWeights.size()}}}}}.dump());
const QByteArray kManifest = QByteArray::fromStdString(
    nlohmann::json{{"id", "test-small"},
                   {"files",
                    {{{"name", "model.gguf"}, {"url", "https://content.example/files/model.gguf"},
                      {"sha256", DigestOf(kWeights).toStdString()}, {"bytes", kWeights.size()}}}}}
        .dump());

// Where a redirect points: the local server itself, so that a sender that follows it reads the
// sender's own answer there and nothing leaves the machine.
const QByteArray kMovedPath = "/moved";

// Runs one row. The helpers each switch on GetParam(): some say what the server answers, Act()
// presses, Told() reads the window, and Expected(), Requests() and ExpectNothingLost() hold what
// must be true afterwards. State that outlives a test, such as the stores, the cookies and the
// updater, is set in SetUp() and put back in TearDown().
class ProgramSendersNetworkTest : public ProgramOnDesk, public testing::WithParamInterface<Row> {
 protected:
  void SetUp() override {
    ProgramOnDesk::SetUp();
    // Marks where this test's requests begin in the shared server's list.
    earlier = MakersServices().Requests().size();
    AccountStore().Forget();
    UsageConsentStore().Save(true);  // answered before: a sign-in closes the window at once
    // Read before it is switched off on the next line, so that TearDown() can give back the value
    // found here.
    automatic = AppUpdater::Shared().Settings().AutomaticallyChecks();
    AppUpdater::Shared().SetAutomaticallyChecks(false);  // only the user's check reads the feed
    // The feed in Accepted() is signed by maker, so the updater must know maker's public key to
    // take the feed as genuine.
    UpdateFeedKeys::ReplaceForTests({maker.PublicKey()});
    // Has to follow AccountStore().Forget() above, which would otherwise wipe the account that
    // SignedIn() remembers.
    if (GoesOutAsAReport()) SignedIn();
    // A model or a part of one left by an interrupted run would upset the download rows, which
    // start from nothing installed.
    RemoveModel();
  }
  void TearDown() override {
    Stop();
    // The handler set by the test body refers to that body's locals, so it must not stay on the
    // shared server for the next row.
    MakersServices().Route({});
    // The updater is shared by the whole process; without this the next row would start from the
    // phase this one ended in.
    AppUpdater::Shared().Publish(UpdatePhase::Idle, std::nullopt, {});
    UpdateFeedKeys::ReplaceForTests({});
    AppUpdater::Shared().SetAutomaticallyChecks(automatic);
    SessionCookieStore::get_Shared().Clear();
    AccountStore().Forget();
    UsageConsentStore().Save(std::nullopt);
    RemoveModel();
    ProgramOnDesk::TearDown();
  }

  // The report windows' senders, which go out under the user's session.
  bool GoesOutAsAReport() const {
    // Asked in two places: SetUp() signs these senders in, and the test body takes their network
    // away before Start() instead of just before the press.
    const Sender sender = GetParam().sender;
    return sender == Sender::TheBugReport || sender == Sender::TheFeatureRequest || sender == Sender::TheReportBoard;
  }

  // The model's folder, with any part a failed download kept for resuming.
  static QString ModelFolder() {
    const std::optional<QString> manifest = IntelligenceModelStore(AppFolders::get_IntelligenceModels()).ManifestFile(kModel);
    // Drops the last part of the path, so "models/test-small/manifest.json" would give
    // "models/test-small". When the store names no manifest the result is empty, which
    // RemoveModel() must check.
    return manifest ? manifest->section(u'/', 0, -2) : QString();
  }
  static void RemoveModel() {
    // The check for an empty name matters: QDir with an empty path means the current directory,
    // and removeRecursively() would then delete that.
    if (const QString folder = ModelFolder(); !folder.isEmpty()) QDir(folder).removeRecursively();
  }

  // A report goes out under the user's session.
  static void SignedIn() {
    AccountStore().Remember(u"ann@example.com"_s, u"Ann"_s);
    // The domain is the host of the report endpoint, and the path "/" covers each address on it.
    // The expiry has to lie ahead, because Qt's cookie jar takes a past one as an order to delete
    // the cookie.
    QNetworkCookie session(SessionCookieStore::SessionCookieName.toUtf8(), "live");
    session.setDomain(CoreBridge::NetworkEndpoint(u"bugReport"_s).Host);
    session.setPath(u"/"_s);
    session.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(1));
    SessionCookieStore::get_Shared().get_Cookies()->insertCookie(session);
  }

  // Only the path is compared, so this tells the sender's own request from the others that the
  // program makes on the same server. The two report forms share a path, which is no trouble
  // because a row runs just one sender.
  QByteArray SenderPath() const {
    switch (GetParam().sender) {
      case Sender::TheBugReport:
      case Sender::TheFeatureRequest: return CoreBridge::NetworkEndpoint(u"bugReport"_s).At(u"https"_s).path().toUtf8();
      case Sender::TheReportBoard: return CoreBridge::NetworkEndpoint(u"huntMe"_s).At(u"https"_s).path().toUtf8();
      case Sender::TheSignIn: return CoreBridge::NetworkEndpoint(u"signIn"_s).At(u"https"_s).path().toUtf8();
      case Sender::TheUpdateCheck:
        return CoreBridge::NetworkEndpoint(u"windowsUpdateFeed"_s).At(u"https"_s).path().toUtf8();
      case Sender::TheLanguageModelDownload: return kModelFilePath;
    }
    return {};
  }
  // What the sender would get if all went well. Failing() cuts or pads it, and the route serves it
  // whole at kMovedPath, so a sender that follows a redirect succeeds there.
  Answer Accepted() const {
    switch (GetParam().sender) {
      case Sender::TheBugReport:
      case Sender::TheFeatureRequest: return Answer{.Status = 201, .Body = R"({"huntNumber":42})"};
      case Sender::TheReportBoard: return Answer{.Body = R"({"nickname":"Ann","points":12,"unread":0})"};
      case Sender::TheSignIn:
        return Answer{.Body = R"({"redirect":false,"token":"t","user":{"email":"ann@example.com","name":"Ann"}})"};
      // The version is low on purpose of the checks below: the redirect row expects "up to date"
      // from this feed, and ExpectNothingLost() fails if a build is offered.
      case Sender::TheUpdateCheck: return Answer{.Body = QByteArray::fromStdString(maker.Feed("0.0.1", digest).dump())};
      case Sender::TheLanguageModelDownload: return Answer{.Body = kWeights};
    }
    return {};
  }
  // The row's answer; none: the machine has no network.
  std::optional<Answer> Failing() const {
    Answer answer = Accepted();
    switch (GetParam().failure) {
      case Failure::WithNoNetwork: return std::nullopt;
      // The 403 carries JSON and the 500 plain text, yet Expected() gives both the same message
      // for a given sender, so the body must not change what is told.
      case Failure::WithTheServerRefusing4xx: return Answer{.Status = 403, .Body = "{}"};
      case Failure::WithTheServerRefusing5xx: return Answer{.Status = 500, .Body = "busy"};
      case Failure::WithTheServerRedirecting:
        return Answer{.Status = 302, .Headers = {{"Location", MakersServices().Url(QString::fromLatin1(kMovedPath)).toUtf8()}}};
      // This one ends inside the status code, so no status can be read at all. The next has a full
      // status line with 200, but no blank line ever closes its headers, so it must not pass for a
      // success either.
      case Failure::WithTheAnswerCutInItsStatusLine: return Answer{.Raw = "HTTP/1.1 20"};
      case Failure::WithTheAnswerCutInItsHeaders: return Answer{.Raw = "HTTP/1.1 200 OK\r\nContent-Len"};
      case Failure::WithTheAnswerCutInItsBody: answer.CutAfter = 5; return answer;
      // The padding alone is as long as the bound, so the body and the padding together always
      // exceed it. For the model file the spaces also break the listed size and digest, which is
      // why that row expects "corrupted" and a second fetch.
      case Failure::WithAnAnswerTooLarge:
        // Still the accepted answer when read whole: only the bound on its size tells it apart.
        answer.Body.append(QByteArray(GetParam().sender == Sender::TheReportBoard ? kHuntAnswerBytes : kServiceAnswerBytes, ' '));
        return answer;
      case Failure::WithNoAnswer: return Answer{.Silent = true};
    }
    return {};
  }

  // Finds a window by its title in the interface language and skips hidden ones, so a window that
  // was closed but not destroyed counts as gone. Gives nullptr when none fits.
  QQuickWindow* ShownWindow(const QString& title) const {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      auto* quick = qobject_cast<QQuickWindow*>(window);
      if (quick != nullptr && window->isVisible() && window->title() == title) return quick;
    }
    return nullptr;
  }
  QQuickItem* BoardSurface() const {
    QQuickWindow* board = ShownWindow(texts().get_Item(u"reports.window.title"_s));
    return board == nullptr ? nullptr : DrawnNamed(board->contentItem(), u"Surface"_s);
  }
  QQuickWindow* FeatureWindow() const { return ShownWindow(texts().get_Item(u"featureRequest.window.title"_s)); }
  QQuickWindow* ReportWindow() const { return ShownWindow(texts().get_Item(u"bugReport.form.title"_s)); }
  // Empty while the settings window is not open or the catalogue has not listed the model; Act()
  // waits on exactly that. Pending events are run first so that the view's property is current
  // when it is read.
  QVariantMap ModelRow() const {
    if (Settings() == nullptr) return {};
    QCoreApplication::processEvents();
    for (const QVariant& row : Settings()->View().property("languageModels").toMap().value(u"rows"_s).toList()) {
      if (row.toMap().value(u"id"_s) == kModel) return row.toMap();
    }
    return {};
  }
  SettingsWindow* Settings() const { return dynamic_cast<SettingsWindow*>(shell->SettingsWindow()); }
  static Strings texts() { return AppShell::InterfaceStrings(); }
  static QString TextOf(QQuickWindow* window, const QString& name) {
    QQuickItem* item = window == nullptr ? nullptr : DrawnNamed(window->contentItem(), name);
    // The marker differs from an empty text, so a missing item cannot match an expected message
    // and shows up plainly in the failure output.
    return item == nullptr ? u"<none>"_s : item->property("text").toString();
  }

  // The network goes, in the rows that have none. The report's senders take their transport when
  // the program makes them, so for them a machine without network is one the program starts on;
  // a model's download takes its own when it starts, after the card has read the catalogue.
  void OfflineNow() {
    // Does nothing in rows that have a network. The object in offline then lasts until the fixture
    // is destroyed, so the program stays cut off through all the checks.
    if (GetParam().failure == Failure::WithNoNetwork) offline.emplace(ProgramNetworkTo::Nowhere());
  }

  // The user's one action of the row's sender, with what it needs typed in first.
  void Act() {
    switch (GetParam().sender) {
      case Sender::TheBugReport: {
        shell->OnMenuAction(u"newBugReport"_s);
        QCoreApplication::processEvents();
        QQuickWindow* window = ReportWindow();
        ASSERT_NE(window, nullptr);
        // The form is found by a signal it declares. Invoking its signals by name emits them as
        // the fields would, and the ASSERTs catch a renamed signal here instead of sending an
        // empty form.
        QQuickItem* surface = DrawnWithSignal(window->contentItem(), "sendClicked()");
        ASSERT_NE(surface, nullptr);
        ASSERT_TRUE(QMetaObject::invokeMethod(surface, "contextEdited", Q_ARG(QString, u"Opened the history"_s)));
        ASSERT_TRUE(QMetaObject::invokeMethod(surface, "problemEdited", Q_ARG(QString, u"It stayed empty"_s)));
        ASSERT_TRUE(QMetaObject::invokeMethod(surface, "expectedEdited", Q_ARG(QString, u"My dictations"_s)));
        Click(DrawnNamed(window->contentItem(), u"bugReport.send"_s));
        return;
      }
      case Sender::TheFeatureRequest: {
        shell->OnAction(u"suggestFeature"_s);
        QCoreApplication::processEvents();
        QQuickWindow* window = FeatureWindow();
        ASSERT_NE(window, nullptr);
        // ExpectNothingLost() looks for this same text, so the two must change together.
        DrawnNamed(window->contentItem(), u"feedback.text"_s)->setProperty("text", u"A dark theme for the history"_s);
        Click(DrawnNamed(window->contentItem(), u"feedback.send"_s));
        return;
      }
      // The board has no button to press: opening it sends the read, so opening is the one action.
      case Sender::TheReportBoard:
        shell->OnMenuAction(u"myReports"_s);
        QCoreApplication::processEvents();
        ASSERT_NE(BoardSurface(), nullptr);
        return;
      case Sender::TheSignIn: {
        features.Windows->OpenSignIn();
        LoginWindow* login = features.Looks.SignIn();
        ASSERT_NE(login, nullptr);
        login->Element(u"Email"_s)->setProperty("text", u"ann@example.com"_s);
        login->Element(u"Password"_s)->setProperty("text", u"secret-1"_s);
        // Goes after the window is open and filled in, so only the press itself meets the missing
        // network.
        OfflineNow();
        Click(login->Element(u"Enter"_s));
        return;
      }
      case Sender::TheUpdateCheck: {
        shell->OpenSettingsSection(u"about"_s);
        ASSERT_NE(Settings(), nullptr);
        // The action is taken from the page's own selfUpdate block rather than written here, so
        // the test presses what the page offers; an empty name means that the block was not found.
        QString check;
        for (const QVariant& block : AllSettingsBlocks(Settings()->Blocks())) {
          if (block.toMap().value(u"kind"_s) == u"selfUpdate"_s) check = block.toMap().value(u"action"_s).toString();
        }
        ASSERT_FALSE(check.isEmpty());
        OfflineNow();
        Settings()->act(check, {});
        return;
      }
      case Sender::TheLanguageModelDownload:
        shell->OpenSettingsSection(u"dictionaries"_s, u"localAI"_s);
        ASSERT_NE(Settings(), nullptr);
        // The row must be listed before the network goes, because the catalogue comes over the
        // same network as the file.
        ASSERT_TRUE(EventsUntil([&] { return !ModelRow().isEmpty(); })) << "the catalogue lists the model";
        OfflineNow();
        Settings()->languageModelPressed(kModel);
        return;
    }
  }

  // What the sender's window tells the user now.
  QString Told() const {
    // Only reads, so the test can call it again and again while it waits. A closed window or
    // missing item gives a marker or an empty text rather than a crash.
    switch (GetParam().sender) {
      case Sender::TheBugReport: {
        QQuickWindow* window = ReportWindow();
        QQuickItem* accepted = window == nullptr ? nullptr : DrawnNamed(window->contentItem(), u"AcceptedView"_s);
        // The view may exist while hidden, so it has to be visible before its text counts as what
        // the user is told; otherwise the status line is read.
        if (accepted != nullptr && accepted->isVisible()) return TextOf(window, u"AcceptedText"_s);
        return TextOf(window, u"Status"_s);
      }
      case Sender::TheFeatureRequest: return TextOf(FeatureWindow(), u"feedback.status"_s);
      case Sender::TheReportBoard: {
        QQuickItem* surface = BoardSurface();
        if (surface == nullptr) return u"<closed>"_s;
        const QString pane = surface->property("pane").toString();
        // Only the failed pane has a message of its own; for the others the pane's name stands for
        // what is shown, such as "loading" in the row without an answer.
        return pane == u"failed"_s ? surface->property("failureText").toString() : pane;
      }
      case Sender::TheSignIn: {
        LoginWindow* login = features.Looks.SignIn();
        return login == nullptr ? u"<closed>"_s : login->TroubleText();
      }
      case Sender::TheUpdateCheck: {
        if (Settings() == nullptr) return u"<none>"_s;
        QCoreApplication::processEvents();
        return Settings()->View().property("selfUpdate").toMap().value(u"status"_s).toString();
      }
      case Sender::TheLanguageModelDownload: return ModelRow().value(u"status"_s).toString();
    }
    return {};
  }

  // What the user is told for the row's failure.
  QString Expected() const {
    const Failure failure = GetParam().failure;
    const auto key = [](const char* name) { return texts().get_Item(QString::fromLatin1(name)); };
    switch (GetParam().sender) {
      case Sender::TheBugReport:
        switch (failure) {
          case Failure::WithNoNetwork:
          case Failure::WithTheAnswerCutInItsStatusLine:
          case Failure::WithTheAnswerCutInItsHeaders: return key("bugReport.error.offline");
          case Failure::WithTheServerRefusing4xx:
          case Failure::WithTheServerRefusing5xx:
          // The redirect counts as a refusal here because a report must not follow it: following
          // would reach the accepted answer at kMovedPath and tell "sent".
          case Failure::WithTheServerRedirecting: return key("bugReport.error.unavailable");
          // Accepted whatever became of its body: a second send would file the report twice.
          case Failure::WithTheAnswerCutInItsBody:
          case Failure::WithAnAnswerTooLarge: return key("bugReport.sent");
          // The test waits little more than a second, so a silent server must still leave the form
          // in its sending state.
          case Failure::WithNoAnswer: return key("bugReport.sending");
        }
        break;
      case Sender::TheFeatureRequest:
        switch (failure) {
          case Failure::WithNoNetwork:
          case Failure::WithTheAnswerCutInItsStatusLine:
          case Failure::WithTheAnswerCutInItsHeaders: return key("bugReport.error.offline");
          case Failure::WithTheServerRefusing4xx:
          case Failure::WithTheServerRefusing5xx:
          case Failure::WithTheServerRedirecting: return key("bugReport.error.unavailable");
          case Failure::WithTheAnswerCutInItsBody:
          case Failure::WithAnAnswerTooLarge: return key("featureRequest.sent");
          case Failure::WithNoAnswer: return key("bugReport.sending");
        }
        break;
      case Sender::TheReportBoard:
        switch (failure) {
          case Failure::WithTheServerRefusing4xx:
          case Failure::WithTheServerRefusing5xx:
          // A redirect is not followed by the board either; had it been, the profile at kMovedPath
          // would have been read as a success.
          case Failure::WithTheServerRedirecting: return key("hunt.error.unknown");
          case Failure::WithNoAnswer: return u"loading"_s;
          default: return key("bugReport.error.offline");  // no answer came whole
        }
      case Sender::TheSignIn:
        switch (failure) {
          case Failure::WithNoAnswer: return key("login.working");
          // Every failure but silence gives one message, the redirect included: following it would
          // bring the accepted answer and sign the user in.
          default: return key("login.error.unavailable");
        }
      case Sender::TheUpdateCheck:
        switch (failure) {
          case Failure::WithTheServerRedirecting: return key("settings.about.upToDate");  // followed to the feed
          case Failure::WithNoAnswer: return key("settings.about.checking");
          default: return key("settings.about.checkFailed");
        }
      case Sender::TheLanguageModelDownload:
        switch (failure) {
          case Failure::WithTheServerRefusing4xx:
          case Failure::WithTheServerRefusing5xx: return key("downloads.failure.unknown");
          case Failure::WithTheServerRedirecting: return key("downloads.status.ready");  // followed to the file
          case Failure::WithAnAnswerTooLarge: return key("downloads.failure.corrupted");
          case Failure::WithNoAnswer: return key("downloads.status.downloading");
          // Left for this case are no network and the three cut answers; a body cut short is a
          // network failure, while one that came whole but wrong is "corrupted" above.
          default: return key("downloads.failure.network");
        }
    }
    return {};
  }

  // Nothing the user gave is lost, and no success is claimed that did not happen.
  void ExpectNothingLost() {
    // True only for the bug report whose answer was cut in its body or too large. The feature
    // request tells its success by another text and is checked against that below.
    const bool accepted = Expected() == texts().get_Item(u"bugReport.sent"_s);
    switch (GetParam().sender) {
      case Sender::TheBugReport: {
        QQuickWindow* window = ReportWindow();
        ASSERT_NE(window, nullptr) << "the window stays";
        if (accepted) return;
        EXPECT_EQ(DrawnNamed(window->contentItem(), u"bugReport.context"_s)->property("value").toString(),
                  u"Opened the history"_s)
            << "the draft stays";
        // While the answer is still awaited the button's state is left unchecked, since a send is
        // under way.
        if (GetParam().failure != Failure::WithNoAnswer) {
          EXPECT_TRUE(DrawnNamed(window->contentItem(), u"bugReport.send"_s)->isEnabled()) << "another try is offered";
        }
        return;
      }
      case Sender::TheFeatureRequest: {
        QQuickWindow* window = FeatureWindow();
        ASSERT_NE(window, nullptr) << "the window stays";
        const QString kept = DrawnNamed(window->contentItem(), u"feedback.text"_s)->property("text").toString();
        // Both directions are checked: the field must be empty once the window tells "sent", and
        // must hold the typed words in any other state.
        EXPECT_EQ(kept, Told() == texts().get_Item(u"featureRequest.sent"_s) ? QString() : u"A dark theme for the history"_s)
            << "the text stays until it is sent";
        return;
      }
      case Sender::TheReportBoard: {
        QQuickWindow* board = ShownWindow(texts().get_Item(u"reports.window.title"_s));
        ASSERT_NE(board, nullptr) << "the board stays";
        // The route answers the list with report 7 even when the board's own read fails, so this
        // row on screen would mean the board showed its list in spite of the failure.
        QQuickItem* row = DrawnNamed(board->contentItem(), u"reports.row.7"_s);
        EXPECT_TRUE(row == nullptr || !row->isVisible()) << "no report is listed";
        if (GetParam().failure != Failure::WithNoAnswer) {
          QQuickItem* retry = DrawnNamed(board->contentItem(), u"reports.retry"_s);
          EXPECT_TRUE(retry != nullptr && retry->isVisible()) << "another try is offered";
        }
        return;
      }
      case Sender::TheSignIn:
        ASSERT_NE(features.Looks.SignIn(), nullptr) << "the window stays for another try";
        EXPECT_EQ(features.Looks.SignIn()->TypedEmail(), u"ann@example.com"_s);
        // The accepted answer names this user, so a stored address would show that a failed answer
        // had been taken as a sign-in.
        EXPECT_EQ(AccountStore().Read(u"email"_s), QString()) << "no account is kept";
        return;
      case Sender::TheUpdateCheck:
        EXPECT_TRUE(driver.OpenedUris().empty()) << "a check starts nothing";
        EXPECT_NE(AppUpdater::Shared().Phase(), UpdatePhase::Available) << "no build is offered";
        return;
      case Sender::TheLanguageModelDownload:
        // The one download row that ends well: the file at kMovedPath has the listed bytes, so it
        // must be installed.
        if (GetParam().failure == Failure::WithTheServerRedirecting) {
          EXPECT_TRUE(IntelligenceModelStore(AppFolders::get_IntelligenceModels()).IsInstalled(kModel));
          return;
        }
        EXPECT_FALSE(IntelligenceModelStore(AppFolders::get_IntelligenceModels()).IsInstalled(kModel));
        if (GetParam().failure != Failure::WithNoAnswer) {
          EXPECT_EQ(ModelRow().value(u"caption"_s), texts().get_Item(u"downloads.action.retry"_s)) << "another try is offered";
        }
        return;
    }
  }

  // How many requests one press puts on the wire: a model file that is not the listed one is
  // fetched once more from its start before it is given up. A plain read (the update check, the
  // board) whose connection closes before its answer's headers is sent again by the network
  // library on its own, as its defaults do: one or more then (none given).
  std::optional<int> Requests() const {
    const Sender sender = GetParam().sender;
    switch (GetParam().failure) {
      case Failure::WithNoNetwork: return 0;
      case Failure::WithAnAnswerTooLarge: return sender == Sender::TheLanguageModelDownload ? 2 : 1;
      case Failure::WithTheAnswerCutInItsStatusLine:
      case Failure::WithTheAnswerCutInItsHeaders:
        if (sender == Sender::TheUpdateCheck || sender == Sender::TheReportBoard) return std::nullopt;
        return 1;
      // This holds for a followed redirect too: its second request goes to kMovedPath, which
      // SenderRequests() does not count.
      default: return 1;
    }
  }
  int SenderRequests() const {
    int count = 0;
    // With 120 requests from earlier tests, mid(120) leaves this test's own. Of those only the
    // sender's path counts, so reading the catalogue or the providers adds nothing.
    for (const LocalHttpsServer::Request& request : MakersServices().Requests().mid(earlier)) {
      if (request.Path == SenderPath()) ++count;
    }
    return count;
  }

  // Members are initialised in the order they are declared, and digest and maker are both made
  // from installer, so it must come first.
  const QByteArray installer = "MZ the newer build";
  const std::string digest = DigestOf(installer).toStdString();
  const FeedSigner maker{installer};
  qsizetype earlier = 0;  // the requests of the tests before this one
  ProgramNetworkTo network{MakersServices()};
  std::optional<ProgramNetworkTo> offline;  // within the network's routing, so given back first
  bool automatic = true;
};

TEST_P(ProgramSendersNetworkTest, OnePressOneRequestAndTheFailureIsTold) {
  const std::optional<Answer> failing = Failing();
  const Answer accepted = Accepted();
  const QByteArray path = SenderPath();
  // Runs for each request the server gets. The exact path is tested first, so the row's failure
  // wins over the wider matches below it; those let the rest of the program work normally around
  // the one sender that fails.
  MakersServices().Route([&](const LocalHttpsServer::Request& request) -> std::optional<Answer> {
    if (request.Path == path) return failing;
    if (request.Path == kMovedPath) return accepted;
    if (request.Path.contains("/api/bug-hunt/reports")) {
      return Answer{.Body = R"({"reports":[{"number":7,"title":"Freezes on start","kind":"bug","status":"needInfo"}]})"};
    }
    if (request.Path.endsWith("/intelligence/catalog.json")) return Answer{.Body = kCatalogue};
    if (request.Path.endsWith("/intelligence/test-small/manifest.json")) return Answer{.Body = kManifest};
    if (request.Path.endsWith("/get-session")) return Answer{.Body = R"({"user":{"email":"ann@example.com","name":"Ann"}})"};
    if (request.Path.endsWith("/providers")) return Answer{.Body = R"({"google":false,"password":true})"};
    return Answer{.Status = 404};
  });
  if (GoesOutAsAReport()) OfflineNow();
  Start();
  Act();
  // An ASSERT inside Act() only leaves Act(), so the test has to stop here itself; otherwise it
  // would wait for a message from a window that never opened.
  if (HasFatalFailure()) return;
  const QString expected = Expected();
  if (GetParam().failure == Failure::WithNoAnswer) {
    // A window can tell "sending" before anything is on the wire, so the text alone would prove
    // little. The request is awaited first, then a second passes, and the text must still hold
    // after it.
    ASSERT_TRUE(EventsUntil([&] { return SenderRequests() == 1; }));
    EventsFor(1000);
  }
  EXPECT_TRUE(EventsUntil([&] { return Told() == expected; })) << Told().toStdString() << " instead of " << expected.toStdString();
  EventsFor(200);  // a second request on its way would arrive now
  if (const std::optional<int> exact = Requests()) {
    EXPECT_EQ(SenderRequests(), *exact) << "one press, one request on the wire";
  } else {
    // Here the network library may repeat the read by itself, so only the lower limit can be
    // checked.
    EXPECT_GE(SenderRequests(), 1);
  }
  ExpectNothingLost();
}

// Six senders against nine failures make 54 rows, grouped by sender.
std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (Sender sender : {Sender::TheBugReport, Sender::TheFeatureRequest, Sender::TheReportBoard, Sender::TheSignIn, Sender::TheUpdateCheck, Sender::TheLanguageModelDownload}) {
    for (int failure = 0; failure <= static_cast<int>(Failure::WithNoAnswer); ++failure) {
      rows.push_back({sender, static_cast<Failure>(failure)});
    }
  }
  return rows;
}

// Names each case by its row instead of its index, so one can be picked with a filter such as
// *TheBugReportSendsWithNoNetwork.
INSTANTIATE_TEST_SUITE_P(Senders, ProgramSendersNetworkTest, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<Row>& row) {
                           return SenderName(row.param.sender) + FailureName(row.param.failure);
                         });

}  // namespace program_senders_network_test
