// The program quitting from the tray while one of its requests still waits for its answer: by the
// time its loop has ended and its shell and features are gone, no request of it is left running on
// the network's own thread while the process ends.
#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtNetwork/QNetworkReply>
#include <QtQuick/QQuickItem>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "Foundation/AppFolders.h"
#include "Foundation/Network/NetworkTransport.h"
#include "Settings/SettingsWindow.h"
#include "Translation/IntelligenceModelStore.h"
#include "Foundation/Stores/AccountStore.h"
#include "Foundation/Stores/UsageConsentStore.h"
#include "Shell/program_on_desk.h"
#include "Web/LoginWindow.h"
#include "await_task.h"
#include "local_https_server.h"
#include "qml_warnings.h"

namespace program_exit_network_test {

using namespace Qt::StringLiterals;
using Answer = LocalHttpsServer::Answer;

// One server serves all the tests here, made on first use and kept until the process ends. Its
// route therefore outlives a test unless it is replaced, which TearDown does.
LocalHttpsServer& Service() {
  static LocalHttpsServer server;
  return server;
}

// Routes the program's managers to the server and keeps a watch on each it makes.
class WatchedManagers {
 public:
  // Route hands back the factory it replaces, kept in before_ so that the destructor can put it
  // back. The new factory holds this, so it must not stay routed once the watch is gone. The tests
  // declare the watch before Start so that no manager is missed.
  explicit WatchedManagers(const LocalHttpsServer& server)
      : before_(NetworkTransport::Route([this, port = QUrl(server.Url()).port()] {
          auto manager = std::make_unique<ToLocalServer>(port);
          std::lock_guard guard(lock_);
          // QPointer turns null when its manager is destroyed, so the list can keep entries for
          // managers the program has already dropped.
          made_.emplace_back(manager.get());
          return manager;
        })) {}
  ~WatchedManagers() { NetworkTransport::Route(std::move(before_)); }
  WatchedManagers(const WatchedManagers&) = delete;
  WatchedManagers& operator=(const WatchedManagers&) = delete;

  // Replies are children of the manager that made them, so they can be found without the program's
  // help. A finished reply can linger as a child, hence the isRunning test: one manager with a
  // running and a finished reply plus one destroyed manager give 1.
  int RequestsRunning() {
    std::lock_guard guard(lock_);
    int running = 0;
    for (const QPointer<QNetworkAccessManager>& manager : made_) {
      if (!manager) continue;
      const QList<QNetworkReply*> replies = manager->findChildren<QNetworkReply*>();
      running += static_cast<int>(std::count_if(replies.begin(), replies.end(), [](auto* r) { return r->isRunning(); }));
    }
    return running;
  }

 private:
  NetworkTransport::Factory before_;
  std::mutex lock_;
  std::vector<QPointer<QNetworkAccessManager>> made_;
};

class ProgramExitNetworkTest : public ProgramOnDesk {
 protected:
  void SetUp() override {
    ProgramOnDesk::SetUp();
    AccountStore().Forget();
    UsageConsentStore().Save(true);
  }
  // The program is stopped first, so that it is gone before the route and the stores are reset.
  // After a test that called Quit this is a second Stop.
  void TearDown() override {
    Stop();
    Service().Route({});
    AccountStore().Forget();
    UsageConsentStore().Save(std::nullopt);
    ProgramOnDesk::TearDown();
  }
  // The tray's quit, the last pass of the program's loop, then the end of its shell and features.
  void Quit() {
    shell->OnAction(u"quit"_s);
    QCoreApplication::sendPostedEvents();
    Stop();
  }
  // The content host lists one local language model whose only file stalls after 1,000 of its
  // 5,000 bytes; `asked` counts the requests for that file.
  static void ServeAStallingLanguageModel(std::atomic<int>& asked) {
    const QByteArray weights(5000, 'w');
    const QByteArray catalogue = QByteArray::fromStdString(
        nlohmann::json{{"models", {{{"id", "test-small"}, {"displayName", "Test small"}, {"bytes", weights.size()}}}}}.dump());
    const QByteArray manifest = QByteArray::fromStdString(
        nlohmann::json{{"id", "test-small"},
                       {"files",
                        {{{"name", "model.gguf"}, {"url", "https://content.example/files/model.gguf"},
                          {"sha256", std::string(64, 'a')}, {"bytes", weights.size()}}}}}
            .dump());
    // The bodies are captured by value because the route goes on being used after this function
    // returns; asked is the caller's and is captured by reference. It goes up when the file's
    // request arrives, before any byte of the answer is sent.
    Service().Route([&asked, weights, catalogue, manifest](const LocalHttpsServer::Request& request) -> std::optional<Answer> {
      if (request.Path.endsWith("/intelligence/catalog.json")) return Answer{.Body = catalogue};
      if (request.Path.endsWith("/intelligence/test-small/manifest.json")) return Answer{.Body = manifest};
      if (request.Path == "/files/model.gguf") {
        ++asked;
        return Answer{.Body = weights, .StallAfter = 1000};
      }
      return Answer{.Status = 404};
    });
  }
};

TEST_F(ProgramExitNetworkTest, TheTraysQuitEndsTheAccountsRequestsStillWaitingForTheirAnswer) {
  WatchedManagers managers(Service());
  struct Case {
    const char* name;
    const char* held;  // the path whose answer never comes
  };
  for (const Case& c : {Case{"a sign-in", "/sign-in/email"}, Case{"the account's refresh", "/get-session"}}) {
    SCOPED_TRACE(c.name);
    std::atomic<int> held = 0;
    Service().Route([&](const LocalHttpsServer::Request& request) -> std::optional<Answer> {
      // The held path is tested first. For the sign-in case that silences /sign-in/email itself;
      // for the refresh case the sign-in gets its {} and it is the later /get-session that hangs.
      if (request.Path.endsWith(c.held)) {
        ++held;
        return Answer{.Silent = true};
      }
      if (request.Path.endsWith("/sign-in/email")) return Answer{.Body = "{}"};
      return Answer{.Status = 404};
    });
    Start();
    features.Windows->OpenSignIn();
    LoginWindow* login = features.Looks.SignIn();
    ASSERT_NE(login, nullptr);
    login->Element(u"Email"_s)->setProperty("text", u"ann@example.com"_s);
    login->Element(u"Password"_s)->setProperty("text", u"secret-1"_s);
    Click(login->Element(u"Enter"_s));
    // Without this wait Quit could come before the request was sent, and the count of 0 below
    // would prove nothing.
    ASSERT_TRUE(EventsUntil([&] { return held > 0; }));

    Quit();
    EXPECT_EQ(managers.RequestsRunning(), 0) << "a request is still on the wire while the process ends";
    // The next case has to start signed out again, with no account left from this one.
    AccountStore().Forget();
  }
}

TEST_F(ProgramExitNetworkTest, TheTraysQuitEndsALanguageModelDownloadHalfWay) {
  WatchedManagers managers(Service());
  std::atomic<int> held = 0;
  ServeAStallingLanguageModel(held);
  Start();
  shell->OpenSettingsSection(u"dictionaries"_s, u"localAI"_s);
  auto* settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
  ASSERT_NE(settings, nullptr);
  // The rows depend on the catalogue's answer, so they can appear some time after the window
  // opens.
  const auto listed = [&] {
    for (const QVariant& row : settings->View().property("languageModels").toMap().value(u"rows"_s).toList()) {
      if (row.toMap().value(u"id"_s) == u"test-small"_s) return true;
    }
    return false;
  };
  ASSERT_TRUE(EventsUntil(listed));
  settings->languageModelPressed(u"test-small"_s);
  ASSERT_TRUE(EventsUntil([&] { return held > 0; }));

  Quit();
  EXPECT_EQ(managers.RequestsRunning(), 0) << "the download is still on the wire while the process ends";
  // A file cut off at 1,000 of 5,000 bytes must not make the model count as installed.
  const IntelligenceModelStore store(AppFolders::get_IntelligenceModels());
  EXPECT_FALSE(store.IsInstalled(u"test-small"_s));
}

// A second settings window, opened after the first closed while its download runs: it shows that
// download on its row, and its button ends it rather than starting another into the same files.
TEST_F(ProgramExitNetworkTest, ASecondSettingsWindowShowsTheLanguageModelDownloadStillRunning) {
  WatchedManagers managers(Service());
  const Strings& strings = AppShell::InterfaceStrings();
  std::atomic<int> asked = 0;
  ServeAStallingLanguageModel(asked);
  Start();
  QVariantMap row;
  SettingsWindow* settings = nullptr;
  // Opens the section and waits for the model's row, copying it into row. settings is fetched anew
  // each time, because the pointer from before Close is not to be used afterwards.
  const auto open = [&] {
    shell->OpenSettingsSection(u"dictionaries"_s, u"localAI"_s);
    settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
    return settings != nullptr && EventsUntil([&] {
             for (const QVariant& drawn : settings->View().property("languageModels").toMap().value(u"rows"_s).toList()) {
               if (drawn.toMap().value(u"id"_s) == u"test-small"_s) {
                 row = drawn.toMap();
                 return true;
               }
             }
             return false;
           });
  };
  ASSERT_TRUE(open());
  settings->languageModelPressed(u"test-small"_s);
  ASSERT_TRUE(EventsUntil([&] { return asked > 0; }));
  settings->Close();
  // Deletions asked for with deleteLater wait for the event loop; sending them here carries them
  // out before the second open.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  ASSERT_TRUE(open());
  EXPECT_EQ(row.value(u"status"_s), strings.get_Item(u"downloads.status.downloading"_s));
  EXPECT_EQ(row.value(u"caption"_s), strings.get_Item(u"downloads.action.cancel"_s));
  settings->languageModelPressed(u"test-small"_s);
  // The same press that started the download now cancels it, so the running count falls to 0 while
  // the program itself is still open.
  EXPECT_TRUE(EventsUntil([&] { return managers.RequestsRunning() == 0; }));
  EXPECT_EQ(asked, 1) << "a second download of the same files";
  EXPECT_TRUE(EventsUntil([&] {
    const QVariantList rows = settings->View().property("languageModels").toMap().value(u"rows"_s).toList();
    // The catalogue lists one model, so rows[0] is its row; the empty check guards the index
    // should the list have no rows at that moment.
    return !rows.isEmpty() && rows[0].toMap().value(u"status"_s) == strings.get_Item(u"downloads.status.cancelled"_s);
  })) << "the window showing it is told its end";
}

// The start's own requests (the recognition model's registry, the program's update feed) held.
TEST_F(ProgramExitNetworkTest, TheTraysQuitEndsTheStartsUpdateCheck) {
  WatchedManagers managers(Service());
  std::atomic<int> feeds = 0;
  // Every request is left silent, but only the update feed is counted, so the wait below ends once
  // that one is known to be open.
  Service().Route([&](const LocalHttpsServer::Request& request) -> std::optional<Answer> {
    if (request.Path.endsWith("/appcast.json")) ++feeds;
    return Answer{.Silent = true};
  });
  Start();
  shell->Start();
  ASSERT_TRUE(EventsUntil([&] { return feeds > 0; }));
  Quit();
  EXPECT_EQ(managers.RequestsRunning(), 0) << "a request is still on the wire while the process ends";
}

}  // namespace program_exit_network_test
